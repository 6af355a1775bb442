// ADialQ9: the design dialogs' base over a dialog context. The context's owner is the dialog, so that the
// step call-back, which knows only the context, finds the object whose hooks it calls. The window keeps
// no pointer: its reference value is 32 bits wide, and the dialog chain finds the context by window.
#include "toolbox/dialogs/ADialQ9.h"

#include <cstring>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/values/ServiceHook.h"
#include "toolbox/values/PStrings.h"

namespace {

// Runs a form as a dialog, either in a loop of its own or through events handed over by the dialog
// chain. Both ways open through Open; the modal one then repeats RunDialogStep, while the modeless
// one registers a call-back that dispatches one event at a time. Form events reach
// HandleDialogEvent and activated objects reach HandleObject in both. The link is the context's
// owner, set in the constructor and cleared in Close, so an event that comes later finds no
// dialog. The last functions place a dialog on the screen and turn area events into view calls.
constexpr uint8_t kDeleteKey = 127;
constexpr uint8_t kBackspaceKey = 8;
constexpr int16_t kEditMenu = 259;
constexpr int16_t kEditMenuAlternate = 262;
constexpr int16_t kLastEditItem = 8;
constexpr int16_t kMenuBarHeight = 20;
constexpr int16_t kLowestTop = kMenuBarHeight + 40;


// Compares the length byte first, then the bytes, so case counts and a prefix does not match: a
// Pascal "List" equals neither "list" nor "List2". A null Pascal name matches nothing.
bool SameName(const unsigned char* pascal, const char* text) {
  if (!pascal) return false;
  const size_t n = std::strlen(text);
  return pascal[0] == n && std::memcmp(pascal + 1, text, n) == 0;
}

ADialQ9* OwnerOf(DialogContext* context) {
  return context && IsDialogContext(context) ? static_cast<ADialQ9*>(context->owner) : nullptr;
}

bool StopAsked() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

int16_t CurrentPageOf(DialogContext* context) { return GetDialogPage(context); }

}  // namespace

// A null name is kept as an empty string. The context may fail to be made, which is why the
// methods test fContext before they use it.
ADialQ9::ADialQ9(const char* formName) : fFormName(formName ? formName : "") {
  fContext = NewDialogContext(true);
  if (fContext) fContext->owner = this;
}

ADialQ9::~ADialQ9() { Close(); }

void ADialQ9::Close() {
  if (!fContext) return;
  // The owner goes first: a call-back that runs during the steps below then gets null from OwnerOf
  // and cannot call hooks on an object being destroyed.
  fContext->owner = nullptr;
  UnregisterDialog(fContext);
  // A form that is still open has to be closed; a context that never got a form, or whose dialog
  // has already closed, is just discarded. Setting fContext to null afterwards makes a second
  // Close, such as the destructor's, do nothing.
  if (fContext->form && !fContext->closed) {
    CloseDialog(fContext, false);
  } else {
    DiscardDialogContext(fContext);
  }
  fContext = nullptr;
}

bool ADialQ9::OpenModal(const char* formName) {
  TbRect rect;
  GetInitialRect(&rect);
  return Open(formName, rect, true, fWindowKind, false);
}

bool ADialQ9::OpenModeless(const char* formName) {
  TbRect rect;
  GetInitialRect(&rect);
  if (!Open(formName, rect, false, fWindowKind, true)) return false;
  // Registered only once the form is open, so a failed opening leaves no entry in the dialog
  // chain.
  RegisterDialog(fContext, ModelessEventCallback);
  if (TbWindowPtr window = GetDialogWindow(fContext)) {
    RegisterWindowKind(window, kDialogWindowKind);
    // Keys go to the process's activated window, and a window of the dialogs' floating layer is not
    // activated by being brought to the front: without this the dialog shows in front and hears no key.
    ActivateWindowForProcess(window);
  }
  return true;
}

bool ADialQ9::Open(const char* formName, const TbRect& rect, bool modal, int16_t windowKind, bool modeless) {
  if (!fContext) return false;
  BeforeOpen();
  // An empty rectangle, which is what the default GetInitialRect gives, means no position was
  // asked for, and OpenDialog gets null in its place.
  const bool placed = rect.right > rect.left && rect.bottom > rect.top;
  // A modeless dialog is a window the user works in beside the others: it opens active all the same.
  (void)modeless;
  DialogContext* opened = OpenDialog(formName, placed ? &rect : nullptr, modal ? kDialogModal : kDialogMovable,
                                     windowKind, false, fContext, false);
  if (!opened || opened->closed) return false;
  // The context is retained while the hook runs and released after it, so AfterOpen works on a
  // context that is still held.
  RetainDialog(fContext);
  AfterOpen();
  ReleaseDialog(fContext);
  return true;
}

int32_t ADialQ9::RunModal() {
  if (!fContext || fContext->closed) return 0;
  unsigned char name[32] = {0};
  // fEventName points into this stack buffer, so it must be set back to null before the function
  // returns. Between those two points IsEventObject can compare against the latest step's object.
  fEventName = name;
  bool cancelled = false, ended = false;
  int32_t result = 0;
  do {
    // Both marks belong to a single step. Left set from the step before, fFinished would suppress
    // HandleObject and the cancelled field would carry over.
    fFinished = 0;
    if (DialogFormFields* fields = DialogFields(fContext)) fields->cancelled = 0;
    ended = RunDialogStep(fContext, name, &cancelled, DialogEventCallback);
    if (ended) {
      result = HandleObject(CurrentPageOf(fContext), name, cancelled, &ended);
      AfterClose(cancelled);
    } else if (!fFinished && name[0] != 0) {
      RetainDialog(fContext);
      // Here ended comes in false, and HandleObject can set it to leave the loop with its own
      // answer.
      result = HandleObject(CurrentPageOf(fContext), name, cancelled, &ended);
      ReleaseDialog(fContext);
      // An object's work may have ended the dialog from code.
      if (const DialogFormFields* fields = DialogFields(fContext); fields && fields->closing) {
        cancelled = fields->cancelled != 0;
        ended = true;
      }
    }
    // An abort request overrides a hook that cleared ended, so the loop cannot be kept running
    // against it.
    if (StopAsked()) {
      cancelled = true;
      ended = true;
    }
  } while (!ended);
  fEventName = nullptr;
  // A cancelled dialog answers 0 whatever HandleObject returned, so DoModal gives the same 0 for a
  // cancel as for a dialog that did not open.
  return cancelled ? 0 : result;
}

bool ADialQ9::HandleDialogEvent(TbEventRecord*, const unsigned char*, int16_t kind, bool) {
  if (kind == kEventUnloadKind) {
    // RunModal reads this after the step and then skips HandleObject for an object named in the
    // same step.
    fFinished = 1;
  } else if (kind == kEventMenuKind) {
    const uint32_t message = LastDialogEvent().message;
    // The menu number is the high half of the message and the item the low half: 0x01030002 gives
    // menu 259, item 2. No modifiers are passed on this path.
    MenuCommand(int16_t(message >> 16), int16_t(message & 0xFFFF), 0);
  }
  return true;
}

int32_t ADialQ9::DoModal() {
  if (!OpenModal(fFormName.c_str())) return 0;
  return RunModal();
}

bool ADialQ9::IsEventObject(const char* name) const { return fEventName && SameName(fEventName, name); }

void ADialQ9::EnableObject(const char* variableName, bool enabled) {
  if (fContext) EnableDialogObject(fContext, variableName, enabled);
}

void ADialQ9::SetEnterableIfChanged(const char* objectName, bool enterable) {
  if (!fContext || !fContext->form) return;
  unsigned char name[256];
  ToPString(objectName, name);
  SetDialogObjectEnterable(fContext, name, enterable);
}

int32_t ADialQ9::SetObjectState(const char* name, bool byVariableName, bool flag) {
  if (!fContext || !fContext->form) return 0;
  unsigned char pascal[256];
  ToPString(name, pascal);
  DialogObjectRequest request;
  request.operation = kObjectSetVisible;
  // The request asks the opposite question to the parameter: true here selects by object name,
  // false by the bound variable's name.
  request.byObjectName = !byVariableName;
  request.visible = flag;
  DialogScopeSave save;
  // The form service runs with this dialog's context entered, and the saved one must be put back
  // before returning, or later calls would work on the wrong dialog.
  EnterDialogContext(fContext, save);
  Installed<DialogFormServices>().objectsByName(fContext->form, pascal, &request);
  LeaveDialogContext(fContext, save);
  return request.matched;
}

bool ADialQ9::GetObjectText(const char* name, unsigned char* text) {
  text[0] = 0;
  if (!fContext) return false;
  unsigned char current[32] = {0};
  GetDialogCurrentObjectName(fContext, current);
  if (SameName(current, name)) {
    if (TbHandle live = GetDialogCurrentText(fContext)) {
      // The length byte of a Pascal string holds at most 255, so longer text is cut: 300 bytes
      // give the first 255. The caller's buffer therefore needs 256 bytes.
      const int32_t size = std::min<int32_t>(TbGetHandleSize(live), 255);
      text[0] = uint8_t(size);
      std::memcpy(text + 1, *live, size_t(size));
      // The handle from GetDialogCurrentText belongs to this function and is disposed of once its
      // text is copied.
      TbDisposeHandle(live);
      return true;
    }
  }
  GetDialogVariableText(fContext, name, text);
  return false;
}

// Answers true when the event means a move, and only then is position set. A delete key in the
// target, a double click in the source and a drop on the target are recognised.
bool ADialQ9::HandleTwoListEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                                 const char* source, const char* target, int32_t* position, bool* withinTarget) {
  *withinTarget = false;
  if ((kind == kEventClickKind || kind == kEventKeyKind) && event &&
      (event->what == kTbKeyDown || event->what == kTbAutoKey) && SameName(objectName, target)) {
    const uint8_t character = uint8_t(event->message & 0xFF);
    if (character == kDeleteKey || character == kBackspaceKey) {
      *position = -2;
      *withinTarget = true;
      return true;
    }
  }
  if (kind == kEventDoubleClickKind && SameName(objectName, source)) {
    *position = -1;
    return true;
  }
  if (kind == kEventDropKind && SameName(objectName, target) && fContext) {
    const DialogDragSource& from = fContext->dragSource;
    const bool fromSource = std::strcmp(from.variable, source) == 0;
    const bool fromTarget = std::strcmp(from.variable, target) == 0;
    // A drag that began in neither list is refused, with position untouched.
    if (!fromSource && !fromTarget) return false;
    const auto dropElement = Installed<DialogFormServices>().dropElement;
    *position = fContext->form && dropElement ? dropElement(fContext->form) : -1;
    *withinTarget = fromTarget;
    return true;
  }
  return false;
}

void ADialQ9::DialogEventCallback(TbEventRecord* event, DialogContext* context, const unsigned char* objectName,
                                  int16_t kind, bool enabledActive) {
  if (ADialQ9* dialog = OwnerOf(context)) dialog->HandleDialogEvent(event, objectName, kind, enabledActive);
}

bool ADialQ9::ModelessEventCallback(TbEventRecord* event, DialogContext* context) {
  ADialQ9* dialog = OwnerOf(context);
  if (!dialog || !event) return false;
  if (event->what == kTbMouseDown) {
    TbWindowPtr window = nullptr;
    if (TbFindWindow(event->where, &window) == kTbInMenuBar) {
      const int32_t choice = TbMenuSelect(event->where);
      const int16_t menu = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
      // Items 1 to 8 of the two edit menus go to the form in the dialog; other choices go to the
      // MenuCommand hook. Menu 0 means nothing was chosen.
      if ((menu == kEditMenu || menu == kEditMenuAlternate) && item >= 1 && item <= kLastEditItem) {
        SendDialogMenuCommand(context, menu, item);
      } else if (menu != 0) {
        dialog->MenuCommand(menu, item, event->modifiers);
      }
      return true;
    }
  }
  unsigned char name[32] = {0};
  bool done = false;
  DispatchDialogEvent(context, event, name, &done, DialogEventCallback);
  if (!done) return true;
  const DialogFormFields* fields = DialogFields(context);
  bool close = fields && fields->closing;
  RetainDialog(context);
  // close starts as the form's own closing mark, and HandleObject can set it to end the dialog or
  // clear it to keep it.
  dialog->HandleObject(CurrentPageOf(context), name, fields && fields->cancelled, &close);
  ReleaseDialog(context);
  // A modeless dialog deletes itself here, so it must have been created with new, and nothing may
  // touch it afterwards. The context is released first because the destructor gives it up.
  if (close) delete dialog;
  return true;
}

void CenterDialogRect(TbRect* rect, int16_t width, int16_t height) {
  TbRect client{};
  GetMainClientBounds(&client, false);
  const int16_t clientWidth = int16_t(client.right - client.left);
  const int16_t clientHeight = int16_t(client.bottom - client.top);
  // The space left under a 20-pixel strip is split one third above, two thirds below. In a client
  // area of 800 by 620 at 0,0, a dialog of 400 by 300 gets top 20 + 300 / 3 = 120 and left 200.
  // One 600 high would get top 20 and is moved down to 60.
  int16_t top = int16_t(client.top + 20 + (clientHeight - height - 20) / 3);
  if (top < client.top + kLowestTop) top = int16_t(client.top + kLowestTop);
  const int16_t left = int16_t(client.left + (clientWidth - width) / 2);
  *rect = TbRect{top, left, int16_t(top + height), int16_t(left + width)};
}

int32_t ViewAreaEventProc(AView* view, const AreaViewEvent& event) {
  if (!view) return 0;
  switch (event.kind) {
    case kAreaIdle:
      view->Idle();
      return 0;
    case kAreaMouseDown:
    case kAreaMouseUp:
      view->Click(event.where, event.modifiers, event.kind == kAreaMouseUp);
      return kAreaEventHandled;
    case kAreaKeyDown:
    case kAreaAutoKey:
      view->KeyDown(event.character, event.modifiers);
      return kAreaEventHandled;
    case kAreaUpdate:
      // The bounds are set without a redraw because DrawContent follows at once.
      view->SetBounds(event.bounds, false);
      view->DrawContent();
      return 0;
    case kAreaCursor:
      view->AdjustCursor(event.where, event.modifiers);
      return kAreaEventHandled;
    case kAreaFocusIn:
    case kAreaFocusOut:
      view->FocusChanged(event.kind == kAreaFocusIn);
      return 0;
    case kAreaAskEvents:
      return kAreaWantsEvents;
    default:
      return 0;
  }
}

// With no context the window stays null.
ADialWindowDesc::ADialWindowDesc(DialogContext* context) { fWindow = context ? GetDialogWindow(context) : nullptr; }
