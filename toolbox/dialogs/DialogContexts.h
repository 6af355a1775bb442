// DialogContexts: dialogs of the system's own reached by form name, whose objects are reached by
// the names of their variables: a context is made, the form opened, texts put into its objects,
// objects enabled, and the dialog run one modal step at a time until an object ends it. A form is
// shown by the porting layer's dialog of the 'DLOG' resource of that name, with the item list of
// the same number; the 'STR#' list of that number names the items, in item order.
#pragma once

#include <cstdint>

#include "platform/porting/TbDialogs.h"
#include "toolbox/values/LangValue.h"

struct DialogContext;
class taskuser;

// What entering a dialog context sets aside for the current process, given back on leaving.
struct DialogScopeSave {
  taskuser* process = nullptr;
  uint8_t scopeFlags[3] = {0, 0, 0};
  CompiledCodeHookProc compiledCodeHook = nullptr;
};

DialogContext* NewDialogContext(bool ownVariables);
// Opens the form in the context; the context, or null when the form cannot be found or shown.
DialogContext* OpenDialog(const unsigned char* formName, int16_t windowKind, int16_t positionCode,
                          DialogContext* context);
// One modal step: true when the dialog ended, with the name of the object that ended it (a
// button), or with cancelled set when it was closed otherwise.
bool RunDialogStep(DialogContext* context, unsigned char* objectName, bool* cancelled);
void CloseDialog(DialogContext* context, bool keepWindow);
void ReleaseDialog(DialogContext* context);

void SetDialogVariableText(DialogContext* context, const unsigned char* name, const unsigned char* text);
void GetDialogVariableText(DialogContext* context, const unsigned char* name, unsigned char* text);
void EnableDialogObject(DialogContext* context, const unsigned char* name, bool enable);
void SetDialogObjectEnterable(DialogContext* context, const unsigned char* name, bool enterable);
void FocusDialogObject(DialogContext* context, const unsigned char* name);
// The dialog's window, null before it is opened.
TbDialogPtr DialogWindow(DialogContext* context);
// Code that runs inside a dialog (form methods, its variables) runs between the two: the current
// process's variable-scope flags are saved and set to 1, 1, 0 and its compiled-code hook is set
// aside; leaving puts both back. Without a current process nothing is saved; the process record
// is answered (null then).
taskuser* EnterDialogContext(DialogContext* context, DialogScopeSave& save);
void LeaveDialogContext(DialogContext* context, DialogScopeSave& save);
// The 1-based item of an object, 0 when the form has no object of that name.
int16_t DialogObjectItem(DialogContext* context, const unsigned char* name);
