/*
 * Drives the scheduler's process table with small bodies on real fibers and checks creation, turn
 * order, waiting states, saved context, stacks and ending. Spawn runs a body's first slice before
 * it returns, up to the first yield or the end of the body; each scheduler pass then lets the
 * runnable processes go on. Many checks compare the shared trace string, to which bodies add
 * letters as they run. Outside any process the current number is 0, and processes count from 1.
 */
#include "toolbox/system/tests/SchedulerFixture.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/host/HostFiber.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessStackFactor.h"
#include "platform/porting/TbTime.h"

namespace {

using ProcessTable = SchedulerFixture;

// The letter is added before the yield, so a body of three steps writes in three slices and ends
// in a fourth.
void Step(char c, int times) {
  for (int i = 0; i < times; ++i) {
    SchedulerFixture::trace += c;
    YieldToScheduler();
  }
}

TEST_F(ProcessTable, TheFirstProcessConvertsTheThreadAndRunsItsFirstSliceAtOnce) {
  EXPECT_EQ(CurrentProcessNumber(), 0);
  EXPECT_EQ(ProcessCount(), 0);
  int16_t inside = -1;
  int16_t n = Spawn([&] {
    inside = CurrentProcessNumber();
    trace += "a";
    YieldToScheduler();
    trace += "b";
  });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(trace, "a") << "the first slice ran before CreateProcessFiber returned";
  EXPECT_EQ(CurrentProcessNumber(), 0);
  EXPECT_NE(GetCurrentFiber(), nullptr);
  EXPECT_TRUE(ProcessIsAlive(1));
  RunSchedulerPass(false);
  EXPECT_EQ(trace, "ab");
  EXPECT_FALSE(ProcessIsAlive(1)) << "a process whose body ended is deleted";
}

TEST_F(ProcessTable, YieldingProcessesTakeTurnsPassByPass) {
  Spawn([] { Step('a', 3); });
  Spawn([] { Step('b', 2); });
  Spawn([] { Step('c', 3); });
  EXPECT_EQ(trace, "abc");
  // The spawns wrote "abc". The first pass adds "abc"; in the second b returns without a letter,
  // which adds "ac"; in the third a and c return, and the fourth finds nothing to run.
  Passes(4);
  EXPECT_EQ(trace, "abcabcac") << "b ended after two steps";
  EXPECT_EQ(ProcessCount(), 3);
  for (int16_t n = 1; n <= 3; ++n) EXPECT_FALSE(ProcessIsAlive(n)) << n;
}

TEST_F(ProcessTable, AFreedNumberIsReusedAndTheTableNeverShrinks) {
  bool end2 = false;
  auto forever = [] { for (;;) YieldToScheduler(); };
  Spawn(forever);
  // The flag is captured by reference, so setting it from the test ends this process at its next
  // slice.
  Spawn([&] { while (!end2) YieldToScheduler(); });
  Spawn(forever);
  end2 = true;
  RunSchedulerPass(false);
  EXPECT_FALSE(ProcessIsAlive(2));
  EXPECT_EQ(Spawn(forever), 2);
  EXPECT_EQ(ProcessCount(), 3);
}

TEST_F(ProcessTable, AProcessCreatedFromAProcessRunsFirstAndItsCreatorGoesOnInTheSamePass) {
  int16_t child = 0;
  Spawn([&] {
    trace += "p";
    YieldToScheduler();
    child = Spawn([] { Step('c', 2); });
    trace += "P";
    YieldToScheduler();
  });
  Spawn([] { Step('q', 3); });
  EXPECT_EQ(trace, "pq");
  // In this pass p resumes and spawns the child, which writes "c" at once; p then writes "P", q
  // its "q", and the child, as number 3, its second "c".
  RunSchedulerPass(false);
  EXPECT_EQ(child, 3);
  EXPECT_EQ(trace, "pqcPqc") << "child first, creator next, then the others; the child's later number runs too";
}

TEST_F(ProcessTable, PauseDelayAndResume) {
  int runs = 0;
  int16_t n = Spawn([&] { for (;;) { ++runs; YieldToScheduler(); } });
  PauseProcess(n);
  Passes(3);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(GetProcessState(n), kProcessStatePaused);
  DelayProcess(n, 1000);
  // A negative number lifts only the pause, so the delay still holds the process through the next
  // pass.
  ResumeProcess(int16_t(-n));
  EXPECT_EQ(GetProcessState(n), kProcessStateDelayed) << "resuming with -n keeps the delay";
  RunSchedulerPass(false);
  EXPECT_EQ(runs, 1);
  // Paused again while the delay is still on, so that the plain resume has both to clear.
  PauseProcess(n);
  ResumeProcess(n);
  EXPECT_EQ(GetProcessState(n), kProcessStateRunnable) << "resuming with n cancels the delay too";
  RunSchedulerPass(false);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(GetProcessState(99), kProcessStateOutside);
}

struct StateCase {
  const char* name;
  std::function<void(ProcessEntry*)> set;
  int16_t expected;
};

TEST_F(ProcessTable, StateFollowsTheOrderOfTheMarks) {
  int16_t n = Spawn([] { for (;;) YieldToScheduler(); });
  int16_t counter = 1;
  int32_t io = 1;
  // Several cases set two marks at once to show which one wins: paused over waiting, or an
  // input/output wait over a delay. Being hidden changes the state only together with an event
  // wait or a modal loop.
  const StateCase kCases[] = {
      {"paused and waiting", [](ProcessEntry* e) { e->paused = 1; e->waitingForEvent = 1; }, kProcessStatePaused},
      {"hidden and waiting", [](ProcessEntry* e) { e->hidden = 1; e->waitingForEvent = 1; }, kProcessStateHidden},
      {"waiting", [](ProcessEntry* e) { e->waitingForEvent = 1; }, kProcessStateWaitingEvent},
      {"io wait and delay", [&](ProcessEntry* e) { e->ioWait = &io; e->delay = 5; }, kProcessStateInputOutputWait},
      {"flag wait", [&](ProcessEntry* e) { e->flagWait = &counter; }, kProcessStateFlagWait},
      {"hidden in a modal loop", [](ProcessEntry* e) { e->hidden = 1; e->modalDepth = 1; }, kProcessStateHidden},
      {"hidden only", [](ProcessEntry* e) { e->hidden = 1; }, kProcessStateRunnable},
  };
  for (const StateCase& c : kCases) {
    ProcessEntry* e = ProcessTableEntry(n);
    // The waits are pointers to variables of this test, so the saved entry goes back after each
    // case; the marks neither mix with the next case nor outlive the variables.
    ProcessEntry saved = *e;
    c.set(e);
    EXPECT_EQ(GetProcessState(n), c.expected) << c.name;
    *ProcessTableEntry(n) = saved;
  }
}

TEST_F(ProcessTable, PendingValuesAndTicksUsed) {
  // Each slice moves the manual clock by 5 ticks, and the first has already run when Spawn
  // returns.
  int16_t n = Spawn([] { for (;;) { HostClockAdvance(HostNanosecondsUntilTicksPass(5)); YieldToScheduler(); } });
  // The value is both request and answer: -2 reads the pending ticks and leaves them, 0 takes
  // them, and -1 comes back unchanged. The returned total is not reset by taking; it goes from 5
  // to 10 after one more slice.
  int32_t value = -2;
  uint32_t used = TakeProcessPendingValue(n, &value);
  EXPECT_EQ(used, 5u);
  EXPECT_EQ(value, 5);
  value = -2;
  TakeProcessPendingValue(n, &value);
  EXPECT_EQ(value, 5) << "-2 reads without clearing";
  value = 0;
  TakeProcessPendingValue(n, &value);
  EXPECT_EQ(value, 5);
  value = 0;
  EXPECT_EQ(TakeProcessPendingValue(n, &value), 5u);
  EXPECT_EQ(value, 0) << "taken once, nothing is left";
  value = -1;
  RunSchedulerPass(false);
  EXPECT_EQ(TakeProcessPendingValue(n, &value), 10u);
  EXPECT_EQ(value, -1);
}

TEST_F(ProcessTable, AlternatePassValuesAreClamped) {
  int16_t n = Spawn([] { for (;;) YieldToScheduler(); });
  // Pairs of the value given and the value read back: negatives become 0, and anything above 1
  // becomes 1.
  for (auto [given, stored] : {std::pair{-3, 0}, {0, 0}, {1, 1}, {2, 1}, {7, 1}}) {
    SetProcessAlternatePass(n, int16_t(given));
    EXPECT_EQ(GetProcessAlternatePass(n), stored) << given;
  }
}

TEST_F(ProcessTable, TheContextTravelsWithEachProcess) {
  int16_t seen[2] = {0, 0};
  // Both first slices write the same globals before either body reads them back. With each context
  // restored the sums are 100 + 7 and 101 + 14; without that, the second process's values would
  // show in both.
  for (int k = 0; k < 2; ++k) {
    Spawn([k, &seen] {
      LastMemError = int16_t(100 + k);
      gLanguageState.fShortWords[3] = int16_t(7 * (k + 1));
      YieldToScheduler();
      seen[k] = int16_t(LastMemError + gLanguageState.fShortWords[3]);
    });
  }
  LastMemError = 0;
  RunSchedulerPass(false);
  EXPECT_EQ(seen[0], 107);
  EXPECT_EQ(seen[1], 115);
  ClearProcessErrorState(1);
}

TEST_F(ProcessTable, ClearingTheErrorStateTouchesOnlyTheErrorWords) {
  int16_t n = Spawn([] {
    LastMemError = -108;
    gLanguageState.fErrorWords[1] = 5;
    gLanguageState.fErrorFlags[0] = 1;
    gLanguageState.fShortWords[0] = 9;
    for (;;) YieldToScheduler();
  });
  // The process is suspended, so its values lie in the context saved in its entry, and that is
  // where the checks look for them.
  ClearProcessErrorState(n);
  const ProcessContext& c = ProcessTableEntry(n)->context;
  EXPECT_EQ(c.lastError, 0);
  EXPECT_EQ(c.language.fErrorWords[1], 0);
  EXPECT_EQ(c.language.fErrorFlags[0], 0);
  EXPECT_EQ(c.language.fShortWords[0], 9);
}

// Counts destructor runs, which shows whether a killed process's stack was really unwound.
struct Unwound {
  int* count;
  ~Unwound() { ++*count; }
};

TEST_F(ProcessTable, KillingAProcessUnwindsItsStackAndFreesTheEntry) {
  int unwound = 0;
  int16_t n = Spawn([&] {
    Unwound guard{&unwound};
    for (;;) YieldToScheduler();
  });
  // The body never returns by itself, so the guard can only be destroyed by the kill, and that
  // must have happened by the time this call returns.
  KillProcess(n);
  EXPECT_EQ(unwound, 1);
  EXPECT_FALSE(ProcessIsAlive(n));
  EXPECT_EQ(ProcessTableEntry(n)->eventQueue, nullptr);
  EXPECT_EQ(GetProcessState(n), kProcessStateNotAlive);
}

TEST_F(ProcessTable, AProcessCannotKillItself) {
  Spawn([] {
    KillProcess(CurrentProcessNumber());
    SchedulerFixture::trace += "still here";
  });
  EXPECT_EQ(trace, "still here");
}

// Each word is weighted by its position and the count adds thousands, so a lost, moved or cut-off
// word changes the sum.
int32_t Sum(int32_t count, const int32_t* words) {
  int32_t s = 0;
  for (int32_t i = 0; i < count; ++i) s += words[i] * (i + 1);
  return s + 1000 * count;
}

TEST_F(ProcessTable, SchedulerCallsRunOnTheSchedulerWithEveryWordGiven) {
  int32_t result = 0;
  int16_t during = -1;
  Spawn([&] {
    // The words give 3000 + 5 + 0 + 21 = 3026. The current process number is added as a probe: 0
    // on the scheduler leaves 3026, while running in process 1 would give 3027.
    RunOnSchedulerFiber(
        [](int32_t count, const int32_t* words) -> int32_t { return Sum(count, words) + CurrentProcessNumber(); },
        &result, {5, 0, 7});
    during = CurrentProcessNumber();
  });
  EXPECT_EQ(result, 3000 + 5 + 21) << "a zero word does not cut the list";
  EXPECT_EQ(during, 1) << "the process goes on in the same slice";
  int32_t direct = 0;
  RunOnSchedulerFiber(Sum, &direct, {});
  EXPECT_EQ(direct, 0);
}

TEST_F(ProcessTable, TheStackLimitLeavesTheMeasuredSpaceFree) {
  int32_t freeBytes = 0;
  Spawn([&] { freeBytes = MeasureProcessFreeStack(); });
  // The stack asked for grows by the sanitizer factor, so the bounds do too. Some of it is already
  // in use when the body measures, but less than 32 KB.
  const int32_t given = int32_t(kStack * kSanitizerStackFactor);
  EXPECT_GT(freeBytes, given - 32 * 1024);
  EXPECT_LT(freeBytes, given);
}

TEST_F(ProcessTable, ManyProcessesStartedAndEndedOneAfterAnotherEachRunWhole) {
  constexpr int kRounds = 500;
  int ran = 0;
  int32_t leastFree = INT32_MAX;
  for (int i = 0; i < kRounds; ++i) {
    int16_t n = Spawn([&ran, &leastFree, i] {
      // The array lives on the process's own stack across a yield. The byte checked moves with i,
      // so damage from another stack or an earlier round could show at different places.
      char scratch[4096];
      std::memset(scratch, i & 0xff, sizeof scratch);
      YieldToScheduler();
      leastFree = std::min(leastFree, MeasureProcessFreeStack());
      if (scratch[i % sizeof scratch] == char(i & 0xff)) ++ran;
    });
    ASSERT_GT(n, 0) << i;
    // Rounds 2, 5, 8 and so on end by a kill at the yield, so their body never reaches its own
    // count and the test adds it here.
    if (i % 3 == 2) {
      KillProcess(n);  // some end while suspended
      ++ran;
    } else {
      RunSchedulerPass(false);
    }
    ASSERT_FALSE(ProcessIsAlive(n)) << i;
  }
  EXPECT_EQ(ran, kRounds);
  EXPECT_LE(ProcessCount(), 2) << "each ended process left its entry to the next";
  EXPECT_GT(leastFree, int32_t(kStack * kSanitizerStackFactor) - 32 * 1024) << "every process had its whole stack";
}

TEST_F(ProcessTable, OutOfRangeNumbersAreIgnored) {
  PauseProcess(0);
  PauseProcess(5);
  // -32768 has no positive counterpart in 16 bits, so the negative form of resuming must not turn
  // it into a table index.
  ResumeProcess(int16_t(-32768));
  DelayProcess(-1, 4);
  EXPECT_EQ(GetProcessDelayStart(5), 0u);
  EXPECT_FALSE(SignalProcessFlag(5, 0, nullptr));
  EXPECT_EQ(GetProcessRecord(5), nullptr);
  EXPECT_EQ(GetProcessMenuBar(5), nullptr);
}

}  // namespace
