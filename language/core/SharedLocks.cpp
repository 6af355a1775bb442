/*
 * Coordinates cooperative processes through words in the shared language core state. The section
 * counts nested holds by one owner, and a process that finds another there yields until it is free
 * or the wait runs out. Push, pop and clear each build a QueueLock, whose destructor frees the
 * lock word on every return path. Messages lie back to back in one handle, oldest first.
 */
#include "language/core/SharedLocks.h"

#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

SharedLockState& Locks() { return CurrentLanguageCoreState().sharedLocks; }

// Processes are numbered from 1; the scheduler fiber (0) cannot wait, so it never meets a holder.
int16_t Me() { return CurrentProcessNumber(); }

// The queue's lock for the time of one operation: a process that finds it held waits on the lock
// word, which the scheduler wakes it on when it turns 0.
struct QueueLock {
  QueueLock() {
    int16_t me = Me();
    while (Locks().queueLock != 0 && Locks().queueLock != me && me != 0) {
      SetProcessFlagWait(&Locks().queueLock);
      YieldToScheduler();
      ClearProcessFlagWait(me);
    }
    // The scheduler fiber's number 0 would read as a free lock, so it is stored as -1.
    Locks().queueLock = me == 0 ? -1 : me;
  }
  ~QueueLock() { Locks().queueLock = 0; }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;
};

}  // namespace

bool AcquireSharedSection() {
  int16_t me = Me();
  if (Locks().owner != 0 && Locks().owner != me && me != 0) {
    // The unsigned difference from this start stays right when the tick counter wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ticks.
    uint32_t start = TbTickCount();
    ++Locks().waiters;
    while (Locks().owner != 0 && Locks().owner != me && TbTickCount() - start < kSharedSectionWaitTicks) YieldToScheduler();
    --Locks().waiters;
  }
  // The wait also ends on time-out, so the owner is tested again.
  if (Locks().owner != 0 && Locks().owner != me) return false;
  Locks().owner = me;
  ++Locks().nesting;
  return true;
}

void ReleaseSharedSection() {
  if (Locks().nesting > 0 && --Locks().nesting == 0) Locks().owner = 0;
  YieldIfSliceOver();
}

int16_t SharedSectionOwner() { return Locks().nesting > 0 ? Locks().owner : 0; }
int32_t SharedSectionWaiters() { return Locks().waiters; }

void InitMessageQueue() {
  DisposeMemHandleRef(&Locks().queue);
  Locks().queueCount = 0;
  Locks().queueLock = 0;
}

void ClearMessageQueue() {
  QueueLock lock;
  DisposeMemHandleRef(&Locks().queue);
  Locks().queueCount = 0;
}

bool PushMessage(const PendingMessage& message) {
  QueueLock lock;
  int32_t size = (int32_t(Locks().queueCount) + 1) * kMessageSize;
  if (!Locks().queue) {
    Locks().queue = NewMemHandleQuiet(size);
    if (!Locks().queue) return false;
  } else if (SetMemHandleSizeQuiet(Locks().queue, size) != 0) {
    return false;
  }
  // With two messages queued, the block has grown to 150 bytes and the new one goes to offset 100.
  std::memcpy(*Locks().queue + int64_t(Locks().queueCount) * kMessageSize, &message, kMessageSize);
  ++Locks().queueCount;
  return true;
}

bool PopMessage(PendingMessage* message) {
  QueueLock lock;
  if (Locks().queueCount <= 0 || !Locks().queue) return false;
  std::memcpy(message, *Locks().queue, kMessageSize);
  --Locks().queueCount;
  // The regions overlap, hence memmove; the block keeps its size until the next push sets it.
  std::memmove(*Locks().queue, *Locks().queue + kMessageSize, size_t(Locks().queueCount) * kMessageSize);
  return true;
}

int16_t MessageCount() { return Locks().queueCount; }
