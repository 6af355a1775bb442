/*
 * Checks that a rectangle made from a frame and a polygon fitted to one both report the frame's
 * place and size, though the polygon starts as a 10 by 10 diagonal.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/graphics/tests/ShapeBounds.h"
#include "toolbox/views/VFrame.h"

namespace {

TEST(ShapesTest, FramesGiveTheirPlaceInTheParentAndTheirSize) {
  const VRect place(12, 34, 56, 78);
  VFrame frame(nullptr, &place);
  ExpectBounds(VRect::VRectFromFrame(frame), 12, 34, 56, 78, "from a frame");
  VPolygon p;
  p.AddPoint(0, 0);
  p.AddPoint(10, 10);
  p.SetBoundsFromFrame(frame);
  ExpectBounds(p, 12, 34, 56, 78, "a polygon moved and scaled to the frame");
}

}  // namespace
