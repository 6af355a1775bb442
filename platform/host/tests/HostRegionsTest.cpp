/*
 * Exercises regions as sets of pixels: making them, testing points and rectangles, combining,
 * saving as bytes, and clipping a device context. Many checks compare a region with one built
 * another way through EqualRgn, or compare its bounding box or a count of painted pixels. Calls
 * such as CombineRgn and GetClipRgn write into a region that already exists, so tests first make
 * an empty one to receive the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/host/tests/GdiTestSupport.h"

namespace {

// Owns the handle and deletes it at the end of the scope, also when an ASSERT leaves the test
// early. Pass on rgn rather than a copy of the guard: a copy would delete the same region again.
struct RegionGuard {
  explicit RegionGuard(HRGN r) : rgn(r) {}
  ~RegionGuard() { DeleteObject(rgn); }
  HRGN rgn;
};

TEST(HostRegionsTest, RectanglesHoldTheirLeftAndTopEdgesOnly) {
  RegionGuard r(CreateRectRgn(10, 20, 30, 40));
  EXPECT_TRUE(PtInRegion(r.rgn, 10, 20));
  EXPECT_TRUE(PtInRegion(r.rgn, 29, 39));
  EXPECT_FALSE(PtInRegion(r.rgn, 30, 39));
  EXPECT_FALSE(PtInRegion(r.rgn, 29, 40));
  // The first starts at x 30, just past the last column held, 29. The second shares the single
  // pixel (29, 39).
  RECT touching{30, 20, 40, 40}, overlapping{29, 39, 31, 41};
  EXPECT_FALSE(RectInRegion(r.rgn, &touching));
  EXPECT_TRUE(RectInRegion(r.rgn, &overlapping));
  RegionGuard swapped(CreateRectRgn(30, 40, 10, 20));
  EXPECT_TRUE(EqualRgn(r.rgn, swapped.rgn)) << "corners given in either order";
}

TEST(HostRegionsTest, CombiningAnswersTheKindOfTheResult) {
  // The squares overlap in 5 to 10 both ways. The result region is reused for all modes, so each
  // call has to replace what the last one left.
  RegionGuard a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(5, 5, 15, 15)), out(CreateRectRgn(0, 0, 0, 0));
  struct Case {
    int mode, kind;
    RECT box;
  };
  // Two squares set off diagonally, or one with a corner cut out, are no single rectangle and so
  // are complex, even where the bounding box is a plain square. RGN_COPY takes the first source
  // and ignores the second.
  const Case cases[] = {{RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
                        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
                        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
                        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
                        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}}};
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(out.rgn, a.rgn, b.rgn, c.mode), c.kind) << "mode " << c.mode;
    RECT box;
    GetRgnBox(out.rgn, &box);
    EXPECT_EQ(box.left, c.box.left) << "mode " << c.mode;
    EXPECT_EQ(box.right, c.box.right) << "mode " << c.mode;
    EXPECT_EQ(box.bottom, c.box.bottom) << "mode " << c.mode;
  }
  // The last mode was RGN_COPY, so the result is the first square; (12, 12) lies only in the
  // second.
  EXPECT_FALSE(PtInRegion(out.rgn, 12, 12));
  RegionGuard far(CreateRectRgn(50, 50, 60, 60));
  // An empty result is a success with its own answer, unlike RGN_ERROR for the missing source
  // below.
  EXPECT_EQ(CombineRgn(out.rgn, a.rgn, far.rgn, RGN_AND), NULLREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(out.rgn, &box), NULLREGION);
  // The box was not initialised, so the 0 shows that an empty region still fills it in.
  EXPECT_EQ(box.right, 0);
  EXPECT_EQ(CombineRgn(out.rgn, a.rgn, nullptr, RGN_OR), RGN_ERROR);
}

TEST(HostRegionsTest, RegionDataRoundTripsAndBadDataIsRefused) {
  RegionGuard ring(CreateRectRgn(0, 0, 20, 20)), hole(CreateRectRgn(5, 5, 15, 15));
  // The destination is also a source here, so the ring is cut out of the square in place.
  CombineRgn(ring.rgn, ring.rgn, hole.rgn, RGN_DIFF);
  uint32_t size = GetRegionData(ring.rgn, 0, nullptr);
  ASSERT_GT(size, sizeof(RGNDATAHEADER));
  std::vector<uint8_t> data(size);
  EXPECT_EQ(GetRegionData(ring.rgn, size - 1, data.data()), 0u) << "buffer too small";
  ASSERT_EQ(GetRegionData(ring.rgn, size, data.data()), size);
  RGNDATAHEADER header;
  // Copied out because the bytes in the vector are not a header object.
  std::memcpy(&header, data.data(), sizeof header);
  EXPECT_EQ(header.dwSize, 32u);
  // A header of 32 bytes and 16 for each rectangle: four rectangles, for example, take 96.
  EXPECT_EQ(header.nCount * 16 + 32, size);
  EXPECT_EQ(header.rcBound.right, 20);
  RegionGuard copy(ExtCreateRegion(nullptr, size, data.data()));
  ASSERT_NE(copy.rgn, nullptr);
  EXPECT_TRUE(EqualRgn(copy.rgn, ring.rgn));
  // The last rectangle is cut off while the header's count still includes it.
  EXPECT_EQ(ExtCreateRegion(nullptr, size - 16, data.data()), nullptr) << "more rectangles than bytes";
  // Byte 4 is the low byte of the header's second field, the kind of data, on a little-endian
  // machine.
  data[4] = 7;
  EXPECT_EQ(ExtCreateRegion(nullptr, size, data.data()), nullptr) << "unknown kind";
}

TEST(HostRegionsTest, PolygonRegionsFollowTheFillMode) {
  // A five-pointed star drawn in one stroke. Its outline winds twice round the middle, so the even
  // count leaves (20, 20) out under ALTERNATE, while WINDING keeps it. The top arm, with (20, 8),
  // is enclosed once and is inside under both.
  const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  RegionGuard alternate(CreatePolygonRgn(star, 5, ALTERNATE)), winding(CreatePolygonRgn(star, 5, WINDING));
  EXPECT_FALSE(PtInRegion(alternate.rgn, 20, 20));
  EXPECT_TRUE(PtInRegion(winding.rgn, 20, 20));
  EXPECT_TRUE(PtInRegion(alternate.rgn, 20, 8));
}

TEST(HostRegionsTest, RoundRectanglesLoseTheirCorners) {
  // Corner ellipses of 20 by 20 round off 10 pixels each way. The points that must stay inside are
  // in the middle of straight edges.
  RegionGuard r(CreateRoundRectRgn(0, 0, 40, 30, 20, 20));
  EXPECT_FALSE(PtInRegion(r.rgn, 0, 0));
  EXPECT_FALSE(PtInRegion(r.rgn, 39, 29));
  EXPECT_TRUE(PtInRegion(r.rgn, 20, 0));
  EXPECT_TRUE(PtInRegion(r.rgn, 0, 15));
  EXPECT_TRUE(PtInRegion(r.rgn, 39, 15));
  RegionGuard square(CreateRoundRectRgn(0, 0, 40, 30, 0, 0)), box(CreateRectRgn(0, 0, 40, 30));
  // A corner ellipse of no size leaves the plain rectangle.
  EXPECT_TRUE(EqualRgn(square.rgn, box.rgn));
}

// A shape made for some rows only is the whole shape's region cut to them, and costs those rows:
// shapes a hundred million rows tall are made within the rows asked for at once.
TEST(HostRegionsTest, ShapesMadeForSomeRowsAreTheWholeShapesCutThere) {
  const POINT triangle[] = {{-50, -900}, {700, 40}, {-300, 1200}};
  struct Case {
    const char* what;
    // Plain function pointers accept only lambdas that capture nothing.
    HRGN (*whole)();
    HRGN (*inRows)(int32_t firstRow, int32_t endRow);
  };
  static const POINT* kTriangle = triangle;
  const Case kCases[] = {
      {"an ellipse", [] { return CreateEllipticRgn(-400, -1000, 900, 1500); },
       [](int32_t a, int32_t b) { return CreateEllipticRgnInRows(-400, -1000, 900, 1500, a, b); }},
      {"a round rectangle", [] { return CreateRoundRectRgn(-400, -1000, 900, 1500, 600, 900); },
       [](int32_t a, int32_t b) { return CreateRoundRectRgnInRows(-400, -1000, 900, 1500, 600, 900, a, b); }},
      {"a polygon", [] { return CreatePolygonRgn(kTriangle, 3, ALTERNATE); },
       [](int32_t a, int32_t b) { return CreatePolygonRgnInRows(kTriangle, 3, ALTERNATE, a, b); }},
  };
  for (const Case& c : kCases) {
    RegionGuard whole(c.whole());
    // Far wider than any of the shapes, so the cut takes away rows and never columns. The rows are
    // -37 up to but not including 61, the same pair passed to inRows.
    RegionGuard band(CreateRectRgn(-100000, -37, 100000, 61));
    RegionGuard expected(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(CombineRgn(expected.rgn, whole.rgn, band.rgn, RGN_AND), RGN_ERROR) << c.what;
    RegionGuard cut(c.inRows(-37, 61));
    EXPECT_TRUE(EqualRgn(cut.rgn, expected.rgn)) << c.what;
  }
  const POINT tall[] = {{0, -100000000}, {500, 100000000}, {-500, 100000000}};
  // The shapes are 200 million rows tall and only 48 rows are wanted. The time limit fails an
  // implementation that walks the full height.
  const auto start = std::chrono::steady_clock::now();
  RegionGuard ellipse(CreateEllipticRgnInRows(-500, -100000000, 500, 100000000, 0, 48));
  RegionGuard round(CreateRoundRectRgnInRows(-500, -100000000, 500, 100000000, 90, 90, 0, 48));
  RegionGuard polygon(CreatePolygonRgnInRows(tall, 3, WINDING, 0, 48));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  for (HRGN r : {ellipse.rgn, round.rgn, polygon.rgn}) {
    RECT box{};
    GetRgnBox(r, &box);
    // The shapes extend past rows 0 and 48, so each result must reach both ends of the range.
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 48);
  }
}

TEST(HostRegionsTest, TheClipRegionLimitsDrawing) {
  TestCanvas c(20, 20);
  RegionGuard left(CreateRectRgn(0, 0, 10, 20));
  EXPECT_EQ(SelectClipRgn(c.dc(), left.rgn), SIMPLEREGION);
  OffsetRgn(left.rgn, 5, 0);  // the context keeps its own copy
  c.Clear(kBlack);
  // Half of 20 by 20. A clip moved along with the region would also give 200; the right edge of 10
  // read back below is what tells them apart.
  EXPECT_EQ(c.Count(kBlack), 200);
  RegionGuard got(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetClipRgn(c.dc(), got.rgn), 1);
  RECT box;
  GetRgnBox(got.rgn, &box);
  EXPECT_EQ(box.right, 10);
  ExcludeClipRect(c.dc(), 0, 0, 5, 5);
  IntersectClipRect(c.dc(), 0, 0, 20, 10);
  c.Clear(kRed);
  // The strip of 10 columns is cut to 10 rows, and the excluded corner of 5 by 5 lies wholly
  // within it: 75 pixels.
  EXPECT_EQ(c.Count(kRed), 10 * 10 - 25);
  // The first is exactly the excluded corner; the second reaches one pixel further, into the
  // visible part.
  RECT hidden{0, 0, 5, 5}, shown{0, 0, 6, 6};
  EXPECT_FALSE(RectVisible(c.dc(), &hidden));
  EXPECT_TRUE(RectVisible(c.dc(), &shown));
  EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
  // A null region removes the clip, after which GetClipRgn answers 0 and the whole canvas can be
  // painted.
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(GetClipRgn(c.dc(), got.rgn), 0);
  c.Clear(kBlue);
  EXPECT_EQ(c.Count(kBlue), 400);
}

TEST(HostRegionsTest, ClipRegionsAreInDevicePixelsWhileDrawingIsLogical) {
  TestCanvas c(20, 20);
  SetViewportOrgEx(c.dc(), 5, 5, nullptr);
  RegionGuard r(CreateRectRgn(0, 0, 10, 10));
  SelectClipRgn(c.dc(), r.rgn);
  // With the origin at 5, 5 this is device 0 to 20, the whole canvas, so only the clip limits the
  // fill.
  RECT all{-5, -5, 15, 15};
  HBRUSH black = CreateSolidBrush(kBlack);
  FillRect(c.dc(), &all, black);
  DeleteObject(black);
  SetViewportOrgEx(c.dc(), 0, 0, nullptr);
  SelectClipRgn(c.dc(), nullptr);
  RECT drawn = c.BoundsNot(kWhite);
  EXPECT_EQ(drawn.left, 0) << "logical -5, -5 is device 0, 0";
  // Had the clip moved with the origin, the filled square would run from 5 to 15.
  EXPECT_EQ(drawn.right, 10);
  EXPECT_EQ(drawn.bottom, 10);
}

}  // namespace
