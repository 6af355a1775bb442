/*
 * Draws and tracks a popup with a 16 by 16 grid of palette colours, a strip showing the current
 * colour at the left and the one under the mouse at the right, and a row for each named entry of
 * the command's list. Measure has to run first, since it sets the width, names and row height that
 * drawing and tracking use. Grid cells count from 1 and named rows from just above
 * kColorMenuNamedBase, so one number can stand for either. CellValue turns that number into the
 * value ChooseItem stores in the command.
 */
#include "toolbox/views/VColorMenu.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr TbTypeCode kPaletteType = TbFourCC("pltt");
constexpr int16_t kPaletteNumber = 9000;
constexpr int32_t kPaletteEntry = 16;  // entry n at 16 x n, after a header of one entry's size
constexpr int32_t kFrameColor = 10;
constexpr int32_t kHiliteColor = 33;
constexpr int16_t kInvertMode = 2;
constexpr int16_t kCopyMode = 0;
constexpr int32_t kHilitedRowState = -100;

}  // namespace

// The qualified name makes plain that this class's own version runs: virtual calls in a destructor
// do not reach derived classes.
VColorMenu::~VColorMenu() { VColorMenu::ReleaseResources(); }

// The palette is read within its data: entries it does not hold stay black. It keeps the byte
// order of its file when loaded; a component's high byte comes first.
void VColorMenu::LoadResources() {
  if (!fColors.empty()) return;
  const ControlTemplate palette(ProgramResourceFile(), kPaletteType, kPaletteNumber);
  // The colours then stay empty, which DrawAll and ChooseItem take as having no palette.
  if (!palette.IsFound()) return;
  fColors.assign(kColorMenuCells, RGB(0, 0, 0));
  // Three two-byte components are needed per entry: entry 1 starts at byte 16 and requires at
  // least 22 bytes of data.
  for (int32_t n = 1; n <= kColorMenuCells && kPaletteEntry * n + 6 <= palette.GetSize(); ++n) {
    const int32_t at = kPaletteEntry * n;
    fColors[size_t(n - 1)] = RGB(palette.GetByte(at), palette.GetByte(at + 2), palette.GetByte(at + 4));
  }
}

void VColorMenu::ReleaseResources() { fColors.clear(); }

int32_t VColorMenu::Cell() const { return IsSmallFont() ? 6 : 8; }
int32_t VColorMenu::Gap() const { return IsSmallFont() ? 1 : 2; }
int32_t VColorMenu::SwatchHeight() const { return IsSmallFont() ? 18 : 32; }

void VColorMenu::Measure(VPainter* painter, int32_t* width, int32_t* height) {
  // Sixteen cells with a gap on both sides of each: 16 * 8 + 17 * 2 = 162 normally, 16 * 6 + 17 =
  // 113 in the small font.
  fWidth = 16 * Cell() + 17 * Gap();
  *width = fWidth;
  *height = fWidth + SwatchHeight();
  fNames = GetCommand() ? GetCommand()->GetValueArray() : nullptr;
  fNamedRows = 0;
  // Without a painter there is no line height to measure, so the named rows stay at 0 and are
  // neither drawn nor hit.
  if (fNames && painter) {
    painter->SetFontByNumber(IsSmallFont() ? 1 : 0);
    fNamedRows = fNames->GetCount();
    fRowHeight = painter->GetLineHeight() + 2;
    *height += Gap() + fNamedRows * fRowHeight;
  }
}

uint32_t VColorMenu::CellValue(int32_t cell) const {
  if (cell > kColorMenuNamedBase) return kColorMenuNamedValue + uint32_t(cell - kColorMenuNamedBase);
  // Numbers outside the palette give 0, the same value as black.
  if (cell < 1 || size_t(cell) > fColors.size()) return 0;
  return fColors[size_t(cell - 1)];
}

void VColorMenu::DrawNamedRow(VPainter* painter, int32_t row, int32_t state) {
  if (!fNames || row < 1 || row > fNamedRows) return;
  VStr<255> text;
  fNames->GetString(text, nullptr, row);
  const int32_t y = GridSize() + Gap() + SwatchHeight() + (row - 1) * fRowHeight;
  painter->DrawLabeledBox(IsSmallFont() ? kElementMenuItemSmall : kElementMenuItem, state, 0, y, fWidth, fRowHeight,
                          &text, nullptr);
}

void VColorMenu::DrawAll(VPainter* painter, int32_t, int32_t) {
  if (fColors.empty()) return;
  const int32_t cell = Cell();
  const int32_t gap = Gap();
  const uint32_t current = GetCommand() ? uint32_t(GetCommand()->GetLong()) : 0;
  bool framed = false;
  for (int32_t row = 0; row < 16; ++row) {
    for (int32_t column = 0; column < 16; ++column) {
      const COLORREF color = fColors[size_t(16 * row + column)];
      const int32_t x = gap + column * (cell + gap);
      const int32_t y = gap + row * (cell + gap);
      painter->SetFillRGB(color);
      painter->FillRectCoords(x, y, cell, cell);
      // Only the first match is framed, as a palette may hold the same colour more than once.
      if (!framed && color == current) {
        framed = true;
        painter->SetLineColor(kFrameColor);
        painter->SetLineSize(1);
        painter->FrameRectCoords(x - gap, y - gap, cell + 2 * gap, cell + 2 * gap);
      }
    }
  }
  painter->SetFillRGB(current);
  // The left half of the strip; with the normal font it runs from x 2 to 80, and TrackMouse fills
  // the right half from 82 to 160.
  painter->FillRectCoords(gap, 17 * gap + 16 * cell, 7 * gap + 8 * cell, SwatchHeight());
  for (int32_t row = 1; row <= fNamedRows; ++row) DrawNamedRow(painter, row, 0);
}

// A point in the margin below the grid counts as no cell, not as a named row.
int32_t VColorMenu::TrackMouse(VPainter* painter, int32_t width, int32_t height, int32_t x, int32_t y,
                               int32_t current, int32_t) {
  const int32_t cell = Cell();
  const int32_t gap = Gap();
  const int32_t grid = GridSize();
  const int32_t named = fNamedRows > 0 ? gap + fNamedRows * fRowHeight : 0;
  int32_t found = 0;
  if (x >= gap && x <= width - 2 * gap && y >= gap && y <= height - 2 * gap) {
    if (y <= grid) {
      // Cells repeat every gap + cell: with the normal font, point (25, 13) gives row 12 / 10 = 1
      // and column 24 / 10 = 2, so cell 19.
      const int32_t row = (y - 1) / (gap + cell);
      const int32_t column = (x - 1) / (gap + cell);
      found = row < 16 && column < 16 ? row * 16 + column + 1 : 0;
    } else if (y >= height - named && fRowHeight > 0) {
      const int32_t row = (y - SwatchHeight() - gap - grid) / fRowHeight + 1;
      found = row >= 1 && row <= fNamedRows ? kColorMenuNamedBase + row : 0;
    }
  }
  // Without a painter this is a pure hit test, and an unchanged cell needs no redrawing.
  if (found == current || !painter) return found;
  painter->SetLineSize(gap);
  painter->SetLineColor(kFrameColor);
  const int16_t savedMode = painter->SetDrawMode(kInvertMode);
  // The old choice is unmarked, then the new one marked. For grid cells both are the same inverted
  // frame, since inverting twice restores what was there.
  for (int32_t which : {current, found}) {
    if (which >= 1 && which <= kColorMenuCells) {
      painter->SetLineColor(kHiliteColor);
      painter->SetDrawMode(kInvertMode);
      const int32_t row = (which - 1) / 16;
      const int32_t column = (which - 1) % 16;
      painter->FrameRectCoords((gap + cell) * column, (gap + cell) * row, 2 * gap + cell, 2 * gap + cell);
    } else if (which > kColorMenuNamedBase) {
      // Named rows are redrawn whole in their new state, so they need plain copying instead of
      // inversion.
      painter->SetDrawMode(kCopyMode);
      DrawNamedRow(painter, which - kColorMenuNamedBase, which == found ? kHilitedRowState : 0);
    }
  }
  // When the mouse is on no grid cell, the right half keeps the last colour shown.
  if (found >= 1 && found <= kColorMenuCells && !fColors.empty()) {
    painter->SetDrawMode(kCopyMode);
    painter->SetFillRGB(fColors[size_t(found - 1)]);
    painter->FillRectCoords(9 * gap + 8 * cell, grid, 7 * gap + 8 * cell, SwatchHeight());
  }
  painter->SetDrawMode(savedMode);
  return found;
}

// The choice is carried out after the menu has gone: the palette is read again for it.
void VColorMenu::ChooseItem(int32_t cell) {
  VCommand* command = GetCommand();
  if (!command) return;
  // Only a palette loaded here is released again; one already held is left alone.
  const bool held = !fColors.empty();
  if (!held) LoadResources();
  if (fColors.empty()) return;
  const uint32_t chosen = CellValue(cell);
  if (!held) ReleaseResources();
  VValueSingle* value = command->GetValue();
  const bool fresh = !value || value->GetValueKind() != kValueLong;
  // A value of another kind is replaced by a long. Its start of -1 reads as 0xFFFFFFFF, which no
  // palette colour equals, so a colour choice is not mistaken for unchanged.
  if (fresh) value = new VLong(-1);
  if (uint32_t(value->GetLong()) == chosen) {
    // The command never received this new value, so it is deleted here; an unchanged choice sends
    // nothing.
    if (fresh) delete value;
    return;
  }
  value->FromLong(int32_t(chosen));
  // Stored before the choice is sent, so that a receiver asking the command finds the new value.
  command->SetValue(nullptr, *value, fresh, kRedrawLater);
  SendChoice(this, command->GetNumber(), 0);
}
