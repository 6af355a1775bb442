/*
 * Fills the toolbox's hook tables with the language core's functions, so that the lower layers
 * reach the core through function pointers. Some entries point straight at core functions; the
 * local ones adapt the current task's state and the table descriptors to what the error reports
 * and design dialogs ask for. InstallLanguageCoreHooks registers them all in one pass.
 */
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
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/ACachedResourceArray.h"
#include "toolbox/dialogs/DesignDialogProcedures.h"
#include "toolbox/dialogs/LanguageErrorServices.h"
#include "toolbox/streams/FileAccessServices.h"
#include "toolbox/system/LanguageServices.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/LanguageTextServices.h"

namespace {
bool ErrorMethodInstalled() { return CurrentLanguageTask()->errorMethodArmed != 0; }

// Both conditions must hold: with interfaceFlag set and webNesting at 1 the answer is still false.
// The task is fetched at each call, so the answer follows the one current then.
bool AlertsAllowed() {
  const LanguageTask* task = CurrentLanguageTask();
  return task->interfaceFlag && task->webNesting <= 0;
}

// One code is kept: a second call overwrites the first.
void SetPendingError(int16_t code) { PendingRuntimeError() = code; }

// The descriptors as the design dialogs read them.
uint16_t DesignFieldFlags(TbHandle descriptor, int16_t field) {
  // Subtable fields report no flags, whatever their entry holds.
  if (FieldType(descriptor, field) == kFieldSubtable) return 0;
  // Translated bit by bit: an entry with only the indexed flag gives kDesignFieldIndexed, and bits
  // other than these two are dropped.
  const uint16_t flags = uint16_t(FieldWord(descriptor, field, kFieldEntryFlags));
  return uint16_t(((flags & kFieldFlagIndexed) ? kDesignFieldIndexed : 0) |
                  ((flags & kFieldFlagInvisible) ? kDesignFieldInvisible : 0));
}

// Designated initialisers must keep the order in which the struct declares its members.
const DesignStructureServices kDesignStructure = {
    .tableCount = DescriptorTableCount,
    .tableDescriptor = TableDescriptor,
    .tableName = StructureTableName,
    .fieldCount = DescriptorFieldCount,
    .fieldName = DescriptorFieldName,
    .fieldType = FieldType,
    .fieldFlags = DesignFieldFlags,
    .relatedTable = [](TbHandle d, int16_t f) {
      // A subtable field answers 0 here and gives its descriptor through the next member, so no
      // field shows both a related table and a subtable.
      return FieldType(d, f) == kFieldSubtable ? int16_t(0) : DescriptorRelatedTable(d, f);
    },
    .subtable = [](TbHandle d, int16_t f) {
      return FieldType(d, f) == kFieldSubtable ? DescriptorSubtable(d, f) : TbHandle(nullptr);
    },
};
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
  InstallHook<MemoryShortageServices>({.iconCache = PurgeIcons, .lowMemoryAlert = ShowOutOfMemoryAlert});
  InstallHook<LanguageErrorServices>(LanguageErrorServices{
      .errorMethodInstalled = ErrorMethodInstalled,
      .alertsAllowed = AlertsAllowed,
      .setPendingError = SetPendingError,
      .tableName = StructureTableName,
  });
  InstallHook<DesignStructureServices>(kDesignStructure);
}
