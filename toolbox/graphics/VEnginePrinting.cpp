// VEngine's printer: who owns it is the engine's to say, through its entry.
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr intptr_t kPrintDialogNotice = -43200;

}  // namespace

bool VEngine::BeginPrinterUse(bool forJob, bool* alreadyOwner) {
  EngineBlock block;
  GetCallBack()(int16_t(-(forJob ? kSelBeginPrinterJob : kSelBeginPrinter)), &block);
  *alreadyOwner = block.error == 0 && block.flag != 0;
  return block.error == 0 || block.error == kEngineNotAvailable;
}

void VEngine::EndPrinterUse() {
  EngineBlock block;
  GetCallBack()(int16_t(-kSelEndPrinter), &block);
}

void VEngine::NotifyPrintDialog() {
  EngineBlock block;
  block.first = kPrintDialogNotice;
  GetCallBack()(kSelPrintDialogNotice, &block);
}
