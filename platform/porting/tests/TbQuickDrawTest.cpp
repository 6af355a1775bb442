/*
 * Draws through the port calls into a window or an offscreen world, then reads single pixels back
 * and compares them. Most tests start with ContentWindow, which makes a white 60 x 40 window the
 * current port, and read with At in that window's coordinates. Drawing goes to whichever port is
 * current, so the tests with worlds switch ports before drawing and switch away before disposing
 * of the world. Rectangles list top, left, bottom, right and leave out their bottom and right
 * edges.
 */
#include <cstring>
#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/host/HostGdi.h"
#include "platform/porting/tests/PortingScreen.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"

namespace {

// Screen pixels read as red, green, blue from the high byte down, so pure red is 0xFF0000.
constexpr uint32_t kScreenWhite = 0xFFFFFF;

TbRGBColor Rgb(uint16_t r, uint16_t g, uint16_t b) { return TbRGBColor{r, g, b}; }

class TbQuickDraw : public PortingScreen {
 protected:
  // A window's content at (100, 80) of the screen, 60 x 40, its port current and white.
  static TbWindowPtr ContentWindow() {
    TbWindowPtr w = Window(100, 80, 60, 40);
    TbSetPort(&w->port);
    // Top, left, bottom, right: 40 high and 60 wide, though Window takes the width first.
    TbRect all{0, 0, 40, 60};
    TbEraseRect(&all);
    return w;
  }
};

// Takes window coordinates, horizontal first. Values outside 0 to 59 and 0 to 39 reach what
// surrounds the content: At(20, -10) reads the screen at (120, 70), in the title bar.
uint32_t At(int16_t h, int16_t v) { return DisplayGetScreenPixel(100 + h, 80 + v); }

TEST_F(TbQuickDraw, ARegionFilledWithAPatternShowsItsBitsInTheForeAndBackColours) {
  ContentWindow();
  TbRGBColor red = Rgb(0xFFFF, 0, 0), blue = Rgb(0, 0, 0xFFFF);
  TbRGBForeColor(&red);
  TbRGBBackColor(&blue);
  // The high bit is the leftmost pixel. Row 4 is 0xAA, so column 8 is set and column 9 clear; row
  // 5 is 0x55, so column 8 is clear; row 11 is 0x55 again, and its low bit sets column 15.
  const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  TbRegion* rgn = TbNewRgn();
  // Left, top, right, bottom, unlike the order in a TbRect.
  TbSetRectRgn(rgn, 8, 4, 16, 12);
  TbFillRgn(rgn, checker);
  TbDisposeRgn(rgn);
  struct Case { int16_t h, v; uint32_t expected; const char* what; };
  const Case kCases[] = {{8, 4, 0xFF0000u, "a set bit"}, {9, 4, 0x0000FFu, "a clear bit"}, {8, 5, 0x0000FFu, "the next row"},
                         {15, 11, 0xFF0000u, "the last pixel"}, {16, 11, kScreenWhite, "outside"},
                         {7, 4, kScreenWhite, "outside"}};
  for (const Case& c : kCases) EXPECT_EQ(At(c.h, c.v), c.expected) << c.what << " at " << c.h << ", " << c.v;
}

TEST_F(TbQuickDraw, LinesDrawBothEndsInTheForeColour) {
  ContentWindow();
  TbRGBColor red = Rgb(0xFFFF, 0, 0);
  TbRGBForeColor(&red);
  TbMoveTo(5, 10);
  TbLineTo(15, 10);
  EXPECT_EQ(At(5, 10), 0xFF0000u);
  EXPECT_EQ(At(15, 10), 0xFF0000u) << "QuickDraw draws the last point";
  EXPECT_EQ(At(16, 10), kScreenWhite);
  EXPECT_EQ(At(5, 9), kScreenWhite);
  // No TbMoveTo comes before this line, so it starts at (15, 10), where the last one ended.
  TbLineTo(15, 20);
  EXPECT_EQ(At(15, 20), 0xFF0000u) << "from where the pen was left";
}

TEST_F(TbQuickDraw, ErasingUsesTheBackColourAndTheClipRectangle) {
  ContentWindow();
  TbRGBColor blue = Rgb(0, 0, 0xFFFF);
  TbRGBBackColor(&blue);
  // Leaves columns 0 to 19. The rectangle below covers rows 5 to 14 and columns 5 to 29, so only
  // columns 5 to 19 of it turn blue.
  TbRect clip{0, 0, 40, 20};
  TbClipRect(&clip);
  TbRect r{5, 5, 15, 30};
  TbEraseRect(&r);
  EXPECT_EQ(At(5, 5), 0x0000FFu);
  EXPECT_EQ(At(19, 14), 0x0000FFu);
  EXPECT_EQ(At(20, 5), kScreenWhite) << "clipped";
  EXPECT_EQ(At(5, 15), kScreenWhite) << "the bottom edge is outside";
  TbRGBColor got;
  TbGetBackColor(&got);
  EXPECT_EQ(got.blue, 0xFFFF);
  // Every colour bit flips: blue 0x0000FF becomes yellow 0xFFFF00.
  TbInvertRect(&r);
  EXPECT_EQ(At(6, 6), 0xFFFF00u);
}

TEST_F(TbQuickDraw, DrawingStaysInsideTheContent) {
  TbWindowPtr w = ContentWindow();
  // What lies beside the window and the middle of its title bar, as the screen shows them first.
  const uint32_t beside = At(70, 20), titleBar = At(20, -10);
  // The erase below is black. Were the title bar black already, drawing over it could not be
  // noticed.
  ASSERT_NE(titleBar, 0u);
  TbRGBColor black = Rgb(0, 0, 0);
  TbRGBBackColor(&black);
  TbRect beyond{-50, -50, 200, 200};
  TbEraseRect(&beyond);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(59, 39), 0u);
  EXPECT_EQ(At(70, 20), beside) << "what lies beside is not drawn";
  EXPECT_EQ(At(20, -10), titleBar) << "nor the title bar";
  (void)w;
}

TEST_F(TbQuickDraw, AWindowPortsContextIsItsContentAsAClientArea) {
  ContentWindow();
  HDC dc = TbGetPortHDC();
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
  HRGN clip = CreateRectRgn(10, 10, 20, 20);  // device pixels: window coordinates
  SelectClipRgn(dc, clip);
  // The context keeps its own copy of the clip, so the region can go at once.
  DeleteObject(clip);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 60, 40};
  FillRect(dc, &all, red);
  DeleteObject(red);
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(At(10, 10), 0xFF0000u);
  EXPECT_EQ(At(19, 19), 0xFF0000u);
  EXPECT_EQ(At(20, 10), kScreenWhite);
  EXPECT_EQ(At(9, 10), kScreenWhite);
}

TEST_F(TbQuickDraw, TheClassicColourConstantsGiveTheirColours) {
  ContentWindow();
  struct Case {
    int32_t constant;
    uint16_t red, green, blue;
  };
  // Besides the two named constants, small numbers pick entries of the classic colour table: 0 is
  // white, 255 black, 35 pure red and 254 a very dark grey.
  const Case cases[] = {{kTbBlackColor, 0, 0, 0}, {kTbWhiteColor, 0xFFFF, 0xFFFF, 0xFFFF}, {0, 0xFFFF, 0xFFFF, 0xFFFF},
                        {255, 0, 0, 0},           {35, 0xFFFF, 0, 0},                     {254, 0x1111, 0x1111, 0x1111}};
  for (const Case& c : cases) {
    TbForeColor(c.constant);
    TbRGBColor got;
    TbGetForeColor(&got);
    EXPECT_EQ(got.red, c.red) << c.constant;
    EXPECT_EQ(got.green, c.green) << c.constant;
    EXPECT_EQ(got.blue, c.blue) << c.constant;
  }
}

TEST_F(TbQuickDraw, TextMovesThePenByItsWidth) {
  ContentWindow();
  int16_t helvetica = 0;
  TbGetFontNumber(reinterpret_cast<const unsigned char*>("\x09Helvetica"), &helvetica);
  TbTextFont(helvetica);
  // The literal is in two parts because a hex escape takes in every hex digit after it, and the C
  // of Caf would count as one.
  const unsigned char text[] = "\x05" "Caf\x8E!";  // Mac Roman e acute
  int16_t width = TbStringWidth(text);
  HDC dc = TbGetPortHDC();
  LOGFONTA lf{};
  // A negative height asks for the height of the characters, not of the whole line cell.
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "Helvetica");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size;
  // The same five characters in UTF-16. Equal widths show that the port converts byte 0x8E to an
  // accented e before it measures.
  GetTextExtentPoint32W(dc, u"Caf\u00E9!", 5, &size);
  SelectObject(dc, old);
  DeleteObject(font);
  EXPECT_EQ(width, size.cx);
  // Start 1 and count 2 after the length byte select "af", so the offset is counted in characters
  // of the text.
  EXPECT_EQ(TbTextWidth(text + 1, 1, 2), TbTextWidth("af", 0, 2));
  TbMoveTo(2, 30);
  TbDrawString(text);
  int inked = 0;
  // The baseline is at row 30, so rows 15 to 30 hold the letters. The count only tells drawn text
  // from an empty area, without depending on exact glyph shapes.
  for (int16_t h = 2; h < 2 + width; ++h)
    for (int16_t v = 15; v < 31; ++v) inked += At(h, v) != kScreenWhite;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(At(2 + width + 1, 25), kScreenWhite);
  // The pen was left after the text: a line from there starts at its end.
  TbLineTo(int16_t(2 + width), 35);
  EXPECT_EQ(At(2 + width, 31), 0u);
}

TEST_F(TbQuickDraw, FontNumbersAreClassicForClassicNamesAndStable) {
  struct Case {
    const char* name;
    int16_t number;
  };
  // The name's case does not matter: "courier" in small letters still gets 22.
  const Case cases[] = {{"\x07" "Chicago", 0}, {"\x06" "Geneva", 1}, {"\x05" "Times", 20},
                        {"\x09" "Helvetica", 21}, {"\x07" "courier", 22}};
  for (const Case& c : cases) {
    int16_t n = -1;
    TbGetFontNumber(reinterpret_cast<const unsigned char*>(c.name), &n);
    EXPECT_EQ(n, c.number) << c.name + 1;
  }
  unsigned char name[256];
  TbGetFontName(21, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Helvetica");
  int16_t arial = 0, again = 0, none = -1;
  TbGetFontNumber(reinterpret_cast<const unsigned char*>("\x05" "Arial"), &arial);
  TbGetFontNumber(reinterpret_cast<const unsigned char*>("\x05" "ARIAL"), &again);
  // Names outside the classic set get numbers from 1024 up, and the same name in any case gets the
  // same number again.
  EXPECT_GE(arial, 1024);
  EXPECT_EQ(arial, again);
  TbGetFontName(arial, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Arial");
  TbGetFontNumber(reinterpret_cast<const unsigned char*>("\x0B" "No Such One"), &none);
  // An unknown name answers 0, which is also Chicago's number, so 0 alone does not prove that a
  // font exists.
  EXPECT_EQ(none, 0);
  // An unknown number gives the empty name, with length 0.
  TbGetFontName(999, name);
  EXPECT_EQ(name[0], 0);
}

TEST_F(TbQuickDraw, PortsWithoutAWindowShareTheNullContext) {
  TbPort port;
  TbOpenPort(&port);
  EXPECT_EQ(TbGetPortHDC(), TbGetNullPortHDC());
  EXPECT_GT(TbTextWidth("abc", 0, 3), 0) << "measuring works without a window";
  TbClosePort(&port);
  // Closing the current port leaves no port to draw in, hence no context.
  EXPECT_EQ(TbGetPortHDC(), nullptr);
}

TEST_F(TbQuickDraw, APortPointOnTheScreen) {
  TbWindowPtr w = ContentWindow();
  TbPoint p{3, 4};  // vertical first
  TbPortToScreenPoint(&p);
  EXPECT_EQ(p.h, 104);
  EXPECT_EQ(p.v, 83);
  (void)w;
}

TEST_F(TbQuickDraw, OffscreenWorldsHoldTheirPixelsInTheirPixelMap) {
  TbGWorldPtr world = nullptr;
  TbRect bounds{10, 20, 30, 50};  // 30 wide, 20 high, its corner at (20, 10)
  ASSERT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), kTbNoErr);
  TbPort* saved = nullptr;
  void* device = nullptr;
  // The port in use is kept so that it can be put back before the world is disposed of.
  TbGetGWorld(&saved, &device);
  TbSetGWorld(&world->port, nullptr);
  TbRGBColor green = Rgb(0, 0xFFFF, 0);
  TbRGBBackColor(&green);
  // Two rows and three columns from the world's corner, so pixels 0 to 2 of the first row turn
  // green and pixel 3 keeps its zero.
  TbRect r{10, 20, 12, 23};
  TbEraseRect(&r);
  TbHandle pm = TbGetGWorldPixMap(world);
  ASSERT_TRUE(TbLockPixels(pm));
  auto* map = reinterpret_cast<TbPixMap*>(*pm);
  EXPECT_EQ(map->pixelSize, 32);
  // The top two bits of rowBytes are flags, not length. The rest is 30 pixels of 4 bytes, 120.
  EXPECT_EQ(map->rowBytes & 0x3FFF, 120);
  auto* row0 = reinterpret_cast<uint32_t*>(map->baseAddr);
  EXPECT_EQ(row0[0] & 0xFFFFFF, 0x00FF00u) << "the world's corner is its pixel 0, 0";
  EXPECT_EQ(row0[2] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(row0[3] & 0xFFFFFF, 0u);
  TbUnlockPixels(pm);
  TbSetGWorld(saved, device);
  TbDisposeGWorld(world);
  EXPECT_EQ(TbGetGWorldPixMap(world), nullptr);
}

TEST_F(TbQuickDraw, IndexedWorldsUseTheClassicTable) {
  TbGWorldPtr world = nullptr;
  TbRect bounds{0, 0, 2, 8};
  ASSERT_EQ(TbNewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), kTbNoErr);
  TbSetGWorld(&world->port, nullptr);
  TbRect all{0, 0, 2, 8};
  TbForeColor(kTbWhiteColor);
  // Erasing uses the back colour, so the pixel byte must be this index itself; the white fore
  // colour must not show.
  TbBackColor(35);  // pure red in the table
  TbEraseRect(&all);
  TbHandle pm = TbGetGWorldPixMap(world);
  TbLockPixels(pm);
  auto* map = reinterpret_cast<TbPixMap*>(*pm);
  EXPECT_EQ(uint8_t(map->baseAddr[0]), 35);
  EXPECT_NE(map->pmTable, nullptr);
  // The world must not stay the current port once it is gone.
  TbSetGWorld(nullptr, nullptr);
  TbDisposeGWorld(world);
}

TEST_F(TbQuickDraw, CopyBitsBetweenWorldsAndOntoTheScreen) {
  TbGWorldPtr world = nullptr;
  TbRect bounds{0, 0, 10, 10};
  ASSERT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), kTbNoErr);
  TbSetGWorld(&world->port, nullptr);
  TbRGBColor red = Rgb(0xFFFF, 0, 0);
  TbRGBBackColor(&red);
  TbEraseRect(&bounds);
  // This also makes the window's port current, so the colours set next are the window's and not
  // the world's.
  TbWindowPtr w = ContentWindow();
  TbForeColor(kTbBlackColor);
  TbBackColor(kTbWhiteColor);
  const TbBitMap* from = reinterpret_cast<const TbBitMap*>(*TbGetGWorldPixMap(world));
  TbRect target{5, 5, 15, 15};
  TbRegion* mask = TbNewRgn();
  // Only the left half of the target, columns 5 to 9, lets the copy through.
  TbSetRectRgn(mask, 5, 5, 10, 15);  // left, top, right, bottom
  TbCopyBits(from, TbGetPortBitMapForCopyBits(&w->port), &bounds, &target, kTbSrcCopy, mask);
  TbDisposeRgn(mask);
  EXPECT_EQ(At(5, 5), 0xFF0000u);
  EXPECT_EQ(At(9, 14), 0xFF0000u);
  EXPECT_EQ(At(10, 5), kScreenWhite) << "outside the mask";
  // Bare one-bit pixels (1 = black) take the fore and back colours.
  uint8_t bits[4] = {0x80, 0, 0x40, 0};  // rows of 2 bytes
  TbBitMap bare{reinterpret_cast<TbPtr>(bits), 2, TbRect{0, 0, 2, 2}};
  TbRGBColor blue = Rgb(0, 0, 0xFFFF);
  TbRGBForeColor(&blue);
  TbRect source{0, 0, 2, 2}, place{20, 20, 22, 22};
  TbStdBits(&bare, &source, &place, kTbSrcCopy, nullptr);
  EXPECT_EQ(At(20, 20), 0x0000FFu);
  EXPECT_EQ(At(21, 20), kScreenWhite);
  EXPECT_EQ(At(21, 21), 0x0000FFu);
  TbDisposeGWorld(world);
}

TEST_F(TbQuickDraw, TextTakesThePortsSizeAndFace) {
  TbWindowPtr w = ContentWindow();
  const unsigned char* text = reinterpret_cast<const unsigned char*>("\x05Width");
  const int16_t at12 = TbStringWidth(text);
  TbTextSize(24);
  const int16_t at24 = TbStringWidth(text);
  // The bound is one and a half times and not two, because glyph widths are rounded separately at
  // each size.
  EXPECT_GT(at24, at12 * 3 / 2) << "twice the size is about twice as wide";
  TbTextFace(kTbBold);
  int16_t font = -1, size = 0;
  uint8_t face = 0;
  TbGetPortText(&w->port, &font, &size, &face);
  EXPECT_EQ(size, 24);
  EXPECT_EQ(face, kTbBold);
  TbTextSize(0);
  TbGetPortText(&w->port, &font, &size, &face);
  EXPECT_EQ(size, 12) << "no size is the first size";
  TbTextFace(0);
  // With size and face back at their defaults the width is the first one again, so a fresh port
  // starts plain and at size 12.
  EXPECT_EQ(TbStringWidth(text), at12);
  TbMoveTo(7, 9);
  TbPoint pen{};
  TbGetPen(&pen);
  EXPECT_EQ(pen.h, 7);
  EXPECT_EQ(pen.v, 9);
}

}  // namespace
