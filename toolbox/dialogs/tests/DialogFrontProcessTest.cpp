// A process that steps a dialog itself is the process in front while the step waits, and stops being it
// when the step ends; the others run meanwhile and see it in front.
#include <gtest/gtest.h>

#include "platform/porting/TbEvents.h"
#include "tests/DialogTestForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowTraps.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

const unsigned char kForm[] = "\x04" "Test";

using DialogFrontProcess = SchedulerFixture;

TEST_F(DialogFrontProcess, AProcessSteppingItsOwnDialogIsInFrontOnlyWhileTheStepWaits) {
  static bool sStepping, sStop, sDone;
  static int16_t sAfterStep;
  sStepping = sStop = sDone = false;
  sAfterStep = -1;
  ASSERT_EQ(FrontmostProcessNumber(), 0);
  const int16_t n = Spawn([] {
    YieldToScheduler();
    DialogTestForm forms;
    DialogContext* context =
        BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord&) {
      sStepping = true;
      if (sStop) EndDialogFromCode(context, false);
    };
    unsigned char name[32];
    bool cancelled = true;
    RunDialogStep(context, name, &cancelled);
    sAfterStep = FrontmostProcessNumber();
    DialogTestForm::onEvent = nullptr;
    CloseDialog(context, false);
    sDone = true;
  });
  ASSERT_TRUE(PassUntil([] { return sStepping; }, 200));
  EXPECT_EQ(FrontmostProcessNumber(), n) << "seen by the others while its step waits";
  sStop = true;
  ASSERT_TRUE(PassUntil([] { return sDone; }, 200));
  EXPECT_EQ(sAfterStep, 0) << "the step gave the front back";
  EXPECT_EQ(FrontmostProcessNumber(), 0);
  TbFlushEvents(kTbEveryEvent, 0);
}

// A process asked to end, or the program asked to quit (a stop signal), leaves its dialog as a
// cancel: nothing in the dialog would end it.
TEST_F(DialogFrontProcess, AProcessAskedToEndOrAQuitLeavesItsDialogAsACancel) {
  struct Case {
    const char* what;
    void (*ask)(taskuser& record);
  } cases[] = {
      {"the process asked to end", [](taskuser& record) { record.fAbortRequested = 1; }},
      {"the program asked to quit", [](taskuser&) { RequestApplicationQuit(); }},
  };
  for (const Case& c : cases) {
    DialogTestForm forms;
    DialogContext* context =
        BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    taskuser record;
    taskuser* const saved = gCurrentTaskUser;
    gCurrentTaskUser = &record;
    int events = 0;
    DialogTestForm::onEvent = [&](TestDialogFormRecord&, TbEventRecord&) {
      if (++events == 2) c.ask(record);
      if (events > 50) EndDialogFromCode(context, false);
    };
    unsigned char name[32];
    bool cancelled = false;
    EXPECT_TRUE(RunDialogStep(context, name, &cancelled)) << c.what << ": the step ends the dialog";
    EXPECT_TRUE(cancelled) << c.what;
    EXPECT_LT(events, 50) << c.what << ": it ended at once, not when the dialog gave up";
    gCurrentTaskUser = saved;
    CurrentSystemState().shell.quitRequested = false;
    DialogTestForm::onEvent = nullptr;
    CloseDialog(context, false);
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

}  // namespace
