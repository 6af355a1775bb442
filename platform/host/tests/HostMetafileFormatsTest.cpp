/*
 * Builds enhanced and Windows metafiles byte by byte, or records them, and checks them against the
 * public record layouts and by the pixels they draw. Hand-built bytes go through the Set functions
 * into a handle, which is played into a canvas and then deleted. Recordings go the other way, from
 * a device context to bytes that are walked record by record. DrawShapes supplies the larger scene
 * for the conversion to a Windows metafile and back, and for the runs with altered bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/tests/GdiTestSupport.h"
#include "platform/host/tests/MetafileBytes.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);

// Reads little-endian bytes one at a time, so the offset needs no alignment; the caller must make
// sure that four bytes are there.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// A reference device of 1000 x 1000 pixels on 100 x 100 mm: a pixel is 10 hundredths of a millimetre.
EmfBuilder Framed(int32_t l, int32_t t, int32_t r, int32_t b) { return EmfBuilder(l, t, r, b, 1000, 1000, 100, 100); }

HENHMETAFILE Adopt(const std::vector<uint8_t>& bits) { return SetEnhMetaFileBits(uint32_t(bits.size()), bits.data()); }

TEST(HostMetafileFormatsTest, AHandBuiltEnhancedMetafileDrawsItsFrameIntoTheRectangle) {
  // The frame starts at pixel (10, 20) of the reference device.
  EmfBuilder emf = Framed(100, 200, 500, 600);
  // Object numbers start at 1, as 0 is the metafile itself. The frame covers pixels 10 to 50
  // across and 20 to 60 down, so the rectangle's corner (10, 20) is the frame's corner.
  emf.Record(39, {1, 0, int32_t(kRed), 0})              // EMR_CREATEBRUSHINDIRECT, solid red
      .Record(37, {1})                                   // EMR_SELECTOBJECT
      .Record(37, {int32_t(0x80000008)})                 // the stock null pen
      .Record(43, {10, 20, 30, 40})                      // EMR_RECTANGLE
      .Record(38, {2, 0, 1, 0, int32_t(kBlue)})          // EMR_CREATEPEN
      .Record(37, {2});
  LeBytes line;
  // Bounds come first, then the point count, then 16-bit points. Row 59 is 39 rows below the
  // frame's top, and the line from 10 to 50 leaves out its end point, which gives 40 blue pixels
  // in the canvas's last row.
  line.I32s({10, 59, 49, 59}).U32(2).I16s({10, 59, 50, 59});
  emf.Raw(87, line);  // EMR_POLYLINE16
  HENHMETAFILE mf = Adopt(emf.Bytes());
  ASSERT_NE(mf, nullptr);
  TestCanvas c(40, 40);
  RECT place{0, 0, 40, 40};
  ASSERT_TRUE(PlayEnhMetaFile(c.dc(), mf, &place));
  // The box is 20 x 20, but without a pen its last row and column stay empty, so 19 x 19 are
  // filled.
  EXPECT_EQ(c.Count(kRed), 19 * 19) << c.Picture(kRed, 0, 0, 24, 24);
  EXPECT_EQ(c.At(0, 0), kRed) << "the frame's corner is the rectangle's";
  EXPECT_EQ(c.Count(kBlue, 0, 39, 40, 40), 40);
  TestCanvas twice(80, 80);
  RECT larger{0, 0, 80, 80};
  PlayEnhMetaFile(twice.dc(), mf, &larger);
  EXPECT_EQ(twice.BoundsNot(kWhite).right, 80);
  // At double size the box is 40 x 40 and loses one device pixel, not two: 39 x 39.
  EXPECT_EQ(twice.Count(kRed), 39 * 39) << "the interior without a pen is a device pixel smaller";
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileFormatsTest, AHandBuiltBitmapRecordIsStretchedOntoItsDestination) {
  EmfBuilder emf = Framed(0, 0, 200, 200);
  LeBytes body;
  // Offsets count from the record's start, including the 8 bytes of type and size: the fields end
  // at 80, the 40-byte bitmap header follows, and the pixels begin at 120. A row of two 24-bit
  // pixels takes 6 bytes and is padded to 8, so two rows take 16.
  body.I32s({0, 0, 19, 19, 0, 0, 0, 0, 2, 2})  // bounds, destination, source origin and size
      .U32(80).U32(40).U32(120).U32(16)        // bitmap info and bits: where and how large
      .U32(0).U32(0x00CC0020).I32s({20, 20})   // colours, SRCCOPY, destination size
      .U32(40).I32s({2, 2}).U16(1).U16(24).U32(0).U32(16).I32s({0, 0}).U32(0).U32(0);
  // Rows bottom-up in blue, green, red order: green and blue below, red and white above.
  const uint8_t rows[16] = {0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  body.b.insert(body.b.end(), rows, rows + 16);
  emf.Raw(81, body);  // EMR_STRETCHDIBITS
  HENHMETAFILE mf = Adopt(emf.Bytes());
  ASSERT_NE(mf, nullptr);
  TestCanvas c(20, 20);
  RECT place{0, 0, 20, 20};
  PlayEnhMetaFile(c.dc(), mf, &place);
  // Each of the four source pixels covers 10 x 10 of the canvas; a flipped row order or swapped
  // red and blue would change these counts.
  EXPECT_EQ(c.Count(kRed, 0, 0, 10, 10), 100);
  EXPECT_EQ(c.Count(kWhite, 10, 0, 20, 10), 100);
  EXPECT_EQ(c.Count(kGreen, 0, 10, 10, 20), 100);
  EXPECT_EQ(c.Count(kBlue, 10, 10, 20, 20), 100);
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileFormatsTest, RecordsThatDoNotHoldTheirFieldsAreSkipped) {
  EmfBuilder emf = Framed(0, 0, 200, 200);
  // The bad records stand between the selection of the red brush and the last rectangle, so the
  // count also shows that the failed selection left the brush in place. A box from 2 to 6 without
  // a pen fills 3 x 3.
  emf.Record(39, {1, 0, int32_t(kRed), 0})
      .Record(37, {1})
      .Record(37, {7})                // an object number never made
      .Record(43, {0, 0})             // a rectangle without its corner
      .Record(81, {0, 0, 1, 1})       // a bitmap record without its bitmap
      .Record(37, {int32_t(0x80000008)})
      .Record(43, {2, 2, 6, 6});
  HENHMETAFILE mf = Adopt(emf.Bytes());
  ASSERT_NE(mf, nullptr);
  TestCanvas c(20, 20);
  RECT place{0, 0, 20, 20};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc(), mf, &place));
  EXPECT_EQ(c.Count(kRed), 3 * 3) << "only the whole rectangle is drawn";
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileFormatsTest, ARecordingIsAnEnhancedMetafileOfPublicRecords) {
  RECT frame{0, 0, 1000, 1000};
  // The description is two strings with a zero after each and one more at the end; the literal's
  // own zero is that last one.
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, "Mirval\0Temporary picture\0");
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(rec, red);
  Rectangle(rec, 3, 4, 15, 16);
  SelectObject(rec, old);
  DeleteObject(red);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  // The first call, without a buffer, only returns the size needed.
  std::vector<uint8_t> bits(GetEnhMetaFileBits(mf, 0, nullptr));
  ASSERT_EQ(GetEnhMetaFileBits(mf, uint32_t(bits.size()), bits.data()), bits.size());
  EXPECT_EQ(U32(bits, 0), 1u) << "EMR_HEADER";
  EXPECT_EQ(U32(bits, 40), 0x464D4520u) << "the signature";
  EXPECT_EQ(U32(bits, 48), bits.size());
  EXPECT_EQ(U16(bits, U32(bits, 64)), 'M') << "the description";
  // Walk the records: the brush made, selected, the rectangle as given, the end record last.
  std::vector<uint32_t> types;
  // The header is a record too: its size field says where the next one starts, and the count
  // begins at 1 for it.
  size_t at = U32(bits, 4), rectangleAt = 0;
  uint32_t records = 1;
  while (at < bits.size()) {
    uint32_t size = U32(bits, at + 4);
    // These checks come before the step forward, so the walk cannot read past the bytes because of
    // a wrong size.
    ASSERT_EQ(size % 4, 0u);
    ASSERT_LE(at + size, bits.size());
    types.push_back(U32(bits, at));
    if (types.back() == 43) rectangleAt = at;
    at += size;
    ++records;
  }
  EXPECT_EQ(records, U32(bits, 52));
  ASSERT_NE(rectangleAt, 0u);
  // The four coordinates follow the type and size, so they start 8 bytes into the record.
  EXPECT_EQ(std::vector<uint32_t>({U32(bits, rectangleAt + 8), U32(bits, rectangleAt + 12),
                                   U32(bits, rectangleAt + 16), U32(bits, rectangleAt + 20)}),
            std::vector<uint32_t>({3, 4, 15, 16}));
  EXPECT_EQ(types.front(), 39u) << "EMR_CREATEBRUSHINDIRECT";
  EXPECT_EQ(types.back(), 14u) << "EMR_EOF";
  EXPECT_GE(U16(bits, 56), 2u) << "handles: the metafile's own and the brush";
  DeleteEnhMetaFile(mf);
}

// Red at left, green at right in a 200 x 100 unit box: the green brush is made in slot 0 once
// the red one there was deleted, as the format's object table fills its lowest free slot.
WmfBuilder TwoBoxes() {
  WmfBuilder wmf;
  // Parameters are stored last one first, hence bottom, right, top, left. The blue brush takes
  // slot 2 and is selected before red is deleted, so red is no longer in use and slot 0 is the
  // only one free among the three. Were green put in a new slot, the selection of slot 0 would not
  // find it.
  wmf.Record(0x020B, {0, 0})                  // META_SETWINDOWORG
      .Record(0x020C, {100, 200})             // META_SETWINDOWEXT (y, x)
      .Record(0x02FC, {0, 0x00FF, 0, 0})      // META_CREATEBRUSHINDIRECT red: slot 0
      .Record(0x012D, {0})                    // META_SELECTOBJECT
      .Record(0x02FA, {5, 0, 0, 0, 0})        // META_CREATEPENINDIRECT null: slot 1
      .Record(0x012D, {1})
      .Record(0x041B, {100, 100, 0, 0})       // META_RECTANGLE (bottom, right, top, left)
      .Record(0x02FC, {0, 0, 0x00FF, 0})      // blue: slot 2
      .Record(0x012D, {2})
      .Record(0x01F0, {0})                    // META_DELETEOBJECT slot 0
      .Record(0x02FC, {0, 0xFF00, 0, 0})      // green: slot 0 again
      .Record(0x012D, {0})
      .Record(0x041B, {100, 200, 0, 100});
  return wmf;
}

TEST(HostMetafileFormatsTest, APlaceableWindowsMetafileFileBecomesAnEnhancedMetafile) {
  // The arguments give three object slots, the box and 1440 units to the inch.
  std::vector<uint8_t> file = TwoBoxes().Placeable(3, 0, 0, 200, 100, 1440);
  HENHMETAFILE mf = HostEnhMetaFileFromWmfFile(uint32_t(file.size()), file.data());
  ASSERT_NE(mf, nullptr);
  ENHMETAHEADER h;
  GetEnhMetaFileHeader(mf, sizeof h, &h);
  // 200 / 1440 inch x 2540 = 352.8, rounded to 353; 100 units give 176.4, rounded to 176.
  EXPECT_EQ(h.rclFrame.right, 353) << "the box in hundredths of a millimetre, 1440 units to the inch";
  EXPECT_EQ(h.rclFrame.bottom, 176);
  TestCanvas c(40, 20);
  RECT place{0, 0, 40, 20};
  PlayEnhMetaFile(c.dc(), mf, &place);
  EXPECT_EQ(c.At(5, 5), kRed);
  EXPECT_EQ(c.At(30, 5), kGreen) << "the lowest free slot holds the new brush";
  // 200 x 100 units on 40 x 20 pixels make each box 20 x 20, less the row and column that the null
  // pen leaves out.
  EXPECT_EQ(c.Count(kRed), 19 * 19);
  EXPECT_EQ(c.Count(kGreen), 19 * 19);
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileFormatsTest, AWindowsMetafilePlaysInTheContextsMapping) {
  std::vector<uint8_t> bits = TwoBoxes().Bytes(3);
  HMETAFILE wmf = SetMetaFileBitsEx(uint32_t(bits.size()), bits.data());
  ASSERT_NE(wmf, nullptr);
  EXPECT_EQ(GetMetaFileBitsEx(wmf, 0, nullptr), bits.size());
  TestCanvas c(20, 10);
  // The mapping mode comes first because extents set under MM_TEXT are ignored. The metafile
  // brings the window extent 200 x 100, the context the viewport 20 x 10, so ten units make one
  // pixel and the boxes meet at column 10.
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(c.dc(), 20, 10, nullptr);
  ASSERT_TRUE(PlayMetaFile(c.dc(), wmf));
  EXPECT_EQ(c.At(2, 2), kRed);
  EXPECT_EQ(c.At(15, 2), kGreen);
  EXPECT_EQ(GetMapMode(c.dc()), MM_ANISOTROPIC) << "the context's state comes back";
  EXPECT_TRUE(DeleteMetaFile(wmf));
  EXPECT_FALSE(DeleteMetaFile(wmf));
  std::vector<uint8_t> cut = bits;
  // The header takes 18 bytes and the record size is in words: 255 words would be 510 bytes. The
  // 10 bytes tried next do not even hold the header.
  cut[18] = 0xFF;  // the first record's size runs past the end
  EXPECT_EQ(SetMetaFileBitsEx(uint32_t(cut.size()), cut.data()), nullptr);
  EXPECT_EQ(SetMetaFileBitsEx(10, bits.data()), nullptr);
}

// Shapes, hatches, pen modes, regions, lines, a clip and text.
void DrawShapes(HDC dc) {
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
  HPEN pen = CreatePen(PS_SOLID, 2, kRed);
  // The previous objects are kept to be selected again at the end, since an object must not be
  // deleted while it is selected.
  HGDIOBJ oldBrush = SelectObject(dc, hatch), oldPen = SelectObject(dc, pen);
  SetBkColor(dc, RGB(250, 240, 0));
  Rectangle(dc, 2, 2, 30, 20);
  Ellipse(dc, 20, 10, 60, 40);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetROP2(dc, R2_XORPEN);
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  SelectObject(dc, green);
  const POINT triangle[] = {{5, 35}, {45, 25}, {35, 55}};
  Polygon(dc, triangle, 3);
  SetROP2(dc, R2_COPYPEN);
  HRGN rgn = CreateEllipticRgn(40, 2, 62, 24);
  FillRgn(dc, rgn, hatch);
  DeleteObject(rgn);
  // The clip stays on for everything below, so the line to column 63 and the box up to column 60
  // are cut at column 50.
  IntersectClipRect(dc, 0, 0, 50, 60);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, 1, 58, nullptr);
  LineTo(dc, 63, 50);
  RECT box{44, 40, 60, 52};
  FrameRect(dc, &box, hatch);
  HPEN dots = CreatePen(PS_DASHDOT, 1, kBlue);
  SelectObject(dc, dots);
  MoveToEx(dc, 2, 30, nullptr);
  LineTo(dc, 48, 26);
  // Another pen is selected first so that the dashed one can be deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(dots);
  // Three pixels a row: the rows of the bitmap a Windows metafile carries are padded.
  const uint32_t pixels[6] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00, 0x0000FFFF, 0x00FF00FF};
  BITMAPINFO info{};
  // The negative height means that the rows are given from the top down.
  info.bmiHeader = BITMAPINFOHEADER{40, 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  StretchDIBits(dc, 36, 2, 9, 4, 0, 0, 3, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  LOGFONTA lf{};
  lf.lfHeight = -14;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(90, 0, 90));
  // The last character lies outside ASCII, so its code has to survive both formats.
  TextOutA(dc, 4, 42, "Pict\xE9", 5);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(green);
  DeleteObject(hatch);
  DeleteObject(pen);
}

TEST(HostMetafileFormatsTest, AnEnhancedMetafileGoesThroughAWindowsMetafileToTheSamePixels) {
  HDC screen = GetDC(nullptr);
  // Frames are in hundredths of a millimetre. The division rounds down, and the added 1 keeps the
  // frame from falling short of 64 x 60 pixels.
  RECT frame{0, 0, 64 * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES) + 1,
             60 * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES) + 1};
  ReleaseDC(nullptr, screen);
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  DrawShapes(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  HDC reference = CreateCompatibleDC(nullptr);
  uint32_t size = GetWinMetaFileBits(mf, 0, nullptr, MM_ANISOTROPIC, reference);
  // A Windows metafile's header alone takes 18 bytes, so a larger size means that there are
  // records.
  ASSERT_GT(size, 18u);
  std::vector<uint8_t> wmf(size);
  ASSERT_EQ(GetWinMetaFileBits(mf, size, wmf.data(), MM_ANISOTROPIC, reference), size);
  EXPECT_EQ(GetWinMetaFileBits(mf, 0, nullptr, MM_TEXT, reference), 0u) << "only the anisotropic mode";
  EXPECT_EQ(U16(wmf, 0), 1u);
  EXPECT_EQ(U16(wmf, 2), 9u);
  EXPECT_EQ(U32(wmf, 6) * 2, size) << "the size in words";
  // A record starts with a 4-byte size, so its function number is at offset 4. The end record has
  // no parameters, which makes its function number the last two bytes.
  EXPECT_EQ(U16(wmf, 18 + 4), 0x020Bu) << "the window origin first";
  EXPECT_EQ(U16(wmf, size - 2), 0u) << "the end record last";
  // A Windows metafile has no frame of its own here, so the picture size is handed over
  // separately, in hundredths of a millimetre.
  METAFILEPICT picture{MM_ANISOTROPIC, frame.right, frame.bottom, nullptr};
  HENHMETAFILE back = SetWinMetaFileBits(size, wmf.data(), reference, &picture);
  ASSERT_NE(back, nullptr);
  TestCanvas a(64, 60), b(64, 60);
  RECT place{0, 0, 64, 60};
  PlayEnhMetaFile(a.dc(), mf, &place);
  PlayEnhMetaFile(b.dc(), back, &place);
  // Two blank canvases would also be equal; this rules that out by asking for more than 1000 of
  // the 3840 pixels to be drawn on.
  EXPECT_GT(64 * 60 - a.Count(kWhite), 1000) << "the scene is drawn";
  EXPECT_TRUE(a.SameAs(b)) << a.Picture(kBlack, 0, 0, 64, 60) << "\n" << b.Picture(kBlack, 0, 0, 64, 60);
  DeleteDC(reference);
  DeleteEnhMetaFile(back);
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileFormatsTest, DamagedBitsAreRefusedOrPlayedWithoutHarm) {
  HDC screen = GetDC(nullptr);
  RECT frame{0, 0, 64 * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES),
             60 * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES)};
  ReleaseDC(nullptr, screen);
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  DrawShapes(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  std::vector<uint8_t> emf(GetEnhMetaFileBits(mf, 0, nullptr));
  GetEnhMetaFileBits(mf, uint32_t(emf.size()), emf.data());
  std::vector<uint8_t> wmf(GetWinMetaFileBits(mf, 0, nullptr, MM_ANISOTROPIC, nullptr));
  GetWinMetaFileBits(mf, uint32_t(wmf.size()), wmf.data(), MM_ANISOTROPIC, nullptr);
  DeleteEnhMetaFile(mf);
  // Bytes changed at random past the headers: any coordinate, size, count or offset may be wild.
  uint32_t seed = 12345;
  // The low bits of such a generator repeat after few steps, so they are shifted out.
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  TestCanvas c(64, 60);
  RECT place{0, 0, 64, 60};
  int played = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> e = emf, w = wmf;
    // Four bytes are changed in a fresh copy of each format, from offset 88 and offset 18 on, so
    // changes do not pile up from round to round.
    for (int k = 0; k < 4; ++k) {
      e[88 + next() % (e.size() - 88)] = uint8_t(next());
      w[18 + next() % (w.size() - 18)] = uint8_t(next());
    }
    if (HENHMETAFILE m = SetEnhMetaFileBits(uint32_t(e.size()), e.data())) {
      // What is drawn is not compared; the calls only have to return. Bits refused by the Set
      // functions are skipped, and the converter also gets each accepted enhanced metafile.
      played += PlayEnhMetaFile(c.dc(), m, &place);
      GetWinMetaFileBits(m, 0, nullptr, MM_ANISOTROPIC, nullptr);
      DeleteEnhMetaFile(m);
    }
    if (HMETAFILE m = SetMetaFileBitsEx(uint32_t(w.size()), w.data())) {
      played += PlayMetaFile(c.dc(), m);
      DeleteMetaFile(m);
    }
  }
  EXPECT_GT(played, 100) << "most damage leaves the records walkable";
}

TEST(HostMetafileFormatsTest, ACopyFromFarBeyondItsSourceRecordsOnlyTheSourcesPixels) {
  RECT frame{0, 0, 1000, 1000};
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  const uint32_t pixels[4] = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000};
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // Half of the source rectangle lies in the image: the image lands on half the destination.
  StretchDIBits(rec, 0, 0, 20, 10, 0, 0, 4, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  // The source is 2^30 pixels wide and the image only 2, so the image's share of the 20
  // destination columns is far below one pixel. Recording the full source width would need
  // gigabytes; the limit of 2000 bytes shows that only real pixels are stored.
  StretchDIBits(rec, 0, 20, 20, 10, 0, 0, 1 << 30, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  EXPECT_LT(GetEnhMetaFileBits(mf, 0, nullptr), 2000u);
  ENHMETAHEADER h;
  GetEnhMetaFileHeader(mf, sizeof h, &h);
  RECT bounds = h.rclBounds;  // the frame in pixels, inclusive
  TestCanvas direct(40, 40), played(40, 40);
  // Only the first copy is drawn here: 2 of its 4 source columns exist, so 10 of 20 columns turn
  // red. Equality then shows that the second copy adds nothing.
  StretchDIBits(direct.dc(), 0, 0, 20, 10, 0, 0, 4, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  // The bounds include their last pixel, so 1 is added to get a rectangle of the same size in
  // pixels.
  RECT place{0, 0, bounds.right + 1, bounds.bottom + 1};
  PlayEnhMetaFile(played.dc(), mf, &place);
  DeleteEnhMetaFile(mf);
  EXPECT_EQ(direct.Count(kRed), 10 * 10) << "the source's pixels on half the destination";
  EXPECT_TRUE(played.SameAs(direct)) << played.Picture(kRed, 0, 0, 24, 24);
}

}  // namespace
