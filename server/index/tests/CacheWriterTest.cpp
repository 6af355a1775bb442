// The cache writer process: its flush interval, the wake-up and the wait of a process that asks for
// a flush, the flush in place without a writer.
#include <string>

#include "server/index/CacheShellServices.h"
#include "server/index/CacheWriter.h"
#include "server/index/CacheWriterServices.h"
#include "server/index/tests/ServerProcesses.h"
#include "toolbox/system/ProcessControl.h"

namespace {

int gWrites = 0;
bool gChanged = false;

// Clears the change as a real write would, so the writer finds nothing more to write and the tests
// can expect exactly one.
int16_t CountWrite() {
  ++gWrites;
  gChanged = false;
  return 0;
}

bool Changed() { return gChanged; }

class CacheWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gWrites = 0;
    gChanged = false;
    InstallHook<CacheWriterServices>(CacheWriterServices{.writeChangedData = CountWrite, .hasChangedData = Changed});
  }
  void TearDown() override {
    // The writer is stopped and given passes to end while the counting routines are still
    // installed; only then do the defaults come back.
    StopCacheWriterProcess();
    ServerProcesses::Passes(3);
    InstallHook<CacheWriterServices>(CacheWriterServices{});
  }
  ServerProcesses processes;
};

TEST_F(CacheWriterTest, WithoutAWriterAFlushRunsInPlace) {
  EXPECT_EQ(CacheWriterProcess(), 0);
  const int32_t flushes = CacheFlushCount();
  // gChanged is false here, so a flush asked for directly writes without waiting for a change to
  // be reported.
  EXPECT_EQ(FlushCacheNow(true), 0);
  EXPECT_EQ(gWrites, 1);
  EXPECT_EQ(CacheFlushCount(), flushes + 1);
}

TEST_F(CacheWriterTest, TheWriterFlushesWhenItsIntervalIsOver) {
  const int16_t writer = StartCacheWriterProcess();
  ASSERT_GT(writer, 0);
  ServerProcesses::Passes(2);
  gChanged = true;
  // The clock stands still during these passes, so a change alone must not bring on a write before
  // the interval is over.
  ServerProcesses::Passes(5);
  EXPECT_EQ(gWrites, 0) << "the interval has not passed";
  ServerProcesses::AdvanceTicks(CacheFlushIntervalMinutes() * kTicksPerMinute + 61);
  EXPECT_TRUE(ServerProcesses::PassUntil([] { return gWrites == 1; }));
}

TEST_F(CacheWriterTest, AProcessThatAsksWaitsUntilTheWriterHasWritten) {
  ASSERT_GT(StartCacheWriterProcess(), 0);
  bool done = false;
  // The process refers to `done` on this test's stack, so the test must pass control until it has
  // ended. One write in all shows that the asker did not write a second time itself.
  ServerProcesses::Spawn([&] {
    gChanged = true;
    FlushCacheNow(true);
    done = true;
  });
  EXPECT_FALSE(done) << "the asking process yields to the writer";
  EXPECT_TRUE(ServerProcesses::PassUntil([&] { return done; }));
  EXPECT_EQ(gWrites, 1);
}

TEST_F(CacheWriterTest, WriteSoonMovesTheLastFlushFarIntoThePast) {
  ASSERT_GT(StartCacheWriterProcess(), 0);
  gChanged = true;
  // No ticks are added in this test, so the write can come only from this call.
  CacheWriteSoon();
  EXPECT_TRUE(ServerProcesses::PassUntil([] { return gWrites == 1; }));
}

TEST_F(CacheWriterTest, ALaterProcessGivenTheGoneWritersNumberIsNoWriter) {
  const int16_t writer = StartCacheWriterProcess();
  ASSERT_GT(writer, 0);
  ServerProcesses::Passes(2);
  // The process table goes with its processes, as between two servers of one program.
  DisposeSchedulerTables();
  InitSchedulerSettings();
  bool stop = false;
  const int16_t later = ServerProcesses::Spawn([&] {
    while (!stop) YieldToScheduler();
  });
  // The writer's number is still remembered from before the tables were disposed of. A match by
  // number alone would take `later` for the writer, and a flush would wait on a process that never
  // writes.
  ASSERT_EQ(later, writer) << "the number is given again";
  EXPECT_EQ(CacheWriterProcess(), 0);
  bool done = false;
  ServerProcesses::Spawn([&] {
    gChanged = true;
    FlushCacheNow(true);
    done = true;
  });
  EXPECT_TRUE(ServerProcesses::PassUntil([&] { return done; })) << "the flush runs in place, not waiting on itself";
  EXPECT_EQ(gWrites, 1);
  // Lets `later` leave its loop before `stop`, which it refers to, goes out of scope.
  stop = true;
  ServerProcesses::Passes(2);
}

std::string gWriterName;

int16_t NamedProcess(CacheProcessStart start, uint32_t timeSlice, uint32_t stackSize, const unsigned char* name) {
  // The name is a Pascal string: its first byte is the length, 12 for "Cache Writer", and the text
  // follows without a closing zero to rely on.
  gWriterName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
  return CreateProcessFiber(start, timeSlice, stackSize, true);
}

TEST_F(CacheWriterTest, TheWriterIsALanguageProcessOfTheShellNamedByItsList) {
  InstallHook<CacheShellServices>(CacheShellServices{.newLanguageProcess = NamedProcess});
  EXPECT_GT(StartCacheWriterProcess(), 0);
  EXPECT_EQ(gWriterName, "Cache Writer") << "item 1 of string list 170";
  EXPECT_EQ(StartCacheWriterProcess(), CacheWriterProcess()) << "made once";
  InstallHook<CacheShellServices>(CacheShellServices{});
}

}  // namespace
