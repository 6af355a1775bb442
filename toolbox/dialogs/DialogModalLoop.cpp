// The modal step of a dialog and the form events code sends a running one. The form closes itself (a
// button with an accept or cancel action, its window's close box) by setting its closing byte; a step
// clears it first, so an accept or cancel made from code between two steps has no lasting effect.
#include "toolbox/dialogs/DialogModalLoop.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int16_t kUpdateLikeEvent = 38;
constexpr int16_t kNoTimer = -1;
constexpr int32_t kShortestTimer = 4;
constexpr uint32_t kStepSleep = 5;
constexpr int16_t kObjectNameLimit = 31;


void Send(DialogContext* context, int16_t code, uint32_t message) {
  if (!context || !context->form) return;
  TbEventRecord event{};
  event.what = code;
  event.message = message;
  Installed<DialogFormServices>().sendFormEvent(context->form, &event);
}

// Sends a form event inside the dialog's scope.
void SendInside(DialogContext* context, int16_t code, uint32_t message) {
  DialogScopeSave save;
  EnterDialogContext(context, save);
  Send(context, code, message);
  LeaveDialogContext(context, save);
}

// The wait of one event request: none with the timer off, the period when it is short, else five ticks.
uint32_t SleepTicks(const DialogFormFields& fields) {
  if (fields.timerPeriod == kNoTimer) return 0;
  if (fields.timerPeriod >= 1 && fields.timerPeriod <= kShortestTimer) return uint32_t(fields.timerPeriod);
  return kStepSleep;
}

void CopyName(const unsigned char* from, unsigned char* to) {
  const int16_t n = std::min<int16_t>(from[0], kObjectNameLimit);
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, size_t(n));
}

bool IsUpdateOrActivate(int16_t what) {
  return what == kTbUpdateEvt || what == kTbActivateEvt || what == kUpdateLikeEvent;
}

TbRect PortRect(TbWindowPtr window) { return window ? window->port.portRect : TbRect{}; }

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The text being entered in the dialog gets its idle work (its caret blinks), which the form's own idle
// work does not give it: the active text-edit frames under the window.
void IdleActiveTextEdits(VFrame* frame) {
  if (auto* edit = dynamic_cast<VFrameTextEdit*>(frame)) {
    if (edit->GetNativeEdit() && edit->GetNativeEdit()->IsFocused()) edit->Idle(false);
    return;
  }
  if (auto* view = dynamic_cast<VView*>(frame))
    for (int32_t n = 1; n <= view->CountChildren(); ++n) IdleActiveTextEdits(view->GetChild(n));
}

void IdleFocusedFrame(TbWindowPtr window) {
  if (VWindow* frame = window ? VWindow::FromMacWindow(window) : nullptr) IdleActiveTextEdits(frame);
}

}  // namespace

void UpdateWindowByItsHandler(TbWindowPtr window) {
  if (!window) return;
  WindowEntry entry{};
  BeginWindowUpdate(window);
  if (GetWindowEntry(window, &entry) && entry.updateHandler) entry.updateHandler(window, entry.updateData);
  EndWindowUpdate(window);
}

const DialogLastEvent& LastDialogEvent() { return CurrentDialogsState().settings.lastEvent; }

bool DispatchDialogEvent(DialogContext* context, TbEventRecord* event, unsigned char* objectName, bool* done,
                         DialogStepCallback callback) {
  *done = false;
  objectName[0] = 0;
  DialogFormFields* fields = DialogFields(context);
  if (!fields || !event) return false;
  if (IsUpdateOrActivate(event->what) && TbWindowFromMessage(event->message) != fields->window) return false;
  DialogScopeSave save;
  EnterDialogContext(context, save);
  fields->eventCallback = callback;
  fields->currentEvent = event;
  TbPort* savedPort = TbGetPort();
  if (fields->window) TbSetPort(&fields->window->port);
  fields->lastObject[0] = 0;
  if (event->what == kTbNullEvent) event->what = kFormEventIdle;
  Installed<DialogFormServices>().sendFormEvent(context->form, event);
  if (event->what == kFormEventIdle) IdleFocusedFrame(fields->window);
  TbSetPort(savedPort);
  CopyName(fields->lastObject, objectName);
  *done = objectName[0] != 0 || (fields->cancelled && !IsUpdateOrActivate(event->what));
  fields->currentEvent = nullptr;
  LeaveDialogContext(context, save);
  return true;
}

namespace {

constexpr int16_t kMenuSelectedEvent = 18;

// A press in the menu bar (or a toolbar's choice) is a menu choice that the dialog's code hears as a
// form event, the choice in the event's message; false for any other event.
bool DeliverMenuChoice(DialogContext* context, const TbEventRecord& event, DialogStepCallback callback) {
  int32_t choice = 0;
  if (event.what != kTbMouseDown || !MenuBarClick(&event, &choice)) return false;
  if (choice == 0) return true;
  TbEventRecord chosen = event;
  chosen.message = uint32_t(choice);
  static const unsigned char kNoObject[1] = {0};
  callback(&chosen, context, kNoObject, kMenuSelectedEvent, false);
  return true;
}

}  // namespace

bool RunDialogStep(DialogContext* context, unsigned char* objectName, bool* cancelled, DialogStepCallback callback) {
  objectName[0] = 0;
  *cancelled = true;
  DialogFormFields* fields = DialogFields(context);
  if (!fields || context->closed || context->closePending) return true;
  // A close asked while the step waits (by another process) is put off until the step has left.
  struct Waiting {
    DialogContext* context;
    explicit Waiting(DialogContext* c) : context(c) { ++context->stepsWaiting; }
    ~Waiting() { --context->stepsWaiting; }
  } waiting(context);
  if (!IsMenuBarWindow(fields->window)) context->wantsMenuBar = 0;
  if (context->wantsMenuBar) InstallDialogMenuBar(context);
  fields->closing = 0;
  fields->cancelled = 0;
  // Every loop that steps a dialog itself is modal work: while the step waits, its process is in front.
  FrontmostProcessScope inFront(CurrentProcessNumber());
  TbEventRecord event{};
  for (bool done = false; !done;) {
    // A process asked to end, or the program asked to quit by a stop signal, leaves its dialog as a
    // cancel, or it would never reach its end.
    if ((gCurrentTaskUser && gCurrentTaskUser->fAbortRequested) || ApplicationQuitRequested() ||
        context->closePending) {
      EndDialogFromCode(context, true);
      break;
    }
    const TbRect before = PortRect(fields->window);
    event = TbEventRecord{};
    if (!WaitNextProcessEvent(kTbEveryEvent, &event, SleepTicks(*fields))) event.what = kFormEventIdle;
    if (context->closePending) {
      EndDialogFromCode(context, true);
      break;
    }
    if (event.what == kTbUpdateEvt && TbWindowFromMessage(event.message) != fields->window) {
      // An update of a window that is not the dialog's is drawn at once by its own handler.
      UpdateWindowByItsHandler(TbWindowFromMessage(event.message));
      event.what = kFormEventIdle;
    }
    // Only a step whose code hears the form's events takes the menus.
    if (callback && DeliverMenuChoice(context, event, callback)) continue;
    if (RouteEventToDialog(&event)) continue;
    DispatchDialogEvent(context, &event, objectName, &done, callback);
    if (!SameRect(before, PortRect(fields->window))) {
      if (!fields->closing) RefreshDialog(context, 0);
      CopyName(kDialogResized, objectName);
      break;
    }
  }
  if (fields->closing) RestoreDialogMenuBar(context);
  *cancelled = fields->cancelled != 0;
  CurrentDialogsState().settings.lastEvent = DialogLastEvent{event.message, event.when, event.where, event.modifiers};
  return fields->closing != 0;
}

void EndDialogFromCode(DialogContext* context, bool cancel) {
  DialogFormFields* fields = DialogFields(context);
  if (!fields) return;
  fields->closing = 1;
  fields->cancelled = cancel ? 1 : 0;
  fields->endKind = cancel ? kDialogEndCancelled : kDialogEndAccepted;
  CopyName(kDialogEndedByCode, fields->lastObject);
}

void AcceptDialogLater(DialogContext* context) { SendInside(context, kFormEventAccept, 0); }

bool ValidateDialogEntry(DialogContext* context, unsigned char* objectName) {
  objectName[0] = 0;
  DialogFormFields* fields = DialogFields(context);
  if (!fields) return true;
  fields->lastObject[0] = 0;
  SendInside(context, kFormEventEndEntry, 0);
  CopyName(fields->lastObject, objectName);
  return true;
}

void SendDialogMenuCommand(DialogContext* context, int16_t menu, int16_t item) {
  SendInside(context, kFormEventMenuCommand, (uint32_t(uint16_t(menu)) << 16) | uint16_t(item));
}

void ActivateDialog(DialogContext* context, bool activate) {
  SendInside(context, kFormEventActivate, activate ? 1 : 0);
}

void RefreshDialog(DialogContext* context, int32_t value) {
  if (!context) return;
  if (context->closed) {
    context->pendingRefresh = value;
    return;
  }
  SendInside(context, kFormEventFitWindow, uint32_t(value));
}

void UpdateDialogMenuBar(DialogContext* context) {
  if (!context || !context->form) return;
  DialogScopeSave save;
  EnterDialogContext(context, save);
  Installed<DialogFormServices>().updateMenuBar(context->form);
  LeaveDialogContext(context, save);
}

void FocusDialogObject(DialogContext* context, const unsigned char* objectName) {
  if (!context || context->closed || !context->form) return;
  DialogScopeSave save;
  EnterDialogContext(context, save);
  if (!Installed<DialogFormServices>().focusObject(context->form, objectName)) Send(context, kFormEventGotoPage, 0);
  LeaveDialogContext(context, save);
}

void GotoDialogPage(DialogContext* context, int16_t page) {
  DialogFormFields* fields = DialogFields(context);
  if (!fields) return;
  if (context->closed) {
    fields->firstPage = page;
    return;
  }
  fields->pendingPage = page;
  // The page changes now even while an object holds the focus: the form takes the focus from it first.
  SendInside(context, kFormEventGotoPage, 0);
}

int16_t GetDialogPage(DialogContext* context) {
  return context && context->form ? Installed<DialogFormServices>().currentPage(context->form) : 0;
}

void SetDialogTimer(DialogContext* context, int32_t period, uint32_t startTicks) {
  DialogFormFields* fields = DialogFields(context);
  if (!fields) return;
  fields->timerPeriod = period;
  if (period != 0) fields->timerStart = startTicks != 0 ? startTicks : TbTickCount();
}
