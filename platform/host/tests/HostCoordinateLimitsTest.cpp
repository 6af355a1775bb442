// Coordinates at the ends of the 32-bit range, and empty texts: what the drawing layer draws of
// them is what lies on the device, computed without any sum that overflows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/host/tests/GdiTestSupport.h"

namespace {

TEST(HostCoordinateLimitsTest, FilledRectanglesReachingTheEndsOfTheRangeFillTheDevice) {
  // What shows with the window origin at 0, 0 and at 10, 0: the range's ends stay ends.
  struct Case {
    const char* name;
    RECT rect;
    RECT shown[2];
  };
  const Case kCases[] = {
      {"from the smallest left", {INT_MIN, 0, 10, 10}, {{0, 0, 10, 10}, {0, 0, 0, 0}}},
      {"to the largest right", {5, 5, INT_MAX, INT_MAX}, {{5, 5, 20, 20}, {0, 5, 20, 20}}},
      {"the whole range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {{0, 0, 20, 20}, {0, 0, 20, 20}}},
      {"from the smallest top", {12, INT_MIN + 1, 14, 3}, {{12, 0, 14, 3}, {2, 0, 4, 3}}},
  };
  for (const Case& c : kCases)
    for (int i = 0; i < 2; ++i) {
      TestCanvas canvas(20, 20);
      SetWindowOrgEx(canvas.dc(), 10 * i, 0, nullptr);
      HBRUSH red = CreateSolidBrush(kRed);
      FillRect(canvas.dc(), &c.rect, red);
      DeleteObject(red);
      const RECT& s = c.shown[i];
      int32_t area = (s.right - s.left) * (s.bottom - s.top);
      EXPECT_EQ(canvas.Count(kRed), area) << c.name << ", window origin " << 10 * i;
      EXPECT_EQ(canvas.Count(kRed, s.left, s.top, s.right, s.bottom), area) << c.name << ", window origin " << 10 * i;
    }
}

// Boxes with a wide pen whose edges lie at the ends of the range: their interior covers the device
// (an ellipse or a rounded box when the device lies at its centre).
TEST(HostCoordinateLimitsTest, BoxesWithWidePensReachingTheEndsOfTheRangeFillTheDevice) {
  enum Shape { kBox, kEllipse, kRoundBox };
  struct Case {
    Shape shape;
    RECT box;
  };
  const Case kCases[] = {{kBox, {-10, -10, INT_MAX, INT_MAX}},
                         {kBox, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
                         {kBox, {INT_MIN, INT_MIN, 30, 30}},
                         {kBox, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
                         {kEllipse, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
                         {kRoundBox, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}};
  for (const Case& c : kCases) {
    TestCanvas canvas(20, 20);
    Selected brush(canvas.dc(), CreateSolidBrush(kRed));
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 5, kBlue));
    const RECT& b = c.box;
    switch (c.shape) {
      case kBox:
        Rectangle(canvas.dc(), b.left, b.top, b.right, b.bottom);
        break;
      case kEllipse:
        Ellipse(canvas.dc(), b.left, b.top, b.right, b.bottom);
        break;
      case kRoundBox:
        RoundRect(canvas.dc(), b.left, b.top, b.right, b.bottom, 1000, 1000);
        break;
    }
    bool empty = b.right == INT_MIN;
    EXPECT_EQ(canvas.Count(kRed), empty ? 0 : 400) << "shape " << c.shape << ": " << b.left << ", " << b.top << ", " << b.right
                                       << ", " << b.bottom;
  }
}

// Enhanced-metafile bits whose header frame spans the whole range: the metafile plays, its frame
// (the plane's part of it) mapped onto the rectangle.
// A clip box across the whole range leaves the whole device drawable, however it is shifted.
TEST(HostCoordinateLimitsTest, AClipBoxAcrossTheWholeRangeKeepsTheDevice) {
  const RECT kBoxes[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, 0, INT_MAX, 10}, {-5, INT_MIN, 5, INT_MAX},
                         {INT_MIN, 0, 10, 20}, {5, -10, INT_MAX, 20}, {INT_MIN + 1, INT_MIN + 1, 3, 3}};
  for (const RECT& b : kBoxes)
    for (int origin : {0, -10}) {
      TestCanvas canvas(20, 20);
      SetWindowOrgEx(canvas.dc(), origin, 0, nullptr);
      IntersectClipRect(canvas.dc(), b.left, b.top, b.right, b.bottom);
      SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
      HBRUSH red = CreateSolidBrush(kRed);
      const RECT all{0, 0, 20, 20};
      FillRect(canvas.dc(), &all, red);
      DeleteObject(red);
      const int64_t left = std::max<int64_t>(0, int64_t(b.left) - origin), right = std::min<int64_t>(20, int64_t(b.right) - origin);
      const int64_t top = std::max<int64_t>(0, b.top), bottom = std::min<int64_t>(20, b.bottom);
      EXPECT_EQ(canvas.Count(kRed), int((right - left) * (bottom - top)))
          << b.left << "," << b.top << "," << b.right << "," << b.bottom << ", window origin " << origin;
    }
}

// Thin lines between the ends of the range pass the device where their equation says.
TEST(HostCoordinateLimitsTest, ThinLinesBetweenTheEndsOfTheRangeCrossTheDevice) {
  struct Case {
    const char* name;
    POINT from, to;
    std::vector<POINT> shown;
  };
  std::vector<POINT> row, diagonal;
  for (int k = 0; k < 20; ++k) {
    row.push_back(POINT{k, 10});
    diagonal.push_back(POINT{k, k});
  }
  const Case kCases[] = {
      {"a row", {INT_MIN, 10}, {INT_MAX, 10}, row},
      {"a diagonal", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, diagonal},
      {"a diagonal drawn back", {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, diagonal},
  };
  for (const Case& c : kCases) {
    TestCanvas canvas(20, 20);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kBlue));
    MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
    LineTo(canvas.dc(), c.to.x, c.to.y);
    int on = 0;
    for (const POINT& p : c.shown) on += canvas.At(p.x, p.y) == kBlue;
    EXPECT_EQ(on, int(c.shown.size())) << c.name << "\n" << canvas.Picture(kBlue, 0, 0, 20, 20);
    EXPECT_EQ(canvas.Count(kBlue), int(c.shown.size())) << c.name << "\n" << canvas.Picture(kBlue, 0, 0, 20, 20);
  }
}

TEST(HostCoordinateLimitsTest, AMetafileFrameAcrossTheWholeRangePlays) {
  RECT frame{0, 0, 1000, 1000};
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  ASSERT_NE(recording, nullptr);
  RECT all{-100000, -100000, 100000, 100000};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(recording, &all, red);
  DeleteObject(red);
  HENHMETAFILE made = CloseEnhMetaFile(recording);
  std::vector<uint8_t> bits(GetEnhMetaFileBits(made, 0, nullptr));
  GetEnhMetaFileBits(made, uint32_t(bits.size()), bits.data());
  DeleteEnhMetaFile(made);
  // The header's frame (after its bounds), and a reference device of 100 pixels to the millimetre:
  // the frame in pixels spans the whole range, and wider still.
  const int32_t kFrame[4] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  const int32_t kDevice[4] = {100, 200, 1, 1};
  std::memcpy(bits.data() + 24, kFrame, sizeof(kFrame));
  std::memcpy(bits.data() + 72, kDevice, sizeof(kDevice));
  HENHMETAFILE crafted = SetEnhMetaFileBits(uint32_t(bits.size()), bits.data());
  ASSERT_NE(crafted, nullptr);
  TestCanvas canvas(20, 20);
  RECT target{0, 0, 20, 20};
  EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), crafted, &target));
  DeleteEnhMetaFile(crafted);
}

// A text of no characters with an opaque rectangle fills the rectangle, recorded or not: the idiom
// that paints a box in the background colour.
TEST(HostCoordinateLimitsTest, AnEmptyTextWithAnOpaqueRectangleRecordsAndPlays) {
  RECT box{3, 4, 12, 9};
  TestCanvas direct(20, 20);
  SetBkColor(direct.dc(), kBlue);
  ASSERT_TRUE(ExtTextOutW(direct.dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
  EXPECT_EQ(direct.Count(kBlue), 9 * 5);

  // A frame of the canvas's size in pixels of the screen, the metafile's reference device.
  HDC screen = GetDC(nullptr);
  RECT frame{0, 0, GetDeviceCaps(screen, HORZSIZE) * 100 * 20 / GetDeviceCaps(screen, HORZRES),
             GetDeviceCaps(screen, VERTSIZE) * 100 * 20 / GetDeviceCaps(screen, VERTRES)};
  ReleaseDC(nullptr, screen);
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  ASSERT_NE(recording, nullptr);
  SetBkColor(recording, kBlue);
  EXPECT_TRUE(ExtTextOutW(recording, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
  EXPECT_TRUE(ExtTextOutW(recording, 0, 0, 0, nullptr, nullptr, 0, nullptr));
  HENHMETAFILE metafile = CloseEnhMetaFile(recording);
  ASSERT_NE(metafile, nullptr);
  TestCanvas played(20, 20);
  RECT all{0, 0, 20, 20};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), metafile, &all));
  DeleteEnhMetaFile(metafile);
  EXPECT_EQ(played.Count(kBlue), 9 * 5);
}

}  // namespace
