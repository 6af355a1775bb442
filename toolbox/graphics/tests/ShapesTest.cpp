/*
 * Pins down the geometry of rectangles, ovals, lines, arcs, polygons and regions. Plain shapes
 * keep a position and a size and derive their right and bottom edges from them; polygons add a
 * list of points, and regions wrap a GDI region whose box supplies the bounds. The tests go from
 * containment, set operations and the 32-bit limits to conversions, and then to polygon streams
 * and region handles that are written, read back or damaged. Handles and GDI regions have owners,
 * and several tests depend on who frees them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostGdi.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/graphics/tests/ShapeBounds.h"

namespace {

TEST(ShapesTest, PointsOnTheRightAndBottomEdgesAreOutside) {
  VRect r(10, 20, 5, 5);
  struct Case {
    int32_t x, y;
    bool inside;
  };
  // The rectangle covers x 10 to 14 and y 20 to 24; its right edge 15 and bottom edge 25 are the
  // first coordinates outside.
  const Case cases[] = {{10, 20, true}, {14, 24, true}, {15, 20, false}, {10, 25, false}, {9, 20, false}};
  for (const Case& c : cases) EXPECT_EQ(r.ContainsPoint(VPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
  EXPECT_TRUE(r.ContainsLocalPoint(VPoint(0, 0)));
  // Local points count from the shape's own corner, so x 5 is the first column past a width of 5.
  EXPECT_FALSE(r.ContainsLocalPoint(VPoint(5, 4)));
}

TEST(ShapesTest, TouchingShapesIntersectButShareNothing) {
  VRect a(0, 0, 10, 10), b(10, 0, 10, 10);
  // Intersects counts a shared edge (right 10 against left 10), while Intersect finds no common
  // area and resets position and size to 0. Code that needs a real overlap has to look at the
  // result of Intersect.
  EXPECT_TRUE(a.Intersects(b));
  a.Intersect(b);
  ExpectBounds(a, 0, 0, 0, 0, "touching");
  VRect c(0, 0, 10, 10);
  c.Intersect(VRect(5, 6, 10, 10));
  ExpectBounds(c, 5, 6, 5, 4, "overlapping");
  EXPECT_FALSE(VRect(0, 0, 5, 5).Intersects(VRect(6, 0, 5, 5)));
}

TEST(ShapesTest, ConstructorsStorePositiveSizesAndSettersStoreWhatTheyAreGiven) {
  // Only the size is made positive. The corner stays at the first edges given, 10 and 10, although
  // the second pair lies to the left and above.
  ExpectBounds(VRect::VRectFromEdges(10, 10, 0, 0), 10, 10, 10, 10, "edges reversed");
  ExpectBounds(VRect::VRectFromCoordinates(5, 5, -3, 4), 5, 5, 3, 4, "negative width");
  VRect r(5, 5, 3, 4);
  // The setter keeps the sign, and a negative width counts as empty.
  r.SetSize(-3, 4);
  EXPECT_EQ(r.GetWidth(), -3);
  EXPECT_TRUE(r.IsEmpty());
  // Packed points: vertical half low, horizontal half high, each signed.
  uint32_t topLeft = (uint32_t(uint16_t(-20)) << 16) | 30, bottomRight = (uint32_t(40) << 16) | 100;
  // Each half has to be sign-extended: left is -20 and right 40, which gives a width of 60; top 30
  // and bottom 100 give a height of 70.
  ExpectBounds(VRect::VRectFromMacPoints(topLeft, bottomRight), -20, 30, 60, 70, "packed points");
}

TEST(ShapesTest, UnionTakesEmptyOperandsIntoAccount) {
  VRect r(0, 0, 0, 0);
  r.Union(VRect(10, 10, 5, 5));
  // The empty shape still contributes its position, so the union reaches from 0 to 15 instead of
  // starting at 10.
  ExpectBounds(r, 0, 0, 15, 15, "union with an empty shape");
  VRect chained(0, 0, 1, 1);
  EXPECT_EQ(&chained.Union(VRect(2, 2, 1, 1)), &chained);
}

TEST(ShapesTest, InsetGrowsWithNegativeValuesAndClampsNothing) {
  VRect r(10, 10, 10, 10);
  r.Inset(-2, 3);
  // The inset applies to both sides: left 10 - 2 = 8 and width 10 + 4 = 14, top 10 + 3 = 13 and
  // height 10 - 6 = 4. The next inset takes the height to 4 - 10 = -6.
  ExpectBounds(r, 8, 13, 14, 4, "inset");
  r.Inset(0, 5);
  EXPECT_EQ(r.GetHeight(), -6);
}

// Positions and sizes as a crafted template stores them: edges, sizes and sums stop at the 32-bit
// limits instead of wrapping to the other side of the plane.
TEST(ShapesTest, EdgesAndSizesAtTheEndsOfTheRangeSaturate) {
  struct Case {
    const char* name;
    VShape shape;
    int32_t width, height, right, bottom;
  };
  // Right and bottom are sums of the stored position and size, so a saturated size shows in them:
  // from INT32_MIN, a width of INT32_MAX ends at -1. The line keeps the y of its left end,
  // INT32_MAX, as its top, so its bottom saturates.
  const Case kCases[] = {
      {"position plus size past the top", VShape(INT32_MAX - 5, INT32_MAX, 100, 1), 100, 1, INT32_MAX, INT32_MAX},
      {"negative position plus negative size", VShape(INT32_MIN, INT32_MIN + 1, -10, -10), -10, -10, INT32_MIN,
       INT32_MIN},
      {"the smallest width made absolute", VRect(0, 0, INT32_MIN, INT32_MIN), INT32_MAX, INT32_MAX, INT32_MAX,
       INT32_MAX},
      {"edges a whole range apart", VRect::VRectFromEdges(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), INT32_MAX,
       INT32_MAX, -1, -1},
      {"an oval of the smallest size", VOval(-1, -1, INT32_MIN, INT32_MIN), INT32_MAX, INT32_MAX, INT32_MAX - 1,
       INT32_MAX - 1},
      {"a line across the range", VLine(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN), INT32_MAX, INT32_MAX, -1,
       INT32_MAX},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.shape.GetWidth(), c.width) << c.name;
    EXPECT_EQ(c.shape.GetHeight(), c.height) << c.name;
    EXPECT_EQ(c.shape.GetRight(), c.right) << c.name;
    EXPECT_EQ(c.shape.GetBottom(), c.bottom) << c.name;
  }
  VShape inset(INT32_MIN + 1, 0, INT32_MAX, INT32_MAX);
  inset.Inset(-INT32_MAX, -INT32_MAX);
  EXPECT_EQ(inset.GetLeft(), INT32_MIN);
  EXPECT_EQ(inset.GetWidth(), INT32_MAX) << "an inset that grows the shape past the range stops at its end";
  VShape wide(INT32_MIN, 0, 10, 10);
  // The true width, INT32_MAX - INT32_MIN, needs 33 bits as a signed number, so the size stops at
  // INT32_MAX.
  wide.Union(VShape(INT32_MAX - 10, 0, 10, 10));
  EXPECT_EQ(wide.GetLeft(), INT32_MIN);
  EXPECT_EQ(wide.GetWidth(), INT32_MAX) << "a union across the plane";
  // In wrapping arithmetic this point would lie 5 columns past the left edge, inside the width of
  // 10.
  EXPECT_FALSE(VShape(INT32_MAX - 1, 0, 10, 10).ContainsPoint(VPoint(INT32_MIN + 3, 5)))
      << "the right edge does not wrap round to the left of the plane";
  RECT win;
  VRect(INT32_MAX - 1, 0, 10, 10).ToWinRect(&win);
  EXPECT_EQ(win.right, INT32_MAX);
}

TEST(ShapesTest, ConversionsToPortAndWindowsRectangles) {
  TbRect mac;
  VRect(10, 20, 30, 40).ToMacRect(&mac);
  EXPECT_EQ(mac.top, 20);
  EXPECT_EQ(mac.left, 10);
  EXPECT_EQ(mac.bottom, 60);
  EXPECT_EQ(mac.right, 40);
  VRect(32760, 0, 10, 1).ToMacRect(&mac);
  // This conversion keeps the low 16 bits and does not saturate: 32760 + 10 = 32770 becomes
  // -32766.
  EXPECT_EQ(mac.right, int16_t(32770 - 65536)) << "wraps at 16 bits";
  RECT win;
  VRect(10, 20, 30, 40).ToWinRect(&win);
  EXPECT_EQ(win.right, 40);
  EXPECT_EQ(win.bottom, 60);
}

TEST(ShapesTest, ArcAnglesAreReducedIntoOneTurn) {
  VArc a = VArc::VArcFromDegrees(0, 0, 10, 10, -90, 450);
  // Angles are stored as half their radians, so a whole turn is pi: -90 degrees becomes 270 and is
  // kept as 3/4 pi, and 450 becomes 90.
  EXPECT_DOUBLE_EQ(a.GetStartAngle(), 270 * M_PI / 360);
  EXPECT_DOUBLE_EQ(a.GetArcAngle(), 90 * M_PI / 360);
  EXPECT_DOUBLE_EQ(VArc::VArcFromDegrees(0, 0, 1, 1, 270, 0).GetStartAngle(), a.GetStartAngle());
  // Real angles are taken in the stored unit, so they are reduced by pi and not by 2 pi.
  VPie p = VPie::VArcFromReals(0, 0, 10, 10, -0.5, 4.0);
  EXPECT_NEAR(p.GetStartAngle(), M_PI - 0.5, 1e-12);
  EXPECT_NEAR(p.GetArcAngle(), 4.0 - M_PI, 1e-12);
}

TEST(ShapesTest, LinesStartAtTheirLeftEnd) {
  VLine up(10, 50, 30, 20);
  // The top of a line is the y of its left end, not its smallest y: this one starts at y 50 and
  // climbs to 20, with the height kept as a positive 30.
  ExpectBounds(up, 10, 50, 20, 30, "rising line");
  EXPECT_TRUE(up.IsRising());
  VLine down(30, 50, 10, 20);
  ExpectBounds(down, 10, 20, 20, 30, "from its right end");
  EXPECT_FALSE(down.IsRising());
  // The sign of the height given here only chooses the direction; the stored height is its
  // absolute value.
  down.SetSize(5, 7);
  EXPECT_TRUE(down.IsRising()) << "a height of 0 or more rises";
  up.SetSize(5, -7);
  EXPECT_FALSE(up.IsRising());
  EXPECT_EQ(up.GetHeight(), 7);
}

// Copies the points out of the polygon's handle, so the result stays valid when a later call
// changes the list.
std::vector<POINT> Points(const VPolygon& p) {
  std::vector<POINT> out(size_t(p.GetCount()));
  std::memcpy(out.data(), *p.GetPoints(), out.size() * sizeof(POINT));
  return out;
}

TEST(ShapesTest, AClosedTriangleListsItsFirstPointTwice) {
  VPolygon p;
  p.AddPoint(10, 10);
  p.AddPoint(30, 10);
  p.AddRelativePoint(-10, 20);  // (20, 30)
  // Three added points are stored as three; Close adds the fourth entry, a repeat of the first
  // point that shows at the head of the list, and makes that point current again.
  p.Close();
  std::vector<POINT> pts = Points(p);
  ASSERT_EQ(pts.size(), 4u);
  const POINT expected[] = {{10, 10}, {10, 10}, {30, 10}, {20, 30}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pts[i].x, expected[i].x) << i;
    EXPECT_EQ(pts[i].y, expected[i].y) << i;
  }
  ExpectBounds(p, 10, 10, 20, 20, "triangle");
  EXPECT_EQ(p.GetCurrentPoint(), VPoint(10, 10));
}

TEST(ShapesTest, PolygonsMoveAndScaleTheirPoints) {
  VPolygon p;
  p.AddPoint(10, 10);
  p.AddPoint(20, 10);
  p.AddPoint(20, 30);
  p.Close();
  p.SetPosition(0, 0);
  ExpectBounds(p, 0, 0, 10, 20, "moved");
  EXPECT_EQ(Points(p)[3].y, 20);
  EXPECT_EQ(p.GetCurrentPoint(), VPoint(10, 10)) << "the current point does not move";
  // Each point is scaled by new size over old, 5/10 across and 30/20 down: x 10 becomes 5 and y 20
  // becomes 30.
  p.SetSize(5, 30);
  ExpectBounds(p, 0, 0, 5, 30, "scaled");
  EXPECT_EQ(Points(p)[2].x, 5);
  EXPECT_EQ(Points(p)[3].y, 30);
  EXPECT_EQ(p.GetMaxX(), 5);
  VPolygon flat;
  flat.AddPoint(0, 5);
  flat.AddPoint(0, 9);
  // With a width of 0 there is no horizontal ratio to scale by, and the height is then left alone
  // too.
  flat.SetSize(10, 10);
  ExpectBounds(flat, 0, 5, 0, 4, "a polygon without width is not scaled");
  p.SetEmpty();
  ExpectBounds(p, 0, 0, 0, 0, "emptied");
  EXPECT_EQ(p.GetCount(), 0);
}

TEST(ShapesTest, PolygonsRoundTripThroughTheirStreamForm) {
  VPolygon p;
  for (int i = 0; i < 5; ++i) p.AddPoint(i * 7 - 3, (i * 13) % 17);
  p.Close();
  TbHandle h = TbNewHandle(0);
  VHandleStream out(&h);
  out.OpenWriting();
  EXPECT_EQ(p.WriteToStream(out, 0), 0);
  out.CloseWriting(true);
  // The stream holds a 4-byte tag, a 2-byte count and 8 bytes a point: with the closing point
  // there are 6 points, so 54 bytes.
  EXPECT_EQ(TbGetHandleSize(h), 4 + 2 + 8 * p.GetCount());
  VPolygon q;
  VHandleStream in(&h);
  in.OpenReading();
  EXPECT_EQ(q.ReadFromStream(in, 0), 0);
  in.CloseReading();
  ASSERT_EQ(q.GetCount(), p.GetCount());
  std::vector<POINT> a = Points(p), b = Points(q);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y) << i;
  EXPECT_EQ(static_cast<VShape&>(q), static_cast<VShape&>(p));
  TbDisposeHandle(h);
}

TEST(ShapesTest, APolygonWithAnotherTagIsLeftAsItWas) {
  TbHandle h = TbNewHandle(0);
  VHandleStream out(&h);
  out.OpenWriting();
  // Laid out like a polygon of one point, so that the tag is the only difference.
  out.PutLong(int32_t(TbFourCC("RECT"))).PutWord(1).PutLong(1).PutLong(2);
  out.CloseWriting(true);
  VPolygon p;
  p.AddPoint(5, 5);
  VHandleStream in(&h);
  in.OpenReading();
  p.ReadFromStream(in, 0);
  EXPECT_EQ(p.GetCount(), 1);
  TbDisposeHandle(h);
}

TEST(ShapesTest, MoreThan32767PointsAreRefusedNotCut) {
  VPolygon p;
  // One point more than a signed 16-bit count can hold. The refusal has to come before the tag is
  // written, or the stream would be left with half a polygon.
  for (int i = 0; i < 32768; ++i) p.AddPoint(i, i);
  ASSERT_EQ(p.GetCount(), 32768);
  TbHandle h = TbNewHandle(0);
  VHandleStream out(&h);
  out.OpenWriting();
  EXPECT_EQ(p.WriteToStream(out, 0), kStreamRefused);
  out.CloseWriting(true);
  EXPECT_EQ(TbGetHandleSize(h), 0) << "nothing written";
  TbDisposeHandle(h);
}

TEST(ShapesTest, RegionsTakeTheirBoundsFromTheRegion) {
  VRegion r(10, 20, 30, 40);
  ExpectBounds(r, 10, 20, 30, 40, "rectangle region");
  r.Union(VRect(100, 100, 10, 10));
  ExpectBounds(r, 10, 20, 100, 90, "after a union");
  // This removes the whole first rectangle, so the bounds shrink to the second one; a region's
  // bounds follow its outline after every operation here.
  r.Subtract(0, 0, 200, 60);
  ExpectBounds(r, 100, 100, 10, 10, "what is left");
  r.SetPosition(0, 0);
  EXPECT_TRUE(r.ContainsPoint(VPoint(0, 0)));
  EXPECT_FALSE(r.ContainsPoint(VPoint(10, 0)));
  EXPECT_TRUE(r.ContainsLocalPoint(VPoint(9, 9)));
  r.SetSize(1, 1);
  r.Inset(2, 2);
  ExpectBounds(r, 0, 0, 10, 10, "regions are not resized or inset");
}

TEST(ShapesTest, RegionOperandsOfEveryKind) {
  VOval oval(0, 0, 20, 20);
  VRoundRect round(0, 0, 20, 20, 10, 10);
  VPolygon triangle;
  triangle.AddPoint(0, 0);
  triangle.AddPoint(20, 0);
  triangle.AddPoint(0, 20);
  triangle.Close();
  VRegion r;
  r.CopyFrom(oval);
  EXPECT_FALSE(r.ContainsPoint(VPoint(1, 1))) << "the oval's corner";
  EXPECT_TRUE(r.ContainsPoint(VPoint(10, 10)));
  r.CopyFrom(round);
  EXPECT_FALSE(r.ContainsPoint(VPoint(0, 0)));
  EXPECT_TRUE(r.ContainsPoint(VPoint(3, 10)));
  r.CopyFrom(triangle);
  EXPECT_TRUE(r.ContainsPoint(VPoint(2, 2)));
  EXPECT_FALSE(r.ContainsPoint(VPoint(15, 15)));
  // Exclusive-or with the enclosing square swaps the triangle for the other half of the square.
  r.ExclusiveOr(VRect(0, 0, 20, 20));
  EXPECT_FALSE(r.ContainsPoint(VPoint(2, 2)));
  EXPECT_TRUE(r.ContainsPoint(VPoint(15, 15)));
  // This small square starts on the diagonal, at x + y = 20, and so lies wholly in the remaining
  // half.
  r.Intersect(VRegion(10, 10, 2, 2));
  ExpectBounds(r, 10, 10, 2, 2, "intersection");
  EXPECT_TRUE(r.Intersects(VRect(11, 11, 100, 100)));
  EXPECT_FALSE(r.Intersects(VRect(12, 0, 5, 5)));
  VRegion fromPolygon = VRegion::VRegionFromPolygon(triangle);
  ExpectBounds(fromPolygon, 0, 0, 20, 20, "bounds copied from the polygon");
}

TEST(ShapesTest, EmptyingABorrowedRegionEmptiesTheCallersRegion) {
  HRGN mine = CreateRectRgn(0, 0, 10, 10);
  {
    VRegion wrapped = VRegion::VRegionFromHandle(mine, false);
    ExpectBounds(wrapped, 0, 0, 10, 10, "wrapped");
    // The wrapper does not own the region and empties it in place, so the caller's handle stays
    // valid but loses its area.
    wrapped.SetEmpty();
    EXPECT_TRUE(wrapped.IsEmpty());
  }
  RECT box;
  EXPECT_EQ(GetRgnBox(mine, &box), NULLREGION) << "still there, and empty";
  // Deleting succeeds only because the wrapper's destructor left the borrowed handle alone.
  EXPECT_TRUE(DeleteObject(mine));
}

TEST(ShapesTest, DetachingHandsTheRegionOver) {
  VRegion r(0, 0, 5, 5);
  // With true the object gives up its region and the caller has to delete it; with false, below,
  // the object keeps it and the caller only shares the handle.
  HRGN taken = r.DetachHandle(true);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_TRUE(PtInRegion(taken, 4, 4));
  DeleteObject(taken);
  VRegion s(0, 0, 5, 5);
  HRGN shared = s.DetachHandle(false);
  EXPECT_EQ(shared, s.GetHandle());
  HRGN other = CreateRectRgn(1, 1, 2, 2);
  s.SetHandle(other, false);
  EXPECT_EQ(s.GetHandle(), shared) << "copied into its own region";
  ExpectBounds(s, 1, 1, 1, 1, "copied outline");
  // With true the object takes over the handle itself, so the test does not delete it afterwards.
  s.SetHandle(other, true);
  EXPECT_EQ(s.GetHandle(), other);
}

TEST(ShapesTest, RegionsRoundTripThroughTheirHandleForm) {
  VRegion r(0, 0, 20, 20);
  // The hole makes the region four rectangles: a band above, one below and a piece on each side.
  r.Subtract(5, 5, 10, 10);
  TbHandle h = r.SaveToHandle();
  ASSERT_NE(h, nullptr);
  uint32_t tag;
  std::memcpy(&tag, *h, 4);
  EXPECT_EQ(tag, kRegionHandleTag);
  // The handle is the 4-byte tag followed by the region data as GDI returns it. A rectangle takes
  // 16 bytes there, so the cut further down removes exactly the last one.
  EXPECT_EQ(TbGetHandleSize(h), int32_t(GetRegionData(r.GetHandle(), 0, nullptr) + 4));
  VRegion loaded;
  loaded.LoadFromHandle(h);
  EXPECT_TRUE(EqualRgn(loaded.GetHandle(), r.GetHandle()));
  ExpectBounds(loaded, 0, 0, 20, 20, "loaded");
  // A handle cut short: its rectangle count runs past the end, so nothing changes.
  TbSetHandleSize(h, TbGetHandleSize(h) - 16);
  VRegion untouched(1, 1, 1, 1);
  untouched.LoadFromHandle(h);
  ExpectBounds(untouched, 1, 1, 1, 1, "a damaged handle is ignored");
  std::memcpy(*h, "nope", 4);
  untouched.LoadFromHandle(h);
  ExpectBounds(untouched, 1, 1, 1, 1, "no tag");
  TbDisposeHandle(h);
}

TEST(ShapesTest, ARegionsEmptinessIsThatOfItsBounds) {
  VRegion r;
  EXPECT_TRUE(r.IsEmpty());
  // One side of 0 is enough to make a region empty.
  VRegion line(0, 0, 5, 0);
  EXPECT_TRUE(line.IsEmpty());
  VRegion dot(3, 3, 1, 1);
  EXPECT_FALSE(dot.IsEmpty());
}

}  // namespace
