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
#include "services/debugger/AStackView.h"
#include "services/debugger/AWatch.h"
#include "services/debugger/AWatchTreeView.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/AWindowDesc.h"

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

constexpr int16_t kDebuggerTitleList = 77;
constexpr int16_t kButtonBarHeight = 35;


// The code of one level: a margin of breakpoint marks, the arrow at the next line, the lines in the
// language's layout indented by their nesting. A click in the margin sets or removes a breakpoint.

class ACodeView : public AView {
 public:
  ACodeView(AStack* stack) : fStack(stack) { fOwnCursor = 1; }
  void SetFrame(MethodCall* frame, int16_t nextLine);
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  void TrackMouse(TbPoint point) override;
  bool KeyDown(uint8_t character, uint16_t modifiers) override;
  bool CanFocus() override { return true; }
  // Copy puts the selected text on the clipboard.
  bool DoCommand(int32_t command, intptr_t value, intptr_t data) override;
  void AdjustCursor(TbPoint point, uint16_t modifiers) override;
  void Wheel(int32_t amount, uint16_t modifiers) override;
  // Home, End, Page Up and Page Down move the lines shown.
  bool HandleKeyDown(uint8_t character);
  // A scroll bar's part (line or page up or down, or the value given): the first line shown after it.
  int16_t HandleScroll(int16_t part, int32_t value, bool horizontal);
  void HandleDrag(TbPoint point);
  // Over the text, once the mouse rests: a tip with the name and value of the object under it.
  void HandleHover(TbPoint point);
  // The watch item of the object (a name, with what braces follow it) at the point of the line, and
  // the rectangle of its characters; null over anything else.
  std::unique_ptr<AWatch> TokenWatchAt(TbPoint point, int16_t line, TbRect* rect);
  // The tip's text for the point, "name = value" (empty when there is none), and its area.
  std::string TipTextAt(TbPoint point, TbRect* area = nullptr);

  int16_t LineAt(TbPoint point) const;  // 0 outside the lines
  // The arrow may be moved only in the innermost level, whose next line the interpreter runs.
  bool MayMoveArrow() const;
  // The middle of the line in the breakpoint margin, or else in the arrow's column.
  TbPoint PointOfLine(int16_t line, bool margin) const;
  void HandleMarginClick(int16_t line, uint16_t modifiers);
  int16_t NextLine() const { return fNextLine; }
  int16_t LineCount() const { return fLineCount; }
  int16_t FirstVisible() const { return fFirstVisible; }
  int16_t HorizontalPosition() const { return fHorizontal; }
  // Where the line's text begins, its nesting and the sideways scroll applied.
  int16_t TextLeft(int16_t line) const;
  std::string LineText(int16_t line);
  int16_t MarkOf(int16_t line) const;
  std::string SelectedText() const { return fSelection; }
  MethodCall* Frame() const { return fFrame; }
  void SetSelection(const std::string& text) { fSelection = text; }

 private:
  int16_t LineHeight() const { return 14; }
  int16_t VisibleLines() const;
  void Centre();

  AStack* fStack;
  MethodCall* fFrame = nullptr;
  TbHandle fLines = nullptr;
  int16_t fLineCount = 0;  // the method's lines; the position after them is shown too
  int16_t fNextLine = 0;
  int16_t fFirstVisible = 0;
  int16_t fHorizontal = 0;  // pixels the text is scrolled to the left
  std::vector<std::string> fTexts;  // made on first draw
  std::vector<int16_t> fDepths;
  std::string fSelection;
  bool fMovingArrow = false;
};

class ADebugWindow : public AWindowDesc {
 public:
  explicit ADebugWindow(AStack* stack);
  ~ADebugWindow() override;

  bool ReceiveMessage(VObject* sender, int32_t code, intptr_t, intptr_t) override;
  bool DoCommand(int32_t command, intptr_t argument, intptr_t object) override;
  bool KeyDown(const TbEventRecord& event) override;
  void Close(const TbEventRecord&) override { DoCommand(kDebugGo, 0, 0); }
  void Layout() override;
  void GetDefaultBounds(TbRect* out, int16_t* width, int16_t* height) override;

  // The splitters are placed at these percentages when the views are made.
  void CreateViews(const DebuggerSplits& splits = {});
  void ShowFrame(MethodCall* frame, int16_t line);
  // The splitters' present places as percentages, and the window's content in screen coordinates.
  DebuggerSplits MeasureSplits() const;
  TbRect ScreenRect() const;
  DebuggerLayoutValues CurrentLayout() const;
  ASliderView* FirstSplitter() const { return fFirstSplit; }
  ASliderView* MiddleSplitter() const { return fMiddleSplit; }
  ASliderView* UpperSplitter() const { return fUpperSplit; }

  ACodeView* GetCodeView() const { return fCode; }
  AStackView* GetStackView() const { return fCalls; }
  // The expression pane: a watch tree the user adds rows to (typed in the entry field below it,
  // dropped, pasted, or double-clicked in the category pane).
  AWatchTreeView* GetWatchView() const { return fWatches; }
  AWatchTreeView* GetCategoryView() const { return fCategories; }
  ATextEditView* GetWatchEntry() const { return fEntry; }
  // The field over a call chain's parameter being retyped, hidden while none is.
  ATextEditView* GetParameterEntry() const { return fParameterEntry; }
  std::string MethodCaption() const { return fMethodName; }
  std::string ReasonCaption() const { return fReason; }
  TbPoint ButtonPoint(int32_t command) const;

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
  AWatchTreeView* fWatches = nullptr;
  AWatchTreeView* fCategories = nullptr;
  ATextEditView* fEntry = nullptr;
  ATextEditView* fParameterEntry = nullptr;
  int32_t fParameterRow = -1;  // the call chain's row being retyped
  ASliderView* fFirstSplit = nullptr;
  ASliderView* fMiddleSplit = nullptr;
  ASliderView* fUpperSplit = nullptr;
  std::vector<std::pair<int32_t, int16_t>> fButtons;  // command, item number
  int16_t fMethodItem = 0;
  int16_t fReasonItem = 0;
  std::string fMethodName;
  std::string fReason;
};

// The interpreter's stop: the debugger window shown at the frame's line and run until the user
// goes on; nothing when the code runs without marks or while a step passes deeper calls.
void ShowDebugger(int16_t line, bool withoutMarks, bool atEnd, MethodCall* frame);
// The window's title for the stop at the frame: the process's name, or the database method's.
std::string DebuggerTitle(AStack* stack, MethodCall* frame);
// The window a process is showing now, null when none (what the tests drive).
ADebugWindow* ShownDebugWindow(int16_t processNumber);
// How many times the process has stopped in the debugger.
int32_t DebugStops(int16_t processNumber);
