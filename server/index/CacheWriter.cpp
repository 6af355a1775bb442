// CacheWriter: requests are numbered; a flush takes the newest number when it starts and marks it
// done when it ends, so a process that asked waits for a flush that began after its request.
#include "server/index/CacheWriter.h"

#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "server/index/CacheShellServices.h"
#include "server/index/CacheWriterServices.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kWriterTimeSlice = 4;
constexpr uint32_t kWriterStackSize = 256 * 1024;
constexpr uint32_t kWriterPollTicks = 60;  // how often an idle writer looks at the clock

struct Writer {
  int16_t process = 0;
  int32_t serial = 0;  // the writer's, as its number may be given again once the process table goes
  bool stop = false;
  bool flushing = false;
  uint32_t lastFlushTick = 0;
  int32_t intervalMinutes = kDefaultFlushIntervalMinutes;
  uint64_t requested = 0;  // the number of the newest request
  uint64_t done = 0;       // every request up to this one has been served
  int16_t lastError = 0;
  int32_t flushCount = 0;
  TbHandle beingWritten = nullptr;
  bool held = false;  // a backup copies the data file: its blocks stay in memory meanwhile
};

Writer gWriter;

// The writer itself, not a later process that was given its number.
bool WriterAlive() {
  const ProcessEntry* e = gWriter.process ? LiveProcessEntry(gWriter.process) : nullptr;
  return e && e->serial == gWriter.serial;
}

bool IntervalOver() {
  const uint32_t interval = uint32_t(gWriter.intervalMinutes) * kTicksPerMinute;
  return TbTickCount() - gWriter.lastFlushTick >= interval;
}

bool FlushDue() {
  if (gWriter.requested > gWriter.done) return true;
  return IntervalOver() && Installed<CacheWriterServices>().hasChangedData();
}

int16_t RunFlush(bool evenWhenHeld = false) {
  gWriter.flushing = true;
  const uint64_t serving = gWriter.requested;
  const int16_t err = gWriter.held && !evenWhenHeld ? 0 : Installed<CacheWriterServices>().writeChangedData();
  gWriter.flushing = false;
  gWriter.beingWritten = nullptr;
  if (err != 0 && gWriter.lastError == 0)
    Installed<CacheShellServices>().reportWriteFailure("the cache cannot be written to the data file", err);
  gWriter.lastError = err;
  gWriter.lastFlushTick = TbTickCount();
  ++gWriter.flushCount;
  if (err == 0 && serving > gWriter.done) gWriter.done = serving;
  return err;
}

}  // namespace

int16_t StartCacheWriterProcess() {
  if (WriterAlive()) return gWriter.process;
  unsigned char name[256];
  TbGetIndString(name, kCacheWriterNameList, 1);
  gWriter.stop = false;
  gWriter.lastFlushTick = TbTickCount();
  gWriter.process = Installed<CacheShellServices>().newLanguageProcess(CacheWriterProcessMain, kWriterTimeSlice,
                                                                       kWriterStackSize, name);
  const ProcessEntry* e = gWriter.process > 0 ? LiveProcessEntry(gWriter.process) : nullptr;
  gWriter.serial = e ? e->serial : 0;
  return gWriter.process;
}

void CacheWriterProcessMain() {
  gWriter.process = CurrentProcessNumber();
  if (const ProcessEntry* e = LiveProcessEntry(gWriter.process)) gWriter.serial = e->serial;
  while (!gWriter.stop) {
    if (FlushDue()) RunFlush();
    if (gWriter.requested > gWriter.done && gWriter.lastError != 0) {
      gWriter.done = gWriter.requested;  // the waiters see the error and go on
    }
    DelayProcess(gWriter.process, kWriterPollTicks);
    YieldToScheduler();
  }
  gWriter.process = 0;
}

int16_t CacheWriterProcess() { return WriterAlive() ? gWriter.process : 0; }

void StopCacheWriterProcess() {
  gWriter.stop = true;
  if (WriterAlive()) ResumeProcess(gWriter.process);
}

int16_t FlushCache() {
  ++gWriter.requested;
  return RunFlush();
}

// The closing of the data file writes everything, whether a backup holds the writes back or not.
int16_t FlushCacheFully() {
  int16_t err = 0;
  for (int pass = 0; pass < 3 && err == 0 && Installed<CacheWriterServices>().hasChangedData(); ++pass) {
    ++gWriter.requested;
    err = RunFlush(true);
  }
  return err;
}

void HoldDataFileWrites(bool hold) {
  gWriter.held = hold;
  if (!hold) CacheWriteSoon();
}

bool DataFileWritesHeld() { return gWriter.held; }

int16_t FlushCacheNow(bool wait) {
  const int16_t writer = CacheWriterProcess();
  if (!writer || !InsideProcess() || CurrentProcessNumber() == writer) return FlushCache();
  const uint64_t request = ++gWriter.requested;
  ResumeProcess(writer);
  if (!wait) return 0;
  while (gWriter.done < request && CacheWriterProcess()) YieldToScheduler();
  return gWriter.lastError;
}

void CacheWriteSoon() {
  gWriter.lastFlushTick = TbTickCount() - (uint32_t(gWriter.intervalMinutes) * kTicksPerMinute + 5000);
  if (WriterAlive()) ResumeProcess(gWriter.process);
}

int32_t CacheFlushIntervalMinutes() { return gWriter.intervalMinutes; }

void SetCacheFlushIntervalMinutes(int32_t minutes) { gWriter.intervalMinutes = minutes < 1 ? 1 : minutes; }

uint32_t CacheLastFlushTick() { return gWriter.lastFlushTick; }

void SetCacheLastFlushTick(uint32_t tick) { gWriter.lastFlushTick = tick; }

int16_t CacheLastFlushError() { return gWriter.lastError; }

int32_t CacheFlushCount() { return gWriter.flushCount; }

void SetCacheBlockBeingWritten(TbHandle block) { gWriter.beingWritten = block; }

TbHandle CacheBlockBeingWritten() { return gWriter.beingWritten; }

void WaitWhileCacheWritesBlock(TbHandle block) {
  while (block && gWriter.beingWritten == block && InsideProcess()) YieldToScheduler();
}

bool CacheIsFlushing() { return gWriter.flushing; }
