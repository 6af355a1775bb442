// PrinterSelectors: only one process at a time prints. The holder of the print job is one value
// for the program (a process number; 0 when none holds it). Taking the job waits, yielding, while
// a live process holds it; the job of a process that has ended is free again, so that no process
// waits for good on one that is gone. The porting layer has no print manager of its own to open:
// opening answers whether the caller has just become the holder.
#include "language/callback/CallBackState.h"
#include "language/callback/SelectorTable.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

int16_t Holder() {
  int16_t& holder = TheCallBackState().printerHolder;
  const int16_t n = holder < 0 ? int16_t(-holder) : holder;
  if (n != 0 && n != CurrentProcessNumber() && !ProcessIsAlive(n)) holder = 0;
  return holder < 0 ? int16_t(-holder) : holder;
}

// The holder before the call; the current process holds the job afterwards.
int16_t TakeWaiting() {
  const int16_t previous = Holder();
  while (Holder() != 0 && Holder() != CurrentProcessNumber() && InsideProcess()) YieldToScheduler();
  TheCallBackState().printerHolder = CurrentProcessNumber();
  return previous;
}

void TakePrinter(int16_t, EngineBlock& block) { block.first = TakeWaiting(); }

void ReleasePrinter(int16_t, EngineBlock&) {
  if (Holder() == CurrentProcessNumber()) TheCallBackState().printerHolder = 0;
}

void PrinterHolder(int16_t, EngineBlock& block) {
  block.first = Holder();
  if (block.first == 0) TheCallBackState().printerHolder = CurrentProcessNumber();
}

void OpenPrinting(int16_t, EngineBlock& block) {
  block.first = TakeWaiting();
  block.second = block.first == CurrentProcessNumber() ? 0 : 1;
}

void ClosePrinting(int16_t selector, EngineBlock& block) { ReleasePrinter(selector, block); }

void OpenPrintingIfFree(int16_t selector, EngineBlock& block) {
  PrinterHolder(selector, block);
  block.second = block.first != 0 ? 0 : 1;
}

const SelectorRow kRows[] = {
    {kSelTakePrinter, TakePrinter},         {kSelReleasePrinter, ReleasePrinter},
    {kSelGetPrinterHolder, PrinterHolder},  {kSelOpenPrinting, OpenPrinting},
    {kSelClosePrinting, ClosePrinting},     {kSelOpenPrintingIfFree, OpenPrintingIfFree},
};

}  // namespace

std::span<const SelectorRow> PrinterSelectorRows() { return kRows; }
