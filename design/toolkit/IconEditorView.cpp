// IconEditorView: the view works in content coordinates (the scroll origin is the painter's); the
// picture sits at the margins, one picture pixel a zoom-by-zoom square. Strokes draw into the edit
// bitmap and are copied to the screen as they go; every stroke starts with a commit, so the undo of
// a stroke is a revert. A floating selection is redrawn into the edit bitmap over the reference at
// every refresh, with its outline one step further.
#include "design/toolkit/IconEditorView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconSelection.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/CursorServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/PatternList.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

// Upper limit for fZoom: SetZoom ignores anything outside 1 to 40, and UpdateCommands turns the
// zoom-in command off once 40 is reached.
constexpr int16_t kLargestZoom = 40;
constexpr int16_t kCopyMode = 0;
constexpr int16_t kPlainPattern = 6;
constexpr int16_t kEditorTexts = 1551;
constexpr int16_t kConvertQuestion = 2;
constexpr int16_t kDefaultPattern = 2;
constexpr int16_t kContextMenu = 555;
constexpr uint32_t kIdleTicks = 10;
constexpr uint32_t kWhiteRef = 0xFFFFFF;
constexpr uint32_t kBlackRef = 0x000000;
constexpr int16_t kLeftArrow = 142, kRightArrow = 143, kUpArrow = 144, kDownArrow = 145, kDeleteKey = 149,
                  kEnterKey = 152;
constexpr int32_t kCursorArrow = 0, kCursorPencil = 551, kCursorCross = 552, kCursorEraser = 553,
                  kCursorBucket = 554, kCursorMove = 555, kCursorDragging = 556, kCursorPicker = 557,
                  kCursorReadOnly = 558, kCursorZoomOut = 559, kCursorZoomIn = 560, kCursorHandleDown = 9005,
                  kCursorHandleUp = 9006;
// The edit commands a view enables: bit n - 1 for edit command n.
constexpr int32_t kEditsWithoutData = 49, kEditsWithData = 113, kEditsWithSelection = 61;

// Division that rounds down for negative values too, for a positive b. FloorDiv(-1, 8) is -((1 +
// 7) / 8) = -1 and FloorDiv(-9, 8) is -2, where plain C++ division would give 0 and -1.
// ViewToPixel needs this so that points left of or above the picture don't land in column or row
// 0.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

VRect Grown(const VRect& rect, int32_t by) {
  return VRect(rect.GetLeft() - by, rect.GetTop() - by, rect.GetWidth() + 2 * by, rect.GetHeight() + 2 * by);
}

// Both points count as whole pixels, hence the + 1: x from 3 to 7 gives a width of 5, and two
// equal points give a 1 by 1 rect rather than an empty one.
VRect Bounds(const VPoint& a, const VPoint& b) {
  const int32_t left = std::min(a.GetX(), b.GetX()), top = std::min(a.GetY(), b.GetY());
  return VRect(left, top, std::abs(a.GetX() - b.GetX()) + 1, std::abs(a.GetY() - b.GetY()) + 1);
}

// An empty rect is left out of the union instead of being treated as a point. The draggers start
// from a rect with nothing in it, and without this test its position would stretch the refreshed
// area.
VRect UnionOf(const VRect& a, const VRect& b) {
  if (a.GetWidth() <= 0 || a.GetHeight() <= 0) return b;
  if (b.GetWidth() <= 0 || b.GetHeight() <= 0) return a;
  const int32_t left = std::min(a.GetLeft(), b.GetLeft()), top = std::min(a.GetTop(), b.GetTop());
  return VRect(left, top, std::max(a.GetRight(), b.GetRight()) - left, std::max(a.GetBottom(), b.GetBottom()) - top);
}

// Cuts a rect to the area from (0, 0) to width by height. A rect wholly outside comes back with
// width or height 0, not negative, and callers test for that before copying.
VRect Clipped(const VRect& rect, int32_t width, int32_t height) {
  const int32_t left = std::max(0, rect.GetLeft()), top = std::max(0, rect.GetTop());
  const int32_t right = std::min(width, rect.GetRight()), bottom = std::min(height, rect.GetBottom());
  return VRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// The dashed outline of the marquees and the text box.
void SetDashedOutline(VPainter& painter) {
  static constexpr uint8_t kDashes[8] = {0xF0, 0xE1, 0xC3, 0x87, 0x0F, 0x1E, 0x3C, 0x78};
  painter.SetLineRGB(kBlackRef);
  painter.SetFillRGB(kWhiteRef);
  painter.SetBackRGB(kWhiteRef);
  painter.SetLinePatternBits(kDashes);
}

// The edit painter is kept between strokes, so VToolDragger calls this at both ends of a drag.
// Otherwise the dashed pattern of a marquee or the pen size of a line would carry over into
// whatever draws next.
void ResetPainter(VPainter& painter) {
  painter.SetLineRGB(kBlackRef);
  painter.SetFillRGB(kWhiteRef);
  painter.SetBackRGB(kWhiteRef);
  painter.SetLinePattern(kPlainPattern);
  painter.SetFillPattern(kPlainPattern);
  painter.SetLineSize(1.0);
}

}  // namespace

// Draws with a square brush of penSize pixels, stepping one pixel at a time along the longer axis
// and moving on the other axis when the error sum reaches the longer length. From (0, 0) to (5, 2)
// the error starts at 2 and the dots fall at (1,0), (2,1), (3,1), (4,2) and (5,2) after the first
// at (0,0). It uses the fill color, not the line color, so callers must set that.
void DrawBrushLine(VPainter& painter, int32_t penSize, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t p = std::max(1, penSize);
  // The brush is centered with integer division: size 3 covers x - 1 to x + 1, while size 4 covers
  // x - 2 to x + 1, one pixel more on the left and top.
  auto dot = [&](int32_t x, int32_t y) { painter.FillRectCoords(x - p / 2, y - p / 2, p, p); };
  const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  int32_t x = x0, y = y0;
  // The starting dot is drawn before the loops, which run zero times when both ends are equal. A
  // click without movement therefore still leaves one dot.
  dot(x, y);
  if (dx >= dy) {
    int32_t error = dx / 2;
    for (int32_t k = 0; k < dx; ++k) {
      x += sx;
      error += dy;
      if (error >= dx) {
        y += sy;
        error -= dx;
      }
      dot(x, y);
    }
  } else {
    int32_t error = dy / 2;
    for (int32_t k = 0; k < dy; ++k) {
      y += sy;
      error += dx;
      if (error >= dy) {
        x += sx;
        error -= dy;
      }
      dot(x, y);
    }
  }
}

// Without a list from the caller the view makes its own; CloneView passes fViews on, so a view and
// its clones share one list. RequestEdit uses that list to tell the other views on the same data
// that editing has begun.
VIconEditorView::VIconEditorView(VFrame* parent, std::shared_ptr<VIconEditorViewList> views)
    : VScrolledView(parent, nullptr), fViews(views ? std::move(views) : std::make_shared<VIconEditorViewList>()) {
  fViews->push_back(this);
  InitEditorState();
  // SetPattern counts items from 1, so the + 1 turns the zero-based default 2 into item 3.
  SetPattern(kDefaultPattern + 1);
  UpdateCommands();
  UpdatePictureSize();
}

// Pending changes are committed but the data itself is not deleted, since clones can point to the
// same object. The view must leave the shared list here, because RequestEdit walks it and
// dereferences each entry.
VIconEditorView::~VIconEditorView() {
  if (fModified && fData) fData->Commit();
  fViews->erase(std::remove(fViews->begin(), fViews->end(), this), fViews->end());
}

// fZoom is set first because ViewToPixel divides by it. SetTool can run before there is data, as
// it tests fData before asking for a selection.
void VIconEditorView::InitEditorState() {
  fZoom = 1;
  SetTool(kToolPencil, true);
  fContentWidth = fContentHeight = 0;
  SetCommandLong(kEditorForeColor, 0);
  SetCommandLong(kEditorBackColor, 0xFFFFFF);
  SetCommandLong(kEditorPenSizeMenu, 1);
}

void VIconEditorView::SendUp(int32_t code, intptr_t parameter) {
  if (VFrame* parent = GetParent()) parent->SendMessage(this, code, parameter);
}

// Like the other command helpers below, this does nothing when GetCommand finds no such command,
// so the view also works in a window that shows just some of the controls. GetCommandLong then
// gives 0.
void VIconEditorView::SetCommandLong(int32_t number, int32_t value) {
  if (VCommand* command = GetCommand(number)) command->SetLong(this, value, kRedrawLater);
}

int32_t VIconEditorView::GetCommandLong(int32_t number) {
  VCommand* command = GetCommand(number);
  return command ? command->GetLong() : 0;
}

void VIconEditorView::SetCommandEnabled(int32_t number, bool enabled) {
  if (VCommand* command = GetCommand(number)) command->SetEnabled(enabled, kRedrawLater);
}

void VIconEditorView::SetCommandText(int32_t number, const char* text) {
  VCommand* command = GetCommand(number);
  if (!command) return;
  VStr<63> value;
  value.FromCString(text, kCharSetMac);
  command->SetText(this, value, kRedrawLater);
}

// Starts again at zoom 1 with no editing begun, so Draw shows the original picture until
// RequestEdit succeeds. Changes to the previous data are not committed here, and fModified is
// cleared, so a caller that wants them kept must commit first. Null is allowed and leaves an empty
// view.
void VIconEditorView::SetData(VIconEditorPictData* data) {
  fData = data;
  fZoom = 1;
  fBeganEditing = 0;
  fModified = false;
  fAnimating = false;
  ApplyContentSize();
  UpdateCommands();
  UpdatePictureSize();
  Invalidate(kRedrawLater);
}

VIconEditorView* VIconEditorView::CloneView(VFrame* parent) {
  // The constructor puts the clone into the shared list and sets its zoom to 1. fBeganEditing is
  // copied as well, so that a clone made during editing draws the edit bitmap and not the
  // original.
  auto* view = new VIconEditorView(parent, fViews);
  view->fData = fData;
  view->fBeganEditing = fBeganEditing;
  view->CopyGeometry(parent, *this, 0);
  // This has to follow CopyGeometry, because the margins and the scroll limits depend on the size
  // of the view.
  view->ApplyContentSize();
  return view;
}

VFrame* VIconEditorView::Clone(VFrame* newParent, int32_t) { return CloneView(newParent); }

void VIconEditorView::UpdateCommands() {
  const bool editable = fData && !fData->IsReadOnly();
  SetCommandEnabled(kEditorZoomIn, fZoom < kLargestZoom);
  SetCommandEnabled(kEditorZoomOut, fZoom >= 2);
  SetCommandLong(kEditorGrid, fGridShown ? 1 : 0);
  SetCommandEnabled(kEditorForeColor, editable);
  SetCommandEnabled(kEditorBackColor, editable);
  SetCommandEnabled(kEditorPenSizeMenu, editable);
  SetCommandEnabled(kEditorTools, editable && !fAnimating);
  SetCommandLong(kEditorReadOnly, fData && fData->IsReadOnly() ? 1 : 0);
}

void VIconEditorView::UpdatePictureSize() {
  // Two int values take at most 11 characters each, so with the comma and the final zero 24 bytes
  // are needed and 32 suffice. Without data the empty text clears the field.
  char text[32] = "";
  if (fData) std::snprintf(text, sizeof text, "%d,%d", int(fData->GetFullWidth()), int(fData->GetFullHeight()));
  SetCommandText(kEditorPictureSizeText, text);
}

// Each field is written on every call, and one whose flag is false is set to empty text. Calling
// with both flags false is how the draggers and MouseLeft clear the display.
void VIconEditorView::ShowCoordinates(int32_t x, int32_t y, int32_t w, int32_t h, bool showPosition, bool showSize) {
  char text[32] = "";
  if (showPosition) std::snprintf(text, sizeof text, "%d,%d", int(x), int(y));
  SetCommandText(kEditorPositionText, text);
  text[0] = 0;
  if (showSize) std::snprintf(text, sizeof text, "%d,%d", int(w), int(h));
  SetCommandText(kEditorSizeText, text);
}

// Returns 0 when editing is refused, 1 when it can go on at once, and 2 when it began after the
// user agreed to a conversion. MouseDown goes on with 1 alone, so the click that brought up the
// question does not also draw; on the next click IsEditing holds and the result is 1. Paste and
// SelectAll accept any value but 0.
int16_t VIconEditorView::RequestEdit() {
  if (!fData || fData->IsReadOnly()) return 0;
  if (fData->IsEditing()) {
    if (fBeganEditing == 0) fBeganEditing = 1;
    return 1;
  }
  // The parent gets the address of this local and can set it to 0 to refuse. It starts at 1, so
  // with no parent, or one that leaves it alone, editing is allowed.
  int32_t answer = 1;
  SendUp(kMsgEditorMayEdit, reinterpret_cast<intptr_t>(&answer));
  if (answer == 0) return fBeganEditing;
  // Begins the edit and gives every view on the same data the same fBeganEditing, since Draw in
  // each of them uses it to choose between the original and the edit bitmap. If BeginEdit fails,
  // no view is changed.
  auto begin = [this](int16_t value) {
    if (!fData->BeginEdit()) return int16_t(0);
    SendUp(kMsgEditorEditing, 0);
    for (VIconEditorView* view : *fViews)
      if (view->fData == fData) view->fBeganEditing = value;
    return value;
  };
  if (fData->IsConverted()) return begin(1);
  unsigned char question[256];
  GetIndexedString(question, kEditorTexts, kConvertQuestion);
  if (!ShowConfirmDialog(nullptr, question)) {
    SendUp(kMsgEditorDeclined, 0);
    return 0;
  }
  const int16_t began = begin(2);
  Invalidate(kRedrawLater);
  return began;
}

void VIconEditorView::SetTool(int16_t tool, bool updateCommands) {
  const int16_t old = fTool;
  // The tool being left is kept in fPreviousTool, and old holds it for the command update further
  // down.
  fPreviousTool = fTool;
  fTool = tool;
  // The margins are not negative, so (-1, -1) lies outside the picture and the arrow is set here.
  // The cursor for the new tool follows from AdjustCursor at the next mouse move.
  SetCursorId(GetCursorIdOf(VPoint(-1, -1)));
  // A floating selection survives a change to the zoom tool or to one of the three marquee tools.
  // Any other tool would draw under it, so it is dropped into the picture first.
  if (tool != kToolZoom && fData && fData->GetSelection() && tool != kToolRectMarquee && tool != kToolOvalMarquee &&
      tool != kToolLasso) {
    fData->DropSelection(true);
    Invalidate(kRedrawLater);
  }
  if (updateCommands) {
    // Off comes before on: if the same tool is chosen again, both calls go to one command and it
    // must end up at 1. Each tool has its own command at kEditorTools + tool, and kEditorTools
    // itself holds the number of the chosen one.
    SetCommandLong(kEditorTools + old, 0);
    SetCommandLong(kEditorTools + tool, 1);
    SetCommandLong(kEditorTools, kEditorTools + tool);
  }
}

// Works out content size, margins and scroll origin from the zoom and the view size, and must run
// after a change of either. A 32 pixel cell at zoom 8 is 256 wide, so in a view 400 wide the
// margin is 200 - 128 = 72. At zoom 20 it is 640 wide, the margin is 0 and the origin may run from
// 0 to 240. Nothing is redrawn; callers invalidate when they need it.
void VIconEditorView::ApplyContentSize() {
  const int32_t cellWidth = fData ? fData->GetCellWidth() : 0, cellHeight = fData ? fData->GetCellHeight() : 0;
  fContentWidth = fZoom * cellWidth;
  fContentHeight = fZoom * cellHeight;
  const int32_t width = GetWidth(), height = GetHeight();
  fMarginX = fContentWidth < width ? width / 2 - fContentWidth / 2 : 0;
  fMarginY = fContentHeight < height ? height / 2 - fContentHeight / 2 : 0;
  int32_t x = 0, y = 0;
  GetScrollOrigin(&x, &y);
  // The inner std::max matters when rounding leaves no margin although the content is smaller:
  // with a width of 401 and content of 400 the margin is 200 - 200 = 0 and the upper limit would
  // be -1. std::clamp is undefined when its upper limit is below the lower one.
  x = fMarginX > 0 ? 0 : std::clamp(x, 0, std::max(0, fContentWidth - width));
  y = fMarginY > 0 ? 0 : std::clamp(y, 0, std::max(0, fContentHeight - height));
  // The scrolled content is at least as large as the view, so that the area around a small picture
  // belongs to it and the margins stay valid positions.
  VScrolledView::SetContentSize(std::max(fContentWidth, width), std::max(fContentHeight, height), true, kRedrawNone);
  SetOrigin(x, y, true, kRedrawNone);
}

void VIconEditorView::SetSize(int32_t width, int32_t height, int16_t mode) {
  VScrolledView::SetSize(width, height, mode);
  ApplyContentSize();
}

// A value out of range is ignored and the old zoom stays, which also keeps fZoom from becoming 0,
// by which ViewToPixel would divide.
void VIconEditorView::SetZoom(int16_t zoom) {
  if (zoom < 1 || zoom > kLargestZoom) return;
  fZoom = zoom;
  ApplyContentSize();
  SetCommandEnabled(kEditorZoomIn, fZoom < kLargestZoom);
  SetCommandEnabled(kEditorZoomOut, fZoom >= 2);
  Invalidate(kRedrawLater);
}

void VIconEditorView::SetGridShown(bool shown) {
  fGridShown = shown;
  SetCommandLong(kEditorGrid, shown ? 1 : 0);
  Invalidate(kRedrawLater);
}

// item counts from 1, as in a menu. An item outside the pattern list leaves fPattern as it was.
void VIconEditorView::SetPattern(int32_t item) {
  const std::vector<FillPattern> patterns = ReadPatternList();
  const int32_t index = item - 1;
  if (index < 0 || index >= int32_t(patterns.size())) return;
  std::memcpy(fPattern, patterns[size_t(index)].data(), sizeof fPattern);
}

// With a margin of 72 and zoom 8, x = 80 gives pixel 1 and x = 71 gives -1. The result is not
// limited to the cell, so callers that need a pixel inside the picture must test it.
VPoint VIconEditorView::ViewToPixel(int32_t x, int32_t y) const {
  return VPoint(FloorDiv(x - fMarginX, fZoom), FloorDiv(y - fMarginY, fZoom));
}

// Gives the top left corner of the pixel's square: with a margin of 72 and zoom 8, pixel 1 starts
// at 80.
VPoint VIconEditorView::PixelToView(int32_t x, int32_t y) const {
  return VPoint(fMarginX + x * fZoom, fMarginY + y * fZoom);
}

// Draws lines between pixels, not around the picture: a cell 32 wide gets lines at 1 to 31. Below
// zoom 3 the lines would hide most of each square, so there are none. The lines run over the full
// height and width of the picture even when pixels is small.
void VIconEditorView::DrawGrid(VPainter& painter, const VRect& pixels) {
  if (!fGridShown || fZoom < 3 || !fData) return;
  painter.SetLineRGB(kWhiteRef);
  painter.SetLinePattern(kPlainPattern);
  painter.SetLineSize(1.0);
  const int32_t cellWidth = fData->GetCellWidth(), cellHeight = fData->GetCellHeight();
  // GetRight is exclusive, and the + 1 takes in the line on the right edge of the last pixel as
  // well.
  for (int32_t x = std::max(1, pixels.GetLeft()); x < std::min<int32_t>(cellWidth, pixels.GetRight() + 1); ++x)
    painter.DrawLineCoords(fMarginX + x * fZoom, fMarginY, fMarginX + x * fZoom, fMarginY + fContentHeight);
  for (int32_t y = std::max(1, pixels.GetTop()); y < std::min<int32_t>(cellHeight, pixels.GetBottom() + 1); ++y)
    painter.DrawLineCoords(fMarginX, fMarginY + y * fZoom, fMarginX + fContentWidth, fMarginY + y * fZoom);
  painter.SetLineRGB(kBlackRef);
}

// Magnifies by copying the pixels to a target rect zoom times as large. fData must be set; a
// missing bitmap simply copies nothing.
void VIconEditorView::CopyPixelsTo(VPainter& painter, const VRect& pixels, bool fromReference) {
  if (pixels.GetWidth() <= 0 || pixels.GetHeight() <= 0) return;
  const VPoint at = PixelToView(pixels.GetLeft(), pixels.GetTop());
  const VRect target(at.GetX(), at.GetY(), pixels.GetWidth() * fZoom, pixels.GetHeight() * fZoom);
  VOffscreenPainter* from = fromReference ? fData->GetReferencePainter() : fData->GetEditPainter();
  if (from) from->CopyBits(pixels, painter, target, kCopyMode);
}

void VIconEditorView::Draw(VPainter& painter) {
  int32_t sx = 0, sy = 0;
  GetScrollOrigin(&sx, &sy);
  const int32_t width = GetWidth(), height = GetHeight();
  const COLORREF background = painter.GetLookColor(0);
  painter.SetFillRGB(background == COLORREF(-1) ? RGB(0xC0, 0xC0, 0xC0) : background);
  painter.SetFillPattern(kPlainPattern);
  painter.FillRectCoords(sx, sy, width, height);
  if (!fData) return;
  if (fMarginX > 0 || fMarginY > 0) {
    painter.SetLineRGB(kBlackRef);
    painter.SetLinePattern(kPlainPattern);
    painter.SetLineSize(1.0);
    painter.FrameRectCoords(fMarginX - 1, fMarginY - 1, fContentWidth + 2, fContentHeight + 2);
  }
  const VPoint first = ViewToPixel(sx, sy);
  const int32_t left = std::max(0, first.GetX()), top = std::max(0, first.GetY());
  // Rounding up covers a partly visible last pixel, and the further + 1 covers a partly visible
  // first one. With a width of 100 at zoom 8, scrolled 7 units into a pixel, 14 columns show, and
  // (100 + 7) / 8 + 1 is 14. Clipped then cuts off what lies past the cell.
  const VRect pixels = Clipped(VRect(left, top, (width + fZoom - 1) / fZoom + 1, (height + fZoom - 1) / fZoom + 1),
                               fData->GetCellWidth(), fData->GetCellHeight());
  // Both tests are needed: the data may be in editing while this view has not joined it, and then
  // the original is drawn. During animation the reference bitmap is shown instead of the edited
  // one, as in RefreshAll.
  if (fBeganEditing && fData->IsEditing()) {
    if (fAnimating) {
      CopyPixelsTo(painter, pixels, true);
    } else {
      const VPoint at = PixelToView(pixels.GetLeft(), pixels.GetTop());
      fData->DrawEdited(pixels, painter, VRect(at.GetX(), at.GetY(), pixels.GetWidth() * fZoom, pixels.GetHeight() * fZoom),
                        kCopyMode);
    }
  } else {
    fData->DrawOriginal(painter, VRect(fMarginX, fMarginY, fContentWidth, fContentHeight));
  }
  DrawGrid(painter, pixels);
}

// Paints straight to the screen without waiting for a redraw, so that a stroke follows the mouse.
// The rect is in picture pixels and may reach past the cell. The grid is drawn again because the
// copied pixels cover its lines.
void VIconEditorView::RefreshPixels(const VRect& rect) {
  if (!fData || !fData->GetEditPainter()) return;
  const VRect pixels = Clipped(rect, fData->GetCellWidth(), fData->GetCellHeight());
  if (pixels.GetWidth() <= 0 || pixels.GetHeight() <= 0) return;
  VPainter* painter = GetPainter();
  if (!painter) return;
  CopyPixelsTo(*painter, pixels, false);
  DrawGrid(*painter, pixels);
  ReleasePainter();
}

void VIconEditorView::RefreshAll(bool) {
  if (!fData || !fData->GetEditPainter()) return;
  VIconSelection* selection = fData->GetSelection();
  if (selection && !fAnimating) {
    // The area is restored before the selection is drawn, or the outline from the last pass would
    // stay in the edit bitmap next to the new one. The 5 extra pixels take in what is drawn around
    // the rect.
    fData->RestoreRect(Grown(selection->GetRect(), 5));
    selection->Draw(*fData->GetEditPainter());
  }
  VPainter* painter = GetPainter();
  if (!painter) return;
  const VRect pixels(0, 0, fData->GetCellWidth(), fData->GetCellHeight());
  CopyPixelsTo(*painter, pixels, fAnimating);
  DrawGrid(*painter, pixels);
  ReleasePainter();
}

// Takes view coordinates, and the order of the tests decides. Zoom comes before read-only because
// zooming needs no edit right, and a selection comes before the Alt key because a click on it
// drags it whatever the key.
int32_t VIconEditorView::GetCursorIdOf(const VPoint& point) {
  if (!fData) return kCursorArrow;
  if (point.GetX() < fMarginX || point.GetY() < fMarginY || point.GetX() >= fMarginX + fContentWidth ||
      point.GetY() >= fMarginY + fContentHeight)
    return kCursorArrow;
  if (fTool == kToolZoom) return VSystem::IsControlKeyDown() ? kCursorZoomOut : kCursorZoomIn;
  if (fData->IsReadOnly()) return kCursorReadOnly;
  if (VIconSelection* selection = fData->GetSelection()) {
    switch (selection->HitTest(ViewToPixel(point.GetX(), point.GetY()))) {
      case kSelectionOutside:
        return kCursorArrow;
      case kHandleTopLeft:
      case kHandleBottomRight:
        return kCursorHandleDown;
      case kHandleTopRight:
      case kHandleBottomLeft:
        return kCursorHandleUp;
      default:
        return kCursorMove;
    }
  }
  if (VSystem::IsAltKeyDown()) return kCursorPicker;
  switch (fTool) {
    case kToolPencil:
      return kCursorPencil;
    case kToolEraser:
      return kCursorEraser;
    case kToolForePicker:
    case kToolBackPicker:
      return kCursorPicker;
    case kToolBucket:
      return kCursorBucket;
    default:
      return kCursorCross;
  }
}

int32_t VIconEditorView::GetCursorIdAt(const VPoint& point) { return GetCursorIdOf(point); }

void VIconEditorView::AdjustCursor(VClic& clic) {
  SetCursorId(GetCursorIdOf(VPoint(clic.GetX(), clic.GetY())));
  SetFrameCursor(GetCursorId());
}

void VIconEditorView::MouseMovedInside(VClic& clic) {
  AdjustCursor(clic);
  if (!fData) return;
  const VPoint pixel = ViewToPixel(clic.GetX(), clic.GetY());
  const bool inside = pixel.GetX() >= 0 && pixel.GetY() >= 0 && pixel.GetX() <= fData->GetCellWidth() &&
                      pixel.GetY() <= fData->GetCellHeight();
  ShowCoordinates(pixel.GetX(), pixel.GetY(), 0, 0, inside, false);
}

void VIconEditorView::MouseLeft() {
  SetFrameCursor(kCursorArrow);
  ShowCoordinates(0, 0, 0, 0, false, false);
}

void VIconEditorView::TakeFocus() {
  SendUp(kMsgEditorFocus, 0);
  VScrolledView::TakeFocus();
}

bool VIconEditorView::AcceptsScrapKind(TbTypeCode kind) { return kind == kScrapPict; }

int32_t VIconEditorView::GetEditState() {
  if (!fData) return kEditsWithoutData;
  return fData->GetSelection() ? kEditsWithSelection : kEditsWithData;
}

// Turns a finished marquee, lasso or text box drag into a floating selection. MouseDown has
// committed before the drag, so the Revert here removes nothing but the outline that the dragger
// drew into the edit bitmap. Without it the outline would become part of the selected pixels.
void VIconEditorView::MakeSelectionFromDrag(int16_t tool, const VRect& dragged, const std::vector<VPoint>& lasso) {
  VOffscreenPainter* edit = fData->GetEditPainter();
  VOffscreenPainter* reference = fData->GetReferencePainter();
  if (!edit || !reference) return;
  fData->Revert();
  const int32_t cellWidth = fData->GetCellWidth(), cellHeight = fData->GetCellHeight();
  std::unique_ptr<VIconSelection> selection;
  if (tool == kToolTextBox) {
    auto text = std::make_unique<VIconTexteSelection>(*edit, dragged);
    text->SetHandlesShown(true);
    selection = std::move(text);
  } else {
    auto region = std::make_unique<VRegion>();
    if (tool == kToolRectMarquee)
      region->CopyFrom(dragged);
    else if (tool == kToolOvalMarquee)
      region->CopyFrom(VOval(dragged.GetLeft(), dragged.GetTop(), dragged.GetWidth(), dragged.GetHeight()));
    else {
      VPolygon polygon;
      for (const VPoint& p : lasso) polygon.AddPoint(p.GetX(), p.GetY());
      polygon.Close();
      region->CopyFrom(polygon);
    }
    // A marquee can be pulled past the edge of the picture, so the region is cut to the cell and
    // the bounds are taken from the result. In a cell 32 wide, a drag from 28 with a width of 10
    // gives bounds 4 wide. If nothing is left, no selection is made.
    region->Intersect(0, 0, cellWidth, cellHeight);
    if (region->IsEmpty()) return;
    const VRect bounds(region->GetLeft(), region->GetTop(), region->GetWidth(), region->GetHeight());
    selection = std::make_unique<VIconRegionSelection>(*edit, bounds, region.release());
  }
  // The selection is built from the edit bitmap before its place is cleared in the reference. From
  // then on RestoreRect brings back the cleared ground wherever the selection moves away.
  selection->DrawCleared(*reference);
  fData->SetSelection(std::move(selection));
}

// Fills with the back color, unlike the pencil, which uses the fore color. A pixel outside the
// cell is ignored. The Commit in MouseDown comes before this call, so Undo takes back the whole
// fill.
void VIconEditorView::PaintBucket(const VPoint& pixel) {
  VOffscreenPainter* edit = fData->GetEditPainter();
  if (!edit || pixel.GetX() < 0 || pixel.GetY() < 0 || pixel.GetX() >= fData->GetCellWidth() ||
      pixel.GetY() >= fData->GetCellHeight())
    return;
  edit->FloodFill(pixel.GetX(), pixel.GetY(), EditorColorRef(fBackColor));
  fModified = true;
  RefreshAll(true);
}

// Handles a click in fixed order: zoom needs no edit right and comes first, then RequestEdit, then
// an existing selection, and last the tool. A click outside the selection just drops it and ends
// there, so the same click does not start a stroke.
bool VIconEditorView::MouseDown(VClic& clic) {
  if (!fData || fAnimating) return true;
  if (!IsFocused()) RequestFocus();
  if (fTool == kToolZoom) {
    ZoomIn();
    return true;
  }
  if (RequestEdit() != 1) return true;
  const VPoint pixel = ViewToPixel(clic.GetX(), clic.GetY());
  if (VIconSelection* selection = fData->GetSelection()) {
    const int16_t part = selection->HitTest(pixel);
    if (part == kSelectionOutside) {
      fData->DropSelection(true);
      Invalidate(kRedrawLater);
    } else if (clic.IsMultiClick() && selection->GetKind() == kSelectionKindText) {
      SendUp(kMsgEditorEditText, reinterpret_cast<intptr_t>(selection));
    } else {
      // Alt with Shift leaves a copy of the selection in place before the drag moves it on.
      if (clic.IsAlt() && clic.IsShift()) selection->Stamp();
      selection->SetVisible(false);
      VSelectionDragger dragger(this, clic);
      dragger.Track();
      // The selection is fetched again instead of using the pointer from before the drag, and it
      // is tested for null.
      if (fData->GetSelection()) fData->GetSelection()->SetVisible(true);
      fModified = true;
      RefreshAll(true);
    }
    SendUp(kMsgEditorMouseAction, 0);
    return true;
  }
  // Fixes the picture as it stands before the tool draws, so that a later Revert takes back this
  // stroke and not earlier ones.
  fData->Commit();
  int16_t tool = fTool;
  if (clic.IsAlt()) {
    // Alt makes any tool a picker for this one click, while fTool stays as it is. With the bucket
    // it picks the back color, because that is the one PaintBucket fills with.
    tool = (tool == kToolForePicker || tool == kToolBucket) ? kToolBackPicker : kToolForePicker;
    SetFrameCursor(kCursorPicker);
  }
  const bool inContent = clic.GetX() >= fMarginX && clic.GetY() >= fMarginY &&
                         clic.GetX() < fMarginX + fContentWidth && clic.GetY() < fMarginY + fContentHeight;
  if (inContent) {
    if (tool == kToolBucket) {
      PaintBucket(pixel);
    } else {
      VToolDragger dragger(this, clic, tool);
      dragger.Track();
      fModified = true;
      const VRect rect = dragger.GetRect();
      // A marquee click without movement gives height 0 and leaves no selection.
      if (rect.GetWidth() >= 1 && rect.GetHeight() >= 1 &&
          (tool == kToolTextBox || tool == kToolRectMarquee || tool == kToolOvalMarquee || tool == kToolLasso)) {
        MakeSelectionFromDrag(tool, rect, dragger.GetLasso());
        RefreshAll(true);
      }
    }
    SendUp(kMsgEditorMouseAction, 0);
  }
  return true;
}

bool VIconEditorView::RightMouseDown(VClic& clic) {
  SetCommandEnabled(kEditorContextMenu, true);
  ShowTextMenu(ProgramResourceFile(), kContextMenu, clic.GetX(), clic.GetY(), 0);
  return true;
}

// Expects a selection, which HandleKey has tested. A step that would take any part of the rect out
// of the cell is refused, so a selection at left 0 ignores the left arrow. The old place is
// restored here, because RefreshAll restores just around the new rect.
bool VIconEditorView::MoveSelectionBy(int32_t dx, int32_t dy) {
  VIconSelection* selection = fData->GetSelection();
  const VRect rect = selection->GetRect();
  const int32_t left = rect.GetLeft() + dx, top = rect.GetTop() + dy;
  if (left < 0 || top < 0 || left + rect.GetWidth() > fData->GetCellWidth() ||
      top + rect.GetHeight() > fData->GetCellHeight())
    return false;
  fData->RestoreRect(Grown(rect, 5));
  selection->MoveTo(left, top);
  return true;
}

// Keys matter here just while a selection exists; otherwise the base class gets them. An arrow
// counts as handled even when the move was refused, so that it does not go on to the base class.
// With Ctrl and mode 1 the arrows change the cell instead of moving the selection.
int16_t VIconEditorView::HandleKey(VKeySwitch& key) {
  if (!fData || !fData->GetSelection()) return VScrolledView::HandleKey(key);
  const int16_t type = key.GetKeyType();
  const bool ctrl = VSystem::IsControlKeyDown() || key.IsCommand();
  switch (type) {
    case kLeftArrow:
    case kRightArrow:
    case kUpArrow:
    case kDownArrow:
      if (ctrl && fData->GetMode() == 1) {
        if (type == kLeftArrow) fData->PreviousColumn();
        if (type == kRightArrow) fData->NextColumn();
        if (type == kUpArrow) fData->PreviousRow();
        if (type == kDownArrow) fData->NextRow();
        return kKeyHandled;
      }
      if (MoveSelectionBy(type == kLeftArrow ? -1 : type == kRightArrow ? 1 : 0,
                          type == kUpArrow ? -1 : type == kDownArrow ? 1 : 0)) {
        fModified = true;
        RefreshAll(true);
      }
      return kKeyHandled;
    case kDeleteKey:
      Clear();
      return kKeyHandled;
    case kEnterKey:
      // Shift with Enter stamps a copy and keeps the selection floating; Enter alone drops it into
      // the picture.
      if (key.IsShift())
        fData->GetSelection()->Stamp();
      else
        fData->DropSelection(true);
      fModified = true;
      Invalidate(kRedrawLater);
      return kKeyHandled;
    default:
      return VScrolledView::HandleKey(key);
  }
}

// Edit commands from other senders are carried out here, and other codes go on to the parent with
// the sender unchanged. During animation each message from outside is swallowed and answered with
// 1, so nothing edits the cell while it changes.
intptr_t VIconEditorView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (sender != this) {
    if (!fData) return 0;
    if (fAnimating) return 1;
    switch (code) {
      case kEditorUndo:
        Undo();
        return 1;
      case kEditorCut:
        return Cut() ? 1 : 0;
      case kEditorCopy:
        Copy();
        return 1;
      case kEditorPaste:
        Paste();
        return 1;
      case kEditorClear:
        Clear();
        return 1;
      case kEditorSelectAll:
        SelectAll();
        return 1;
      default:
        break;
    }
  }
  VFrame* parent = GetParent();
  return parent ? parent->SendMessage(sender, code, parameter) : 0;
}

// With a marquee tool the selection takes back its own last step, and needs the reference because
// its place was cleared there. When it answers -1, it is deleted and the picture reverts. In the
// other cases Revert returns to the last Commit.
void VIconEditorView::Undo() {
  if (!fData || !fData->GetEditPainter()) return;
  VIconSelection* selection = fData->GetSelection();
  if (selection && (fTool == kToolRectMarquee || fTool == kToolOvalMarquee || fTool == kToolLasso)) {
    fData->RestoreRect(Grown(selection->GetRect(), 5));
    if (selection->Undo(*fData->GetReferencePainter()) == -1) {
      fData->DeleteSelection();
      fData->Revert();
    }
  } else {
    fData->Revert();
  }
  Invalidate(kRedrawLater);
}

bool VIconEditorView::Cut() {
  if (!fData || !fData->GetSelection()) return false;
  // The copy has to be made before DeleteSelection, which takes the selection away; Revert then
  // clears its drawn image from the edit bitmap.
  fData->GetSelection()->CopyToClipboard();
  fData->DeleteSelection();
  fData->Revert();
  fModified = true;
  Invalidate(kRedrawLater);
  return true;
}

void VIconEditorView::Copy() {
  if (fData && fData->GetSelection()) fData->GetSelection()->CopyToClipboard();
}

// Does nothing while another selection floats. The value 2 from RequestEdit is accepted here, so a
// paste goes on right after the user agreed to the conversion.
void VIconEditorView::Paste() {
  if (!fData || RequestEdit() == 0 || fData->GetSelection() || !fData->IsEditing()) return;
  int16_t tool = kToolRectMarquee;
  std::unique_ptr<VIconSelection> selection = SelectionFromClipboard(&tool);
  if (!selection) return;
  fData->Commit();
  // The tool is set before the new selection is handed over, because SetTool drops an existing
  // selection when the tool is not a marquee or the zoom.
  SetTool(tool, true);
  fData->SetSelection(std::move(selection));
  fModified = true;
  Invalidate(kRedrawLater);
}

// With a selection just that is cleared; without one the whole cell becomes white. The second case
// commits first, so that Undo brings the picture back, and it needs an existing edit bitmap, since
// it does not ask for editing itself.
void VIconEditorView::Clear() {
  if (!fData) return;
  if (VIconSelection* selection = fData->GetSelection()) {
    selection->Clear();
    fModified = true;
    Invalidate(kRedrawLater);
    return;
  }
  VOffscreenPainter* edit = fData->GetEditPainter();
  if (fData->IsReadOnly() || !edit) return;
  fData->Commit();
  edit->SetBackRGB(kWhiteRef);
  edit->EraseRectCoords(0, 0, fData->GetCellWidth(), fData->GetCellHeight());
  fModified = true;
  Invalidate(kRedrawLater);
}

// The test for a selection comes before RequestEdit, so the user is not asked about a conversion
// when there is nothing to do. As in MakeSelectionFromDrag, the selection is made before the
// reference is cleared.
void VIconEditorView::SelectAll() {
  if (!fData || fData->GetSelection() || RequestEdit() == 0 || !fData->GetEditPainter()) return;
  fData->Commit();
  auto selection =
      std::make_unique<VIconRectSelection>(*fData->GetEditPainter(), VRect(0, 0, fData->GetCellWidth(), fData->GetCellHeight()));
  selection->DrawCleared(*fData->GetReferencePainter());
  fData->SetSelection(std::move(selection));
  Invalidate(kRedrawLater);
}

// Works in mode 1 alone. The current cell is remembered, since Idle steps through the cells and
// StopAnimation has to return to this one.
void VIconEditorView::StartAnimation() {
  if (!fData || fData->GetMode() != 1) return;
  fAnimating = true;
  SetCommandEnabled(kEditorTools, false);
  fData->GetCurrentCell(&fAnimationColumn, &fAnimationRow);
}

void VIconEditorView::StopAnimation() {
  if (!fAnimating) return;
  fAnimating = false;
  SetCommandEnabled(kEditorTools, true);
  if (fData) fData->GoToCell(fAnimationColumn, fAnimationRow, false);
  Invalidate(kRedrawLater);
}

// Runs the animation, follows the Alt key and moves the selection outline on, at most once in 10
// ticks for all three.
void VIconEditorView::Idle(bool) {
  const uint32_t now = VSystem::GetTicks();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 3 it is 8,
  // so this call returns early as it should.
  if (now - fLastIdle < kIdleTicks || !fData) return;
  fLastIdle = now;
  if (fAnimating) {
    fData->NextCell();
    RefreshAll(true);
    return;
  }
  if (!fActive) return;
  const bool alt = VSystem::IsAltKeyDown();
  // The Alt key can change while the mouse rests and no move arrives to adjust the cursor, so its
  // state is compared here. With a selection the cursor depends on the part under the mouse and
  // not on Alt.
  if (alt != fAltShown && !fData->GetSelection()) {
    fAltShown = alt;
    int32_t x = 0, y = 0;
    GetMouseLocation(&x, &y);
    if (ContainsLocalPoint(VPoint(x, y))) SetFrameCursor(alt ? kCursorPicker : GetCursorIdOf(VPoint(x, y)));
  }
  if (VIconSelection* selection = fData->GetSelection(); selection && fData->GetEditPainter()) {
    fData->RestoreRect(Grown(selection->GetRect(), 5));
    selection->Draw(*fData->GetEditPainter());
    RefreshPixels(Grown(selection->GetRect(), 5));
  }
}

// The tool dragger.

VToolDragger::VToolDragger(VIconEditorView* view, const VClic& clic, int16_t tool)
    : VDragger(view, clic), fView(view), fTool(tool), fClick(clic.GetX(), clic.GetY()) {
  SetWatchedKeys(true, true, true);
}

void VToolDragger::BeginFeedback(VPainter&, int32_t*) { Start(); }

void VToolDragger::TrackFeedback(VPainter&, VFrame*, VFrame*, int32_t dx, int32_t dy, int32_t*) { Track(dx, dy); }

void VToolDragger::EndFeedback(VPainter&, VFrame*, int32_t*) { End(); }

// Prepares the edit painter for the tool. The pencil and the eraser set a fill color because
// DrawBrushLine fills squares. The line tool sets both colors, as Track draws it with either the
// brush or the painter's own line.
void VToolDragger::Start() {
  VOffscreenPainter* edit = fView->fData->GetEditPainter();
  if (!edit) return;
  fStart = fPrevious = fView->ViewToPixel(fClick.GetX(), fClick.GetY());
  const COLORREF fore = EditorColorRef(fView->fForeColor), back = EditorColorRef(fView->fBackColor);
  ResetPainter(*edit);
  switch (fTool) {
    case kToolPencil:
      edit->SetFillRGB(fore);
      break;
    case kToolLine:
    case kToolRect:
    case kToolOval:
      edit->SetLineRGB(fore);
      edit->SetFillRGB(fore);
      edit->SetLineSize(fView->fPenSize);
      break;
    case kToolFilledRect:
    case kToolFilledOval:
      edit->SetLineRGB(fore);
      edit->SetFillRGB(back);
      edit->SetFillPattern(kPlainPattern);
      edit->SetLineSize(fView->fPenSize);
      break;
    case kToolEraser:
      edit->SetFillRGB(back);
      break;
    case kToolTextBox:
    case kToolRectMarquee:
    case kToolOvalMarquee:
    case kToolLasso:
      SetDashedOutline(*edit);
      break;
    default:
      break;
  }
  if (fTool == kToolLasso) fLasso.push_back(fStart);
  fView->ShowCoordinates(0, 0, 0, 0, false, false);
  // A first step without movement draws at once, so a plain click already shows a dot or picks a
  // color.
  Track(0, 0);
}

// Takes the movement since the last call and adds it up. Shapes are restored and drawn anew at
// each step, while pencil, eraser and lasso add to what is there. At the end the old and new areas
// are both copied to the screen, so that the erased shape disappears there too.
void VToolDragger::Track(int32_t dx, int32_t dy) {
  VOffscreenPainter* edit = fView->fData->GetEditPainter();
  if (!edit) return;
  fMovedX += dx;
  fMovedY += dy;
  VPoint pixel = fView->ViewToPixel(fClick.GetX() + fMovedX, fClick.GetY() + fMovedY);
  const int32_t pen = fView->fPenSize;
  const int32_t cellWidth = fView->fData->GetCellWidth(), cellHeight = fView->fData->GetCellHeight();
  const VRect before = fRect;
  const bool shift = VSystem::IsShiftKeyDown(), ctrl = VSystem::IsControlKeyDown(), alt = VSystem::IsAltKeyDown();
  switch (fTool) {
    case kToolPencil:
    case kToolEraser: {
      if (fTool == kToolPencil && shift) {
        const int32_t ax = std::abs(pixel.GetX() - fPrevious.GetX()), ay = std::abs(pixel.GetY() - fPrevious.GetY());
        // The first step in which one direction is longer decides: 1 holds x for a vertical line,
        // 2 holds y for a horizontal one. Nothing here resets it, so the direction stays for the
        // drag. Equal steps leave it open until the next one.
        if (fAxisLock == 0 && ax != ay) fAxisLock = ax < ay ? 1 : 2;
        if (fAxisLock == 1) pixel.Set(fPrevious.GetX(), pixel.GetY());
        if (fAxisLock == 2) pixel.Set(pixel.GetX(), fPrevious.GetY());
      }
      DrawBrushLine(*edit, pen, fPrevious.GetX(), fPrevious.GetY(), pixel.GetX(), pixel.GetY());
      fRect = Grown(Bounds(fPrevious, pixel), pen);
      fView->ShowCoordinates(pixel.GetX(), pixel.GetY(), 0, 0, true, false);
      break;
    }
    case kToolLine: {
      if (fRect.GetWidth() > 0) fView->fData->RestoreRect(Grown(fRect, pen));
      int32_t ex = pixel.GetX(), ey = pixel.GetY();
      if (shift) {
        const int32_t ddx = ex - fStart.GetX(), ddy = ey - fStart.GetY();
        const int32_t small = std::min(std::abs(ddx), std::abs(ddy)), large = std::max(std::abs(ddx), std::abs(ddy));
        // Shift snaps to horizontal, vertical or diagonal. For a movement of (10, 4), 4 * 2 is not
        // above 10, so y stays at the start. For (10, -7), 14 is above 10, and the end lies 7
        // right and 7 up.
        if (small * 2 <= large) {
          if (std::abs(ddx) >= std::abs(ddy))
            ey = fStart.GetY();
          else
            ex = fStart.GetX();
        } else {
          ex = fStart.GetX() + (ddx < 0 ? -small : small);
          ey = fStart.GetY() + (ddy < 0 ? -small : small);
        }
      }
      ex = std::min(ex, cellWidth);
      ey = std::min(ey, cellHeight);
      pixel.Set(ex, ey);
      if (alt)
        edit->DrawLineCoords(fStart.GetX(), fStart.GetY(), ex, ey);
      else
        DrawBrushLine(*edit, pen, fStart.GetX(), fStart.GetY(), ex, ey);
      fRect = Grown(Bounds(fStart, pixel), pen);
      fView->ShowCoordinates(ex, ey, ex - fStart.GetX(), ey - fStart.GetY(), true, true);
      break;
    }
    case kToolRect:
    case kToolFilledRect:
    case kToolOval:
    case kToolFilledOval:
    case kToolTextBox:
    case kToolRectMarquee:
    case kToolOvalMarquee: {
      // The old shape is wiped from the edit bitmap before the new one is drawn. The rect is grown
      // by the pen size because a thick frame can reach past it.
      if (fRect.GetWidth() > 0 || fRect.GetHeight() > 0) fView->fData->RestoreRect(Grown(fRect, pen));
      // The width is at least 1 but the height may be 0, and then nothing is drawn. With Shift
      // both take the smaller value, which gives a square or a circle.
      int32_t w = std::max(1, std::abs(pixel.GetX() - fStart.GetX())), h = std::abs(pixel.GetY() - fStart.GetY());
      if (shift) w = h = std::min(w, h);
      int32_t left, top, width, height;
      // Ctrl makes the start the center: from 10 to 14, w is 4, left is 6 and the width is 8.
      if (ctrl) {
        left = fStart.GetX() - w;
        top = fStart.GetY() - h;
        width = 2 * w;
        height = 2 * h;
      } else {
        // Dragging left or up keeps the starting pixel inside the shape, hence the + 1. From 10 to
        // 6 the rect is 6 wide-inclusive to 10, so left is 6 and width 5; from 10 to 14 it starts
        // at 10 with width 4 and covers 10 to 13.
        if (pixel.GetX() < fStart.GetX()) {
          left = fStart.GetX() - w;
          width = w + 1;
        } else {
          left = fStart.GetX();
          width = w;
        }
        if (pixel.GetY() < fStart.GetY()) {
          top = fStart.GetY() - h;
          height = h + 1;
        } else {
          top = fStart.GetY();
          height = h;
        }
      }
      if (width > 0 && height > 0) {
        if (fTool == kToolRect || fTool == kToolTextBox || fTool == kToolRectMarquee)
          edit->FrameRectCoords(left, top, width, height);
        else if (fTool == kToolFilledRect)
          edit->PaintRectCoords(left, top, width, height);
        else if (fTool == kToolOval || fTool == kToolOvalMarquee)
          edit->FrameOvalCoords(left, top, width, height);
        else
          edit->PaintOval(VOval(left, top, width, height));
      }
      fRect = VRect(left, top, width, height);
      fView->ShowCoordinates(left, top, width, height, true, true);
      break;
    }
    case kToolLasso:
      edit->SetLineSize(1.0);
      edit->DrawLineCoords(fPrevious.GetX(), fPrevious.GetY(), pixel.GetX(), pixel.GetY());
      fLasso.push_back(pixel);
      // The trail is not wiped between steps, so the rect gathers every segment.
      // MakeSelectionFromDrag removes the whole trail with its Revert.
      fRect = UnionOf(fRect, Bounds(fPrevious, pixel));
      break;
    case kToolForePicker:
    case kToolBackPicker: {
      const COLORREF color = edit->GetPixel(fPrevious.GetX(), fPrevious.GetY());
      // GetPixel gives CLR_INVALID outside the bitmap. Such a pixel, or one past the cell, is
      // ignored and the color chosen before stays.
      if (color != COLORREF(CLR_INVALID) && fPrevious.GetX() >= 0 && fPrevious.GetY() >= 0 &&
          fPrevious.GetX() < cellWidth && fPrevious.GetY() < cellHeight) {
        const uint32_t rgb = EditorColorFromRef(color);
        if (fTool == kToolForePicker) {
          fView->SetForeColor(rgb);
          fView->SetCommandLong(kEditorForeColor, int32_t(EditorColorRef(rgb)));
        } else {
          fView->SetBackColor(rgb);
          fView->SetCommandLong(kEditorBackColor, int32_t(EditorColorRef(rgb)));
        }
      }
      break;
    }
    default:
      break;
  }
  fView->RefreshPixels(Grown(UnionOf(before, fRect), pen));
  fPrevious = pixel;
}

void VToolDragger::End() {
  if (VOffscreenPainter* edit = fView->fData->GetEditPainter()) ResetPainter(*edit);
  if (fTool == kToolLasso && !fLasso.empty()) {
    int32_t left = fLasso[0].GetX(), top = fLasso[0].GetY(), right = left, bottom = top;
    for (const VPoint& p : fLasso) {
      left = std::min(left, p.GetX());
      top = std::min(top, p.GetY());
      right = std::max(right, p.GetX());
      bottom = std::max(bottom, p.GetY());
    }
    // Measured again from the points without a + 1: x from 5 to 9 gives width 4. A lasso that
    // stayed in one column or row thus gets a width or height of 0, and MouseDown makes no
    // selection from it.
    fRect = VRect(left, top, right - left, bottom - top);
  }
  fView->ShowCoordinates(0, 0, 0, 0, false, false);
}

// The selection dragger.

VSelectionDragger::VSelectionDragger(VIconEditorView* view, const VClic& clic)
    : VDragger(view, clic),
      fView(view),
      fData(view->GetData()),
      fSelection(view->GetData()->GetSelection()),
      fClick(clic.GetX(), clic.GetY()) {
  SetWatchedKeys(false, true, true);
}

void VSelectionDragger::BeginFeedback(VPainter&, int32_t*) { Start(); }

void VSelectionDragger::TrackFeedback(VPainter&, VFrame*, VFrame*, int32_t dx, int32_t dy, int32_t*) {
  Track(dx, dy);
}

void VSelectionDragger::EndFeedback(VPainter&, VFrame*, int32_t*) { End(); }

// Finds the part that was hit. For a handle the opposite corner is held fixed; everything else
// counts as a move and keeps the distance from the mouse to the top left corner in fGrab, so the
// selection does not jump to the mouse.
void VSelectionDragger::Start() {
  if (!fSelection || !fData->GetEditPainter()) return;
  const VPoint pixel = fView->ViewToPixel(fClick.GetX(), fClick.GetY());
  fPart = fSelection->HitTest(pixel);
  const VRect rect = fSelection->GetRect();
  VOffscreenPainter* edit = fData->GetEditPainter();
  edit->SetLineRGB(kBlackRef);
  edit->SetFillRGB(kWhiteRef);
  switch (fPart) {
    case kHandleTopLeft:
      // GetRight is exclusive, so the last pixel is one less: a rect at left 4 with width 8 has
      // its right corner pixel at 11.
      fFixed = VPoint(rect.GetRight() - 1, rect.GetBottom() - 1);
      break;
    case kHandleTopRight:
      fFixed = VPoint(rect.GetLeft(), rect.GetBottom() - 1);
      break;
    case kHandleBottomRight:
      fFixed = VPoint(rect.GetLeft(), rect.GetTop());
      break;
    case kHandleBottomLeft:
      fFixed = VPoint(rect.GetRight() - 1, rect.GetTop());
      break;
    default:
      fPart = kSelectionInside;
      fGrab = VPoint(pixel.GetX() - rect.GetLeft(), pixel.GetY() - rect.GetTop());
      break;
  }
  SetFrameCursor(fPart == kSelectionInside ? kCursorDragging
                 : (fPart == kHandleTopLeft || fPart == kHandleBottomRight) ? kCursorHandleDown
                                                                            : kCursorHandleUp);
  // The old rect has to be saved before Track(0, 0) below, which already calls SetRect.
  fSelection->SavePreviousRect();
  fSelection->SetLastAction(kSelectionMoved);
  fPreviousRect = rect;
  if (fSelection->HandlesShown()) fView->RefreshPixels(Grown(rect, 4));
  Track(0, 0);
  fView->ShowCoordinates(0, 0, 0, 0, false, false);
}

void VSelectionDragger::Track(int32_t dx, int32_t dy) {
  if (!fSelection || !fData->GetEditPainter()) return;
  const bool shift = VSystem::IsShiftKeyDown(), alt = VSystem::IsAltKeyDown();
  // Shift alone allows vertical movement and Alt alone horizontal; both together allow either.
  // Blocked steps are not added up, so the selection does not jump to catch up when the key is
  // released.
  if (shift && !alt) dx = 0;
  if (alt && !shift) dy = 0;
  fMovedX += dx;
  fMovedY += dy;
  const VPoint pixel = fView->ViewToPixel(fClick.GetX() + fMovedX, fClick.GetY() + fMovedY);
  VRect rect = fSelection->GetRect();
  if (fPart == kSelectionInside) {
    rect.SetPosition(pixel.GetX() - fGrab.GetX(), pixel.GetY() - fGrab.GetY());
  } else {
    // The fixed corner is its pixel (inclusive), so that it stays in place on every side.
    const int32_t fx = fFixed.GetX(), fy = fFixed.GetY(), px = pixel.GetX(), py = pixel.GetY();
    // With the fixed pixel at 11 and the mouse at 4, left is 4 and the width 11 - 4 + 1 = 8. With
    // the fixed pixel at 4 and the mouse at 12, left is 4 and the width 8 again. When both are
    // equal the width is 1, so a selection can't shrink to nothing.
    const int32_t left = px < fx ? px : fx, width = px < fx ? fx - px + 1 : std::max(1, px - fx);
    const int32_t top = py < fy ? py : fy, height = py < fy ? fy - py + 1 : std::max(1, py - fy);
    rect = VRect(left, top, width, height);
  }
  fSelection->SetRect(rect);
  // Covers the old and the new place together, so one restore and one copy to the screen do for
  // both. The rect may pass the edge of the cell here, unlike in MoveSelectionBy; RefreshPixels
  // clips what it copies.
  const VRect both = Grown(UnionOf(fPreviousRect, rect), 5);
  fData->RestoreRect(both);
  fSelection->Draw(*fData->GetEditPainter());
  fView->RefreshPixels(both);
  fView->ShowCoordinates(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight(), true, true);
  fPreviousRect = rect;
}

void VSelectionDragger::End() {
  if (VOffscreenPainter* edit = fData->GetEditPainter()) {
    edit->SetLineRGB(kBlackRef);
    edit->SetFillRGB(kWhiteRef);
  }
  SetFrameCursor(kCursorMove);
  fView->ShowCoordinates(0, 0, 0, 0, false, false);
}
