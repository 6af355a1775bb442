// An ending process gives the printer back: the process that holds it is answered and no longer
// holds it; a process that never held it, or one that finds another holder, changes nothing.
#include <gtest/gtest.h>

#include "language/callback/EngineCallBack.h"
#include "language/core/ProcessPrintJob.h"
#include "tests/LanguageProcess.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

class ProcessPrintJob : public LanguageProcessFixture {};

// The holder before the asking process (which takes a free printer by asking, and gives it back).
intptr_t Holder() {
  EngineBlock block;
  DispatchEngineCallBack(int16_t(-kSelGetPrinterHolder), &block);
  const intptr_t holder = block.first;
  DispatchEngineCallBack(int16_t(-kSelReleasePrinter), &block);
  return holder;
}

TEST_F(ProcessPrintJob, AnEndingProcessGivesThePrinterBack) {
  int16_t holder = 0;
  int16_t answered = -1;
  int16_t answeredWithout = -1;
  RunInProcess([&](LanguageTask*) {
    holder = CurrentProcessNumber();
    EngineBlock block;
    DispatchEngineCallBack(int16_t(-kSelTakePrinter), &block);
    answered = EndProcessPrintJob();
    answeredWithout = EndProcessPrintJob();
  });
  EXPECT_EQ(answered, holder) << "the holder is answered";
  EXPECT_EQ(answeredWithout, 0) << "a process that no longer holds it";
  int16_t other = -1;
  RunInProcess([&](LanguageTask*) { other = int16_t(Holder()); });
  EXPECT_EQ(other, 0) << "the printer stayed with the process that ended its job";
}

TEST_F(ProcessPrintJob, AnotherProcessesPrinterIsLeftAlone) {
  bool mayEnd = false;
  int16_t holder = Spawn([&](LanguageTask*) {
    EngineBlock block;
    DispatchEngineCallBack(int16_t(-kSelTakePrinter), &block);
    while (!mayEnd) YieldToScheduler();
  });
  ASSERT_GT(holder, 0);
  Pass([] { return false; }, 20);
  int16_t answered = -1;
  intptr_t seen = -1;
  RunInProcess([&](LanguageTask*) {
    answered = EndProcessPrintJob();
    seen = Holder();
  });
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(seen, holder) << "the other process still holds the printer";
  mayEnd = true;
  ASSERT_TRUE(Pass([holder] { return !ProcessIsAlive(holder); }));
}

}  // namespace
