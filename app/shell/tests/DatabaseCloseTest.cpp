// The close of the database on real fibers under the manual clock: the processes it stops move the
// clock one tick each time they run, so the close's limits (the abort at 600 ticks, the stop at once
// at 780) are met as they would be in real time.
#include "platform/state/ProgramState.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "app/shell/ApplicationQuit.h"
#include "language/core/LanguageProcessEnd.h"
#include "platform/porting/TbTime.h"
#include "services/xml/XmlDocuments.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint64_t kTickNanoseconds = 1000000000ull / 60;

class DatabaseCloseTest : public SchedulerFixture {
 protected:
  void TearDown() override {
    SetSchedulerQuitFlag(false);
    SchedulerFixture::TearDown();
  }
  // A process that ends once asked to stop and `lingers` ticks have passed since; -1 never.
  static int16_t Lingering(int32_t lingers, bool* ended) {
    return SpawnLanguage([lingers, ended] {
      uint32_t askedAt = 0;
      for (;;) {
        if (gCurrentTaskUser->fAbortRequested) {
          if (askedAt == 0) askedAt = TbTickCount();
          if (lingers >= 0 && TbTickCount() - askedAt >= uint32_t(lingers)) break;
        }
        HostClockAdvance(kTickNanoseconds);
        YieldToScheduler();
      }
      *ended = true;
      EndWithSmallRecord();
    });
  }
  // The database closed from a language process of its own, as a menu item's quit does; whether the
  // close proceeded.
  static void CloseFromAProcess(bool* proceeded) {
    bool closeDone = false;
    SpawnLanguage([&] {
      *proceeded = CloseDatabaseOrQuit(true);
      closeDone = true;
      EndWithSmallRecord();
    });
    ASSERT_TRUE(PassUntil([&] { return closeDone; }, 5000)) << "the close did not end";
  }
};

TEST_F(DatabaseCloseTest, ProcessesAreAskedToStopAndOnlyThoseLeftAfterTheLimitAreStoppedAtOnce) {
  struct Case {
    int32_t lingers;
    bool proceeds;
  };
  const Case kCases[] = {{0, true}, {650, true}, {-1, false}};
  for (const Case& c : kCases) {
    ResetProgramState();
    UseFixtureClockAndFolder();
    SetSchedulerQuitFlag(false);
    bool firstEnded = false, subjectEnded = false;
    Lingering(0, &firstEnded);  // the application's first process, slot 1
    const int16_t subject = Lingering(c.lingers, &subjectEnded);
    Passes(3);
    bool proceeded = false;
    ASSERT_NO_FATAL_FAILURE(CloseFromAProcess(&proceeded)) << "lingers " << c.lingers;
    EXPECT_EQ(proceeded, c.proceeds) << "lingers " << c.lingers;
    EXPECT_TRUE(firstEnded) << "lingers " << c.lingers;
    EXPECT_EQ(subjectEnded, c.lingers >= 0) << "lingers " << c.lingers;
    EXPECT_FALSE(ProcessIsAlive(subject)) << "lingers " << c.lingers << ": stopped at once when it did not end";
    EXPECT_EQ(::DatabaseClose().quit, 1);
    EXPECT_EQ(::DatabaseClose().closing, 0);
    Passes(3);
  }
}

TEST_F(DatabaseCloseTest, ACloseAskedWhileOneRunsEndsTheProcessAskingAndTheFirstCloseProceeds) {
  bool firstEnded = false;
  Lingering(0, &firstEnded);
  bool secondAsked = false, secondReturned = false;
  const int16_t second = SpawnLanguage([&] {
    while (!::DatabaseClose().closing) YieldToScheduler();
    secondAsked = true;
    CloseDatabaseOrQuit(true);
    secondReturned = true;
  });
  bool proceeded = false;
  ASSERT_NO_FATAL_FAILURE(CloseFromAProcess(&proceeded));
  EXPECT_TRUE(secondAsked);
  EXPECT_FALSE(secondReturned) << "the second close ended its own process";
  EXPECT_TRUE(proceeded) << "the asking process's record had ended: it counts as stopped";
  const TaskUserBasic* record = GetProcessRecord(second);
  EXPECT_TRUE(record == nullptr || record->fInactive);
}

// A close that comes while the exit method runs waits for its end before it stops the processes.
TEST_F(DatabaseCloseTest, ACloseWaitsForTheExitMethodThatRuns) {
  ::DatabaseClose().exitRunning = 1;  // as while another caller runs the exit method
  bool waited = false;
  SpawnLanguage([&] {
    WaitForExitMethod();
    waited = true;
    EndWithSmallRecord();
  });
  Passes(5);
  EXPECT_FALSE(waited) << "it returned while the exit method ran";
  ::DatabaseClose().exitRunning = 0;
  EXPECT_TRUE(PassUntil([&] { return waited; }, 100));
}

// The documents the language opened are the closed database's: a close that proceeds drops them, one
// that is refused keeps them for the processes still running.
TEST_F(DatabaseCloseTest, TheXmlDocumentsGoWithACloseThatProceeds) {
  for (const bool proceeds : {false, true}) {
    ResetProgramState();
    UseFixtureClockAndFolder();
    SetSchedulerQuitFlag(false);
    XmlParseProblem problem;
    XMLQ9Doc* document = ParseXmlBytes("<a><b/></a>", "close", {}, &problem);
    ASSERT_NE(document, nullptr);
    const uint32_t identity = document->Identity();
    bool ended = false;
    Lingering(0, &ended);
    if (!proceeds) Lingering(-1, &ended);
    bool proceeded = false;
    ASSERT_NO_FATAL_FAILURE(CloseFromAProcess(&proceeded));
    EXPECT_EQ(proceeded, proceeds);
    EXPECT_EQ(CurrentXMLMgr().FindDocument(identity) == nullptr, proceeds) << "proceeds " << proceeds;
    Passes(3);
  }
}

}  // namespace
