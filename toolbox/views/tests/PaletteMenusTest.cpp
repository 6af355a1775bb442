// The palette menus drawn and followed on the headless screen: the item under a point for each kind
// (margins counting as the first line, the text rows of the two-colour grid, nothing above or below
// the line widths), hilite frames that leave no trace once the mouse moves on, the sizes, a full
// drawing with a hilited cell of the second grid, and a pop-up near the screen's corner kept on it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPalettes.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/PaletteMenus.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr TbRGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Each test gets one window as the current port. Menus are drawn and followed in it by calling
// their definition procedure directly with a rectangle of the window; only the pop-up test goes
// through the real menu selection.
class PaletteMenus : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    static const unsigned char kNoTitle[1] = {0};
    const TbRect bounds{40, 40, 600, 400};
    window = TbNewCWindow(nullptr, &bounds, kNoTitle, true, 2, kTbInFrontOfAll, false, 0);
    ASSERT_NE(window, nullptr);
    // Read before the new window's port becomes current, so that TearDown can put the earlier port
    // back.
    saved = TbGetPort();
    TbSetPort(&window->port);
  }
  void TearDown() override {
    TbSetPort(saved);
    for (TbMenuHandle m : menus) TbDisposeMenu(m);
    WindowScreen::TearDown();
  }
  // The id is 300 plus the kind, which the pop-up test expects back in its result. TearDown
  // disposes of the menus in the list, so a test must not dispose of one itself.
  TbMenuHandle Make(int16_t kind) {
    TbMenuHandle menu = MakePaletteMenu(int16_t(300 + kind), kind);
    EXPECT_NE(menu, nullptr);
    menus.push_back(menu);
    return menu;
  }
  // The menu at (10, 10) of the window, its size.
  TbRect Place(TbMenuHandle menu) const {
    return TbRect{10, 10, int16_t(10 + TbGetMenuHeight(menu)), int16_t(10 + TbGetMenuWidth(menu))};
  }
  void Clear() {
    // Erasing paints in the port's background colour, so white is set each time rather than
    // relying on what a drawing left.
    TbRGBBackColor(&kWhite);
    TbEraseRect(&window->port.portRect);
  }
  // Sends the choose message as for a mouse at p. The item goes in as the one hilited so far and
  // comes back as the one under the point, or 0 for none, so a test that follows the mouse must
  // pass the last result as from.
  static int16_t Choose(TbMenuHandle menu, TbRect r, TbPoint p, int16_t from = 0) {
    int16_t item = from;
    TbGetMenuDefProc(menu)(kTbMenuChoose, menu, &r, p, &item);
    return item;
  }
  // Reads row by row with the bottom and right edges left out, so two readings of one rectangle
  // can be compared as they are.
  std::vector<COLORREF> Pixels(const TbRect& r) const {
    HDC dc = TbGetPortHDCOf(&window->port);
    std::vector<COLORREF> out;
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h) out.push_back(GetPixel(dc, h, v));
    return out;
  }
  // Counts pure black only; any other shade adds nothing.
  int Black(const TbRect& r) const {
    int n = 0;
    for (COLORREF c : Pixels(r)) n += c == RGB(0, 0, 0);
    return n;
  }
  TbWindowPtr window = nullptr;
  TbPort* saved = nullptr;
  std::vector<TbMenuHandle> menus;
};

}  // namespace

TEST_F(PaletteMenus, TheItemUnderAPointFollowsEachKindsCells) {
  TbMenuHandle colors = Make(kColorPalette), twice = Make(kForeBackPalette), patterns = Make(kPatternPalette),
               widths = Make(kLineWidthPalette);
  EXPECT_EQ(TbGetMenuWidth(colors), 166);
  EXPECT_EQ(TbGetMenuHeight(colors), 166);
  EXPECT_EQ(TbGetMenuWidth(patterns), 212);
  EXPECT_EQ(TbGetMenuHeight(patterns), 122);
  TbFontInfo info{};
  TbTextFont(0);
  TbTextSize(0);
  TbGetFontInfo(&info);
  // The text rows are one line of this font high, so the sizes and points below are worked out
  // from the font rather than fixed.
  const int16_t line = int16_t(info.ascent + info.descent + info.leading);
  EXPECT_EQ(TbGetMenuHeight(twice), 2 * 166 + 2 * line + 2);
  EXPECT_EQ(TbGetMenuHeight(widths), 6 * line);
  EXPECT_GE(TbGetMenuWidth(widths), 75) << "never narrower than 75";

  const TbRect c = Place(colors), t = Place(twice), p = Place(patterns), w = Place(widths);
  struct Case {
    const char* what;
    TbMenuHandle menu;
    TbRect rect;
    TbPoint point;  // from the menu's top-left corner
    int16_t item;
  };
  // Measured from the menu's top. The second text row follows one row and one grid, the second
  // grid follows two rows and one grid: with a line of 16 they are 181 and 198.
  const int16_t secondRow = int16_t(line + 165), secondGrid = int16_t(2 * line + 166);
  // Points are given as v, h. A colour cell takes 10 pixels after a margin of 4, with 16 cells to
  // a row: 15, 25 is row 1, column 2 counted from 0, so item 16 + 2 + 1 = 19. The second grid's
  // items are 256 higher, which makes its cell 44 item 300.
  const Case cases[] = {
      {"the margin left of and above the first cell", colors, c, {1, 1}, 1},
      {"a cell of the second row", colors, c, {15, 25}, 19},
      {"the last cell", colors, c, {165, 165}, 256},
      {"left of the menu", colors, c, {20, -1}, 0},
      {"the first text row", twice, t, {2, 80}, kForegroundRow},
      {"the first grid's first cell", twice, t, {int16_t(line + 5), 5}, 1},
      {"the second text row", twice, t, {int16_t(secondRow + 2), 80}, kBackgroundRow},
      {"the second grid's cell 44", twice, t, {int16_t(secondGrid + 4 + 2 * 10 + 2), int16_t(4 + 11 * 10 + 2)}, 256 + 44},
      {"the none cell", patterns, p, {8, 8}, 1},
      {"a pattern of the second row", patterns, p, {30, 45}, 8},
      {"the last pattern", patterns, p, {121, 211}, 36},
      {"the thinnest line", widths, w, {1, 30}, 1},
      {"the text row", widths, w, {int16_t(5 * line + 1), 30}, 6},
      {"above the line widths", widths, w, {-1, 30}, 0},
      {"below them", widths, w, {int16_t(6 * line), 30}, 0},
  };
  for (const Case& k : cases) {
    // Choosing draws a hilite, so each case starts on a cleared window, and with no item hilited
    // before.
    Clear();
    const TbPoint at{int16_t(k.rect.top + k.point.v), int16_t(k.rect.left + k.point.h)};
    EXPECT_EQ(Choose(k.menu, k.rect, at), k.item) << k.what;
  }
}

TEST_F(PaletteMenus, AHiliteFrameLeavesNoTraceOnceTheMouseMovesOn) {
  for (int16_t kind : {kColorPalette, kPatternPalette, kLineWidthPalette}) {
    TbMenuHandle menu = Make(kind);
    TbRect r = Place(menu);
    Clear();
    int16_t none = 0;
    TbGetMenuDefProc(menu)(kTbMenuDraw, menu, &r, TbPoint{}, &none);
    // The drawing without a hilite is the reference. The last comparison is exact, so the frames
    // of both items must have been undone to the pixel.
    const std::vector<COLORREF> drawn = Pixels(r);
    const TbPoint first{int16_t(r.top + 8), int16_t(r.left + 8)};
    // The two points must fall on different items in each kind, or moving between them would not
    // test the removal of a frame; the ASSERT_NE below guards this.
    const TbPoint second{int16_t(r.top + 30), int16_t(r.left + 50)};
    const int16_t a = Choose(menu, r, first);
    ASSERT_GT(a, 0) << kind;
    EXPECT_NE(Pixels(r), drawn) << kind << ": the item under the mouse is hilited";
    // The item hilited before is passed in, since the procedure learns from it which frame to take
    // away.
    const int16_t b = Choose(menu, r, second, a);
    ASSERT_NE(b, a) << kind;
    Choose(menu, r, TbPoint{int16_t(r.top - 5), r.left}, b);
    EXPECT_EQ(Pixels(r), drawn) << kind << ": leaving the menu takes the last frame away";
  }
}

TEST_F(PaletteMenus, TheTwoColourDrawingFramesItsCurrentColoursAndTheHilitedCell) {
  TbMenuHandle menu = Make(kForeBackPalette);
  TbRect r = Place(menu);
  Clear();
  // Cell 5 is in column 5 of the first row, far enough from column 12 for its frame to stay out of
  // the strips counted below.
  SetPaletteCurrentColors(kForegroundRow, 5);
  int16_t hilited = 300;  // cell 44 of the second grid
  TbGetMenuDefProc(menu)(kTbMenuDrawHilited, menu, &r, TbPoint{}, &hilited);
  TbFontInfo info{};
  TbTextFont(0);
  TbTextSize(0);
  TbGetFontInfo(&info);
  const int16_t line = int16_t(info.ascent + info.descent + info.leading);
  const int16_t secondGrid = int16_t(r.top + 2 * line + 166);
  // Cell 44 is column 12, row 3: its frame, grown by 3, lies in the gap around it.
  const int16_t left = int16_t(r.left + 4 + 11 * 10), top = int16_t(secondGrid + 4 + 2 * 10);
  // The frame's top edge: two rows, each 14 pixels long, for the 8 pixels of the cell and 3 on
  // either side.
  const TbRect ring{int16_t(top - 3), int16_t(left - 3), int16_t(top - 1), int16_t(left + 11)};
  EXPECT_EQ(Black(ring), 2 * 14) << "a 2-pixel frame above cell 44 of the second grid";
  // The same strip 10 pixels up, which is one row of cells: it lies above cell 44 - 16 = 28.
  const TbRect quietRing{int16_t(top - 3 - 10), int16_t(left - 3), int16_t(top - 1 - 10), int16_t(left + 11)};
  EXPECT_EQ(Black(quietRing), 0) << "none above the cell over it";
  // The foreground's text row is current: framed in grey, which leaves white pixels among the black.
  const TbRect rowEdge{r.top, r.left, int16_t(r.top + 2), r.right};
  const int black = Black(rowEdge);
  // The strip holds 2 pixels for each column of the menu. Staying 20 away from both none and all
  // makes a missing frame and a solid black one fail, without fixing the grey's exact count.
  EXPECT_GT(black, 20);
  EXPECT_LT(black, 2 * (r.right - r.left) - 20);
}

TEST_F(PaletteMenus, APopUpNearTheScreensCornerOpensWhollyOnIt) {
  TbMenuHandle menu = Make(kLineWidthPalette);
  const DisplayRect screen = DisplayGetScreenBounds();
  // Only 5 pixels remain to the right and below, too few for a menu at least 75 wide, so it has to
  // move to be seen whole.
  const TbPoint corner{int16_t(screen.bottom - 5), int16_t(screen.right - 5)};
  // The mouse on the menu's top-left cell as it opens moved up and left: its first line.
  DisplayMoveMouse(DisplayPoint{int16_t(screen.bottom - TbGetMenuHeight(menu) + 1),
                                int16_t(screen.right - TbGetMenuWidth(menu) + 20)});
  // The result carries the menu's id in its high 16 bits and the chosen item in the low 16.
  EXPECT_EQ(TbPopUpMenuSelect(menu, corner.v, corner.h, 0), ((300 + kLineWidthPalette) << 16) | 1);
  DisplayMoveMouse(DisplayPoint{int16_t(screen.bottom - 1), int16_t(screen.right - 10)});
  EXPECT_EQ(TbPopUpMenuSelect(menu, corner.v, corner.h, 0), ((300 + kLineWidthPalette) << 16) | 6)
      << "its last row ends at the screen's bottom";
}
