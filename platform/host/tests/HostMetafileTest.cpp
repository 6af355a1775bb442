/*
 * Records drawings into enhanced metafiles and checks that playing them gives the pixels of
 * drawing directly. Record puts DrawScene into a metafile with a frame from FrameFor, and the
 * tests play it into canvases, scaled, clipped, copied through bytes or a file, or nested in
 * another recording. Frames are derived from the screen's size and resolution, as the recorder is
 * created without a reference device. Handles are deleted by the test that made them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/tests/GdiTestSupport.h"
#include "tests/TempFolder.h"

namespace {

// A scene using pens, brushes, hatches, modes, text, clipping and a copy of pixels.
void DrawScene(HDC dc, int x, int y) {
  // Everything is offset by x and y, so the same scene can be drawn at another place and still
  // match pixel for pixel.
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
  HPEN pen = CreatePen(PS_SOLID, 2, kRed);
  HGDIOBJ oldBrush = SelectObject(dc, hatch), oldPen = SelectObject(dc, pen);
  SetBkColor(dc, RGB(250, 240, 0));
  Rectangle(dc, x + 2, y + 2, x + 30, y + 20);
  Ellipse(dc, x + 20, y + 10, x + 60, y + 40);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetROP2(dc, R2_XORPEN);
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  SelectObject(dc, green);
  const POINT triangle[] = {{x + 5, y + 35}, {x + 45, y + 25}, {x + 35, y + 55}};
  Polygon(dc, triangle, 3);
  SetROP2(dc, R2_COPYPEN);
  LOGFONTA lf{};
  lf.lfHeight = -14;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(90, 0, 90));
  TextOutA(dc, x + 4, y + 42, "Picture", 7);
  HRGN rgn = CreateEllipticRgn(x + 40, y + 2, x + 62, y + 24);
  FillRgn(dc, rgn, hatch);
  // The region can go as soon as it is filled; pens, brushes and the font must first be replaced
  // by the previous objects below.
  DeleteObject(rgn);
  MoveToEx(dc, x + 1, y + 58, nullptr);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  LineTo(dc, x + 63, y + 50);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(font);
  DeleteObject(green);
  DeleteObject(hatch);
  DeleteObject(pen);
}

// Turns a pixel rectangle into hundredths of a millimetre. It multiplies before dividing, so the
// rounding loss stays below one unit: with 400 mm on 1600 pixels a pixel is 25 units, and x = 100,
// w = 64 give 2500 to 4100.
RECT FrameFor(int x, int y, int w, int h) {
  HDC screen = GetDC(nullptr);
  int hs = GetDeviceCaps(screen, HORZSIZE) * 100, hr = GetDeviceCaps(screen, HORZRES);
  int vs = GetDeviceCaps(screen, VERTSIZE) * 100, vr = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  return RECT{hs * x / hr, vs * y / vr, (x + w) * hs / hr, (y + h) * vs / vr};
}

// A recording of the scene drawn at (x, y), whose frame starts at (x, y) of the reference device
// (the viewport origin), in a recorder whose window origin is (x, y).
HENHMETAFILE Record(int x, int y, int w, int h) {
  RECT frame = FrameFor(x, y, w, h);
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "Mirval\0Temporary picture\0");
  SetWindowOrgEx(dc, x, y, nullptr);
  SetViewportOrgEx(dc, x, y, nullptr);
  DrawScene(dc, x, y);
  return CloseEnhMetaFile(dc);
}

TEST(HostMetafileTest, ARecordedPictureReplaysToTheSamePixels) {
  TestCanvas direct(64, 60), played(64, 60);
  DrawScene(direct.dc(), 0, 0);
  // The recording sits at (100, 50) while the direct drawing starts at 0, so the frame's origin
  // must be taken off when it is played.
  HENHMETAFILE mf = Record(100, 50, 64, 60);
  ASSERT_NE(mf, nullptr);
  RECT place{0, 0, 64, 60};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), mf, &place));
  EXPECT_TRUE(direct.SameAs(played));
  DeleteEnhMetaFile(mf);
}

// A text of no characters comes without characters: it is recorded (and played) as nothing drawn,
// with no copy from the absent text (undefined, which the sanitizers report).
TEST(HostMetafileTest, AnEmptyTextWithoutCharactersIsRecorded) {
  RECT frame = FrameFor(0, 0, 20, 20);
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  // The null text is valid only because the count is 0.
  EXPECT_TRUE(ExtTextOutW(dc, 2, 2, 0, nullptr, nullptr, 0, nullptr));
  HENHMETAFILE mf = CloseEnhMetaFile(dc);
  ASSERT_NE(mf, nullptr);
  TestCanvas played(20, 20), blank(20, 20);
  RECT place{0, 0, 20, 20};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), mf, &place));
  EXPECT_TRUE(blank.SameAs(played));
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileTest, PlayingLeavesTheTargetsStateAndClipAlone) {
  TestCanvas c(80, 80);
  HENHMETAFILE mf = Record(0, 0, 64, 60);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.dc(), brush);
  SetTextColor(c.dc(), kBlue);
  IntersectClipRect(c.dc(), 0, 0, 30, 80);
  // The rectangle reaches to column 74, well past the clip at 30, so a player that replaced the
  // clip would draw in the 50 x 80 pixels counted below.
  RECT place{10, 10, 74, 70};
  PlayEnhMetaFile(c.dc(), mf, &place);
  EXPECT_EQ(c.Count(kWhite, 30, 0, 80, 80), 50 * 80) << "nothing drawn outside the clip";
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), HGDIOBJ(brush));
  EXPECT_EQ(GetTextColor(c.dc()), kBlue);
  SelectObject(c.dc(), old);
  DeleteObject(brush);
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileTest, PlayingScalesTheFrameOntoTheRectangle) {
  RECT frame = FrameFor(0, 0, 10, 10);
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HBRUSH black = CreateSolidBrush(kBlack);
  // The frame of 10 x 10 goes onto 20 x 20 pixels, so the 5 x 5 square doubles to 10 x 10 and
  // covers 10 up to 20 both ways.
  RECT square{0, 0, 5, 5};
  FillRect(rec, &square, black);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  TestCanvas c(40, 40);
  RECT place{10, 10, 30, 30};
  PlayEnhMetaFile(c.dc(), mf, &place);
  RECT drawn = c.BoundsNot(kWhite);
  EXPECT_EQ(drawn.left, 10);
  EXPECT_EQ(drawn.top, 10);
  EXPECT_EQ(drawn.right, 20);
  EXPECT_EQ(drawn.bottom, 20);
  DeleteObject(black);
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileTest, BitsRoundTripAndBrokenBitsAreRefused) {
  HENHMETAFILE mf = Record(0, 0, 64, 60);
  uint32_t size = GetEnhMetaFileBits(mf, 0, nullptr);
  std::vector<uint8_t> bits(size);
  ASSERT_EQ(GetEnhMetaFileBits(mf, size, bits.data()), size);
  HENHMETAFILE copy = SetEnhMetaFileBits(size, bits.data());
  ASSERT_NE(copy, nullptr);
  TestCanvas a(64, 60), b(64, 60);
  RECT place{0, 0, 64, 60};
  PlayEnhMetaFile(a.dc(), mf, &place);
  PlayEnhMetaFile(b.dc(), copy, &place);
  EXPECT_TRUE(a.SameAs(b));
  // The size given no longer agrees with the one in the header, and the last record is incomplete.
  EXPECT_EQ(SetEnhMetaFileBits(size - 4, bits.data()), nullptr) << "cut short";
  uint32_t recordsStart;  // the header's own size
  std::memcpy(&recordsStart, bits.data() + 4, 4);
  std::vector<uint8_t> bad = bits;
  // A record's size follows its 4-byte type; with both low bytes at 0xFF it is at least 65535.
  bad[recordsStart + 4] = 0xFF;  // the first record's size runs past the end
  bad[recordsStart + 5] = 0xFF;
  EXPECT_EQ(SetEnhMetaFileBits(size, bad.data()), nullptr);
  // Seven bytes do not even hold a record's type and size.
  EXPECT_EQ(SetEnhMetaFileBits(7, bits.data()), nullptr);
  DeleteEnhMetaFile(copy);
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileTest, TheHeaderKeepsTheFrameAndTheDescription) {
  RECT frame = FrameFor(0, 0, 200, 200);
  HENHMETAFILE mf = Record(0, 0, 200, 200);
  ENHMETAHEADER h;
  ASSERT_EQ(GetEnhMetaFileHeader(mf, sizeof h, &h), sizeof h);
  EXPECT_EQ(h.rclFrame.right, frame.right);
  EXPECT_EQ(h.rclFrame.bottom, frame.bottom);
  EXPECT_GT(h.nRecords, 10u);
  char description[64];
  uint32_t n = GetEnhMetaFileDescriptionA(mf, sizeof description, description);
  // 6 + 1 for the first string, 17 + 1 for the second and 1 for the closing zero make 26; the
  // zeros between are part of the result, so it is compared by length.
  ASSERT_EQ(n, 26u);
  EXPECT_EQ(std::string(description, n), std::string("Mirval\0Temporary picture\0\0", 26));
  DeleteEnhMetaFile(mf);
}

TEST(HostMetafileTest, MetafilesGoToFilesAndComeBack) {
  TempFolder folder;
  std::string path = folder.Path() + "/scene.emf";
  HENHMETAFILE mf = Record(0, 0, 64, 60);
  HENHMETAFILE saved = CopyEnhMetaFileA(mf, path.c_str());
  ASSERT_NE(saved, nullptr);
  HENHMETAFILE loaded = GetEnhMetaFileA(path.c_str());
  ASSERT_NE(loaded, nullptr);
  TestCanvas a(64, 60), b(64, 60);
  RECT place{0, 0, 64, 60};
  PlayEnhMetaFile(a.dc(), mf, &place);
  PlayEnhMetaFile(b.dc(), loaded, &place);
  EXPECT_TRUE(a.SameAs(b));
  // The copy and the loaded metafile have handles of their own, each to be deleted beside the
  // original's.
  for (HENHMETAFILE m : {mf, saved, loaded}) DeleteEnhMetaFile(m);
}

TEST(HostMetafileTest, AMetafilePlayedIntoARecordingIsKept) {
  HENHMETAFILE inner = Record(0, 0, 64, 60);
  RECT frame = FrameFor(0, 0, 64, 60);
  HDC outer = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  RECT place{0, 0, 64, 60};
  // The target is itself a recorder, so the inner records have to end up in the outer metafile;
  // with the same frame and rectangle the scale stays 1.
  PlayEnhMetaFile(outer, inner, &place);
  HENHMETAFILE nested = CloseEnhMetaFile(outer);
  TestCanvas a(64, 60), b(64, 60);
  PlayEnhMetaFile(a.dc(), inner, &place);
  PlayEnhMetaFile(b.dc(), nested, &place);
  EXPECT_TRUE(a.SameAs(b));
  DeleteEnhMetaFile(inner);
  DeleteEnhMetaFile(nested);
}

TEST(HostMetafileTest, ManyObjectsKeepTheHandleTableSmall) {
  auto draw = [](HDC dc) {
    HPEN kept = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(dc, kept);
    // The saved state refers to the first pen while 2000 others come and go, so its number must
    // not be given to any of them.
    SaveDC(dc);
    for (int i = 0; i < 2000; ++i) {
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(uint8_t(i), uint8_t(i / 7), 90));
      HGDIOBJ previous = SelectObject(dc, pen);
      // Each line is one pixel long, as its end point is left out; 2000 of them fill rows 0 to 39
      // and stay clear of row 45.
      MoveToEx(dc, i % 50, i / 50, nullptr);
      LineTo(dc, i % 50 + 1, i / 50);
      // The pen is deselected before it is deleted, which lets its number be used for the next
      // one.
      SelectObject(dc, previous);
      DeleteObject(pen);
    }
    RestoreDC(dc, -1);
    MoveToEx(dc, 0, 45, nullptr);
    LineTo(dc, 50, 45);  // with the pen selected before all the others
    SelectObject(dc, old);
    DeleteObject(kept);
  };
  TestCanvas direct(50, 50), played(50, 50);
  draw(direct.dc());
  RECT frame = FrameFor(0, 0, 50, 50);
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  draw(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  ENHMETAHEADER h;
  GetEnhMetaFileHeader(mf, sizeof h, &h);
  // Without reuse the table would need more than 2000 entries, one for each pen.
  EXPECT_LE(h.nHandles, 600u) << "the numbers of deleted objects are used again";
  RECT place{0, 0, 50, 50};
  PlayEnhMetaFile(played.dc(), mf, &place);
  EXPECT_TRUE(direct.SameAs(played));
  // The red line shows that restoring the state while playing brought back the first pen and not a
  // later one with its number.
  EXPECT_EQ(played.Count(kRed, 0, 45, 50, 46), 50);
  DeleteEnhMetaFile(mf);
}

}  // namespace
