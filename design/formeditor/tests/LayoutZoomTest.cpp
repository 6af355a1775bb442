// The view's zoom over a form whose farthest object ends at 400 by 300: the factor the zoom tool picks
// for a rectangle, the pop-up's texts read as factors, and the scroll offsets a zoom about a point
// leaves (the point kept at the view's centre or corner, never a positive offset).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutZoom.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

class LayoutZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    const StoredFormBytes f(false);
    const std::string form = f.Group(
        "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(400, 300)) + f.Chunk("PAG#", f.W(1)) +
                    f.Chunk("PAGE", f.W(0)) + f.Chunk("PAGE", f.W(1)) +
                    f.Chunk("RECT", f.Bounds(0, 0, 300, 400) + f.P("Frame")));
    const std::vector<uint8_t> bytes(form.begin(), form.end());
    ASSERT_EQ(editor.LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
    editor.viewRect = TbRect{0, 0, 200, 300};
    editor.UpdateScrollBars();
  }
  std::unique_ptr<TemporaryStructure> fStructure;
  LayoutEditor editor{1};
};

}  // namespace

TEST_F(LayoutZoom, TheZoomToolsRectangleGivesTheLargestFactorThatFitsTheView) {
  struct Case {
    TbRect rectangle;
    double from;
    bool out;
    double zoom;
  } cases[] = {
      {{50, 50, 55, 150}, 1, false, 2},    // five units high: a click, one step in
      {{50, 50, 150, 60}, 1, true, 0.5},   // ten wide, with Shift: one step out
      {{50, 50, 55, 55}, 8, false, 8},     // in at the largest stays
      {{0, 0, 400, 600}, 2, false, 0.5},   // larger than the view
      {{0, 0, 100, 150}, 1, false, 2},     // 200 / 100 and 300 / 150
      {{0, 0, 50, 70}, 1, false, 4},       // 4 and 4.29
      {{0, 0, 20, 30}, 1, false, 8},       // 10 and 10
      {{0, 0, 190, 200}, 4, false, 1},     // 1.05 and 1.5
  };
  for (const Case& c : cases) {
    editor.SetZoom(c.from);
    EXPECT_EQ(ZoomForRectangle(editor, c.rectangle, c.out), c.zoom)
        << c.rectangle.bottom - c.rectangle.top << " by " << c.rectangle.right - c.rectangle.left;
  }
}

TEST_F(LayoutZoom, OnlyAPercentageOfAListedFactorIsAFactor) {
  const std::pair<std::string, double> cases[] = {{"50%", 0.5}, {"100%", 1}, {"200%", 2}, {"400%", 4},
                                                  {"800%", 8},  {"75%", 0},  {"1600%", 0}, {"", 0},
                                                  {"Zoom", 0},  {"%", 0}};
  for (const auto& [text, zoom] : cases) EXPECT_EQ(ZoomOfText(text), zoom) << text;
  for (int16_t i = 0; i < kZoomFactorCount; ++i) EXPECT_EQ(ZoomOfText(ZoomText(ZoomFactor(i))), ZoomFactor(i));
}

TEST_F(LayoutZoom, ZoomingAboutAPointKeepsItInViewAndTheOffsetsNeverPositive) {
  // In about a point near the form's corner: the offsets stay at 0.
  EXPECT_TRUE(editor.ZoomAround(2, TbPoint{10, 10}, true));
  EXPECT_EQ(editor.hScroll, 0);
  EXPECT_EQ(editor.vScroll, 0);
  EXPECT_FALSE(editor.ZoomAround(2, TbPoint{10, 10}, true)) << "already at 2";
  editor.SetZoom(1);
  editor.ScrollTo(0, 0);
  // About (100, 150), centred: that form point comes to the view's centre, within a step of 8.
  ASSERT_TRUE(editor.ZoomAround(2, TbPoint{100, 150}, true));
  EXPECT_EQ(editor.hBar.maximum, (800 - 300 + 200 + 7) / 8) << "the range at twice the form's width";
  const TbPoint centre = editor.FormToWindowPoint(TbPoint{100, 150});
  EXPECT_LE(std::abs(centre.h - 150), 8);
  EXPECT_LE(std::abs(centre.v - 100), 8);
  EXPECT_LT(editor.hScroll, 0);
  EXPECT_EQ(editor.hScroll % 8, 0);
  EXPECT_EQ(-editor.hScroll / 8, editor.hBar.value);
  EXPECT_EQ(-editor.vScroll / 8, editor.vBar.value);
  // About the view's corner: the form point there stays there.
  const TbPoint corner = editor.WindowToFormPoint(TbPoint{0, 0});
  ASSERT_TRUE(editor.ZoomAround(4, TbPoint{0, 0}, false));
  const TbPoint still = editor.WindowToFormPoint(TbPoint{0, 0});
  EXPECT_LE(std::abs(still.h - corner.h), 2);
  EXPECT_LE(std::abs(still.v - corner.v), 2);
  // Out to 0.5 about the corner: the point stays within a step (16 units at 0.5); centred about the
  // form's corner the offsets would be positive, and are 0.
  ASSERT_TRUE(editor.ZoomAround(0.5, TbPoint{0, 0}, false));
  const TbPoint out = editor.WindowToFormPoint(TbPoint{0, 0});
  EXPECT_LE(std::abs(out.h - corner.h), 16);
  EXPECT_LE(std::abs(out.v - corner.v), 16);
  ASSERT_TRUE(editor.ZoomAround(1, editor.FormToWindowPoint(TbPoint{0, 0}), true));
  EXPECT_EQ(editor.hScroll, 0);
  EXPECT_EQ(editor.vScroll, 0);
  EXPECT_EQ(editor.hBar.value, 0);
}

// An object 5000 units out is 40000 pixels out at 800%, past what 16 bits hold: it stays far instead
// of wrapping round to the left, and the horizontal bar still reaches as far as the offsets go.
TEST_F(LayoutZoom, FarObjectsAtTheLargestFactorStayFar) {
  ASSERT_NE(editor.CreateObject(kToolRect, TbRect{10, 4900, 40, 5000}), nullptr);
  editor.SetZoom(8);
  editor.UpdateScrollBars();
  EXPECT_EQ(editor.FormToWindow(5000, true), 32000);
  EXPECT_EQ(editor.FormToWindow(-5000, true), -32000);
  EXPECT_EQ(editor.hBar.maximum, (32000 - 300 + 200 + 7) / 8);
}
