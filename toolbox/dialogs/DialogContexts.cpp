// The dialog context: building a dialog from a form found by name, its window's place, the nesting count,
// the variable scope a dialog's code runs in, and the ending and freeing of a dialog. The process state a
// dialog switches is the current variable table, the variable hook and the three variable-scope flags (A:
// inside a dialog context, B: a dialog's variables are the current ones, C: the outer scope is searched too).
#include "toolbox/dialogs/DialogContexts.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "toolbox/dialogs/AreaCallbacks.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/dialogs/DialogPositions.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr TbTypeCode kFormType = TbFourCC("FOQ9");
constexpr TbTypeCode kFormMethodType = TbFourCC("CCQ9");
// A longer form name is cut to this length in the context, so a title of more than 31 characters
// never equals the stored form name in CreateDialogWindow and is shown as given.
constexpr int16_t kFormNameLimit = 31;
constexpr int16_t kDialogTitlesList = 930;  // 'STR#': form names and their windows' titles
// An empty position whose right is this is passed on as it is, not centred.
constexpr int16_t kUncentredMark = -10000;
constexpr int16_t kTitleBarRoom = 20;
constexpr int16_t kPlainWindowType = 0;
constexpr int16_t kPlainWindowTypeB = 8;
constexpr int16_t kModalBoxType = 1;


// The flags belong to the current process's record, so they change with the process; without one
// the answer is null and each caller has to test for it.
uint8_t* ScopeFlags() { return gCurrentTaskUser ? gCurrentTaskUser->fVariableScopeFlags : nullptr; }

// The target needs limit + 1 bytes: a 40-character source with limit 31 writes length 31 and 31
// characters. A null source gives the empty string.
void CopyPString(const unsigned char* from, unsigned char* to, int16_t limit) {
  const int16_t n = from ? std::min<int16_t>(from[0], limit) : 0;
  to[0] = uint8_t(n);
  if (n > 0) std::memcpy(to + 1, from + 1, size_t(n));
}

void SendFormEventCode(DialogContext* context, int16_t code, uint32_t message) {
  // A context whose form is gone or was never made takes no events. The event record lives on this
  // stack frame, so it is valid only during the call.
  if (!context || !context->form) return;
  TbEventRecord event{};
  event.what = code;
  event.message = message;
  Installed<DialogFormServices>().sendFormEvent(context->form, &event);
}

// What BuildDialog sets aside for the time of the build and gives back on every way out.
class BuildScope {
 public:
  BuildScope() : fVariables(gCurrentVariables), fHook(CompiledCodeHook) {
    // 1, 1, 0 is the state InDialogVariableScope answers true for, so the form loads and runs its
    // first code as if the dialog had been entered.
    SaveVariableScopeFlags(fFlags, 1, 1, 0);
    // A count and not a flag: a build started while another is under way leaves it above zero
    // until the outer one ends.
    ++CurrentDialogsState().settings.building;
    CompiledCodeHook = nullptr;
  }
  // This runs after the function's return statement, so whatever the dialog is to keep of the
  // current state, its variable table above all, must be copied into the context before returning.
  ~BuildScope() {
    RestoreVariableScopeFlags(fFlags);
    gCurrentVariables = fVariables;
    CompiledCodeHook = fHook;
    --CurrentDialogsState().settings.building;
  }
  // A copy would restore the state and lower the building count a second time.
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  uint8_t fFlags[3] = {0, 0, 0};
  VQ9Variables* fVariables;
  CompiledCodeHookProc fHook;
};

// A saved position from another screen is brought back onto this one, its top left corner first.
void MoveInsideScreen(TbRect& rect) {
  TbRect screen{};
  VSystem::GetScreenBounds(&screen);
  int16_t dh = 0, dv = 0;
  if (rect.right > screen.right) dh = int16_t(screen.right - rect.right);
  if (rect.bottom > screen.bottom) dv = int16_t(screen.bottom - rect.bottom);
  // The left edge is tested after the right and overrides it. On a screen from 0 to 1024, a rect
  // from 100 to 1500 first gets dh -476, which would put its left at -376; dh then becomes -100,
  // and the right part hangs off instead of the left.
  if (rect.left + dh < screen.left) dh = int16_t(screen.left - rect.left);
  if (rect.top + dv < screen.top) dv = int16_t(screen.top - rect.top);
  TbOffsetRect(&rect, dh, dv);
}

// The level new windows get is raised for a dialog, never lowered: a modal dialog of the plain window
// types goes to the modal layer, and over a window of that layer or above it is shown as a modal box;
// the movable kinds go to the floating and tool layers. Answers the window type to create.
// The program's own dialog forms carry no window title: their list pairs each form's name with its
// title. A list is read to its end or to the first empty name.
bool SamePString(const unsigned char* a, const unsigned char* b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

bool FindDialogWindowTitle(const unsigned char* formName, unsigned char* title) {
  constexpr int16_t kMostTitles = 256;
  // Odd items are form names and the item after each is its title: 1 and 2, 3 and 4, up to 511 and
  // 512. The bound ends the search after 256 pairs even if no empty name turns up.
  for (int16_t item = 1; item < 2 * kMostTitles; item += 2) {
    unsigned char name[256] = {0};
    TbGetIndString(name, kDialogTitlesList, item);
    if (name[0] == 0) return false;
    if (!SamePString(name, formName)) continue;
    TbGetIndString(title, kDialogTitlesList, int16_t(item + 1));
    // The first matching name decides. An empty title counts as not found, and the caller then
    // falls back to the title it was given.
    return title[0] > 0;
  }
  return false;
}

int16_t RaiseWindowLevel(int16_t windowKind, int16_t windowType) {
  int32_t level = kLayerNone;
  if (windowKind == kDialogModal && (windowType == kPlainWindowType || windowType == kPlainWindowTypeB)) {
    level = kLayerModal;
    TbWindowPtr front = TbFrontWindow();
    // A plain window would otherwise open over a front window that is itself above the tool layer
    // without looking modal, so the type changes along with the level.
    if (front && FindWindowEntry(front) > kLayerTool) windowType = kModalBoxType;
  } else if (windowKind == kDialogMovable) {
    level = kLayerFloating;
  } else if (windowKind == kDialogMovableNoClose) {
    level = kLayerTool;
  }
  // The level is handed over through shared state that applies to the next window, so this
  // function has to run before the window is created. The comparison keeps a higher level that is
  // already set.
  if (level > GetNextWindowKind()) SetNextWindowKind(level);
  return windowType;
}

}  // namespace

int32_t DialogsBeingBuilt() { return CurrentDialogsState().settings.building; }

// Flag C must be clear as well: with B and C both set the outer scope is searched too, and that
// does not count as being inside. Without a current process the answer is false.
bool InDialogVariableScope() {
  const uint8_t* flags = ScopeFlags();
  return flags && flags[1] != 0 && flags[2] == 0;
}

void SaveVariableScopeFlags(uint8_t area[3], uint8_t a, uint8_t b, uint8_t c) {
  uint8_t* flags = ScopeFlags();
  // Without a process the area stays unwritten, so a caller that reads it later must have
  // initialised it, as BuildScope does with zeros.
  if (!flags) return;
  std::copy(flags, flags + 3, area);
  flags[0] = a;
  flags[1] = b;
  flags[2] = c;
}

void RestoreVariableScopeFlags(const uint8_t area[3]) {
  // The flags go to the process that is current now, which need not be the one they were saved
  // from. Callers that may cross a process switch compare the processes first.
  if (uint8_t* flags = ScopeFlags()) std::copy(area, area + 3, flags);
}

void SetVariableScopeFlagA(uint8_t value) {
  if (uint8_t* flags = ScopeFlags()) flags[0] = value;
}
void SetVariableScopeFlagB(uint8_t value) {
  if (uint8_t* flags = ScopeFlags()) flags[1] = value;
}
void SetVariableScopeFlagC(uint8_t value) {
  if (uint8_t* flags = ScopeFlags()) flags[2] = value;
}

namespace {

// Every context made here and not yet freed.
std::unordered_set<const DialogContext*>& LiveContexts() { return LiveDialogTables().liveContexts; }

DialogContext* MadeContext() {
  auto* context = new DialogContext;
  // IsDialogContext and GetWindowDialogContext know a context only through this set; one made any
  // other way would not be recognised.
  LiveContexts().insert(context);
  return context;
}

}  // namespace

// The pointer is only looked up and never followed, so a pointer to a freed context may be asked
// about. A new context at the same address answers true again.
bool IsDialogContext(const DialogContext* context) { return context && LiveContexts().contains(context); }

DialogContext* GetWindowDialogContext(TbWindowPtr window) {
  // Contexts without a window answer null from GetDialogWindow, so a null window would match the
  // first of them.
  if (!window) return nullptr;
  for (const DialogContext* live : LiveContexts()) {
    auto* context = const_cast<DialogContext*>(live);
    if (GetDialogWindow(context) == window) return context;
  }
  return nullptr;
}

DialogContext* NewDialogContext(bool ownVariables) {
  auto* context = MadeContext();
  context->form = Installed<DialogFormServices>().newFormContext(context);
  if (ownVariables) {
    context->variables = Installed<DialogFormServices>().newVariableTable();
  } else {
    context->variables = gCurrentVariables;
    // DiscardDialogContext releases the table whether it was made or shared, so a shared one needs
    // a reference of its own here.
    if (context->variables) Installed<DialogFormServices>().retainVariables(context->variables);
  }
  context->resourceFile = TbCurResFile();
  if (DialogFormFields* fields = DialogFields(context)) {
    fields->mode = 1;
    fields->clearedWords[0] = fields->clearedWords[1] = 0;
  }
  return context;
}

DialogFormFields* DialogFields(DialogContext* context) {
  return context && context->form ? Installed<DialogFormServices>().fields(context->form) : nullptr;
}

DialogContext* OpenDialog(const char* formName, const TbRect* position, int16_t windowKind, int16_t windowType,
                          bool titleFlag, DialogContext* context, bool dontActivate) {
  unsigned char name[256];
  // A Pascal string holds its length in one byte, so longer names are cut at 255. A null name
  // becomes the empty name.
  const size_t length = formName ? std::min<size_t>(std::strlen(formName), 255) : 0;
  name[0] = uint8_t(length);
  if (length) std::memcpy(name + 1, formName, length);
  // Passing the form name as the title as well is what makes CreateDialogWindow look for a proper
  // title in the titles list.
  return OpenDialogByPascalName(name, name, position, windowKind, windowType, titleFlag, context, dontActivate);
}

DialogContext* OpenDialog(const unsigned char* formName, int16_t windowKind, int16_t windowType,
                          DialogContext* context) {
  return OpenDialogByPascalName(formName, formName, nullptr, windowKind, windowType, false, context, false);
}

DialogContext* OpenDialogByPascalName(const unsigned char* formName, const unsigned char* title,
                                      const TbRect* position, int16_t windowKind, int16_t windowType,
                                      bool titleFlag, DialogContext* context, bool dontActivate) {
  TbHandle form = formName ? TbGetNamedResource(kFormType, formName) : nullptr;
  if (!form) return nullptr;
  int16_t id = 0;
  TbTypeCode type = 0;
  unsigned char name[256];
  TbGetResInfo(form, &id, &type, name);
  const int16_t saved = TbCurResFile();
  // The method belongs to the form of the same number in the same file. Searching only the form's
  // home file keeps a method with that number in another open file from being taken.
  TbUseResFile(TbHomeResFile(form));
  const bool hasMethod = TbGet1Resource(kFormMethodType, id) != nullptr;
  // The earlier file must be current again before the build, because BuildDialog records the
  // current resource file in a new context.
  TbUseResFile(saved);
  return BuildDialog(title, formName, id, hasMethod ? id : 0, position, windowKind, windowType, titleFlag, context,
                     dontActivate);
}

// Builds into the given context, or into a new one with its own variable table. The answer is
// never null, even when the form cannot be loaded; the caller then has a context without a new
// window that still has to be freed.
DialogContext* BuildDialog(const unsigned char* title, const unsigned char* formName, int16_t formId,
                           int16_t methodId, const TbRect* position, int16_t windowKind, int16_t windowType,
                           bool titleFlag, DialogContext* context, bool dontActivate) {
  BuildScope scope;
  if (context) {
    // A given context brings its own table, so variables set in it before the build are there for
    // the form's code.
    gCurrentVariables = context->variables;
  } else {
    VQ9Variables* table = Installed<DialogFormServices>().newVariableTable();
    gCurrentVariables = table;
    context = MadeContext();
    context->variables = table;
    context->resourceFile = TbCurResFile();
    context->form = Installed<DialogFormServices>().newFormContext(context);
    if (DialogFormFields* fields = DialogFields(context)) fields->mode = 1;
  }
  if (context->form) Installed<DialogFormServices>().loadForm(context->form, formId, methodId, &context->resourceFile);
  DialogFormFields* fields = DialogFields(context);
  if (!fields || !Installed<DialogFormServices>().hasForm(context->form)) {
    // The table current at this point is kept, even if loading put another in place of the first;
    // the scope's end would otherwise lose it.
    context->variables = gCurrentVariables;
    return context;
  }
  // A context can be used for a second build, so what an earlier dialog left behind is reset. With
  // closed still set, EndDialog would return without sending the unload event.
  context->scopeChain = nullptr;
  context->nestingCount = 0;
  context->windowKind = windowKind;
  context->closed = 0;
  context->formId = formId;
  // DialogOfForm finds the dialog through this link, so it must be in place before the form's code
  // runs and scopes are switched by form.
  fields->dialog = context;
  fields->buildWord = -1;
  const uint8_t behaviour[4] = {1, 0, 0, 1};
  std::copy(behaviour, behaviour + 4, fields->behaviour);
  // This comes before the window is made, because both the saved position and the titles list are
  // looked up by this stored name.
  CopyPString(formName, context->formName, kFormNameLimit);
  CreateDialogWindow(context, windowType, title, position, titleFlag);
  TbPort* savedPort = TbGetPort();
  if (fields->window) TbSetPort(&fields->window->port);
  // The load event comes before the window is shown, so its code can fill variables and objects
  // first. With dontActivate the window is neither shown nor selected here, and that is left to
  // the caller.
  SendFormEventCode(context, kFormEventLoad, 0);
  if (!dontActivate) ShowDialogWindow(context->form, true);
  TbSetPort(savedPort);
  context->variables = gCurrentVariables;
  return context;
}

// Width and height are chosen separately: a form with width 0 and height 200 whose objects reach
// 320 by 150 gives 320 by 200.
void GetDialogFormSize(DialogContext* context, int16_t* width, int16_t* height) {
  DialogFormGeometry geometry;
  if (context && context->form) Installed<DialogFormServices>().geometry(context->form, &geometry);
  *width = geometry.width > 0 ? geometry.width : geometry.objectsWidth;
  *height = geometry.height > 0 ? geometry.height : geometry.objectsHeight;
}

void CreateDialogWindow(DialogContext* context, int16_t windowType, const unsigned char* title,
                        const TbRect* position, bool titleFlag) {
  DialogFormFields* fields = DialogFields(context);
  if (!fields) return;
  DialogFormGeometry geometry;
  Installed<DialogFormServices>().geometry(context->form, &geometry);
  int16_t width = 0, height = 0;
  GetDialogFormSize(context, &width, &height);
  TbRect client{};
  GetMainClientBounds(&client, false);
  TbRect bounds = position ? *position : TbRect{};
  // A missing position counts as empty, as does one with no width or no height. A position that is
  // not empty is used unchanged, without centring or a check against the screen.
  const bool empty = bounds.right <= bounds.left || bounds.bottom <= bounds.top;
  const int16_t toolbar = GetToolBarHeight(-1);
  if (empty && context->windowKind != kDialogModal && FindSavedDialogPosition(context->formName, &bounds)) {
    TbOffsetRect(&bounds, 0, toolbar);
    // For a fixed size only the saved top left corner is used, so a form whose size has since
    // changed opens at its new size. This precedes MoveInsideScreen, which needs the final edges.
    if (geometry.fixedWidth || fields->fixedWidthMark) bounds.right = int16_t(bounds.left + width);
    if (geometry.fixedHeight || fields->fixedHeightMark) bounds.bottom = int16_t(bounds.top + height);
    MoveInsideScreen(bounds);
  } else if (empty && bounds.right != kUncentredMark) {
    bounds.left = int16_t((client.right - client.left - width) / 2);
    // A third of the free height goes above the window. For a client area of 1000 by 700, a form
    // of 400 by 200 and a tool bar of 30, left is 300 and top is (700 - 200 - 20) / 3 + 20 + 30 =
    // 210.
    bounds.top = int16_t((client.bottom - client.top - height - kTitleBarRoom) / 3 + kTitleBarRoom + toolbar);
    bounds.right = int16_t(bounds.left + width);
    bounds.bottom = int16_t(bounds.top + height);
  }
  unsigned char shown[256] = {0};
  // The form's own title wins, then the titles list, then the title passed in. The list is asked
  // only when the title is just the form's name, so a title chosen by the caller is not replaced.
  if (geometry.title[0] > 0) CopyPString(geometry.title, shown, 255);
  else if (title && SamePString(title, context->formName) && FindDialogWindowTitle(title, shown)) {}
  else if (title) CopyPString(title, shown, 255);
  windowType = RaiseWindowLevel(context->windowKind, windowType);
  const bool closeBox = context->windowKind != kDialogMovableNoClose;
  TbWindowPtr window = NewProcessWindow(bounds, false, shown, false, windowType, kTbInFrontOfAll, closeBox, 0);
  if (!window) return;
  RegisterWindowKind(window, kDialogWindowKind);
  fields->window = window;
  Installed<DialogFormServices>().attachWindow(context->form, window);
}

// The count does not keep the context in memory: DiscardDialogContext looks at stepsWaiting and
// not at this.
DialogContext* RetainDialog(DialogContext* context) {
  if (context) ++context->nestingCount;
  return context;
}

// Sends the show-changes event on every call, whatever the count; ReleaseDialogNested is the
// variant that waits for the last release.
void ReleaseDialog(DialogContext* context) {
  if (!context) return;
  --context->nestingCount;
  DialogScopeSave save;
  EnterDialogContext(context, save);
  SendFormEventCode(context, kFormEventShowChanges, 0);
  LeaveDialogContext(context, save);
}

void ReleaseDialogNested(DialogContext* context) {
  if (!context) return;
  // From a count of 3, two calls only lower it to 1, and the third sets it to 0 and sends the
  // event. Nested changes thus show once, at the end.
  if (context->nestingCount != 1) {
    --context->nestingCount;
    return;
  }
  context->nestingCount = 0;
  DialogScopeSave save;
  EnterDialogContext(context, save);
  SendFormEventCode(context, kFormEventShowChanges, 0);
  LeaveDialogContext(context, save);
}

void EndDialog(DialogContext* context) {
  // Once a dialog is closed a further call does nothing, so CloseDialog may follow an explicit
  // EndDialog without a second unload event.
  if (!context || context->closed) return;
  DialogFormFields* fields = DialogFields(context);
  DialogScopeSave save;
  EnterDialogContext(context, save);
  TbPort* savedPort = TbGetPort();
  // The unload code runs with the dialog's window as the current port and its variables in scope,
  // so the window and the table must still exist at this point.
  if (fields && fields->window) TbSetPort(&fields->window->port);
  SendFormEventCode(context, kFormEventUnload, 0);
  TbSetPort(savedPort);
  LeaveDialogContext(context, save);
  // The dialog leaves the chain only if its window is registered to this very context; another
  // dialog's registration is not touched.
  if (fields && FindDialogByWindow(fields->window) == context) UnregisterDialog(context);
  context->closed = 1;
}

void EndDialogAndDisposeWindow(DialogContext* context) {
  // The unload event goes first, while the window still stands. After an earlier EndDialog this
  // does nothing and only the window is dealt with.
  EndDialog(context);
  DialogFormFields* fields = DialogFields(context);
  if (!fields || !fields->window) return;
  // The place the user left a movable dialog at is where it opens next time.
  if (TbIsWindow(fields->window)) SaveDialogWindowBounds(context, nullptr);
  // The form lets go of the window before it is disposed of, so it is not left with a pointer to a
  // window that is gone.
  Installed<DialogFormServices>().attachWindow(context->form, nullptr);
  // A window can be gone already when the program closed every window under it.
  if (TbIsWindow(fields->window)) {
    TbHideWindow(fields->window);
    TbDisposeWindow(fields->window);
  }
  // Cleared so that a repeated call returns early and GetWindowDialogContext no longer matches
  // this context.
  fields->window = nullptr;
}

// A dialog freed while registered leaves the chain, which would otherwise route to freed memory.
void DiscardDialogContext(DialogContext* context) {
  if (!context) return;
  // While a step waits, the context is only marked and nothing is freed. The caller still owns it
  // and has to discard it again later.
  if (context->stepsWaiting > 0) {
    context->closePending = 1;
    return;
  }
  UnregisterDialog(context);
  RestoreDialogMenuBar(context);
  if (context->variables) Installed<DialogFormServices>().releaseVariables(context->variables);
  if (context->form) Installed<DialogFormServices>().deleteFormContext(context->form);
  LiveContexts().erase(context);
  // A later context at the same address must not inherit the freed one's bindings.
  ForgetAreaCallbacks(context);
  delete context;
}

// The answer is 1 for a postponed close too, so it does not tell that the context is gone;
// IsDialogContext does. Only a null context gives 0.
uint8_t CloseDialog(DialogContext* context, bool keepWindow) {
  if (!context) return 0;
  if (context->stepsWaiting > 0) {
    // The step waiting up the stack still reads the context, its form and its window: they stay until
    // the owner closes the dialog again; the window goes out of sight now.
    context->closePending = 1;
    DialogFormFields* fields = DialogFields(context);
    if (!keepWindow && fields && TbIsWindow(fields->window)) TbHideWindow(fields->window);
    return 1;
  }
  // Ending comes before discarding, because the unload event needs the form and the variables that
  // discarding gives back.
  if (keepWindow) EndDialog(context);
  else EndDialogAndDisposeWindow(context);
  DiscardDialogContext(context);
  return 1;
}

TbWindowPtr GetDialogWindow(DialogContext* context) {
  DialogFormFields* fields = DialogFields(context);
  return fields ? fields->window : nullptr;
}

TbWindowPtr DialogWindow(DialogContext* context) { return GetDialogWindow(context); }

// The save record is linked into the context, so it must stay at its address until
// LeaveDialogContext gets the same record. Nested entries have to be left in reverse order.
taskuser* EnterDialogContext(DialogContext* context, DialogScopeSave& save) {
  save = DialogScopeSave{};
  save.process = gCurrentTaskUser;
  if (!context) return save.process;
  save.link = context->scopeChain;
  context->scopeChain = &save;
  uint8_t* flags = ScopeFlags();
  if (flags) std::copy(flags, flags + 3, save.scopeFlags);
  const bool dialogScope = flags && flags[1] && !flags[2];
  // Already inside this dialog's scope, nothing is switched and the resource file stays as it is.
  // The record is linked all the same, so the matching leave is still due.
  if (context->variables == gCurrentVariables && dialogScope) return save.process;
  save.resourceFile = TbCurResFile();
  TbUseResFile(context->resourceFile);
  save.variables = gCurrentVariables;
  save.variableHook = CompiledCodeHook;
  // The outer table is noted only when coming from outside a dialog. Entering dialog B from dialog
  // A leaves it alone, so a later suspend returns to the program's variables and not to A's.
  if (save.process && !dialogScope) {
    save.process->fOuterVariables = gCurrentVariables;
    save.process->fOuterVariableHook = CompiledCodeHook;
  }
  if (flags) {
    flags[0] = 1;
    flags[1] = 1;
    flags[2] = 0;
  }
  gCurrentVariables = context->variables;
  CompiledCodeHook = nullptr;
  save.switched = 1;
  return save.process;
}

void LeaveDialogContext(DialogContext* context, DialogScopeSave& save) {
  // A record that is not the innermost one is ignored, and so is one from entering with a null
  // context, which was never linked.
  if (!context || context->scopeChain != &save) return;
  if (save.switched) {
    TbUseResFile(save.resourceFile);
    gCurrentVariables = save.variables;
    CompiledCodeHook = save.variableHook;
  }
  context->scopeChain = save.link;
  // If another process has become current, its flags are left alone; they are not the ones saved
  // here.
  if (save.process && save.process == gCurrentTaskUser) RestoreVariableScopeFlags(save.scopeFlags);
  save.switched = 0;
}

// Works on the process state alone, which is why the context is unnamed. Outside a dialog scope it
// only records the state and changes nothing.
void SuspendDialogContext(DialogContext*, DialogScopeSave& save) {
  save = DialogScopeSave{};
  save.process = gCurrentTaskUser;
  save.variables = gCurrentVariables;
  save.variableHook = CompiledCodeHook;
  uint8_t* flags = ScopeFlags();
  if (!flags) return;
  std::copy(flags, flags + 3, save.scopeFlags);
  if (flags[1] && !flags[2]) {
    // Code running while the dialog is suspended sees the table and hook noted when the dialog
    // scope was first entered from outside.
    gCurrentVariables = save.process->fOuterVariables;
    CompiledCodeHook = save.process->fOuterVariableHook;
    flags[0] = flags[1] = flags[2] = 0;
  }
}

void ResumeDialogContext(DialogContext*, DialogScopeSave& save) {
  if (save.process && save.process == gCurrentTaskUser) {
    // The outer code may have ended up with another table, so the current one is noted before the
    // dialog's own table comes back; the next suspend then finds it.
    save.process->fOuterVariables = gCurrentVariables;
    RestoreVariableScopeFlags(save.scopeFlags);
  }
  gCurrentVariables = save.variables;
  CompiledCodeHook = save.variableHook;
}

namespace {
DialogContext* DialogOfForm(saisierec* form) {
  DialogFormFields* fields = form ? Installed<DialogFormServices>().fields(form) : nullptr;
  return fields ? fields->dialog : nullptr;
}
}  // namespace

// A target form that belongs to a dialog decides; the source counts only when the target has none.
// If neither has a dialog, the save record is not written.
void SwitchDialogScope(saisierec* fromForm, saisierec* toForm, DialogScopeSave& save) {
  if (DialogContext* target = DialogOfForm(toForm)) EnterDialogContext(target, save);
  else if (DialogContext* source = DialogOfForm(fromForm)) SuspendDialogContext(source, save);
}

// Must get the same two forms as SwitchDialogScope, since the choice between leaving and resuming
// is made again from them.
void RestoreDialogScope(saisierec* fromForm, saisierec* toForm, DialogScopeSave& save) {
  if (DialogContext* target = DialogOfForm(toForm)) LeaveDialogContext(target, save);
  else if (DialogContext* source = DialogOfForm(fromForm)) ResumeDialogContext(source, save);
}

void ShowDialogWindow(saisierec* form, bool show) {
  DialogFormFields* fields = form ? Installed<DialogFormServices>().fields(form) : nullptr;
  // The window may have been closed apart from the dialog, so it is checked to be one before use;
  // otherwise the call does nothing.
  if (!fields || !TbIsWindow(fields->window)) return;
  if (!show) {
    TbHideWindow(fields->window);
    return;
  }
  TbShowWindow(fields->window);
  SelectWindowForProcess(fields->window);
}

int16_t GetWindowKindOf(TbWindowPtr window) { return window ? TbGetWindowKind(window) : 0; }

TbWindowPtr FindFrontDocumentWindow() {
  // The first window in list order that is visible and not a palette is taken.
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && GetWindowKindOf(w) != kWindowKindPalette) return w;
  // When no window qualifies, the first in the list is the answer even if it is hidden or a
  // palette, and null when there are no windows. Callers cannot count on a visible document
  // window.
  return TbGetWindowList();
}
