// InputFormWindow: the form is loaded in the process that shows it, so that its objects' methods
// would run in a language process, as a method's would. The window is placed at the top left of the
// frame's document area (screen coordinates: the client area's origin plus the area's offset).
// The form shows the table's first record in an entry: an accepted entry is saved on the server and
// shown again as stored, a cancelled one shown again as it was; closing drops what was not accepted.
#include "app/shell/InputFormWindow.h"

#include <chrono>
#include <memory>

#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/shell/AppShellState.h"
#include "app/shell/RuntimeMenuBars.h"
#include "design/formeditor/TableForms.h"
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

void Dispatch(RecordEntryContext& context, VTask& task, VFormWindow& window, const TbEventRecord& event) {
  if (event.what == kTbUpdateEvt && TbWindowFromMessage(event.message) == window.GetMacWindow()) {
    FollowWindowSize(window);
    PaintWindowUpdate(&window);
    return;
  }
  // The bar's choices made over the form run in this process, the edit items as its focus allows.
  if (event.what == kTbMouseDown || event.what == kTbKeyDown || event.what == kTbAutoKey) context.UpdateCommandStates();
  if (event.what == kTbMouseDown && (TakeMenuBarPress(&event) || TakeClipboardWindowPress(event))) return;
  if (event.what == kTbMouseDown && ClosedByItsBox(window.GetMacWindow(), event)) {
    Input().closeAsked = true;  // the loop ends, and what was not accepted is dropped
    return;
  }
  if (event.what == kTbMouseDown && ZoomedByItsBox(context, window, event)) return;
  if (TakeMenuKey(&event)) return;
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

void RunInputForm() {
  LanguageProcessStarted();
  // The entry works on the server through a connection of its own: its record lock goes with it.
  if (RecordsOnClient() && Installed<ClientRecordServices>().connectProcess() != 0) return;
  LanguageTaskScope scope;
  // The form's window is on the screen: methods its menu bar runs here may open windows and dialogs.
  CurrentLanguageTask()->interfaceFlag = 1;
  RecordEntryContext context(Input().table, FirstRecord(Input().table), true);
  int16_t error = 0;
  if (!context.LoadFormObjects(Input().table, Input().name, &error)) return;
  VTask task(nullptr, 0, CurrentProcessNumber());  // the task of this process, which owns the window
  auto window = std::make_unique<VFormWindow>(&task, &context, Input().x, Input().y, Input().name.c_str(), true);
  if (!context.Open()) return;
  ShowFormMenuBars(Input().menuBar);
  PaintWindowUpdate(window.get());
  TellEntryNotice(context.Notice());  // the record-in-use text of a record another holds
  TbEventRecord event{};
  // A quit stops the process through its record (the close's stop mark), after the exit method ran.
  while (!Input().closeAsked && !gCurrentTaskUser->fAbortRequested) {
    if (WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks)) {
      const std::string before = context.Notice();
      const int32_t refusals = context.Refusals();
      Dispatch(context, task, *window, event);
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
  // What was typed and not accepted is dropped with the record, as an aborted entry is cancelled.
  context.EndWith(kEntryActionCancel);
  FinishEntryStep(context);
  context.CloseForm();
  window.reset();
  ClearProcessMenuBars(CurrentProcessNumber());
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
  Input().menuBar = input.MenuBarActive() ? input.MenuBarNumber() : int16_t(0);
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

// The process may be asleep between its events: the passes wait with it, up to a bound in time.
void CloseInputFormWindow() {
  Input().closeAsked = true;
  const auto limit = std::chrono::steady_clock::now() + kCloseWait;
  while (InputFormWindowOpen() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
}
