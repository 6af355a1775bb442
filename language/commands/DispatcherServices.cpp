#include "language/commands/DispatcherServices.h"


namespace {

void NoFormSetting(void*, bool) {}
void NoFormEntry(void*) {}
void NoIncludedList(void*) {}
void NoRunningForm(void*, const FormObjectDesignation&, int16_t, const ObjectPropertyValue&) {}
bool NoSubrecords(int16_t, int16_t, SubrecordState*) { return false; }
void NoSubrecordChange(int16_t, int16_t) {}
void NoSubrecordToDispose(TbHandle) {}
int16_t NoPrintedPages() { return 0; }
bool NoXmlReference(int32_t) { return false; }
void NoDebugWindow() {}
// Empty because the caller sets the shown flag before calling; only the toolbar itself would be
// left to do.
void ToolbarFlagOnly(bool) {}
bool NoSecureSockets(int16_t, CommandCall&) { return false; }
bool NoHierList(int32_t) { return false; }
bool NoJournal(CommandCall&) { return false; }

}  // namespace

// The designated initializers must follow the order of the fields in DispatcherServices. Redrawing
// shares the routine for a changed subrecord because both take a table and a field.
template <>
const DispatcherServices ServiceHook<DispatcherServices>::kStandard = {
    .setFormContextSetting = NoFormSetting,
    .resetFormContextEntry = NoFormEntry,
    .endIncludedListEditing = NoIncludedList,
    .applyObjectProperty = NoRunningForm,
    .subrecordState = NoSubrecords,
    .subrecordChanged = NoSubrecordChange,
    .disposeSubrecord = NoSubrecordToDispose,
    .redrawSubtableObjects = NoSubrecordChange,
    .printedPageCount = NoPrintedPages,
    .closeXmlReference = NoXmlReference,
    .closePendingDebugWindow = NoDebugWindow,
    .showDesignToolbar = ToolbarFlagOnly,
    .secureSocketOperation = NoSecureSockets,
    .isValidHierList = NoHierList,
    .journalOperation = NoJournal,
};
