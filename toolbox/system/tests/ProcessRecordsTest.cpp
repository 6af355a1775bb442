#include <cstring>
#include <string>

#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/system/ProcessControl.h"

namespace {

using ProcessRecords = SchedulerFixture;

std::string Name(const TaskUserBasic* r) { return std::string(reinterpret_cast<const char*>(r->fName + 1), r->fName[0]); }

TEST_F(ProcessRecords, ALanguageProcessIsBoundToItsRecordBeforeItsBodyRuns) {
  int16_t seenNumber = 0;
  uint8_t seenInactive = 1;
  int16_t n = SpawnLanguage([&] {
    seenNumber = gCurrentTaskUser->fProcessNumber;
    seenInactive = gCurrentTaskUser->fInactive;
    for (;;) YieldToScheduler();
  }, "\x05Mover");
  EXPECT_EQ(seenNumber, n);
  EXPECT_EQ(seenInactive, 0);
  TaskUserBasic* r = GetProcessRecord(n);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->IsFullRecord());
  EXPECT_EQ(Name(r), "Mover");
  EXPECT_EQ(r->fLanguageNumber, 1);
  EXPECT_EQ(gCurrentTaskUser, nullptr) << "the scheduler fiber has no record of its own";
}

TEST_F(ProcessRecords, AnEndedProcessKeepsItsNameInASmallRecord) {
  int16_t n = SpawnLanguage([] {
    SetProcessAlertFlag(0, true);
    YieldToScheduler();
    EndWithSmallRecord();
  }, "\x05" "Ended");
  EXPECT_TRUE(AnyProcessInAlert());
  RunSchedulerPass(false);
  EXPECT_FALSE(ProcessIsAlive(n));
  TaskUserBasic* r = GetProcessRecord(n);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->IsFullRecord());
  EXPECT_EQ(Name(r), "Ended");
  EXPECT_EQ(r->fInactive, 1);
  EXPECT_FALSE(IsProcessInAlert(n)) << "an inactive record is left alone";
  SetProcessRecordValue(r->fLanguageNumber, -9);
  EXPECT_FALSE(r->IsFullRecord());
  EXPECT_EQ(FullRecordAt(r->fLanguageNumber), nullptr) << "setting the kind of an ended process does nothing";
}

TEST_F(ProcessRecords, AnInactiveEntryIsReusedUnlessKept) {
  SpawnLanguage([] { EndWithSmallRecord(); }, "\x01" "A");
  SpawnLanguage([] { for (;;) YieldToScheduler(); }, "\x01" "B");
  EXPECT_EQ(TaskUserListCount(), 1);
  EXPECT_EQ(Name(TaskUserListAt(1)), "B") << "the inactive entry was reused";
  SpawnLanguage([] { EndWithSmallRecord(); }, "\x01" "C");
  EXPECT_EQ(TaskUserListCount(), 2);
  TaskUserListAt(2)->fKept = 1;
  SpawnLanguage([] { for (;;) YieldToScheduler(); }, "\x01" "D");
  EXPECT_EQ(TaskUserListCount(), 3) << "a kept record is not reused";
  EXPECT_EQ(Name(TaskUserListAt(2)), "C");
  EXPECT_EQ(Name(TaskUserListAt(3)), "D");
}

TEST_F(ProcessRecords, KindCodesAndAlertsOfRunningProcesses) {
  int16_t n = SpawnLanguage([] { for (;;) YieldToScheduler(); });
  SetProcessRecordValue(1, -7);
  EXPECT_EQ(FullRecordAt(1)->fKindCode, -7);
  SetProcessRecordValue(0, 3);
  SetProcessAlertFlag(n, true);
  SetProcessAlertFlag(n, true);
  EXPECT_TRUE(IsProcessInAlert(n));
  SetProcessAlertFlag(n, false);
  EXPECT_FALSE(AnyProcessInAlert()) << "the count moves only when the flag changes";
}

}  // namespace
