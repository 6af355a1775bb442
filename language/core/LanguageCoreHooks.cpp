#include "language/core/LanguageCoreHooks.h"

#include "language/core/LanguageTask.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "toolbox/dialogs/LanguageErrorServices.h"

namespace {
bool ErrorMethodInstalled() { return CurrentLanguageTask()->errorMethodArmed != 0; }

bool AlertsAllowed() {
  const LanguageTask* task = CurrentLanguageTask();
  return task->interfaceFlag && task->webNesting <= 0;
}

void SetPendingError(int16_t code) { PendingRuntimeError() = code; }
}  // namespace

void InstallLanguageCoreHooks() {
  InstallLanguageErrorServices(LanguageErrorServices{ErrorMethodInstalled, AlertsAllowed, SetPendingError, StructureTableName});
}
