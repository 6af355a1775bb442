/*
 * Implements four pop-up menus drawn as grids or lines: colours, foreground and background
 * colours, patterns, and line widths. Each has a procedure that answers the menu's messages for
 * size, place, drawing and choosing, with cells numbered from 1 and 0 for none. Choosing undoes
 * the old item's mark and draws the new one's by inversion, so the item passed in must be the one
 * now marked on the screen. Current colours, line width and the measured system font are shared
 * through the views' state.
 */
#include "toolbox/views/PaletteMenus.h"

#include <algorithm>

#include "platform/porting/TbPalettes.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr int16_t kTexts = 9090;
// Item numbers in the string list kTexts, counted from 1.
enum : int16_t { kForegroundText = 1, kBackgroundText = 2, kOtherWidthText = 3, kNoneText = 4 };
constexpr uint8_t kBlack[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kGray[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr TbRGBColor kDefaultForeground{0, 0, 0};

// Colour grids: 16 x 16 cells of 8 pixels, 10 apart, inside a margin of 4.
constexpr int16_t kColorGrid = 166, kColorCell = 8, kColorStep = 10, kColorMargin = 4, kColors = 256;
// Pattern cells: 6 x 6 of 30 x 15, 34 and 19 apart, inside a margin of 6.
constexpr int16_t kPatternWidth = 212, kPatternHeight = 122, kPatternCellWidth = 30, kPatternCellHeight = 15;
// The menu's width follows from these: 2 x 6 for the margins, five steps of 34 and a last cell of
// 30 make 212; likewise 12 + 5 x 19 + 15 = 122 for the height.
constexpr int16_t kPatternStepH = 34, kPatternStepV = 19, kPatternMargin = 6, kPatterns = 36;
constexpr int16_t kLineWidths = 5, kLeastLineMenuWidth = 75, kLineIndent = 15;

PaletteMenuState& Palettes() { return CurrentViewsState().paletteMenus; }

// The port's font while a procedure measures or draws in the system font, put back at the end.
class SystemFontScope {
 public:
  // Saves the port's text settings before changing them; the port must still be current when the
  // scope ends.
  SystemFontScope() {
    TbGetPortText(TbGetPort(), &fFont, &fSize, &fFace);
    TbTextFont(0);
    TbTextSize(0);
    TbTextFace(0);
    PaletteMenuState& p = Palettes();
    // The system font is measured once and kept in the views' state. The height is at least 1,
    // because the line-width menu divides by it.
    if (p.lineHeight == 0) {
      TbFontInfo info{};
      TbGetFontInfo(&info);
      p.ascent = info.ascent;
      p.descent = info.descent;
      p.lineHeight = int16_t(std::max(info.ascent + info.descent + info.leading, 1));
    }
  }
  // Works on the current port, so a procedure must not leave another port set.
  ~SystemFontScope() {
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
  }
  SystemFontScope(const SystemFontScope&) = delete;
  SystemFontScope& operator=(const SystemFontScope&) = delete;

 private:
  int16_t fFont = 0, fSize = 0;
  uint8_t fFace = 0;
};

// Takes the rectangle by value, so the caller's cell is unchanged.
TbRect Grown(TbRect r, int16_t by) {
  TbInsetRect(&r, int16_t(-by), int16_t(-by));
  return r;
}

// Puts the pen back to one black pixel, which the later one-pixel frames and lines count on.
void FrameThick(const TbRect& r, const uint8_t pattern[8]) {
  TbPenSize(2, 2);
  TbPenPat(pattern);
  TbFrameRect(&r);
  TbPenPat(kBlack);
  TbPenSize(1, 1);
}

// Drawn twice a frame leaves nothing: the old item's goes as the new one's comes.
void InvertFrame(const TbRect& cell) {
  TbPenMode(kTbPatXor);
  // The one-pixel frame lies in the gap between cells: for a colour cell covering 14 to 21 it runs
  // at 12 and 23, while the neighbours end at 11 and begin at 24.
  const TbRect r = Grown(cell, 2);
  TbFrameRect(&r);
  TbPenMode(kTbPatCopy);
}

// Cells are numbered from 1 along the rows: 18 is the second cell of the second row, 4 + 10 = 14
// from the left and from the grid's top.
TbRect ColorCell(const TbRect& menu, int16_t gridTop, int32_t n) {
  const int16_t left = int16_t(menu.left + kColorMargin + ((n - 1) % 16) * kColorStep);
  const int16_t top = int16_t(gridTop + kColorMargin + ((n - 1) / 16) * kColorStep);
  return TbRect{top, left, int16_t(top + kColorCell), int16_t(left + kColorCell)};
}

// Cell n shows palette entry n - 1; cells beyond the palette's count are black.
void DrawColorGrid(const TbRect& menu, int16_t gridTop) {
  TbHandle palette = TbGetNewPalette(kApplicationPalette);
  const int16_t count = TbPaletteCount(palette);
  for (int32_t n = 1; n <= kColors; ++n) {
    TbRGBColor color = kDefaultForeground;
    if (n - 1 < count) TbGetEntryColor(palette, int16_t(n - 1), &color);
    TbRGBForeColor(&color);
    const TbRect cell = ColorCell(menu, gridTop, n);
    TbFillRect(&cell, kBlack);
  }
  // The palette was made for this drawing alone and is given back here.
  if (palette) TbDisposePalette(palette);
  TbRGBForeColor(&kDefaultForeground);
}

// The cell of a colour grid under the point: negative offsets in the margin count as the first line.
int16_t ColorCellAt(const TbRect& menu, int16_t gridTop, TbPoint p) {
  // The gap after a cell counts as part of it: 33 pixels from the left gives (33 - 4) / 10 + 1 =
  // 3. The limit of 16 catches the far margin, where 165 would give 17.
  const int32_t column = std::min(std::max(0, p.h - menu.left - kColorMargin) / kColorStep + 1, 16);
  const int32_t row = std::min(std::max(0, p.v - gridTop - kColorMargin) / kColorStep + 1, 16);
  return int16_t(std::min<int32_t>(column + 16 * (row - 1), kColors));
}

// The point becomes the top-left corner, and the menu's size must have been set before. Nothing
// here keeps the rectangle on the screen.
void PopUpRect(TbMenuHandle menu, TbRect* rect, TbPoint hit) {
  TbSetRect(rect, hit.h, hit.v, int16_t(hit.h + TbGetMenuWidth(menu)), int16_t(hit.v + TbGetMenuHeight(menu)));
}

void DrawCentred(const unsigned char* text, int16_t left, int16_t width, int16_t baseline) {
  TbMoveTo(int16_t(left + (width - TbStringWidth(text)) / 2), baseline);
  TbDrawString(text);
}

// Kind 1's layout from the menu's top T and the line height L.
struct ForeBackLayout {
  int16_t firstRow, firstGrid, secondRow, secondGrid, rowHeight;
  explicit ForeBackLayout(const TbRect& menu) {
    // Needs a measured line height, so a SystemFontScope must come first. With T = 0 and L = 16
    // the rows start at 0 and 181 and the grids at 17 and 198. The second row begins inside the
    // first grid's lower margin, below its last cell, which ends at 179.
    const int16_t line = Palettes().lineHeight;
    rowHeight = int16_t(line + 1);
    firstRow = menu.top;
    firstGrid = int16_t(menu.top + line + 1);
    secondRow = int16_t(menu.top + line + kColorGrid - 1);
    secondGrid = int16_t(menu.top + 2 * line + kColorGrid);
  }
  TbRect Row(const TbRect& menu, int16_t which) const {
    const int16_t top = which == kForegroundRow ? firstRow : secondRow;
    return TbRect{top, menu.left, int16_t(top + rowHeight), menu.right};
  }
  // Items 1 to 256 lie in the first grid, 257 to 512 in the second.
  TbRect Cell(const TbRect& menu, int32_t item) const {
    return item > kColors ? ColorCell(menu, secondGrid, item - kColors) : ColorCell(menu, firstGrid, item);
  }
  // The bands are tested from the top down, so each test needs only its lower bound. The second
  // row ends just where the second grid begins.
  int16_t ItemAt(const TbRect& menu, TbPoint p) const {
    if (!TbPtInRect(p, &menu) || p.v < firstRow) return 0;
    if (p.v < firstGrid) return kForegroundRow;
    if (p.v < secondRow) return ColorCellAt(menu, firstGrid, p);
    if (p.v < secondRow + rowHeight) return kBackgroundRow;
    return int16_t(ColorCellAt(menu, secondGrid, p) + kColors);
  }
};

bool IsRow(int16_t item) { return item == kForegroundRow || item == kBackgroundRow; }

}  // namespace

TbMenuHandle MakePaletteMenu(int16_t menuID, int16_t kind) {
  static constexpr TbMenuDefProc kProcs[] = {ColorPaletteMenuProc, ForeBackPaletteMenuProc, PatternPaletteMenuProc,
                                             LineWidthPaletteMenuProc};
  // The kind is an index into kProcs, so it is checked before use; the order of that table fixes
  // the meaning of the kinds.
  if (kind < 0 || kind > 3) return nullptr;
  static const unsigned char kNoTitle[1] = {0};
  TbMenuHandle menu = TbNewMenu(menuID, kNoTitle);
  if (!menu) return nullptr;
  // Set before the size is calculated, since the size depends on the menu's own procedure.
  TbSetMenuDefProc(menu, kProcs[kind]);
  TbCalcMenuSize(menu);
  return menu;
}

// A value from 0 to 255 is a palette entry and marks the cell one higher; kForegroundRow or
// kBackgroundRow marks the row with that text instead.
void SetPaletteCurrentColors(int16_t foreground, int16_t background) {
  Palettes().foreground = foreground;
  Palettes().background = background;
}

void SetPaletteCurrentLineWidth(int16_t width) { Palettes().lineWidth = width; }
void SetPaletteSystemScript(bool on) { Palettes().systemScript = on; }

// For drawing, item gives the cell to show hilited; for choosing, it comes in as the old cell and
// goes out as the new one.
void ColorPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item) {
  switch (message) {
    case kTbMenuDraw:
    case kTbMenuDrawHilited: {
      DrawColorGrid(*rect, rect->top);
      const int16_t hilited = message == kTbMenuDrawHilited ? *item : 0;
      if (hilited >= 1 && hilited <= kColors) FrameThick(Grown(ColorCell(*rect, rect->top, hilited), 3), kBlack);
      break;
    }
    case kTbMenuChoose: {
      // A point outside the menu chooses 0, which only takes the old frame away.
      const int16_t now = TbPtInRect(hit, rect) ? ColorCellAt(*rect, rect->top, hit) : int16_t(0);
      // Needed for more than speed: inverting the same cell twice would wipe out its frame.
      if (now == *item) break;
      if (*item > 0) InvertFrame(ColorCell(*rect, rect->top, *item));
      if (now > 0) InvertFrame(ColorCell(*rect, rect->top, now));
      *item = now;
      break;
    }
    case kTbMenuSize: TbSetMenuSize(menu, kColorGrid, kColorGrid); break;
    case kTbMenuPopUpRect: PopUpRect(menu, rect, hit); break;
    default: break;
  }
}

void ForeBackPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item) {
  // Made before the switch because the size message needs the line height too, and may be the
  // first to come.
  const SystemFontScope font;
  const PaletteMenuState& p = Palettes();
  switch (message) {
    case kTbMenuDraw:
    case kTbMenuDrawHilited: {
      const ForeBackLayout layout(*rect);
      const int16_t width = int16_t(rect->right - rect->left);
      for (int16_t row : {kForegroundRow, kBackgroundRow}) {
        const bool first = row == kForegroundRow;
        const TbRect band = layout.Row(*rect, row);
        const int16_t current = first ? p.foreground : p.background;
        // The current value may be the row itself rather than a colour; the row is then framed and
        // no cell is.
        if (current == row) FrameThick(band, kGray);
        unsigned char text[256] = {0};
        TbGetIndString(text, kTexts, first ? kForegroundText : kBackgroundText);
        DrawCentred(text, rect->left, width, int16_t(band.top + p.lineHeight - p.descent));
        // The first row lies at the menu's top edge and needs no line above it.
        if (!first) {
          TbMoveTo(rect->left, band.top);
          TbLine(int16_t(width - 1), 0);
        }
        TbMoveTo(rect->left, int16_t(band.top + p.lineHeight));
        TbLine(int16_t(width - 1), 0);
        const int16_t gridTop = first ? layout.firstGrid : layout.secondGrid;
        DrawColorGrid(*rect, gridTop);
        // Palette entries count from 0 and cells from 1, so entry 0 marks cell 1.
        if (current >= 0 && current < kColors) FrameThick(Grown(ColorCell(*rect, gridTop, current + 1), 2), kGray);
      }
      // An item of 32767 also counts as no hilite.
      const int16_t hilited = *item == 32767 ? int16_t(0) : *item;
      if (hilited >= 1 && hilited <= 2 * kColors) FrameThick(Grown(layout.Cell(*rect, hilited), 3), kBlack);
      if (IsRow(hilited)) {
        const TbRect band = layout.Row(*rect, hilited);
        TbInvertRect(&band);
      }
      break;
    }
    case kTbMenuChoose: {
      const ForeBackLayout layout(*rect);
      const int16_t now = layout.ItemAt(*rect, hit);
      if (now == *item) break;
      // Rows are inverted whole and cells only framed; either way a second drawing undoes the
      // first, so the same loop serves the old item and the new.
      for (int16_t shown : {*item, now}) {
        if (shown <= 0) continue;
        if (IsRow(shown)) {
          const TbRect band = layout.Row(*rect, shown);
          TbInvertRect(&band);
        } else if (shown <= 2 * kColors) {
          InvertFrame(layout.Cell(*rect, shown));
        }
      }
      *item = now;
      break;
    }
    case kTbMenuSize:
      // At a line height of 16 this is 332 + 32 + 2 = 366, two pixels more than the second grid's
      // end at 198 + 166 = 364.
      TbSetMenuSize(menu, kColorGrid, int16_t(2 * kColorGrid + 2 * p.lineHeight + 2));
      break;
    case kTbMenuPopUpRect: PopUpRect(menu, rect, hit); break;
    default: break;
  }
}

namespace {

// Cell 8 is the second of the second row: 6 + 34 = 40 from the left and 6 + 19 = 25 from the top.
TbRect PatternCell(const TbRect& menu, int32_t n) {
  const int16_t left = int16_t(menu.left + kPatternMargin + ((n - 1) % 6) * kPatternStepH);
  const int16_t top = int16_t(menu.top + kPatternMargin + ((n - 1) / 6) * kPatternStepV);
  return TbRect{top, left, int16_t(top + kPatternCellHeight), int16_t(left + kPatternCellWidth)};
}

}  // namespace

void PatternPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item) {
  switch (message) {
    case kTbMenuDraw: {
      for (int32_t n = 1; n <= kPatterns; ++n) {
        const TbRect cell = PatternCell(*rect, n);
        const TbRect frame = Grown(cell, 1);
        TbFrameRect(&frame);
        // The first cell stands for no pattern and holds a text instead.
        if (n == 1) {
          int16_t font = 0, size = 0;
          uint8_t face = 0;
          // This procedure has no SystemFontScope, so the port's font is saved here and put back
          // after the text.
          TbGetPortText(TbGetPort(), &font, &size, &face);
          TbTextFont(Palettes().systemScript ? 0 : TbGetAppFont());
          TbTextSize(Palettes().systemScript ? 0 : 9);
          TbTextFace(0);
          unsigned char text[256] = {0};
          TbGetIndString(text, kTexts, kNoneText);
          DrawCentred(text, cell.left, int16_t(cell.right - cell.left), int16_t(cell.bottom - 5));
          TbTextFont(font);
          TbTextSize(size);
          TbTextFace(face);
          continue;
        }
        uint8_t pattern[8] = {0};
        // The text takes the first cell, so cell 2 shows pattern 1 and cell 36 shows pattern 35.
        TbGetIndPattern(pattern, kPalettePatterns, int16_t(n - 1));
        TbFillRect(&cell, pattern);
      }
      break;
    }
    case kTbMenuChoose: {
      int16_t now = 0;
      if (TbPtInRect(hit, rect)) {
        // As in the colour grid, a gap belongs to the cell before it: 75 pixels from the left
        // gives (75 - 6) / 34 + 1 = 3.
        const int32_t column = std::min(std::max(0, hit.h - rect->left - kPatternMargin) / kPatternStepH + 1, 6);
        const int32_t row = std::min(std::max(0, hit.v - rect->top - kPatternMargin) / kPatternStepV + 1, 6);
        now = int16_t(std::min<int32_t>(column + 6 * (row - 1), kPatterns));
      }
      if (now == *item) break;
      if (*item > 0) InvertFrame(PatternCell(*rect, *item));
      if (now > 0) InvertFrame(PatternCell(*rect, now));
      *item = now;
      break;
    }
    case kTbMenuSize: TbSetMenuSize(menu, kPatternWidth, kPatternHeight); break;
    case kTbMenuPopUpRect: PopUpRect(menu, rect, hit); break;
    default: break;  // its drawing has no hilited form
  }
}

void LineWidthPaletteMenuProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item) {
  const SystemFontScope font;
  const PaletteMenuState& p = Palettes();
  const int16_t line = p.lineHeight;
  // Items 1 to 5 are the lines and 6 is the text, each one line height tall.
  auto row = [&](int16_t n) {
    return TbRect{int16_t(rect->top + (n - 1) * line), rect->left, int16_t(rect->top + n * line), rect->right};
  };
  unsigned char text[256] = {0};
  // Read before the switch because drawing shows it and the menu's width depends on it.
  TbGetIndString(text, kTexts, kOtherWidthText);
  switch (message) {
    case kTbMenuDraw: {
      for (int16_t c = 1; c <= kLineWidths; ++c) {
        if (c == p.lineWidth) FrameThick(row(c), kGray);
        // Centres the stroke in its row: item 5 in a row of 16 starts (16 - 5) / 2 = 5 pixels
        // down.
        const int16_t v = int16_t(rect->top + (c - 1) * line + (line - c) / 2);
        // Item c is drawn c - 1 pixels thick. Item 1 would have no thickness, so it is one gray
        // pixel, which sets it apart from item 2's black one.
        TbPenSize(c == 1 ? 1 : int16_t(c - 1), c == 1 ? 1 : int16_t(c - 1));
        TbPenPat(c == 1 ? kGray : kBlack);
        TbMoveTo(int16_t(rect->left + kLineIndent), v);
        // The pen hangs to the right of its position, so taking c off the length makes items 2 to
        // 5 end at the same place.
        TbLine(int16_t(rect->right - c - kLineIndent - (rect->left + kLineIndent)), 0);
        TbPenPat(kBlack);
      }
      TbPenSize(1, 1);
      TbMoveTo(int16_t(rect->left + kLineIndent), int16_t(rect->top + kLineWidths * line + p.ascent));
      TbDrawString(text);
      break;
    }
    case kTbMenuChoose: {
      // With rows of 16, a point 40 below the top gives 40 / 16 + 1 = 3. The limit keeps a point
      // below the last row on item 6.
      const int16_t now = TbPtInRect(hit, rect) ? int16_t(std::min((hit.v - rect->top) / line + 1, kLineWidths + 1)) : int16_t(0);
      if (now == *item) break;
      // Inverting a band twice restores it, so the old row is cleared and the new one marked by
      // the same call.
      for (int16_t shown : {*item, now}) {
        if (shown <= 0) continue;
        const TbRect band = row(shown);
        TbInvertRect(&band);
      }
      *item = now;
      break;
    }
    case kTbMenuSize:
      // Wide enough for the text with 10 pixels to spare, but at least 75 so that a short text
      // still leaves room for the lines.
      TbSetMenuSize(menu, int16_t(std::max<int32_t>(TbStringWidth(text) + 10, kLeastLineMenuWidth)),
                    int16_t((kLineWidths + 1) * line));
      break;
    case kTbMenuPopUpRect: PopUpRect(menu, rect, hit); break;
    default: break;
  }
}
