// InputFormWindow: the form is loaded in the process that shows it, so that its objects' methods
// would run in a language process, as a method's would. The window is placed at the top left of the
// frame's document area (screen coordinates: the client area's origin plus the area's offset).
// The form shows the table's first record in an entry: an accepted entry is saved on the server and
// shown again as stored, a cancelled one shown again as it was; closing drops what was not accepted.
// The table chooser of the process switches the window to another table: the record is saved first
// when the user agrees to, and the new table's form opens where the window stood. An entry a method
// runs is asked too, and keeps its table.
#include "app/shell/InputFormWindow.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "app/dataentry/EntryTableCommands.h"
#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/shell/AppShellState.h"
#include "app/shell/RuntimeMenuBars.h"
#include "design/formeditor/TableForms.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/TableChooser.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "language/callback/VTask.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ApplicationServices.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/ClipboardWindow.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"

namespace {

constexpr uint32_t kSlice = 4;
constexpr uint32_t kStack = 512 * 1024;
constexpr uint32_t kSleepTicks = 6;
constexpr int32_t kDefaultLeft = 40, kDefaultTop = 60;
constexpr std::chrono::seconds kCloseWait{5};
constexpr uint8_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
constexpr int16_t kUserMenuBar = 1;

InputFormState& Input() { return CurrentAppShellState().inputForm; }

// A system object made now knows the frame, which opened after the program's own was made.
void WindowPlace(int32_t* x, int32_t* y) {
  *x = kDefaultLeft;
  *y = kDefaultTop;
  VSystem system;
  TbRect client{}, area{};
  system.GetMainClientBounds(&client);
  if (client.right <= client.left) return;
  system.GetDocumentArea(ToolbarMargins{}, &area);
  // The window's title bar, drawn above the content placed here, stays inside the area too.
  *x = client.left + area.left;
  *y = client.top + area.top + FormMacWindow::TitleHeight();
}

// The first record of the table's whole selection, a new one when the table has none.
int32_t FirstRecord(int16_t table) {
  SelectEveryRecord(table);
  return SelectionSizeOf(table) > 0 ? GetSelectionRecordNumber(0, table) : kNewRecord;
}

// After an ended entry the form goes on: on the record as stored, or on the first one left when
// the record was deleted.
void ShowAgain(RecordEntryContext& context) {
  const int16_t table = context.EntryTable();
  if (!context.MoveEntryToRecord(context.RecordNumber())) context.MoveEntryToRecord(FirstRecord(table));
  context.Resume();
  TellEntryNotice(context.Notice());
}

// The windows menu sizes the window from outside: the form window and its view take the new size
// before they are drawn.
void FollowWindowSize(VFormWindow& window) {
  TbRect content{};
  TbGetWindowContentRect(window.GetMacWindow(), &content);
  const int32_t width = content.right - content.left, height = content.bottom - content.top;
  if (width != window.GetWidth() || height != window.GetHeight()) window.SetSize(width, height, kRedrawLater);
}

// A press on the window's close box released inside it.
bool ClosedByItsBox(TbWindowPtr window, const TbEventRecord& event) {
  TbWindowPtr under = nullptr;
  return TbFindWindow(event.where, &under) == kTbInGoAway && under == window && TbTrackGoAway(window, event.where);
}

// A press on the zoom box released inside it: the window goes between the user's size and the
// layer's standard state within the form's limits. The window is hidden while its view takes the
// new size, so that it comes back drawn whole.
bool ZoomedByItsBox(const RecordEntryContext& context, VFormWindow& window, const TbEventRecord& event) {
  TbWindowPtr under = nullptr;
  const int16_t part = TbFindWindow(event.where, &under);
  if (under != window.GetMacWindow() || (part != kTbInZoomIn && part != kTbInZoomOut)) return false;
  if (!ZoomEntryWindow(window, event.where, part, GetEntryWindowLimits(context))) return true;
  // The window read its new size back as it zoomed; its view is given it here.
  TbRect content{};
  TbGetWindowContentRect(window.GetMacWindow(), &content);
  const bool front = TbFrontWindow() == window.GetMacWindow();
  window.SetVisible(false);
  window.SetSize(content.right - content.left, content.bottom - content.top, kRedrawLater);
  window.SetVisible(true);
  if (front) TbSelectWindow(window.GetMacWindow());
  return true;
}

bool ChooserWindow(TbWindowPtr window) {
  const VTableChooser* chooser = TheTableChooser();
  return window && chooser && chooser->Window() == window;
}

void Dispatch(RecordEntryContext& context, VTask& task, VFormWindow& window, const TbEventRecord& event) {
  if (event.what == kTbUpdateEvt && TbWindowFromMessage(event.message) == window.GetMacWindow()) {
    FollowWindowSize(window);
    PaintWindowUpdate(&window);
    return;
  }
  // The table chooser this process opened from the bar draws itself.
  if (event.what == kTbUpdateEvt && ChooserWindow(TbWindowFromMessage(event.message))) {
    UpdateOtherWindow(TbWindowFromMessage(event.message));
    return;
  }
  // The bar's choices made over the form run in this process, the edit items as its focus allows.
  if (event.what == kTbMouseDown || event.what == kTbKeyDown || event.what == kTbAutoKey) context.UpdateCommandStates();
  if (event.what == kTbMouseDown && TakeMenuBarPress(&event)) {
    EntryFollowsMenuCommand();
    return;
  }
  if (event.what == kTbMouseDown && TakeClipboardWindowPress(event)) return;
  // A press on the table chooser, or a key while it is in front.
  if ((event.what == kTbMouseDown || event.what == kTbKeyDown || event.what == kTbAutoKey) && TakeTableChooserEvent(event))
    return;
  if (event.what == kTbMouseDown && ClosedByItsBox(window.GetMacWindow(), event)) {
    Input().closeAsked = true;  // the loop ends, and what was not accepted is dropped
    return;
  }
  if (event.what == kTbMouseDown && ZoomedByItsBox(context, window, event)) return;
  if (TakeMenuKey(&event)) {
    EntryFollowsMenuCommand();
    return;
  }
  if (event.what == kTbKeyDown) {
    const uint8_t character = uint8_t(event.message & 0xFF);
    // Enter accepts the record; the focus object's typed text is stored as it is saved.
    if (character == kKeyEnter) {
      context.EndWith(kEntryActionAccept);
      return;
    }
    if (character == kKeyReturn && PressDefaultButtonFromEntry(context)) return;
    // Escape presses the form's cancelling button, as in every other entry window.
    if (character == kKeyEscape && PressShortcutObject(context, event)) return;
  }
  DeliverTaskEvent(&task, event);
}

// The process has the user's bar and the form's own after it; the band shows them whenever its
// window is in front, and their choices run in this process.
void ShowFormMenuBars(int16_t formBar) {
  if (!StructureHasMenuBars()) return;
  InstallUserMenuBar(kUserMenuBar, false);
  if (formBar != 0) SetCurrentMenuBar(formBar);
}

// The record a table switched to shows: its current one, else the one at its selection's position
// (the first when the position lies outside), else the first of the whole table, else a new one.
int32_t RecordOfSwitchedTable(int16_t table) {
  if (const int32_t current = CurrentRecordOf(table); current >= 0) return current;
  const int32_t size = SelectionSizeOf(table);
  if (size <= 0) return FirstRecord(table);
  int32_t position = SelectionPositionOf(table);
  if (position < 0 || position >= size) {
    position = 0;
    SetSelectionPosition(table, position);
  }
  return GetSelectionRecordNumber(position, table);
}

// The form shown on the record until the window closes or the table chooser switched it (true then:
// the table and form to show next are in the state, and the window's place where it stood).
bool ShowFormOnRecord(VTask& task, int32_t record) {
  InputFormState& in = Input();
  RecordEntryContext context(in.table, record, true);
  int16_t error = 0;
  if (!context.LoadFormObjects(in.table, in.name, &error)) return false;
  auto window = std::make_unique<VFormWindow>(&task, &context, in.x, in.y, in.name.c_str(), true);
  if (!context.Open()) return false;
  in.context = &context;
  ShowFormMenuBars(in.menuBar);
  PaintWindowUpdate(window.get());
  TellEntryNotice(context.Notice());  // the record-in-use text of a record another holds
  TbEventRecord event{};
  // A quit stops the process through its record (the close's stop mark), after the exit method ran.
  while (!in.closeAsked && !in.switchAsked && !gCurrentTaskUser->fAbortRequested) {
    if (WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks)) {
      const std::string before = context.Notice();
      const int32_t refusals = context.Refusals();
      Dispatch(context, task, *window, event);
      if (in.switchAsked) break;
      // A value refused as the area was left says why at once, each time it is refused.
      if (!context.Done() && (context.Notice() != before || context.Refusals() != refusals))
        TellEntryNotice(context.Notice());
    }
    if (!context.Done()) continue;
    if (FinishEntryStep(context)) {
      ShowAgain(context);
    } else {
      TellEntryNotice(context.Notice());  // a refused save keeps what was typed
    }
    PaintWindowUpdate(window.get());
  }
  in.context = nullptr;
  const bool switched = in.switchAsked && !in.closeAsked && !gCurrentTaskUser->fAbortRequested;
  in.switchAsked = false;
  if (switched) {
    TbRect content{};
    TbGetWindowContentRect(window->GetMacWindow(), &content);
    in.x = content.left;
    in.y = content.top;
  }
  // What was typed and not accepted is dropped with the record, as an aborted entry is cancelled (a
  // switch saved it first, or found nothing changed).
  context.EndWith(kEntryActionCancel);
  FinishEntryStep(context);
  context.CloseForm();
  window.reset();
  ClearProcessMenuBars(CurrentProcessNumber());
  return switched;
}

void RunInputForm() {
  LanguageProcessStarted();
  // The entry works on the server through a connection of its own: its record lock goes with it.
  if (RecordsOnClient() && Installed<ClientRecordServices>().connectProcess() != 0) return;
  LanguageTaskScope scope;
  // The form's window is on the screen: methods its menu bar runs here may open windows and dialogs.
  CurrentLanguageTask()->interfaceFlag = 1;
  CurrentLanguageTask()->defaultTable = Input().table;
  VTask task(nullptr, 0, CurrentProcessNumber());  // the task of this process, which owns the window
  int32_t record = FirstRecord(Input().table);
  while (ShowFormOnRecord(task, record)) record = RecordOfSwitchedTable(Input().table);
  // The chooser belongs to the process that opened it: it goes with the window.
  if (const VTableChooser* chooser = TheTableChooser(); chooser && chooser->Owner() == CurrentProcessNumber())
    CloseTableChooser();
}

// The desktop's input form window, else an entry a method runs in the process: each shows one record in
// its input form.
bool EntryWindowOpen(int16_t process, bool* displayMode) {
  *displayMode = false;
  if ((process != Input().process || !Input().context) && !RunningEntryOfProcess(process)) return false;
  *displayMode = true;
  return true;
}

// An entry a method runs keeps its table: the method's command is on that table's record, and a
// default table changed under it would change what the method's next commands work on.
bool SwitchMethodEntryTable(RecordEntryContext& entry, int16_t table) {
  if (entry.EntryTable() == table) return true;
  unsigned char name[256];
  TableNameOf(entry.EntryTable(), name);
  TellEntryNotice("The entry of the table \"" + std::string(reinterpret_cast<const char*>(name + 1), name[0]) +
                  "\" stays on its table until it ends.");
  return false;
}

// The switch of the window to the table's chosen input form: refused (the window left as it was)
// while its entry ends, when the table has no form this user may open, when what was typed is not
// taken, or when the user keeps it unsaved.
bool SwitchEntryTable(int16_t process, int16_t table) {
  InputFormState& in = Input();
  if (process != in.process || !in.context) {
    RecordEntryContext* entry = RunningEntryOfProcess(process);
    return entry && SwitchMethodEntryTable(*entry, table);
  }
  if (in.context->Done()) return false;
  RecordEntryContext& context = *in.context;
  std::unique_ptr<FormRecord> loaded;
  const std::string name = TableChosenFormName(table, TableFormRole::kInput);
  if (name.empty() || LoadTableChosenForm(table, TableFormRole::kInput, &loaded) != 0) {
    unsigned char table_name[256];
    TableNameOf(table, table_name);
    TellEntryNotice("The table \"" + std::string(reinterpret_cast<const char*>(table_name + 1), table_name[0]) +
                    "\" has no input form to show.");
    return false;
  }
  TableFormEntry entry;
  int32_t input = -1, output = -1;
  for (const TableFormEntry& form : TableForms(table, &input, &output))
    if (form.name == name) entry = form;
  if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup)) {
    TellEntryNotice("The form " + name + " is for the members of a group this user is not in.");
    return false;
  }
  if (table == context.EntryTable() && name == in.name) return true;
  unsigned char tableName[256];
  TableNameOf(table, tableName);
  const std::string showing =
      "showing the table \"" + std::string(reinterpret_cast<const char*>(tableName + 1), tableName[0]) + "\"";
  if (!SaveEntryIfAgreed(context, showing, false)) return false;
  in.table = table;
  in.name = name;
  in.menuBar = entry.MenuBarNumber();
  in.switchAsked = true;
  return true;
}

}  // namespace

bool OpenInputFormWindow(int16_t table, InputFormShown* shown, std::string* failure) {
  TableFormEntry input;
  if (!TableInputForm(table, &input)) {
    *failure = "table " + std::to_string(table) + " has no form";
    return false;
  }
  if (input.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(input.accessGroup)) {
    *failure = "the form " + input.name + " is for the members of a group this user is not in";
    return false;
  }
  Input() = InputFormState{};
  Input().table = table;
  Input().name = input.name;
  Input().menuBar = input.MenuBarNumber();
  WindowPlace(&Input().x, &Input().y);
  static const unsigned char kName[] = "\x0A" "Input form";
  Input().process = NewLanguageProcess(RunInputForm, kSlice, kStack, kName);
  if (Input().process <= 0) {
    *failure = "the process of the form cannot be made";
    return false;
  }
  *shown = InputFormShown{Input().name, Input().x, Input().y};
  return true;
}

bool InputFormWindowOpen() { return Input().process > 0 && ProcessIsAlive(Input().process); }

void WaitForInputFormShown() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (InputFormWindowOpen() && !Input().context && std::chrono::steady_clock::now() < limit)
    RunSchedulerPass(true);
}

// The process may be asleep between its events: the passes wait with it, up to a bound in time.
void InstallInputFormWindowHooks() {
  InstallHook<TableChooserServices>({.entryWindowOpen = EntryWindowOpen, .switchEntryTable = SwitchEntryTable});
}

void CloseInputFormWindow() {
  Input().closeAsked = true;
  const auto limit = std::chrono::steady_clock::now() + kCloseWait;
  while (InputFormWindowOpen() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
}
