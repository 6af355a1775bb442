#include "language/core/LanguageCoreHooks.h"

#include "language/core/DisplayFormats.h"
#include "language/core/FileAccessChecks.h"
#include "language/core/LanguageNameComparison.h"
#include "language/core/LanguageProcessEnd.h"
#include "language/core/LanguageTask.h"
#include "language/core/LowMemoryHandler.h"
#include "language/core/MemoryShortage.h"
#include "language/core/ProcessNotifications.h"
#include "language/core/RealTexts.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "toolbox/dialogs/ACachedResourceArray.h"
#include "toolbox/dialogs/LanguageErrorServices.h"
#include "toolbox/streams/FileAccessServices.h"
#include "toolbox/system/LanguageServices.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/LanguageTextServices.h"

namespace {
bool ErrorMethodInstalled() { return CurrentLanguageTask()->errorMethodArmed != 0; }

bool AlertsAllowed() {
  const LanguageTask* task = CurrentLanguageTask();
  return task->interfaceFlag && task->webNesting <= 0;
}

void SetPendingError(int16_t code) { PendingRuntimeError() = code; }
}  // namespace

void InstallLanguageCoreHooks() {
  InstallHook<LanguageServices>({
      .deliverProcessResourceMessages = DeliverMessagesOfCurrentProcess,
      .handleLanguageNotifications = HandleNotificationsOfCurrentProcess,
      .endLanguageProcess = EndLanguageProcess,
  });
  InstallHook<LanguageTextServices>({
      .realToText = RealToText,
      .applyAlphaFormat = ApplyAlphaFormat,
      .applyNumberFormat = ApplyNumberFormat,
  });
  InstallHook<FileAccessServices>({.isFileReadOnly = IsFileReadOnly});
  InstallHook<NameComparisonServices>({.compareNames = CompareLanguageNames});
  InstallHook<MemoryShortageServices>({.iconCache = PurgeIconList, .lowMemoryAlert = ShowOutOfMemoryAlert});
  InstallHook<LanguageErrorServices>(LanguageErrorServices{
      .errorMethodInstalled = ErrorMethodInstalled,
      .alertsAllowed = AlertsAllowed,
      .setPendingError = SetPendingError,
      .tableName = StructureTableName,
  });
}
