// A process that steps a dialog itself is the process in front while the step waits, and stops being it
// when the step ends; the others run meanwhile and see it in front.
#include <gtest/gtest.h>

#include "platform/porting/TbEvents.h"
#include "tests/DialogTestForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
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
    DialogTestForm::onEvent = [&](saisierec&, TbEventRecord&) {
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

TEST_F(DialogFrontProcess, AProcessAskedToEndLeavesItsDialogAsACancel) {
  DialogTestForm forms;
  DialogContext* context =
      BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
  taskuser record;
  taskuser* const saved = gCurrentTaskUser;
  gCurrentTaskUser = &record;
  int events = 0;
  DialogTestForm::onEvent = [&](saisierec&, TbEventRecord&) {
    // The process is asked to end while its dialog waits; nothing in the dialog ends it.
    if (++events == 2) record.fAbortRequested = 1;
    if (events > 50) EndDialogFromCode(context, false);
  };
  unsigned char name[32];
  bool cancelled = false;
  EXPECT_TRUE(RunDialogStep(context, name, &cancelled)) << "the step ends the dialog";
  EXPECT_TRUE(cancelled);
  EXPECT_LT(events, 50) << "it ended at once, not when the dialog gave up";
  gCurrentTaskUser = saved;
  DialogTestForm::onEvent = nullptr;
  CloseDialog(context, false);
  TbFlushEvents(kTbEveryEvent, 0);
}

}  // namespace
