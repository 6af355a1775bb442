/*
 * Builds three plug-in requests for the server and hands back their reply handle or error code.
 * The get and the send begin with a head written in the server's byte order; the group change
 * carries the id alone. All three pass through Send, which reads the shared LastMemError when no
 * reply comes back. The selector rows at the end lead plug-in calls to the first two, on the
 * client side.
 */
#include "language/callback/PluginServerRequests.h"

#include <cstring>
#include <span>
#include <vector>

#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/PluginServerData.h"
#include "toolbox/system/ServerCallServices.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Byte by byte, so the target need not be aligned. When the orders differ, an int32 held as 01 00
// 00 00 is written as 00 00 00 01.
template <typename T>
void PutInServerOrder(uint8_t* at, T value) {
  if (Installed<ServerCallServices>().serverOrderDiffers()) {
    uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (size_t i = 0; i < sizeof value; ++i) at[i] = bytes[sizeof value - 1 - i];
  } else {
    std::memcpy(at, &value, sizeof value);
  }
}

// The fields fill bytes 0-1, 2-5 and 6-7 without padding. The extra bytes start as zeros for the
// caller to fill, and extra must not be negative.
std::vector<uint8_t> Head(int16_t id, int32_t value, int16_t word, int32_t extra) {
  std::vector<uint8_t> block(size_t(kPluginServerDataHeadBytes) + size_t(extra));
  PutInServerOrder<int16_t>(block.data(), id);
  PutInServerOrder<int32_t>(block.data() + 2, value);
  PutInServerOrder<int16_t>(block.data() + 6, word);
  return block;
}

// The request sent, its reply's handle or null; *error the request's error (0 when it succeeded).
TbHandle Send(int16_t code, const void* block, int32_t length, int16_t dataTemplate, int16_t* error) {
  // Cleared first, so that a null reply without an error yields 0 and not the code of some earlier
  // call.
  LastMemError = 0;
  TbHandle reply = SendServerRequest(code, block, length, dataTemplate, 0);
  *error = reply ? 0 : LastMemError;
  return reply;
}

int16_t SendAndDrop(int16_t code, const void* block, int32_t length, int16_t dataTemplate) {
  int16_t error = 0;
  if (TbHandle reply = Send(code, block, length, dataTemplate, &error)) TbDisposeHandle(reply);
  return error;
}

void SelGetPluginServerData(int16_t, EngineBlock& block) {
  block.handle = reinterpret_cast<intptr_t>(
      GetPluginServerData(int16_t(block.first), int32_t(block.third), int16_t(block.fourth), &block.error));
}

void SelSendPluginServerData(int16_t, EngineBlock& block) {
  block.error = SendPluginServerData(int16_t(block.first), int32_t(block.third), int16_t(block.fourth),
                                     reinterpret_cast<const void*>(block.handle), int32_t(block.second));
}

}  // namespace

TbHandle GetPluginServerData(int16_t id, int32_t value, int16_t word, int16_t* error) {
  const std::vector<uint8_t> block = Head(id, value, word, 0);
  return Send(kRequestGetPluginServerData, block.data(), int32_t(block.size()), 0, error);
}

int16_t SendPluginServerData(int16_t id, int32_t value, int16_t word, const void* data, int32_t length) {
  // Checked before Head adds the length to the block's size; a null address is accepted only with
  // length 0.
  if (length < 0 || length > kMaxRequestBytes - kPluginServerDataHeadBytes || (length > 0 && !data))
    return kBadRequestData;
  std::vector<uint8_t> block = Head(id, value, word, length);
  if (length > 0) std::memcpy(block.data() + kPluginServerDataHeadBytes, data, size_t(length));
  return SendAndDrop(kRequestSendPluginServerData, block.data(), int32_t(block.size()), 0);
}

// The id goes as it lies in memory with the word template, whereas blocks from Head are already in
// the server's order and go with template 0.
int16_t TellPluginGroupChanged(int16_t id) { return SendAndDrop(kRequestPluginGroupChanged, &id, 2, kTemplateWord); }

std::span<const SelectorRow> PluginServerDataSelectorRows() {
  static const SelectorRow kRows[] = {
      {kSelGetPluginServerData, SelGetPluginServerData, SelectorSide::kClient},
      {kSelSendPluginServerData, SelSendPluginServerData, SelectorSide::kClient},
  };
  return kRows;
}
