// DesignEnvironment: the design process waits for its events like every language process, so the
// application's other processes (the user environment among them) keep running beside it; the press of
// a window that is not its own goes back to the loop of that window's process.
#include "design/structure/DesignEnvironment.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/connection/ServerRequestSender.h"
#include "design/formeditor/FormSearchEntries.h"
#include "design/formeditor/LayoutCursor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/DesignToolbarMessages.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/LanguageTask.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ApplicationServices.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/streams/PseudoResources.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr uint32_t kDesignWait = 5;
constexpr uint32_t kDesignSlice = 4;
constexpr uint32_t kDesignStack = 0x80000;
constexpr uint32_t kSyncTicks = 600;
constexpr int16_t kProcessNames = 170, kDesignProcessName = 3;
constexpr int16_t kTitles = 33, kStructureTitle = 10;
constexpr int16_t kNoProcessMessage = 95, kNoProcessCode = -9958;
constexpr int16_t kDefaultHeight = 220, kDefaultWidth = 350;

StructureState& State() { return CurrentStructureState(); }

void Title(unsigned char* out) {
  GetIndexedString(out, kTitles, kStructureTitle);
  if (out[0] == 0) std::memcpy(out, "\x09" "Structure", 10);
}

TbRect WindowBounds() {
  TbRect client{};
  GetMainClientBounds(&client, true);
  // The user's last place, while it still lies on the screen.
  const int16_t user = Installed<ApplicationServices>().currentUserId();
  if (TbHandle h = Get1PseudoResource(kStructureWindowPlaceType, user); h && *h && TbGetHandleSize(h) == 8) {
    int16_t w[4];
    std::memcpy(w, *h, sizeof w);
    const TbRect last{w[0], w[1], w[2], w[3]};
    if (last.bottom - last.top >= 40 && last.right - last.left >= 80 && last.top >= client.top &&
        last.left >= client.left && last.bottom <= client.bottom && last.right <= client.right)
      return last;
  }
  TbRect r{int16_t(client.top + 40), int16_t(client.left + 10), 0, 0};
  r.bottom = int16_t(std::max<int32_t>(r.top + kDefaultHeight, client.bottom - 20));
  r.right = int16_t(std::max<int32_t>(r.left + kDefaultWidth, client.right - 20));
  return r;
}

// A press on the structure window: its title band moves it, its close box ends the design loop, its
// content goes to the structure window.
void Press(const TbEventRecord& event) {
  StructureView& view = TheStructureView();
  TbWindowPtr under = nullptr;
  const int16_t part = TbFindWindow(event.where, &under);
  if (!under || under != view.window) return;
  if (TbFrontWindow() != view.window) TbSelectWindow(view.window);
  switch (part) {
    case kTbInDrag: {
      TbRect limits{};
      GetMainClientBounds(&limits, true);
      TbDragWindow(view.window, event.where, &limits);
      return;
    }
    case kTbInGoAway:
      if (TbTrackGoAway(view.window, event.where)) State().designQuit = true;
      return;
    case kTbInContent: StructureWindowEvent(event); return;
    default: return;
  }
}

void Dispatch(TbEventRecord& event) {
  StructureView& view = TheStructureView();
  // The menus are brought up to date before they are opened by a press or a key, whoever takes it:
  // the process need not have rested since the last change.
  TbWindowPtr under = nullptr;
  if ((event.what == kTbMouseDown && TbFindWindow(event.where, &under) == kTbInMenuBar) ||
      ((event.what == kTbKeyDown || event.what == kTbAutoKey) && (event.modifiers & kTbCmdKey)))
    UpdateDesignMenus();
  // A key while a form editor's window is in front is its own, though a dialog of the process (the
  // explorer that opened it) may still count as the active window.
  if ((event.what == kTbKeyDown || event.what == kTbAutoKey) && IsLayoutWindow(TbFrontWindow()) &&
      TakeLayoutWindowsEvent(event))
    return;
  // The explorer and the other dialogs of the process take their windows' events one at a time.
  if (ExplorerTakesMenuEvent(&event) || RouteEventToDialog(&event)) return;
  if (TakeLayoutWindowsEvent(event)) return;
  switch (event.what) {
    case kTbMouseDown:
      // A press in the band opens the menus shown for this process, as every window's loop lets it.
      if (TakeMenuBarPress(&event)) return;
      return Press(event);
    case kTbKeyDown:
    case kTbAutoKey:
      if (TakeMenuKey(&event)) return;
      if (TbFrontWindow() == view.window) StructureWindowEvent(event);
      return;
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event.message) == view.window) DrawStructure();
      else if (TbWindowPtr other = TbWindowFromMessage(event.message)) {
        // An update left unanswered would come back at every wait.
        BeginWindowUpdate(other);
        EndWindowUpdate(other);
      }
      return;
    case kTbWheelEvent: StructureWindowEvent(event); return;
    // What the design toolbar's buttons ask of this process.
    case kEventProcessMessage: CarryOutDesignMessage(event.message, event.modifiers); return;
    // The application is back in front: the command file another program may have left.
    case kTbOsEvt: RunCommandFile(std::string()); return;
    default: return;
  }
}

// The structure in step with the server: what other designers changed comes in, and the boxes follow.
void SyncStructure(uint32_t* lastSync, uint32_t* seenChanges) {
  if (TbTickCount() - *lastSync >= kSyncTicks) {
    *lastSync = TbTickCount();
    const int16_t before = DescriptorTableCount();
    SyncStructureIfChanged();
    if (PropertiesTableCount() > before) ExtendTableArrays(before);
  }
  ApplyExplorerNotices();
  if (DescriptorChangeCount() != *seenChanges || TheStructureView().rebuildPending) {
    *seenChanges = DescriptorChangeCount();
    TheStructureView().rebuildPending = false;
    RebuildTableBoxes();
    InvalidateStructure();
  }
}

void DesignProcessMain() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  CurrentLanguageTask()->interfaceFlag = 1;
  StructureState& s = State();
  // Its number is known before the creator's call returns: the process may run first.
  s.designProcess = CurrentProcessNumber();
  const int16_t connected = OpenDesignConnection();
  if (connected != 0) {
    s.designProcess = 0;
    s.designStarted = true;
    return;
  }
  unsigned char title[256];
  Title(title);
  s.designQuit = false;
  const bool usable = CheckStructureVersion(StructureHead());
  const bool opened = usable && OpenStructureWindow(WindowBounds(), title);
  s.designStarted = true;
  if (opened && DescriptorTableCount() == 0) {
    const TbPoint first{20, 20};
    NewTable(&first, nullptr);
  }
  if (opened) InstallDesignMenuBar();
  // With the option key held the last run's windows stay closed.
  if (opened && !VSystem::IsAltKeyDown()) RestoreWindowSet();
  if (opened) SaveWindowSet();
  uint32_t lastSync = TbTickCount(), seen = DescriptorChangeCount();
  TbEventRecord event{};
  while (opened && !s.designQuit && !ProcessBeingStopped() && !ApplicationQuitRequested()) {
    if (WaitNextProcessEvent(kTbEveryEvent, &event, kDesignWait)) Dispatch(event);
    else {
      // The dialogs' idle work (the explorer's timer).
      TbEventRecord idle{};
      RouteEventToDialog(&idle);
      StructureWindowIdle();
      PropertiesWindowIdle();
      LayoutWindowsIdle();
      UpdateDesignMenus();
    }
    RunPendingDesignCommand();
    SyncStructure(&lastSync, &seen);
    if (s.pendingForm.form != 0) {
      const PendingFormOpen asked = std::exchange(s.pendingForm, PendingFormOpen{});
      OpenFormAtObject(asked.table, asked.form, asked.object, asked.page);
    }
  }
  if (opened) {
    CloseAllDesignWindows();
    RemoveDesignMenuBar();
  }
  CloseAllLayoutWindows();
  CloseStructureWindow();
  s.designProcess = 0;
}

}  // namespace

bool EnterDesign() {
  StructureState& s = State();
  if (DesignProcessRunning()) {
    if (TbWindowPtr w = TheStructureView().window) {
      TbShowWindow(w);
      TbSelectWindow(w);
    }
    return true;
  }
  unsigned char name[256];
  GetIndexedString(name, kProcessNames, kDesignProcessName);
  if (name[0] == 0) std::memcpy(name, "\x06" "Design", 7);
  s.designStarted = false;
  s.designProcess = NewLanguageProcess(DesignProcessMain, kDesignSlice, kDesignStack, name);
  if (s.designProcess <= 0) {
    s.designProcess = 0;
    ShowErrorMessage(kNoProcessMessage, kNoProcessCode);
    return false;
  }
  // The caller goes on once the structure window is there, or the process has ended. A caller that
  // is itself a process (the menu's, the form's) lets the others run by yielding: a scheduler pass
  // of its own would never switch to the new process.
  while (!s.designStarted && ProcessIsAlive(s.designProcess)) {
    if (CurrentProcessNumber() > 0) YieldToScheduler();
    else RunSchedulerPass(true);
  }
  return true;
}

int16_t DesignProcessNumber() { return DesignProcessRunning() ? State().designProcess : 0; }

bool RunningInDesignProcess() { return CurrentProcessNumber() > 0 && CurrentProcessNumber() == State().designProcess; }

bool DesignProcessRunning() { return State().designProcess > 0 && ProcessIsAlive(State().designProcess); }

void NewTableInDesignProcess() {
  const int16_t design = DesignProcessNumber();
  if (design == 0) return;
  if (CurrentProcessNumber() == design) NewTable(nullptr, nullptr);
  else PostProcessMessage(design, kMessageNewTable, kNewTableBehind);
}

void QuitDesign() { State().designQuit = true; }
