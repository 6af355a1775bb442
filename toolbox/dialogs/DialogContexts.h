// DialogContexts: a dialog is a form of the resource files run in a window of its own and driven by code.
// The code makes a DialogContext, fills the dialog's variables by name, opens it (the 'FOQ9' form of that
// name, with the 'CCQ9' method of the same number when there is one), runs its modal loop a step at a time
// (DialogModalLoop.h) and closes it. The form is an entry form context reached through DialogFormServices.
// Every operation on a dialog's variables runs between EnterDialogContext and LeaveDialogContext, which
// make the dialog's variable table and resource file the process's and give them back, as a stack.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/values/LangValue.h"

class taskuser;

// What entering a dialog context sets aside, given back on leaving; the save areas of one context form a
// stack through their link.
struct DialogScopeSave {
  VQ9Variables* variables = nullptr;
  int16_t resourceFile = 0;
  uint8_t scopeFlags[3] = {0, 0, 0};
  CompiledCodeHookProc variableHook = nullptr;
  uint8_t switched = 0;
  DialogScopeSave* link = nullptr;
  taskuser* process = nullptr;  // the process whose flags were saved, null without one
};

// What a dialog notes when a drag starts from one of its objects, for the code that takes the drop.
struct DialogDragSource {
  char variable[82] = {0};             // zero-ended
  char objectName[249] = {0};          // zero-ended
  int32_t values[3] = {0, 0, 0};
  intptr_t owner = 0;                  // what the source object answers as its owner, 0 when unknown
};

struct DialogContext {
  saisierec* form = nullptr;
  VQ9Variables* variables = nullptr;
  DialogEventCallback eventCallback = nullptr;
  DialogContext* next = nullptr;      // towards older registered dialogs
  DialogContext* previous = nullptr;  // towards newer ones
  void* boundObject = nullptr;
  int16_t windowKind = 0;
  uint8_t closed = 1;
  int32_t pendingRefresh = 0;
  uint8_t wantsMenuBar = 1;
  uint8_t menuBarInstalled = 0;
  int16_t menuBarProcess = 0;          // the process whose bar it replaced
  TbHandle savedMenuBar = nullptr;
  std::vector<TbMenuHandle> ownMenus;  // the menus its bar was made of, disposed of when it goes
  int16_t nestingCount = 0;
  int16_t resourceFile = 0;
  int16_t formId = 0;
  unsigned char formName[32] = {0};
  DialogScopeSave* scopeChain = nullptr;
  void* owner = nullptr;
  DialogDragSource dragSource;
  // The modal steps waiting on the dialog now, and a close asked meanwhile, which ends them.
  int16_t stepsWaiting = 0;
  uint8_t closePending = 0;
};

// The kinds of dialog window given at opening.
enum : int16_t {
  kDialogModal = 1,
  kDialogMovable = 2,
  kDialogMovableNoClose = 3,
};

// ownVariables: a new empty variable table; else the process's current one, retained.
DialogContext* NewDialogContext(bool ownVariables);
// The form found by name ('FOQ9') built into the context (a new one when null); null when no form of that
// name exists, and the context given is then neither built nor freed. A form that cannot be loaded leaves
// the context unbuilt (closed stays 1).
DialogContext* OpenDialog(const char* formName, const TbRect* position, int16_t windowKind, int16_t windowType,
                          bool titleFlag, DialogContext* context, bool dontActivate);
DialogContext* OpenDialogByPascalName(const unsigned char* formName, const unsigned char* title,
                                      const TbRect* position, int16_t windowKind, int16_t windowType,
                                      bool titleFlag, DialogContext* context, bool dontActivate);
// The system's own modal dialogs: a length-prefixed form name, centred, activated.
DialogContext* OpenDialog(const unsigned char* formName, int16_t windowKind, int16_t windowType,
                          DialogContext* context);
DialogContext* BuildDialog(const unsigned char* title, const unsigned char* formName, int16_t formId,
                           int16_t methodId, const TbRect* position, int16_t windowKind, int16_t windowType,
                           bool titleFlag, DialogContext* context, bool dontActivate);
void CreateDialogWindow(DialogContext* context, int16_t windowType, const unsigned char* title,
                        const TbRect* position, bool titleFlag);
void GetDialogFormSize(DialogContext* context, int16_t* width, int16_t* height);

DialogContext* RetainDialog(DialogContext* context);
// Down by one, then the changes made to variables are shown (form event 32), at every release.
void ReleaseDialog(DialogContext* context);
// Shows the changes only when the count goes from 1 to 0.
void ReleaseDialogNested(DialogContext* context);

void EndDialog(DialogContext* context);
void EndDialogAndDisposeWindow(DialogContext* context);
// Ends the dialog and frees the context (the window kept on screen with keepWindow). While a modal step
// waits on it (another process closes it, or a method its form ran) the dialog only hides and its step
// ends as a cancel: the context lives on until its owner, back from the step, closes it.
uint8_t CloseDialog(DialogContext* context, bool keepWindow);
// Frees a context that never opened, without ending it; put off as a close is while a step waits.
void DiscardDialogContext(DialogContext* context);
// Whether the address is a context made here and not yet freed.
bool IsDialogContext(const DialogContext* context);
// The live dialog whose window that is, registered or not; the address is only compared.
DialogContext* GetWindowDialogContext(TbWindowPtr window);

// Answers the current process's record (null without one).
taskuser* EnterDialogContext(DialogContext* context, DialogScopeSave& save);
void LeaveDialogContext(DialogContext* context, DialogScopeSave& save);
void SuspendDialogContext(DialogContext* context, DialogScopeSave& save);
void ResumeDialogContext(DialogContext* context, DialogScopeSave& save);
// Used when control passes from one form context to another: the target's dialog is entered, or, when only
// the source belongs to a dialog, the source's is suspended; RestoreDialogScope undoes it.
void SwitchDialogScope(saisierec* fromForm, saisierec* toForm, DialogScopeSave& save);
void RestoreDialogScope(saisierec* fromForm, saisierec* toForm, DialogScopeSave& save);

void SaveVariableScopeFlags(uint8_t area[3], uint8_t a, uint8_t b, uint8_t c);
// A dialog's variables are the current process's (its second scope flag set, its third clear); false
// without a process.
bool InDialogVariableScope();
void RestoreVariableScopeFlags(const uint8_t area[3]);
void SetVariableScopeFlagA(uint8_t value);
void SetVariableScopeFlagB(uint8_t value);
void SetVariableScopeFlagC(uint8_t value);

// The dialog's window, null before it is built; and the form's recorded fields, null without a form.
TbWindowPtr GetDialogWindow(DialogContext* context);
// Shown: the form's window brought to the front and activated by the process's window rules; else hidden.
void ShowDialogWindow(saisierec* form, bool show);
// The front window a dialog treats as the document: the first visible one that is not floating (a
// palette); the window list's first when every window is hidden.
TbWindowPtr FindFrontDocumentWindow();
// The window's kind word, 0 for none.
int16_t GetWindowKindOf(TbWindowPtr window);
TbWindowPtr DialogWindow(DialogContext* context);
DialogFormFields* DialogFields(DialogContext* context);
// The count of dialogs being built at this moment.
int32_t DialogsBeingBuilt();
