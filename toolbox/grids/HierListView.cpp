// The scrolling list form of a hierarchical list: layout, drawing, clicks and keys. Positions are in the
// host's coordinates; line n shows at contentRect.top + (n - topLine - 1) x lineHeight. Only the lines
// that fit are drawn, and a click or key touches the lines it changes, never a walk of the whole tree
// beyond the line index the list keeps.
#include "toolbox/grids/HierListView.h"

#include <algorithm>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/HierListEditorServices.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"

namespace {

enum : uint8_t {
  kHomeChar = 1,
  kEnterChar = 3,
  kEndChar = 4,
  kBackspaceChar = 8,
  kReturnChar = 13,
  kPageUpChar = 11,
  kPageDownChar = 12,
  kLeftChar = 28,
  kRightChar = 29,
  kUpChar = 30,
  kDownChar = 31,
  kEscapeChar = 27,
  kFirstPrintable = 32,
  kDeleteChar = 127,
};
// A press up to this many pixels outside the edit rectangle still counts as inside the editor.
constexpr int16_t kEditorOutset = 2;
// The scroll bar's part codes.
enum : int16_t { kBarUpArrow = 20, kBarDownArrow = 21, kBarPageUp = 22, kBarPageDown = 23, kBarThumb = 129 };
constexpr int16_t kNodeBox = 9;          // the plus or minus box of an item with children
constexpr int16_t kTextInset = 2;
constexpr uint32_t kTypeAheadPause = 45;  // ticks after which the typed prefix starts again
constexpr int32_t kLookSelectedText = 28;
constexpr int32_t kLookSelectedBack = 30;
constexpr COLORREF kTreeLineColor = RGB(128, 128, 128);
constexpr int16_t kOrMode = 1;  // the pen's set pixels only
// A painter without a look answers no colour; the selection is then drawn in the usual dark blue.
constexpr COLORREF kNoLookColor = 0xFFFFFFFF;
constexpr COLORREF kPlainSelectedBack = RGB(0, 0, 128);
constexpr COLORREF kPlainSelectedText = RGB(255, 255, 255);

COLORREF LookColorOr(const VPainter& painter, int32_t index, COLORREF fallback) {
  const COLORREF color = painter.GetLookColor(index);
  return color == kNoLookColor ? fallback : color;
}

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// A negative value means no colour is set and takes the fallback. Otherwise the value is read as
// 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
COLORREF ColorOf(int32_t rgb, COLORREF fallback) {
  if (rgb < 0) return fallback;
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Counts the lines that fit completely, unlike pageLines, which also counts a last line shown in
// part. A height of 100 with lines of 16 gives 6 here and 7 there.
int32_t WholeLines(const HierList* list) {
  const int32_t height = list->contentRect.bottom - list->contentRect.top;
  return list->lineHeight > 0 ? std::max(height / list->lineHeight, 0) : 0;
}

VStr<255> ItemText(HierItem item) {
  VStr<255> text;
  unsigned char bytes[256];
  GetHierListItemText(item, bytes);
  text.FromPString(bytes, kCharSetMac);
  return text;
}

// The single selection moves to a line (0 none), its mark with it.
void SelectLine(HierList* list, int32_t line) {
  // The early return leaves selectionEvent alone, so callers that must report a press or key on
  // the same line set the event themselves.
  if (line == list->selectedLine) return;
  MoveHierListSelectionMark(list, list->selectedLine, line);
  list->selectedLine = int16_t(line);
  list->selectionEvent = 1;
}

}  // namespace

// Never below 1, because ClickHierList divides by it.
int16_t GetHierListIndent(const HierList* list) { return std::max<int16_t>(list->nodeIconWidth, 1); }

void ScrollHierListBackIfPastEnd(HierList* list) {
  if (!IsValidHierList(list)) return;
  // The last scroll position still shows a full view: 20 lines with 6 whole ones on view allow a
  // topLine of 14 at most. A list shorter than its view goes back to 0.
  const int32_t most = std::max(int32_t(list->lineCount) - WholeLines(list), 0);
  list->topLine = int16_t(std::clamp<int32_t>(list->topLine, 0, most));
}

// Moves the view back by a single line and returns true while there is room below the last line,
// so that repeating the call until it returns false fills the view. The height comes from
// boundsRect, so contentRect need not be up to date.
bool FitHierListTopLine(HierList* list) {
  if (!IsValidHierList(list) || list->lineHeight <= 0 || list->topLine <= 0) return false;
  // The content sits one pixel inside the bounds on every side.
  const int32_t fit = std::max(list->boundsRect.bottom - list->boundsRect.top - 2, 0) / list->lineHeight;
  if (list->lineCount - list->topLine >= fit) return false;
  --list->topLine;
  return true;
}

// Works from the font to the line height, then to the rectangles, then to the scroll position,
// since each step computes with the results of the one before. It must run again when the font,
// the bounds or the bar's width change, because drawing and clicks use the stored values.
void LayoutHierList(HierList* list, VPainter& painter, bool selectFirst) {
  if (!IsValidHierList(list)) return;
  if (list->fontId > 0) painter.SetFontByNumber(list->fontId);
  painter.SetFontSize(list->fontSize > 0 ? list->fontSize : 12, false);
  painter.SetStyle(0);
  list->fontAscent = painter.GetFontAscent();
  list->fontDescent = painter.GetFontDescent();
  list->fontLeading = painter.GetFontLeading();
  // At least 1, so that the divisions by lineHeight hold even when the font reports no height.
  list->lineHeight = int16_t(std::max({list->fontAscent + list->fontDescent + list->fontLeading, 1,
                                       int32_t(list->minimumLineHeight)}));
  list->nodeIconWidth = kNodeBox + 4;
  list->contentRect = TbRect{int16_t(list->boundsRect.top + 1), int16_t(list->boundsRect.left + 1),
                             int16_t(list->boundsRect.bottom - 1), int16_t(list->boundsRect.right - 1)};
  list->scrollBarRect = TbRect{};
  const int32_t width = list->boundsRect.right - list->boundsRect.left;
  // A list no wider than two bars gets none. Its scrollBarRect then stays empty, which
  // UpdateHierListScrollBar takes as the sign that there is no bar.
  if (list->scrollBarWidth > 0 && width > 2 * list->scrollBarWidth) {
    // The bar's frame is the area's own: the content ends where the bar begins.
    list->scrollBarRect = TbRect{list->boundsRect.top, int16_t(list->boundsRect.right - list->scrollBarWidth),
                                 list->boundsRect.bottom, list->boundsRect.right};
    // contentRect.right already lies one pixel inside the bounds, so one less than the bar's width
    // comes off. With a right edge of 200 and a bar of 16, the bar starts at 184 and the content
    // ends at 199 - 15 = 184.
    list->contentRect.right = int16_t(list->contentRect.right - (list->scrollBarWidth - 1));
  }
  UpdateHierListLines(list);
  const int32_t height = list->contentRect.bottom - list->contentRect.top;
  // Rounded up, so that a last line shown in part is drawn as well.
  list->pageLines = int16_t(height > 0 ? (height + list->lineHeight - 1) / list->lineHeight : 0);
  if (list->selectedLine > list->lineCount) list->selectedLine = 0;
  if (list->selectedLine == 0 && selectFirst && list->lineCount > 0) SelectLine(list, 1);
  // The first layout alone scrolls to the selection; later ones keep the scroll position and
  // merely clamp it to the present number of lines.
  if (!list->laidOut) ScrollHierListToSelection(list);
  ScrollHierListBackIfPastEnd(list);
  UpdateHierListScrollBar(list);
  list->laidOut = 1;
}

void UpdateHierListScrollBar(HierList* list) {
  if (!IsValidHierList(list) || list->scrollBarRect.right <= list->scrollBarRect.left) return;
  const int32_t whole = WholeLines(list);
  list->scrollBarPage = int16_t(whole);
  // The maximum is the highest topLine, not the number of lines: 20 lines with 6 whole ones on
  // view give 14.
  list->scrollBarMaximum = int16_t(std::max(int32_t(list->lineCount) - whole, 0));
}

void HierListScrollAction(HierList* list, int16_t part, int32_t thumbValue) {
  if (!IsValidHierList(list)) return;
  // A page step leaves one line of the former view on screen, and is at least 1 so that a very low
  // list still moves.
  const int32_t step = std::max(list->pageLines - 1, 1);
  int32_t value = list->topLine;
  switch (part) {
    case kBarUpArrow: ScrollHierListUp(list); return;
    case kBarDownArrow: ScrollHierListDown(list); return;
    case kBarPageUp: value -= step; break;
    case kBarPageDown: value += step; break;
    case kBarThumb: value = thumbValue; break;
    default: return;
  }
  // The maximum is brought up to date first, because the clamp below relies on it.
  UpdateHierListScrollBar(list);
  list->topLine = int16_t(std::clamp<int32_t>(value, 0, list->scrollBarMaximum));
}

// Succeeds also for a line scrolled out of view, whose rectangle then lies outside the content;
// IsLineShown is the test for visibility. textStart may be null.
bool GetHierListLineGeometry(HierList* list, int32_t line, TbRect* lineRect, int16_t* textStart) {
  if (!IsValidHierList(list) || line < 1 || line > list->lineCount) return false;
  HierItem item = GetHierListLineItem(list, line);
  if (!item) return false;
  const int32_t top = list->contentRect.top + (line - list->topLine - 1) * list->lineHeight;
  *lineRect = TbRect{int16_t(top), list->contentRect.left, int16_t(top + list->lineHeight), list->contentRect.right};
  if (textStart) {
    int32_t start = list->contentRect.left + kTextInset + GetHierListItemDepth(item, list) * GetHierListIndent(list);
    // Once hasParents is set each line leaves room for a node box, so that childless items stay
    // aligned with siblings that have one.
    if (list->hasParents) start += list->nodeIconWidth + 4;
    // An item with an icon shows its text after it.
    int16_t iconHeight = 0, iconWidth = 0;
    // An icon that measures 0 takes no room. DrawHierListLine makes the same test on the height,
    // so that the text and the icon agree on where they stand.
    if (P(item)->icon != 0) GetHierListIconSize(P(item)->icon, &iconHeight, &iconWidth);
    if (iconHeight > 0) start += iconWidth + 4;
    *textStart = int16_t(start);
  }
  return true;
}

namespace {

// The fill starts at textStart and leaves the tree lines, the node box and the icon as they are.
// This lets RedrawHierListLine change the selection by repainting the text part alone.
void FillLineBackground(HierList* list, VPainter& painter, const TbRect& rect, int16_t textStart, bool selected) {
  if (textStart >= rect.right) return;
  const TbRect text{rect.top, textStart, rect.bottom, rect.right};
  if (selected) {
    DrawHierListHighlight(painter, text, false);
    return;
  }
  painter.SetFillRGB(ColorOf(list->backColour, RGB(255, 255, 255)));
  painter.FillRectCoords(text.left, text.top, text.right - text.left, text.bottom - text.top);
}

// The text part of a line: its background (or the selection), then its text and annotation, or the
// owner's drawing of the whole line.
void DrawLineTextPart(HierList* list, VPainter& painter, HierItem item, const TbRect& rect, int16_t textStart,
                      bool selected, int32_t line) {
  const HierListItem& it = *P(item);
  const VStr<255> text = ItemText(item);
  const int32_t width = rect.right - textStart;
  if (width <= 0) return;
  COLORREF textColor = ColorOf(GetHierListItemEffectiveColour(item, list, line), RGB(0, 0, 0));
  FillLineBackground(list, painter, rect, textStart, selected);
  if (selected) textColor = LookColorOr(painter, kLookSelectedText, kPlainSelectedText);
  painter.SetStyle(it.style);
  painter.SetTextRGB(textColor);
  const TbRect textRect{rect.top, int16_t(textStart + kTextInset), rect.bottom, int16_t(rect.right - kTextInset)};
  // The owner's procedure finds the background filled and the font, style and text colour set. It
  // gets the rectangle of the whole line and a point at the text's start, one leading and one
  // ascent below the top.
  if (it.drawProc) {
    if (list->fontId > 0) painter.SetFontByNumber(list->fontId);
    painter.SetFontSize(list->fontSize > 0 ? list->fontSize : 12, false);
    const HierListDrawParams params{list, item, uint8_t(selected ? 1 : 0), rect,
                                    TbPoint{int16_t(rect.top + list->fontLeading + list->fontAscent), textStart}};
    it.drawProc(params, painter);
    return;
  }
  DrawHierListText(painter, text, textRect, list, 1);
  if (it.annotation != 0) {
    // An annotation of 12 is shown as the number 12, one of -65 as the letter A, and one of -256
    // or less as a number again.
    VStr<15> note;
    // A negative tag stands for a character (the form lists' input and output marks).
    const std::string shown = it.annotation < 0 && it.annotation > -256 ? std::string(1, char(-it.annotation))
                                                                          : std::to_string(it.annotation);
    note.FromCString(shown.c_str(), kCharSetMac);
    painter.SetStyle(0);
    DrawHierListText(painter, note, TbRect{rect.top, textStart, rect.bottom, int16_t(rect.right - kTextInset)}, list, 2);
  }
}

}  // namespace

void DrawHierListLine(HierList* list, VPainter& painter, int32_t line, bool selected) {
  TbRect rect{};
  int16_t textStart = 0;
  if (!GetHierListLineGeometry(list, line, &rect, &textStart)) return;
  HierItem item = GetHierListLineItem(list, line);
  const HierListItem& it = *P(item);
  const int32_t depth = GetHierListItemDepth(item, list), indent = GetHierListIndent(list);
  const int32_t middle = (rect.top + rect.bottom) / 2;
  if (list->hasParents) {
    // The stub from the level's column to the text, and the box of an item with children.
    const int32_t column = list->contentRect.left + depth * indent + 4;
    // Dotted in a phase of the scroll position, so that the dots stay on the content as it scrolls.
    uint8_t pen[8];
    // The line pattern and the draw mode belong to the painter, so both are saved here and put
    // back after the stub; the node box below is then drawn without dots.
    painter.GetLinePatternBits(pen);
    SetHierListDotPattern(painter, list->topLine * list->lineHeight);
    painter.SetLineRGB(kTreeLineColor);
    const int16_t mode = painter.SetDrawMode(kOrMode);
    painter.DrawLineCoords(column + kNodeBox / 2, middle, textStart - 3, middle);
    painter.SetDrawMode(mode);
    painter.SetLinePatternBits(pen);
    if (GetHierListItemChildren(item)) {
      const int32_t boxTop = middle - kNodeBox / 2;
      painter.SetFillRGB(RGB(255, 255, 255));
      painter.PaintRectCoords(column, boxTop, kNodeBox, kNodeBox);
      painter.SetLineRGB(RGB(0, 0, 0));
      painter.DrawLineCoords(column + 2, middle, column + kNodeBox - 3, middle);
      // The level stroke already makes a minus, and a collapsed item gets the upright stroke that
      // turns it into a plus.
      if (!IsHierListItemExpanded(item, list))
        painter.DrawLineCoords(column + kNodeBox / 2, boxTop + 2, column + kNodeBox / 2, boxTop + kNodeBox - 3);
    }
  }
  // The icon stands to the left of textStart, in the width plus 4 pixels that
  // GetHierListLineGeometry added for it.
  if (it.icon != 0) {
    int16_t iconHeight = 0, iconWidth = 0;
    GetHierListIconSize(it.icon, &iconHeight, &iconWidth);
    if (iconHeight > 0)
      DrawHierListIcon(painter, it.icon, textStart - iconWidth - 4, middle - iconHeight / 2, selected);
  }
  DrawLineTextPart(list, painter, item, rect, textStart, selected, line);
}

void SetHierListDotPattern(VPainter& painter, int32_t phase) {
  uint8_t rows[8];
  // Neighbouring rows hold opposite bits, which gives a checkerboard. An even phase starts with
  // 0x55 and an odd one with 0xAA, so scrolling by an odd number of pixels swaps the rows and by
  // an even number leaves them.
  for (int32_t i = 0; i < 8; ++i) rows[i] = (i % 2 == 0) == (phase % 2 != 0) ? 0xAA : 0x55;
  painter.SetLinePatternBits(rows);
}

void DrawHierListLineBackground(HierList* list, VPainter& painter, int32_t line, bool selected) {
  TbRect rect{};
  int16_t textStart = 0;
  if (GetHierListLineGeometry(list, line, &rect, &textStart)) FillLineBackground(list, painter, rect, textStart, selected);
}

void DrawHierListHighlight(VPainter& painter, const TbRect& rect, bool clip) {
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  // An empty rectangle returns before the clip is pushed, which keeps the push and the pop paired.
  if (width <= 0 || height <= 0) return;
  if (clip) {
    painter.PushClip(false);
    painter.ClipRect(VRect(rect.left, rect.top, width, height), true);
  }
  painter.SetFillRGB(LookColorOr(painter, kLookSelectedBack, kPlainSelectedBack));
  painter.FillRectCoords(rect.left, rect.top, width, height);
  if (clip) painter.PopClip();
}

// Sets the font and size but not the style or colour, which the caller must have set before.
void DrawHierListText(VPainter& painter, const VString& text, const TbRect& rect, const HierList* list,
                      int16_t alignment) {
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  if (list->fontId > 0) painter.SetFontByNumber(list->fontId);
  painter.SetFontSize(list->fontSize > 0 ? list->fontSize : 12, false);
  // The list's alignment codes are not the painter's: 2 stays 2, 3 becomes 1, and any other value
  // becomes 0.
  const int16_t horizontal = alignment == 2 ? 2 : alignment == 3 ? 1 : 0;
  painter.DrawTextInBox(text, horizontal, 1, rect.left, rect.top, width, height, true);
}

void DrawHierList(HierList* list, VPainter& painter) {
  if (!IsValidHierList(list)) return;
  // The index is brought up to date before lineCount is read, since the loop below takes its last
  // line from it.
  UpdateHierListLines(list);
  const TbRect& c = list->contentRect;
  painter.PushClip(false);
  painter.ClipRect(VRect(c.left, c.top, c.right - c.left, c.bottom - c.top), true);
  painter.SetFillRGB(ColorOf(list->backColour, RGB(255, 255, 255)));
  painter.FillRectCoords(c.left, c.top, c.right - c.left, c.bottom - c.top);
  const int32_t last = std::min<int32_t>(list->topLine + list->pageLines, list->lineCount);
  for (int32_t line = list->topLine + 1; line <= last; ++line)
    DrawHierListLine(list, painter, line, IsHierListLineSelected(line, list));
  painter.PopClip();
}

namespace {

// A line of the list that shows in its content now.
bool IsLineShown(const HierList* list, int32_t line) {
  return line >= 1 && line <= list->lineCount && line > list->topLine && line <= list->topLine + list->pageLines;
}

}  // namespace

// Clears the full width of the line, with the tree lines and the icon, which FillLineBackground
// would leave.
void EraseHierListLine(HierList* list, VPainter& painter, int32_t line) {
  TbRect rect{};
  int16_t textStart = 0;
  if (!IsValidHierList(list) || !GetHierListLineGeometry(list, line, &rect, &textStart)) return;
  const TbRect& c = list->contentRect;
  painter.PushClip(false);
  painter.ClipRect(VRect(c.left, c.top, c.right - c.left, c.bottom - c.top), true);
  painter.SetFillRGB(ColorOf(list->backColour, RGB(255, 255, 255)));
  painter.FillRectCoords(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  painter.PopClip();
}

// Does nothing for a disabled list or a line out of view, so callers can pass any line number, 0
// included. An ordinary line is repainted from its text start rightwards, within the content.
void RedrawHierListLine(HierList* list, VPainter& painter, int32_t line, bool selected) {
  if (!IsValidHierList(list) || !list->enabled || !IsLineShown(list, line)) return;
  TbRect rect{};
  int16_t textStart = 0;
  if (!GetHierListLineGeometry(list, line, &rect, &textStart)) return;
  HierItem item = GetHierListLineItem(list, line);
  if (P(item)->drawProc) {
    // The owner draws the whole line: it is erased and drawn whole.
    EraseHierListLine(list, painter, line);
    DrawHierListLine(list, painter, line, selected);
    return;
  }
  const TbRect& c = list->contentRect;
  painter.PushClip(false);
  painter.ClipRect(VRect(c.left, c.top, c.right - c.left, c.bottom - c.top), true);
  DrawLineTextPart(list, painter, item, rect, textStart, selected, line);
  painter.PopClip();
}

// Taken before a click or key is handled and compared afterwards by RedrawHierListSelectionChange.
// It copies the values, so later changes to the list do not reach it.
HierListLook LookAtHierList(const HierList* list) {
  HierListLook look;
  if (!IsValidHierList(list)) return look;
  look.valid = true;
  look.topLine = list->topLine;
  look.lineCount = list->lineCount;
  look.selectedLine = list->selectedLine;
  look.rebuildCount = list->rebuildCount;
  look.multiSelect = list->multiSelectActive != 0;
  look.needsRebuild = list->needsRebuild != 0;
  return look;
}

bool operator==(const HierListLook& a, const HierListLook& b) {
  return a.valid == b.valid && a.topLine == b.topLine && a.lineCount == b.lineCount &&
         a.selectedLine == b.selectedLine && a.rebuildCount == b.rebuildCount && a.multiSelect == b.multiSelect &&
         a.needsRebuild == b.needsRebuild;
}

// True means that the display now matches the list; false that nothing was drawn and the whole
// list needs drawing. Two repainted lines are enough only when the single selection moved: a
// scroll, a rebuild or a multiple selection can alter other lines as well.
bool RedrawHierListSelectionChange(HierList* list, VPainter& painter, const HierListLook& before) {
  const HierListLook now = LookAtHierList(list);
  // The validity tests stand first, because the later ones read the list itself.
  if (!before.valid || !now.valid || !list->enabled || list->lineHeight <= 0 || now.needsRebuild ||
      before.multiSelect || now.multiSelect || now.topLine != before.topLine || now.lineCount != before.lineCount ||
      now.rebuildCount != before.rebuildCount)
    return false;
  if (now.selectedLine == before.selectedLine) return true;
  RedrawHierListLine(list, painter, before.selectedLine, false);
  RedrawHierListLine(list, painter, now.selectedLine, true);
  return true;
}

// Runs at the start of each click and key, so that the flags tell what the latest one did.
// editPending is not among them, as it has to last until HierListIdle acts on it.
void ClearHierListReports(HierList* list) {
  if (!IsValidHierList(list)) return;
  list->touched = list->selectionEvent = list->expandedEvent = list->collapsedEvent = 0;
  list->editRequested = 0;
}

bool GetHierListEditRect(HierList* list, TbRect* rect) {
  int16_t textStart = 0;
  if (!IsValidHierList(list) || !GetHierListLineGeometry(list, list->selectedLine, rect, &textStart)) return false;
  rect->left = int16_t(std::max<int32_t>(textStart, rect->left));
  // Keeps the rectangle at least one pixel wide when a deep indent pushes the text past the
  // content's right edge.
  rect->right = int16_t(std::max<int32_t>(rect->left + 1, list->contentRect.right - 2));
  return true;
}

namespace {

bool EditableItem(const HierList* list, HierItem item) { return item && list->editable && P(item)->enterable; }

}  // namespace

// Opens the editor for a press that ClickHierList left pending, once the double-click time has run
// out without a second press. It has to be called repeatedly, with ticks of the same clock as the
// clicks.
bool HierListIdle(HierList* list, uint32_t ticks) {
  if (!IsValidHierList(list) || !list->editPending) return false;
  // The unsigned difference stays right when the tick count wraps round to 0.
  if (ticks - list->editClickTick <= VSystem::GetDoubleClickTime()) return false;
  // Cleared before the item is checked, so that a refused edit is not tried again on the next
  // call.
  list->editPending = 0;
  if (!EditableItem(list, GetHierListSelectedItem(list))) return false;
  return BeginHierListEdit(list);
}

bool BeginHierListEdit(HierList* list) {
  if (!IsValidHierList(list) || IsHierListEditing(list)) return false;
  UpdateHierListLines(list);
  if (list->selectedLine < 1 || list->selectedLine > list->lineCount) return false;
  // The editor works on the one selected line, so a multiple selection ends first. The line is
  // then scrolled into view before the host opens the editor over it.
  SetHierListMultiSelectActive(list, false);
  ScrollHierListToSelection(list);
  return Installed<HierListEditorServices>().beginEdit(list);
}

namespace {

bool EndEdit(HierList* list, bool keep) {
  if (!IsValidHierList(list)) return false;
  // Read before the editor closes, because afterwards the selection may have moved or the list may
  // be gone.
  const int16_t line = list->selectedLine;
  if (!Installed<HierListEditorServices>().endEdit(list, keep)) return false;
  // The host may have let a method dispose of the list while the edit closed.
  if (keep && IsValidHierList(list)) {
    list->editedLine = line;
    list->touched = 1;
  }
  return true;
}

}  // namespace

bool EndHierListEdit(HierList* list) { return EndEdit(list, true); }

bool AbortHierListEdit(HierList* list) { return EndEdit(list, false); }

bool SaveHierListEdit(HierList* list) {
  return IsValidHierList(list) && Installed<HierListEditorServices>().saveEdit(list);
}

bool IsHierListEditing(const HierList* list) {
  return IsValidHierList(list) && Installed<HierListEditorServices>().isEditing(list);
}

namespace {

bool InsideEditor(HierList* list, int16_t v, int16_t h) {
  TbRect box{};
  if (!GetHierListEditRect(list, &box)) return false;
  TbInsetRect(&box, int16_t(-kEditorOutset), int16_t(-kEditorOutset));
  return TbPtInRect(TbPoint{v, h}, &box);
}

}  // namespace

// Returns true just when the event ended the edit: a press in the list but outside the editor, or
// Return or Enter. Presses inside the editor or outside the list, and all other keys, are passed
// on with false.
bool HierListEditorEventFilter(HierList* list, const TbEventRecord& event) {
  if (!IsHierListEditing(list)) return false;
  if (event.what == kTbMouseDown) {
    const TbRect& area = list->boundsRect;
    const int16_t v = event.where.v, h = event.where.h;
    if (!TbPtInRect(event.where, &area) || InsideEditor(list, v, h)) return false;
    return EndHierListEdit(list);
  }
  if (event.what == kTbKeyDown || event.what == kTbAutoKey) {
    // The low byte of a key event's message holds the character code.
    const uint8_t character = uint8_t(event.message & 0xFF);
    if (character == kReturnChar || character == kEnterChar) return EndHierListEdit(list);
  }
  return false;
}

// Returns true for the second press of a double click alone; everything else it did is reported
// through the list's flags. The order matters: an open editor is closed first, then the line is
// found, the selection changed, and last the node box tested.
bool ClickHierList(HierList* list, int16_t v, int16_t h, uint32_t ticks, uint16_t modifiers) {
  if (!IsValidHierList(list)) return false;
  ClearHierListReports(list);
  // A new press cancels the edit that an earlier one left for HierListIdle, even when it falls
  // outside the content.
  list->editPending = 0;
  if (!list->enabled || list->lineHeight <= 0) return false;
  const TbRect& c = list->contentRect;
  if (!TbPtInRect(TbPoint{v, h}, &c)) return false;
  if (IsHierListEditing(list)) {
    if (InsideEditor(list, v, h)) return false;
    // Closing the editor can change or dispose of the list, so this comes before any line is
    // worked out, and the list is checked again after it.
    EndHierListEdit(list);
    if (!IsValidHierList(list)) return false;
  }
  UpdateHierListLines(list);
  const int32_t line = (v - c.top) / list->lineHeight + list->topLine + 1;
  list->touched = 1;
  if (line < 1 || line > list->lineCount) {
    // Below the last line: nothing stays selected.
    SetHierListMultiSelectActive(list, false);
    if (list->selectedLine != 0) SelectLine(list, 0);
    list->selectionEvent = 1;
    return false;
  }
  HierItem item = GetHierListLineItem(list, line);
  if (line == list->selectedLine && ticks - list->lastClickTick < VSystem::GetDoubleClickTime() &&
      list->lastClickTick != 0) {
    // The value 0 means that there is no earlier press to pair with, so a quick third press starts
    // a new pair instead of making another double click.
    list->lastClickTick = 0;
    if (GetHierListItemChildren(item) && list->doubleClickExpands)
      ToggleHierListLine(list, line);
    else if (EditableItem(list, item) && list->doubleClickEdits)
      list->editRequested = 1;
    return true;
  }
  const int32_t last = list->selectedLine;
  if (list->multiSelectAllowed && (modifiers & kHierCommandKey)) {
    SetHierListMultiSelectActive(list, true);
    P(item)->selected = P(item)->selected ? 0 : 1;
    // When the press removed the line's own mark, the anchor moves to the first line still marked,
    // or to 0 when none is left.
    list->selectedLine = int16_t(P(item)->selected ? line : GetHierListFirstMarkedLine(list));
    list->selectionEvent = 1;
  } else if (list->multiSelectAllowed && (modifiers & kHierShiftKey) && last > 0) {
    SetHierListMultiSelectActive(list, true);
    for (int32_t n = std::min(last, line); n <= std::max(last, line); ++n) P(GetHierListLineItem(list, n))->selected = 1;
    list->selectedLine = int16_t(line);
    list->selectionEvent = 1;
  } else if (modifiers == 0 && line == last && EditableItem(list, item) && !list->doubleClickEdits) {
    // A press on the item already selected edits it unless a second press makes a double click.
    list->editPending = 1;
    list->editClickTick = ticks;
  } else if (!(list->multiSelectActive && P(item)->selected)) {
    // Skipped when the pressed line belongs to the active multiple selection, so that a press on
    // one of its lines keeps the others marked.
    SetHierListMultiSelectActive(list, false);
    SelectLine(list, line);
    list->selectionEvent = 1;
  }
  if ((modifiers & kHierOptionKey) && EditableItem(list, item)) {
    // The flag is only a request: no editor is opened here, and the caller has to act on it.
    list->editRequested = 1;
    return false;
  }
  // A press on the node box of an item with children: the column of its level.
  if (GetHierListItemChildren(item) && (h - c.left - 4) >= 0 &&
      (h - c.left - 4) / GetHierListIndent(list) == GetHierListItemDepth(item, list) &&
      (h - c.left - 4) % GetHierListIndent(list) < kNodeBox) {
    // The test matches the column where DrawHierListLine puts the box. With an indent of 13 and an
    // item at depth 2, the box takes the offsets 26 to 34 from 4 pixels inside the content.
    ToggleHierListLine(list, line);
    // Two quick presses on the box then toggle the item twice and do not count as a double click.
    list->lastClickTick = 0;
  } else {
    // A real tick of 0 is stored as 1, because 0 stands for no earlier press.
    list->lastClickTick = ticks == 0 ? 1 : ticks;
  }
  return false;
}

bool ScrollHierListToSelection(HierList* list) {
  if (!IsValidHierList(list) || list->selectedLine < 1) return false;
  // Counting at least one whole line brings the selected line to the top when the view is lower
  // than a line.
  const int32_t whole = std::max(WholeLines(list), 1), line = list->selectedLine, before = list->topLine;
  if (line <= list->topLine)
    list->topLine = int16_t(line - 1);
  else if (line > list->topLine + whole)
    list->topLine = int16_t(line - whole);
  return list->topLine != before;
}

void ScrollHierListBy(HierList* list, int32_t count) {
  if (!IsValidHierList(list)) return;
  // A positive count moves the view towards the start of the list. The 64-bit difference cannot
  // overflow before it is clamped.
  list->topLine = int16_t(std::clamp<int64_t>(int64_t(list->topLine) - count, 0, INT16_MAX));
  ScrollHierListBackIfPastEnd(list);
  UpdateHierListScrollBar(list);
}

namespace {

// A key while an item is edited: Return keeps the text, Escape drops it, the editing keys and the
// printable characters go to the editor; Page Up and Down, Enter and the other control keys are not
// the list's then.
bool KeyHierListEditor(HierList* list, uint8_t character) {
  switch (character) {
    case kReturnChar: EndHierListEdit(list); return true;
    case kEscapeChar:
      // Set here because EndEdit reports a touch only when the text is kept, and before the call
      // because closing the editor may dispose of the list.
      list->touched = 1;
      AbortHierListEdit(list);
      return true;
    case kHomeChar:
    case kEndChar:
    case kBackspaceChar:
    case kDeleteChar:
    case kLeftChar:
    case kRightChar:
    case kUpChar:
    case kDownChar: break;
    default:
      if (character < kFirstPrintable) return false;
      break;
  }
  // The edited line may have been scrolled away since the last key, so it is brought back before
  // the editor gets the character.
  ScrollHierListToSelection(list);
  return Installed<HierListEditorServices>().typeInEditor(list, character);
}

}  // namespace

void ScrollHierListUp(HierList* list) {
  if (IsValidHierList(list) && list->topLine > 0) ScrollHierListBy(list, 1);
}

void ScrollHierListDown(HierList* list) {
  if (!IsValidHierList(list)) return;
  UpdateHierListLines(list);
  // Compares with the whole lines and not with pageLines, so that a last line shown in part can
  // still be scrolled fully into view.
  if (list->lineCount - list->topLine > WholeLines(list)) ScrollHierListBy(list, -1);
}

bool KeyHierList(HierList* list, uint8_t character, uint16_t modifiers, uint32_t ticks) {
  if (!IsValidHierList(list)) return false;
  ClearHierListReports(list);
  if (!list->enabled) return false;
  // While an item is edited the editor takes the keys, so none of them moves the selection or adds
  // to the type-ahead.
  if (IsHierListEditing(list)) return KeyHierListEditor(list, character);
  UpdateHierListLines(list);
  const int32_t count = list->lineCount, page = std::max<int32_t>(list->pageLines - 1, 1);
  auto moveTo = [&](int32_t line) {
    // An empty list is refused first, since std::clamp needs a lower bound no higher than the
    // upper one.
    if (count == 0) return false;
    SelectLine(list, std::clamp(line, 1, count));
    ScrollHierListToSelection(list);
    // Set here as well as in SelectLine, so that a key that lands on the same line is still
    // reported.
    list->selectionEvent = list->touched = 1;
    return true;
  };
  switch (character) {
    case kHomeChar: list->topLine = 0; return moveTo(1);
    case kEndChar: return moveTo(count);
    // On the first line, or without a selection, the key counts as handled although nothing moves
    // or is reported.
    case kPageUpChar: return list->selectedLine < 2 || moveTo(list->selectedLine - page);
    case kPageDownChar: return list->selectedLine >= count || moveTo(list->selectedLine + page);
    case kUpChar:
      if (list->multiSelectActive) return true;
      if (list->selectedLine == 1) return false;
      return moveTo(list->selectedLine == 0 ? count : list->selectedLine - 1);
    case kDownChar:
      if (list->multiSelectActive) return true;
      if (list->selectedLine == count) return false;
      return moveTo(list->selectedLine + 1);
    case kLeftChar:
    case kRightChar: {
      HierItem item = GetHierListSelectedItem(list);
      if (!item || !GetHierListItemChildren(item)) return false;
      ToggleHierListLine(list, list->selectedLine);
      list->touched = 1;
      return true;
    }
    case kReturnChar:
      list->touched = 1;
      // Return marks the list as touched in any case, but is taken by the list only with the
      // command key on an item that can be edited.
      if (!(modifiers & kHierCommandKey) || !EditableItem(list, GetHierListSelectedItem(list))) return false;
      list->editRequested = 1;
      return true;
    default: break;
  }
  if (character < kFirstPrintable) return false;
  HierTypeAhead& typed = HierListTypeAhead();
  // A pause empties the buffer by setting its length byte to 0.
  if (ticks - typed.lastKeyTick > kTypeAheadPause) typed.text[0] = 0;
  // The buffer is a length-prefixed string: typing two letters leaves 2 in byte 0 and the letters
  // in bytes 1 and 2. Characters past the limit are dropped, yet still renew the tick, so the
  // prefix does not expire while typing goes on.
  if (typed.text[0] < kHierTypeAheadLimit) typed.text[++typed.text[0]] = character;
  typed.lastKeyTick = ticks;
  if (TypeAheadHierList(list)) ScrollHierListToSelection(list);
  list->touched = 1;
  return true;
}
