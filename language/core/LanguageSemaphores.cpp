/*
 * Sets and clears a named semaphore, either in this program's own list or by sending a request
 * block to the server. Both calls cut the name first and choose the route from the cut form, so a
 * set and its clear reach the same list.
 */
#include "language/core/LanguageSemaphores.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SemaphoreRequests.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kSemaphoreTemplate = 142,
  kWordReplyTemplate = 39,
};

#pragma pack(push, 2)
struct SemaphoreRequest {
  unsigned char name[kSemaphoreNameBytes];
  int32_t wait;
  int16_t operation;
};
#pragma pack(pop)
// The block is sent as raw bytes; without the 2-byte packing, a 4-byte alignment would pad its end
// from 38 to 40.
static_assert(sizeof(SemaphoreRequest) == 38);

bool InOwnList(const unsigned char* cut) { return ProgramIsServer() || IsLocalSemaphoreName(cut); }

}  // namespace

bool TestAndSetSemaphore(const unsigned char* name, int32_t waitTicks) {
  SemaphoreRequest block{};
  CutSemaphoreName(name, block.name);
  // A negative wait must become 0 before the cast below, which would turn -1 into 4294967295
  // ticks.
  const int32_t wait = waitTicks < 0 ? 0 : waitTicks;
  if (InOwnList(block.name)) return !TakeSemaphore(block.name, uint32_t(wait));
  block.wait = wait;
  block.operation = kSemaphoreTestAndSet;
  TbHandle reply = SendServerRequest(kRequestSemaphore, &block, int32_t(sizeof block), kSemaphoreTemplate,
                                     kWordReplyTemplate);
  // Without an answer the semaphore counts as held by another process.
  if (!reply) return true;
  // Starting from 1 makes a reply shorter than two bytes count as not obtained.
  int16_t held = 1;
  if (TbGetHandleSize(reply) >= 2) std::memcpy(&held, *reply, 2);
  LastMemError = DisposeMemHandle(reply);
  return held != 0;
}

void ClearSemaphore(const unsigned char* name) {
  SemaphoreRequest block{};
  CutSemaphoreName(name, block.name);
  if (InOwnList(block.name)) {
    ReleaseSemaphore(block.name);
    return;
  }
  // The wait stays 0 from the block's initialisation, and a reply is only disposed of, its content
  // unread.
  block.operation = kSemaphoreClear;
  if (TbHandle reply = SendServerRequest(kRequestClearSemaphore, &block, int32_t(sizeof block), kSemaphoreTemplate, 0))
    DisposeMemHandle(reply);
}
