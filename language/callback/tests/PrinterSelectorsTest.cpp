// The printer selectors as a plug-in calls them, in language processes: asking for the holder
// takes a free printer, opening twice opens once, a process that does not hold the printer cannot
// close another's printing, and drawing is not going to the printer outside a print job.
#include <gtest/gtest.h>

#include "language/callback/EngineCallBack.h"
#include "tests/LanguageProcess.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

class PrinterSelectors : public LanguageProcessFixture {};

EngineBlock Call(int16_t selector) {
  EngineBlock block;
  DispatchEngineCallBack(int16_t(-selector), &block);
  return block;
}

TEST_F(PrinterSelectors, TheHolderIsTakenOnceAndOpeningTwiceOpensOnce) {
  intptr_t firstHolder = -1, secondHolder = -1, opened = -1, reopened = -1, printing = -1;
  int16_t self = 0;
  RunInProcess([&](LanguageTask*) {
    self = CurrentProcessNumber();
    firstHolder = Call(kSelGetPrinterHolder).first;
    secondHolder = Call(kSelGetPrinterHolder).first;
    Call(kSelReleasePrinter);
    opened = Call(kSelOpenPrinting).second;
    reopened = Call(kSelOpenPrinting).second;
    printing = Call(kSelIsPrintingToPrinter).first;
    Call(kSelClosePrinting);
  });
  EXPECT_EQ(firstHolder, 0) << "no holder: the caller became it";
  EXPECT_EQ(secondHolder, self) << "then the caller is the holder";
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(reopened, 0) << "already the holder: not opened again";
  EXPECT_EQ(printing, 0) << "no page is being printed";
}

// Without form printing there is no print record: the holder's call clears its five fields.
TEST_F(PrinterSelectors, WithoutPrintSettingsThePrintRecordCallClearsItsFields) {
  EngineBlock block;
  RunInProcess([&](LanguageTask*) {
    Call(kSelGetPrinterHolder);
    block.handle = 7;
    block.first = block.second = block.third = block.fourth = 9;
    DispatchEngineCallBack(int16_t(-kSelGetPrintRecord), &block);
    Call(kSelReleasePrinter);
  });
  EXPECT_EQ(block.handle, 0);
  EXPECT_EQ(block.first, 0);
  EXPECT_EQ(block.second, 0);
  EXPECT_EQ(block.third, 0);
  EXPECT_EQ(block.fourth, 0);
}

TEST_F(PrinterSelectors, ANonHolderCannotCloseAnothersPrinting) {
  bool mayEnd = false;
  const int16_t holder = Spawn([&](LanguageTask*) {
    Call(kSelOpenPrinting);
    while (!mayEnd) YieldToScheduler();
    Call(kSelClosePrinting);
  });
  ASSERT_GT(holder, 0);
  Pass([] { return false; }, 20);
  intptr_t seen = -1, ifFree = -1;
  RunInProcess([&](LanguageTask*) {
    Call(kSelClosePrinting);
    const EngineBlock block = Call(kSelOpenPrintingIfFree);
    seen = block.first;
    ifFree = block.second;
  });
  EXPECT_EQ(seen, holder) << "the other process still holds the printer";
  EXPECT_EQ(ifFree, 0) << "held: not opened";
  mayEnd = true;
  Pass([holder] { return !ProcessIsAlive(holder); });
}

}  // namespace
