// The process selectors through the entry, with a real scheduler and language processes: a
// process paused, resumed and delayed by number, its information, the stack check and the
// answers without a form window.
#include <gtest/gtest.h>

#include <string>

#include "language/callback/EngineCallBack.h"
#include "tests/LanguageProcess.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

class ProcessSelectors : public LanguageProcessFixture {};

EngineBlock CallWith(int16_t selector, intptr_t first, intptr_t second = 0) {
  EngineBlock block;
  block.first = first;
  block.second = second;
  DispatchEngineCallBack(selector, &block);
  return block;
}

TEST_F(ProcessSelectors, AProcessIsPausedResumedAndDelayedByNumber) {
  bool stop = false;
  const int16_t n = Spawn([&stop](LanguageTask*) {
    while (!stop) {
      EngineBlock yield;
      DispatchEngineCallBack(kSelYield, &yield);
    }
  });
  ASSERT_GT(n, 0);
  ASSERT_TRUE(Pass([n] { return ProcessIsAlive(n); }));
  const struct {
    int16_t selector;
    intptr_t ticks;
    int16_t state;
  } steps[] = {{kSelPauseProcess, 0, kProcessStatePaused},
               {kSelResumeProcess, 0, kProcessStateRunnable},
               {kSelDelayProcess, 600, kProcessStateDelayed},
               {kSelResumeProcess, 0, kProcessStateRunnable}};
  for (const auto& s : steps) {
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
  CallWith(kSelPauseProcess, n);
  EngineBlock info;
  info.first = n;
  info.fourth = -1;  // read the pending value without taking it
  DispatchEngineCallBack(kSelGetProcessInfo, &info);
  EXPECT_EQ(info.second, kProcessStatePaused) << "its state";
  EngineBlock none;
  none.first = 0;
  none.second = 77;
  none.secondText[0] = 9;
  DispatchEngineCallBack(kSelGetProcessInfo, &none);
  EXPECT_EQ(none.second, 77) << "process 0 writes nothing";
  EXPECT_EQ(none.secondText[0], 9);
  CallWith(kSelResumeProcess, n);
  stop = true;
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }));
}

TEST_F(ProcessSelectors, TheStackCheckAnswersTheSpaceLeft) {
  RunInProcess([](LanguageTask*) {
    const EngineBlock block = CallWith(kSelCheckStack, 1000);
    EXPECT_EQ(block.error, 0);
    EXPECT_GT(block.second, 1000) << "the space left";
  });
}

TEST_F(ProcessSelectors, WithoutAFormWindowTheModeIsOneAndThereIsNoPort) {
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
