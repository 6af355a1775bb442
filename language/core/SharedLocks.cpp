#include "language/core/SharedLocks.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

int16_t gOwner = 0;
int32_t gNesting = 0;
int32_t gWaiters = 0;

TbHandle gQueue = nullptr;
int16_t gQueueCount = 0;
int16_t gQueueLock = 0;  // the process working on the queue, 0 when none

// Processes are numbered from 1; the scheduler fiber (0) cannot wait, so it never meets a holder.
int16_t Me() { return CurrentProcessNumber(); }

// The queue's lock for the time of one operation: a process that finds it held waits on the lock
// word, which the scheduler wakes it on when it turns 0.
struct QueueLock {
  QueueLock() {
    int16_t me = Me();
    while (gQueueLock != 0 && gQueueLock != me && me != 0) {
      SetProcessFlagWait(&gQueueLock);
      YieldToScheduler();
      ClearProcessFlagWait(me);
    }
    gQueueLock = me == 0 ? -1 : me;
  }
  ~QueueLock() { gQueueLock = 0; }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;
};

}  // namespace

bool AcquireSharedSection() {
  int16_t me = Me();
  if (gOwner != 0 && gOwner != me && me != 0) {
    uint32_t start = TbTickCount();
    ++gWaiters;
    while (gOwner != 0 && gOwner != me && TbTickCount() - start < kSharedSectionWaitTicks) YieldToScheduler();
    --gWaiters;
  }
  if (gOwner != 0 && gOwner != me) return false;
  gOwner = me;
  ++gNesting;
  return true;
}

void ReleaseSharedSection() {
  if (gNesting > 0 && --gNesting == 0) gOwner = 0;
  YieldIfSliceOver();
}

int16_t SharedSectionOwner() { return gNesting > 0 ? gOwner : 0; }
int32_t SharedSectionWaiters() { return gWaiters; }

void InitMessageQueue() {
  DisposeMemHandleRef(&gQueue);
  gQueueCount = 0;
  gQueueLock = 0;
}

void ClearMessageQueue() {
  QueueLock lock;
  DisposeMemHandleRef(&gQueue);
  gQueueCount = 0;
}

bool PushMessage(const PendingMessage& message) {
  QueueLock lock;
  int32_t size = (int32_t(gQueueCount) + 1) * kMessageSize;
  if (!gQueue) {
    gQueue = NewMemHandleQuiet(size);
    if (!gQueue) return false;
  } else if (SetMemHandleSizeQuiet(gQueue, size) != 0) {
    return false;
  }
  std::memcpy(*gQueue + int64_t(gQueueCount) * kMessageSize, &message, kMessageSize);
  ++gQueueCount;
  return true;
}

bool PopMessage(PendingMessage* message) {
  QueueLock lock;
  if (gQueueCount <= 0 || !gQueue) return false;
  std::memcpy(message, *gQueue, kMessageSize);
  --gQueueCount;
  std::memmove(*gQueue, *gQueue + kMessageSize, size_t(gQueueCount) * kMessageSize);
  return true;
}

int16_t MessageCount() { return gQueueCount; }
