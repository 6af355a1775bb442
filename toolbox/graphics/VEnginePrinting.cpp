// VEngine's printer: who owns it is the engine's to say, through its entry.
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr intptr_t kPrintDialogNotice = -43200;

// The engine's current process, 0 without an engine.
int32_t CurrentProcessOfEngine() {
  EngineBlock block;
  VEngine::GetCallBack()(int16_t(-kSelCurrentProcess), &block);
  return block.error == 0 ? int32_t(block.first) : 0;
}

}  // namespace

// The engine answers the holder before the call at 272: for a job it waits for the printer and
// hands it over, otherwise it hands it over only when nobody held it.
bool VEngine::BeginPrinterUse(bool forJob, bool* alreadyOwner) {
  EngineBlock block;
  GetCallBack()(int16_t(-(forJob ? kSelOpenPrinting : kSelOpenPrintingIfFree)), &block);
  if (block.error == kEngineNotAvailable) {
    *alreadyOwner = false;
    return true;
  }
  const int32_t previous = int32_t(block.first);
  const int32_t current = CurrentProcessOfEngine();
  *alreadyOwner = block.error == 0 && previous != 0 && previous == current;
  if (block.error != 0) return false;
  return forJob || previous == 0 || previous == current;
}

void VEngine::EndPrinterUse() {
  EngineBlock block;
  GetCallBack()(int16_t(-kSelClosePrinting), &block);
}

void VEngine::NotifyPrintDialog() {
  EngineBlock block;
  block.first = kPrintDialogNotice;
  GetCallBack()(kSelPrintDialogNotice, &block);
}
