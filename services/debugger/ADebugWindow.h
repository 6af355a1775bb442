// ADebugWindow: the window a stopped process shows, run modally inside that process until the user
// chooses how to go on: abort, trace the next line, step over, step out, go on without trace. It
// holds a button bar with the shown method's name and the stop reason, the expression list (watch
// items evaluated in the shown level), the tree of the runtime objects' categories, the call chain and the code of the shown level with its
// breakpoints and the line that runs next. Keys: F4/F10 or Command-S step over, F7 or Command-U step
// out, F8 or Command-T trace, F5 or Command-R go, F6 or Command-K abort, F9 refresh the watches,
// Command-D watch the code's selection, F2 or Command-E open the method editor at the line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "services/debugger/ACodeView.h"
#include "services/debugger/AStackView.h"
#include "services/debugger/AWatch.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/AWindowDesc.h"

class APixButtonBG;
class AStack;
class ASliderView;
class ATextEditView;
class VQ9Variables;
struct MethodCall;

enum : int32_t {
  kDebugAbort = 1,
  kDebugTrace = 2,
  kDebugTraceNextMethod = 3,
  kDebugStepOut = 4,
  kDebugStepOver = 5,
  kDebugEdit = 6,
  kDebugAbortAndEdit = 7,
  kDebugGo = 8,
  kDebugShowLevel = 9,
  kDebugAddWatch = 10,
  kDebugAddWatchText = 11,
  kDebugRefreshWatches = 24,
  kDebugWatchSelection = 26,
  kDebugSaveLayout = 34,
  kDebugEditParameter = 35,  // the call chain's row whose value is typed over
};

// The code view's line edit: the text changed, put in the method, dropped.
enum : int32_t { kCodeEditChanged = 100, kCodeEditApply = 101, kCodeEditDrop = 102 };

constexpr int16_t kDebuggerTitleList = 77;
constexpr int16_t kButtonBarHeight = 35;


class ADebugWindow : public AWindowDesc {
 public:
  explicit ADebugWindow(AStack* stack);
  ~ADebugWindow() override;

  bool ReceiveMessage(VObject* sender, int32_t code, intptr_t, intptr_t) override;
  bool DoCommand(int32_t command, intptr_t argument, intptr_t object) override;
  bool KeyDown(const TbEventRecord& event) override;
  void Close(const TbEventRecord&) override;
  void Layout() override;
  void GetDefaultBounds(TbRect* out, int16_t* width, int16_t* height) override;
  // The keys no view took: Tab and Shift-Tab move the keyboard between the views, Return ends the
  // run without a command (the trace stays on); Escape does nothing here.
  bool DefaultKey(uint8_t character, uint16_t modifiers) override;

  // The splitters are placed at these percentages when the views are made.
  void CreateViews(const DebuggerSplits& splits = {});
  void ShowFrame(MethodCall* frame, int16_t line);
  // The splitters' present places as percentages, and the window's content in screen coordinates.
  DebuggerSplits MeasureSplits() const;
  TbRect ScreenRect() const;
  DebuggerLayoutValues CurrentLayout() const;
  // The layout as it stands kept for the process's next window; with writeResources also stored as
  // the user's layout and expressions (the save button and F3).
  void StoreLayout(bool writeResources);
  ASliderView* FirstSplitter() const { return fFirstSplit; }
  ASliderView* MiddleSplitter() const { return fMiddleSplit; }
  ASliderView* UpperSplitter() const { return fUpperSplit; }

  ACodeView* GetCodeView() const { return fCode; }
  AStackView* GetStackView() const { return fCalls; }
  // The expression pane: a watch tree the user adds rows to (typed in the entry field below it,
  // dropped, pasted, or double-clicked in the category pane).
  AWatchView* GetWatchView() const { return fWatches; }
  AWatchView* GetCategoryView() const { return fCategories; }
  ATextEditView* GetWatchEntry() const { return fEntry; }
  // The field over a call chain's parameter being retyped, hidden while none is.
  ATextEditView* GetParameterEntry() const { return fParameterEntry; }
  ATextEditView* GetLineEntry() const { return fLineEntry; }
  std::string MethodCaption() const { return fMethodName; }
  std::string ReasonCaption() const { return fReason; }
  TbPoint ButtonPoint(int32_t command) const;
  // Whether the window record is still this window's (a process's end closes its windows).
  bool HasWindow() const;
  // The record went with its process: nothing of it is touched again.
  void ForgetWindow() { fWindow = nullptr; }
  // The modal run ended: until the next stop the window shows what it showed and takes no input,
  // since the levels it showed go on running.
  void Leave();
  bool IsRunning() const { return fRunning; }
  void MouseDown(const TbEventRecord& event) override;
  bool MenuCommand(int16_t menu, int16_t item, uint16_t modifiers) override;
  void Idle() override;
  void AdjustCursor(TbPoint point, uint16_t modifiers) override;
  void WheelEvent(const TbEventRecord& event) override;

 private:
  void Continue() { SetDismissCode(1); }
  void EditParameter(int32_t row);
  // Return stores the typed value (true), Escape drops it.
  void EndParameterEdit(bool store);
  void StepOver();
  void StepOut();
  void Edit();

  AStack* fStack;
  MethodCall* fShownFrame = nullptr;
  int32_t fShownCall = -1;
  ACodeView* fCode = nullptr;
  AStackView* fCalls = nullptr;
  AWatchView* fWatches = nullptr;
  AWatchView* fCategories = nullptr;
  ATextEditView* fEntry = nullptr;
  ATextEditView* fParameterEntry = nullptr;
  ATextEditView* fLineEntry = nullptr;  // over the code's line being edited
  int32_t fParameterRow = -1;  // the call chain's row being retyped
  ASliderView* fFirstSplit = nullptr;
  ASliderView* fMiddleSplit = nullptr;
  ASliderView* fUpperSplit = nullptr;
  std::vector<std::pair<int32_t, APixButtonBG*>> fButtons;  // by command
  int16_t fMethodItem = 0;
  int16_t fReasonItem = 0;
  std::string fMethodName;
  std::string fReason;
  bool fRunning = false;  // between ShowFrame and the end of the modal run
};

// The interpreter's stop: the debugger window shown at the frame's line and run until the user
// goes on; nothing when the code runs without marks or while a step passes deeper calls.
void ShowDebugger(int16_t line, bool withoutMarks, bool atEnd, MethodCall* frame);
// The window's title for the stop at the frame: the process's name, or the database method's.
std::string DebuggerTitle(AStack* stack, MethodCall* frame);
// The process's window between stops, what it held kept in the process's record for the next.
void CloseDebuggerWindow(ProcessDebugState& own);
// The running process's window left up after a stop goes from the screen, kept for the next stop.
void HideDebugWindow();
// The process ends: its trace is off; the window it kept closes, its layout kept, and the breakpoints
// and catch commands set meanwhile are stored.
void DebugProcessEnded(int16_t process);
// The process's window, shown, left up or hidden; null when it has none.
ADebugWindow* OwnDebuggerWindow(int16_t processNumber);
// Whether the running process has its window on the screen (shown at a stop or left up after one).
bool DebugWindowOnScreen();
// The running process's window, which something it ran took from the screen, shown again as it was.
void ShowDebugWindowAgain();
// The window a process is showing now, null when none (what the tests drive).
ADebugWindow* ShownDebugWindow(int16_t processNumber);
// How many times the process has stopped in the debugger.
int32_t DebugStops(int16_t processNumber);
