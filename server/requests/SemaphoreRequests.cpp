// The semaphore requests: the named semaphores a client's processes share are held by the processes
// that serve them, so that they are given back when a client's connection ends. A test-and-set
// waits in the serving process at most the ticks asked.
#include <cstring>

#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/system/ASemaphore.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// The 32-byte name (a length of at most 31), then the wait and the mode; the name alone asks for
// the owner.
bool TakeSemaphoreRequest(RequestData& in, unsigned char name[32], uint32_t* wait, int16_t* mode) {
  if (in.Remaining() < kSemaphoreNameBytes || in.Rest()[0] > kSemaphoreNameBytes - 1) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  std::memcpy(name, in.Rest(), size_t(kSemaphoreNameBytes));
  in.Skip(kSemaphoreNameBytes);
  *wait = 0;
  *mode = kSemaphoreTest;
  if (in.Remaining() == 0) return true;
  *wait = in.Take<uint32_t>();
  *mode = in.Take<int16_t>();
  if (in.Short() || *mode < kSemaphoreTest || *mode > kSemaphoreClear) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  return true;
}

// Mode 0: the owner (0 none); mode 1: non-zero when another holds it after the wait.
void Semaphore(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[32];
  uint32_t wait;
  int16_t mode;
  if (!TakeSemaphoreRequest(in, name, &wait, &mode)) return;
  if (mode == kSemaphoreClear) return (void)ServerReplyStatus(kBadRequestData);
  if (mode == kSemaphoreTest) return (void)ServerReplyWord(SemaphoreOwner(name));
  const uint32_t bounded = wait < kMaxSemaphoreWaitTicks ? wait : kMaxSemaphoreWaitTicks;
  ServerReplyWord(TakeSemaphore(name, bounded) ? int16_t(0) : int16_t(1));
}

void Clear(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  unsigned char name[32];
  uint32_t wait;
  int16_t mode;
  if (!TakeSemaphoreRequest(in, name, &wait, &mode)) return;
  ReleaseSemaphore(name);
  ServerReplyStatus(0);
}

}  // namespace

void InstallSemaphoreRequestHandlers() {
  SetServerRequestHandler(kRequestSemaphore, Semaphore);
  SetServerRequestHandler(kRequestClearSemaphore, Clear);
}
