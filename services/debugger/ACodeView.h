// ACodeView: the code of one call level of a stopped method in the debugger window, in the
// language's layout: a margin of breakpoint marks, the arrow at the line that runs next, the lines
// indented by their nesting, with scroll bars both ways.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "services/debugger/AWatch.h"
#include "toolbox/dialogs/AView.h"

class ADropDataHandler;
class ATextEditView;
class AStack;
struct MethodCall;

// The code of one level: a margin of breakpoint marks, the arrow at the next line, the lines in the
// language's layout indented by their nesting. A click in the margin sets or removes a breakpoint.

class ACodeView : public AView {
 public:
  ACodeView(AStack* stack) : fStack(stack) { fOwnCursor = 1; }
  void SetFrame(MethodCall* frame, int16_t nextLine);
  // The level shown goes on running: its lines stay shown with the marks they had, and nothing of
  // the level is read until the next SetFrame.
  void Detach();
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
  // A scroll bar asks: the part worked, and the value proposed, which is answered as the position.
  bool Scroll(int16_t part, int32_t value, int32_t* proposed, bool horizontal) override;
  // The framework's resize: the lines are laid out again without centring.
  void SetBounds(const TbRect& rect, bool redraw) override;
  // Over the text, once the mouse rests: a tip with the name and value of the object under it.
  void HandleHover(TbPoint point);
  // The watch item of the object (a name, with what braces follow it) at the point of the line, and
  // the rectangle of its characters; null over anything else.
  std::unique_ptr<AWatch> TokenWatchAt(TbPoint point, int16_t line, TbRect* rect, std::string* text = nullptr);
  // A token held down for half a second is dragged out as its text (to the expression list).
  void StartDrag(TbPoint point, ADropDataHandler* handler) override;
  bool GetDragData(uint32_t kind, void** data, int32_t* length) override;
  void EndDrag(TbPoint point, ADropDataHandler* handler) override;
  // At least 20 pixels each way: smaller, the view neither draws its lines nor drags from them.
  bool IsLargeEnough() const;
  bool CanDrawContent() override { return IsLargeEnough(); }
  // The field a line is edited in, laid over the line while it is; the window makes it.
  void SetLineEntry(ATextEditView* entry) { fLineEntry = entry; }
  // A key typed over a selection in a line of the innermost level opens the line for editing, the
  // selection replaced; Return (command 101) puts the edited line in the method, Escape (102) drops it.
  bool EditingLine() const { return fEditLine > 0; }
  int16_t EditedLine() const { return fEditLine; }
  // false, with a beep, when the text does not make a line of the same kind of statement, or the
  // method runs in more than one level.
  bool ApplyLineEdit();
  void EndLineEdit();
  // The selection's place in the view, empty without one.
  TbRect SelectionRect() const;
  // The character of the line nearest the horizontal place, and where a character begins.
  int16_t CharacterAt(int16_t line, int16_t h) const;
  int16_t CharacterLeft(int16_t line, int16_t character) const;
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
  void SetSelection(const std::string& text) {
    fSelection = text;
    fSelectionLine = 0;
  }

 private:
  int16_t LineHeight() const { return 14; }
  int16_t VisibleLines() const;
  void Centre();
  // The bars show the lines' range and the sideways extent with the positions.
  void UpdateBars();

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
  std::vector<int16_t> fKeptMarks;  // while detached, the marks of the lines and of the end
  // The text selected in one line, by its characters: a token clicked, or characters dragged over.
  int16_t fSelectionLine = 0;
  int16_t fSelectionFrom = 0;
  int16_t fSelectionTo = 0;
  // A press on a token: its characters and place, inverted while the mouse stays on it.
  enum class Press : uint8_t { kNone, kToken, kText };
  Press fPress = Press::kNone;
  int16_t fPressLine = 0;
  int16_t fPressFrom = 0;
  int16_t fPressTo = 0;
  TbRect fPressRect{};
  bool fPressInverted = false;
  uint32_t fPressTick = 0;
  TbPoint fPressPoint{};
  std::string fDragText;
  ATextEditView* fLineEntry = nullptr;
  int16_t fEditLine = 0;
  bool fEditPending = false;
  void BeginLineEdit(uint8_t character);
  bool MayEditLines() const;
  void Select(int16_t line, int16_t from, int16_t to);
  void InvertPress(bool on);
};
