// The standard of DialogFormServices: the system without the forms runtime, where no form context can be
// made and no variable table exists.
#include "toolbox/dialogs/DialogFormServices.h"

namespace {

saisierec* NoFormContext(DialogContext*) { return nullptr; }
void NoDelete(saisierec*) {}
DialogFormFields* NoFields(saisierec*) { return nullptr; }
// The non-zero answer tells the caller that nothing was loaded; the resource file number is left
// as the caller had it.
int16_t NoLoad(saisierec*, int16_t, int16_t, int16_t*) { return kDialogNoForm; }
bool NoForm(saisierec*) { return false; }
// The caller gets a fully set record: size 0, an objects' extent of 1 by 1, no size limits and an
// empty title.
void NoGeometry(saisierec*, DialogFormGeometry* out) { *out = DialogFormGeometry{}; }
void NoWindow(saisierec*, TbWindowPtr) {}
bool NoEvent(saisierec*, TbEventRecord*) { return false; }
bool NoFocus(saisierec*, const unsigned char*) { return false; }
int16_t NoPage(saisierec*) { return 0; }
void NoMenuBar(saisierec*) {}
VQ9Variables* NoTable() { return nullptr; }
void NoReference(VQ9Variables*) {}
bool NoVariable(VQ9Variables*, const unsigned char*, LangValue* value) {
  // Written even though the answer is false, so a caller that ignores the answer still reads a
  // defined value.
  value->tag = kLangUndefined;
  return false;
}
bool NoStore(VQ9Variables*, const unsigned char*, const LangValue*) { return false; }
bool NoFlag(VQ9Variables*, const unsigned char*, uint16_t, uint16_t, bool) { return false; }
void NoEnterable(saisierec*, const unsigned char*, bool) {}
void NoSort(LangValue*, bool) {}
void NoTitle(saisierec*, const unsigned char*, bool, const unsigned char*) {}
// The request is not touched, so its matched count stays at the 0 it starts with.
void NoObjects(saisierec*, const unsigned char*, DialogObjectRequest*) {}
TbHandle NoText(saisierec*) { return nullptr; }
void NoSelect(saisierec*, int32_t, int32_t) {}
// The comma expression clears both ends first and then answers false, so neither output is left
// unset.
bool NoSelection(saisierec*, int32_t* start, int32_t* end) { return *start = *end = 0, false; }
bool NoReplace(saisierec*, const unsigned char*) { return false; }
// A length byte of 0 makes the name an empty length-prefixed string.
void NoName(saisierec*, unsigned char* name) { name[0] = 0; }
bool NoFlags(VQ9Variables*, const unsigned char*, uint16_t* flags) { return *flags = 0, false; }
void NoPageState(saisierec*, int16_t, bool) {}
// No kDialogEdit bit is set, so a test against DialogEditStateFor fails for every edit item: cut
// needs 4, and 4 & 0 is 0.
int32_t NoEditState(saisierec*) { return 0; }
bool NoEditCommand(saisierec*, int16_t) { return false; }

}  // namespace

// Every entry needs a function, since one left out would be a null pointer to its callers. Stubs
// of the same signature are shared: NoForm answers for the form and for the focus object,
// NoReference for retaining and releasing. The last entry answers -1 because 0 could be taken for
// a row.
template <>
const DialogFormServices ServiceHook<DialogFormServices>::kStandard = {
    .newFormContext = NoFormContext,
    .deleteFormContext = NoDelete,
    .fields = NoFields,
    .loadForm = NoLoad,
    .hasForm = NoForm,
    .geometry = NoGeometry,
    .attachWindow = NoWindow,
    .sendFormEvent = NoEvent,
    .focusObject = NoFocus,
    .hasFocusObject = NoForm,
    .currentPage = NoPage,
    .updateMenuBar = NoMenuBar,
    .newVariableTable = NoTable,
    .retainVariables = NoReference,
    .releaseVariables = NoReference,
    .getVariable = NoVariable,
    .setVariable = NoStore,
    .changeVariableFlags = NoFlag,
    .sortArray = NoSort,
    .setObjectsEnterable = NoEnterable,
    .setObjectTitle = NoTitle,
    .objectsByName = NoObjects,
    .currentText = NoText,
    .selectCurrentText = NoSelect,
    .currentSelection = NoSelection,
    .replaceCurrentSelection = NoReplace,
    .currentObjectName = NoName,
    .variableFlags = NoFlags,
    .setPageDisabled = NoPageState,
    .editState = NoEditState,
    .editCommand = NoEditCommand,
    .dropElement = [](saisierec*) { return int32_t(-1); },
};
