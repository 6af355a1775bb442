// The pull of a moving rectangle onto another object's lines: within 4 units of its edges or middle,
// or of 20 units beside it when the two overlap across; never by the horizontal centre; an aligned
// line shown without a move; selected objects and hidden layers attract nothing.
#include <gtest/gtest.h>

#include <string>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/MagneticAnchors.h"

namespace {

TEST(MagneticAnchors, AMovingRectangleIsPulledOntoTheOtherObjectsLines) {
  LayoutEditor editor(0);
  editor.AddPage();
  editor.AddPage();
  LayoutObject* other = editor.CreateObject(kToolRect, TbRect{100, 100, 140, 200});
  ASSERT_NE(other, nullptr);
  const TbRect o = other->GetOuterBounds();
  const int16_t middle = int16_t((o.top + o.bottom) / 2), centre = int16_t((o.left + o.right) / 2);
  const auto at = [](int top, int left, int bottom, int right) {
    return TbRect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
  };
  struct Case {
    const char* what;
    TbRect moving;
    bool selected, hidden;
    bool snaps;
    int32_t vertical, horizontal;  // the distances taken off the move
    int shown;                     // an anchor whose guide shows, -1 none asked
  };
  const Case kCases[] = {
      {"top 3 below the other's top", at(o.top + 3, 400, o.top + 53, 480), false, false, true, 3, 0, 0},
      {"top 5 below: too far", at(o.top + 5, 400, o.top + 55, 480), false, false, false, 0, 0, -1},
      {"left 22 right of its right edge, overlapping", at(o.top - 30, o.right + 22, o.top + 10, o.right + 82), false,
       false, true, 0, 2, 4},
      {"the same without overlapping", at(o.bottom + 50, o.right + 22, o.bottom + 80, o.right + 82), false, false,
       false, 0, 0, -1},
      {"horizontal centres aligned: never", at(o.bottom + 100, centre - 100, o.bottom + 140, centre + 100), false,
       false, false, 0, 0, -1},
      {"vertical middles 1 apart", at(middle - 29, o.right + 100, middle + 31, o.right + 160), false, false, true, 1,
       0, 1},
      {"already aligned: no move, its guide shown", at(o.top, o.right + 100, o.top + 10, o.right + 160), false, false,
       false, 0, 0, 0},
      {"the other selected", at(o.top + 3, 400, o.top + 53, 480), true, false, false, 0, 0, -1},
      {"the other on a hidden layer", at(o.top + 3, 400, o.top + 53, 480), false, true, false, 0, 0, -1},
  };
  for (const Case& c : kCases) {
    other->selected = c.selected;
    other->layer = c.hidden ? 3 : 0;
    editor.Header().layers[3].visible = false;
    CMagneticAnchors anchors(&editor, c.moving);
    EXPECT_EQ(anchors.ComputeForMove(c.moving, 0, 0, nullptr, editor.GetLayoutObjectAt(-1)), c.snaps) << c.what;
    EXPECT_EQ(anchors.VerticalSnap(), c.vertical) << c.what;
    EXPECT_EQ(anchors.HorizontalSnap(), c.horizontal) << c.what;
    if (c.shown >= 0) {
      EXPECT_TRUE(anchors.Anchor(c.shown).shown) << c.what;
    }
    int shown = 0;
    for (int i = 0; i < kMagneticAnchorCount; ++i) shown += anchors.Anchor(i).shown;
    if (c.shown < 0) {
      EXPECT_EQ(shown, 0) << c.what;
    }
  }
}

// The move passed is the one tried: the same rectangle 3 units off after an offset snaps back by 3.
TEST(MagneticAnchors, TheOffsetMovesTheRectangleBeforeItIsCompared) {
  LayoutEditor editor(0);
  editor.AddPage();
  editor.AddPage();
  LayoutObject* other = editor.CreateObject(kToolRect, TbRect{100, 100, 140, 200});
  ASSERT_NE(other, nullptr);
  other->selected = false;
  const TbRect o = other->GetOuterBounds();
  const TbRect start{int16_t(o.top - 200), 400, int16_t(o.top - 150), 480};
  CMagneticAnchors anchors(&editor, start);
  EXPECT_TRUE(anchors.ComputeForMove(start, 0, 203, nullptr, editor.GetLayoutObjectAt(-1)));
  EXPECT_EQ(anchors.VerticalSnap(), 3);
  EXPECT_EQ(anchors.ChosenVertical(), 0);
  EXPECT_EQ(anchors.ChosenHorizontal(), -1);
  EXPECT_FALSE(anchors.ComputeForMove(start, 0, 195, nullptr, editor.GetLayoutObjectAt(-1)));
}

}  // namespace
