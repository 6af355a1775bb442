// The scheduler's records: the process table, the pending language start, the scheduler pass and
// its accounting keep their state in CurrentSchedulerState(), and the scheduler's end empties the
// process table's part of it.
#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/SchedulerState.h"

namespace {

using SchedulerStateRecords = SchedulerFixture;

TEST_F(SchedulerStateRecords, TheProcessTableAndItsSwitchesAreTheRecordsMembers) {
  // A reference and not a copy, so every later check reads the live record, inside the process as
  // well as after the tables are gone.
  const ProcessTableState& p = CurrentSchedulerState().processes;
  ASSERT_TRUE(ProcessTableExists());
  EXPECT_NE(p.table, nullptr);
  const int32_t serial = p.processSerial;
  int16_t seenInside = -1;
  bool wasInside = false;
  // The body has run up to its first yield when SpawnLanguage returns: the values it saw are
  // checked below with no pass in between.
  int16_t n = SpawnLanguage([&] {
    seenInside = p.current;
    wasInside = p.insideProcess;
    YieldToScheduler();
    EndWithSmallRecord();
  });
  EXPECT_EQ(seenInside, n);
  EXPECT_TRUE(wasInside);
  EXPECT_EQ(p.current, 0);
  EXPECT_FALSE(p.insideProcess);
  EXPECT_TRUE(p.processesHaveRun);
  EXPECT_EQ(p.entryCount, ProcessCount());
  EXPECT_EQ(p.processSerial, serial + 1) << "each creation counts once";
  EXPECT_NE(p.schedulerFiber, nullptr);
  EXPECT_NE(p.taskUserList, nullptr) << "the language process's record is listed";
  EXPECT_EQ(p.pendingStart.record, nullptr) << "the start was handed to the new fiber";
  {
    // The raiser lives only in this block; its destructor takes the count from 1 back to 0.
    SwitchLockRaiser lock;
    EXPECT_EQ(p.switchLock, 1);
  }
  EXPECT_EQ(SwitchLockCount(), 0);
  // In a later pass the process resumes after its yield and ends itself, so the tables are
  // disposed without it.
  ASSERT_TRUE(PassUntil([&] { return !ProcessIsAlive(n); }));

  DisposeSchedulerTables();

  EXPECT_EQ(p.table, nullptr);
  EXPECT_EQ(p.entryCount, 0);
  EXPECT_EQ(p.schedulerFiber, nullptr);
  EXPECT_FALSE(CurrentSchedulerState().loop.tablesCreated);
}

TEST_F(SchedulerStateRecords, TheSettingsAndTheAccountingAreTheRecordsMembers) {
  SetSchedulerTimeSharing(5, 10, 300);
  // Comparing addresses shows that the getter hands out the record's own member; equal values
  // could also come from a copy.
  EXPECT_EQ(&GetSchedulerSettings(), &CurrentSchedulerState().loop.settings);
  EXPECT_EQ(CurrentSchedulerState().loop.settings.ticksBetween, 5);
  StartSchedulerAccounting();
  BeginSchedulerCategory(kSchedulerCategoryDispatch);
  EXPECT_EQ(CurrentSchedulerState().accounting.current, kSchedulerCategoryDispatch);
  EXPECT_FALSE(IsOutsideSchedulerCategory());
  // Ending answers the category it closes. None was open around it, so the accounting is outside
  // again.
  EXPECT_EQ(EndSchedulerCategory(), kSchedulerCategoryDispatch);
  EXPECT_TRUE(IsOutsideSchedulerCategory());
  EXPECT_EQ(&PublishedSchedulerTimes(), &CurrentSchedulerState().accounting.published);
}

}  // namespace
