/*
 * Builds the client's plug-in requests and sends them to the server. The two data requests share
 * one block: a head of id, value and word in the server's byte order, then the data if there is
 * some, while the group notice sends a bare id. The status comes from LastRequestError after the
 * send, and a reply that is not handed back is disposed of here.
 */
#include "app/connection/ClientPluginRequests.h"

#include <cstring>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/connection/WireOrder.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ClientServerProtocol.h"
#include "toolbox/system/PluginServerData.h"

namespace {


// The fields lie at offsets 0, 2 and 6, and the rest starts as zeros. The caller must pass an
// extra of 0 or more, because size_t would turn a negative one into a huge size.
std::vector<uint8_t> Head(int16_t id, int32_t value, int16_t word, int32_t extra) {
  const bool reversed = ServerOrderMark() != -1;
  std::vector<uint8_t> block(size_t(kPluginServerDataHeadBytes) + size_t(extra));
  WriteWire<int16_t>(block.data(), id, reversed);
  WriteWire<int32_t>(block.data() + 2, value, reversed);
  WriteWire<int16_t>(block.data() + 6, word, reversed);
  return block;
}

}  // namespace

TbHandle GetPluginServerData(int16_t id, int32_t value, int16_t word, int16_t* error) {
  const std::vector<uint8_t> block = Head(id, value, word, 0);
  TbHandle reply = ClientSendServerRequest(kRequestGetPluginServerData, block.data(), int32_t(block.size()), 0, 0);
  *error = LastRequestError();
  return reply;
}

int16_t SendPluginServerData(int16_t id, int32_t value, int16_t word, const void* data, int32_t length) {
  // The head is subtracted from the limit instead of added to length, so a length near the int32_t
  // maximum cannot overflow the test. A null data pointer is accepted when length is 0.
  if (length < 0 || length > kMaxRequestBytes - kPluginServerDataHeadBytes || (length > 0 && !data))
    return kBadRequestData;
  std::vector<uint8_t> block = Head(id, value, word, length);
  if (length > 0) std::memcpy(block.data() + kPluginServerDataHeadBytes, data, size_t(length));
  if (TbHandle reply =
          ClientSendServerRequest(kRequestSendPluginServerData, block.data(), int32_t(block.size()), 0, 0))
    TbDisposeHandle(reply);
  return LastRequestError();
}

int16_t TellPluginGroupChanged(int16_t id) {
  // The id goes in the machine's own order together with kTemplateWord, whereas the data requests
  // order their head themselves and pass 0 for the template.
  if (TbHandle reply = ClientSendServerRequest(kRequestPluginGroupChanged, &id, 2, kTemplateWord, 0))
    TbDisposeHandle(reply);
  return LastRequestError();
}
