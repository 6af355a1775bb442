// Before an entry gives the screen to an input form for a missing related record, a print job its
// process opened during the event is closed with the shell's printing; one the process held since
// before the event (as the event's start notes it) is left to the method that opened it.
#include <gtest/gtest.h>

#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/printing/PrintJobs.h"
#include "language/core/ClientRecordServices.h"
#include "platform/porting/TbEvents.h"
#include "tests/LanguageProcess.h"

namespace {

class EntryPrinter : public LanguageProcessFixture {};

TEST_F(EntryPrinter, AJobOpenedDuringTheEventIsClosedAndOneHeldBeforeItStays) {
  bool heldAfterOwnJob = false, heldAfterEventJob = true, notedAtStart = false;
  RunInProcess([&](LanguageTask*) {
    RecordEntryContext context(1, kNewRecord, true);
    // Held before the event: the event's start notes it, and the job stays.
    OpenPrintJob();
    TbEventRecord idle{};
    DispatchEntryEvent(context, idle);
    notedAtStart = context.HeldPrinter();
    ReleasePrinterForEntry(context);
    heldAfterOwnJob = HoldsPrinter();
    EndPrintJob();
    // Opened during the event: closed.
    DispatchEntryEvent(context, idle);
    OpenPrintJob();
    ReleasePrinterForEntry(context);
    heldAfterEventJob = HoldsPrinter();
    if (heldAfterEventJob) EndPrintJob();
  });
  EXPECT_TRUE(notedAtStart);
  EXPECT_TRUE(heldAfterOwnJob) << "the method's own job is its own to close";
  EXPECT_FALSE(heldAfterEventJob) << "the printer is free while the user types";
}

}  // namespace
