/*
 * Runs a form inside a dialog. The service functions at the end take a form or a variable table
 * and pass the call on to it. An event enters at HandleEvent, which sorts it into form events,
 * mouse and keys; what methods must hear goes through SendFormEvent, which runs them with the
 * dialog's variables in force and then tells the dialog's call-back. Variables carry a disabled
 * and a changed bit: setters mark a change, ShowChanges shows it and clears the mark. The end of
 * the dialog is only marked in the shared fields, by RequestEnd.
 */
#include "forms/runtime/DialogForm.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "forms/runtime/DialogStyles.h"
#include "forms/runtime/EntryContextHelpers.h"
#include "forms/runtime/ObjectTextLanguage.h"
#include "forms/runtime/FormSplitters.h"
#include "forms/runtime/TextReferences.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormGrid.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/ArrayValues.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowSizing.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kEndAccept = kActionAccept, kEndCancel = kActionCancel;
// The longest variable name in bytes, without its length byte; a buffer for one therefore takes
// 32.
constexpr int16_t kNameLimit = 31;

void CopyName(const std::string& from, unsigned char* to) { ToPString(from, to, kNameLimit); }

// A null name reads as the empty one, so callers need no test of their own.
std::string NameOf(const unsigned char* name) {
  return name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // Compares without regard to case. The cast matters: std::toupper is undefined for a negative
  // char, which a byte above 127 can be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(uint8_t(a[i])) != std::toupper(uint8_t(b[i]))) return false;
  return true;
}

// While the form handles an event, the methods it runs see the dialog's table as their process table.
class DialogVariablesInForce {
 public:
  // A null table leaves the task alone, and the null fTask then tells the destructor that there is
  // nothing to put back.
  explicit DialogVariablesInForce(VQ9Variables* table) : fTask(table ? CurrentLanguageTask() : nullptr) {
    if (!fTask) return;
    fSaved = fTask->processVariables;
    fTask->processVariables = table;
  }
  // Each instance restores the table it found, so an event sent while another is being handled
  // unwinds in order. Copying is ruled out because a copy would restore a second time.
  ~DialogVariablesInForce() {
    if (fTask) fTask->processVariables = fSaved;
  }
  DialogVariablesInForce(const DialogVariablesInForce&) = delete;
  DialogVariablesInForce& operator=(const DialogVariablesInForce&) = delete;

 private:
  LanguageTask* fTask;
  VQ9Variables* fSaved = nullptr;
};

}  // namespace

// Cut to 31 bytes and upper-cased, so names that differ only in case or past byte 31 share one set
// of flags: bOK and BOK are both kept under BOK.
std::string DialogVariableTable::Key(const unsigned char* name) {
  std::string key = NameOf(name).substr(0, kNameLimit);
  for (char& c : key) c = char(std::toupper(uint8_t(c)));
  return key;
}

// Looks without adding an entry: a name never flagged reads as 0.
uint16_t DialogVariableTable::Flags(const unsigned char* name) const {
  auto it = fFlags.find(Key(name));
  return it == fFlags.end() ? 0 : it->second;
}

// Adds an entry of 0 for a name not seen before; the reference lets callers change the bits in
// place.
uint16_t& DialogVariableTable::FlagsOf(const unsigned char* name) { return fFlags[Key(name)]; }

// Only the changed bit goes; a disabled variable stays disabled.
void DialogVariableTable::ClearChanges() {
  for (auto& entry : fFlags) entry.second = uint16_t(entry.second & ~kVariableChangedBit);
}

saisierec::saisierec(DialogContext* owner) : fOwner(owner) { fFields.dialog = owner; }

// The form's window was given a pointer to this context, so it is destroyed first, while the
// context is still whole.
saisierec::~saisierec() { fFormWindow.reset(); }

// Null without a dialog, and also when the dialog's variables are in a table of another kind, such
// as a process table. Callers then work without flags.
DialogVariableTable* saisierec::Table() const {
  DialogContext* dialog = fFields.dialog ? fFields.dialog : fOwner;
  return dialog ? dynamic_cast<DialogVariableTable*>(dialog->variables) : nullptr;
}

// Answers for the process scope alone; another scope, or no dialog, gives null.
VQ9Variables* saisierec::GetObjectVariables(uint8_t scope) const {
  DialogContext* dialog = fFields.dialog ? fFields.dialog : fOwner;
  if (scope != kScopeProcess || !dialog) return nullptr;
  return dialog->variables;
}

// Answers 0 or an error code. The resource file is written as soon as the resource is found, even
// if reading the form then fails.
int16_t saisierec::Load(int16_t formId, int16_t methodId, int16_t* resourceFile) {
  TbHandle resource = TbGetResource(kFormResourceType, formId);
  if (!resource) return kFormNotFound;
  *resourceFile = TbHomeResFile(resource);
  std::unique_ptr<FormRecord> form;
  int16_t err = 0;
  {
    // The program's own form, read from its resource file as it stands: its texts keep their list
    // references for the dialog's drawing to resolve.
    LanguageTask* task = CurrentLanguageTask();
    // Both settings belong to the task and outlive this call, so they are saved here and put back
    // whatever LoadForm answers; otherwise later loads on the task would go on under them.
    const uint8_t local = task->localResources, keep = task->keepReferences;
    task->localResources = 1;
    task->keepReferences = 1;
    err = LoadForm(formId, 0, &form);
    task->localResources = local;
    task->keepReferences = keep;
  }
  // No error but no form either counts as not found, so past the next line there is a form to fill
  // in.
  if (err == 0 && !form) err = kFormNotFound;
  if (err != 0) return err;
  form->formNumber = formId;
  form->methodNumber = methodId;
  ApplyStyleTable(*form);
  SetForm(std::move(form), 0);
  if (methodId == 0) return 0;
  // A method that cannot be read leaves the form open without it; its code is in the form's own file.
  const int16_t saved = TbCurResFile();
  // The form's file is current only while the method is read; the file that was current before is
  // restored ahead of anything else.
  TbUseResFile(*resourceFile);
  LanguageTask* task = CurrentLanguageTask();
  const uint8_t local = task->localResources;
  task->localResources = 1;
  int16_t lines = 0;
  int32_t header[2];
  TbHandle unpacked = LoadMethodCode(methodId, &lines, header);
  task->localResources = local;
  TbUseResFile(saved);
  if (unpacked) SetFormMethodCode(unpacked, lines);
  return 0;
}

void saisierec::AttachWindow(TbWindowPtr window) {
  // The old window object goes before a new one is made, so the form never has two at once. A null
  // window just detaches the form.
  fFormWindow.reset();
  if (window) fFormWindow = std::make_unique<VFormWindow>(window, this);
}

// The three numbers kept with the drag: the row dragged (-1 none), the process it started in, its kind.
void saisierec::NoteDragSource(const VFormObject& source, int32_t element) {
  if (!fOwner) return;
  DialogDragSource& noted = fOwner->dragSource;
  // Cleared first, so that nothing of an earlier drag remains. std::string::copy writes no closing
  // zero, so without this a short name could keep the tail of a longer one.
  noted = DialogDragSource();
  const RuntimeObjectRecord& record = *source.GetRecord();
  record.variable.copy(noted.variable, sizeof noted.variable - 1);
  record.name.copy(noted.objectName, sizeof noted.objectName - 1);
  noted.values[0] = element;
  noted.values[1] = CurrentProcessNumber();
  noted.values[2] = kFormObjectDragKind;
}

int32_t saisierec::SendFormEvent(VFormObject* object, int16_t event, int16_t) {
  // Holds until the return, so the dialog's call-back below runs with the dialog's table in force
  // too.
  DialogVariablesInForce inForce(GetObjectVariables(kScopeProcess));
  const int32_t result = DeliverObjectEvent(object, event);
  // A click on an object bound to a variable ends the step with that variable's name.
  if (object && (event == kEventClicked || event == kEventDoubleClicked) && !object->GetRecord()->variable.empty())
    CopyName(object->GetRecord()->variable, fFields.lastObject);
  // Last, the dialog's own call-back hears of every event, whatever the methods wanted.
  if (fFields.eventCallback && fFields.dialog) {
    // Stays an empty string for an event of the form itself, which has no object to name.
    unsigned char name[kNameLimit + 1] = {0};
    if (object) CopyName(object->GetRecord()->variable, name);
    // False for an event of the form itself and for an object that is not active, not just for a
    // disabled one.
    const bool enabledActive = object && object->GetRecord()->type == kRecordActive && !object->IsDisabled();
    fFields.eventCallback(fFields.currentEvent, fFields.dialog, name, event, enabledActive);
  }
  return result;
}

// A cancelled dialog's variables still get what was typed, as a click on its cancel button, which
// takes the focus from the field, would have stored.
void saisierec::RequestEnd(int16_t mode) {
  // Stored before the validate event is sent, so that the methods it runs read what was typed
  // last.
  EndEntry();
  if (mode == kEndAccept) SendFormEvent(nullptr, kEventValidate, 0);
  fFields.closing = 1;
  fFields.cancelled = mode == kEndCancel ? 1 : 0;
  fFields.endKind = mode == kEndCancel ? kDialogEndCancelled : kDialogEndAccepted;
  // A name already there, such as that of the button clicked, is kept; with none, the dialog is
  // marked as ended by code. The count is the string's length plus its length byte.
  if (fFields.lastObject[0] == 0) std::memcpy(fFields.lastObject, kDialogEndedByCode, kDialogEndedByCode[0] + 1);
}

// Does nothing when no object has the focus or when the focused one is not a control.
void saisierec::EndEntry() {
  if (auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject())) control->CommitEntry();
}

void saisierec::Redraw() {
  if (fFormWindow) fFormWindow->GetView()->Invalidate(kRedrawLater);
}

// The field being typed into keeps what was typed unless code changed its variable.
void saisierec::ShowChanges() {
  DialogVariableTable* table = Table();
  for (VFormObject* o : CurrentObjects()) {
    const std::string& variable = o->GetRecord()->variable;
    bool changed = false;
    if (table && !variable.empty()) {
      unsigned char name[32];
      CopyName(variable, name);
      uint16_t& flags = table->FlagsOf(name);
      // The disabled state is passed on whether or not the variable changed. The changed bit is
      // read and then cleared, so the next call does not take the same change for a new one.
      o->SetDisabledByCode((flags & kVariableDisabledBit) != 0);
      changed = (flags & kVariableChangedBit) != 0;
      flags = uint16_t(flags & ~kVariableChangedBit);
    }
    // Only the focused object can be skipped; the others load their values again at every call.
    if (o == GetFocusObject() && !changed) continue;
    o->LoadValue(false);
  }
  Redraw();
}

// The variables of the form's objects that code did not set are made as the objects want them: a
// number for buttons, check boxes and radio buttons, a text for what is entered.
void saisierec::MakeObjectVariables() {
  VQ9Variables* table = GetObjectVariables(kScopeProcess);
  if (!table || !GetForm()) return;
  for (const ObjectChain& chain : GetForm()->pages)
    for (const auto& record : chain) {
      if (record->type != kRecordActive || record->variable.empty()) continue;
      unsigned char name[32];
      CopyName(record->variable, name);
      int32_t position = 0;
      // A variable that exists keeps its value and type, so what code set before the form opened
      // is not overwritten.
      if (table->FindVariable(name, &position)) continue;
      LangValue value;
      if (record->kind == kActiveEnterable) {
        value.tag = kLangShortString;
        value.string[0] = 0;
      } else {
        value.tag = kLangLong;
        value.longValue = 0;
      }
      // Goes straight to the table and not through the SetVariable service below, so these
      // starting values are not marked as changes.
      table->SetVariable(name, &value);
    }
}

void saisierec::GotoPendingPage() {
  if (fFields.pendingPage > 0) {
    // The focus is let go while its object is still on the current page; after the switch the new
    // page's objects load their values. Page 0 is never gone to this way, since 0 means that no
    // page is pending.
    SetFocusObject(nullptr, kFocusByCode);
    SetCurrentPage(fFields.pendingPage);
    fFields.pendingPage = 0;
    for (VFormObject* o : CurrentObjects()) o->LoadValue(false);
  }
  // Reached without a pending page as well: a form with no focus gets its first enterable object,
  // and one that has a focus keeps it.
  if (!GetFocusObject()) SetFocusObject(NextEnterableObject(nullptr, true), kFocusByCode);
  Redraw();
}

// Counting starts again from now. A period of 0 or less stops the timer, because the idle event
// asks for more than 0.
void saisierec::SetFormTimer(int32_t ticks) {
  fFields.timerPeriod = ticks;
  fFields.timerStart = TbTickCount();
}

bool saisierec::HandleFormEvent(TbEventRecord& event) {
  switch (event.what) {
    case kFormEventLoad:
      // The order matters: the page and the missing variables are in place before OpenForm, and
      // the changed bits are cleared after it, so later shows of changes find only what code has
      // set since.
      if (fFields.firstPage > 0) SetCurrentPage(fFields.firstPage);
      MakeObjectVariables();
      OpenForm();
      if (DialogVariableTable* table = Table()) table->ClearChanges();
      Redraw();
      return true;
    case kFormEventUnload:
      CloseForm();
      return true;
    case kFormEventIdle:
      // The objects' own idle work (a list's edit begun after a held press) runs in dialogs too.
      for (VFormObject* object : CurrentObjects()) object->Idle(TbButton());
      if (fFields.timerPeriod > 0 && TbTickCount() - fFields.timerStart >= uint32_t(fFields.timerPeriod)) {
        // Moved on before the event is sent, so that a method which sets a new timer is not
        // overridden. It counts from now and not from when the event was due: with a period of 60
        // started at 100 and an idle event only at 175, the next one is due at 235.
        fFields.timerStart = TbTickCount();
        SendFormEvent(nullptr, kEventTimer, 0);
      }
      return true;
    case kFormEventShowChanges: ShowChanges(); return true;
    case kFormEventAccept:
      // Accepted at the form's next event, inside a step: a step starts by clearing the closing byte.
      fAcceptPending = true;
      return true;
    case kFormEventEndEntry:
      EndEntry();
      // The answer to the sender travels in the event; it is 1 even if there was no entry to
      // store.
      event.message = 1;
      return true;
    case kFormEventFitWindow:
      // The form's methods and the dialog's code hear of every resize, by the user or by code.
      Redraw();
      SendFormEvent(nullptr, kEventResize, 0);
      return true;
    case kFormEventGotoPage: GotoPendingPage(); return true;
    case kFormEventActivate: return true;
    default: return false;  // a dialog's form has no menu bar of its own
  }
}

// The size box followed within the form's limits, a side the code fixed kept; the step that took the
// press sees the new size and tells the form and the dialog's code.
void saisierec::GrowWindow(TbPoint where) {
  TbWindowPtr window = fFormWindow->GetMacWindow();
  const TbRect& port = window->port.portRect;
  const int16_t width = int16_t(port.right - port.left), height = int16_t(port.bottom - port.top);
  int16_t minWidth = 1, maxWidth = kLargestWindowSide, minHeight = 1, maxHeight = kLargestWindowSide;
  if (const FormRecord* record = GetForm(); record && HasSizeLimits(*this)) {
    // Limits are made usable: a minimum is at least 1 and a maximum no lower than its minimum. A
    // form with minimum 200 and maximum 100 thus gives 200 for both, and its width cannot change.
    minWidth = std::max<int16_t>(1, record->minWidth);
    maxWidth = std::max(minWidth, record->maxWidth);
    minHeight = std::max<int16_t>(1, record->minHeight);
    maxHeight = std::max(minHeight, record->maxHeight);
  }
  // Comes after the form's limits and overrides them: with both bounds at the present size, only
  // the other side can follow the mouse.
  if (fFields.fixedWidthMark) minWidth = maxWidth = width;
  if (fFields.fixedHeightMark) minHeight = maxHeight = height;
  if (!GrowWindowBetween(window, where, minWidth, maxWidth, minHeight, maxHeight)) return;
  const TbRect& grown = window->port.portRect;
  // The native window has its new size by now, and port, being a part of it, would show that too;
  // the form's window takes the size over from there.
  fFormWindow->SetSize(grown.right - grown.left, grown.bottom - grown.top, kRedrawLater);
}

bool saisierec::HandleEvent(TbEventRecord& event) {
  if (fAcceptPending && event.what != kFormEventAccept) {
    // Cleared before the end is requested, since that runs methods, and an event handled in the
    // meantime must not accept a second time.
    fAcceptPending = false;
    RequestEnd(kEndAccept);
  }
  // A drop is an event of the window, numbered among the form events.
  if (event.what == kTbDropEvent) return fFormWindow && DeliverDropToWindow(fFormWindow.get(), event);
  // The wheel's number lies among the form events' but it is the screen's.
  if (event.what >= kFormEventLoad && event.what != kTbWheelEvent) return HandleFormEvent(event);
  if (!fFormWindow) return false;
  TbWindowPtr window = fFormWindow->GetMacWindow();
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      // A press on another window is left to the caller, as false tells it.
      if (under != window) return false;
      if (part == kTbInGoAway) {
        // Methods hear of the close box before the end is marked. Whatever they answer, the dialog
        // then ends as cancelled.
        SendFormEvent(nullptr, kEventCloseBox, 0);
        RequestEnd(kEndCancel);
        return true;
      }
      if (part == kTbInGrow) {
        GrowWindow(event.where);
        return true;
      }
      if (part != kTbInContent) return false;
      VClic clic(event, window);
      clic.CountClicks();
      fFormWindow->HandleClick(clic);
      return true;
    }
    // Passed on without asking which window is under the mouse, so a press begun in the form also
    // gets its release when the mouse has left the window.
    case kTbMouseUp: {
      VClic clic(event, window);
      fFormWindow->HandleClick(clic);
      return true;
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      // Only a fresh press can push a button. A held Return or Escape repeats as kTbAutoKey and
      // goes to the form as an ordinary key, so it does not push the button again and again.
      if (event.what == kTbKeyDown && PressKeyButton(uint8_t(event.message & 0xFF))) return true;
      VKeySwitch key(event, 0);
      fFormWindow->HandleKey(key);
      return true;
    }
    case kTbWheelEvent: {
      // To the object under the mouse, as in every window of the program.
      TbWindowPtr under = nullptr;
      if (TbFindWindow(event.where, &under) != kTbInContent || under != window) return false;
      VClic clic(event, window);
      fFormWindow->RouteWheel(clic);
      return true;
    }
    case kTbUpdateEvt:
      // An update for another window is not painted here but handed back with false.
      if (TbWindowFromMessage(event.message) != window) return false;
      PaintWindowUpdate(fFormWindow.get());
      return true;
    case kTbActivateEvt: return true;
    default: return false;
  }
}

bool saisierec::FocusByName(const unsigned char* name) {
  const std::string wanted = NameOf(name);
  VFormObject* found = nullptr;
  // Variable names are tried over the whole page before any object name. If one object is named
  // Total and a later one shows the variable Total, the later one is found.
  for (VFormObject* o : CurrentObjects())
    if (!found && SameName(o->GetRecord()->variable, wanted)) found = o;
  for (VFormObject* o : CurrentObjects())
    if (!found && SameName(o->GetRecord()->name, wanted)) found = o;
  if (found && found->CanTakeFocus(kFocusByCode)) SetFocusObject(found, kFocusByCode);
  Redraw();
  // Tells whether any object has the focus now, not whether the named one got it: when the name is
  // not found, the earlier focus remains and the answer is still true.
  return GetFocusObject() != nullptr;
}

// Reaches every control of the current objects that shows the variable; object names are not
// looked at here.
void saisierec::SetObjectsEnterable(const unsigned char* name, bool enterable) {
  const std::string wanted = NameOf(name);
  for (VFormObject* o : CurrentObjects())
    if (auto* control = dynamic_cast<VFormObject_Control*>(o); control && SameName(o->GetRecord()->variable, wanted))
      control->SetEnterable(enterable);
}

void saisierec::SetObjectsTitle(const unsigned char* name, bool byName, const unsigned char* title) {
  FormRecord* record = GetForm();
  if (!record) return;
  const std::string wanted = NameOf(name), text = NameOf(title);
  for (ObjectChain& chain : record->pages)
    for (auto& o : chain) {
      // By object name, records of all types match; by variable, only active ones. The search
      // covers all pages, not just the current one.
      if (byName ? !SameName(o->name, wanted) : (o->type != kRecordActive || !SameName(o->variable, wanted))) continue;
      // Static texts and group boxes show their text field; for the other types the title is kept
      // in the format.
      if (o->type == kRecordText || o->type == kRecordGroupBox) o->text = text;
      else o->format = text;
    }
  // The OK and Cancel buttons grow to hold a title given to them.
  if (!byName && (SameName("bOK", wanted) || SameName("bCancel", wanted))) FitDialogButtons(*this);
  Redraw();
}

// Entry objects take the state as their enterable state; the others through their variable's disabled
// bit, shown by the next show of changes.
void saisierec::DisablePage(int16_t page, bool disabled) {
  FormRecord* record = GetForm();
  // Pages are indexed from 0, so a form with three page entries accepts 0 to 2; anything else is
  // ignored.
  if (!record || page < 0 || size_t(page) >= record->pages.size()) return;
  DialogVariableTable* table = Table();
  for (auto& o : record->pages[size_t(page)]) {
    if (o->type != kRecordActive || o->variable.empty()) continue;
    // Without a runtime object the cast gives null, so an entry object that is not live is handled
    // through its variable's flags like the others.
    auto* control = dynamic_cast<VFormObject_Control*>(o->runtime);
    if (control && o->kind == kActiveEnterable) {
      control->SetEnterable(!disabled);
    } else if (table) {
      unsigned char name[32];
      CopyName(o->variable, name);
      uint16_t& flags = table->FlagsOf(name);
      const uint16_t old = flags;
      flags = disabled ? uint16_t(flags | kVariableDisabledBit) : uint16_t(flags & ~kVariableDisabledBit);
      // Marked as changed only if the disabled bit really moved, so disabling a page twice does
      // not make a focused field reload over what is being typed.
      if (flags != old) flags |= kVariableChangedBit;
    }
    if (o->runtime) o->runtime->Invalidate();
  }
  ShowChanges();
}

namespace {

// The list box's column of the request's name takes the request's choices as the texts of its numbers,
// offered in its cells; the grid is there once the form has its window.
bool SetColumnPopup(RuntimeObjectRecord& o, const DialogObjectRequest& request) {
  auto* list = dynamic_cast<VFormGrid*>(o.runtime);
  VFormGridView* grid = list ? list->GetGrid() : nullptr;
  if (!grid || !request.items) return false;
  VStr<63> name;
  name.FromPString(request.text, kCharSetMac);
  const int32_t column = grid->FindColumnByName(name);
  // Columns count from 1; a lower number means that no column has this name, and the request stays
  // unanswered.
  if (column < 1) return false;
  grid->SetColumnRequiredValues(column, request.items);
  grid->SetColumnNumbersAsList(column, true);
  grid->SetColumnChoiceListPopup(column, true);
  return true;
}

}  // namespace

void saisierec::ChangeObjects(const unsigned char* name, DialogObjectRequest& request) {
  FormRecord* record = GetForm();
  if (!record || record->pages.empty()) return;
  const std::string wanted = NameOf(name);
  bool redraw = false;
  // Works from the last page down to page 0. Each match of a reading operation overwrites the
  // answer, so with matches on pages 2 and 0 the request ends up with the rectangle or font from
  // page 0.
  for (size_t page = record->pages.size(); page-- > 0;)
    for (auto& o : record->pages[page]) {
      if (request.byObjectName ? !SameName(o->name, wanted)
                               : (o->type != kRecordActive || !SameName(o->variable, wanted)))
        continue;
      // Counted for every match, even where the operation then does nothing, so the caller can
      // tell an unknown name from a request without effect.
      ++request.matched;
      // Kept because the operation may move the object: both its old and its new place must be
      // drawn again, or its old picture would stay behind.
      const ObjectRect before = o->rect;
      switch (request.operation) {
        // A live object is told directly; one without a runtime gets the hidden flag in its record
        // instead.
        case kObjectSetVisible:
          // The form is drawn again whole once the request is done.
          if (o->runtime) o->runtime->SetHidden(!request.visible, true);
          else o->flags = uint8_t(request.visible ? o->flags & ~kRecordFlagHidden : o->flags | kRecordFlagHidden);
          redraw = true;
          break;
        case kObjectSetFormat: o->format = NameOf(request.text); break;
        case kObjectSetOption: o->extra = request.option, redraw = true; break;
        case kObjectSetWords: o->alignment = request.words[0], o->borderStyle = request.words[1]; break;
        case kObjectSetDragDrop:
          // The drag-and-drop record is optional and is made on the first request, before its drop
          // mark can be written.
          if (!o->dragDrop) o->dragDrop.emplace();
          o->draggable = request.words[0] != 0;
          o->dragDrop->dropArea = request.words[1] != 0 ? 1 : 0;
          break;
        case kObjectGetFont:
          request.font = o->font, request.size = o->size, request.style = o->style, request.color = o->foreColor;
          break;
        case kObjectSetFont:
          o->font = request.font, o->size = request.size, o->style = request.style;
          o->foreColor = request.color, redraw = true;
          break;
        case kObjectGetRect:
          request.rect = TbRect{o->rect.top, o->rect.left, o->rect.bottom, o->rect.right};
          break;
        case kObjectSetRect: {
          const ObjectRect old = o->rect;
          o->rect = ObjectRect{request.rect.top, request.rect.left, request.rect.bottom, request.rect.right};
          // A plug-in's area is told, so that its panel follows the rectangle.
          if (o->runtime && old != o->rect) o->runtime->CheckMoved();
          redraw = true;
          break;
        }
        // A limit of 1 picks the maximum, any other number the minimum. The chosen one is emptied
        // before it is filled, so nothing of its earlier setting remains, and the opposite limit
        // is left alone.
        case kObjectSetLimit: {
          if (o->type != kRecordActive || o->kind != kActiveEnterable) break;
          if (!o->entry) o->entry = EntryControls{};
          EntryLimit& limit = request.limit == 1 ? o->entry->maximum : o->entry->minimum;
          limit = EntryLimit{};
          limit.kind = request.limitKind;
          limit.real = request.limitValue;
          limit.day = request.day, limit.month = request.month, limit.year = request.year;
          break;
        }
        case kObjectSetFilter:
          if (o->type == kRecordActive && o->kind == kActiveEnterable) {
            if (!o->entry) o->entry = EntryControls{};
            o->entryFormat = NameOf(request.text);
          }
          break;
        case kObjectInvalidate: redraw = true; break;
        case kObjectSetResizing: o->resizing = request.option; break;
        case kObjectMoveSplitter:
          // The first word carries the wanted move in, the second carries the answer of
          // MoveSplitterBy back; for an object that is no splitter the second word keeps what the
          // caller put there.
          if (IsSplitterRecord(*o)) request.words[1] = MoveSplitterBy(*this, *o, request.words[0]);
          break;
        case kObjectSetColumnPopup:
          // The second word becomes 1 on success and is otherwise left as it came.
          if (SetColumnPopup(*o, request)) request.words[1] = 1;
          break;
        case kObjectSetLanguage:
          redraw = o->languageId != request.language;
          o->languageId = request.language;
          break;
      }
      if (redraw) InvalidateFormRect(before), InvalidateFormRect(o->rect);
    }
  if (redraw) Redraw();
}

// Takes the text from the editor while there is one, and otherwise from the control's entered
// text. Null means no focused control, an empty text or no memory. The handle is a new one and the
// caller's to dispose of, as ReplaceCurrentSelection does.
TbHandle saisierec::CurrentText() {
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  if (!control) return nullptr;
  std::string text;
  if (VFrameTextEdit* editor = control->GetTextEditor()) {
    VText chars;
    editor->GetText(chars, 0, -1);
    text = ObjectTextFromString(control->GetRecord()->languageId, chars, 32767);
  } else {
    text = control->EnteredText();
  }
  if (text.empty()) return nullptr;
  TbHandle handle = TbNewHandle(int32_t(text.size()));
  if (handle) std::memcpy(*handle, text.data(), text.size());
  return handle;
}

void saisierec::SelectCurrentText(int32_t start, int32_t end) {
  if (auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject())) control->SetEntrySelection(start, end);
}

bool saisierec::CurrentSelection(int32_t* start, int32_t* end) {
  *start = *end = 0;
  // Both ends were set to 0 beforehand, so a caller that ignores the false answer still reads an
  // empty selection at the start.
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  return control && control->GetEntrySelection(start, end);
}

bool saisierec::ReplaceCurrentSelection(const unsigned char* text) {
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  int32_t start = 0, end = 0;
  if (!control || !control->GetEntrySelection(&start, &end)) return false;
  TbHandle current = CurrentText();
  // CurrentText gives null for an empty field, which here just means that the new text goes into
  // an empty string.
  std::string entered = current ? std::string(*current, size_t(TbGetHandleSize(current))) : std::string();
  if (current) TbDisposeHandle(current);
  // The ends may come in either order and are held within the text. With "abcde", a selection from
  // 4 to 2 and the new text "XY", from is 2 and to is 4, which gives "abXYe".
  const size_t from = size_t(std::clamp<int32_t>(std::min(start, end), 0, int32_t(entered.size())));
  const size_t to = size_t(std::clamp<int32_t>(std::max(start, end), int32_t(from), int32_t(entered.size())));
  entered.replace(from, to - from, reinterpret_cast<const char*>(text + 1), text[0]);
  control->SetEditedText(entered);
  // The caret lands behind the inserted text: in the same example at 2 + 2 = 4, just before the
  // "e".
  const int32_t caret = int32_t(from) + text[0];
  control->SetEntrySelection(caret, caret);
  return true;
}

// Reads 0, meaning no edit command is possible, when the focus is not in a field with an open
// editor.
int32_t saisierec::CurrentEditState() {
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  VFrameTextEdit* editor = control ? control->GetTextEditor() : nullptr;
  return editor ? editor->GetEditState() : 0;
}

// Each item asks for its own state bit, so that a menu drawn before the text changed does nothing.
bool saisierec::CurrentEditCommand(int16_t item) {
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  VFrameTextEdit* editor = control ? control->GetTextEditor() : nullptr;
  // An item without a state bit gives 0 and is refused before the editor is asked.
  const int32_t needed = DialogEditStateFor(item);
  return editor && needed && (editor->GetEditState() & needed) && editor->SendMessage(nullptr, item, 0) == 1;
}

void saisierec::CurrentObjectName(unsigned char* name) {
  // Emptied first, so that without a focus the caller reads an empty name and not what the buffer
  // held before.
  name[0] = 0;
  if (VFormObject* o = GetFocusObject()) CopyName(o->GetRecord()->variable, name);
}

// Escape presses the cancelling button, Return in an entry area the default button (which stores the
// field as it accepts), and so does Return on a closed choice list (an open one takes it as its
// choice) and on a hierarchical list (a choice among its lines); a focused button answers Return itself.
bool saisierec::PressKeyButton(uint8_t character) {
  constexpr uint8_t kEscape = 27, kReturn = 13;
  // Escape is settled here whatever has the focus; the cases below concern Return alone.
  if (character == kEscape) return PressButtonWithAction(*this, kActionCancel);
  if (character != kReturn) return false;
  if (auto* list = dynamic_cast<VFormObject_ChoiceList*>(GetFocusObject()))
    return !list->IsOpen() && PressDefaultButton(*this);
  if (dynamic_cast<VFormObject_List*>(GetFocusObject())) return PressDefaultButton(*this);
  return PressDefaultButtonFromEntry(*this);
}

namespace {

saisierec* NewForm(DialogContext* owner) { return new saisierec(owner); }
void DeleteForm(saisierec* form) { delete form; }
DialogFormFields* FieldsOf(saisierec* form) { return &form->Fields(); }
int16_t LoadDialogForm(saisierec* form, int16_t formId, int16_t methodId, int16_t* resourceFile) {
  return form->Load(formId, methodId, resourceFile);
}
bool HasForm(saisierec* form) { return form->GetForm() != nullptr; }

void Geometry(saisierec* form, DialogFormGeometry* out) {
  *out = DialogFormGeometry{};
  const FormRecord* record = form->GetForm();
  if (!record) return;
  // A size that is negative in the record is reported as 0. The objects' own extent is given
  // separately, by GetFormSize.
  out->width = record->width > 0 ? record->width : 0;
  out->height = record->height > 0 ? record->height : 0;
  form->GetFormSize(&out->objectsWidth, &out->objectsHeight);
  // A side counts as fixed when its minimum and maximum are equal, which includes both being 0.
  out->fixedWidth = record->minWidth == record->maxWidth;
  out->fixedHeight = record->minHeight == record->maxHeight;
  out->hasSizeLimits = HasSizeLimits(*form);
  out->minWidth = record->minWidth;
  out->maxWidth = record->maxWidth;
  out->minHeight = record->minHeight;
  out->maxHeight = record->maxHeight;
  // A title may show the dialog's variables, and be an item of a string list.
  ToPString(record->title, out->title);
  // Expanded in place; 255 is the longest text a single length byte can count.
  ExpandPStringReferences(out->title, 255, FormTextSources(*form), true);
}

void Attach(saisierec* form, TbWindowPtr window) { form->AttachWindow(window); }
bool SendEvent(saisierec* form, TbEventRecord* event) { return event && form->HandleEvent(*event); }
bool Focus(saisierec* form, const unsigned char* name) { return form->FocusByName(name); }
bool HasFocus(saisierec* form) { return form->GetFocusObject() != nullptr; }
int16_t Page(saisierec* form) { return form->GetCurrentPage(); }
void MenuBar(saisierec*) {}
VQ9Variables* NewTable() { return new DialogVariableTable; }
void Retain(VQ9Variables* table) {
  if (table) table->Retain();
}
void Release(VQ9Variables* table) {
  if (table) table->Release();
}

// Without a table the value is still given a tag, so a caller that reads it despite the false
// answer finds it undefined.
bool GetVariable(VQ9Variables* table, const unsigned char* name, LangValue* value) {
  if (!table) {
    value->tag = kLangUndefined;
    return false;
  }
  return table->GetVariable(name, *value);
}

bool SetVariable(VQ9Variables* table, const unsigned char* name, const LangValue* value) {
  if (!table || !table->SetVariable(name, value)) return false;
  // Marked even if the new value equals the old one. ShowChanges then reloads the variable's
  // object although it may have the focus, which replaces what was being typed.
  if (auto* dialog = dynamic_cast<DialogVariableTable*>(table)) dialog->FlagsOf(name) |= kVariableChangedBit;
  return true;
}

bool ChangeFlags(VQ9Variables* table, const unsigned char* name, uint16_t clear, uint16_t set, bool markChange) {
  int32_t position = 0;
  // Flags are changed only for a variable that exists, so a mistyped name leaves no entry behind.
  if (!table || !table->FindVariable(name, &position)) return false;
  auto* dialog = dynamic_cast<DialogVariableTable*>(table);
  if (!dialog) return true;  // a process table keeps no dialog flags
  uint16_t& flags = dialog->FlagsOf(name);
  const uint16_t old = flags;
  // Bits are cleared before others are set, so a bit named in both ends up set.
  flags = uint16_t((flags & ~clear) | set);
  if (markChange && flags != old) flags |= kVariableChangedBit;
  return true;
}

void Sort(LangValue* value, bool ascending) { SortOneArray(*value, ascending ? 1 : 0); }
void Title(saisierec* form, const unsigned char* name, bool byName, const unsigned char* title) {
  form->SetObjectsTitle(name, byName, title);
}
void Enterable(saisierec* form, const unsigned char* name, bool enterable) {
  form->SetObjectsEnterable(name, enterable);
}
void Objects(saisierec* form, const unsigned char* name, DialogObjectRequest* request) {
  form->ChangeObjects(name, *request);
}
TbHandle CurrentTextOf(saisierec* form) { return form->CurrentText(); }
void SelectText(saisierec* form, int32_t start, int32_t end) { form->SelectCurrentText(start, end); }
bool SelectionOf(saisierec* form, int32_t* start, int32_t* end) { return form->CurrentSelection(start, end); }
bool ReplaceSelection(saisierec* form, const unsigned char* text) { return form->ReplaceCurrentSelection(text); }
void CurrentName(saisierec* form, unsigned char* name) { form->CurrentObjectName(name); }
int32_t EditStateOf(saisierec* form) { return form->CurrentEditState(); }
bool EditCommandOn(saisierec* form, int16_t item) { return form->CurrentEditCommand(item); }
bool FlagsOfVariable(VQ9Variables* table, const unsigned char* name, uint16_t* flags) {
  *flags = 0;
  LangValue value;
  // The value itself is not used; reading it only tells whether the variable exists.
  if (!table || !GetVariable(table, name, &value)) return false;
  if (auto* dialogTable = dynamic_cast<DialogVariableTable*>(table)) *flags = dialogTable->Flags(name);
  return true;
}

void DisablePage(saisierec* form, int16_t page, bool disabled) { form->DisablePage(page, disabled); }

}  // namespace

// One constant table, made at the first call and shared by all callers. The entries are named in
// the order in which DialogFormServices declares them, which C++ requires, so a new one has to go
// in at its declared place.
const DialogFormServices& DialogFormTable() {
  static const DialogFormServices table = {
      .newFormContext = NewForm,
      .deleteFormContext = DeleteForm,
      .fields = FieldsOf,
      .loadForm = LoadDialogForm,
      .hasForm = HasForm,
      .geometry = Geometry,
      .attachWindow = Attach,
      .sendFormEvent = SendEvent,
      .focusObject = Focus,
      .hasFocusObject = HasFocus,
      .currentPage = Page,
      .updateMenuBar = MenuBar,
      .newVariableTable = NewTable,
      .retainVariables = Retain,
      .releaseVariables = Release,
      .getVariable = GetVariable,
      .setVariable = SetVariable,
      .changeVariableFlags = ChangeFlags,
      .sortArray = Sort,
      .setObjectsEnterable = Enterable,
      .setObjectTitle = Title,
      .objectsByName = Objects,
      .currentText = CurrentTextOf,
      .selectCurrentText = SelectText,
      .currentSelection = SelectionOf,
      .replaceCurrentSelection = ReplaceSelection,
      .currentObjectName = CurrentName,
      .variableFlags = FlagsOfVariable,
      .setPageDisabled = DisablePage,
      .editState = EditStateOf,
      .editCommand = EditCommandOn,
      .dropElement = [](saisierec* form) { return form->GetDropRecord().element; },
  };
  return table;
}
