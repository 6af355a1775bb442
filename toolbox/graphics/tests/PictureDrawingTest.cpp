/*
 * Draws into offscreen painters, takes the result as a PICT, and plays it back to compare pixels;
 * hand-built PICTs, metafiles and the conversions between the two are tested the same way. The
 * walker helpers check structure apart from pixels: a picture whose records are all stepped over
 * correctly has its end opcode in its last two bytes. Playback goes either through PictPlayer
 * directly or through EmfFromPict and the system's metafile player. Targets are mostly cleared to
 * white first, so a white pixel means that nothing was drawn there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostGdi.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/PictureScenes.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/PictureConversions.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPictParser.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/graphics/VQTimeData.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Where the walker finds the end opcode: the whole picture stepped over consistently.
int32_t EndOffset(const VPictData& pict) {
  TbHandle h = pict.GetHandle();
  VPtrStream stream(*h, TbGetHandleSize(h));
  VPictParser parser(&stream, false);
  // The -2 keeps a parser that could not open apart from the -1 of a search that found nothing;
  // neither can equal a real offset.
  if (parser.Open() != 0) return -2;
  return parser.FindOpcode(kPictOpEnd);
}

bool HoldsOpcode(const VPictData& pict, uint16_t opcode) {
  TbHandle h = pict.GetHandle();
  VPtrStream stream(*h, TbGetHandleSize(h));
  VPictParser parser(&stream, false);
  parser.Open();
  // FindAnyOpcode searches from the first opcode, so the answer does not depend on an earlier
  // search.
  return parser.FindAnyOpcode(&opcode, 1);
}

TEST(OffscreenPicture, ThePictureOfAColourBitmapDrawsItsPixelsBack) {
  VOffscreenPainter source(32, 24, 32);
  DrawScene(source.GetDC(), 32, 24);
  std::unique_ptr<VPictData> pict(source.GetPicture());
  ASSERT_NE(pict, nullptr);
  EXPECT_EQ(pict->GetWidth(), 32);
  EXPECT_EQ(pict->GetHeight(), 24);
  EXPECT_TRUE(HoldsOpcode(*pict, kPictOpDirectBitsRect));
  // The end opcode is the last word of the data. If the walker misjudged the length of the pixel
  // record, it would miss this offset.
  EXPECT_EQ(EndOffset(*pict), pict->GetDataSize() - 2);

  HENHMETAFILE metafile = EmfFromPict(pict->GetHandle());
  ASSERT_NE(metafile, nullptr);
  VOffscreenPainter target(32, 24, 32);
  Clear(target.GetDC(), 32, 24);
  RECT all{0, 0, 32, 24};
  PlayEnhMetaFile(target.GetDC(), metafile, &all);
  // Playing has already put the pixels into the target, so the metafile can go before they are
  // compared.
  DeleteEnhMetaFile(metafile);
  EXPECT_EQ(PixelsOf(target.GetDC(), 32, 24), PixelsOf(source.GetDC(), 32, 24));
}

TEST(OffscreenPicture, PackedLengthsWidenOnceRowsPass250Bytes) {
  // At four bytes a pixel, 62 pixels make rows of 248 bytes and 63 make 252, one on each side of
  // the limit. A reader and a writer that disagree on the width of the count would lose the end
  // opcode.
  for (int32_t width : {62, 63}) {
    VOffscreenPainter painter(width, 3, 32);
    DrawScene(painter.GetDC(), width, 3);
    std::unique_ptr<VPictData> pict(painter.GetPicture());
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(EndOffset(*pict), pict->GetDataSize() - 2) << "width " << width;
  }
}

// Rows up to the format's row bytes (15 bits beside the flag) make one pixel record; wider ones
// are written in bands of columns. Every width the frame holds draws back to its far end, the
// seams between bands included.
TEST(OffscreenPicture, EveryWidthTheFrameHoldsDrawsBackToItsFarEnd) {
  struct Case {
    int32_t depth, width;
  };
  // The widths sit on both sides of the limits. At 32 bits, 8191 pixels take 32764 bytes and still
  // fit in 15 bits, while 8192 take 32768 and do not; 4095 and 4096 do the same around 16384
  // bytes. At 16 bits, 16383 pixels take 32766 bytes and 16400 take 32800. A width of 32767 is the
  // largest a signed 16-bit frame coordinate can hold.
  const Case kCases[] = {{32, 4095}, {32, 4096}, {32, 8191}, {32, 8192}, {32, 20000},
                         {16, 16383}, {16, 16400}, {8, 32766}, {8, 32767}};
  for (const Case& c : kCases) {
    int32_t width = c.width;
    std::string name = std::to_string(c.depth) + " bits, " + std::to_string(width) + " wide";
    VOffscreenPainter painter(width, 2, c.depth);
    HDC dc = painter.GetDC();
    ASSERT_NE(painter.GetBitmap(), nullptr) << name;
    RECT all{0, 0, width, 2};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The last three columns are black and the one before them stays white, so a shift of a single
    // pixel at the far end fails one of the two checks on it.
    RECT end{width - 3, 0, width, 2};
    FillRect(dc, &end, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The first mark is one column over both rows. The second covers columns 8180 to 8199, across
    // the 8191/8192 limit, in the top row alone, so rows mixed up at a seam show as well. Where
    // the bitmap is narrower, GDI clips the fills.
    RECT seams[2] = {{4000, 0, 4001, 2}, {8180, 0, 8200, 1}};
    for (const RECT& seam : seams) FillRect(dc, &seam, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    std::unique_ptr<VPictData> pict(painter.GetPicture());
    ASSERT_NE(pict, nullptr) << name;
    EXPECT_EQ(pict->GetWidth(), width) << name;
    EXPECT_EQ(EndOffset(*pict), pict->GetDataSize() - 2) << name << ": the walker steps over every record";
    VOffscreenPainter target(width, 2, 32);
    Clear(target.GetDC(), width, 2);
    PictPlayer player(target.GetDC(), RECT{0, 0, width, 2});
    ASSERT_TRUE(player.Play(reinterpret_cast<const uint8_t*>(*pict->GetHandle()), pict->GetDataSize()));
    HDC shown = target.GetDC();
    EXPECT_EQ(GetPixel(shown, width - 1, 1), RGB(0, 0, 0)) << name;
    EXPECT_EQ(GetPixel(shown, width - 4, 1), kWhite) << name;
    for (int32_t x : {3999, 4000, 4001, 8179, 8180, 8191, 8192, 8199, 8200}) {
      // From width - 3 on, the black end block or the outside of the picture would answer instead
      // of the marks. At a width of 8192 the probes therefore stop after 8180.
      if (x >= width - 3) continue;
      EXPECT_EQ(GetPixel(shown, x, 0), (x == 4000 || (x >= 8180 && x < 8200)) ? RGB(0, 0, 0) : kWhite)
          << name << " at " << x;
      // The bottom row has only the single column at 4000; the wide mark must not reach it.
      EXPECT_EQ(GetPixel(shown, x, 1), x == 4000 ? RGB(0, 0, 0) : kWhite) << name << " at " << x << ", 1";
    }
  }
}

// Indexed painters take the system's default colour table of their depth: what they draw in its
// colours comes out in those colours, not in black.
TEST(OffscreenPicture, IndexedDepthsDrawInTheirDefaultColours) {
  struct Case {
    int32_t depth;
    COLORREF drawn, shown;
  };
  // A colour the table lacks comes out as a near entry: at 2 bits, 0xB0 is shown as 0xAC and 0x50
  // as 0x55. The other rows use colours that must come back unchanged.
  const Case kCases[] = {
      {2, RGB(255, 255, 255), RGB(255, 255, 255)}, {2, RGB(0xB0, 0xB0, 0xB0), RGB(0xAC, 0xAC, 0xAC)},
      {2, RGB(0x50, 0x50, 0x50), RGB(0x55, 0x55, 0x55)}, {4, RGB(255, 255, 255), RGB(255, 255, 255)},
      {4, RGB(0xDD, 0x08, 0x06), RGB(0xDD, 0x08, 0x06)}, {4, RGB(0, 0, 0xD4), RGB(0, 0, 0xD4)},
      {4, RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80)}, {8, RGB(255, 0, 0), RGB(255, 0, 0)},
      {8, RGB(0x33, 0x99, 0xCC), RGB(0x33, 0x99, 0xCC)}, {8, RGB(0xEE, 0, 0), RGB(0xEE, 0, 0)},
      {8, RGB(0x11, 0x11, 0x11), RGB(0x11, 0x11, 0x11)}, {8, RGB(255, 255, 255), RGB(255, 255, 255)},
  };
  for (const Case& c : kCases) {
    VOffscreenPainter painter(8, 4, c.depth);
    HDC dc = painter.GetDC();
    ASSERT_NE(painter.GetBitmap(), nullptr) << c.depth;
    RECT all{0, 0, 8, 4};
    HBRUSH brush = CreateSolidBrush(c.drawn);
    FillRect(dc, &all, brush);
    // FillRect takes the brush as an argument and never leaves it selected, so it can be deleted
    // at once.
    DeleteObject(brush);
    std::unique_ptr<VPictData> pict(painter.GetPicture());
    ASSERT_NE(pict, nullptr) << c.depth;
    // This target is not cleared, because the picture covers all of it.
    VOffscreenPainter target(8, 4, 32);
    PictPlayer player(target.GetDC(), all);
    ASSERT_TRUE(player.Play(reinterpret_cast<const uint8_t*>(*pict->GetHandle()), pict->GetDataSize()));
    EXPECT_EQ(GetPixel(target.GetDC(), 3, 2), c.shown) << c.depth << " bits, drawn in " << std::hex << c.drawn;
  }
}

TEST(OffscreenPicture, IndexedDepthsWritePackedOrPlainRows) {
  // Eight pixels need 1, 2, 4 and 8 bytes a row at these depths, before any padding. The same
  // opcode serves rows too short to pack and packed ones, so the walker has to tell them apart by
  // their row bytes to reach the end.
  for (int32_t depth : {1, 2, 4, 8}) {
    VOffscreenPainter painter(8, 4, depth);
    ASSERT_NE(painter.GetBitmap(), nullptr) << depth;
    std::unique_ptr<VPictData> pict(painter.GetPicture());
    ASSERT_NE(pict, nullptr) << depth;
    EXPECT_TRUE(HoldsOpcode(*pict, kPictOpPackBitsRect)) << depth;
    EXPECT_EQ(EndOffset(*pict), pict->GetDataSize() - 2) << depth;
  }
}

TEST(OffscreenPicture, AOneBitPictureKeepsWhatWasDrawn) {
  VOffscreenPainter painter(16, 8, 1);
  HDC dc = painter.GetDC();
  Clear(dc, 16, 8);
  // The right and bottom edges are excluded: columns 4 to 8 by rows 2 to 5 make 5 x 4 = 20 black
  // pixels, the count expected below.
  RECT block{4, 2, 9, 6};
  FillRect(dc, &block, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  std::unique_ptr<VPictData> pict(painter.GetPicture());
  ASSERT_NE(pict, nullptr);
  HENHMETAFILE metafile = EmfFromPict(pict->GetHandle());
  ASSERT_NE(metafile, nullptr);
  VOffscreenPainter target(16, 8, 32);
  Clear(target.GetDC(), 16, 8);
  RECT all{0, 0, 16, 8};
  PlayEnhMetaFile(target.GetDC(), metafile, &all);
  DeleteEnhMetaFile(metafile);
  int32_t black = 0;
  for (COLORREF c : PixelsOf(target.GetDC(), 16, 8)) black += c == RGB(0, 0, 0);
  EXPECT_EQ(black, 20);
  EXPECT_EQ(GetPixel(target.GetDC(), 4, 2), RGB(0, 0, 0));
}

// An icon becomes the picture of itself drawn over white: its transparent pixels come out white.
TEST(OffscreenPicture, AnIconIsPicturedOverWhite) {
  // Rows of a bitmap made by CreateBitmap are aligned to 16 bits, hence the zero byte after each.
  // The bits 0011 of 0x30 mark the two right pixels of four.
  const uint8_t maskRows[4] = {0x30, 0, 0x30, 0};  // the right half transparent
  // These are 32-bit pixels with red in the third byte, so 0xFF0000 is red here, whereas a
  // COLORREF of that value would be blue.
  const uint32_t pixels[8] = {0xFF0000, 0xFF0000, 0, 0, 0xFF0000, 0xFF0000, 0, 0xFFFFFF};
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, maskRows);
  HBITMAP image = CreateBitmap(4, 2, 1, 32, pixels);
  ICONINFO info{true, 0, 0, mask, image};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so the originals are deleted whether or not it
  // succeeds.
  DeleteObject(mask);
  DeleteObject(image);
  ASSERT_NE(icon, nullptr);
  VOffscreenPainter painter(4, 2, 32);
  RECT all{0, 0, 4, 2};
  // The painter starts out black, so the white expected behind the icon has to come from the
  // conversion and not from what the buffer held.
  FillRect(painter.GetDC(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The caller owns the returned handle and disposes of it, here only after the player has read
  // its bytes.
  TbHandle picture = painter.IconToPictureHandle(icon);
  DestroyIcon(icon);
  ASSERT_NE(picture, nullptr);
  VOffscreenPainter target(4, 2, 32);
  Clear(target.GetDC(), 4, 2);
  PictPlayer player(target.GetDC(), all);
  ASSERT_TRUE(player.Play(reinterpret_cast<const uint8_t*>(*picture), TbGetHandleSize(picture)));
  TbDisposeHandle(picture);
  // The last pixel is transparent but white in the image. The mask keeps the white background, and
  // combining it with the image by exclusive or inverts it to black; the other transparent pixels
  // are 0 and leave the white as it is.
  const COLORREF expected[8] = {kRed, kRed, kWhite, kWhite, kRed, kRed, kWhite, RGB(0, 0, 0)};
  std::vector<COLORREF> shown = PixelsOf(target.GetDC(), 4, 2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(shown[size_t(i)], expected[i]) << "pixel " << i % 4 << ", " << i / 4;
  EXPECT_EQ(painter.IconToPictureHandle(nullptr), nullptr);
}

// The painter can still be constructed with such a depth and keeps its size, so callers have to
// test the bitmap or the picture for null.
TEST(OffscreenPicture, AnUnsupportedDepthHasNoBitmapAndNoPicture) {
  VOffscreenPainter painter(8, 8, 7);
  EXPECT_EQ(painter.GetBitmap(), nullptr);
  EXPECT_EQ(painter.GetPicture(), nullptr);
  EXPECT_EQ(painter.GetBufferWidth(), 8);
}

// A picture of QuickDraw shapes, as other programs write them.
TEST(PictPlayer, DrawsQuickDrawShapesInTheirColoursAndClip) {
  // Heights come before widths and vertical coordinates before horizontal ones: this frame is 20
  // rows by 40 columns, and rectangles are written top, left, bottom, right.
  PictBuilder pict(20, 40);
  pict.Word(0x0001).Word(10).Word(0).Word(0).Word(20).Word(30);  // clip to 30 wide
  pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0);                 // red
  // The rectangle covers rows 2 to 9 and columns 2 to 35, and the clip cuts it after column 29.
  // The probes at (29, 9) and (30, 5) sit on either side of that cut.
  pict.Word(0x0031).Word(2).Word(2).Word(10).Word(36);            // paint rect, past the clip
  pict.Word(0x001A).Word(0).Word(0).Word(0xFFFF);                 // blue
  // With the default pen of one pixel, the line inks row 15 alone, so row 16 must stay white.
  pict.Word(0x0020).Word(15).Word(0).Word(15).Word(10);           // line on row 15
  pict.End();
  VOffscreenPainter target(40, 20, 32);
  Clear(target.GetDC(), 40, 20);
  PictPlayer player(target.GetDC(), RECT{0, 0, 40, 20});
  ASSERT_TRUE(player.Play(pict.Data(), pict.Size()));
  HDC dc = target.GetDC();
  EXPECT_EQ(GetPixel(dc, 2, 2), kRed);
  EXPECT_EQ(GetPixel(dc, 29, 9), kRed);
  EXPECT_EQ(GetPixel(dc, 30, 5), kWhite) << "clipped";
  EXPECT_EQ(GetPixel(dc, 2, 10), kWhite);
  EXPECT_EQ(GetPixel(dc, 5, 15), kBlue);
  EXPECT_EQ(GetPixel(dc, 5, 16), kWhite);
}

// A line from far outside the frame: scaled four times, its steps times their distance pass what an
// int holds, and the part inside the destination still lands where the line runs.
TEST(PictPlayer, ALongLineScaledUpLandsOnItsCourse) {
  PictBuilder pict(10, 10);
  // At a scale of 4, the start lies 64000 device rows above the frame, and the square of such a
  // distance, about 4.1 billion, no longer fits in 32 bits. Column 5 becomes device columns 20 to
  // 23, which is why the probes use 21, and the line's last row 5 becomes rows 20 to 23.
  pict.Word(0x0020).Word(uint16_t(-16000)).Word(5).Word(5).Word(5).End();  // v, h to v, h
  VOffscreenPainter target(40, 40, 32);
  Clear(target.GetDC(), 40, 40);
  PictPlayer player(target.GetDC(), RECT{0, 0, 40, 40});
  ASSERT_TRUE(player.Play(pict.Data(), pict.Size()));
  EXPECT_EQ(GetPixel(target.GetDC(), 21, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(target.GetDC(), 21, 20), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(target.GetDC(), 21, 30), kWhite) << "past the line's end";
  EXPECT_EQ(GetPixel(target.GetDC(), 10, 10), kWhite) << "beside the line";
}

// Shapes of the whole 16-bit plane in a picture of one pixel, drawn 400 times larger: they are
// millions of rows tall on the device, yet only the destination's rows are made. Filled, they
// cover it; framed, their edges lie far outside and nothing shows, not even where they were cut.
TEST(PictPlayer, ShapesScaledFarBeyondTheDestinationCostOnlyItsRows) {
  // Each side is 64000 units long, or 25.6 million device pixels at a scale of 400.
  auto plane = [](PictBuilder& p) { p.Word(uint16_t(-32000)).Word(uint16_t(-32000)).Word(32000).Word(32000); };
  auto triangle = [&](PictBuilder& p) {
    // The polygon's size counts itself: 2 bytes for the size, 8 for the bounds and 4 for each of
    // the three points, 22 in all. The apex is at the top centre and the base at the bottom, so at
    // the height of the frame the triangle still reaches about 16000 units to either side and
    // covers it.
    p.Word(2 + 8 + 3 * 4);
    plane(p);
    p.Word(uint16_t(-32000)).Word(0).Word(32000).Word(uint16_t(-32000)).Word(32000).Word(32000);
  };
  struct Case {
    const char* what;
    uint16_t oval, roundRect, polygon;
    COLORREF centre;
  };
  const Case kCases[] = {{"painted", 0x0051, 0x0041, 0x0071, RGB(0, 0, 0)}, {"framed", 0x0050, 0x0040, 0x0070, kWhite}};
  for (const Case& c : kCases) {
    PictBuilder pict(1, 1);
    // The pen makes framed edges 3 units thick, 1200 device pixels, yet they stay thousands of
    // units away from the one-pixel frame.
    pict.Word(0x0007).Word(3).Word(3);  // pen size
    pict.Word(0x000B).Word(4000).Word(4000);  // oval size
    pict.Word(c.oval);
    plane(pict);
    pict.Word(c.roundRect);
    plane(pict);
    pict.Word(c.polygon);
    triangle(pict);
    pict.End();
    VOffscreenPainter target(400, 400, 32);
    Clear(target.GetDC(), 400, 400);
    PictPlayer player(target.GetDC(), RECT{0, 0, 400, 400});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(player.Play(pict.Data(), pict.Size())) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << c.what;
    // The corners are probed as well as the centre, since an edge wrongly drawn where a shape was
    // cut would run along the border of the destination.
    for (POINT p : {POINT{200, 200}, POINT{0, 0}, POINT{399, 0}, POINT{0, 399}, POINT{399, 399}})
      EXPECT_EQ(GetPixel(target.GetDC(), p.x, p.y), c.centre) << c.what << " at " << p.x << ", " << p.y;
  }
}

// An opcode of the reserved range carries a 32-bit length: the largest, added to the position,
// overflowed an int and sent the next reads before the picture's bytes.
TEST(PictPlayer, AReservedOpcodeOfTheLargestLengthEndsThePicture) {
  PictBuilder pict(10, 10);
  // The rectangle after the reserved opcode would cover the probed pixel (2, 2) if the player
  // resumed behind the bad length.
  pict.Word(0x8100).Long(0x7FFFFFFF).Word(0x0031).Word(0).Word(0).Word(5).Word(5).End();
  VOffscreenPainter target(10, 10, 32);
  Clear(target.GetDC(), 10, 10);
  PictPlayer player(target.GetDC(), RECT{0, 0, 10, 10});
  // The result is left unchecked; the test requires only that nothing more is drawn.
  player.Play(pict.Data(), pict.Size());
  EXPECT_EQ(GetPixel(target.GetDC(), 2, 2), kWhite) << "nothing after the opcode is drawn";
}

TEST(PictPlayer, DrawsTextAtItsBaseline) {
  PictBuilder pict(30, 60);
  pict.Word(0x0003).Word(21);  // Helvetica
  pict.Word(0x000D).Word(12);
  // The text's position is written vertical first: the baseline is at row 20 and the pen starts at
  // column 4.
  pict.Word(0x0028).Word(20).Word(4).Text("Mop").PadToEven().End();
  VOffscreenPainter target(60, 30, 32);
  Clear(target.GetDC(), 60, 30);
  PictPlayer player(target.GetDC(), RECT{0, 0, 60, 30});
  ASSERT_TRUE(player.Play(pict.Data(), pict.Size()));
  int32_t inked = 0;
  int32_t below = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 60; ++x)
      if (GetPixel(target.GetDC(), x, y) != kWhite) {
        ++inked;
        if (y > 20) ++below;
        // No ink may lie to the left of the pen's starting column.
        EXPECT_GE(x, 4);
      }
  // The bound is loose because the number of inked pixels depends on the font the system supplies.
  EXPECT_GT(inked, 20);
  EXPECT_GT(below, 0) << "the p descends below the baseline";
}

TEST(PictPlayer, ScalesTheFrameOntoTheDestination) {
  PictBuilder pict(10, 10);
  // Ten units map onto 40 pixels, so the edge at 5 lands on 20: pixel 19 is the last one painted
  // and 20 the first left white.
  pict.Word(0x0031).Word(0).Word(0).Word(5).Word(5).End();  // paint the top-left quarter
  VOffscreenPainter target(40, 40, 32);
  Clear(target.GetDC(), 40, 40);
  PictPlayer player(target.GetDC(), RECT{0, 0, 40, 40});
  ASSERT_TRUE(player.Play(pict.Data(), pict.Size()));
  EXPECT_EQ(GetPixel(target.GetDC(), 19, 19), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(target.GetDC(), 20, 20), kWhite);
}

TEST(PictPlayer, DamagedPicturesStopWithoutReadingPastTheirEnd) {
  PictBuilder good;
  good.Word(0x0031).Word(0).Word(0).Word(5).Word(5).End();
  VOffscreenPainter target(30, 20, 32);
  for (int32_t cut = 0; cut < good.Size(); ++cut) {
    // Every prefix, the empty one included, gets a buffer of exactly its own length, so a read
    // past the cut leaves the buffer instead of finding the rest of the picture.
    std::vector<uint8_t> bytes(good.Bytes().begin(), good.Bytes().begin() + cut);
    PictPlayer player(target.GetDC(), RECT{0, 0, 30, 20});
    player.Play(bytes.data(), cut);
  }
  PictBuilder huge;
  huge.DirectBits(0x009A, 1, 1, 8);
  std::vector<uint8_t> bytes = huge.Bytes();
  bytes[22] = 0x7F;  // bounds bottom far beyond the data
  PictPlayer player(target.GetDC(), RECT{0, 0, 30, 20});
  EXPECT_TRUE(player.Play(bytes.data(), int32_t(bytes.size())));
  // The destination is empty and eight bytes end inside the ten of the size word and frame, so
  // Play has to report failure.
  EXPECT_FALSE(PictPlayer(target.GetDC(), RECT{}).Play(good.Data(), 8));
}

TEST(VEmfData, TheStreamFormCarriesTheMetafileBits) {
  RECT frame{0, 0, 2000, 1000};
  // The frame is in hundredths of a millimetre, 20 by 10 mm. The description needs two closing
  // nulls; the literal's own terminator is the second.
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, "Test\0Picture\0");
  ASSERT_NE(recording, nullptr);
  Rectangle(recording, 1, 1, 10, 10);
  VEmfData value(CloseEnhMetaFile(recording), true);
  ASSERT_TRUE(value.HasData());
  EXPECT_GT(value.GetWidth(), 0);
  EXPECT_GT(value.GetHeight(), 0);
  EXPECT_EQ(value.GetImageKind(), kImageKindEmf);

  TbHandle h = nullptr;
  VHandleStream out(&h);
  ASSERT_EQ(out.OpenWriting(), 0);
  EXPECT_EQ(out.WriteObject(value, true), 0);
  out.CloseWriting(true);
  // Twelve bytes precede the metafile bits. The first four are the value type, which has to be
  // read before ReadImageValue takes over the stream.
  EXPECT_EQ(TbGetHandleSize(h), 12 + value.GetDataSize());

  VPtrStream in(*h, TbGetHandleSize(h));
  ASSERT_EQ(in.OpenReading(), 0);
  EXPECT_EQ(in.GetLong(), kValuePicture);
  std::unique_ptr<VImageData> back(ReadImageValue(in));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetImageKind(), kImageKindEmf);
  EXPECT_EQ(back->GetDataSize(), value.GetDataSize());
  EXPECT_EQ(back->GetWidth(), value.GetWidth());
  std::unique_ptr<VEmfData> clone(value.Clone());
  // The clone must hold a metafile handle of its own and not share the original's.
  EXPECT_NE(clone->GetMetafile(), value.GetMetafile());
  // The reading stream works on the handle's bytes directly, so the handle is disposed of only
  // after the last read.
  TbDisposeHandle(h);

  const uint8_t empty[] = {0, 0, 0, 0};
  VPtrStream zero(empty, 4);
  zero.OpenReading();
  VEmfData none;
  // A length of zero is no error; it leaves the value without data.
  EXPECT_EQ(none.ReadFromStream(zero, 0), 0);
  EXPECT_FALSE(none.HasData());
}

// Frames of a whole number of screen pixels, in hundredths of a millimetre, measure exactly that
// many pixels: the ceiling of the size must not add one.
TEST(VEmfData, AFrameOfWholePixelsMeasuresThatManyPixels) {
  HDC screen = GetDC(nullptr);
  const int32_t horzRes = GetDeviceCaps(screen, HORZRES), horzSize = GetDeviceCaps(screen, HORZSIZE) * 100;
  const int32_t vertRes = GetDeviceCaps(screen, VERTRES), vertSize = GetDeviceCaps(screen, VERTSIZE) * 100;
  ReleaseDC(nullptr, screen);
  int32_t checked = 0;
  for (int32_t pixels = 1; pixels <= horzRes && pixels <= vertRes; ++pixels) {
    // Only sizes that are exact in both directions count. On a screen 1920 pixels and 508 mm wide,
    // 24 pixels are exactly 24 * 50800 / 1920 = 635 units, while 25 would give 661.46 and be
    // skipped.
    if (int64_t(pixels) * horzSize % horzRes != 0 || int64_t(pixels) * vertSize % vertRes != 0) continue;
    RECT frame{0, 0, int32_t(int64_t(pixels) * horzSize / horzRes), int32_t(int64_t(pixels) * vertSize / vertRes)};
    HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    ASSERT_NE(recording, nullptr);
    VEmfData value(CloseEnhMetaFile(recording), true);
    EXPECT_EQ(value.GetWidth(), pixels) << "frame width " << frame.right;
    EXPECT_EQ(value.GetHeight(), pixels) << "frame height " << frame.bottom;
    ++checked;
  }
  // Without this check, a screen on which no size divides evenly would pass without having tested
  // anything.
  EXPECT_GT(checked, 0) << "no frame of whole pixels on this screen";
}

TEST(VQTimeData, AMetafileIsDrawnIntoAPictWithABigEndianHeader) {
  RECT frame{0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  // The integer division may cut the frame slightly short, so the checks below compare with the
  // size the metafile reports and not with 24 and 12.
  frame.right = 24 * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES);
  frame.bottom = 12 * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  ASSERT_NE(recording, nullptr);
  DrawScene(recording, 24, 12);
  VEmfData metafile(CloseEnhMetaFile(recording), true);
  ASSERT_TRUE(metafile.HasData());

  // The cast selects the constructor that converts from an image of any kind.
  VQTimeData value(static_cast<const VImageData&>(metafile));
  ASSERT_TRUE(value.HasData()) << "a metafile converts";
  EXPECT_EQ(value.GetWidth(), metafile.GetWidth());
  EXPECT_EQ(value.GetHeight(), metafile.GetHeight());
  const auto* bytes = reinterpret_cast<const uint8_t*>(*value.GetHandle());
  // The size word takes bytes 0 and 1, then come top, left, bottom and right, which puts the right
  // edge at bytes 8 and 9 and the version opcode at 10.
  EXPECT_EQ((bytes[8] << 8) | bytes[9], metafile.GetWidth()) << "the frame's right edge, big-endian";
  EXPECT_EQ((bytes[10] << 8) | bytes[11], 0x0011) << "the version opcode follows the header";

  VEmfData empty;
  VQTimeData none(static_cast<const VImageData&>(empty));
  EXPECT_FALSE(none.HasData());
}

}  // namespace
