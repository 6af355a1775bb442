// The process selectors through the entry, with a real scheduler and language processes: a
// process paused, resumed and delayed by number, its information, the stack check and the
// answers without a form window.
#include <gtest/gtest.h>

#include <string>

#include "language/callback/EngineCallBack.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "tests/DialogTestForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// A length-prefixed name, split because A would be read as another digit of the escape.
const unsigned char kTestForm[] = "\x05" "Alert";

class ProcessSelectors : public LanguageProcessFixture {};

// The block comes back by value, so a caller can read every answer field after the call. Handle is
// not set here; selectors that need it fill a block themselves.
EngineBlock CallWith(int16_t selector, intptr_t first, intptr_t second = 0) {
  EngineBlock block;
  block.first = first;
  block.second = second;
  DispatchEngineCallBack(selector, &block);
  return block;
}

// The call-back is a plain function and cannot capture, so its answer and its count live in
// globals. The loop below sets both afresh for each case.
bool gDialogAnswer = false;
int gDialogCalls = 0;

bool CountCall(TbEventRecord*, DialogContext*) {
  ++gDialogCalls;
  return gDialogAnswer;
}

// 360 offers the event at 266 to the registered dialogs and answers at 276 whether one took it: a
// press in a dialog's window as its call-back answers (a modal dialog's also when the press is
// outside it), an update of its window always, an event of no dialog's window never; without an
// event nothing is taken.
TEST_F(ProcessSelectors, RoutingAnEventAnswersWhetherADialogTookIt) {
  DialogTestForm forms;
  DialogContext* dialog = BuildDialog(kTestForm, kTestForm, 1, 0, nullptr, 1, 0, false, NewDialogContext(true), false);
  ASSERT_NE(dialog, nullptr);
  // The known place keeps the point 700 down and 1000 across outside the dialog, which the third
  // case relies on.
  TbMoveWindow(DialogWindow(dialog), 100, 100, false);
  RegisterDialog(dialog, CountCall);
  TbRect content{};
  TbGetWindowContentRect(DialogWindow(dialog), &content);
  const TbPoint inside{int16_t(content.top + 5), int16_t(content.left + 5)};
  const uint32_t window = TbWindowToMessage(DialogWindow(dialog));
  ASSERT_EQ(GetFrontModalWindow(), DialogWindow(dialog)) << "the dialog is modal";
  // The count separates a refusal from an event never offered. In the second case the call-back
  // runs once and declines, giving 0. In the last, message 0 names no dialog window, so it is not
  // called even though it would accept.
  const struct {
    int16_t what;
    TbPoint where;
    uint32_t message;
    bool answer;
    intptr_t taken;
    int calls;
  } cases[] = {
      {kTbMouseDown, inside, 0, true, 1, 1},     {kTbMouseDown, inside, 0, false, 0, 1},
      {kTbMouseDown, {700, 1000}, 0, true, 1, 1}, {kTbUpdateEvt, {0, 0}, window, false, 1, 1},
      {kTbUpdateEvt, {0, 0}, 0, true, 0, 0},
  };
  for (const auto& c : cases) {
    gDialogAnswer = c.answer;
    gDialogCalls = 0;
    TbEventRecord event{};
    event.what = c.what;
    event.where = c.where;
    event.message = c.message;
    EngineBlock block;
    block.handle = reinterpret_cast<intptr_t>(&event);
    // 7 is neither answer, so a selector that wrote nothing would be noticed.
    block.second = 7;
    DispatchEngineCallBack(kSelRouteEvent, &block);
    EXPECT_EQ(block.error, 0);
    EXPECT_EQ(block.second, c.taken) << "kind " << c.what << ", the call-back answering " << c.answer;
    EXPECT_EQ(gDialogCalls, c.calls) << "kind " << c.what;
  }
  EngineBlock none;
  none.second = 7;
  DispatchEngineCallBack(kSelRouteEvent, &none);
  EXPECT_EQ(none.second, 0) << "no event, nothing taken";
  // The registered dialog is closed before the local helper form goes away and before another test
  // routes events.
  CloseDialog(dialog, false);
}

TEST_F(ProcessSelectors, AProcessIsPausedResumedAndDelayedByNumber) {
  bool stop = false;
  // The process yields through the entry itself, so the scheduler regains control on each turn. It
  // reads stop by reference, which is why the test waits for its end before returning.
  const int16_t n = Spawn([&stop](LanguageTask*) {
    while (!stop) {
      EngineBlock yield;
      DispatchEngineCallBack(kSelYield, &yield);
    }
  });
  ASSERT_GT(n, 0);
  ASSERT_TRUE(Pass([n] { return ProcessIsAlive(n); }));
  // Each step starts from the state the one before left. The last resume comes while the delay of
  // 600 ticks is still running and must end it early.
  const struct {
    int16_t selector;
    intptr_t ticks;
    int16_t state;
  } steps[] = {{kSelPauseProcess, 0, kProcessStatePaused},
               {kSelResumeProcess, 0, kProcessStateRunnable},
               {kSelDelayProcess, 600, kProcessStateDelayed},
               {kSelResumeProcess, 0, kProcessStateRunnable}};
  for (const auto& s : steps) {
    // The scheduler gets no turn between the call and the check, so the state must change within
    // the call itself.
    CallWith(s.selector, n, s.ticks);
    EXPECT_EQ(GetProcessState(n), s.state) << s.selector;
  }
  for (int16_t selector : {kSelPauseProcess, kSelResumeProcess, kSelDelayProcess, kSelBringProcessToFront})
    EXPECT_EQ(CallWith(selector, 999, 5).error, 0) << selector << ": a number outside the table is ignored";
  stop = true;
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }));
}

TEST_F(ProcessSelectors, InformationIsWrittenOnlyForAProcessOfTheTable) {
  bool stop = false;
  const int16_t n = Spawn([&stop](LanguageTask*) {
    while (!stop) {
      EngineBlock yield;
      DispatchEngineCallBack(kSelYield, &yield);
    }
  });
  ASSERT_TRUE(Pass([n] { return ProcessIsAlive(n); }));
  // A paused process has a state that cannot change before it is read.
  CallWith(kSelPauseProcess, n);
  EngineBlock info;
  info.first = n;
  info.fourth = -1;  // read the pending value without taking it
  DispatchEngineCallBack(kSelGetProcessInfo, &info);
  EXPECT_EQ(info.second, kProcessStatePaused) << "its state";
  EngineBlock none;
  none.first = 0;
  // 77 and 9 are marks: had the call filled the block for process 0, they would be overwritten.
  none.second = 77;
  none.secondText[0] = 9;
  DispatchEngineCallBack(kSelGetProcessInfo, &none);
  EXPECT_EQ(none.second, 77) << "process 0 writes nothing";
  EXPECT_EQ(none.secondText[0], 9);
  // Resumed before stop is set, since a paused process would never run to see it and the wait
  // below would fail.
  CallWith(kSelResumeProcess, n);
  stop = true;
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }));
}

TEST_F(ProcessSelectors, TheStackCheckAnswersTheSpaceLeft) {
  // The check concerns the calling process's stack, so it is made inside a language process. It
  // asks for 1000 and expects more than that to be left.
  RunInProcess([](LanguageTask*) {
    const EngineBlock block = CallWith(kSelCheckStack, 1000);
    EXPECT_EQ(block.error, 0);
    EXPECT_GT(block.second, 1000) << "the space left";
  });
}

TEST_F(ProcessSelectors, WithoutAFormWindowTheModeIsOneAndThereIsNoPort) {
  // The block goes in with first -5 and handle 77. The mode and the handler process overwrite
  // first, with 1 and 0. The port selector leaves first at -5 and clears handle, the only case in
  // which handle is compared.
  const struct {
    int16_t selector;
    intptr_t first;
    intptr_t handle;
  } cases[] = {{kSelGetWindowMode, 1, 0}, {kSelGetWindowPort, -5, 0}, {kSelGetEventHandlerProcess, 0, 0}};
  for (const auto& c : cases) {
    EngineBlock block;
    block.first = -5;
    block.handle = 77;
    DispatchEngineCallBack(c.selector, &block);
    EXPECT_EQ(block.error, 0) << c.selector;
    EXPECT_EQ(block.first, c.first) << c.selector;
    if (c.selector == kSelGetWindowPort) EXPECT_EQ(block.handle, c.handle) << c.selector;
  }
}

}  // namespace
