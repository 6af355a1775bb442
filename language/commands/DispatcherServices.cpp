#include "language/commands/DispatcherServices.h"

uint8_t gListFormsSwitch = 0;

namespace {

void NoFormSetting(void*, bool) {}
void NoFormEntry(void*) {}
void NoIncludedList(void*) {}
void NoRunningForm(CommandCall&, int16_t) {}
bool NoSubrecords(int16_t, int16_t, SubrecordState*) { return false; }
void NoSubrecordChange(int16_t, int16_t) {}
void NoSubrecordToDispose(TbHandle) {}
int16_t NoPrintedPages() { return 0; }
bool NoXmlReference(int32_t) { return false; }
void NoDebugWindow() {}
void ToolbarFlagOnly(bool) {}
bool NoSecureSockets(int16_t, CommandCall&) { return false; }
bool NoHierList(int32_t) { return false; }
bool NoBackup(CommandCall&) { return false; }
bool NoBackupDates(CommandCall&, bool) { return false; }
bool NoJournal(CommandCall&) { return false; }

const DispatcherServices kDefaults{
    NoFormSetting,      NoFormEntry,         NoIncludedList,       NoRunningForm,  NoSubrecords,
    NoSubrecordChange,  NoSubrecordToDispose, NoSubrecordChange,   NoPrintedPages, NoXmlReference,
    NoDebugWindow,      ToolbarFlagOnly,     NoSecureSockets,      NoHierList,     NoBackup,
    NoBackupDates,      NoJournal,
};

DispatcherServices gServices = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}

}  // namespace

void InstallDispatcherServices(const DispatcherServices& s) {
  Take(gServices.setFormContextSetting, s.setFormContextSetting, kDefaults.setFormContextSetting);
  Take(gServices.resetFormContextEntry, s.resetFormContextEntry, kDefaults.resetFormContextEntry);
  Take(gServices.endIncludedListEditing, s.endIncludedListEditing, kDefaults.endIncludedListEditing);
  Take(gServices.applyObjectProperty, s.applyObjectProperty, kDefaults.applyObjectProperty);
  Take(gServices.subrecordState, s.subrecordState, kDefaults.subrecordState);
  Take(gServices.subrecordChanged, s.subrecordChanged, kDefaults.subrecordChanged);
  Take(gServices.disposeSubrecord, s.disposeSubrecord, kDefaults.disposeSubrecord);
  Take(gServices.redrawSubtableObjects, s.redrawSubtableObjects, kDefaults.redrawSubtableObjects);
  Take(gServices.printedPageCount, s.printedPageCount, kDefaults.printedPageCount);
  Take(gServices.closeXmlReference, s.closeXmlReference, kDefaults.closeXmlReference);
  Take(gServices.closePendingDebugWindow, s.closePendingDebugWindow, kDefaults.closePendingDebugWindow);
  Take(gServices.showDesignToolbar, s.showDesignToolbar, kDefaults.showDesignToolbar);
  Take(gServices.secureSocketOperation, s.secureSocketOperation, kDefaults.secureSocketOperation);
  Take(gServices.isValidHierList, s.isValidHierList, kDefaults.isValidHierList);
  Take(gServices.startBackup, s.startBackup, kDefaults.startBackup);
  Take(gServices.answerBackupDates, s.answerBackupDates, kDefaults.answerBackupDates);
  Take(gServices.journalOperation, s.journalOperation, kDefaults.journalOperation);
}

const DispatcherServices& CurrentDispatcherServices() { return gServices; }
