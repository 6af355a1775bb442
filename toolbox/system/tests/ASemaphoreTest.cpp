#include <cstring>
#include <string>

#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProgramKind.h"
#include "platform/porting/TbTime.h"

namespace {

class Semaphores : public SchedulerFixture {
 protected:
  void TearDown() override {
    SchedulerFixture::TearDown();  // processes still waiting give up their places first
    DisposeSemaphoreList();
  }
  static const unsigned char* S(const char* pstring) { return reinterpret_cast<const unsigned char*>(pstring); }
};

const unsigned char* kS = reinterpret_cast<const unsigned char*>("\x01S");

TEST_F(Semaphores, AReleaseHandsTheSemaphoreToTheWaiterAtTheNextPass) {
  bool release = false;
  int bTaken = -1;
  SpawnLanguage([&] {
    EXPECT_TRUE(TakeSemaphore(kS, 0));
    EXPECT_TRUE(TakeSemaphore(kS, 0)) << "the owner takes it again";
    while (!release) YieldToScheduler();
    EXPECT_TRUE(ReleaseSemaphore(kS));
    for (;;) YieldToScheduler();
  });
  int16_t b = SpawnLanguage([&] {
    EXPECT_FALSE(TakeSemaphore(kS, 0)) << "without a wait, not taken";
    bTaken = TakeSemaphore(kS, 600);
    for (;;) YieldToScheduler();
  });
  Passes(3);
  EXPECT_EQ(bTaken, -1);
  EXPECT_EQ(GetProcessState(b), kProcessStateFlagWait);
  EXPECT_EQ(SemaphoreOwner(kS), 1);
  uint32_t start = TbTickCount();
  release = true;
  RunSchedulerPass(true);  // a releases; b's flag is now 0
  RunSchedulerPass(true);  // b runs
  EXPECT_EQ(bTaken, 1);
  EXPECT_EQ(SemaphoreOwner(kS), 2);
  EXPECT_LT(TbTickCount() - start, 20u) << "long before the wait of 600 ticks";
}

TEST_F(Semaphores, TheFirstWaiterBecomesOwnerAndTheNextKeepsWaiting) {
  bool release = false;
  int taken[2] = {-1, -1};
  SpawnLanguage([&] {
    TakeSemaphore(kS, 0);
    while (!release) YieldToScheduler();
    ReleaseSemaphore(kS);
    for (;;) YieldToScheduler();
  });
  for (int k = 0; k < 2; ++k) {
    SpawnLanguage([&, k] {
      taken[k] = TakeSemaphore(kS, 600);
      for (;;) YieldToScheduler();
    });
  }
  Passes(2);
  ASSERT_EQ(GetSemaphoreList(false)->At(0)->GetCount(), 2);
  release = true;
  Passes(3);
  EXPECT_EQ(taken[0], 1);
  EXPECT_EQ(taken[1], -1) << "C keeps waiting";
  EXPECT_EQ(SemaphoreOwner(kS), 2);
}

TEST_F(Semaphores, AWaiterWhoseDelayEndsGetsNothingAndLeavesTheWaiters) {
  int taken = -1;
  SpawnLanguage([&] {
    TakeSemaphore(kS, 0);
    for (;;) {
      DelayProcess(CurrentProcessNumber(), 100000);  // asleep: the clock goes on to the waiter's deadline
      YieldToScheduler();
    }
  });
  uint32_t start = TbTickCount();
  SpawnLanguage([&] {
    taken = TakeSemaphore(kS, 30);
    for (;;) YieldToScheduler();
  });
  ASSERT_TRUE(PassUntil([&] { return taken != -1; }, 100));
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(TbTickCount() - start, 31u);
  EXPECT_EQ(GetSemaphoreList(false)->At(0)->GetCount(), 0);
  EXPECT_EQ(SemaphoreOwner(kS), 1);
}

TEST_F(Semaphores, WhenTheOwnerEndsAWaiterTakesTheSemaphore) {
  int taken = -1;
  int16_t a = SpawnLanguage([&] {
    TakeSemaphore(kS, 0);
    for (;;) YieldToScheduler();
  });
  SpawnLanguage([&] {
    taken = TakeSemaphore(kS, 600);
    for (;;) YieldToScheduler();
  });
  Passes(2);
  ReleaseAllSemaphoresOf(GetProcessRecord(a)->fLanguageNumber);
  EXPECT_EQ(GetSemaphoreList(false)->GetCount(), 1) << "still in use by the waiter";
  Passes(2);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(SemaphoreOwner(kS), 2);
}

TEST_F(Semaphores, AWaiterKilledDuringItsWaitLeavesTheSemaphore) {
  bool release = false;
  SpawnLanguage([&] {
    TakeSemaphore(kS, 0);
    while (!release) YieldToScheduler();
    ReleaseSemaphore(kS);
    for (;;) YieldToScheduler();
  });
  int16_t waiter = SpawnLanguage([&] {
    TakeSemaphore(kS, 600);
    for (;;) YieldToScheduler();
  });
  Passes(2);
  ASemaphore* s = GetSemaphoreList(false)->At(0);
  ASSERT_EQ(s->GetCount(), 1);
  KillProcess(waiter);
  EXPECT_EQ(s->GetCount(), 0) << "no waiter is left pointing into the killed process's stack";
  EXPECT_EQ(s->GetUseCount(), 0);
  release = true;
  Passes(2);
  EXPECT_EQ(GetSemaphoreList(false)->GetCount(), 0) << "released and unused, the semaphore is gone";
}

TEST_F(Semaphores, AReleaseThatLeavesItFreeRemovesIt) {
  SpawnLanguage([&] {
    TakeSemaphore(kS, 0);
    EXPECT_EQ(GetSemaphoreList(false)->GetCount(), 1);
    EXPECT_TRUE(ReleaseSemaphore(kS));
    EXPECT_EQ(GetSemaphoreList(false)->GetCount(), 0);
  });
  SpawnLanguage([&] {
    EXPECT_FALSE(ReleaseSemaphore(kS)) << "nothing to release";
  });
}

TEST_F(Semaphores, ACutNameFillsItsThirtyTwoBytesWithZerosAfterTheName) {
  struct Case { const char* name; int length; };
  const Case kCases[] = {{"\x01S", 1}, {"\x28" "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ", 31}, {"\x00", 0}};
  for (const Case& c : kCases) {
    unsigned char cut[32];
    std::memset(cut, 0xEE, sizeof cut);
    CutSemaphoreName(S(c.name), cut);
    EXPECT_EQ(cut[0], c.length);
    for (int i = 1 + c.length; i < 32; ++i) EXPECT_EQ(cut[i], 0) << "byte " << i << " after a name of " << c.length;
  }
}

TEST_F(Semaphores, NamesAreCutAndKeptInOrder) {
  const unsigned char* long40 = S("\x28" "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ");
  const unsigned char* first31 = S("\x1F" "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  SpawnLanguage([&] {
    TakeSemaphore(long40, 0);
    TakeSemaphore(S("\x03" "zed"), 0);
    TakeSemaphore(S("\x04" "$loc"), 0);
    TakeSemaphore(S("\x05" "apple"), 0);
    for (;;) YieldToScheduler();
  });
  EXPECT_EQ(SemaphoreOwner(first31), 1) << "a name of 40 characters acts as its first 31";
  ASemaList* list = GetSemaphoreList(false);
  std::string order;
  for (int32_t i = 0; i < list->GetCount(); ++i) order += char(list->At(i)->GetName()[1]);
  EXPECT_EQ(order, "$Aaz") << "sorted by name without regard to case";
  EXPECT_EQ(SemaphoreStatus(S("\x04" "$LOC")), 1) << "local names are answered from the list";
  EXPECT_TRUE(IsLocalSemaphoreName(S("\x04" "$loc")));
}

}  // namespace
