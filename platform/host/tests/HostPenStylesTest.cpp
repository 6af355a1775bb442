/*
 * Draws with styled pens on small test canvases and checks the pixels that come out. Each test
 * selects a pen into a canvas's device context, draws, and reads the result back as a picture, as
 * single pixels or as a count per colour. Whether gaps are painted depends on the background mode:
 * tests that want gaps untouched set TRANSPARENT before drawing, while those that look for a gap
 * colour leave the mode alone and set a background colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/tests/GdiTestSupport.h"

namespace {

// Row y of the canvas from x 0 to width: '#' for c, '.' otherwise.
std::string Row(const TestCanvas& c, int y, COLORREF color, int width) {
  // Picture ends each row with a newline; a one-row picture has just that one to take off.
  std::string row = c.Picture(color, 0, y, width, y + 1);
  row.pop_back();
  return row;
}

// Hands back whatever ExtCreatePen gives, null included, so it also serves the case where a pen is
// refused. Cosmetic pens are one pixel wide, hence the fixed width.
HPEN Cosmetic(uint32_t style, uint32_t count = 0, const uint32_t* entries = nullptr) {
  LOGBRUSH lb{BS_SOLID, kBlue, 0};
  return ExtCreatePen(PS_COSMETIC | style, 1, &lb, count, entries);
}

TEST(HostPenStylesTest, OnePixelPensStepThroughTheirPatternPixelByPixel) {
  const uint32_t user[] = {2, 1, 4};
  struct Case {
    const char* name;
    HPEN pen;
    const char* row;
  };
  // Pixels on and off in turn: dash 18, 6; dot 3, 3; dash dot 9, 6, 3, 6; dash dot dot 9 and then
  // 3 throughout. The canvas takes its width from the picture, so the pictures may differ in
  // length.
  const Case kCases[] = {
      {"dash", CreatePen(PS_DASH, 1, kBlue), "##################......##################......######"},
      {"dot", CreatePen(PS_DOT, 1, kBlue), "###...###...###...###...###...###...###...###...###...###..."},
      {"dash dot", CreatePen(PS_DASHDOT, 1, kBlue), "#########......###......#########......###......#########..."},
      {"dash dot dot", CreatePen(PS_DASHDOTDOT, 1, kBlue), "#########...###...###...#########...###...###...#########..."},
      {"alternate", Cosmetic(PS_ALTERNATE), "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#."},
      // An odd count of entries runs twice: dash 2, gap 1, dash 4, then gap 2, dash 1, gap 4.
      {"user", Cosmetic(PS_USERSTYLE, 3, user), "##.####..#....##.####..#....##.####..#....##.####..#....##.#"},
  };
  for (const Case& k : kCases) {
    ASSERT_NE(k.pen, nullptr) << k.name;
    int length = int(std::string(k.row).size());
    TestCanvas c(length, 3);
    // Declared after the canvas, so it is destroyed first, while the device context still exists.
    Selected pen(c.dc(), k.pen);
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), length, 1);
    EXPECT_EQ(Row(c, 1, kBlue, length), k.row) << k.name;
    // Blue and white must make up all three rows, so a gap painted in some other colour fails
    // here.
    EXPECT_EQ(c.Count(kWhite), 3 * length - c.Count(kBlue)) << k.name << ": the gaps are left alone";
  }
  EXPECT_EQ(Cosmetic(PS_USERSTYLE), nullptr) << "a user style needs its entries";
  LOGBRUSH lb{BS_SOLID, kBlue, 0};
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_ALTERNATE, 1, &lb, 0, nullptr), nullptr) << "alternate is cosmetic";
  LOGBRUSH hatched{BS_HATCHED, kBlue, HS_DIAGCROSS};
  HPEN known = ExtCreatePen(PS_GEOMETRIC, 2, &hatched, 0, nullptr);
  EXPECT_NE(known, nullptr) << "a hatch there is";
  DeleteObject(known);
  // HS_DIAGCROSS is the highest hatch number, so one more names none.
  hatched.lbHatch = HS_DIAGCROSS + 1;
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC, 2, &hatched, 0, nullptr), nullptr) << "no such hatch";
}

TEST(HostPenStylesTest, OpaqueGapsTakeTheBackgroundColour) {
  TestCanvas c(12, 3);
  // The background mode stays at its default, OPAQUE, which is what gets the gaps painted.
  Selected pen(c.dc(), CreatePen(PS_DOT, 1, kBlue));
  SetBkColor(c.dc(), kRed);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 12, 1);
  EXPECT_EQ(Row(c, 1, kBlue, 12), "###...###...");
  EXPECT_EQ(Row(c, 1, kRed, 12), "...###...###");
}

TEST(HostPenStylesTest, ThePatternRunsOnRoundAFiguresCorners) {
  TestCanvas c(8, 8);
  Selected pen(c.dc(), CreatePen(PS_DOT, 1, kBlue));
  SetBkMode(c.dc(), TRANSPARENT);
  // The path is eight pixels long, as the end point is not drawn: (0,0) to (3,0), then (4,0) to
  // (4,3). Steps 0 to 2 are a dot, 3 to 5 a gap that turns the corner, 6 and 7 the next dot at
  // (4,2) and (4,3). A pattern restarted at the corner would colour (4,0) instead.
  const POINT corner[] = {{0, 0}, {4, 0}, {4, 4}};
  Polyline(c.dc(), corner, 3);
  EXPECT_EQ(c.Picture(kBlue, 0, 0, 5, 5),
            "###..\n"
            ".....\n"
            "....#\n"
            "....#\n"
            ".....\n");
  // A rectangle's outline starts at its top-left corner and runs round: 28 pixels, 15 of them dots.
  TestCanvas box(12, 8);
  Selected boxPen(box.dc(), CreatePen(PS_DOT, 1, kBlue));
  Selected brush(box.dc(), CreateSolidBrush(kRed));
  SetBkMode(box.dc(), TRANSPARENT);
  Rectangle(box.dc(), 0, 0, 10, 6);
  // 28 pixels are four periods of 6, giving 12 dot pixels, and 4 more, of which 3 are dots.
  EXPECT_EQ(box.Count(kBlue), 15) << box.Picture(kBlue, 0, 0, 10, 6);
  EXPECT_EQ(box.Count(kRed), 8 * 4) << "the interior is the brush's";
  // The outline's 13 gap pixels count as white: the brush fills inside the outline and does not
  // show through its gaps.
  EXPECT_EQ(box.Count(kWhite), 12 * 8 - 15 - 32);
}

TEST(HostPenStylesTest, WidePensCountTheirPatternInPenWidths) {
  TestCanvas c(40, 11);
  LOGBRUSH lb{BS_SOLID, kBlue, 0};
  // Flat caps keep the gaps open. A cap reaching half a pen width past both ends of a dash would
  // add 3 pixels, the whole gap.
  Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr));
  SetBkMode(c.dc(), TRANSPARENT);
  MoveToEx(c.dc(), 0, 5, nullptr);
  LineTo(c.dc(), 40, 5);
  // Dashes of 9, gaps of 3, three pixels across.
  for (int x : {1, 7, 13, 20, 25}) {
    EXPECT_EQ(c.At(x, 5), kBlue) << x;
    EXPECT_EQ(c.At(x, 4), kBlue) << x;
    EXPECT_EQ(c.At(x, 6), kBlue) << x;
    EXPECT_EQ(c.At(x, 3), kWhite) << x;
    EXPECT_EQ(c.At(x, 7), kWhite) << x;
  }
  // With a period of 12 the gaps lie at 9 to 11 and 21 to 23.
  for (int x : {10, 11, 22, 23}) EXPECT_EQ(c.At(x, 5), kWhite) << x;
}

TEST(HostPenStylesTest, CurvedOutlinesAreDashedAlongTheirRing) {
  TestCanvas solid(40, 30), dashed(40, 30);
  // Without a brush the interior stays white, so the counts below see the outline alone.
  HGDIOBJ old = SelectObject(solid.dc(), GetStockObject(NULL_BRUSH));
  {
    Selected pen(solid.dc(), CreatePen(PS_SOLID, 1, kBlue));
    Ellipse(solid.dc(), 2, 2, 38, 28);
  }
  SelectObject(solid.dc(), old);
  old = SelectObject(dashed.dc(), GetStockObject(NULL_BRUSH));
  {
    Selected pen(dashed.dc(), CreatePen(PS_DASH, 1, kBlue));
    SetBkColor(dashed.dc(), kRed);
    Ellipse(dashed.dc(), 2, 2, 38, 28);
  }
  SelectObject(dashed.dc(), old);
  int ring = solid.Count(kBlue);
  EXPECT_EQ(dashed.Count(kBlue) + dashed.Count(kRed), ring) << "dashes and gaps cover the solid ring";
  // The pattern of 18 on and 6 off colours about three quarters of the ring; the loose bounds
  // allow for a last period cut short where the ring closes.
  EXPECT_GT(dashed.Count(kBlue), ring / 2) << "dashes are three times the gaps";
  EXPECT_GT(dashed.Count(kRed), ring / 8);
  // Equal totals could still hide displaced pixels. With each touched pixel also lying on the
  // solid ring, the two outlines are the same set.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (dashed.At(x, y) != kWhite) {
        ASSERT_EQ(solid.At(x, y), kBlue) << x << ", " << y;
      }
    }
  }
}

TEST(HostPenStylesTest, StyledPensReplayFromAMetafile) {
  const uint32_t user[] = {5, 2};
  // Used for both the canvas and the recording, so the two get identical calls. The pens are
  // deleted before the metafile is played, so playback has to rebuild them from what was recorded.
  auto draw = [&](HDC dc) {
    LOGBRUSH lb{BS_SOLID, kRed, 0};
    HPEN dash = CreatePen(PS_DASHDOT, 1, kBlue);
    HPEN custom = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 2, &lb, 2, user);
    HGDIOBJ old = SelectObject(dc, dash);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 50, 3);
    SelectObject(dc, custom);
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 50, 10);
    SelectObject(dc, old);
    DeleteObject(dash);
    DeleteObject(custom);
  };
  TestCanvas direct(50, 14), played(50, 14);
  draw(direct.dc());
  HDC screen = GetDC(nullptr);
  // The frame is in hundredths of a millimetre. At 320 mm for 1920 pixels, 50 pixels come to
  // 833.3, cut to 833, a little under 50 pixels; the added 1 makes up for the cut, so that playing
  // into 50 by 14 keeps the scale.
  RECT frame{0, 0, 50 * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES) + 1,
             14 * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES) + 1};
  ReleaseDC(nullptr, screen);
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  draw(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  RECT place{0, 0, 50, 14};
  PlayEnhMetaFile(played.dc(), mf, &place);
  EXPECT_TRUE(direct.SameAs(played)) << direct.Picture(kBlue, 0, 0, 50, 14) << played.Picture(kBlue, 0, 0, 50, 14);
  // Two blank canvases would also be the same, so this makes sure something was drawn.
  EXPECT_GT(direct.Count(kRed), 40);
  DeleteEnhMetaFile(mf);
}

TEST(HostPenStylesTest, ShapesFarLargerThanTheDeviceDrawOnlyWhatItShows) {
  TestCanvas c(30, 30);
  // Twice this still fits 32 bits, but products of such lengths do not.
  constexpr int kFar = 100000000;
  SetBkMode(c.dc(), TRANSPARENT);
  {
    Selected pen(c.dc(), CreatePen(PS_DOT, 1, kBlue));
    MoveToEx(c.dc(), -kFar, 5, nullptr);
    LineTo(c.dc(), kFar, 5);
  }
  // 30 pixels hold five whole periods of 6, so 15 are blue wherever in the pattern the canvas
  // begins.
  EXPECT_EQ(c.Count(kBlue, 0, 5, 30, 6), 15) << "the dots keep their step across the far part";
  {
    LOGBRUSH lb{BS_SOLID, kRed, 0};
    Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr));
    MoveToEx(c.dc(), 10, -kFar, nullptr);
    LineTo(c.dc(), 10, kFar);
  }
  EXPECT_GT(c.Count(kRed, 9, 0, 12, 30), 30);
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  // No outline, so the red that covers the canvas comes from the brush alone.
  HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  const POINT huge[] = {{-kFar, -kFar}, {kFar, -kFar}, {0, kFar}};
  Polygon(c.dc(), huge, 3);
  Ellipse(c.dc(), -kFar, -kFar, kFar, kFar);
  SelectObject(c.dc(), old);
  EXPECT_EQ(c.Count(kRed), 30 * 30);
}

}  // namespace
