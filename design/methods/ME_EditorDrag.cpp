// A selection dragged out of an editor view, and the feedback of a drag over one: the drop caret that
// follows the mouse, the view scrolled when the mouse nears an edge, the text moved, copied or taken
// from another document at the release.
#include <algorithm>
#include <string>

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/ME_PlugIn.h"
#include "design/methods/MethodEditorState.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/CursorServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VDropFrameLocator.h"

namespace {

constexpr int32_t kEdgeMargin = 10;
// A view smaller than this either way is not scrolled by a drag. At 31 the two margins of 10 still
// leave a strip between them where nothing scrolls.
constexpr int32_t kSmallestScrolled = 31;
// Waits in ticks between two scroll steps, from the first to the shortest.
constexpr uint32_t kFirstScrollWait = 10, kLastScrollWait = 2;
constexpr int32_t kMoveCursor = 601, kCopyCursor = 602;
constexpr TbTypeCode kUnicodeText = TbFourCC("utxt"), kPlainText = TbFourCC("TEXT");

}  // namespace

bool ME_EditorView::StartTextDrag(const VClic& press) {
  const ME_Selection sel = fDocument.Selection();
  if (sel.end <= sel.start) return false;
  // Cleared before tracking and set by DropText on the source view while Track runs, so after
  // Track it tells whether an editor view took the text.
  fDroppedHere = false;
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // The press is in content coordinates and the dragger gets frame coordinates: with the view
  // scrolled down by 200, a press at y 250 is passed as 50.
  VClic framed(press);
  framed.Offset(-ox, -oy);
  VDragDropDragger dragger(this, framed, kDragKindEditorText);
  VDragDropProperties offered;
  offered.SetKinds(kDragKindEditorText);
  offered.AddType(true, true, kEditorFlavour);
  dragger.SetProperties(offered);
  // The data as Copy puts it on the clipboard.
  const std::u16string text = ME_PlainText(fDocument.GetSelectedText());
  // The sizes are in bytes, so the UTF-16 count is multiplied by the size of a unit. The same text
  // follows as UTF-8 for receivers of plain text.
  dragger.GetDragScrap().PutData(kUnicodeText, text.data(), int32_t(text.size() * sizeof(char16_t)));
  const std::string utf8 = TbUtf16ToUtf8(text);
  dragger.GetDragScrap().PutData(kPlainText, utf8.data(), int32_t(utf8.size()));
  dragger.SetDropLocator(new VDropFrameLocator);
  dragger.SetDragCursor(VSystem::IsControlKeyDown() ? kCopyCursor : kMoveCursor);
  dragger.SetWatchedKeys(true, false, false);
  dragger.Track();
  if (!fDroppedHere) {
    // Dropped nowhere that takes it: a plain click where the press was.
    const int32_t at = PositionFromPoint(press.GetX(), press.GetY());
    fDocument.SetSelection(at, at);
  }
  fDroppedHere = false;
  EndDropFeedback();
  Invalidate(kRedrawLater);
  fDocument.UpdateMenus();
  return true;
}

// Takes the mouse in content coordinates and returns the text position for a drop, or -2 when the
// mouse is inside the selection being dragged from here.
int32_t ME_EditorView::TrackDrop(int32_t x, int32_t y, bool control, bool fromHere) {
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  const int32_t fx = x - ox, fy = y - oy;
  if (GetWidth() >= kSmallestScrolled && GetHeight() >= kSmallestScrolled) {
    int32_t dx = 0, dy = 0;
    // The step is the depth of the mouse in the margin, and stays 0 when there is nothing left to
    // scroll to: at fx 4 it is -6, and in a view 300 wide fx 296 gives 6.
    if (fx < kEdgeMargin && ox > 0) dx = fx - kEdgeMargin;
    else if (fx > GetWidth() - kEdgeMargin && ox + GetWidth() < GetContentWidth()) dx = fx - (GetWidth() - kEdgeMargin);
    if (fy < kEdgeMargin && oy > 0) dy = fy - kEdgeMargin;
    else if (fy > GetHeight() - kEdgeMargin && oy + GetHeight() < GetContentHeight()) dy = fy - (GetHeight() - kEdgeMargin);
    const uint32_t now = TbTickCount();
    if ((dx != 0 || dy != 0) && int32_t(now - fDropScrollTick) >= 0) {
      // The caret is taken off the screen before the content moves, while its stored place still
      // matches what was drawn.
      EndDropFeedback();
      // Horizontal step in the high 16 bits, vertical in the low. The uint16_t casts keep a
      // negative dy from spilling into the upper half: dx 0 with dy -6 gives 0x0000FFFA.
      const intptr_t both = intptr_t((uint32_t(uint16_t(dx)) << 16) | uint16_t(dy));
      SendMessage(this, kMsgScrollBoth, both);
      // Slow at first, then quicker at each step.
      fDropScrollTick = now + fDropScrollWait;
      // Successive waits are 10, 9, 8 and so on down to 2, then stay at 2 until the mouse leaves
      // the margins.
      fDropScrollWait = std::max(kLastScrollWait, fDropScrollWait - 1);
      int32_t nx = 0, ny = 0;
      GetScrollOrigin(&nx, &ny);
      // The mouse rests in the frame while the content moves under it, so its content place shifts
      // by the distance really scrolled.
      x += nx - ox;
      y += ny - oy;
    } else if (dx == 0 && dy == 0) {
      fDropScrollWait = kFirstScrollWait;
    }
  }
  SetFrameCursor(control ? kCopyCursor : kMoveCursor);
  const int32_t position = PositionFromPoint(x, y);
  const ME_Selection& sel = fDocument.Selection();
  // The comparison is strict: with a selection from 10 to 20, positions 11 to 19 are refused while
  // 10 and 20 remain valid drop places.
  if (fromHere && position > sel.start && position < sel.end) {
    EndDropFeedback();
    return -2;
  }
  // The caret is redrawn when the position changes, not at each mouse move, which would make it
  // flicker.
  if (position != fDropPosition) {
    EndDropFeedback();
    int32_t cx = 0, top = 0;
    RectFromPosition(position, false, &cx, &top);
    fDropCaret.Place(cx, top, fLineHeight - 1);
    fDropCaret.DrawNow(*this);
    fDropCaret.on = true;
    fDropPosition = position;
  }
  return position;
}

void ME_EditorView::EndDropFeedback() {
  // Drawing again at the same place removes the caret, so the flag must agree with the screen. The
  // position -1 then matches no place, and the next TrackDrop draws anew.
  if (fDropCaret.on) fDropCaret.DrawNow(*this);
  fDropCaret.on = false;
  fDropPosition = -1;
}

void ME_EditorView::DropText(ME_EditorView& source, int32_t dropPosition, bool copy) {
  // Leaving here keeps the source's fDroppedHere false, so StartTextDrag ends as a plain click.
  if (!fDocument.IsEditable()) return;
  // Documents are compared, not views: a drag between two views of one document can still move the
  // text. Text from another document is inserted, and its source keeps it whatever copy says.
  if (&source.Document() == &fDocument) {
    fDocument.DropText(dropPosition, copy);
  } else {
    const std::u16string text = ME_PlainText(source.Document().GetSelectedText());
    if (!text.empty()) fDocument.DropForeignText(dropPosition, text);
  }
  source.fDroppedHere = true;
  RequestFocus();
  ShowSelection(1);
  Invalidate(kRedrawLater);
}

void ME_EditorView::InsertDroppedText(int32_t dropPosition, const std::u16string& text) {
  if (!fDocument.IsEditable() || text.empty()) return;
  // The open typing run is closed first, so the drop does not join the characters typed before it.
  fDocument.EndTypingRun();
  fDocument.SetSelection(dropPosition, dropPosition);
  fDocument.Paste(text, kUndoPaste);
  RequestFocus();
  Invalidate(kRedrawLater);
}

void ME_EditorView::DrawDragImage(VPainter& painter) {
  const ME_Selection& sel = fDocument.Selection();
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
  if (sel.end <= sel.start) return;
  SetEditorFont(painter);
  const int32_t first = fDocument.LineOfOffset(sel.start, false);
  const int32_t last = fDocument.LineOfOffset(sel.end, true);
  const int32_t baseX = GetLineNumberWidth() + (TheMethodEditorState().appearance.blockDisplay ? 31 : 14);
  int32_t top = 0;
  for (int32_t line = first; line <= last && top < GetHeight(); ++line) {
    // Hidden lines take no height: top advances for drawn lines alone, so the image shows the
    // lines stacked without gaps.
    if (!fDocument.Lines()[size_t(line)].visible) continue;
    int32_t s = 0, e = 0;
    fDocument.GetLineRange(line, &s, &e);
    // The first line from the selection's start, the last up to its end.
    int32_t left = GetLineLeft(line), right = GetWidth();
    int32_t y = 0;
    if (sel.start > s) RectFromPosition(sel.start, false, &left, &y);
    if (sel.end < e) RectFromPosition(sel.end, true, &right, &y);
    if (right == 32767) right = GetWidth();
    int32_t ox = 0, oy = 0;
    GetScrollOrigin(&ox, &oy);
    painter.PushClip(false);
    // DrawLine paints a whole line and the clip cuts it to the selected part. The edges are in
    // content coordinates, hence the ox taken off, and a reversed pair gives width 0.
    painter.ClipRect(VRect(left - ox, top, std::max(right - left, 0), fLineHeight), true);
    DrawLine(painter, line, top, baseX - ox, true);
    painter.PopClip();
    top += fLineHeight;
  }
}
