/*
 * Runs the runtime explorer, whose views are drawn inside the areas of a dialog's form and show
 * counters and watched objects, processes, breakpoints or catches, one page at a time. Idle
 * samples the process table into fRows at each interval; the lists, gauges and buttons are then
 * brought up to date from those rows. fRows, fDetails and fRowRecords run in step: process i has
 * its two grid rows at 2 * i and 2 * i + 1. Changes to the dialog's objects are noted in members
 * first and handed over by FlushDialog. CurrentDebuggerState() keeps the open explorer and the
 * mark that one is opening.
 */
#include "services/debugger/ARuntimeExplorer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "app/connection/ServerRequestSender.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/ValueDisplayTexts.h"
#include "language/core/LanguageTask.h"
#include "platform/host/HostBlit.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "server/engine/EngineStatistics.h"
#include "services/debugger/ABreakListView.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/ActivityGauges.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebugRequests.h"
#include "services/debugger/DebugTextDrawing.h"
#include "services/debugger/DebuggerState.h"
#include "services/debugger/TRCellView.h"
#include "services/debugger/TRDialBreakList.h"
#include "services/debugger/TRPlugIn.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/AIcon.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WebListenerState.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTraps.h"
#include "toolbox/system/VSystem.h"

namespace {

// Drawing, hit testing and PointOfRow share this height, so a click finds the line that was drawn
// there.
constexpr int16_t kRowHeight = 14;
// CanApplyProcessAction refuses this process every action but bringing it to the front.
constexpr int16_t kDesignProcess = 1;
constexpr int32_t kExplorerStack = 256 * 1024;
constexpr uint32_t kExplorerSlice = 4;
// In the order top, left, bottom, right: 340 high and 580 wide, used while no usable rectangle is
// stored.
constexpr TbRect kExplorerBounds{80, 20, 420, 600};
// The user's window settings: top, left, bottom, right and the page, numbered with the negated user.
constexpr TbTypeCode kExplorerSettingsType = TbFourCC("exru");
// Five int16_t words, 5 * 2 = 10 bytes. The words arrays of the reader and the writer must keep
// this size, since both copy sizeof words from or to a handle measured by it.
constexpr int32_t kExplorerSettingsSize = 10;
// A stored rectangle lower or narrower than this is ignored and the default bounds stay.
constexpr int16_t kSmallestExplorerSide = 100;

// User 7 gives number -7; without a positive user number the result is -1.
int16_t SettingsNumber() {
  const int16_t user = Installed<ApplicationServices>().currentUserId();
  return int16_t(user > 0 ? -user : -1);
}

// Compiled code keeps no breakpoints nor catches: only the watch and process pages are shown.
bool PageShown(int16_t page) { return page <= kExplorerPageProcesses || !CompiledCodeRuns(); }

// The record's name is length-prefixed: byte 0 is the count and the characters follow. A process
// without a record gives an empty name.
std::string ProcessName(int16_t n) {
  TaskUserBasic* record = GetProcessRecord(n);
  if (!record) return {};
  return std::string(reinterpret_cast<const char*>(record->fName + 1), record->fName[0]);
}

std::string Percent(EngineCacheKind kind) {
  const EngineCacheCounters& c = CacheCounters();
  // The global Percent called next writes a length-prefixed text here. Its leading :: is needed,
  // since the plain name would find only this one-argument function.
  unsigned char text[256];
  ::Percent(c.hits[kind], c.lookUps[kind], text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]) + "%";
}

// The test for a positive number keeps an unset listener from matching process 0.
bool IsWebListener(int16_t process) { return gWebListener.process > 0 && gWebListener.process == process; }

// The processes the program runs for itself (the server's listener and cache writer, the web server's
// listener): the watch page's pop-up leaves them out.
bool IsSystemProcess(int16_t n) {
  if (IsWebListener(n)) return true;
  const TaskUserBasic* record = GetProcessRecord(n);
  // The kind code belongs to the full record, so the cast is made only after IsFullRecord() has
  // confirmed one; a basic record counts as no system process.
  const auto* full = record && record->IsFullRecord() ? static_cast<const taskuser*>(record) : nullptr;
  return full && (full->fKindCode == kProcessKindSystemA || full->fKindCode == kProcessKindSystemB ||
                  full->fKindCode == kProcessKindSystemC);
}

constexpr int16_t kEndedProcessList = 540;  // item 1: the alert of a process that ended

}  // namespace

// The selection is kept by row number, not by text. It is dropped when the new list is too short:
// with row 4 chosen and four new lines it becomes -1.
void AExplorerList::SetLines(std::vector<std::string> lines) {
  fLines = std::move(lines);
  if (fSelected >= int32_t(fLines.size())) fSelected = -1;
  Invalidate();
}

// Worked out in 32 bits and capped, so a row far down does not wrap round to a negative coordinate
// and look visible. With the bounds' top at 100, row 3 starts at 142.
int16_t AExplorerList::RowTop(int32_t row) const {
  return int16_t(std::min<int32_t>(fBounds.top + row * kRowHeight, INT16_MAX));
}

// Only the vertical position is tested. Each row takes its top line but not the next row's: with
// the bounds' top at 100, v = 113 is row 0 and v = 114 is row 1. Below the last row the answer is
// -1.
int32_t AExplorerList::RowAt(TbPoint point) const {
  for (int32_t r = 0; r < int32_t(fLines.size()); ++r) {
    const int16_t top = RowTop(r);
    if (top >= fBounds.bottom) break;
    if (point.v >= top && point.v < top + kRowHeight) return r;
  }
  return -1;
}

void AExplorerList::DrawContent() {
  TbEraseRect(&fBounds);
  TbFrameRect(&fBounds);
  // The window's buttons draw in the port's text after this: its font is given back.
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(10);
  for (size_t r = 0; r < fLines.size(); ++r) {
    // The baseline lies one pixel above the next row's top. A row whose baseline would reach the
    // bottom edge is not drawn, nor are those after it.
    const int16_t base = int16_t(RowTop(int32_t(r)) + kRowHeight - 1);
    if (base >= fBounds.bottom) break;
    DrawDebugText(int16_t(fBounds.left + 4), base, (int32_t(r) == fSelected ? "> " : "  ") + fLines[r]);
  }
}

// The ended state is tested first and has its own icon. The other states map to consecutive icons,
// the last lying just before the ended one; a state outside that range gives 0.
int16_t StateIconOf(int16_t state) {
  if (state == kProcessStateNotAlive) return kEndedStateIcon;
  return state >= 0 && state <= kEndedStateIcon - kFirstStateIcon - 1 ? int16_t(kFirstStateIcon + state) : int16_t(0);
}

// The counterpart of RowAt: with the bounds' top at 100, row 2 gives v = 128 + 7 = 135, which
// RowAt turns back into row 2 as long as the row is visible.
TbPoint AExplorerList::PointOfRow(int32_t row) const {
  return TbPoint{.v = int16_t(RowTop(row) + kRowHeight / 2), .h = int16_t(fBounds.left + 30)};
}

// Acts when the button goes down and ignores its release. A click below the last row clears the
// selection, and the command sent lets the window bring its gauges and buttons in line.
void AExplorerList::Click(TbPoint point, uint16_t, bool mouseUp) {
  if (mouseUp) return;
  fSelected = RowAt(point);
  Invalidate();
  if (fWindow) fWindow->DoCommand(kExplorerPageCommand, 0, 0);
}

ARuntimeExplorer::ARuntimeExplorer(TRDialBreakList* dialog) : fDialog(dialog) {
  // The dialog's window: its events stay the dialog's, which hands those of its areas on.
  fWindow = dialog ? dialog->GetNativeWindow() : nullptr;
  // From here OpenExplorer() finds this object. Both this pointer and the statistics switch last
  // as long as the explorer and are undone in the destructor.
  CurrentDebuggerState().explorer = this;
  SchedulerStatisticsSwitch = 1;
}

ARuntimeExplorer::~ARuntimeExplorer() {
  DebuggerState& state = CurrentDebuggerState();
  // Cleared only while it still points here, so an explorer registered later would not be lost.
  if (state.explorer == this) state.explorer = nullptr;
  SchedulerStatisticsSwitch = 0;
}

// Null while no explorer exists. The cast relies on the state's pointer being set from an
// ARuntimeExplorer, as the constructor does.
ARuntimeExplorer* OpenExplorer() { return static_cast<ARuntimeExplorer*>(CurrentDebuggerState().explorer); }

namespace {

// The form's objects: the areas that hold the views and the buttons of the pages.
struct ButtonObject {
  int32_t command;
  int16_t page;
  const char* name;
};
// A button is identified by command and page together, because the list pages share commands:
// kListDelete is "bDeleteBreak" on the breakpoint page and "bDeleteCatch" on the catch page.
constexpr ButtonObject kButtonObjects[] = {
    {kProcessPause, kExplorerPageProcesses, "bPause"},     {kProcessResume, kExplorerPageProcesses, "bResume"},
    {kProcessTrace, kExplorerPageProcesses, "bTrace"},     {kProcessHide, kExplorerPageProcesses, "bHide"},
    {kProcessShow, kExplorerPageProcesses, "bShow"},       {kProcessToFront, kExplorerPageProcesses, "bBringToFront"},
    {kProcessAbort, kExplorerPageProcesses, "bAbort"},     {kListToggle, kExplorerPageBreakpoints, "bToggleBreak"},
    {kListDelete, kExplorerPageBreakpoints, "bDeleteBreak"}, {kListClear, kExplorerPageBreakpoints, "bDeleteAllBreak"},
    {kListToggle, kExplorerPageCatches, "bToggleCatch"},   {kListDelete, kExplorerPageCatches, "bDeleteCatch"},
    {kListClear, kExplorerPageCatches, "bDeleteAllCatch"}, {kListAddCatch, kExplorerPageCatches, "bAddCatch"}};

// Null means that the page has no such button, which the callers take as nothing to enable, show
// or point at.
const ButtonObject* ButtonOn(int32_t command, int16_t page) {
  for (const ButtonObject& b : kButtonObjects)
    if (b.command == command && b.page == page) return &b;
  return nullptr;
}

// These names are also the keys of fRects. Whatever is not one of the first three pages gives the
// catch area, so the page must already be in range, as ShowPage ensures.
const char* AreaOfPage(int16_t page) {
  switch (page) {
    case kExplorerPageWatches: return "xWatches";
    case kExplorerPageProcesses: return "vZoneScript";
    case kExplorerPageBreakpoints: return "xBreaks";
    default: return "xCatches";
  }
}

}  // namespace

// The dialog is changed from its own process only: what another process (a test, a hook) asked is
// done at the dialog's next step.
void ARuntimeExplorer::FlushDialog() {
  // Returning here loses nothing: the wanted states and the stale flags stay set until a call made
  // in the dialog's process finds them.
  if (!fDialog || !fDialog->InOwnProcess()) return;
  for (const auto& [name, enabled] : fWantedEnabled) {
    // fShownEnabled holds what was last sent, so the dialog is called only for a button whose
    // state changed, although the buttons are worked out again at every refresh.
    auto shown = fShownEnabled.find(name);
    if (shown != fShownEnabled.end() && shown->second == enabled) continue;
    fDialog->EnableObject(name.c_str(), enabled);
    fShownEnabled[name] = enabled;
  }
  // Each flag is cleared before its call, so a FlushDialog reached from within the dialog does not
  // repeat the same work.
  if (std::exchange(fNamesStale, false)) fDialog->ShowProcessNames(fProcessNames, fChosenElement);
  if (std::exchange(fAreaStale, false)) fDialog->InvalidateObject(AreaOfPage(fPage));
  // The exchange stands left of the && on purpose: the request is used up even when the area
  // already has the focus, and does not fire later.
  if (std::exchange(fFocusStale, false) && !fAreaFocused) fDialog->FocusObject(AreaOfPage(fPage));
}

bool ARuntimeExplorer::SetFocus(AView* item) {
  const bool changed = AWindowDesc::SetFocus(item);
  // The focus inside the explorer and the form's own are separate. When the page's main view takes
  // the first, the dialog is asked to focus the area around it. The process page never asks, since
  // AreaView gives null there.
  if (item && item == AreaView(AreaOfPage(fPage)) && !fAreaFocused) {
    fFocusStale = true;
    FlushDialog();
  }
  return changed;
}

// A name that was not read in CreateViews gives an empty rectangle at 0, 0 instead of an error.
TbRect ARuntimeExplorer::ObjectRectOf(const char* name) const {
  auto found = fRects.find(name);
  return found != fRects.end() ? found->second : TbRect{};
}

void ARuntimeExplorer::CreateViews() {
  // The form's objects keep their places: read once, in the dialog's process.
  if (fDialog) {
    for (int16_t page = kExplorerPageWatches; page <= kExplorerPageCatches; ++page)
      fRects[AreaOfPage(page)] = fDialog->ObjectRect(AreaOfPage(page));
    for (const ButtonObject& b : kButtonObjects) fRects[b.name] = fDialog->ObjectRect(b.name);
    fRects["bTrace"] = fDialog->ObjectRect("bTrace");
    // Gives FlushDialog its starting point for comparison: while compiled code runs the trace
    // button counts as already disabled, so a wanted false is not sent again.
    fShownEnabled["bTrace"] = !CompiledCodeRuns();
  }
  // A placeholder: the Layout call below gives the views their real places.
  const TbRect none{0, 0, 10, 10};
  const unsigned char empty[1] = {0};
  fList = new AExplorerList;
  // Init's result plus one is the item number that ShowItem and SetItemRect are given later.
  fListItem = int16_t(fList->Init(this, none, true, empty, nullptr, -1) + 1);
  fWatches = new AWatchView(nullptr, false, true);
  fWatchesItem = int16_t(fWatches->Init(this, none, true, empty, nullptr, -1) + 1);
  // The rate is in seconds and the interval in ticks, 60 to the second.
  fWatches->SetRefreshInterval(uint32_t(RefreshRate()) * 60);
  // Must follow the making of fWatches: it chooses the first process, and SelectWatchedProcess
  // passes that on only when the watch view exists.
  FillProcessNames();
  fBreaks = new ABreakListView;
  fBreaksItem = int16_t(fBreaks->Init(this, none, true, empty, nullptr, -1) + 1);
  fCatches = new ACatchListView;
  fCatchesItem = int16_t(fCatches->Init(this, none, true, empty, nullptr, -1) + 1);
  // Comes after the last view is made, because Layout checks only fList and then uses the other
  // three views unchecked.
  Layout();
  Refresh();
}


// The views of the page shown fill its area (the process page's is the panel the form made over it):
// the watch page shows its counters above the tree of runtime objects.
void ARuntimeExplorer::Layout() {
  if (!fWindow || !fList || !fDialog) return;
  const TbRect area = ObjectRectOf(AreaOfPage(fPage));
  const int16_t top = area.top, bottom = area.bottom, left = area.left, right = area.right;
  // The counters take the upper third of the watch page and the tree starts 4 pixels below. An
  // area from 60 to 360 gives the list 60 to 160 and the tree 164 to 360. On the other pages both
  // are hidden further down.
  const int16_t listBottom = fPage == kExplorerPageWatches ? int16_t(top + (bottom - top) / 3) : bottom;
  fList->SetBounds(TbRect{top, left, listBottom, right}, false);
  fWatches->SetBounds(TbRect{int16_t(listBottom + 4), left, bottom, right}, false);
  fBreaks->SetBounds(area, false);
  fCatches->SetBounds(area, false);
  ShowItem(fListItem, fPage == kExplorerPageWatches);
  ShowItem(fBreaksItem, fPage == kExplorerPageBreakpoints);
  ShowItem(fCatchesItem, fPage == kExplorerPageCatches);
  ShowItem(fWatchesItem, fPage == kExplorerPageWatches);
  PlaceDetails();
  UpdateButtons();
}

AView* ARuntimeExplorer::AreaView(const std::string& area) const {
  // Only the page being shown answers; the area of another page gives null. For the watch page the
  // answer is the tree, not the counter list above it.
  if (area != AreaOfPage(fPage)) return nullptr;
  switch (fPage) {
    case kExplorerPageWatches: return fWatches;
    case kExplorerPageProcesses: return nullptr;  // the panel's
    case kExplorerPageBreakpoints: return fBreaks;
    default: return fCatches;
  }
}

// Only the area's own views are drawn, into the port the form gives (its drawing of the window).
void ARuntimeExplorer::DrawArea(const TbRect& area) {
  for (AView* item : fItems) {
    // fItems can hold empty places, so each entry is tested before use.
    if (!item || !item->IsVisible()) continue;
    TbRect bounds = item->GetBounds(), inside{};
    if (TbSectRect(&bounds, &area, &inside)) item->Redraw();
  }
}

TbPoint ARuntimeExplorer::ButtonPoint(int32_t command) const {
  const ButtonObject* b = ButtonOn(command, fPage);
  if (!b || !fDialog) return TbPoint{};
  const TbRect r = ObjectRectOf(b->name);
  return TbPoint{.v = int16_t((r.top + r.bottom) / 2), .h = int16_t((r.left + r.right) / 2)};
}

bool ARuntimeExplorer::ButtonShown(int32_t command) const {
  // Commands above kExplorerPageCommand stand for the pages themselves, the page being the
  // difference. The numbers of ordinary button commands must therefore not lie above it.
  if (command > kExplorerPageCommand) return PageShown(int16_t(command - kExplorerPageCommand));
  return ButtonOn(command, fPage) != nullptr;
}

bool ARuntimeExplorer::ButtonEnabled(int32_t command) const {
  // As the dialog shows it, which follows what the explorer wants at the dialog's next step.
  const ButtonObject* b = ButtonOn(command, fPage);
  if (!b) return false;
  // Both maps must say enabled. A button that was just allowed but is not yet drawn so still
  // answers false, as does one with no entry in either map.
  const auto wanted = fWantedEnabled.find(b->name), shown = fDrawnEnabled.find(b->name);
  return wanted != fWantedEnabled.end() && shown != fDrawnEnabled.end() && wanted->second && shown->second;
}

// Notes the wish and tries to hand it over at once; outside the dialog's process it waits in
// fWantedEnabled. A command without a button on this page changes nothing.
void ARuntimeExplorer::EnableButton(int32_t command, bool enabled) {
  if (const ButtonObject* b = ButtonOn(command, fPage)) fWantedEnabled[b->name] = enabled;
  FlushDialog();
}

// Each of the three returns at once unless its page is shown, so at most one does any work.
void ARuntimeExplorer::UpdateButtons() {
  UpdateProcessButtons();
  UpdateBreakButtons();
  UpdateCatchButtons();
}

// With no row chosen the first process is: an action never goes to a process the page does not show
// chosen.
void ARuntimeExplorer::UpdateProcessButtons() {
  if (fPage != kExplorerPageProcesses) return;
  if (TRCellView* cells = ProcessView(); cells && cells->Selected() < 0 && !fRows.empty()) cells->Select(0);
  // Relies on the process commands being numbered without gaps from kProcessPause to
  // kProcessAbort; DoCommand tests the same range.
  for (int32_t command = kProcessPause; command <= kProcessAbort; ++command)
    EnableButton(command, CanApplyProcessAction(SelectedProcess(), command));
}

// The break page's toggle, delete and clear act on its rows: delete and toggle need a selected one.
void ARuntimeExplorer::UpdateBreakButtons() {
  if (fPage != kExplorerPageBreakpoints || !fBreaks) return;
  // Serial 0 stands for no chosen row. Clearing needs no choice, only a list that is not empty.
  const bool selected = fBreaks->SelectedSerial() != 0;
  EnableButton(kListToggle, selected);
  EnableButton(kListDelete, selected);
  EnableButton(kListClear, !fBreaks->RowSerials().empty());
}

void ARuntimeExplorer::UpdateCatchButtons() {
  if (fPage != kExplorerPageCatches || !fCatches) return;
  // Works as on the break page. The button for adding a catch is not touched here, as adding
  // depends on no chosen row.
  const bool selected = fCatches->SelectedSerial() != 0;
  EnableButton(kListToggle, selected);
  EnableButton(kListDelete, selected);
  EnableButton(kListClear, !fCatches->RowSerials().empty());
}

// The process page refreshes every 3 - speed seconds (speed 0 to 2).
void ARuntimeExplorer::SetRefreshSpeed(int16_t speed) {
  // In ticks, speed 0 gives 180, speed 1 gives 120 and speed 2 gives 60. Values outside are
  // clamped first, so 5 also gives 60 and the interval never reaches zero.
  fRefreshTicks = uint32_t(3 - std::clamp<int16_t>(speed, 0, 2)) * 60;
}

// Kept in the debugger's state and not in this object, so the rate outlives the window and
// CreateViews picks it up for the next one.
int32_t ARuntimeExplorer::RefreshRate() const { return CurrentDebuggerState().explorerRefreshRate; }

void ARuntimeExplorer::SetRefreshRate(int32_t seconds) {
  // The clamped rate is what gets stored. It reaches an existing watch view at once; otherwise
  // CreateViews applies it.
  const int32_t rate = std::clamp(seconds, kLeastRefreshRate, kMostRefreshRate);
  CurrentDebuggerState().explorerRefreshRate = rate;
  if (fWatches) fWatches->SetRefreshInterval(uint32_t(rate) * 60);
}

// Every process that exists, but the explorer's own and the program's system processes.
void ARuntimeExplorer::FillProcessNames() {
  // The two vectors stay parallel: entry i of one names the process numbered in entry i of the
  // other. Both are always changed together.
  fProcessNames.clear();
  fProcessNumbers.clear();
  const int16_t self = CurrentProcessNumber();
  for (int16_t n = 1; n <= ProcessCount(); ++n) {
    if (n == self || !ProcessIsAlive(n) || IsSystemProcess(n)) continue;
    fProcessNames.push_back(ProcessName(n));
    fProcessNumbers.push_back(n);
  }
  // Counts the process numbers looked at, not the names kept. With five processes of which two are
  // left out it is 5 beside three names, and AppendNewProcessName goes on at 6.
  fNamedProcesses = ProcessCount();
  // Elements count from 1, so element 1 is fProcessNumbers[0]; 0 means that nothing can be chosen.
  fChosenElement = fProcessNumbers.empty() ? 0 : 1;
  if (fChosenElement) {
    fSelectedProcess = fProcessNumbers[0];
    SelectWatchedProcess(fSelectedProcess);
  }
  ShowChosenProcessName();
}

// A process created since the pop-up was filled is added at its end.
void ARuntimeExplorer::AppendNewProcessName() {
  const int16_t count = ProcessCount();
  // Only numbers beyond the last one looked at are examined, so names already listed keep their
  // places and the chosen element stays right.
  if (count <= fNamedProcesses) return;
  const int16_t self = CurrentProcessNumber();
  for (int16_t n = int16_t(fNamedProcesses + 1); n <= count; ++n) {
    if (n == self || !ProcessIsAlive(n) || IsSystemProcess(n)) continue;
    fProcessNames.push_back(ProcessName(n));
    fProcessNumbers.push_back(n);
  }
  fNamedProcesses = count;
  // If the pop-up was empty, the first name to arrive is chosen, which gives the watch page a
  // process. ChooseProcessElement shows the names itself, hence the else.
  if (fChosenElement == 0 && !fProcessNumbers.empty()) ChooseProcessElement(1);
  else ShowChosenProcessName();
}

bool ARuntimeExplorer::ChooseProcessElement(int32_t element) {
  // The element counts from 1; one outside the list is refused with nothing changed.
  if (element < 1 || element > int32_t(fProcessNumbers.size())) return false;
  const int16_t process = fProcessNumbers[size_t(element - 1)];
  // Names are not removed when a process ends, so one that is gone can still be picked. The user
  // is told, the pop-up returns to its first name, and the result is false.
  if (!ProcessIsAlive(process)) {
    unsigned char text[256] = {0};
    TbGetIndString(text, kEndedProcessList, 1);
    ShowAlertWithoutForm(text);
    fChosenElement = 1;
    const int16_t first = fProcessNumbers[0];
    // The watched process moves to the first name's only if that one is alive; otherwise it stays
    // as it was.
    if (ProcessIsAlive(first) && first != fSelectedProcess) {
      fSelectedProcess = first;
      SelectWatchedProcess(first);
    }
    ShowChosenProcessName();
    return false;
  }
  fChosenElement = element;
  if (process != fSelectedProcess) {
    fSelectedProcess = process;
    SelectWatchedProcess(process);
  }
  ShowChosenProcessName();
  return true;
}

void ARuntimeExplorer::ShowChosenProcessName() {
  // Marked first and flushed after, so that a call from another process is not lost but shown at
  // the dialog's next step.
  fNamesStale = true;
  FlushDialog();
}

void ARuntimeExplorer::ShowPage(int16_t page) {
  // A number outside the pages is ignored, while a page that compiled code does not show falls
  // back to the watch page.
  if (page < kExplorerPageWatches || page > kExplorerPageCatches) return;
  if (!PageShown(page)) page = kExplorerPageWatches;
  // Set before everything below, since Layout, FillList, FeedGauges and UpdateButtons all decide
  // by fPage.
  fPage = page;
  fList->Select(-1);
  // Drops the old choice of row. On the process page UpdateButtons, reached through Layout, then
  // chooses the first row again if there is one.
  if (TRCellView* cells = ProcessView()) cells->Select(-1);
  Layout();
  if (fWatches && page == kExplorerPageWatches) fWatches->UpdateRows();
  if (fBreaks && page == kExplorerPageBreakpoints) fBreaks->Fill();
  if (fCatches && page == kExplorerPageCatches) fCatches->Fill();
  FillList();
  FeedGauges();
  UpdateButtons();
  fAreaStale = true;
  FlushDialog();
}

int16_t ARuntimeExplorer::SelectedProcess() const {
  // Away from the process page the grid's selection does not count and the remembered process is
  // the answer. It is also the fallback when no valid row is chosen.
  if (fPage != kExplorerPageProcesses) return fSelectedProcess;
  const TRCellView* cells = ProcessView();
  const int32_t row = cells ? cells->Selected() : -1;
  return row >= 0 && row < int32_t(fRows.size()) ? fRows[size_t(row)].process : fSelectedProcess;
}

// The watch page shows the objects of the process chosen on the process page.
void ARuntimeExplorer::SelectWatchedProcess(int16_t process) {
  // A process already watched is not set again, so callers may pass the same one repeatedly.
  if (fWatches && fWatches->WatchedProcess() != process) fWatches->SetWatchedProcess(process);
}

void ARuntimeExplorer::SelectProcess(int16_t process) {
  // Remembered even if the process has no row or another page is shown; a grid row is chosen only
  // on the process page.
  fSelectedProcess = process;
  SelectWatchedProcess(process);
  TRCellView* cells = ProcessView();
  for (size_t r = 0; r < fRows.size(); ++r)
    if (fRows[r].process == process && fPage == kExplorerPageProcesses && cells) cells->Select(int32_t(r));
  UpdateButtons();
}

// Every process of the table, the explorer's own too (no action applies to it); one that ended keeps
// its row, shown ended.
void ARuntimeExplorer::RefreshProcesses() {
  const uint32_t now = TbTickCount();
  // Whole seconds, so 150 ticks count as 2. The lower limit of 1 keeps the load's division below
  // from dividing by zero when two refreshes follow closely, and the unsigned difference stays
  // right when the tick count wraps.
  const uint32_t elapsed = std::max<uint32_t>(1, (now - fLastRefresh) / 60);
  fLastRefresh = now;
  fElapsedSeconds = elapsed;
  for (int16_t n = 1; n <= ProcessCount(); ++n) {
    // Rows are matched by process number and only ever added here, so a row's index stays valid
    // for its details and grid records.
    auto it = std::find_if(fRows.begin(), fRows.end(), [n](const ExplorerProcessRow& r) { return r.process == n; });
    if (it == fRows.end()) {
      // A process that ended before it was ever seen gets no row.
      if (!ProcessIsAlive(n)) continue;
      ExplorerProcessRow row;
      row.process = n;
      // One more than the history, because historyIndex runs from 1 to kActivityHistory and slot 0
      // is not written by the sampling.
      row.states.assign(kActivityHistory + 1, 0);
      row.loads.assign(kActivityHistory + 1, 0);
      fRows.push_back(std::move(row));
      // Adding a row may move the vector's storage, so the iterator has to be taken anew.
      it = fRows.end() - 1;
      // Its process row and its detail row, closed.
      TRElemRowSuiveur own, detail;
      own.processRow = 1;
      // Both records point to the row just added. They must be pushed in this order, since the
      // process row is expected at the even index and its detail row at the odd one.
      own.processIndex = detail.processIndex = int32_t(fRows.size()) - 1;
      fRowRecords.push_back(own);
      fRowRecords.push_back(detail);
      // Holds no views yet; they are made when the row is first opened. Without this entry
      // fDetails would fall out of step with fRows.
      fDetails.emplace_back();
    }
    ExplorerProcessRow& row = *it;
    const ProcessEntry* entry = ProcessTableEntry(n);
    row.state = ProcessIsAlive(n) ? GetProcessState(n) : kProcessStateNotAlive;
    const size_t index = size_t(it - fRows.begin());
    // Both grid rows of the process carry the same state.
    if (2 * index + 1 < fRowRecords.size()) fRowRecords[2 * index + 1].state = fRowRecords[2 * index].state = row.state;
    // An ended process keeps the last name it had while alive.
    if (ProcessIsAlive(n)) row.name = ProcessName(n);
    // Without a table entry the former count is used again, which makes the load 0.
    const uint32_t used = entry ? entry->ticksUsed : row.ticksUsed;
    // Ticks used per second since the last refresh: from 380 to 500 ticks over 2 seconds gives 60.
    row.load = int32_t((used - row.ticksUsed) / elapsed);
    row.ticksUsed = used;
    // One sample a second: the oscilloscope's pixels stand for seconds whatever the refresh rate.
    for (uint32_t second = 0; second < std::min<uint32_t>(elapsed, kActivityHistory); ++second) {
      // A ring over 1 to kActivityHistory: from 0 it goes to 1, and from the last slot back to 1.
      // After a gap of 3 seconds the same state and load are written three times, but never more
      // often than the ring has slots.
      row.historyIndex = int16_t(row.historyIndex % kActivityHistory + 1);
      // Counts the slots filled so far and stops at the ring's size, so the oscilloscope can be
      // told how much of the history is real.
      row.recorded = std::min<int32_t>(row.recorded + 1, kActivityHistory);
      row.states[size_t(row.historyIndex)] = row.state;
      row.loads[size_t(row.historyIndex)] = row.load;
    }
  }
}

std::vector<std::pair<std::string, std::string>> ARuntimeExplorer::Counters() const {
  std::vector<std::pair<std::string, std::string>> counters;
  const int16_t process = SelectedProcess();
  // No chosen process, or one without a stack, is shown as 0 calls running.
  const AStack* stack = process > 0 ? StackOfProcess(process) : nullptr;
  // A negative result means there is no figure, and the value is left blank.
  const int32_t lowest = LowestStackSpace(process);
  counters.push_back({"Process", process > 0 ? std::to_string(process) + " " + ProcessName(process) : ""});
  counters.push_back({"Calls running", stack ? std::to_string(stack->Count()) : "0"});
  counters.push_back({"Lowest free stack", lowest < 0 ? "" : std::to_string(lowest)});
  counters.push_back({"Memory shortages of the last minute", std::to_string(TheBreakManager().GetShortagesOfLastMinute())});
  const SchedulerTimeSnapshot& times = PublishedSchedulerTimes();
  counters.push_back({"Scheduler: processes (us)", std::to_string(times.totals[kSchedulerCategoryProcess])});
  counters.push_back({"Scheduler: event waits (us)", std::to_string(times.totals[kSchedulerCategoryEventWait])});
  // The connection is not asked for on a server. Elsewhere these three lines appear only while
  // there is a connection, so the number of counters can change between refreshes.
  if (const ServerConnection* c = ProgramIsServer() ? nullptr : CurrentServerConnection()) {
    counters.push_back({"Requests sent", std::to_string(c->requestCount)});
    counters.push_back({"Bytes received", std::to_string(c->bytesReceived)});
    counters.push_back({"Bytes sent", std::to_string(c->bytesSent)});
  }
  if (ProgramIsServer()) {
    counters.push_back({"Cache: hits", Percent(kCacheKindAll)});
    counters.push_back({"Cache: records", Percent(kCacheKindRecords)});
    counters.push_back({"Cache: index pages", Percent(kCacheKindIndexPages)});
    counters.push_back({"Cache: address tables", Percent(kCacheKindAddressTables)});
    counters.push_back({"Cache: index address tables", Percent(kCacheKindIndexAddressTables)});
    counters.push_back({"Cache: bit tables", Percent(kCacheKindBitTables)});
  }
  return counters;
}

void ARuntimeExplorer::FillList() {
  std::vector<std::string> lines;
  // On the other pages the list is filled with nothing, which also clears its selection through
  // SetLines.
  if (fPage == kExplorerPageWatches)
    for (const auto& [name, value] : Counters()) lines.push_back(name + ": " + value);
  fList->SetLines(std::move(lines));
  // The grid is fitted before PlaceDetails, which asks it for the cells' places.
  if (TRCellView* cells = ProcessView()) cells->FitRows();
  PlaceDetails();
}

// Null without a dialog or while the dialog has no panel, so the callers of this and of
// ProcessView test the result.
TRPlugIn* ARuntimeExplorer::Panel() const { return fDialog ? fDialog->ProcessPanel() : nullptr; }

TRCellView* ARuntimeExplorer::ProcessView() const {
  TRPlugIn* panel = Panel();
  return panel ? &panel->Cells() : nullptr;
}

void ARuntimeExplorer::ToggleProcessRow(int32_t processIndex, uint16_t modifiers) {
  if (processIndex < 0 || 2 * size_t(processIndex) >= fRowRecords.size()) return;
  // The row acted on decides for all: if it was closed, the option key opens every row, those
  // already open included; if it was open, every row closes.
  const uint8_t opened = fRowRecords[2 * size_t(processIndex)].expanded ? 0 : 1;
  for (size_t i = 0; i < fRows.size(); ++i) {
    if (!(modifiers & kTbOptionKey) && int32_t(i) != processIndex) continue;
    fRowRecords[2 * i].expanded = opened;
    // The views are made once, at the first opening, and kept when the row closes; PlaceDetails
    // then only hides them. Both are made together, so testing scope answers for led too.
    if (!opened || fDetails[i].scope) continue;
    const TbRect none{0, 0, 10, 10};
    const unsigned char empty[1] = {0};
    DetailViews& d = fDetails[i];
    d.scope = new TROscilloscope;
    d.scopeItem = int16_t(d.scope->Init(this, none, true, empty, nullptr, -1) + 1);
    d.led = new TRLed;
    d.ledItem = int16_t(d.led->Init(this, none, true, empty, nullptr, -1) + 1);
  }
  FillList();
  // Gives a row just opened its samples at once instead of leaving it blank until the next
  // refresh.
  FeedGauges();
}

TROscilloscope* ARuntimeExplorer::DetailOscilloscope(int32_t processIndex) const {
  // Null for an index outside the rows and for a row that was never opened; a row closed again
  // still has its view.
  return processIndex >= 0 && size_t(processIndex) < fDetails.size() ? fDetails[size_t(processIndex)].scope : nullptr;
}

TRLed* ARuntimeExplorer::DetailGauge(int32_t processIndex) const {
  return processIndex >= 0 && size_t(processIndex) < fDetails.size() ? fDetails[size_t(processIndex)].led : nullptr;
}

// An open row's oscilloscope and gauge fill its detail row's second and third cells, while the row
// shows whole in the grid.
void ARuntimeExplorer::PlaceDetails() {
  const TRCellView* cells = ProcessView();
  const TbRect visible = cells ? cells->VisibleCellsRect() : TbRect{};
  for (size_t i = 0; i < fDetails.size(); ++i) {
    DetailViews& d = fDetails[i];
    if (!d.scope) continue;
    // Whether a process is open is kept in its process row, the even record.
    const bool open = 2 * i < fRowRecords.size() && fRowRecords[2 * i].expanded;
    const TbRect activity = cells && open ? cells->DetailCellRect(int32_t(i), 2) : TbRect{};
    const TbRect gauge = cells && open ? cells->DetailCellRect(int32_t(i), 3) : TbRect{};
    // The empty rectangle of a closed row fails the height test. The row must also lie wholly
    // between the grid's top and bottom, so a half-scrolled gauge is hidden rather than drawn over
    // its surroundings.
    const bool shown = fPage == kExplorerPageProcesses && activity.bottom > activity.top &&
                       activity.top >= visible.top && activity.bottom <= visible.bottom;
    if (shown) {
      // Leaves 2 pixels free above and below: a cell from 100 to 160 gives a view from 102 to 158.
      SetItemRect(d.scopeItem, TbRect{int16_t(activity.top + 2), activity.left, int16_t(activity.bottom - 2), int16_t(activity.right - 4)}, false);
      SetItemRect(d.ledItem, TbRect{int16_t(gauge.top + 2), gauge.left, int16_t(gauge.bottom - 2), gauge.right}, false);
    }
    // ShowItem is called only on a change, because this runs at every idle on the process page.
    if (d.scope->IsVisible() != shown) ShowItem(d.scopeItem, shown);
    if (d.led->IsVisible() != shown) ShowItem(d.ledItem, shown);
  }
}

void ARuntimeExplorer::DrawDetailGauge(int32_t processIndex, int32_t column, const TbRect& visible, HDC device,
                                       int32_t dx, int32_t dy) {
  if (processIndex < 0 || size_t(processIndex) >= fDetails.size() || !fWindow) return;
  // The grid may have scrolled since the last idle, so the views are placed first; their bounds
  // and visibility decide below whether and where to draw.
  PlaceDetails();
  const DetailViews& d = fDetails[size_t(processIndex)];
  AView* view = column == 2 ? static_cast<AView*>(d.scope) : static_cast<AView*>(d.led);
  if (!view || !view->IsVisible() || !TbGetPort()) return;
  TbRect bounds = view->GetBounds(), inside{};
  if (!TbSectRect(&bounds, &visible, &inside)) return;
  TbRegion* clip = TbNewRgn();
  if (clip) TbGetClip(clip);
  // With the port's own device and no shift the view can draw directly, held to the part that
  // shows in the grid.
  if (device == TbGetPortHDC() && dx == 0 && dy == 0) {
    TbClipRect(&inside);
    view->Redraw();
  } else {
    // Drawn at the window's places into a world of its own, then copied to the painter's device.
    TbGWorldPtr world = nullptr;
    if (!device || TbNewGWorld(&world, 32, &inside, nullptr, nullptr, 0) != 0) {
      // The device or the memory for a copy is lacking, so the drawing is put off: IdleGauges
      // draws the gauges into the window's port later.
      fGaugesStale = true;
    } else {
      TbPort* saved = TbGetPort();
      // The world was made with inside as its bounds, so the view draws at its usual window
      // coordinates. The saved port must be back before the world is disposed of, or the current
      // port would be one that is gone.
      TbSetPort(&world->port);
      view->Redraw();
      TbSetPort(saved);
      // dx and dy turn window places into device places: a left edge of 200 with dx = -50 lands at
      // 150.
      BitBlt(device, inside.left + dx, inside.top + dy, inside.right - inside.left, inside.bottom - inside.top,
             TbGetPortHDCOf(&world->port), inside.left, inside.top, SRCCOPY);
      TbDisposeGWorld(world);
    }
  }
  if (clip) {
    TbSetClip(clip);
    TbDisposeRgn(clip);
  }
}

AView* ARuntimeExplorer::DetailViewAt(TbPoint point) {
  // While the button is held, the view it went down on keeps getting the mouse even outside its
  // bounds, and no other gauge answers; if something else is pressed the result is null.
  AView* pressed = GetPressedItem();
  for (const DetailViews& d : fDetails) {
    for (AView* view : {static_cast<AView*>(d.scope), static_cast<AView*>(d.led)}) {
      if (!view) continue;
      if (view == pressed) return view;
      if (!pressed && view->IsVisible() && TbPtInRect(point, &view->GetBounds())) return view;
    }
  }
  return nullptr;
}

void ARuntimeExplorer::DrawItems() {
  AWindowDesc::DrawItems();
  // The panel is not among the explorer's own items, so the base class does not draw it and it
  // follows here, on top, in the window's port.
  TRPlugIn* panel = Panel();
  if (!panel || fPage != kExplorerPageProcesses || !fWindow) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  panel->DrawNow(ObjectRectOf(AreaOfPage(kExplorerPageProcesses)));
  TbSetPort(saved);
}

void ARuntimeExplorer::FeedDetails(int32_t total) {
  for (size_t i = 0; i < fDetails.size() && i < fRows.size(); ++i) {
    DetailViews& d = fDetails[i];
    // Closed rows are passed over, but their history goes on in fRows, so nothing is missing when
    // they open.
    if (!d.scope || !fRowRecords[2 * i].expanded) continue;
    const ExplorerProcessRow& row = fRows[i];
    d.scope->SetSamples(row.states, row.loads, row.historyIndex, row.load, fElapsedSeconds, row.recorded, row.process);
    const ProcessEntry* entry = ProcessTableEntry(row.process);
    d.led->SetValue(row.load, total, entry ? int16_t(entry->paused) : 0);
  }
}

void ARuntimeExplorer::Refresh() {
  // Comes first, as the three calls after it show what it has read.
  RefreshProcesses();
  FillList();
  FeedGauges();
  UpdateButtons();
}

// The gauges' full scale is the load of every process together.
void ARuntimeExplorer::FeedGauges() {
  int32_t total = 0;
  // A negative load adds nothing, so it cannot shrink the scale. Loads of 30, 0 and 15 give a full
  // scale of 45.
  for (const ExplorerProcessRow& r : fRows) total += std::max(0, r.load);
  FeedDetails(total);
}

// The open rows' gauges follow the mouse for their tips; those the grid drew over without a copy of
// them are drawn again into the window's port.
void ARuntimeExplorer::IdleGauges() {
  PlaceDetails();
  for (const DetailViews& d : fDetails)
    if (d.led && d.led->IsVisible()) d.led->Idle();
  const TRCellView* cells = ProcessView();
  // The exchange comes first, so the mark is cleared even when there is nothing to draw on.
  if (!std::exchange(fGaugesStale, false) || !cells || !fWindow) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  // Passing the port's own device with no shift takes the direct way in DrawDetailGauge, which
  // cannot set the stale mark again.
  for (size_t i = 0; i < fDetails.size(); ++i)
    for (int32_t column : {2, 3}) DrawDetailGauge(int32_t(i), column, cells->VisibleCellsRect(), TbGetPortHDC(), 0, 0);
  TbSetPort(saved);
}

void ARuntimeExplorer::Idle() {
  AWindowDesc::Idle();
  // Runs on whatever page is shown, so the activity history keeps growing while the process page
  // is hidden.
  if (TbTickCount() - fLastRefresh >= fRefreshTicks) Refresh();
  // The watch page refreshes itself at its own idle, which the window gives only its focused view.
  if (fWatches && fPage == kExplorerPageWatches && GetFocusedItem() != fWatches) fWatches->Idle();
  if (fPage == kExplorerPageProcesses) IdleGauges();
  // The break list follows the changes the manager told it of.
  if (fBreaks && fPage == kExplorerPageBreakpoints && GetFocusedItem() != fBreaks) fBreaks->Idle();
  // The break list may have changed its rows or its selection in its own idle, so its buttons are
  // checked each time.
  UpdateBreakButtons();
}

// The process in front with its modal work (a dialog, an alert) may only be aborted: paused or stopped
// in the debugger, it would hold the desktop's input with it.
bool ARuntimeExplorer::CanApplyProcessAction(int16_t process, int32_t action) {
  // Refused for every action alike: no process, the calling process itself, and one that has
  // ended.
  if (process <= 0 || process == CurrentProcessNumber() || !ProcessIsAlive(process)) return false;
  const bool inFront = process == FrontmostProcessNumber();
  // The program's own system processes are never stopped from here.
  const bool mayStop = !IsWebListener(process) && !IsSystemProcess(process);
  // Hiding, showing and bringing to the front do not ask inFront or mayStop, which guard the
  // actions that hold or end a process.
  switch (action) {
    case kProcessHide:
    case kProcessShow: return process != kDesignProcess;
    case kProcessToFront: return true;
    case kProcessTrace:
      return process != kDesignProcess && !inFront && !CompiledCodeRuns() && !IsWebListener(process) &&
             Installed<ApplicationServices>().mayUseDebugger();
    case kProcessPause:
    case kProcessResume: return process != kDesignProcess && !inFront && mayStop;
    case kProcessAbort: return process != kDesignProcess && mayStop;
    default: return false;
  }
}

void ARuntimeExplorer::ApplyProcessAction(int32_t action) {
  const int16_t process = SelectedProcess();
  // Asked again although the buttons follow the same rule, because the process may have ended or
  // come to the front since they were last updated.
  if (!CanApplyProcessAction(process, action)) return;
  switch (action) {
    case kProcessPause: PauseProcess(process); break;
    case kProcessResume: ResumeProcess(process); break;
    case kProcessTrace: RequestStop(kStopErrorTrace, process); break;
    case kProcessHide: HideProcess(process); break;
    case kProcessShow: ShowProcess(process); break;
    case kProcessToFront: BringProcessToFront(process); break;
    case kProcessAbort:
      // Only a flag is set on the process's task, so the process may still be listed as running by
      // the refresh below. Without a task nothing happens.
      if (LanguageTask* task = LanguageTaskOfProcess(process)) SetInterruptFlag(task, InterruptFlag::kAbortAsked, 1);
      break;
    default: break;
  }
  Refresh();
}

// The buttons of the break and catch pages act on their lists.
void ARuntimeExplorer::ListCommand(int32_t command) {
  if (fPage == kExplorerPageBreakpoints && fBreaks) fBreaks->DoCommand(command, 0, 0);
  if (fPage == kExplorerPageCatches && fCatches) fCatches->DoCommand(command, 0, 0);
  UpdateButtons();
}

bool ARuntimeExplorer::DoCommand(int32_t command, intptr_t argument, intptr_t object) {
  // Every command first picks up processes created since the last one, before it is acted on.
  AppendNewProcessName();
  if (command == kExplorerToggleRow) {
    // For this command the argument is the process's index in fRows and the object carries the
    // modifier keys.
    ToggleProcessRow(int32_t(argument), uint16_t(object));
    return true;
  }
  if (command == kExplorerPageCommand) {
    if (fPage == kExplorerPageProcesses) {
      // Stores the row's process, so the choice still holds after the page is left, when
      // SelectedProcess no longer looks at the grid.
      fSelectedProcess = SelectedProcess();
      SelectWatchedProcess(fSelectedProcess);
    }
    FeedGauges();
    UpdateButtons();
    return true;
  }
  if (command >= kProcessPause && command <= kProcessAbort) {
    ApplyProcessAction(command);
    return true;
  }
  if (command == kListClear || command == kListDelete || command == kListToggle || command == kListAddCatch) {
    ListCommand(command);
    return true;
  }
  return false;
}

void ReadExplorerSettings(TbRect* bounds, int16_t* page) {
  *bounds = kExplorerBounds;
  *page = kExplorerPageWatches;
  TbHandle stored = GetPseudoResource(kExplorerSettingsType, SettingsNumber(), false);
  // Checked before the copy, which reads a fixed ten bytes. On this return the defaults set above
  // stand.
  if (!stored || TbGetHandleSize(stored) < kExplorerSettingsSize) return;
  int16_t words[5];
  std::memcpy(words, *stored, sizeof words);
  const TbRect r{words[0], words[1], words[2], words[3]};
  // The rectangle and the page are judged separately: a rectangle that is too small does not keep
  // a valid page from being used.
  if (r.bottom - r.top >= kSmallestExplorerSide && r.right - r.left >= kSmallestExplorerSide) {
    TbRect screen{};
    VSystem::GetScreenBounds(&screen);
    // The size is cut to the screen before the position is clamped; otherwise the clamp's upper
    // limit could fall below its lower one. On a screen from 0 to 1000, a window stored at 800 to
    // 1200 keeps its height of 400 and moves to 600 to 1000.
    const int16_t height = int16_t(std::min(r.bottom - r.top, screen.bottom - screen.top));
    const int16_t width = int16_t(std::min(r.right - r.left, screen.right - screen.left));
    const int16_t top = std::clamp<int16_t>(r.top, screen.top, int16_t(screen.bottom - height));
    const int16_t left = std::clamp<int16_t>(r.left, screen.left, int16_t(screen.right - width));
    *bounds = TbRect{top, left, int16_t(top + height), int16_t(left + width)};
  }
  if (words[4] >= kExplorerPageWatches && words[4] <= kExplorerPageCatches) *page = words[4];
}

void SaveExplorerSettings(ARuntimeExplorer* explorer) {
  TbWindowPtr window = explorer ? explorer->GetWindowRecord() : nullptr;
  // The window record may already be gone when this is called; then the settings stored before
  // stay.
  if (!window || !TbIsWindow(window)) return;
  TbRect content{};
  TbGetWindowContentRect(window, &content);
  const int16_t words[5] = {content.top, content.left, content.bottom, content.right, explorer->Page()};
  // Made before the old record is removed, so that a failed allocation leaves the former settings
  // in place.
  TbHandle record = TbNewHandle(kExplorerSettingsSize);
  if (!record) return;
  std::memcpy(*record, words, sizeof words);
  if (TbHandle existing = GetPseudoResource(kExplorerSettingsType, SettingsNumber(), false)) {
    // Taken out of the store before it is disposed of, so the store never refers to a freed
    // handle.
    RemovePseudoResource(existing);
    TbDisposeHandle(existing);
  }
  // Once added, the handle is left to the store; only a failed add disposes of it here.
  if (!AddPseudoResource(record, kExplorerSettingsType, SettingsNumber())) TbDisposeHandle(record);
}

namespace {

// The explorer's dialog, run to its end in the calling process.
void RunExplorer(int16_t task) {
  TRDialBreakList dialog(task);
  // Cleared once the dialog is made and before it runs: while the mark is set,
  // OpenRuntimeExplorerWindow returns before it could bring the open explorer to the front.
  CurrentDebuggerState().explorerOpening = false;
  dialog.Open(0, 0);
}

// RETask's body: the explorer's process ends with its dialog.
void RunExplorerProcess() {
  LanguageProcessStarted();
  // Lives until the body returns, so it covers the dialog's whole run.
  LanguageTaskScope scope;
  RunExplorer(CurrentProcessNumber());
}

}  // namespace

void OpenRuntimeExplorerWindow(bool inOwnProcess) {
  DebuggerState& state = CurrentDebuggerState();
  // The mark covers the time between the request and the making of the dialog, when OpenExplorer()
  // may still give null and a second request would start a second explorer.
  if (!Installed<ApplicationServices>().mayUseDebugger() || state.explorerOpening) return;
  if (ARuntimeExplorer* open = OpenExplorer()) {
    if (open->Dialog()) open->Dialog()->BringToFront();
    return;
  }
  state.explorerOpening = true;
  if (!inOwnProcess) {
    // Runs the dialog in the caller's process and comes back only when it has ended.
    RunExplorer(0);
    return;
  }
  // The name is length-prefixed: \x10 is 16, the number of characters after it, and must be
  // changed along with the text.
  const unsigned char name[] = "\x10Runtime Explorer";
  // If no process could be made, RunExplorer never clears the mark, so it is cleared here;
  // otherwise no later request would get through.
  if (NewLanguageProcess(RunExplorerProcess, kExplorerSlice, kExplorerStack, name) <= 0) state.explorerOpening = false;
}

// The window's close box: the dialog ends, keeping what the user left.
void ARuntimeExplorer::Close(const TbEventRecord&) {
  if (fDialog) fDialog->AskClose();
}

void CloseRuntimeExplorer() {
  // Does nothing when no explorer is open or it has no dialog. Closing goes through the dialog, as
  // it does for the close box.
  if (ARuntimeExplorer* open = OpenExplorer(); open && open->Dialog()) open->Dialog()->AskClose();
}
