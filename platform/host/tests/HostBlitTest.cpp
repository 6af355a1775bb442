/*
 * Copies pixels between small canvases with known colours and checks single pixels or counts of
 * one colour afterwards. The early tests cover plain copies, clipping and raster operations; later
 * ones cover monochrome conversion, stretching, overlap and device-independent bits sent whole or
 * in bands. Expected values are worked out by hand or taken from a second canvas painted another
 * way, and the counts also catch pixels drawn where none belong.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/tests/GdiTestSupport.h"

namespace {

// A 4 x 4 picture of distinct colours at 1, 1 of the canvas.
void Paint(TestCanvas& c) {
  // Red grows with the column and green with the row, in steps of 60, so each pixel names its own
  // place and a shifted copy shows. The largest value, 180, fits a byte.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(c.dc(), 1 + x, 1 + y, RGB(uint8_t(x * 60), uint8_t(y * 60), 0x33));
}

TEST(HostBlitTest, SourceCopyMovesThePixelsAndTheClipHolds) {
  TestCanvas source(8, 8), target(12, 12, kBlue);
  Paint(source);
  EXPECT_TRUE(BitBlt(target.dc(), 5, 6, 4, 4, source.dc(), 1, 1, SRCCOPY));
  EXPECT_EQ(target.At(5, 6), RGB(0, 0, 0x33));
  // The picture's last pixel, source 4, 4, lands at 5 + 3, 6 + 3; the next one along the diagonal
  // must stay blue.
  EXPECT_EQ(target.At(8, 9), RGB(180, 180, 0x33));
  EXPECT_EQ(target.At(9, 9), kBlue);
  target.Clear(kBlue);
  IntersectClipRect(target.dc(), 0, 0, 6, 12);
  BitBlt(target.dc(), 5, 6, 4, 4, source.dc(), 1, 1, SRCCOPY);
  // The clip stops before column 6, so of the copied columns 5 to 8 only column 5 is drawn: four
  // pixels out of 12 * 12.
  EXPECT_EQ(target.Count(kBlue), 144 - 4);
}

// A destination reaching far beyond the device: its far corner overflowed an int (and mirrored the
// copy to the left of its origin); within the drawing plane it stretches rightwards from the origin.
TEST(HostBlitTest, ADestinationOfTheLargestWidthStretchesFromItsOrigin) {
  TestCanvas source(4, 4, kBlue), target(20, 20);
  const COLORREF white = RGB(255, 255, 255);
  // The far edge would be 5 + 2147483645 = 2147483650, three more than an int can hold.
  EXPECT_TRUE(StretchBlt(target.dc(), 5, 5, INT32_MAX - 2, 4, source.dc(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(target.At(2, 6), white) << "left of the origin";
  EXPECT_EQ(target.At(10, 6), kBlue);
  EXPECT_EQ(target.At(19, 8), kBlue);
  EXPECT_EQ(target.At(10, 12), white) << "below the rectangle";
}

TEST(HostBlitTest, RasterOperationsCombineSourcePatternAndDestination) {
  struct Case {
    uint32_t rop;
    COLORREF expected;
  };
  // The bits of the three colours overlap in different ways, so each operation in the table gives
  // its own result. SRCERASE, for instance, is S and not D: in red 0x33 & 0xF0 = 0x30.
  const COLORREF d = RGB(0x0F, 0xF0, 0x55), s = RGB(0x33, 0x33, 0xFF), p = RGB(0x81, 0x18, 0x00);
  const Case cases[] = {
      {SRCCOPY, s},
      {SRCPAINT, RGB(0x3F, 0xF3, 0xFF)},
      {SRCAND, RGB(0x03, 0x30, 0x55)},
      {SRCINVERT, RGB(0x3C, 0xC3, 0xAA)},
      {SRCERASE, RGB(0x30, 0x03, 0xAA)},
      {NOTSRCCOPY, RGB(0xCC, 0xCC, 0x00)},
      {NOTSRCERASE, RGB(0xC0, 0x0C, 0x00)},
      {MERGEPAINT, RGB(0xCF, 0xFC, 0x55)},
      {PATCOPY, p},
      {PATINVERT, RGB(0x8E, 0xE8, 0x55)},
      {DSTINVERT, RGB(0xF0, 0x0F, 0xAA)},
      {0x00E20746, RGB(0x0F ^ (0x33 & (0x81 ^ 0x0F)), 0xF0 ^ (0x33 & (0x18 ^ 0xF0)), 0x55 ^ (0xFF & 0x55))},  // D xor (S and (P xor D))
  };
  TestCanvas source(4, 4, s);
  for (const Case& k : cases) {
    // A new target for each case, because the operations read the destination and must start from
    // d.
    TestCanvas target(4, 4, d);
    Selected brush(target.dc(), CreateSolidBrush(p));
    BitBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, k.rop);
    EXPECT_EQ(target.At(2, 2), k.expected) << std::hex << k.rop << " gave " << target.At(2, 2);
  }
}

TEST(HostBlitTest, ExclusiveOrTwiceRestoresTheDestination) {
  TestCanvas source(8, 8), target(8, 8, RGB(12, 34, 56)), before(8, 8, RGB(12, 34, 56));
  Paint(source);
  BitBlt(target.dc(), 0, 0, 8, 8, source.dc(), 0, 0, SRCINVERT);
  // Without this check a copy that did nothing would also pass the one below.
  EXPECT_FALSE(target.SameAs(before));
  BitBlt(target.dc(), 0, 0, 8, 8, source.dc(), 0, 0, SRCINVERT);
  EXPECT_TRUE(target.SameAs(before));
}

TEST(HostBlitTest, MonochromeSourcesTakeTheDestinationsColours) {
  // Rows of CreateBitmap bits are padded to 16 bits, so each row takes two bytes here. The highest
  // bit is the leftmost pixel: 0x80 makes 0, 0 white and 0x40 makes 1, 1 white.
  const uint8_t rows[4] = {0x80, 0, 0x40, 0};  // 1 = white
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
  HDC monoDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  TestCanvas target(2, 2);
  SetTextColor(target.dc(), kRed);
  SetBkColor(target.dc(), kBlue);
  BitBlt(target.dc(), 0, 0, 2, 2, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), kBlue) << "white: the background colour";
  EXPECT_EQ(target.At(1, 0), kRed) << "black: the text colour";
  EXPECT_EQ(target.At(1, 1), kBlue);
  // A colour source onto a monochrome bitmap: its background colour becomes white.
  TestCanvas colour(2, 2, kRed);
  SetPixel(colour.dc(), 0, 1, kBlue);
  // In this direction the source context's background colour decides, whereas the copy above used
  // the colours of the target.
  SetBkColor(colour.dc(), kRed);
  BitBlt(monoDc, 0, 0, 2, 2, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(monoDc, 0, 1), kBlack);
  SelectObject(monoDc, old);
  DeleteObject(mono);
  DeleteDC(monoDc);
}

TEST(HostBlitTest, CompatibleBitmapsOfAFreshMemoryContextAreMonochrome) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A new memory context holds a one-bit bitmap until another is selected, and the compatible
  // bitmap takes its depth from that.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  BITMAP info;
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteObject(bitmap);
  HDC screen = GetDC(nullptr);
  bitmap = CreateCompatibleBitmap(screen, 4, 4);
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  DeleteDC(dc);
}

TEST(HostBlitTest, StretchingTakesTheNearestSourcePixel) {
  TestCanvas source(8, 8), target(16, 16, kBlue);
  Paint(source);
  // Each source pixel covers two by two target pixels: target 3, 5 takes source 1 + 3 / 2, 1 + 5 /
  // 2, which is 2, 3.
  StretchBlt(target.dc(), 0, 0, 8, 8, source.dc(), 1, 1, 4, 4, SRCCOPY);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(target.At(x, y), source.At(1 + x / 2, 1 + y / 2)) << x << "," << y;
  // From 5 with width -4 the source covers columns 4 down to 1, so target column 8 takes column 4
  // and column 11 takes column 1.
  StretchBlt(target.dc(), 8, 8, 4, 4, source.dc(), 5, 1, -4, 4, SRCCOPY);
  EXPECT_EQ(target.At(8, 8), source.At(4, 1)) << "a negative width mirrors";
  EXPECT_EQ(target.At(11, 8), source.At(1, 1));
}

TEST(HostBlitTest, OverlappingCopiesWithinOneBitmapReadTheOriginal) {
  TestCanvas c(10, 1);
  for (int x = 0; x < 10; ++x) SetPixel(c.dc(), x, 0, RGB(uint8_t(x), 0, 0));
  // Source and destination share columns 2 to 7. A plain left-to-right copy would read pixels it
  // had already overwritten: column 4 would get 0 instead of 2.
  BitBlt(c.dc(), 2, 0, 8, 1, c.dc(), 0, 0, SRCCOPY);
  for (int x = 2; x < 10; ++x) EXPECT_EQ(c.At(x, 0), RGB(uint8_t(x - 2), 0, 0));
}

TEST(HostBlitTest, DibBitsAreDrawnUpsideDownWhenTheHeightIsPositive) {
  TestCanvas c(3, 2, kWhite);
  uint32_t pixels[6] = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x000000FF, 0x000000FF, 0x000000FF};  // bottom row first
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 3, 2, 0, 0, 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(c.At(0, 0), kBlue);
  EXPECT_EQ(c.At(0, 1), kRed);
}

// Eight rows of two pixels, row r in the colour (r * 30, 0, 0); the bits of rows [from, to).
std::vector<uint32_t> Rows(int from, int to) {
  std::vector<uint32_t> pixels;
  // The shift puts the value in the red byte of a 0x00RRGGBB pixel; row 7 gives 210, which still
  // fits.
  for (int r = from; r < to; ++r) pixels.insert(pixels.end(), 2, uint32_t(r * 30) << 16);
  return pixels;
}

TEST(HostBlitTest, DibBitsGoToTheDeviceInBandsOfScanLines) {
  struct Case {
    int height;  // of the whole image: negative, top-down
    int sourceY, rows;
  };
  const Case kCases[] = {{8, 0, 8}, {8, 2, 4}, {-8, 0, 8}, {-8, 3, 4}};
  for (const Case& k : kCases) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 2, k.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    TestCanvas whole(2, 8), banded(2, 8);
    std::vector<uint32_t> all = Rows(0, 8);
    // One call with all eight scan lines sets the picture the bands have to reproduce.
    SetDIBitsToDevice(whole.dc(), 0, 0, 2, uint32_t(k.rows), 0, k.sourceY, 0, 8, all.data(), &info, DIB_RGB_COLORS);
    // The same image in three bands, each call given only its band's rows.
    const int bands[][2] = {{0, 3}, {3, 5}, {5, 8}};
    for (const auto& band : bands) {
      std::vector<uint32_t> bits = Rows(band[0], band[1]);
      // The rectangles stay the same in each call and only the first scan and the line count
      // change. The result counts the lines given, not those drawn: with height 8 and rows 2 to 5
      // wanted, the band 0 to 2 shows only scan 2 but still returns 3.
      EXPECT_EQ(SetDIBitsToDevice(banded.dc(), 0, 0, 2, uint32_t(k.rows), 0, k.sourceY, uint32_t(band[0]),
                                  uint32_t(band[1] - band[0]), bits.data(), &info, DIB_RGB_COLORS),
                band[1] - band[0]);
    }
    EXPECT_TRUE(whole.SameAs(banded)) << "height " << k.height << ", from " << k.sourceY;
    // Two pixels for each row left out. Row 0 is black, so no drawn row can be taken for white.
    EXPECT_EQ(whole.Count(kWhite), 2 * (8 - k.rows)) << "height " << k.height << ", from " << k.sourceY;
  }
  // Bottom-up: scan 0 is the bottom row, so the source's lowest row lands at the destination's bottom.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 2, 8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  TestCanvas c(2, 8);
  std::vector<uint32_t> band = Rows(2, 4);
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 2, 8, 0, 0, 2, 2, band.data(), &info, DIB_RGB_COLORS), 2);
  // Scan 2 of eight lies at 7 - 2 = 5 from the top with red 2 * 30 = 60; scan 3 is one row higher
  // with 90.
  EXPECT_EQ(c.At(0, 5), RGB(60, 0, 0));
  EXPECT_EQ(c.At(0, 4), RGB(90, 0, 0));
  EXPECT_EQ(c.Count(kWhite), 12) << "only the band's rows are drawn";
  // The last scan is 7, so a band starting at 8 has nothing to give and returns 0.
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 2, 8, 0, 0, 8, 1, band.data(), &info, DIB_RGB_COLORS), 0)
      << "a band past the image";
}

}  // namespace
