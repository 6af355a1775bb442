/*
 * Checks the records bound to language processes: filled in before the body runs, replaced by a
 * small named copy at the end, and their list entries reused unless kept. Processes start through
 * SpawnLanguage and end their record from inside the body with EndWithSmallRecord. Two numbers are
 * in play: the process number, and the position in the record list held in fLanguageNumber, which
 * the small copy keeps.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/system/ProcessControl.h"

namespace {

using ProcessRecords = SchedulerFixture;

// The name is a length byte followed by its text, so the length comes from fName[0] and no
// terminator is needed.
std::string Name(const TaskUserBasic* r) { return std::string(reinterpret_cast<const char*>(r->fName + 1), r->fName[0]); }

TEST_F(ProcessRecords, ALanguageProcessIsBoundToItsRecordBeforeItsBodyRuns) {
  // Both start with values the checks below reject, so they pass only if the body ran and saw its
  // record.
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
  // The length byte is a literal of its own because a hex escape swallows every hex digit after
  // it: "\x05E" would be the single character 0x5E.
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
  // A ends within its first slice, so its entry is already inactive when B is created. C later
  // finds entry 1 in use by B and gets entry 2.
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
  // Set twice but cleared once: a count that rose on each call would stand at 2 - 1 = 1 and still
  // report an alert.
  SetProcessAlertFlag(n, true);
  EXPECT_TRUE(IsProcessInAlert(n));
  SetProcessAlertFlag(n, false);
  EXPECT_FALSE(AnyProcessInAlert()) << "the count moves only when the flag changes";
}

// A list that has grown to its 32,767 entries, none of them free: every search reaches the end of
// it and stops. Run in a child, so that a search that never ends shows as a failure.
TEST_F(ProcessRecords, SearchesOfAFullListStopAtItsEnd) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // If a search hangs, the alarm signal kills the child after 20 seconds, and the parent sees
    // that through WIFSIGNALED.
    alarm(20);
    // The append answers 0 once the list is full. The last position, 32,767, is the largest an
    // int16_t holds, so a 16-bit index that steps past it would wrap instead of ending the search.
    while (int16_t position = AppendTaskUserEntry()) {
      TaskUserBasic* kept = NewProcessRecord(nullptr);
      kept->fKept = 1;
      kept->fLanguageNumber = position;
      *TaskUserListEntry(position) = kept;
    }
    // Each check has its own exit code, so the status names the one that failed. _exit leaves
    // without running the exit handlers inherited from the test program.
    if (TaskUserListCount() != INT16_MAX) _exit(2);
    if (FindReusableTaskUserEntry() != 0) _exit(3);
    if (GetProcessRecord(77) != nullptr || FindRecordOfProcess(77) != 0) _exit(4);
    if (NewLanguageProcess([] {}, kSlice, kStack, nullptr) != 0) _exit(5);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_FALSE(WIFSIGNALED(status)) << "a search over the full list never ended (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}

}  // namespace
