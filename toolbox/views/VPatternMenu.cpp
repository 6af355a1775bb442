/*
 * Draws a 6 by 6 grid of cells, numbered from 1 row by row, and turns a chosen cell into the
 * command's value. Measure, DrawCell and TrackMouse each work out the same layout from the cell
 * size and the gap, so a change to one must be made in all three. LoadResources has to fill the
 * list before drawing: with an empty list DrawAll paints nothing and TrackMouse reports the cell
 * without highlighting it.
 */
#include "toolbox/views/VPatternMenu.h"


#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr int16_t kNoneIcon = 9016;
constexpr int16_t kSmallNoneIcon = 9017;
constexpr int32_t kCellColor = 10;
constexpr int32_t kCurrentColor = 11;
constexpr int32_t kHilitedColor = 13;
constexpr int16_t kPlainPattern = 6;

}  // namespace

VPatternMenu::~VPatternMenu() {
  VPatternMenu::ReleaseResources();
  delete fNoneIcon;
}

void VPatternMenu::LoadResources() {
  // A second call without a release between keeps the list already held.
  if (fPatterns.empty()) fPatterns = ReadPatternList();
}

void VPatternMenu::ReleaseResources() { fPatterns.clear(); }

// Six cells have seven gaps around them: 7 * 2 + 6 * 24 = 158 wide and 110 high, or 103 by 79 in
// the small font.
void VPatternMenu::Measure(VPainter*, int32_t* width, int32_t* height) {
  *width = 7 * Gap() + 6 * CellWidth();
  *height = 7 * Gap() + 6 * CellHeight();
}

// Cell 8 is row 1, column 1, at x = 28 and y = 20 in the large font. lastFrameColor also selects:
// the highlight colour rings whatever cell is passed, another colour rings it only when it is the
// current one.
void VPatternMenu::DrawCell(VPainter* painter, int32_t cell, int32_t current, int32_t lastFrameColor) {
  const int32_t row = (cell - 1) / 6;
  const int32_t column = (cell - 1) % 6;
  const int32_t x = Gap() + column * (CellWidth() + Gap());
  const int32_t y = Gap() + row * (CellHeight() + Gap());
  painter->SetBackColor(0);
  painter->SetFillColor(kCellColor);
  painter->SetDrawMode(1);
  painter->SetLineSize(1);
  painter->SetLineColor(kCellColor);
  painter->SetFillPattern(kPlainPattern);
  painter->PaintRectCoords(x, y, CellWidth(), CellHeight());
  if (cell == 1) {
    if (fNoneIcon) {
      fNoneIcon->SetPosition(x + (CellWidth() - fNoneIcon->GetWidth()) / 2 + 1,
                             y + (CellHeight() - fNoneIcon->GetHeight()) / 2 + 1);
      painter->DrawIcon(*fNoneIcon, 0);
    }
  } else if (size_t(cell - 1) <= fPatterns.size()) {
    painter->SetFillPatternBits(fPatterns[size_t(cell - 2)].data());
    painter->FillRectCoords(x, y, CellWidth(), CellHeight());
  }
  painter->FrameRectCoords(x, y, CellWidth(), CellHeight());
  if (cell == current || lastFrameColor == kHilitedColor) {
    // In the large font the ring lies one pixel outside the cell, within the gap of 2. In the
    // small font it covers the cell's own frame.
    const int32_t grow = IsSmallFont() ? 0 : 1;
    painter->SetLineColor(lastFrameColor);
    painter->FrameRectCoords(x - grow, y - grow, CellWidth() + 2 * grow, CellHeight() + 2 * grow);
    painter->SetLineColor(kCellColor);
  }
}

void VPatternMenu::DrawAll(VPainter* painter, int32_t, int32_t) {
  if (fPatterns.empty()) return;
  if (!fNoneIcon) {
    fNoneIcon = new VIcon(VIcon::VIconFromResource(nullptr, IsSmallFont() ? kSmallNoneIcon : kNoneIcon));
  }
  const int32_t current = GetCommand() ? GetCommand()->GetLong() : 0;
  for (int32_t cell = 1; cell <= kPatternMenuCells; ++cell) DrawCell(painter, cell, current, kCurrentColor);
  painter->SetFillPattern(kPlainPattern);
}

// A point on the right or bottom edge, past the last cell, counts as no cell.
int32_t VPatternMenu::TrackMouse(VPainter* painter, int32_t width, int32_t height, int32_t x, int32_t y,
                                 int32_t current, int32_t) {
  int32_t found = 0;
  if (x > 0 && x < width && y > 0 && y < height) {
    // In the large font x from 1 to 26 gives column 0, so the gap pixel on either side counts with
    // the cell.
    const int32_t column = (x - 1) / (Gap() + CellWidth());
    const int32_t row = (y - 1) / (Gap() + CellHeight());
    found = column < 6 && row < 6 ? column + row * 6 + 1 : 0;
  }
  if (found == current || fPatterns.empty() || !painter) return found;
  const int32_t value = GetCommand() ? GetCommand()->GetLong() : 0;
  if (current > 0) {
    // The large font's ring is outside what DrawCell paints, so DrawFrame first repaints that
    // area, clipped to the cell plus one pixel each way.
    if (!IsSmallFont()) {
      const int32_t row = (current - 1) / 6;
      const int32_t column = (current - 1) % 6;
      const VRect ring(Gap() + column * (CellWidth() + Gap()) - 1, Gap() + row * (CellHeight() + Gap()) - 1,
                       CellWidth() + 2, CellHeight() + 2);
      painter->PushClip(false);
      painter->ClipRect(ring, true);
      DrawFrame(painter, width, height);
      painter->PopClip();
    }
    DrawCell(painter, current, value, kCurrentColor);
  }
  if (found > 0) DrawCell(painter, found, value, kHilitedColor);
  painter->SetFillPattern(kPlainPattern);
  return found;
}

void VPatternMenu::ChooseItem(int32_t cell) {
  VCommand* command = GetCommand();
  if (!command) return;
  VValueSingle* value = command->GetValue();
  // A missing value or one of another kind is replaced by a new long. Otherwise the command's own
  // value is changed in place, and choosing the same cell again sends nothing.
  const bool fresh = !value || value->GetValueKind() != kValueLong;
  if (fresh) value = new VLong(0);
  if (!fresh && value->GetLong() == cell) return;
  value->FromLong(cell);
  command->SetValue(nullptr, *value, fresh, kRedrawLater);
  SendChoice(this, command->GetNumber(), 0);
}
