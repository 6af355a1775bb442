/*
 * Takes and clears semaphores by name, using this program's own list for local names and a server
 * request for the others. Both calls cut the name first, so the local test and the request work on
 * the same bytes. Ask builds the block for both and picks the request code by the mode.
 */
#include "app/connection/ClientSemaphores.h"

#include <cstring>

#include "app/connection/ServerRequestSender.h"
#include "app/connection/WireOrder.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/ClientServerProtocol.h"

namespace {

// The 38-byte block: name, wait, mode, in the server's order.
TbHandle Ask(const unsigned char* name, uint32_t waitTicks, int16_t mode) {
  uint8_t block[kSemaphoreNameBytes + 6];
  CutSemaphoreName(name, block);
  const bool reversed = ServerOrderMark() != -1;
  const uint32_t wait = reversed ? ReverseBytes(waitTicks) : waitTicks;
  const int16_t m = reversed ? ReverseBytes(mode) : mode;
  std::memcpy(block + kSemaphoreNameBytes, &wait, 4);
  std::memcpy(block + kSemaphoreNameBytes + 4, &m, 2);
  return ClientSendServerRequest(mode == kSemaphoreClear ? kRequestClearSemaphore : kRequestSemaphore, block,
                                 int32_t(sizeof block), 0, 0);
}

}  // namespace

bool ClientTakeSemaphore(const unsigned char* name, uint32_t waitTicks) {
  unsigned char cut[kSemaphoreNameBytes];
  CutSemaphoreName(name, cut);
  if (IsLocalSemaphoreName(cut)) return TakeSemaphore(cut, waitTicks);
  TbHandle reply = Ask(cut, waitTicks, kSemaphoreTestAndSet);
  if (!reply) return false;
  // Starts as held, so a reply shorter than two bytes counts as not taken.
  int16_t held = 1;
  // The number is not turned to our order: it is only compared with zero, which reads the same
  // either way.
  if (TbGetHandleSize(reply) >= 2) std::memcpy(&held, *reply, 2);
  TbDisposeHandle(reply);
  return LastRequestError() == 0 && held == 0;
}

void ClientClearSemaphore(const unsigned char* name) {
  unsigned char cut[kSemaphoreNameBytes];
  CutSemaphoreName(name, cut);
  if (IsLocalSemaphoreName(cut)) {
    ReleaseSemaphore(cut);
    return;
  }
  if (TbHandle reply = Ask(cut, 0, kSemaphoreClear)) TbDisposeHandle(reply);
}
