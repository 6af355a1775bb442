#include "app/dataentry/RecordEntryWindow.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/dataentry/BrowserEntryServices.h"
#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryShellServices.h"
#include "app/dataentry/EntryShortcutKeys.h"
#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/SubformRecords.h"
#include "app/dataentry/SubrecordLookup.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/ProcessWindowStack.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/views/ClipboardWindow.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/values/PStrings.h"

namespace {

// The function keys come as one character with the key's code; F1's code is the help key's.
constexpr uint8_t kFunctionKeyCharacter = 0x10;
constexpr int16_t kHelpKeyCode = 0x7A;

constexpr uint32_t kSleepTicks = 5;
constexpr uint8_t kKeyReturn = 13;
constexpr int16_t kWindowLeft = 60;
constexpr int16_t kWindowTop = 60;
// A menu choice carries its menu in the high word; below it lies no item.
constexpr int32_t kFirstMenuChoice = 0x10000;

// A press in the entry window's content: the palette's buttons and the objects under the point.
void HandleEntryClick(RecordEntryContext& context, VClic& clic) {
  if (VFormWindow* formWindow = context.FindWindow()) formWindow->HandleClick(clic);
}

// A press: the bar's choice, the close box, the size box or the form's content.
void HandleEntryMouseDown(RecordEntryContext& context, VFormWindow& formWindow, TbEventRecord& event) {
  TbWindowPtr window = formWindow.GetMacWindow();
  int32_t choice = 0;
  if (SelectMenuFromEvent(event, &choice)) {
    HandleEntryMenu(context, event, choice);  // the bar's choice runs in this process
    return;
  }
  TbWindowPtr under = nullptr;
  const int16_t part = TbFindWindow(event.where, &under);
  if (under != window) {
    // The clipboard window or the table chooser, when this process holds it.
    if (!Installed<EntryShellServices>().takeWindowEvent(event)) TakeClipboardWindowPress(event);
    return;
  }
  if (part == kTbInGoAway) {
    if (TbTrackGoAway(window, event.where)) context.EndWith(kEntryActionCancel);
  } else if (part == kTbInDrag) {
    if (TbFrontWindow() != window) SelectWindowForProcess(window);
    DragEntryWindow(formWindow, event.where);
  } else if (part == kTbInGrow || part == kTbInZoomIn || part == kTbInZoomOut) {
    const EntryWindowLimits limits = GetEntryWindowLimits(context);
    if (part == kTbInGrow) GrowEntryWindow(formWindow, event.where, limits);
    else ZoomEntryWindow(formWindow, event.where, part, limits);
    ResizeEntryContent(context, formWindow, context.ContentSize(), false, false, &context.ResizePending());
    PaintWindowUpdate(&formWindow);
  } else if (part == kTbInContent) {
    // A click brings the window forward, as a press on its title bar does.
    if (TbFrontWindow() != window) SelectWindowForProcess(window);
    VClic clic(event, window);
    clic.CountClicks();
    HandleEntryClick(context, clic);
  }
}

// A key: the menu key, an object the key presses, else the form's focus.
void HandleEntryKey(RecordEntryContext& context, VFormWindow& formWindow, TbEventRecord& event) {
  if (event.what == kTbKeyDown &&
      HandleHelpKey(context, uint8_t(event.message & 0xFF), int16_t((event.message >> 8) & 0xFF)))
    return;
  if (event.what == kTbKeyDown || event.what == kTbAutoKey)
    if (HandleEntryMenu(context, event, MenuKeyFromEvent(&event))) return;
  if (PressShortcutObject(context, event)) return;
  VKeySwitch key(event, 0);
  formWindow.HandleKey(key);
}

VFormObject_Control* DefaultButtonOf(VFormContext& context) {
  for (VFormObject* o : context.CurrentObjects()) {
    auto* control = dynamic_cast<VFormObject_Control*>(o);
    const RuntimeObjectRecord& r = *o->GetRecord();
    if (control && r.type == kRecordActive && r.kind == kActiveDefaultButton && !r.IsHidden() && !control->IsDisabled())
      return control;
  }
  return nullptr;
}

}  // namespace

bool IsHelpKey(uint8_t character, int16_t keyCode) {
  return character == kFunctionKeyCharacter && keyCode == kHelpKeyCode;
}

bool HandleHelpKey(RecordEntryContext& context, uint8_t character, int16_t keyCode) {
  if (context.DialogMode() || !IsHelpKey(character, keyCode)) return false;
  Installed<EntryShellServices>().openContextHelp(GetFormHelpNumber(&context));
  return true;
}

bool PressShortcutObject(RecordEntryContext& context, const TbEventRecord& event) {
  if (event.what != kTbKeyDown && event.what != kTbAutoKey) return false;
  const uint8_t character = uint8_t(event.message & 0xFF);
  const uint8_t keyCode = uint8_t((event.message >> 8) & 0xFF);
  const VFormListContext* rows = EntryCurrentChild(context);
  if (rows && rows->EnteredRow() >= 0) return false;
  // The database's own keys, as its properties set them.
  const ShortcutKeys& keys = EntryShortcutKeys();
  if (IsShortcutKey(keys.cancel, character, keyCode, event.modifiers, true))
    return event.what == kTbKeyDown && PressButtonWithAction(context, kActionCancel);
  if (IsShortcutKey(keys.addSubrecord, character, keyCode, event.modifiers) && FocusSubformList(context))
    return event.what == kTbKeyDown && RunFocusListAction(context, kListActionAddRow);
  const bool accept = IsShortcutKey(keys.accept, character, keyCode, event.modifiers);
  if (!accept && (character != kKeyReturn || (event.modifiers & (kTbCmdKey | kTbShiftKey | kTbOptionKey))))
    return false;
  VFormObject* focus = context.GetFocusObject();
  const RuntimeObjectRecord* r = focus ? focus->GetRecord() : nullptr;
  auto* focusControl = dynamic_cast<VFormObject_Control*>(focus);
  if (r && r->type == kRecordActive && (r->kind == kActiveButton || r->kind == kActiveDefaultButton) && focusControl) {
    focusControl->DoPress();
    return true;
  }
  if (r && r->type == kRecordActive && r->kind == kActivePluginArea) return false;
  if (!accept && focus && !focus->IsFormKey(kFormKeyReturn)) return false;
  if (auto* list = dynamic_cast<VFormObject_ChoiceList*>(focus); list && list->IsOpen()) return false;
  VFormObject_Control* button = DefaultButtonOf(context);
  if (!button) return false;
  // Leaving the area being typed in stores its value; a refusal keeps the focus there.
  if (GoToObject(context, button, kFocusByClick) && context.GetFocusObject() == button) button->DoPress();
  return true;
}

bool SelectMenuFromEvent(const TbEventRecord& event, int32_t* choice) {
  *choice = 0;
  return MenuBarClick(&event, choice);
}

// Every item, of the process's bar or of the form's own after it, is run by the program's handler in
// this process (the edit items on the entry's focus object).
bool HandleEntryMenu(RecordEntryContext& context, const TbEventRecord&, int32_t choice) {
  // The low word alone is no item of a menu.
  if (choice < kFirstMenuChoice) return false;
  // An item's method reads as modified only what changes from now on; the edit items act on the
  // focus object's text and leave the marks.
  if (!context.QueryMode() && !context.DialogMode() && EntryEditItemOf(choice) == 0)
    ClearModifiedMarks(0, nullptr, &context);
  return ShellMenuChoice(choice);
}

namespace {

// The toolbox's activation (kind 8, given to the window in front) is a real one; the window layer's
// notice (kind 38) only moves the keys. Either for another entry window of the process goes to
// that entry.
bool HandleEntryActivation(RecordEntryContext& context, TbWindowPtr window, TbEventRecord& event) {
  TbWindowPtr target = TbWindowFromMessage(event.message);
  if (target != window) {
    RecordEntryContext* other = EntryShownInWindow(context.Process(), target);
    return other && other != &context && DispatchEntryEvent(*other, event);
  }
  context.ActivateEntry((event.modifiers & kTbActiveFlag) != 0, event.what == kTbActivateEvt);
  EntryIdleStep(context);
  return true;
}

bool HandleEntryEvent(RecordEntryContext& context, TbEventRecord& event) {
  VFormWindow* shown = context.FindWindow();
  if (!shown) return false;
  VFormWindow& formWindow = *shown;
  TbWindowPtr window = formWindow.GetMacWindow();
  // The bar's items, the edit menu's among them, follow the focus before a press or a key reaches them.
  if (event.what == kTbMouseDown || event.what == kTbKeyDown || event.what == kTbAutoKey) context.UpdateCommandStates();
  switch (event.what) {
    case kTbMouseDown:
      HandleEntryMouseDown(context, formWindow, event);
      return true;
    case kTbMouseUp: {
      VClic clic(event, window);
      formWindow.HandleClick(clic);
      return true;
    }
    case kTbKeyDown:
    case kTbAutoKey:
      HandleEntryKey(context, formWindow, event);
      return true;
    case kTbWheelEvent: {
      TbWindowPtr under = nullptr;
      TbFindWindow(event.where, &under);
      if (under != window) return false;
      VClic clic(event, window);
      formWindow.RouteWheel(clic);
      return true;
    }
    case kTbActivateEvt:
    case kEventActivationNotice:
      return HandleEntryActivation(context, window, event);
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event.message) == window) {
        // The windows menu may have sized the window from outside: the form follows before it is drawn.
        formWindow.UpdateGlobalPosition(false);
        ResizeEntryContent(context, formWindow, context.ContentSize(), false, false, &context.ResizePending());
        PaintWindowUpdate(&formWindow);
      } else {
        UpdateOtherWindow(TbWindowFromMessage(event.message));
      }
      return true;
    default: return false;
  }
}

}  // namespace

bool DispatchEntryEvent(RecordEntryContext& context, TbEventRecord& event) {
  context.SetHeldPrinter(Installed<EntryShellServices>().holdsPrinter());
  const bool handled = HandleEntryEvent(context, event);
  // A method of the event may have sent the focus elsewhere, or back to where it was.
  if (context.FindWindow()) ApplyFocusRequest(context, event);
  return handled;
}

void EntryIdleStep(RecordEntryContext& context) {
  LanguageTask* task = CurrentLanguageTask();
  if (!task || !task->redrawRequested || context.DialogMode()) return;
  if (RunningEntryOfProcess(context.Process()) != &context) return;
  ClearModifiedMarks(0, nullptr, &context);
  if (VFormWindow* formWindow = context.FindWindow()) {
    formWindow->Invalidate(kRedrawLater);
    PaintWindowUpdate(formWindow);
  }
  task->redrawRequested = 0;
}

namespace {

// The window's global content rectangle: the user's stored place of the form's window, else the
// form's size at the usual place inside the program's frame, brought within the form's limits.
TbRect EntryWindowBounds(const RecordEntryContext& context) {
  const int16_t formNumber = context.GetForm()->formNumber;
  MakeEntryWindowPositions(formNumber);
  TbRect bounds{};
  if (ReadEntryWindowPosition(formNumber, EntryPositionUser(), &bounds)) return bounds;
  int16_t width = 0, height = 0;
  context.GetFormSize(&width, &height);
  const TbPoint at = EntryWindowPlace(kWindowLeft, kWindowTop);
  return TbRect{at.v, at.h, int16_t(at.v + std::max<int16_t>(height, 1)), int16_t(at.h + std::max<int16_t>(width, 1))};
}

// The form laid out for the window's first size, without form event 29.
void StartEntryGeometry(RecordEntryContext& context, VFormWindow& formWindow) {
  int16_t width = 0, height = 0;
  context.GetFormSize(&width, &height);
  const int16_t contentWidth = int16_t(width - context.GetContentLeft());
  context.ContentSize() = EntryContentSize{contentWidth, height, contentWidth, height};
  FitEntryWindow(context, formWindow);
  bool unused = false;
  ResizeEntryContent(context, formWindow, context.ContentSize(), false, false, &unused);
  context.Slides().CollectSlides(context);  // the values the splitters are shown with
}

// The splitters a method gave an offset move by it at the end of the event.
void ApplyMethodSlides(RecordEntryContext& context, VFormWindow& formWindow) {
  context.Slides().CollectSlides(context);
  if (context.Slides().GetCount() == 0) return;
  context.Slides().ApplyPendingSlides(context);
  PaintWindowUpdate(&formWindow);
}

}  // namespace

// Another window's update is answered by its own handler, or it would come back at every wait.
void UpdateOtherWindow(TbWindowPtr window) {
  WindowEntry entry{};
  const bool handled = GetWindowEntry(window, &entry) && entry.updateHandler;
  if (!handled && SendUpdateToKindWindow(window)) return;
  BeginWindowUpdate(window);
  if (handled) entry.updateHandler(window, entry.updateData);
  EndWindowUpdate(window);
}

void TellEntryNotice(const std::string& notice) {
  if (notice.empty() || !AlertsAllowed()) return;
  unsigned char text[256];
  text[0] = uint8_t(std::min<size_t>(notice.size(), 255));
  std::copy_n(notice.begin(), text[0], text + 1);
  ShowAttentionAlert(text);
}

namespace {

// A window left more than this far to the left of the screen is parked out of sight.
constexpr int16_t kParkedLeft = -5000;
constexpr int16_t kParkedShift = 10000;

// Windows an entry is shown in now: a second entry of the process opens a window of its own.
std::vector<TbWindowPtr>& WindowsInEntry() { return CurrentDataEntryState().entryWindows; }

}  // namespace

TbWindowPtr FindEntryWindow() {
  const LanguageTask* task = CurrentLanguageTask();
  TbWindowPtr window = task ? task->currentWindow : nullptr;
  if (!window || !TbIsWindow(window) || FindStackedWindow(window) == 0) return nullptr;
  const auto& busy = WindowsInEntry();
  if (std::find(busy.begin(), busy.end(), window) != busy.end()) return nullptr;
  TbRect place{};
  TbGetWindowContentRect(window, &place);
  if (place.left < kParkedLeft)
    TbMoveWindow(window, int16_t(place.left + kParkedShift), int16_t(place.top + kParkedShift), false);
  if (!TbIsWindowVisible(window)) TbShowWindow(window);
  return window;
}

namespace {

// While it lives the window shows an entry.
class WindowInEntry {
 public:
  explicit WindowInEntry(TbWindowPtr window) : fWindow(window) { WindowsInEntry().push_back(window); }
  ~WindowInEntry() {
    auto& busy = WindowsInEntry();
    busy.erase(std::remove(busy.begin(), busy.end(), fWindow), busy.end());
  }
  WindowInEntry(const WindowInEntry&) = delete;
  WindowInEntry& operator=(const WindowInEntry&) = delete;

 private:
  TbWindowPtr fWindow;
};

// A window of the entry's own is titled as a list's is: the form's title, else the name of the
// table's input form it shows (a subrecord's or a dialog's form has no such name).
std::string EntryWindowTitle(const RecordEntryContext& context) {
  const FormRecord* form = context.GetForm();
  if (form && !form->title.empty()) return form->title;
  if (context.SubrecordMode() || context.DialogMode()) return std::string();
  return TableInputFormName(context.EntryTable());
}

// The entry on the process's events until it ends, in the window the process opened for it or else
// in one of its own; whether it was accepted.
bool RunEntry(RecordEntryContext& context) {
  if (Installed<BrowserEntryServices>().servesBrowser()) {
    // A browser's entry has no window: its page is the form, its posts the entry's events.
    if (!context.Open()) return false;
    return Installed<BrowserEntryServices>().enterInBrowser(context);
  }
  context.ShowNavigator();
  if (!context.Open()) return false;
  TbWindowPtr own = FindEntryWindow();
  TbWindowPtr window = own;
  if (!window) {
    const TbRect bounds = EntryWindowBounds(context);
    unsigned char name[256];
    ToPString(EntryWindowTitle(context), name);
    window = TbNewCWindow(nullptr, &bounds, name, true, kEntryWindowProc, kTbInFrontOfAll, true, 0);
    if (!window) return false;
    RegisterWindowKind(window, kProcessWindowKind);
  }
  bool accepted = false;
  const WindowLoopHold hold(window, !own);
  {
    WindowInEntry inEntry(window);
    VFormWindow formWindow(window, &context);
    StartEntryGeometry(context, formWindow);
    context.EnterEntryContext();
    PaintWindowUpdate(&formWindow);
    TellEntryNotice(context.Notice());  // the record-in-use text of a record opened read-only
    for (;;) {
      // Closed by another process, the entry ends as a cancel.
      if (ProcessBeingStopped() || hold.ClosePending()) {
        context.EndWith(kEntryActionCancel);
        FinishEntryStep(context);
        break;
      }
      TbEventRecord event{};
      if (WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks) && !RouteEventToDialog(&event)) {
        const std::string before = context.Notice();
        const int32_t refusals = context.Refusals();
        DispatchEntryEvent(context, event);
        if (std::exchange(context.ResizePending(), false)) context.SendFormEvent(nullptr, kEventResize, 0);
        ApplyMethodSlides(context, formWindow);
        // A value refused as the area was left says why at once.
        if (!context.Done() && (context.Notice() != before || context.Refusals() != refusals))
          TellEntryNotice(context.Notice());
      } else {
        EntryIdleStep(context);
      }
      if (!context.Done()) continue;
      TellPluginAreasBeforeClosing(context);
      const bool cancelled = context.Cancelled();
      if (FinishEntryStep(context)) {
        // A chain of new records goes on in the same window.
        if (!cancelled && context.NextNewRecordOfChain()) {
          PaintWindowUpdate(&formWindow);
          continue;
        }
        accepted = !cancelled && context.EndAction() != 0;
        break;
      }
      // The entry goes on: a refused save says why, a move shows the other record.
      TellEntryNotice(context.Notice());
      PaintWindowUpdate(&formWindow);
    }
    SaveEntryWindowPosition(context.GetForm()->formNumber, formWindow);
    context.LeaveEntryContext();
  }
  // The process's own window stays, drawn again without the form, unless it was closed meanwhile.
  if (own && !hold.ClosePending()) RedrawWindowContent(own);
  return accepted;
}

}  // namespace

bool EnterRecordWithForm(std::unique_ptr<FormRecord> form, int16_t table, int32_t record, bool modifiable,
                         std::function<void()> prepare, std::function<void(int32_t)> chain) {
  if (!form) return false;
  RecordEntryContext context(table, record, modifiable);
  context.SetRecordPreparation(std::move(prepare));
  if (record == kNewRecord) context.SetNewRecordChain(std::move(chain));
  context.SetForm(std::move(form), table);
  return RunEntry(context);
}

bool EnterSubrecordWithForm(std::unique_ptr<FormRecord> form, int16_t table, TbHandle subtable, TbHandle subrecord,
                            bool modifiable) {
  if (!form || !subtable || !subrecord) return false;
  RecordEntryContext context(table, 0, modifiable);
  context.SetSubrecord(subtable, subrecord);
  context.SetForm(std::move(form), table);
  return RunEntry(context);
}

bool EnterRecordAsDialog(std::unique_ptr<FormRecord> form, int16_t table, int32_t record) {
  if (!form) return false;
  RecordEntryContext context(table, record, false);
  context.SetDialogMode();
  context.SetForm(std::move(form), table);
  return RunEntry(context);
}

bool EnterSearchValuesWithForm(std::unique_ptr<FormRecord> form, int16_t table, std::vector<FormSearchValue>* values) {
  values->clear();
  if (!form) return false;
  bool accepted = false;
  {
    RecordEntryContext context(table, kNewRecord, true);
    context.SetQueryMode();
    context.SetForm(std::move(form), table);
    accepted = RunEntry(context);
    if (accepted)
      for (const auto& [field, value] : context.SearchValues()) values->push_back(value);
  }
  // The new record the form was shown on is no record to keep.
  UnloadCurrentRecord(table);
  return accepted;
}

int16_t FormIndexOf(const FormReference& reference) {
  if (reference.table == 0 || reference.formNumber == 0) return 0;
  const std::vector<TableFormEntry> forms = TableForms(reference.table);
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i].formNumber == reference.formNumber) return int16_t(i + 1);
  return 0;
}

namespace {

const FormReference& ChosenForm(int16_t table, TableFormRole role) {
  const TableCommandState& state = CommandState().Table(table);
  return role == TableFormRole::kInput ? state.inputForm : state.outputForm;
}

}  // namespace

std::string TableChosenFormName(int16_t table, TableFormRole role) {
  int32_t input = -1, output = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, &input, &output);
  const FormReference& chosen = ChosenForm(table, role);
  if (chosen.formNumber != 0) {
    // Found by its number, renamed or not; one gone from the list keeps its name, which then loads
    // nothing.
    const int16_t index = FormIndexOf(chosen);
    return index > 0 && size_t(index) <= forms.size() ? forms[size_t(index - 1)].name : chosen.name;
  }
  if (forms.empty()) return std::string();
  const int32_t named = role == TableFormRole::kInput ? input : output;
  return forms[size_t(named >= 0 ? named : 0)].name;
}

std::string TableInputFormName(int16_t table) { return TableChosenFormName(table, TableFormRole::kInput); }

int16_t LoadTableChosenForm(int16_t table, TableFormRole role, std::unique_ptr<FormRecord>* form) {
  form->reset();
  const std::string name = TableChosenFormName(table, role);
  if (name.empty()) return kFormNotFound;
  // The user's variant goes with the form the process chose, not with the table's default.
  const TableCommandState& state = CommandState().Table(table);
  const bool input = role == TableFormRole::kInput;
  const std::string userForm = ChosenForm(table, role).formNumber != 0
                                   ? (input ? state.inputFormText : state.outputFormText)
                                   : std::string();
  const int16_t err = LoadTableForm(table, name, form, userForm);
  return err == 0 && !*form ? kFormNotFound : err;
}

int16_t LoadTableInputForm(int16_t table, std::unique_ptr<FormRecord>* form) {
  return LoadTableChosenForm(table, TableFormRole::kInput, form);
}

int16_t EnterRecordWithInputForm(int16_t table, int32_t record, bool modifiable) {
  std::unique_ptr<FormRecord> form;
  if (LoadTableInputForm(table, &form) != 0) return -1;
  return EnterRecordWithForm(std::move(form), table, record, modifiable) ? 1 : 0;
}
