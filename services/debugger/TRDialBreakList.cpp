#include "services/debugger/TRDialBreakList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "services/debugger/ABreakListView.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebuggerState.h"
#include "services/debugger/TRPlugIn.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/views/VPlugIn.h"

namespace {

constexpr int16_t kPageTitles = 1107;  // items 1 to 4, the pages in their order
// The views' idle work (the process page's refresh, the watch page's rows) is driven by the
// dialog's timer; each view keeps its own interval.
constexpr int32_t kIdleTicks = 10;
constexpr const char* kAreas[] = {"xWatches", "vZoneScript", "xBreaks", "xCatches"};
constexpr char kProcessArea[] = "vZoneScript";

struct ActionButton {
  const char* name;
  int32_t command;
};
constexpr ActionButton kActions[] = {{"bPause", kProcessPause},   {"bResume", kProcessResume},
                                     {"bTrace", kProcessTrace},   {"bHide", kProcessHide},
                                     {"bShow", kProcessShow},     {"bBringToFront", kProcessToFront},
                                     {"bAbort", kProcessAbort},   {"bToggleBreak", kListToggle},
                                     {"bDeleteBreak", kListDelete}, {"bDeleteAllBreak", kListClear},
                                     {"bAddCatch", kListAddCatch}, {"bToggleCatch", kListToggle},
                                     {"bDeleteCatch", kListDelete}, {"bDeleteAllCatch", kListClear}};

std::string AreaName(const AreaCallData& data) {
  return data.name ? std::string(reinterpret_cast<const char*>(data.name + 1), data.name[0]) : std::string();
}

}  // namespace

TRDialBreakList::TRDialBreakList(int16_t task) : VDialQ9(nullptr, "RuntimeInfos", true), fTask(task) {
  TbRect bounds{};
  ReadExplorerSettings(&bounds, &fPage);
  SetWindowBounds(bounds.left, bounds.top, int16_t(bounds.right - bounds.left), int16_t(bounds.bottom - bounds.top));
  SetWindowType(5, true, true, true);
  unsigned char title[256] = {0};
  GetIndexedString(title, kPageTitles, 5);
  SetTitle(title[0] ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string("Runtime Explorer"));
}

TRDialBreakList::~TRDialBreakList() {
  delete fDescription;
  fDescription = nullptr;
}

bool TRDialBreakList::BindAreas() {
  for (const char* area : kAreas) BindAreaCallback(area, &TRDialBreakList::AreaEvent);
  return true;
}

VPlugIn* TRDialBreakList::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  if (areaName != kProcessArea || ProcessPanel()) return nullptr;
  return new TRPlugIn(this, data ? data->name : nullptr, data);
}

TRPlugIn* TRDialBreakList::ProcessPanel() const {
  for (VPlugIn* panel : GetPlugIns())
    if (auto* process = dynamic_cast<TRPlugIn*>(panel)) return process;
  return nullptr;
}

bool TRDialBreakList::InOwnProcess() const { return CurrentProcessNumber() == fProcess; }

bool TRDialBreakList::AfterOpen() {
  fProcess = CurrentProcessNumber();
  // Compiled code keeps no breakpoints nor catches: its explorer has the watch and process pages.
  const int16_t pages = CompiledCodeRuns() ? 2 : 4;
  std::vector<std::string> tabs;
  for (int16_t page = 1; page <= pages; ++page) {
    unsigned char text[256] = {0};
    GetIndexedString(text, kPageTitles, page);
    tabs.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  SetTextArray("fTab", tabs);
  if (fPage > pages) fPage = 1;
  SetVariableLong("vRefreshRate", CurrentDebuggerState().explorerRefreshRate);
  SetVariableLong("thSpeed", 1);
  fDescription = new ARuntimeExplorer(this);
  fDescription->CreateViews();
  GoToExplorerPage(fPage);
  EnableObject("bTrace", !CompiledCodeRuns());
  SetTimer(kIdleTicks, 0);
  return true;
}

void TRDialBreakList::GoToExplorerPage(int16_t page) {
  const int32_t tabs = GetArraySize("fTab");
  if (page < 1 || page > tabs) page = 1;
  fPage = page;
  SetVariableLong("fTab", page);
  // A page's objects are laid out as it opens: the tab row filled since needs its page opened again.
  if (GetCurrentPage() == page) GotoPage(int16_t(page == 1 ? 2 : 1));
  GotoPage(page);
  if (fDescription) fDescription->ShowPage(page);
}

void TRDialBreakList::ShowProcessNames(const std::vector<std::string>& names, int32_t chosen) {
  // An empty name would show as no line at all.
  std::vector<std::string> shown;
  for (const std::string& name : names) shown.push_back(name.empty() ? std::string(" ") : name);
  SetTextArray("ar_ProcessName", shown);
  SetVariableLong("ar_ProcessName", chosen);
}

void TRDialBreakList::ChooseProcessElement(int32_t element) {
  SetVariableLong("ar_ProcessName", element);
  ObjectClicked("ar_ProcessName", GetCurrentPage());
}

void TRDialBreakList::ObjectClicked(const std::string& name, int16_t) {
  if (!fDescription) return;
  fDescription->AppendNewProcessName();
  if (name == "fTab") {
    const int32_t tab = GetVariableLong("fTab");
    if (tab != fPage) GoToExplorerPage(int16_t(tab));
    return;
  }
  if (name == "vRefreshRate") {
    const int32_t typed = GetVariableLong("vRefreshRate");
    fDescription->SetRefreshRate(typed);
    // The box shows the rate kept, which a rate out of bounds does not change.
    SetVariableLong("vRefreshRate", fDescription->RefreshRate());
    return;
  }
  if (name == "ar_ProcessName") {
    fDescription->ChooseProcessElement(GetVariableLong("ar_ProcessName"));
    return;
  }
  // The ruler applies its speed as it moves; its button applies the ruler's value again.
  if (name == "thSpeed" || name == "bSpeed") {
    fDescription->SetRefreshSpeed(int16_t(std::clamp(GetVariableLong("thSpeed"), 0, 2)));
    return;
  }
  for (const ActionButton& b : kActions)
    if (name == b.name) {
      fDescription->DoCommand(b.command, 0, 0);
      return;
    }
}

void TRDialBreakList::AskClose() {
  if (InOwnProcess()) Cancel();
  else fCloseAsked = true;
}

// What the explorer asked of the dialog from another process (a focus, a button's state) is done
// before the next event is taken, so that the event finds the dialog as asked.
void TRDialBreakList::BeforeStep() {
  if (fDescription) fDescription->FlushDialog();
}

void TRDialBreakList::TimerFired(int16_t) {
  if (std::exchange(fCloseAsked, false)) {
    Cancel();
    return;
  }
  if (!fDescription) return;
  fDescription->NoteDialogDrawn();
  fDescription->Idle();
  fDescription->FlushDialog();
  // The panel's changes reach the window at its idle.
  TRPlugIn* panel = ProcessPanel();
  TbWindowPtr window = GetNativeWindow();
  if (!panel || !window || fPage != kExplorerPageProcesses) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbEventRecord idle{};
  idle.what = kAreaIdle;
  const TbRect r = GetObjectRect(kProcessArea);
  int16_t rect[4] = {r.top, r.left, r.bottom, r.right};
  AreaCallData data;
  data.event = &idle;
  data.rectangle = rect;
  panel->HandleAreaEvent(data);
  TbSetPort(saved);
}

bool TRDialBreakList::WindowEvent(TbEventRecord*) { return false; }

// Closing keeps the window's place and page for the user and saves the lists the user may have
// changed here.
void TRDialBreakList::CleanUp() {
  StopTimer();
  if (fDescription) SaveExplorerSettings(fDescription);
  TheBreakManager().SaveBreakpoints();
  TheBreakManager().SaveCatches();
  delete fDescription;
  fDescription = nullptr;
}

void TRDialBreakList::AreaEvent(VPlugIn** slot, AreaCallData* data, int32_t token, TbEventRecord* event) {
  if (!data || !event) return;
  // The process page's panel takes its area's events, but those of the open rows' activity and
  // gauges (a drag over the oscilloscope, the gauge's cursor), which are the explorer's views.
  if (AreaName(*data) == kProcessArea) {
    // Asked before the panel is made as well: the page takes clicks and keys.
    if (event->what == kAreaActiveQuery) {
      event->message = kAreaAnswerActive | (1u << 8);
      return;
    }
    const bool mouse = event->what == kAreaMouseDownEvent || event->what == kAreaMouseUpEvent ||
                       event->what == kAreaMouseMovedEvent;
    ARuntimeExplorer* explorer = OpenExplorer();
    if (AView* view = mouse && explorer ? explorer->DetailViewAt(event->where) : nullptr) {
      DispatchListAreaEvent(view, *data);
      return;
    }
    DefaultAreaCallback(slot, data, token, event);
    return;
  }
  // Asked as the form opens, before the views are made: the lists take clicks and keys.
  if (event->what == kAreaActiveQuery) {
    event->message = kAreaAnswerActive | (1u << 8);
    return;
  }
  ARuntimeExplorer* explorer = OpenExplorer();
  if (!explorer) return;
  // Event 16 asks for the area's view: the views are the window description's, made at the opening.
  if (event->what == kAreaInitEvent || event->what == kAreaCloseEvent) return;
  AView* view = explorer->AreaView(AreaName(*data));
  if (!view) return;
  DispatchListAreaEvent(view, *data);
}

void DispatchListAreaEvent(AView* view, AreaCallData& data) {
  TbEventRecord& event = *data.event;
  auto* explorer = dynamic_cast<ARuntimeExplorer*>(view->GetWindow());
  if (!explorer) return;
  const TbPoint where = event.where;
  switch (event.what) {
    // The lists take clicks and keys.
    case kAreaActiveQuery: event.message = kAreaAnswerActive | (1u << 8); break;
    case kAreaUpdateEvent:
      if (data.rectangle)
        explorer->DrawArea(TbRect{data.rectangle[0], data.rectangle[1], data.rectangle[2], data.rectangle[3]});
      break;
    // A click or a double click: the lists tell the second click of a double click by its time.
    case kAreaMouseDownEvent:
    case kAreaMouseUpEvent:
      explorer->PressAt(where, event.modifiers);
      explorer->UpdateButtons();
      event.message = kAreaAnswerTaken;
      break;
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent: {
      const uint8_t key = uint8_t(event.message & 0xFF);
      if (event.modifiers & kTbCmdKey) {
        if (key == 'C' || key == 'c') explorer->CopyFocused();
        else if (key == 'V' || key == 'v') explorer->PasteFocused();
        else if (key == 'X' || key == 'x') explorer->CutFocused();
        else explorer->KeyDown(event);
      } else {
        explorer->KeyDown(event);
      }
      explorer->UpdateButtons();
      event.message = kAreaAnswerTaken;
      break;
    }
    // The mouse moved: a press followed (the oscilloscope's drag) moves with it and ends when the
    // button is up; otherwise the cursor follows what is under it.
    case kAreaMouseMovedEvent:
      if ((event.modifiers & kTbBtnState) && explorer->GetPressedItem()) {
        explorer->ReleaseAt(where, uint16_t(event.modifiers & ~kTbBtnState));
        explorer->UpdateButtons();
      } else if (explorer->IsTracking()) {
        explorer->MouseMoved(where);
      } else {
        view->AdjustCursor(where, event.modifiers);
      }
      event.message = kAreaAnswerTaken;
      break;
    case kAreaFocusIn:
      explorer->NoteAreaFocus(true);
      explorer->SetFocus(view);
      view->Activate(true);
      break;
    case kAreaFocusOut:
      explorer->NoteAreaFocus(false);
      view->Activate(false);
      break;
    case kAreaUndo: break;
    case kAreaEditFirst: explorer->CutFocused(); break;
    case kAreaEditFirst + 1: explorer->CopyFocused(); break;
    case kAreaEditFirst + 2: explorer->PasteFocused(); break;
    case kAreaEditFirst + 3: explorer->ClearFocused(); break;
    case kAreaEditLast: explorer->SelectAllFocused(); break;
    case kAreaWheel: {
      TbEventRecord wheel = event;
      wheel.what = kTbWheelEvent;
      if (AView* under = explorer->FindItemAt(where)) under->Wheel(int32_t(event.message), event.modifiers);
      break;
    }
    default: break;
  }
}
