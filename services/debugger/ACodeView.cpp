/*
 * Shows the code of one stack level with its breakpoint marks and the arrow at the next line, and
 * turns clicks, keys and drags into breakpoints, a moved arrow, selections, value tips and edited
 * lines. SetFrame copies each line's text and depth from the stack entry; drawing and hit testing
 * then work from those copies, shifted by fFirstVisible (lines above the top row) and fHorizontal
 * (pixels). A mouse gesture begins in Click, is followed in TrackMouse and ends in Click with
 * mouseUp. Lines count from 1, and position fLineCount + 1 stands for the method's end, which has
 * a mark but no text.
 */
#include "services/debugger/ACodeView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "design/methods/LineTexts.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodLineIndent.h"
#include "language/core/MethodLines.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/ADebugWindow.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/DebugTextDrawing.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/dialogs/ACachedResourceArray.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/VCursor.h"

namespace {

// Measured from the left edge: the margin of marks takes pixels 0 to 11, the arrow's column 12 to
// 26, and the text begins at 27.
constexpr int16_t kMarginWidth = 12;
constexpr int16_t kTextIndent = 27;
constexpr int16_t kNestWidth = 14;
constexpr int16_t kSidewaysStep = 10;
constexpr int16_t kSidewaysExtent = 15000;
constexpr int16_t kMarginCursor = 851;
constexpr int16_t kPictureNextLine = 852;  // the arrow
constexpr int16_t kMarkSide = 12, kMarkTop = 2;
constexpr int16_t kTextCursor = 1;
// Compared with "greater than", so the drag begins at the 30th tick of 60 to the second.
constexpr uint32_t kTokenDragTicks = 29;
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyDelete = 127;

}  // namespace

// An edit in progress is closed before the lines under it change. Emptying fKeptMarks makes MarkOf
// read the live marks again after a Detach. A frame the stack does not know gives no lines, which
// leaves just the end position.
void ACodeView::SetFrame(MethodCall* frame, int16_t nextLine) {
  EndLineEdit();
  fKeptMarks.clear();
  fPress = Press::kNone;
  SetSelection(std::string());
  fFrame = frame;
  const AStackDesc* entry = fStack ? fStack->FindFrame(frame) : nullptr;
  fLines = entry ? entry->lines : nullptr;
  fLineCount = entry ? entry->lineCount : 0;
  fNextLine = nextLine;
  fTexts.assign(size_t(fLineCount), std::string());
  fDepths.assign(size_t(fLineCount), 0);
  int16_t running = 0;
  for (int16_t l = 1; l <= fLineCount; ++l) fDepths[size_t(l - 1)] = GetMethodLineIndent(fLines, l, &running, false);
  // The lines are written as the method editor prints them.
  for (int16_t l = 1; l <= fLineCount; ++l) {
    MethodLineText text;
    // A line that gives no text keeps its empty string, so the later lines stay at their index
    // (line - 1). The text's handle is ours to dispose of.
    if (!LineTextWithToken(nullptr, CodeLine(fLines, l), -1, &text)) continue;
    fTexts[size_t(l - 1)].assign(*text.text, size_t(text.length));
    TbDisposeHandle(text.text);
  }
  // Centre reads fLineCount and fNextLine, so it runs after both are set.
  Centre();
  Invalidate();
}

// Lines out of range give an empty string, which covers both the end position and the 0 that
// LineAt returns for a miss.
std::string ACodeView::LineText(int16_t line) {
  return line >= 1 && line <= fLineCount ? fTexts[size_t(line - 1)] : std::string();
}

// Whole rows only. The least is 1, so that a page step still moves in a view lower than one line.
int16_t ACodeView::VisibleLines() const {
  const int16_t h = int16_t(fBounds.bottom - fBounds.top);
  return std::max<int16_t>(1, int16_t(h / LineHeight()));
}

void ACodeView::Centre() {
  const int16_t positions = int16_t(fLineCount + 1);
  fFirstVisible = int16_t(fNextLine - VisibleLines() / 2);
  fFirstVisible = std::min<int16_t>(fFirstVisible, int16_t(positions - VisibleLines()));
  fFirstVisible = std::max<int16_t>(fFirstVisible, 0);
  UpdateBars();
}

void ACodeView::UpdateBars() {
  if (AScrollerView* bar = GetVerticalBar()) {
    // The range counts the end position too, and is 0 when everything fits.
    bar->SetRangeAndStep(fFirstVisible, std::max<int32_t>(0, fLineCount + 1 - VisibleLines()), VisibleLines());
  }
  if (AScrollerView* bar = GetHorizontalBar()) bar->SetRange(fHorizontal, kSidewaysExtent);
}

void ACodeView::SetBounds(const TbRect& rect, bool redraw) {
  AView::SetBounds(rect, redraw);
  // A taller view can leave the old position beyond the limit: with 40 lines at position 31,
  // growing from 10 to 20 rows makes the limit 21, and the text moves down to fill the view.
  const int16_t most = std::max<int16_t>(0, int16_t(fLineCount + 1 - VisibleLines()));
  fFirstVisible = std::clamp<int16_t>(fFirstVisible, 0, most);
  UpdateBars();
}

// The thumb's position comes in through proposed, and the position reached after the limits goes
// back out through it.
bool ACodeView::Scroll(int16_t part, int32_t, int32_t* proposed, bool horizontal) {
  *proposed = HandleScroll(part, *proposed, horizontal);
  return true;
}

void ACodeView::Detach() {
  EndLineEdit();
  // The marks are gathered in a local vector because MarkOf answers from fKeptMarks as soon as
  // that is not empty; filled in place, it would read back its own zeros. This must happen while
  // fFrame and fLines are still set. The texts, depths and line count stay, so the view can go on
  // drawing after the level is gone.
  std::vector<int16_t> marks(size_t(fLineCount + 1), 0);
  for (int16_t l = 1; l <= fLineCount + 1; ++l) marks[size_t(l - 1)] = MarkOf(l);
  fKeptMarks = std::move(marks);
  fMovingArrow = false;
  fFrame = nullptr;
  fLines = nullptr;
}

int16_t ACodeView::MarkOf(int16_t line) const {
  // Kept marks come first: once detached, there is no frame or line handle left to ask.
  if (!fKeptMarks.empty()) return line >= 1 && line <= int16_t(fKeptMarks.size()) ? fKeptMarks[size_t(line - 1)] : 0;
  // The end position has no line handle to hold a mark, so its mark lives in the stack entry.
  if (line == fLineCount + 1) {
    const AStackDesc* entry = fStack ? fStack->FindFrame(fFrame) : nullptr;
    return entry ? entry->endMark : 0;
  }
  return LineMark(CodeLine(fLines, line));
}

void ACodeView::DrawContent() {
  TbEraseRect(&fBounds);
  // The window's buttons draw in the port's text after this.
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(10);
  TbMoveTo(int16_t(fBounds.left + 24), fBounds.top);
  // The rule stands just right of the arrow's picture, which covers pixels 12 to 23.
  TbLineTo(int16_t(fBounds.left + 24), int16_t(fBounds.bottom - 1));
  for (int16_t i = 0; i < VisibleLines(); ++i) {
    const int16_t line = int16_t(fFirstVisible + 1 + i);
    if (line > fLineCount + 1) break;
    const int16_t top = int16_t(fBounds.top + i * LineHeight() + kMarkTop);
    if (const int16_t icon = TheBreakManager().GetBreakpointIcon(MarkOf(line)); icon != 0) {
      const TbRect place{top, fBounds.left, int16_t(top + kMarkSide), int16_t(fBounds.left + kMarkSide)};
      GetIconList()->DrawIconById(&place, icon);
    }
    if (line == fNextLine) {
      const TbRect place{top, int16_t(fBounds.left + kMarginWidth), int16_t(top + kMarkSide),
                         int16_t(fBounds.left + kMarginWidth + kMarkSide)};
      GetIconList()->DrawIconById(&place, kPictureNextLine);
    }
  }
  // The text scrolls sideways under the margin, which stays.
  TbRegion* saved = TbNewRgn();
  // The clip belongs to the port, which others draw in too, so it is put back after the text.
  TbGetClip(saved);
  const TbRect text{fBounds.top, int16_t(fBounds.left + kTextIndent), fBounds.bottom, fBounds.right};
  TbClipRect(&text);
  for (int16_t i = 0; i < VisibleLines(); ++i) {
    const int16_t line = int16_t(fFirstVisible + 1 + i);
    if (line > fLineCount) break;
    // The baseline lies 3 pixels above the bottom of the row.
    const int16_t base = int16_t(fBounds.top + (i + 1) * LineHeight() - 3);
    DrawDebugText(TextLeft(line), base, LineText(line));
  }
  // The top row is line fFirstVisible + 1, hence "greater than" on the left and "not greater" on
  // the right. The inversion is done while the clip is set, so a selection scrolled sideways does
  // not spill into the margin.
  if (fSelectionLine > fFirstVisible && fSelectionLine <= fFirstVisible + VisibleLines()) {
    TbRect selected = SelectionRect();
    TbInvertRect(&selected);
  }
  TbSetClip(saved);
  TbDisposeRgn(saved);
}

int16_t ACodeView::TextLeft(int16_t line) const {
  const int16_t depth = line >= 1 && line <= fLineCount ? fDepths[size_t(line - 1)] : 0;
  // Depth 2 scrolled by 10 pixels starts at 27 + 28 - 10 = 45. The result may lie left of the text
  // column; the drawing relies on its clip to hide that part.
  return int16_t(fBounds.left + kTextIndent + depth * kNestWidth - fHorizontal);
}

int16_t ACodeView::LineAt(TbPoint point) const {
  // Points above the top are turned away before the division, which rounds toward zero and would
  // count a point just above as the first row. Rows below the end position give 0 as well.
  if (point.v < fBounds.top || point.v >= fBounds.bottom) return 0;
  const int16_t line = int16_t((point.v - fBounds.top) / LineHeight() + fFirstVisible + 1);
  return line <= fLineCount + 1 ? line : 0;
}

TbPoint ACodeView::PointOfLine(int16_t line, bool margin) const {
  TbPoint p{};
  // The reverse of LineAt: the middle of the line's row, in the margin (pixel 6) or in the arrow's
  // column (pixel 18). Whether the line is scrolled into view is not checked.
  p.v = int16_t(fBounds.top + (line - fFirstVisible - 1) * LineHeight() + LineHeight() / 2);
  p.h = int16_t(fBounds.left + (margin ? kMarginWidth / 2 : kMarginWidth + 6));
  return p;
}

bool ACodeView::MayMoveArrow() const {
  const AStackDesc* top = fStack ? fStack->Top() : nullptr;
  // Only the innermost level can go on from another line. A detached view has no frame and so
  // answers false.
  return fFrame && top && top->frame == fFrame;
}

namespace {

// Characters of a name of the language: letters, digits, spaces inside names are not taken (a tip
// names what the mouse is over), the local and interprocess prefixes and a field's brackets.
bool NameCharacter(char c) {
  // The cast is needed because isalnum is undefined for negative values, which bytes from 128 up
  // would give where char is signed.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '<' || c == '>' || c == '[' ||
         c == ']' || uint8_t(c) >= 128;
}

}  // namespace

// Finds the character under the point, widens it to a whole name with its braces, and builds a
// watch from the name's tokens. The rectangle and name are written only when a watch is returned;
// otherwise they stay as they were.
std::unique_ptr<AWatch> ACodeView::TokenWatchAt(TbPoint point, int16_t line, TbRect* rect, std::string* name) {
  if (line < 1 || line > fLineCount || point.h < fBounds.left + kTextIndent) return nullptr;
  const std::string text = LineText(line);
  // The window's buttons draw in the port's text after this.
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(10);
  const int16_t left = TextLeft(line);
  int32_t at = -1;
  for (int16_t i = 0; i < int16_t(text.size()); ++i) {
    // Measured from the start of the line in the font of DrawContent, so that the hit agrees with
    // what is drawn.
    const int16_t from = int16_t(left + TbTextWidth(text.data(), 0, i));
    const int16_t to = int16_t(left + TbTextWidth(text.data(), 0, int16_t(i + 1)));
    if (point.h >= from && point.h < to) {
      at = i;
      break;
    }
  }
  if (at < 0 || !NameCharacter(text[size_t(at)])) return nullptr;
  // On the "o" of "If (<>count{3}>0)", the widening stops at "(" and "{" and gives "<>count". The
  // leading "<>" stays because it is a pair, while a lone sign at either end is cut off.
  size_t first = size_t(at), last = size_t(at) + 1;
  while (first > 0 && NameCharacter(text[first - 1])) --first;
  while (last < text.size() && NameCharacter(text[last])) ++last;
  // An assignment's or comparison's sign is no part of the name.
  while (first < last && (text[first] == '>' || (text[first] == '<' && (first + 1 >= last || text[first + 1] != '>'))))
    ++first;
  while (last > first && (text[last - 1] == '<' || text[last - 1] == '>')) --last;
  // A name followed by braces watches the element they give.
  int depth = 0;
  // Nested braces are counted, and a further pair right after the first is taken too, so "m{2}{3}"
  // is covered whole. A brace that is not closed leaves the name as it ended before it.
  for (size_t k = last; k < text.size(); ++k) {
    if (text[k] == '{') ++depth;
    else if (text[k] == '}' && depth > 0 && --depth == 0) last = k + 1;
    else if (depth == 0) break;
  }
  // Cutting signs can leave nothing, as when the point is on a lone ">". What begins with a digit
  // is a number, not a name.
  if (first >= last || std::isdigit(static_cast<unsigned char>(text[first]))) return nullptr;
  // The name's tokens: the object its first token names, or its element when braces follow.
  TbHandle code = TokeniseDebugText(text.substr(first, last - first), fFrame);
  int16_t covered = 0;
  std::unique_ptr<AWatch> item = code ? WatchItemAtTokenPosition(code, 1, &covered) : nullptr;
  // The tokens are needed only to build the watch and are given up whether or not there is one.
  DisposeMemHandleRef(&code);
  if (!item) return nullptr;
  if (name) *name = text.substr(first, last - first);
  if (rect) {
    const int16_t top = int16_t(fBounds.top + (line - fFirstVisible - 1) * LineHeight());
    *rect = TbRect{top, int16_t(left + TbTextWidth(text.data(), 0, int16_t(first))), int16_t(top + LineHeight()),
                   int16_t(left + TbTextWidth(text.data(), 0, int16_t(last)))};
  }
  return item;
}

// An empty result means no tip. The area receives the selection's rectangle or the token's, and
// the tip is placed by it.
std::string ACodeView::TipTextAt(TbPoint point, TbRect* area) {
  // Over the selection the tip is the selected text's, read as an expression.
  const TbRect selected = SelectionRect();
  std::unique_ptr<AWatch> item;
  if (!fSelection.empty() && TbPtInRect(point, &selected)) {
    item = WatchItemFromTokens(TokeniseDebugText(fSelection, fFrame));
    if (area) *area = selected;
  } else {
    item = TokenWatchAt(point, LineAt(point), area);
  }
  std::string value;
  // A tip only reads: an expression that would assign, call or change something is not evaluated.
  const auto* expression = dynamic_cast<const AWatchExpression*>(item.get());
  // The order matters: the expression is judged before GetValueText would evaluate it.
  if (!item || (expression && !expression->IsSafe()) || !item->GetValueText(fStack, fFrame, &value)) return {};
  // The total is held to 255 because HandleHover stores it behind one length byte. A name of 200
  // characters and a value cut to 63 make 266 with the sign, so 52 characters of the value remain.
  return (item->GetName().substr(0, 255) + " = " + value.substr(0, 63)).substr(0, 255);
}

void ACodeView::HandleHover(TbPoint point) {
  if (!HelpTipsEnabled() || !MouseRestedForTip()) return;
  TbRect area{};
  const std::string tip = TipTextAt(point, &area);
  if (tip.empty()) return;
  unsigned char text[256];
  text[0] = uint8_t(tip.size());
  std::memcpy(text + 1, tip.data(), tip.size());
  ShowHelpTip(text, area, area.left, area.bottom);
}

// The margin shows where a click sets a breakpoint; the arrow's column keeps the arrow; the text
// the beam, and once the mouse rests there the value of what it is over.
void ACodeView::AdjustCursor(TbPoint point, uint16_t) {
  if (point.h < fBounds.left + kMarginWidth) {
    DebuggerState& state = CurrentDebuggerState();
    // Below 0 the cursor has not been asked for yet, 0 means reading failed and 1 that it was
    // read. The resource is thus tried once, and can be released because the cursor is held in the
    // state.
    if (state.marginCursorRead < 0) {
      TbHandle resource = TbGetResource(TbFourCC("CURS"), kMarginCursor);
      state.marginCursorRead = ReadCursorResource(resource, &state.marginCursor) ? 1 : 0;
      if (resource) TbReleaseResource(resource);
    }
    TbSetCursor(state.marginCursorRead > 0 ? &state.marginCursor : TbArrowCursor());
    return;
  }
  if (point.h < fBounds.left + kTextIndent) {
    TbSetCursor(TbArrowCursor());
    return;
  }
  const TbCursor* beam = TbGetCursor(kTextCursor);
  TbSetCursor(beam ? beam : TbArrowCursor());
  HandleHover(point);
}

void ACodeView::TrackMouse(TbPoint point) {
  if (fMovingArrow) return HandleDrag(point);
  if (fPress == Press::kText) {
    // The selection stays on the line where the press began, however far the mouse moves up or
    // down. fPressTo may fall before fPressFrom; Select puts them in order.
    fPressTo = CharacterAt(fPressLine, point.h);
    return;
  }
  if (fPress != Press::kToken) return;
  const bool inside = TbPtInRect(point, &fPressRect);
  // Held on the token for half a second, the token is dragged out as its text.
  if (inside && TbTickCount() - fPressTick > kTokenDragTicks && fWindow && fWindow->GetEventHandler()) {
    // The inversion is undone while fPressRect still applies, and fPress is cleared so that the
    // release selects nothing. fDragText must be filled before the event handler starts the drag,
    // since this view's StartDrag offers nothing when it is empty.
    InvertPress(false);
    fPress = Press::kNone;
    fDragText = fTexts[size_t(fPressLine - 1)].substr(size_t(fPressFrom), size_t(fPressTo - fPressFrom));
    fWindow->GetEventHandler()->StartDrag(fPressPoint, this);
    return;
  }
  InvertPress(inside);
}

// The arrow dragged to another line: the method goes on from that line when it is released.
void ACodeView::HandleDrag(TbPoint point) {
  if (!fMovingArrow) return;
  // Outside the lines LineAt gives 0 and the arrow stays at its last place. The frame itself is
  // changed only on release, in Click.
  if (const int16_t line = LineAt(point); line >= 1 && line <= fLineCount + 1 && line != fNextLine) {
    fNextLine = line;
    Invalidate();
  }
}

void ACodeView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  if (mouseUp) {
    if (fMovingArrow && fFrame) fFrame->lineNumber = fNextLine;
    fMovingArrow = false;
    // A token released on is selected; the characters dragged over are.
    if (fPress == Press::kToken) {
      InvertPress(false);
      // Releasing outside the token cancels the press and leaves the selection alone.
      if (TbPtInRect(point, &fPressRect)) Select(fPressLine, fPressFrom, fPressTo);
    } else if (fPress == Press::kText) {
      Select(fPressLine, fPressFrom, fPressTo);
    }
    fPress = Press::kNone;
    if (fWindow) fWindow->SetTracking(false);
    return;
  }
  // A click elsewhere in the code leaves the line being edited as it was.
  EndLineEdit();
  const int16_t line = LineAt(point);
  if (line == 0) return;
  // Tested before the arrow's column is taken as a choice of the whole line, since both lie in the
  // same pixels.
  if (point.h >= fBounds.left + kMarginWidth && point.h < fBounds.left + kTextIndent && line == fNextLine &&
      MayMoveArrow()) {
    fMovingArrow = true;
    fWindow->SetTracking(true);
    return;
  }
  if (point.h < fBounds.left + kMarginWidth) {
    HandleMarginClick(line, modifiers);
    return;
  }
  // The arrow's column chooses the whole line, for the expression list (Command-D) or a copy.
  if (point.h < fBounds.left + kTextIndent) {
    SetSelection(LineText(line));
    Invalidate();
    return;
  }
  if (line > fLineCount) return;
  // Command in the selection watches it.
  const TbRect selected = SelectionRect();
  // Must come before a press is begun, because a press on plain text clears the selection.
  if ((modifiers & kTbCmdKey) && !fSelection.empty() && TbPtInRect(point, &selected)) {
    fWindow->DoCommand(kDebugWatchSelection, 0, 0);
    return;
  }
  fPressLine = line;
  fPressPoint = point;
  fPressTick = TbTickCount();
  std::string name;
  // The watch serves only as a test here and is dropped at once; the rectangle and the name are
  // what the press needs.
  if (TokenWatchAt(point, line, &fPressRect, &name)) {
    // The token's characters: found again from its left edge.
    fPress = Press::kToken;
    // CharacterAt rounds to the nearest gap between characters. One pixel inside the left edge is
    // still before the middle of the first one: for a character from 100 to 106 the middle is 103,
    // and 101 gives its index.
    fPressFrom = CharacterAt(line, int16_t(fPressRect.left + 1));
    fPressTo = int16_t(fPressFrom + name.size());
    InvertPress(true);
  } else {
    fPress = Press::kText;
    fPressFrom = fPressTo = CharacterAt(line, point.h);
    Select(0, 0, 0);
  }
  fWindow->SetTracking(true);
}

// Returns a gap between characters, 0 to the text's length, not the character hit. With characters
// 6 pixels wide, 2 pixels into the text gives 0, 4 gives 1, and anything past the last middle
// gives the length. The line must be within 1 to fLineCount; it is not checked.
int16_t ACodeView::CharacterAt(int16_t line, int16_t h) const {
  const std::string& text = fTexts[size_t(line - 1)];
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(10);
  const int16_t left = TextLeft(line);
  for (int16_t i = 0; i < int16_t(text.size()); ++i) {
    const int16_t middle = int16_t(left + (TbTextWidth(text.data(), 0, i) + TbTextWidth(text.data(), 0, int16_t(i + 1))) / 2);
    if (h < middle) return i;
  }
  return int16_t(text.size());
}

// The left edge of a gap, the counterpart of CharacterAt, with the same condition on the line.
int16_t ACodeView::CharacterLeft(int16_t line, int16_t character) const {
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(10);
  return int16_t(TextLeft(line) + TbTextWidth(fTexts[size_t(line - 1)].data(), 0, character));
}

void ACodeView::Select(int16_t line, int16_t from, int16_t to) {
  // A drag from 9 back to 4 selects characters 4 to 8. An equal start and end selects nothing and
  // sets the line to 0, so Select(0, 0, 0) clears the selection without touching fTexts.
  if (from > to) std::swap(from, to);
  fSelectionLine = from < to ? line : 0;
  fSelectionFrom = from;
  fSelectionTo = to;
  fSelection = fSelectionLine ? fTexts[size_t(line - 1)].substr(size_t(from), size_t(to - from)) : std::string();
  Invalidate();
}

TbRect ACodeView::SelectionRect() const {
  // The empty rectangle contains no point, so callers can test a point against it without asking
  // whether there is a selection. The check also keeps CharacterLeft within fTexts.
  if (fSelectionLine < 1 || fSelectionLine > fLineCount) return TbRect{};
  const int16_t top = int16_t(fBounds.top + (fSelectionLine - fFirstVisible - 1) * LineHeight());
  return TbRect{top, CharacterLeft(fSelectionLine, fSelectionFrom), int16_t(top + LineHeight()),
                CharacterLeft(fSelectionLine, fSelectionTo)};
}

void ACodeView::InvertPress(bool on) {
  // Inverting twice restores the pixels, so a repeated call with the same state must do nothing;
  // TrackMouse calls this on each movement.
  if (on == fPressInverted) return;
  fPressInverted = on;
  // A copy is cut to the text column; fPressRect stays whole for the hit tests.
  TbRect r = fPressRect;
  const TbRect text{fBounds.top, int16_t(fBounds.left + kTextIndent), fBounds.bottom, fBounds.right};
  if (TbSectRect(&r, &text, &r)) TbInvertRect(&r);
}

bool ACodeView::IsLargeEnough() const {
  constexpr int16_t kLeastSide = 20;
  return fBounds.bottom - fBounds.top >= kLeastSide && fBounds.right - fBounds.left >= kLeastSide;
}

void ACodeView::StartDrag(TbPoint, ADropDataHandler* handler) {
  // With no kind added, the handler has nothing from this view to drag.
  if (!handler || fDragText.empty() || !IsLargeEnough()) return;
  handler->AddKind(kDragKindText);
  handler->outline = fPressRect;
}

// The text goes out in a malloc block without a closing zero; the view keeps no pointer to it, so
// it is the receiver's to free. The length is written only on success.
bool ACodeView::GetDragData(uint32_t kind, void** data, int32_t* length) {
  if (kind != kDragKindText || fDragText.empty()) return false;
  *data = std::malloc(fDragText.size());
  if (!*data) return false;
  std::memcpy(*data, fDragText.data(), fDragText.size());
  *length = int32_t(fDragText.size());
  return true;
}

void ACodeView::EndDrag(TbPoint, ADropDataHandler*) { fDragText.clear(); }

// Persistent unless Option and Shift are held; a temporary breakpoint lives in the running code only.
// Option alone opens the breakpoint's properties: at once for a new one, which a cancel takes back.
void ACodeView::HandleMarginClick(int16_t line, uint16_t modifiers) {
  AStackDesc* entry = fStack ? fStack->FindFrame(fFrame) : nullptr;
  if (!entry || !entry->code || line < 1 || line > fLineCount + 1) return;
  ABreakManager& manager = TheBreakManager();
  // The window stops listening while the breakpoint and the line's mark are changed, since the two
  // agree only at the end. It is added again below, so no return may come in between.
  manager.RemoveListener(fWindow);
  const int16_t mark = MarkOf(line);
  const bool option = (modifiers & kTbOptionKey) != 0, shift = (modifiers & kTbShiftKey) != 0;
  int16_t result = 0;
  // Marks of 0 and below, such as that of a single stop, count as no breakpoint, and a click there
  // makes a new one.
  if (mark <= 0) {
    result = int16_t(manager.AddBreakpoint(*entry->code, line, !(option && shift)));
    if (result > 0 && option && !shift && !manager.EditBreakpoint(result, true)) {
      manager.RemoveBreakpoint(result);
      result = 0;
    }
  } else if (option && !shift) {
    manager.EditBreakpoint(mark, false);
    // The dialog may have led to the breakpoint's removal, so it is looked up again; if it is
    // gone, the mark becomes 0.
    result = manager.FindBreakpoint(mark) ? mark : 0;
  } else {
    // The result stays 0, which clears the line's mark below.
    manager.RemoveBreakpointsAt(*entry->code, line);
  }
  if (line == fLineCount + 1) {
    entry->endMark = result;
  } else if (TbHandle h = CodeLine(fLines, line)) {
    SetLineMark(h, result);
    if (result > 0) NoteMethodCodeMarked(fLines);
  }
  manager.AddListener(fWindow);
  Invalidate();
}

bool ACodeView::KeyDown(uint8_t character, uint16_t modifiers) {
  // Scrolling keys come first, so they work even while a selection could be typed over.
  if (HandleKeyDown(character)) return true;
  const bool typed = (character >= ' ' && character != kKeyDelete) || character == kKeyBackspace;
  // False passes the key on. Typing needs a selection in a line, for it says which characters the
  // edit replaces.
  if (!typed || (modifiers & kTbCmdKey) || fSelectionLine < 1 || !fLineEntry) return false;
  if (!MayEditLines()) {
    TbSysBeep(1);
    return true;
  }
  BeginLineEdit(character);
  return true;
}

// Only the innermost level's lines are edited, where the method goes on.
bool ACodeView::MayEditLines() const { return MayMoveArrow() && fFrame && fFrame->lines; }

void ACodeView::BeginLineEdit(uint8_t character) {
  const int16_t line = fSelectionLine;
  std::string text = fTexts[size_t(line - 1)];
  const std::string typed = character == kKeyBackspace ? std::string() : std::string(1, char(character));
  // With "$a:=1" and the 1 selected (4 to 5), typing 7 gives "$a:=7" with the caret at 5.
  // Backspace puts in nothing and leaves the caret at 4.
  text.replace(size_t(fSelectionFrom), size_t(fSelectionTo - fSelectionFrom), typed);
  const int16_t caret = int16_t(fSelectionFrom + typed.size());
  fEditLine = line;
  // The first key has already altered the text, so the edit counts as changed from the start.
  fEditPending = true;
  const int16_t top = int16_t(fBounds.top + (line - fFirstVisible - 1) * LineHeight());
  // The field begins no further left than the text column, even when the line is scrolled sideways
  // under the margin.
  fLineEntry->SetBounds(TbRect{top, std::max<int16_t>(int16_t(fBounds.left + kTextIndent), int16_t(TextLeft(line) - 2)),
                               int16_t(top + LineHeight() + 2), fBounds.right}, false);
  // The field takes its text as a C string.
  fLineEntry->SetText(reinterpret_cast<const unsigned char*>(text.substr(0, 255).c_str()));
  if (TbEditField* field = fLineEntry->GetEditRecord()) field->SetSelection(caret, caret);
  fLineEntry->SetVisible(true);
  fWindow->SetFocus(fLineEntry);
  fLineEntry->Invalidate();
  // Comes last because the selection's line and ends are used above.
  Select(0, 0, 0);
}

void ACodeView::EndLineEdit() {
  // With no edit open this does nothing, so SetFrame, Detach and Click can call it freely.
  // fEditLine is cleared before the field is hidden and the focus moved, so that a call arriving
  // from either returns at once. The typed text is dropped.
  if (fEditLine <= 0) return;
  fEditLine = 0;
  fEditPending = false;
  if (fLineEntry) fLineEntry->SetVisible(false);
  if (fWindow && fWindow->GetFocusedItem() == fLineEntry) fWindow->SetFocus(this);
  Invalidate();
}

// True only when the line was replaced. An unchanged edit is simply closed, while a refused one
// beeps and stays open so that the text can be corrected.
bool ACodeView::ApplyLineEdit() {
  if (fEditLine <= 0 || !fLineEntry) return false;
  if (!fEditPending || !MayEditLines()) {
    EndLineEdit();
    return false;
  }
  // A method that runs in another level too shares its lines with it, which may be running the line.
  for (int32_t i = 0; fStack && i < fStack->Count(); ++i) {
    const AStackDesc* other = fStack->Entry(i);
    if (other->frame && other->frame != fFrame && other->lines == fLines) {
      TbSysBeep(1);
      return false;
    }
  }
  TbHandle line = TokeniseDebugText(fLineEntry->GetText(), fFrame);
  // A line that is taken belongs to the method's lines from here on; one that is refused must be
  // disposed of here.
  if (!line || !fFrame->lines->ReplaceLine(fEditLine, line)) {
    if (line) TbDisposeHandle(line);
    TbSysBeep(1);
    return false;
  }
  MethodLineText text;
  if (LineTextWithToken(nullptr, line, -1, &text)) {
    // The text is printed again from the tokens, so the view shows it in the editor's form and not
    // as typed. EndLineEdit sets fEditLine to 0, so it has to follow.
    fTexts[size_t(fEditLine - 1)].assign(*text.text, size_t(text.length));
    TbDisposeHandle(text.text);
  }
  EndLineEdit();
  return true;
}

bool ACodeView::DoCommand(int32_t command, intptr_t value, intptr_t data) {
  switch (command) {
    case kCodeEditChanged:
      // Only a pending edit is applied; without this, ApplyLineEdit closes the field and keeps the
      // old line.
      if (MayEditLines()) fEditPending = true;
      return true;
    case kCodeEditApply:
      ApplyLineEdit();
      return true;
    case kCodeEditDrop:
      EndLineEdit();
      return true;
    default: break;
  }
  if (command != kEditCommandCopy) return AView::DoCommand(command, value, data);
  if (fSelection.empty()) return false;
  // The scrap is emptied first, or the text would be added to what another copy left there. An
  // error in either step reports the copy as not done.
  if (TbZeroScrap() != 0) return false;
  return TbPutScrap(int32_t(fSelection.size()), TbFourCC("TEXT"), fSelection.data()) == 0;
}

// The wheel scrolls a line per notch, sideways with Shift.
void ACodeView::Wheel(int32_t amount, uint16_t modifiers) {
  const bool sideways = (modifiers & kTbShiftKey) != 0;
  // Each notch passes through HandleScroll and so keeps to its limits. The cap of 100 bounds the
  // loop for a very large amount.
  for (int32_t i = 0; i < std::min<int32_t>(std::abs(amount), 100); ++i)
    HandleScroll(amount < 0 ? kScrollLineUp : kScrollLineDown, 0, sideways);
}

// Vertically by whole lines, within the method's lines and the one after them; sideways by 10
// pixels or a width of the text, within the lines' extent.
int16_t ACodeView::HandleScroll(int16_t part, int32_t value, bool horizontal) {
  if (horizontal) {
    const int32_t page = std::max<int32_t>(10, fBounds.right - fBounds.left - kTextIndent);
    // Reckoned in 32 bits and narrowed only after the limits. In a view 427 wide a page is 400, so
    // a page on from 14800 gives 15200, held to 15000.
    int32_t at = fHorizontal;
    switch (part) {
      case kScrollLineUp: at -= kSidewaysStep; break;
      case kScrollLineDown: at += kSidewaysStep; break;
      case kScrollPageUp: at -= page; break;
      case kScrollPageDown: at += page; break;
      case kScrollThumb: at = value; break;
      default: return fHorizontal;
    }
    at = std::clamp<int32_t>(at, 0, kSidewaysExtent);
    // At a limit nothing is redrawn and the bars are left alone.
    if (at != fHorizontal) {
      fHorizontal = int16_t(at);
      Invalidate();
      UpdateBars();
    }
    return fHorizontal;
  }
  const int16_t most = std::max<int16_t>(0, int16_t(fLineCount + 1 - VisibleLines()));
  int32_t first = fFirstVisible;
  switch (part) {
    case kScrollLineUp: first -= 1; break;
    case kScrollLineDown: first += 1; break;
    case kScrollPageUp: first -= VisibleLines(); break;
    case kScrollPageDown: first += VisibleLines(); break;
    case kScrollThumb: first = value; break;
    default: return fFirstVisible;
  }
  first = std::clamp<int32_t>(first, 0, most);
  if (first != fFirstVisible) {
    fFirstVisible = int16_t(first);
    Invalidate();
    UpdateBars();
  }
  return fFirstVisible;
}

bool ACodeView::HandleKeyDown(uint8_t character) {
  const int16_t most = std::max<int16_t>(0, int16_t(fLineCount + 1 - VisibleLines()));
  switch (character) {
    case kKeyHome: fFirstVisible = 0; break;
    case kKeyEnd: fFirstVisible = most; break;
    case kKeyPageUp: fFirstVisible = std::max<int16_t>(0, int16_t(fFirstVisible - VisibleLines())); break;
    case kKeyPageDown: fFirstVisible = std::min<int16_t>(most, int16_t(fFirstVisible + VisibleLines())); break;
    // False lets KeyDown go on to treat the key as typing.
    default: return false;
  }
  Invalidate();
  UpdateBars();
  return true;
}
