// CacheWriter: requests are numbered; a flush takes the newest number when it starts and marks it
// done when it ends, so a process that asked waits for a flush that began after its request.
#include "server/index/CacheWriter.h"

#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "server/index/CacheShellServices.h"
#include "server/index/CacheWriterServices.h"
#include "server/index/IndexState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kWriterTimeSlice = 4;
constexpr uint32_t kWriterStackSize = 256 * 1024;
// At 3600 ticks a minute this is one second.
constexpr uint32_t kWriterPollTicks = 60;  // how often an idle writer looks at the clock


// The writer itself, not a later process that was given its number.
bool WriterAlive() {
  // Process numbers are reused, so the serial must match as well; number 0 means no writer and is
  // not looked up.
  const ProcessEntry* e = gCacheWriter.process ? LiveProcessEntry(gCacheWriter.process) : nullptr;
  return e && e->serial == gCacheWriter.serial;
}

bool IntervalOver() {
  const uint32_t interval = uint32_t(gCacheWriter.intervalMinutes) * kTicksPerMinute;
  // Unsigned subtraction stays right when the tick counter wraps. With 15 minutes the limit is 15
  // * 3600 = 54000 ticks.
  return TbTickCount() - gCacheWriter.lastFlushTick >= interval;
}

// A request is served even when nothing changed, since a process may be waiting for its number.
// The timed flush needs changed data; while there is none, lastFlushTick stays put, so the first
// change after a long quiet time is due at the writer's next look.
bool FlushDue() {
  if (gCacheWriter.requested > gCacheWriter.done) return true;
  return IntervalOver() && Installed<CacheWriterServices>().hasChangedData();
}

int16_t RunFlush(bool evenWhenHeld = false) {
  gCacheWriter.flushing = true;
  // Taken before the write: if requested is 5 here and becomes 6 during the write, done ends at 5
  // and request 6 still gets a flush of its own.
  const uint64_t serving = gCacheWriter.requested;
  // A held flush counts as a success: done advances and waiters are released, while the changed
  // blocks stay in memory.
  const int16_t err = gCacheWriter.held && !evenWhenHeld ? 0 : Installed<CacheWriterServices>().writeChangedData();
  gCacheWriter.flushing = false;
  gCacheWriter.beingWritten = nullptr;
  // Reported only when the flush before it succeeded, so a disk that keeps failing gives one line
  // and not one per flush. This test must come before lastError is overwritten.
  if (err != 0 && gCacheWriter.lastError == 0)
    Installed<CacheShellServices>().reportWriteFailure("the cache cannot be written to the data file", err);
  gCacheWriter.lastError = err;
  gCacheWriter.lastFlushTick = TbTickCount();
  ++gCacheWriter.flushCount;
  // An error leaves the requests open; the comparison keeps done from ever moving back.
  if (err == 0 && serving > gCacheWriter.done) gCacheWriter.done = serving;
  return err;
}

}  // namespace

int16_t StartCacheWriterProcess() {
  if (WriterAlive()) return gCacheWriter.process;
  unsigned char name[256];
  TbGetIndString(name, kCacheWriterNameList, 1);
  gCacheWriter.stop = false;
  // The first timed flush comes a full interval after the start, not at once.
  gCacheWriter.lastFlushTick = TbTickCount();
  gCacheWriter.process = Installed<CacheShellServices>().newLanguageProcess(CacheWriterProcessMain, kWriterTimeSlice,
                                                                       kWriterStackSize, name);
  // Without a live entry the serial becomes 0 and does not keep that of an earlier writer.
  const ProcessEntry* e = gCacheWriter.process > 0 ? LiveProcessEntry(gCacheWriter.process) : nullptr;
  gCacheWriter.serial = e ? e->serial : 0;
  return gCacheWriter.process;
}

void CacheWriterProcessMain() {
  // The writer notes its own number and serial, so WriterAlive recognises it from its first turn
  // on, whatever the starter has stored by then.
  gCacheWriter.process = CurrentProcessNumber();
  if (const ProcessEntry* e = LiveProcessEntry(gCacheWriter.process)) gCacheWriter.serial = e->serial;
  while (!gCacheWriter.stop) {
    if (FlushDue()) RunFlush();
    // After a failure, open requests would keep FlushDue true at every turn and hold the loop in
    // FlushCacheNow; closing them leaves the retry to the next request or interval.
    if (gCacheWriter.requested > gCacheWriter.done && gCacheWriter.lastError != 0) {
      gCacheWriter.done = gCacheWriter.requested;  // the waiters see the error and go on
    }
    DelayProcess(gCacheWriter.process, kWriterPollTicks);
    YieldToScheduler();
  }
  // With the number cleared, CacheWriterProcess answers 0, which also ends the wait of a process
  // in FlushCacheNow.
  gCacheWriter.process = 0;
}

int16_t CacheWriterProcess() { return WriterAlive() ? gCacheWriter.process : 0; }

// Only sets the flag and wakes the writer; the loop ends at its next test without a last flush.
void StopCacheWriterProcess() {
  gCacheWriter.stop = true;
  if (WriterAlive()) ResumeProcess(gCacheWriter.process);
}

int16_t FlushCache() {
  ++gCacheWriter.requested;
  return RunFlush();
}

// The closing of the data file writes everything, whether a backup holds the writes back or not.
int16_t FlushCacheFully() {
  int16_t err = 0;
  // A flush may leave blocks that were being saved, hence the repeats; the limit of three keeps a
  // block that stays changed from looping forever. An error ends the passes at once.
  for (int pass = 0; pass < 3 && err == 0 && Installed<CacheWriterServices>().hasChangedData(); ++pass) {
    ++gCacheWriter.requested;
    err = RunFlush(true);
  }
  return err;
}

void HoldDataFileWrites(bool hold) {
  gCacheWriter.held = hold;
  if (!hold) CacheWriteSoon();
}

bool DataFileWritesHeld() { return gCacheWriter.held; }

int16_t FlushCacheNow(bool wait) {
  const int16_t writer = CacheWriterProcess();
  // The writer itself must not take the path below: it would wait for a flush that only it can
  // run.
  if (!writer || !InsideProcess() || CurrentProcessNumber() == writer) return FlushCache();
  // The number is kept so that the wait ends with a flush that began after this point, not with
  // one already under way.
  const uint64_t request = ++gCacheWriter.requested;
  ResumeProcess(writer);
  if (!wait) return 0;
  while (gCacheWriter.done < request && CacheWriterProcess()) YieldToScheduler();
  return gCacheWriter.lastError;
}

void CacheWriteSoon() {
  // Moves the last flush 5000 ticks further back than the interval, with 15 minutes 59000 ticks.
  // If the clock is still below that, the subtraction wraps and IntervalOver still sees the right
  // distance. The flush still needs changed data.
  gCacheWriter.lastFlushTick = TbTickCount() - (uint32_t(gCacheWriter.intervalMinutes) * kTicksPerMinute + 5000);
  if (WriterAlive()) ResumeProcess(gCacheWriter.process);
}

int32_t CacheFlushIntervalMinutes() { return gCacheWriter.intervalMinutes; }

// Zero would make the interval always over, and a negative number would turn into a huge unsigned
// one.
void SetCacheFlushIntervalMinutes(int32_t minutes) { gCacheWriter.intervalMinutes = minutes < 1 ? 1 : minutes; }

uint32_t CacheLastFlushTick() { return gCacheWriter.lastFlushTick; }

void SetCacheLastFlushTick(uint32_t tick) { gCacheWriter.lastFlushTick = tick; }

int16_t CacheLastFlushError() { return gCacheWriter.lastError; }

int32_t CacheFlushCount() { return gCacheWriter.flushCount; }

// RunFlush sets this back to null after each flush, so a block left here cannot hold up others for
// good.
void SetCacheBlockBeingWritten(TbHandle block) { gCacheWriter.beingWritten = block; }

TbHandle CacheBlockBeingWritten() { return gCacheWriter.beingWritten; }

// Returns at once for a null block and outside a process, where there is nothing to yield from.
void WaitWhileCacheWritesBlock(TbHandle block) {
  while (block && gCacheWriter.beingWritten == block && InsideProcess()) YieldToScheduler();
}

bool CacheIsFlushing() { return gCacheWriter.flushing; }
