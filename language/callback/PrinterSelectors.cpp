// PrinterSelectors: only one process at a time prints. The holder of the print job is one value
// for the program (a process number; 0 when none holds it). Taking the job waits, yielding, while
// a live process holds it; the job of a process that has ended is free again, so that no process
// waits for good on one that is gone. The porting layer has no print manager of its own to open:
// opening answers whether the caller has just become the holder. Whether drawing goes to the printer
// is form printing's to say.
#include "language/callback/CallBackState.h"
#include "language/callback/PrintSettingsSelectorServices.h"
#include "language/callback/SelectorTable.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ToolboxWrapperServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/ServiceHook.h"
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

void SelTakePrinter(int16_t, EngineBlock& block) { block.first = TakeWaiting(); }

void SelReleasePrinter(int16_t, EngineBlock&) {
  if (Holder() == CurrentProcessNumber()) TheCallBackState().printerHolder = 0;
}

void SelGetPrinterHolder(int16_t, EngineBlock& block) {
  block.first = Holder();
  if (block.first == 0) TheCallBackState().printerHolder = CurrentProcessNumber();
}

void SelOpenPrinting(int16_t, EngineBlock& block) {
  block.first = TakeWaiting();
  block.second = block.first == CurrentProcessNumber() ? 0 : 1;
}

void SelClosePrinting(int16_t selector, EngineBlock& block) { SelReleasePrinter(selector, block); }

void SelOpenPrintingIfFree(int16_t selector, EngineBlock& block) {
  SelGetPrinterHolder(selector, block);
  block.second = block.first != 0 ? 0 : 1;
}

void SelIsPrintingToPrinter(int16_t, EngineBlock& block) {
  const ToolboxWrapperServices& services = Installed<ToolboxWrapperServices>();
  block.first = services.isPrintingToPrinterPort && services.isPrintingToPrinterPort() ? 1 : 0;
}

// The results of the print-settings selectors in the error field: 1 done, -1 failed, 0 nothing to do.
constexpr int16_t kSettingsDone = 1, kSettingsFailed = -1, kSettingsNothing = 0;

bool HasSettings() {
  const PrintSettingsSelectorServices& s = Installed<PrintSettingsSelectorServices>();
  return Holder() != 0 && s.hasPrintSettings();
}

void ClearResults(EngineBlock& block) { block.first = block.second = block.third = block.fourth = 0; }

// 130: the program's print record at 266; its two resolutions at 272 and 276 unless both came as -2.
void SelGetPrintRecord(int16_t, EngineBlock& block) {
  constexpr intptr_t kNotAsked = -2;
  const bool ask = !(block.first == kNotAsked && block.second == kNotAsked);
  block.handle = 0;
  ClearResults(block);
  if (!HasSettings()) return;
  int32_t horizontal = 0, vertical = 0;
  block.handle = reinterpret_cast<intptr_t>(
      Installed<PrintSettingsSelectorServices>().programPrintRecord(ask, &horizontal, &vertical));
  if (block.handle && ask) {
    block.first = horizontal;
    block.second = vertical;
  }
}

// 581: a new portable block of the settings at 266.
void SelGetPrintSettings(int16_t, EngineBlock& block) {
  block.handle = 0;
  ClearResults(block);
  if (!HasSettings()) {
    block.error = kSettingsNothing;
    return;
  }
  TbHandle info = Installed<PrintSettingsSelectorServices>().newPrintInfo();
  block.handle = reinterpret_cast<intptr_t>(info);
  block.error = info ? kSettingsDone : kSettingsFailed;
}

// 582: the block at 266 gives the settings; above 0 at 272, every page once.
void SelSetPrintSettings(int16_t, EngineBlock& block) {
  const bool allPages = block.first > 0;
  block.second = block.third = block.fourth = 0;
  TbHandle info = reinterpret_cast<TbHandle>(block.handle);
  if (!info || !*info) {
    block.error = kSettingsFailed;
    return;
  }
  if (!HasSettings()) {
    block.error = kSettingsNothing;
    return;
  }
  const bool taken = Installed<PrintSettingsSelectorServices>().setPrintSettings(
      reinterpret_cast<const uint8_t*>(*info), TbGetHandleSize(info), allPages);
  block.error = taken ? kSettingsDone : kSettingsFailed;
}

// 584: the block at 266 converted between byte orders.
void SelSwapPrintSettings(int16_t, EngineBlock& block) {
  block.second = block.third = block.fourth = 0;
  TbHandle info = reinterpret_cast<TbHandle>(block.handle);
  if (!info || !*info) {
    block.error = kSettingsFailed;
    return;
  }
  Installed<PrintSettingsSelectorServices>().swapPrintInfo(reinterpret_cast<uint8_t*>(*info), TbGetHandleSize(info));
  block.error = kSettingsDone;
}

bool NoSettings() { return false; }
TbHandle NoInfo() { return nullptr; }
bool NothingTaken(const uint8_t*, int32_t, bool) { return false; }
void NothingSwapped(uint8_t*, int32_t) {}
void* NoRecord(bool, int32_t*, int32_t*) { return nullptr; }

const SelectorRow kRows[] = {
    {kSelTakePrinter, SelTakePrinter},           {kSelReleasePrinter, SelReleasePrinter},
    {kSelGetPrinterHolder, SelGetPrinterHolder}, {kSelOpenPrinting, SelOpenPrinting},
    {kSelGetPrintRecord, SelGetPrintRecord},
    {kSelClosePrinting, SelClosePrinting},       {kSelOpenPrintingIfFree, SelOpenPrintingIfFree},
    {kSelIsPrintingToPrinter, SelIsPrintingToPrinter},
    {kSelGetPrintSettings, SelGetPrintSettings},
    {kSelSetPrintSettings, SelSetPrintSettings},
    {kSelSwapPrintSettings, SelSwapPrintSettings},
};

}  // namespace

template <>
const PrintSettingsSelectorServices ServiceHook<PrintSettingsSelectorServices>::kStandard = {
    .hasPrintSettings = NoSettings,
    .newPrintInfo = NoInfo,
    .setPrintSettings = NothingTaken,
    .swapPrintInfo = NothingSwapped,
    .programPrintRecord = NoRecord,
};

std::span<const SelectorRow> PrinterSelectorRows() { return kRows; }
