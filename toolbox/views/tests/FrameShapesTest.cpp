#include <gtest/gtest.h>

#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/VFrame.h"

namespace {

void ExpectBounds(const VShape& s, int32_t l, int32_t t, int32_t w, int32_t h, const char* what) {
  EXPECT_EQ(s.GetLeft(), l) << what;
  EXPECT_EQ(s.GetTop(), t) << what;
  EXPECT_EQ(s.GetWidth(), w) << what;
  EXPECT_EQ(s.GetHeight(), h) << what;
}

TEST(ShapesTest, FramesGiveTheirPlaceInTheParentAndTheirSize) {
  VFrame frame;
  frame.SetBounds(12, 34, 56, 78);
  ExpectBounds(VRect::VRectFromFrame(frame), 12, 34, 56, 78, "from a frame");
  VPolygon p;
  p.AddPoint(0, 0);
  p.AddPoint(10, 10);
  p.SetBoundsFromFrame(frame);
  ExpectBounds(p, 12, 34, 56, 78, "a polygon moved and scaled to the frame");
}

}  // namespace
