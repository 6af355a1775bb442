#include "language/core/ProcessPrintJob.h"

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

int32_t Ask(int16_t selector) {
  EngineBlock block;
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block.error == 0 ? int32_t(block.first) : -1;
}

}  // namespace

int16_t EndProcessPrintJob() {
  const int32_t self = Ask(kSelCurrentProcess);
  // Asking for the holder hands a free printer to the asker: it is given back in that case too.
  const int32_t holder = Ask(kSelGetPrinterHolder);
  if (self <= 0 || holder < 0 || (holder != 0 && holder != self)) return 0;
  Ask(kSelReleasePrinter);
  return holder == self ? int16_t(self) : int16_t(0);
}
