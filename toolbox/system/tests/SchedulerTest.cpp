/*
 * Drives scheduler passes over small processes and checks who runs, in what order and how far the
 * clock moves. Most tests run on the manual clock, which moves only when a test advances it or the
 * scheduler sleeps, so a difference in ticks measures the sleep exactly. The process bodies report
 * through captured locals and yield to give control back to the pass. Spawn already runs a body up
 * to its first yield, so counts and letters noted before that yield include one run made outside
 * the passes.
 */
#include <sys/resource.h>

#include <cstdio>
#include <fstream>

#include "toolbox/system/SystemState.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbTime.h"

namespace {

using SchedulerPass = SchedulerFixture;

uint64_t TicksToNs(uint32_t ticks) { return HostNanosecondsUntilTicksPass(ticks); }

TEST_F(SchedulerPass, SettingsComeFromTheStationSectionOnce) {
  std::ofstream(folder / "Q9.INI") << "[Q9_Station]\nSTEPTIME=64\nMAXTIME=512\nTICKSBETWEEN=2\n";
  InitSchedulerSettings();
  const SchedulerSettings& s = GetSchedulerSettings();
  EXPECT_EQ(s.stepTime, 64);
  EXPECT_EQ(s.maxTime, 512);
  EXPECT_EQ(s.ticksBetween, 2);
  EXPECT_EQ(s.minTime, 0) << "a missing key keeps its default";
  std::filesystem::remove(folder / "Q9.INI");
  // Disposing the tables makes the next InitSchedulerSettings read the settings again. The file is
  // gone by then, so maxTime returns to its default of 2048 instead of keeping 512.
  DisposeSchedulerTables();
  InitSchedulerSettings();
  EXPECT_EQ(GetSchedulerSettings().maxTime, 2048);
}

TEST_F(SchedulerPass, SettingsOutsideTheirRangesAreClampedToThem) {
  struct Case {
    const char* keys;
    int16_t stepTime, minTime, maxTime, ticksBetween;
  };
  // The limits work on each other. In the third row MAXTIME=0 is raised to 256 and MINTIME=900
  // then comes out at that same 256; in the last row STEPTIME=5000 comes out at the 1024 of
  // MAXTIME. A key that is left out shows its default: 128, 0, 2048 and 0.
  const Case kCases[] = {
      {"STEPTIME=0\n", 1, 0, 2048, 0},
      {"STEPTIME=-40\nMAXTIME=-5\n", 1, 0, 256, 0},
      {"MAXTIME=0\nMINTIME=900\n", 128, 256, 256, 0},
      {"MAXTIME=100000\nMINTIME=-1\nTICKSBETWEEN=90\n", 128, 0, 32767, 60},
      {"STEPTIME=5000\nMAXTIME=1024\nTICKSBETWEEN=-3\n", 1024, 0, 1024, 0},
  };
  for (const Case& c : kCases) {
    std::ofstream(folder / "Q9.INI") << "[Q9_Station]\n" << c.keys;
    DisposeSchedulerTables();
    InitSchedulerSettings();
    const SchedulerSettings& s = GetSchedulerSettings();
    EXPECT_EQ(s.stepTime, c.stepTime) << c.keys;
    EXPECT_EQ(s.minTime, c.minTime) << c.keys;
    EXPECT_EQ(s.maxTime, c.maxTime) << c.keys;
    EXPECT_EQ(s.ticksBetween, c.ticksBetween) << c.keys;
  }

  // With nothing to do, the program sleeps (the manual clock moves only when it does).
  std::ofstream(folder / "Q9.INI") << "[Q9_Station]\nSTEPTIME=0\nMAXTIME=-5\n";
  DisposeSchedulerTables();
  InitSchedulerSettings();
  const uint32_t start = TbTickCount();
  // STEPTIME is raised to 1 and MAXTIME to 256, which is one tick. The wait grows by 1 a pass, so
  // it takes about 256 passes to reach a whole tick, and the 45 or so that remain sleep a tick
  // each. That is why 300 passes must give at least 40 ticks.
  Passes(300);
  EXPECT_GE(TbTickCount() - start, 40u) << "the idle program spun";
  std::filesystem::remove(folder / "Q9.INI");
}

TEST_F(SchedulerPass, ABusyProcessRunsEveryPassAndTheFetchNeverSleeps) {
  int runs = 0;
  Spawn([&] { for (;;) { ++runs; YieldToScheduler(); } });
  uint64_t before = HostNanoseconds();
  Passes(10);
  // One run in Spawn and one in each of the ten passes.
  EXPECT_EQ(runs, 11);
  EXPECT_EQ(HostNanoseconds(), before) << "a ready process keeps the wait quantum at MINTIME (0)";
}

TEST_F(SchedulerPass, AnIdleProgramSleepsInGrowingStepsUpToMaxTime) {
  uint32_t start = TbTickCount();
  std::string steps;
  for (int i = 0; i < 20; ++i) {
    uint32_t before = TbTickCount();
    RunSchedulerPass(true);
    steps += std::to_string(TbTickCount() - before) + " ";
  }
  // The wait grows by 128 before each sleep, and 256 make a tick: 128 gives 0 ticks, 256 gives 1,
  // 384 still 1, 512 gives 2. The sixteenth pass reaches 2048, or 8 ticks, and the wait stays
  // there.
  EXPECT_EQ(steps, "0 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 8 8 8 ") << "STEPTIME 128 a step, MAXTIME 2048";
  EXPECT_GT(TbTickCount() - start, 0u);
}

TEST_F(SchedulerPass, WhenEveryProcessWaitsTheSchedulerSleepsToTheNearestDeadline) {
  bool done = false;
  uint32_t start = TbTickCount();
  int16_t n = Spawn([&] {
    // DelayProcess only notes the delay; the process goes on until the yield, and it is the yield
    // that doesn't return before the delay is over.
    DelayProcess(CurrentProcessNumber(), 100);
    YieldToScheduler();
    done = true;
  });
  int passes = 0;
  ASSERT_TRUE(PassUntil([&] { ++passes; return done; }, 500)) << "the delay never ended";
  EXPECT_EQ(TbTickCount() - start, 101u) << "woken when |now - start| first exceeds the delay";
  // With the growing steps of an idle program the first 15 sleeps cover 56 ticks and the later
  // ones up to 8 each, so a little over 20 passes are enough for 101 ticks.
  EXPECT_LT(passes, 40) << "each pass slept; no busy loop";
  EXPECT_FALSE(ProcessIsAlive(n));
}

TEST_F(SchedulerPass, ADelayedProcessRunsAgainWhileAnotherTakesWholeSlices) {
  int busyYields = 0, polls = 0;
  Spawn([&] {
    for (;;) {
      HostClockAdvance(1000000ull);  // a millisecond of work, until the slice of four ticks is over
      // YieldIfSliceOver doesn't tell whether it yielded. A changed runStart shows that the
      // process left the processor and was started on a new slice.
      uint32_t before = ProcessTableEntry(CurrentProcessNumber())->runStart;
      YieldIfSliceOver();
      if (ProcessTableEntry(CurrentProcessNumber())->runStart != before) ++busyYields;
    }
  });
  Spawn([&] {
    for (;;) {
      ++polls;
      DelayProcess(CurrentProcessNumber(), 60);
      YieldToScheduler();
      // Clears the delay, so that the process is not held by the old one while it polls.
      DelayProcess(CurrentProcessNumber(), 0);
    }
  });
  const uint32_t start = TbTickCount();
  ASSERT_TRUE(PassUntil([&] { return polls >= 4; }, 400))
      << "polls " << polls << " after " << TbTickCount() - start << " ticks";
  // The first poll happens in Spawn, before start is read. Three delays lie between it and the
  // fourth, each over after 61 ticks, and 10 ticks are allowed for the other process's slices: 193
  // in all.
  EXPECT_LE(TbTickCount() - start, 3u * 61u + 2u * 5u) << "each poll within a slice of its delay's end";
  EXPECT_GT(busyYields, 30) << "the busy process took whole slices meanwhile";
}

TEST_F(SchedulerPass, AnAlternatePassProcessRunsEverySecondPass) {
  std::string runs;
  // The yield comes before the letter, so the start in Spawn leaves no mark. The four passes then
  // add "an", "n", "an" and "n".
  int16_t n = Spawn([&] { for (;;) { YieldToScheduler(); runs += 'a'; } });
  SetProcessAlternatePass(n, 1);
  Spawn([&] { for (;;) { YieldToScheduler(); runs += 'n'; } });
  Passes(4);
  EXPECT_EQ(runs, "annann") << "runs on the first pass, not on the second, and so on";
}

TEST_F(SchedulerPass, ADelayedProcessWaitingForAnEventRunsWhenOneArrives) {
  TbEventRecord got{};
  bool returned = false;
  Spawn([&] {
    returned = WaitNextProcessEvent(kTbEveryEvent, &got, 600);
  });
  uint32_t start = TbTickCount();
  Passes(2);
  HostClockAdvance(TicksToNs(5));
  DisplayInjectKeyDown('k', 0x28);
  ASSERT_TRUE(PassUntil([&] { return returned; }, 20));
  EXPECT_EQ(got.what, kTbKeyDown);
  EXPECT_EQ(got.message & 0xFF, uint32_t('k'));
  EXPECT_LT(TbTickCount() - start, 60u) << "long before the delay of 600 ticks";
}

TEST_F(SchedulerPass, WithNoInputAWaitWithSleepReturnsANullEventAfterTheSleep) {
  TbEventRecord got{};
  bool answer = true, returned = false;
  Spawn([&] {
    // The answer is expected to be false, so it starts as true and a separate flag tells that the
    // call has returned.
    answer = WaitNextProcessEvent(kTbEveryEvent, &got, 30);
    returned = true;
  });
  uint32_t start = TbTickCount();
  ASSERT_TRUE(PassUntil([&] { return returned; }, 100));
  EXPECT_FALSE(answer);
  EXPECT_EQ(got.what, kTbNullEvent);
  // The same strict comparison as for a plain delay: 30 ticks are over when the 31st has come.
  EXPECT_EQ(TbTickCount() - start, 31u);
}

TEST_F(SchedulerPass, AnExclusiveProcessHoldsTheProcessorFor900Ticks) {
  std::string runs;
  auto body = [&runs](char c) {
    // The letter is captured by value because the parameter is gone once body returns, while the
    // process runs on. The string is captured by reference, as all four processes write to the one
    // the test reads.
    return [&runs, c] { for (;;) { runs += c; YieldToScheduler(); } };
  };
  // The order of the spawns matters: the test uses 1 to 4 both as letters and as process numbers.
  Spawn(body('1'));
  Spawn(body('2'));
  Spawn(body('3'));
  Spawn(body('4'));
  gShellWindows.firstProcess = 1;
  gSchedulerShellFlags.exemptProcess = 4;
  runs.clear();
  SetExclusiveProcess(2);
  RunSchedulerPass(false);
  EXPECT_EQ(runs, "124") << "the first process and the exempt one run beside the exclusive one";
  SetExclusiveExcludesFirst(true);
  runs.clear();
  RunSchedulerPass(false);
  EXPECT_EQ(runs, "24");
  HostClockAdvance(TicksToNs(901));
  runs.clear();
  RunSchedulerPass(false);
  EXPECT_EQ(runs, "1234") << "after 900 ticks the others run again";
  SetExclusiveProcess(0);
  SetExclusiveProcess(3);
  runs.clear();
  RunSchedulerPass(false);
  RunSchedulerPass(false);
  // Process 1 stays out because SetExclusiveExcludesFirst(true) still holds, and 4 runs as the
  // exempt one. Each of the two passes therefore adds "34".
  EXPECT_EQ(runs, "3434") << "a new exclusive process starts its own 900 ticks";
  ResetSystemState();
}

// A process kept off the processor by an exclusive one is not ready: while the exclusive process
// waits, the scheduler sleeps (the manual clock moves only when it does) instead of spinning.
TEST_F(SchedulerPass, ProcessesBarredByAnExclusiveOneDoNotKeepTheSchedulerAwake) {
  bool done = false;
  int otherRuns = 0;
  Spawn([&] { for (;;) { ++otherRuns; YieldToScheduler(); } });
  int16_t holder = Spawn([&] {
    DelayProcess(CurrentProcessNumber(), 100);
    YieldToScheduler();
    done = true;
    for (;;) YieldToScheduler();
  });
  SetExclusiveProcess(holder);
  uint32_t start = TbTickCount();
  // Spawn has already run the other process once; from here on any count means that a barred
  // process ran.
  otherRuns = 0;
  int passes = 0;
  ASSERT_TRUE(PassUntil([&] { ++passes; return done; }, 200)) << "the scheduler spun without sleeping";
  EXPECT_EQ(otherRuns, 0);
  // The delay ends after 101 ticks, and the rest allows for a last sleep of up to 8 ticks.
  EXPECT_LE(TbTickCount() - start, 110u);
  EXPECT_LT(passes, 60) << "each pass slept";

  // Held much longer, the others run again once the exclusive process has starved them 900 ticks.
  SetExclusiveProcess(0);
  // The delay of 5000 ticks is far beyond the limit of 900, so the others can only run because the
  // limit was reached, not because the exclusive process woke up.
  int16_t sleeper = Spawn([] {
    DelayProcess(CurrentProcessNumber(), 5000);
    for (;;) YieldToScheduler();
  });
  SetExclusiveProcess(sleeper);
  start = TbTickCount();
  otherRuns = 0;
  ASSERT_TRUE(PassUntil([&] { return otherRuns > 0; }, 400)) << "the others never ran again";
  EXPECT_GT(TbTickCount() - start, 900u);
  EXPECT_LE(TbTickCount() - start, 916u) << "within the longest sleep, MAXTIME of 8 ticks, and one pass";
  SetExclusiveProcess(0);
}

// A barred process whose delay has run out is not a deadline either: it waits for the exclusive
// one. On the real clock, half a second of such an idle wait takes little of the processor.
TEST_F(SchedulerPass, AnIdleWaitWithAnExclusiveProcessSleeps) {
  // Processor time can only be compared with real time, so this test leaves the manual clock.
  HostClockUseManualTime(false);
  int otherRuns = 0;
  const int16_t other = Spawn([&] {
    // This delay is over after a tick or two, while the exclusive process waits for 30. If it
    // counted as a deadline, the scheduler would find it due in every pass and not sleep.
    DelayProcess(CurrentProcessNumber(), 1);
    for (;;) { YieldToScheduler(); ++otherRuns; }
  });
  bool done = false;
  const int16_t holder = Spawn([&] {
    DelayProcess(CurrentProcessNumber(), 30);
    YieldToScheduler();
    done = true;
    for (;;) YieldToScheduler();
  });
  ASSERT_NE(other, 0);
  SetExclusiveProcess(holder);
  rusage before;
  getrusage(RUSAGE_SELF, &before);
  const uint64_t start = HostNanoseconds();
  int passes = 0;
  // The limit of two seconds ends the loop when the delay of half a second never does, so that a
  // failure is reported instead of a hang.
  for (; !done && HostNanoseconds() - start < 2000000000ull; ++passes) RunSchedulerPass(true);
  EXPECT_TRUE(done) << "the exclusive process's delay never ended";
  const uint64_t wall = HostNanoseconds() - start;
  rusage after;
  getrusage(RUSAGE_SELF, &after);
  auto micros = [](const timeval& t) { return uint64_t(t.tv_sec) * 1000000u + uint64_t(t.tv_usec); };
  const uint64_t cpu = micros(after.ru_utime) + micros(after.ru_stime) - micros(before.ru_utime) - micros(before.ru_stime);
  std::printf("idle wait with an exclusive process: %llu ms of processor in %llu ms, %d passes\n",
              static_cast<unsigned long long>(cpu / 1000), static_cast<unsigned long long>(wall / 1000000), passes);
  EXPECT_EQ(otherRuns, 0);
  // The processor time is in microseconds and the wall time in nanoseconds, hence the factor of
  // 1000. An idle wait of 500 ms may use less than 125 ms.
  EXPECT_LT(cpu * 1000, wall / 4) << "the scheduler spun instead of sleeping";
  SetExclusiveProcess(0);
}

TEST_F(SchedulerPass, TheQuitFlagLetsPausedAndWaitingProcessesRun) {
  std::string runs;
  int16_t flag = 1;
  int16_t a = Spawn([&] { for (;;) { runs += 'a'; YieldToScheduler(); } });
  Spawn([&] {
    DelayProcess(CurrentProcessNumber(), 10000);
    // The flag keeps its value of 1 and the delay is far from over, so only the quit flag can let
    // this process run below.
    SetProcessFlagWait(&flag);
    for (;;) { YieldToScheduler(); runs += 'b'; }
  });
  PauseProcess(a);
  runs.clear();
  RunSchedulerPass(false);
  EXPECT_EQ(runs, "");
  SetSchedulerQuitFlag(true);
  RunSchedulerPass(false);
  EXPECT_EQ(runs, "ab");
  SetSchedulerQuitFlag(false);
}

TEST_F(SchedulerPass, DelaysAndSlicesSurviveTheWrapOfTicksAndMilliseconds) {
  // Four ticks before the 32-bit tick wrap.
  HostClockSet(uint64_t(0xFFFFFFFCull) * 1000000000ull / 60 + 1000);
  ASSERT_EQ(TbTickCount(), 0xFFFFFFFCu);
  bool done = false;
  Spawn([&] {
    DelayProcess(CurrentProcessNumber(), 10);
    YieldToScheduler();
    done = true;
  });
  ASSERT_TRUE(PassUntil([&] { return done; }, 100));
  // 0xFFFFFFFC + 11 leaves 7 in 32 bits. Elapsed time has to be taken as an unsigned difference:
  // comparing now with a computed end would go wrong here.
  EXPECT_EQ(TbTickCount(), 7u) << "eleven ticks later, across the wrap";

  // A slice that ends just after the millisecond counter wraps.
  HostClockSet((uint64_t(1) << 32) * 1000000ull - 5000000ull);
  // The clock stands 5 ms before the counter's 32 bits run out, so the first slice of 16 ms
  // crosses the wrap.
  ASSERT_GT(GetTickCount(), 0xFFFFFF00u);
  int yields = 0, rounds = 0;
  Spawn([&] {
    for (int i = 0; i < 40; ++i) {
      ++rounds;
      HostClockAdvance(1000000ull);  // a millisecond of work
      uint32_t before = ProcessTableEntry(CurrentProcessNumber())->runStart;
      YieldIfSliceOver();
      if (ProcessTableEntry(CurrentProcessNumber())->runStart != before) ++yields;
    }
  }, 1);
  ASSERT_TRUE(PassUntil([&] { return rounds == 40; }, 100));
  // Forty milliseconds of work hold two slices of 16 ms with 8 ms left over, so two or three
  // yields are right. A slice that was misjudged at the wrap would end far too early or too late.
  EXPECT_GE(yields, 2) << "the slice of 16 ms ended across the wrap";
  EXPECT_LE(yields, 3);
}

TEST_F(SchedulerPass, TheMemoryReserveIsTakenBackQuietly) {
  DisposeMemHandleRef(&MemoryReserveBlock);
  LowMemoryWarningFlag = 1;
  // One idle pass both allocates the reserve again and clears the warning, with no process taking
  // part.
  RunSchedulerPass(true);
  ASSERT_NE(MemoryReserveBlock, nullptr);
  EXPECT_EQ(TbGetHandleSize(MemoryReserveBlock), kMemoryReserveSize);
  EXPECT_EQ(LowMemoryWarningFlag, 0);
}

}  // namespace
