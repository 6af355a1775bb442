// ARuntimeExplorer: the design environment's window that watches the application while it runs, in
// a language process of its own so that it keeps working while other processes are stopped in the
// debugger. Its pages: the processes with their states, running times and loads, and the actions
// pause, resume, trace, hide, show, bring to front and abort on the selected one; the information
// counters of the selected process, the connection and, on the server, the cache; the persistent
// breakpoints and the catch commands, which it enables, disables and deletes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"
#include "services/debugger/ABreakListView.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/AWindowDesc.h"

class TROscilloscope;
class TRLed;
class AWatchView;
class TRCellView;
class TRPlugIn;

enum : int32_t {
  kProcessPause = 27,
  kProcessResume = 28,
  kProcessTrace = 29,
  kProcessHide = 30,
  kProcessShow = 31,
  kProcessToFront = 32,
  kProcessAbort = 33,
};

enum : int16_t {
  kExplorerPageWatches = 1,
  kExplorerPageProcesses = 2,
  kExplorerPageBreakpoints = 3,
  kExplorerPageCatches = 4,
};

// The list commands of the break and catch pages' buttons, the lists' own.
enum : int32_t {
  kListClear = kTraceListClear,
  kListDelete = kTraceListDelete,
  kListToggle = kTraceListToggle,
  kListAddCatch = kTraceListAddCatch,
  kExplorerPageCommand = 100,  // + the page number
};

// The watch page's refresh rate in seconds ("vRefreshRate"), at least one so that a watch is not read
// at every pass.
constexpr int32_t kExplorerRefreshRate = 2, kLeastRefreshRate = 1, kMostRefreshRate = 3600;

constexpr int16_t kActivityHistory = 1024;

// One row of the process page: a process's own row, or the detail row below it that shows the
// process's activity when the process row is expanded; two per process, in the processes' order.
struct TRElemRowSuiveur {
  uint8_t expanded = 0;      // meaningful on process rows
  uint8_t processRow = 0;    // 1 the process's own row, 0 its detail row
  uint8_t selected = 0;
  int32_t processIndex = 1;  // from 0, in the page's processes
  int16_t state = 0;         // the process's state last shown
};
// The detail row's height while expanded; a click this far into a process row opens or closes it.
constexpr int16_t kDetailRowHeight = 50, kTriangleWidth = 24;
constexpr int32_t kExplorerToggleRow = 201;  // the process page's row opened or closed
// The icons of a process row: its opening mark closed and open, and its state's (540 + the state,
// 547 an ended process), 12 pixels square.
constexpr int16_t kRowClosedIcon = 138, kRowOpenIcon = 139, kFirstStateIcon = 540, kEndedStateIcon = 547,
                  kRowIconSide = 12;
// The icon of a process state, 0 for a state that has none.
int16_t StateIconOf(int16_t state);

// One process's row on the process page, with its recent activity.
struct ExplorerProcessRow {
  int16_t process = 0;
  std::string name;
  int16_t state = 0;
  uint32_t ticksUsed = 0;       // at the last refresh
  int32_t load = 0;             // ticks used per second since the last refresh
  int16_t historyIndex = 0;     // 1 to kActivityHistory, wrapping
  int32_t recorded = 0;         // samples taken, at most the history's
  std::vector<int16_t> states;  // by history index
  std::vector<int32_t> loads;
};

// The watch page's counters drawn as lines of text; one may be selected.
class AExplorerList : public AView {
 public:
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  bool CanFocus() override { return true; }
  void SetLines(std::vector<std::string> lines);
  // The line under the point, -1 when none.
  int32_t RowAt(TbPoint point) const;
  const std::vector<std::string>& Lines() const { return fLines; }
  int32_t Selected() const { return fSelected; }
  void Select(int32_t row) { fSelected = row; }
  TbPoint PointOfRow(int32_t row) const;

 private:
  int16_t RowTop(int32_t row) const;
  std::vector<std::string> fLines;
  int32_t fSelected = -1;
};

class TRDialBreakList;

// The window description of the explorer's dialog window: the views its form's areas hold ("xWatches",
// "vZoneScript", "xBreaks", "xCatches"), placed over the areas of the page shown, and what the pages
// do; the dialog's buttons, pop-up and boxes reach it through the dialog.
class ARuntimeExplorer : public AWindowDesc {
 public:
  explicit ARuntimeExplorer(TRDialBreakList* dialog);
  ~ARuntimeExplorer() override;
  bool DoCommand(int32_t command, intptr_t argument, intptr_t object) override;
  void Idle() override;
  void Close(const TbEventRecord&) override;
  // A view of an area taking the focus takes the form's too, so that the keys typed reach it.
  bool SetFocus(AView* item) override;
  // The process page's panel drawn after the views, over its area.
  void DrawItems() override;
  // The form's focus entered or left the area of the page shown.
  void NoteAreaFocus(bool focused) { fAreaFocused = focused; }
  bool AreaFocused() const { return fAreaFocused; }
  void Layout() override;

  void CreateViews();
  void Refresh();
  void ShowPage(int16_t page);
  int16_t Page() const { return fPage; }
  TRDialBreakList* Dialog() const { return fDialog; }
  // The point of a button of the dialog (an action, a list command) in the window, whether the page
  // shown holds it and whether it is enabled.
  TbPoint ButtonPoint(int32_t command) const;
  bool ButtonEnabled(int32_t command) const;
  bool ButtonShown(int32_t command) const;
  // The watch page's counters.
  AExplorerList* List() const { return fList; }
  // The process page's panel over its area and its grid of processes, null until the form made it.
  TRPlugIn* Panel() const;
  TRCellView* ProcessView() const;
  // The watch page's tree of runtime objects.
  AWatchView* Watches() const { return fWatches; }
  // The break and catch pages' lists.
  ABreakListView* Breaks() const { return fBreaks; }
  ACatchListView* Catches() const { return fCatches; }
  // The processes the process page lists, in table order, the explorer's own among them.
  const std::vector<ExplorerProcessRow>& Processes() const { return fRows; }
  int16_t SelectedProcess() const;
  void SelectProcess(int16_t process);
  void SelectWatchedProcess(int16_t process);
  // The information counters of the selected process as the counters page shows them.
  std::vector<std::pair<std::string, std::string>> Counters() const;

  // The process page refreshes every 3 - speed seconds ("thSpeed", 0 to 2).
  void SetRefreshSpeed(int16_t speed);
  uint32_t RefreshTicks() const { return fRefreshTicks; }
  // The watch page reads its rows every rate seconds; the rate is kept for the next explorer.
  void SetRefreshRate(int32_t seconds);
  int32_t RefreshRate() const;

  // The watch page's pop-up ("ar_ProcessName"): the names of the processes that existed when it was
  // filled or were created since, and the process number of each (never the explorer's own nor a
  // system one).
  const std::vector<std::string>& ProcessNames() const { return fProcessNames; }
  const std::vector<int16_t>& ProcessNumbers() const { return fProcessNumbers; }
  void AppendNewProcessName();
  // Element 1 to n chosen: a process that ended since is said in an alert and the first is chosen
  // again. False when the element's process no longer exists.
  bool ChooseProcessElement(int32_t element);
  int32_t ChosenProcessElement() const { return fChosenElement; }

  // The process page's rows, two per process; a process row opened or closed (with the Option key
  // every process row to the opposite of this one's state).
  const std::vector<TRElemRowSuiveur>& RowRecords() const { return fRowRecords; }
  void ToggleProcessRow(int32_t processIndex, uint16_t modifiers);
  // The activity shown in an open process row, null while the row was never opened.
  TROscilloscope* DetailOscilloscope(int32_t processIndex) const;
  TRLed* DetailGauge(int32_t processIndex) const;
  // The grid drawing a detail row's activity (column 2) or gauge (column 3), within the part of the
  // window its cells show, into its painter's device, which stands (dx, dy) from the window: the
  // current port's straight, any other through an offscreen copy.
  void DrawDetailGauge(int32_t processIndex, int32_t column, const TbRect& visible, HDC device, int32_t dx, int32_t dy);
  // The activity or gauge of an open row under the point, or the one the mouse pressed; null when none.
  AView* DetailViewAt(TbPoint point);

  static bool CanApplyProcessAction(int16_t process, int32_t action);
  void ApplyProcessAction(int32_t action);
  // The page's buttons follow the lists' choices and the process chosen.
  void UpdateButtons();
  void ListCommand(int32_t command);
  // The views of the page shown drawn where the area's rectangle is.
  void DrawArea(const TbRect& area);
  // The view of the area of that name on the page shown, null for none.
  AView* AreaView(const std::string& area) const;

 private:
  void RefreshProcesses();
  void FeedGauges();
  void IdleGauges();
  void FillList();
  void UpdateProcessButtons();
  void UpdateBreakButtons();
  void UpdateCatchButtons();
  void FillProcessNames();
  void ShowChosenProcessName();
  void PlaceDetails();
  void FeedDetails(int32_t totalLoad);
  void EnableButton(int32_t command, bool enabled);
  TbRect ObjectRectOf(const char* name) const;

 public:
  // What was asked of the dialog from another process done now, in the dialog's.
  void FlushDialog();
  // At a step of the dialog: the objects show what the steps before changed.
  void NoteDialogDrawn() { fDrawnEnabled = fShownEnabled; }

 private:

  TRDialBreakList* fDialog;
  std::map<std::string, TbRect> fRects;  // the areas and buttons, in the window
  std::map<std::string, bool> fWantedEnabled, fShownEnabled, fDrawnEnabled;
  bool fNamesStale = false, fAreaStale = false, fFocusStale = false, fAreaFocused = false;
  bool fGaugesStale = false;  // drawn over by the grid where no copy could be made
  int16_t fPage = kExplorerPageProcesses;
  AExplorerList* fList = nullptr;
  AWatchView* fWatches = nullptr;
  ABreakListView* fBreaks = nullptr;
  ACatchListView* fCatches = nullptr;
  int16_t fListItem = -1, fWatchesItem = -1, fBreaksItem = -1, fCatchesItem = -1;
  uint32_t fElapsedSeconds = 0;
  std::vector<ExplorerProcessRow> fRows;
  int16_t fSelectedProcess = 0;
  uint32_t fLastRefresh = 0;
  uint32_t fRefreshTicks = 120;  // the process page's: 2 seconds, speed 1
  std::vector<std::string> fProcessNames;
  std::vector<int16_t> fProcessNumbers;
  int16_t fNamedProcesses = 0;  // the process count when the pop-up was last filled
  int32_t fChosenElement = 0;
  std::vector<TRElemRowSuiveur> fRowRecords;
  struct DetailViews {
    TROscilloscope* scope = nullptr;
    TRLed* led = nullptr;
    int16_t scopeItem = -1, ledItem = -1;
  };
  std::vector<DetailViews> fDetails;  // by process index
};

// Opens the explorer, in a process of its own when asked; an open one comes to the front instead.
// Only for a user who may use the design environment.
void OpenRuntimeExplorerWindow(bool inOwnProcess);
// The window's rectangle and page, kept for the user (the explorer opens there next time).
void SaveExplorerSettings(ARuntimeExplorer* explorer);
// The user's last rectangle and page, kept on the screen; the defaults when none is stored.
void ReadExplorerSettings(TbRect* bounds, int16_t* page);
// The open explorer, null when none.
ARuntimeExplorer* OpenExplorer();
// Closes the open explorer as its close box does.
void CloseRuntimeExplorer();
