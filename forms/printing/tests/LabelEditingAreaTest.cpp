// The editing area's operations on the program's label, with the numbers the label editor's users
// see: the label's place and zoom in the area, hits, objects added from the palette, and the arranging
// tools, each case with what it shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelEditingArea.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelSheetLayout.h"
#include "forms/printing/tests/PrintFixture.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/UpdateRecords.h"

namespace {

// Calls the editing area's functions directly and reads the results back from the program's one
// label record, which the functions and the tests share. The fixture sets up its base first and
// then makes a new record, so a test starts with default sizes and no objects. Tests set the
// record's fields or add objects, run an operation, and compare rectangles written in the order
// top, left, bottom, right. Objects are numbered from 1 up to the object count and 0 stands for
// none, so the number an add gives back indexes the record's objects directly.
class LabelEditingAreaTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    NewLabelRecord();
  }
  // Looked up again at each call, because some tests make a new record halfway through.
  static LabelRecord& Label() { return *ProgramLabel(); }
  // A rectangle at the bounds, selected or not.
  static int16_t Add(TbRect bounds, bool selected = true) {
    EXPECT_TRUE(AddShapeObject(kLabelRectangle, bounds, 0));
    Label().objects.back().selected = selected ? 1 : 0;
    return Label().ObjectCount();
  }
  static TbRect At(int16_t index) { return Label().objects[size_t(index)].bounds; }
};

TEST_F(LabelEditingAreaTest, TheLabelIsCentredAtFullSizeOrZoomedDownToFit) {
  struct Case {
    int16_t width, height;
    TbRect area;
    double zoom;
    TbRect label;
    const char* what;
  };
  // The zoom is the smaller of the two ratios of area to label, but no more than 1. In the second
  // case 200 / 400 gives 0.5, so the height of 100 shows as 50 and starts at (100 - 50) / 2 = 25.
  // In the third 100 / 400 gives 0.25 and a width of 25, whose centred edges 107.5 and 132.5 are
  // expected as 107 and 133.
  const Case kCases[] = {
      {100, 50, {0, 0, 100, 200}, 1.0, {25, 50, 75, 150}, "fits: centred at zoom 1"},
      {400, 100, {0, 0, 100, 200}, 0.5, {25, 0, 75, 200}, "too wide: zoomed to the width, centred down"},
      {100, 400, {10, 20, 110, 220}, 0.25, {10, 107, 110, 133}, "too high: zoomed to the height, the area inset to it"},
  };
  for (const Case& c : kCases) {
    Label().labelWidth = c.width;
    Label().labelHeight = c.height;
    // Cleared so that each case is measured as if for the first time, with no place left over from
    // the case before.
    Label().editingArea = TbRect{};
    Label().labelRect = TbRect{};
    MeasureLabelArea(c.area);
    EXPECT_DOUBLE_EQ(Label().editingZoom, c.zoom) << c.what;
    const TbRect& r = Label().labelRect;
    EXPECT_EQ((std::vector<int16_t>{r.top, r.left, r.bottom, r.right}),
              (std::vector<int16_t>{c.label.top, c.label.left, c.label.bottom, c.label.right}))
        << c.what;
  }
}

TEST_F(LabelEditingAreaTest, AtHalfZoomTenScreenPixelsAreTwentyPoints) {
  Label().labelWidth = 400;
  Label().labelHeight = 100;
  MeasureLabelArea(TbRect{0, 0, 100, 200});
  ASSERT_DOUBLE_EQ(Label().editingZoom, 0.5);
  // Only the distance from the label's corner is scaled, not the coordinate itself: the top is 25
  // + (45 - 25) * 0.5 = 35 and the left 0 + 40 * 0.5 = 20.
  const TbRect shown = ZoomRect(TbRect{45, 40, 65, 80});  // 20 and 40 from the label's corner (25, 0)
  EXPECT_EQ(shown.top, 35);
  EXPECT_EQ(shown.left, 20);
  EXPECT_EQ(shown.bottom - shown.top, 10);
  // The way back divides the distance by the zoom: the dragged top is 45 on the screen, and 25 +
  // (45 - 25) / 0.5 = 65, against 45 before the drag.
  const TbRect back = UnzoomRect(TbRect{int16_t(shown.top + 10), shown.left, int16_t(shown.bottom + 10), shown.right});
  EXPECT_EQ(back.top, 65) << "a drag of 10 pixels moves the object by 20 points";
}

TEST_F(LabelEditingAreaTest, AMeasuredLabelCarriesItsObjectsAlong) {
  Label().labelWidth = 100;
  Label().labelHeight = 50;
  // Added before the measuring on purpose: the label has no place in an area yet, so these bounds
  // count from its corner, and measuring must then shift them by the corner's new place (25, 50).
  const int16_t square = Add(TbRect{5, 10, 15, 20}, false);  // from the label's corner, before any area
  MeasureLabelArea(TbRect{0, 0, 100, 200});
  EXPECT_EQ(At(square).top, 25 + 5);
  EXPECT_EQ(At(square).left, 50 + 10) << "the object keeps its place on the label";
}

TEST_F(LabelEditingAreaTest, HitsFindTheTopmostObjectAndTheSelectedHandles) {
  MeasureLabelArea(TbRect{0, 0, 300, 400});
  // The points below are offsets from the label's corner, so the hits do not depend on the default
  // label size or on where it is centred.
  const TbRect& c = Label().labelRect;
  const int16_t under = Add(TbRect{c.top, c.left, int16_t(c.top + 40), int16_t(c.left + 40)}, false);
  const int16_t over = Add(TbRect{int16_t(c.top + 20), int16_t(c.left + 20), int16_t(c.top + 60), int16_t(c.left + 60)});
  // This point lies in both squares, which overlap from 20 to 40; the next one, at 5, lies in the
  // first square alone.
  EXPECT_EQ(HitTestObjects(TbPoint{int16_t(c.top + 30), int16_t(c.left + 30)}), over) << "the last drawn wins";
  EXPECT_EQ(HitTestObjects(TbPoint{int16_t(c.top + 5), int16_t(c.left + 5)}), under);
  // The base added to the object's number tells a hit on a handle from a hit on the object's body.
  EXPECT_EQ(HitTestLabel(TbPoint{int16_t(c.top + 60), int16_t(c.left + 60)}), kHandleHitBase + over)
      << "a corner handle of the selected object";
  EXPECT_EQ(HitTestHandles(TbPoint{c.top, c.left}), 0) << "an unselected object shows no handles";
}

TEST_F(LabelEditingAreaTest, AnObjectTakesItsLookFromThePalette) {
  LabelPalette& p = CurrentFormsPrintingState().labelEditor.palette;
  // The palette belongs to the shared printing state, so it is put back to its defaults before the
  // look of a new object is checked.
  p = LabelPalette{};
  ASSERT_TRUE(AddShapeObject(kLabelOval, TbRect{0, 0, 10, 10}, 0));
  const LabelObject& o = Label().objects.back();
  EXPECT_EQ(o.frameColor, 16 + 255);
  EXPECT_EQ(o.fillBackColor, 1 + 255);
  EXPECT_EQ(o.lineThickness, 1) << "thickness item 2";
  uint8_t first[8], twentieth[8];
  LabelPattern(1, first);
  LabelPattern(20, twentieth);
  EXPECT_TRUE(std::equal(first, first + 8, o.framePattern)) << "frame item 2: pattern 1";
  EXPECT_TRUE(std::equal(twentieth, twentieth + 8, o.fillPattern)) << "fill item 21: pattern 20";
  // The reference still points at the live palette, so this changes what the next add reads. Item
  // 1 means no pattern, which is why the pattern numbers run one behind the items.
  p.frame = 1;
  ASSERT_TRUE(AddShapeObject(kLabelRectangle, TbRect{0, 0, 10, 10}, 0));
  EXPECT_LT(Label().objects.back().frameBackColor, 0) << "frame item 1: transparent";
  EXPECT_EQ(Label().currentTool, kToolArrow);
}

TEST_F(LabelEditingAreaTest, ArrangingFollowsTheToolsRules) {
  struct Case {
    std::vector<TbRect> objects;  // all selected
    int16_t tool;
    bool shift, option;
    std::vector<int16_t> tops, lefts;
    const char* what;
  };
  // In the first case the gap is (70 - 30) / 2 = 20, so the second object starts at 0 + 10 + 20 =
  // 30. With Shift the sizes are ignored and the starts are 40 / 2 = 20 apart. Aligning keeps the
  // sizes: a 10 wide object brought to the right edge 40 starts at 30, and one 10 high brought to
  // the centre 30 starts at 25.
  const Case kCases[] = {
      {{{0, 0, 10, 10}, {50, 0, 60, 10}, {60, 0, 70, 10}}, kToolDistributeVertically, false, false, {0, 30, 60}, {0, 0, 0},
       "equal gaps: span 70, sizes 30, step 20"},
      {{{0, 0, 10, 10}, {5, 0, 15, 10}, {40, 0, 50, 10}}, kToolDistributeVertically, true, false, {0, 20, 40}, {0, 0, 0},
       "Shift: equal starts"},
      {{{0, 0, 10, 10}, {0, 30, 10, 50}}, kToolDistributeHorizontally, false, false, {0, 0}, {0, 30},
       "two objects are not distributed"},
      {{{0, 0, 10, 10}, {20, 5, 30, 40}}, kToolAlignRight, false, false, {0, 20}, {30, 5}, "to the largest right edge"},
      {{{0, 0, 10, 10}, {20, 5, 30, 40}}, kToolAlignTop, false, false, {0, 0}, {0, 5}, "to the smallest top"},
      {{{0, 0, 10, 10}, {20, 0, 40, 10}}, kToolAlignVerticalCentres, false, false, {25, 20}, {0, 0},
       "to the largest vertical centre"},
  };
  for (const Case& c : kCases) {
    // Without a new record the objects of the previous case would still be selected and would be
    // arranged along with these.
    NewLabelRecord();
    for (const TbRect& r : c.objects) Add(r);
    RunArrangeTool(c.tool, c.shift, c.option);
    for (size_t i = 0; i < c.objects.size(); ++i) {
      EXPECT_EQ(At(int16_t(i + 1)).top, c.tops[i]) << c.what << ", object " << i + 1;
      EXPECT_EQ(At(int16_t(i + 1)).left, c.lefts[i]) << c.what << ", object " << i + 1;
    }
  }
}

TEST_F(LabelEditingAreaTest, ToolsWithoutTheirSelectionChangeNothing) {
  const int16_t a = Add(TbRect{0, 0, 10, 10}, false), b = Add(TbRect{20, 5, 30, 40}, false);
  RunArrangeTool(kToolAlignRight, false, false);
  EXPECT_EQ(At(a).right, 10) << "aligning with nothing selected";
  EXPECT_EQ(At(b).right, 40);
  SelectAll();
  BringToFront();
  EXPECT_EQ(At(1).top, 0) << "bring to front with everything selected";
  // Numbers are places in the drawing order, not identities: once the first object alone is
  // brought to the front, number 1 is the rectangle that was b and number 2 the one that was a.
  Label().objects[size_t(b)].selected = 0;
  BringToFront();
  EXPECT_EQ(At(2).top, 0) << "the selected one moved to the end, the other before it";
  EXPECT_EQ(At(1).top, 20);
}

TEST_F(LabelEditingAreaTest, DuplicatesOffsetByTenStayWithinFiveHundredObjects) {
  // Added selected, so duplicating would double them; the limit refuses the whole operation
  // instead of copying as many as would fit.
  for (int i = 0; i < 300; ++i) Add(TbRect{0, 0, 10, 10});
  DuplicateSelection();
  EXPECT_EQ(Label().ObjectCount(), 300) << "600 objects would be too many: nothing happens";
  NewLabelRecord();
  Add(TbRect{0, 0, 10, 10});
  DuplicateSelection();
  ASSERT_EQ(Label().ObjectCount(), 2);
  EXPECT_EQ(At(2).top, 10);
  EXPECT_EQ(At(2).left, 10);
  EXPECT_EQ(Label().objects[1].selected, 0) << "the copied object deselected";
  EXPECT_EQ(Label().objects[2].selected, 1) << "the copy selected";
}

TEST_F(LabelEditingAreaTest, KeysMoveResizeDeleteAndUndo) {
  const int16_t thin = Add(TbRect{0, 10, 20, 12});
  // The object is 2 wide, from 10 to 12. The refused resize still answers 0, so only the unchanged
  // right edge shows the refusal.
  EXPECT_EQ(LabelAreaKey(28, kTbOptionKey), 0u);
  EXPECT_EQ(At(thin).right, 12) << "Option-left on a 2-pixel-wide object is refused";
  LabelAreaKey(31, kTbCmdKey);
  EXPECT_EQ(At(thin).top, 10) << "Command-down moves by ten";
  LabelAreaKey(127, 0);
  EXPECT_EQ(Label().ObjectCount(), 0) << "Delete removes the selection";
  UndoLabelEdit();
  EXPECT_EQ(Label().ObjectCount(), 1) << "undo brings it back";
  EXPECT_EQ(LabelAreaKey(9, 0), kAreaKeyTab);
  EXPECT_EQ(LabelAreaKey(3, 0), kAreaKeyNotHandled);
  EXPECT_EQ(Label().pendingProperties, kPendingKey);
}

TEST_F(LabelEditingAreaTest, FieldsMakeAFieldObjectWhoseCaptionNamesThem) {
  const TbPoint at{40, 50};
  // Object number 0 asks for a new object, placed at the point; with an existing number, as below,
  // the field joins that object and no point is needed.
  ASSERT_TRUE(AddFieldToLabel(0, 1, kName, kFieldAlpha, false, false, &at));
  const int16_t object = Label().ObjectCount();
  EXPECT_TRUE(FieldObjectTakesField(object));
  ASSERT_TRUE(AddFieldToLabel(object, 1, kAge, kFieldAlpha, false, false, nullptr));
  EXPECT_EQ(Label().objects[size_t(object)].text, "Name+Age");
  // The first flag puts the field on a new line, which is kept as a negative field number and
  // shown as a carriage return in the caption instead of a plus sign.
  ASSERT_TRUE(AddFieldToLabel(object, 1, kCity, kFieldAlpha, true, false, nullptr));
  EXPECT_EQ(Label().objects[size_t(object)].text, "Name+Age\rCity") << "a field on a new line";
  EXPECT_EQ(Label().objects[size_t(object)].fields.back().field, -kCity);
  EXPECT_EQ(CountTextLines(object), 2);
  EXPECT_FALSE(FieldTypeCanBeDropped(7)) << "a subtable";
  EXPECT_FALSE(FieldTypeCanBeDropped(12));
  // Unlike Delete, which removes the selected object, backspace shortens the object from three
  // fields to two and leaves it in place.
  LabelAreaKey(8, 0);
  EXPECT_EQ(Label().objects[size_t(object)].fields.size(), 2u) << "backspace takes the last field first";
}

TEST_F(LabelEditingAreaTest, AFieldObjectInAHugeFontEndsAtTheCoordinatesEdge) {
  const TbPoint at{40, 50};
  ASSERT_TRUE(AddFieldToLabel(0, 1, kName, kFieldAlpha, false, false, &at));
  const int16_t object = Label().ObjectCount();
  // Set before the other fields are added, so that their adds measure the caption in this size.
  // Coordinates are 16-bit and end at 32767, which 27 characters starting at 50 pass once they
  // average about 1212 each.
  Label().objects[size_t(object)].fontSize = 4000;
  for (int16_t field : {kAge, kCity, kName, kAge, kCity}) ASSERT_TRUE(AddFieldToLabel(object, 1, field, kFieldAlpha, false, false, nullptr));
  const TbRect& box = Label().objects[size_t(object)].bounds;
  EXPECT_GT(box.right, box.left) << "the caption's width wrapped round";
  EXPECT_EQ(box.left, 50);
}

TEST_F(LabelEditingAreaTest, SheetLengthsShowInTheUnitAndComeBackAsPoints) {
  // 255 points are 89.96 millimetres, cut to one decimal. Coming back, 89.9 millimetres are 254.8
  // points, cut to 254, so a length shown and read again can lose a point.
  EXPECT_NEAR(PointsToUnit(255, kUnitMillimetres), 89.9, 1e-9);
  EXPECT_EQ(UnitToPoints(89.9, kUnitMillimetres), 254);
  EXPECT_NEAR(PointsToUnit(72, kUnitInches), 1.0, 1e-9);
  EXPECT_EQ(UnitToPoints(3, kUnitCentimetres), 85) << "truncated";
  LabelRecord& l = Label();
  l.paperRect = TbRect{0, 0, 792, 612};
  l.topMargin = l.bottomMargin = 36;
  l.leftMargin = l.rightMargin = 18;
  l.labelsAcross = 3;
  l.labelsDown = 10;
  l.horizontalGap = 9;
  l.firstLabel = 40;
  // The width shares out what is left after two side margins of 18 and the two gaps of 9 between
  // three labels: 558 / 3 = 186. The first label is held to 3 * 10 = 30.
  AutoSizeLabels(l, true);
  EXPECT_EQ(l.labelWidth, (612 - 36 - 18) / 3);
  EXPECT_EQ(l.labelHeight, (792 - 72) / 10);
  EXPECT_EQ(l.firstLabel, 30) << "limited to the sheet";
}

TEST_F(LabelEditingAreaTest, ThePreviewNumbersTheLabelsInFillOrderFromTheFirst) {
  LabelRecord& l = Label();
  l.paperRect = TbRect{0, 0, 792, 612};
  l.topMargin = l.leftMargin = l.rightMargin = l.bottomMargin = 0;
  l.labelsAcross = 2;
  l.labelsDown = 7;
  l.labelWidth = 306;
  l.labelHeight = 113;
  // The area is exactly the size of the paper, so the scale is 1 and the preview's coordinates
  // equal the sheet's points.
  const TbRect area{0, 0, 792, 612};
  const PreviewGeometry portrait = ComputePreview(l, area, true);
  EXPECT_DOUBLE_EQ(portrait.scale, 1.0) << "page 3 shows the paper 612 wide and 792 high";
  const TbRect second = PreviewCell(l, portrait, 2);
  EXPECT_EQ(second.left, 306) << "fill order 0: the second label is across";
  l.fillOrder = 1;
  EXPECT_EQ(PreviewCell(l, portrait, 2).top, 113) << "fill order 1: the second label is down";
  l.fillOrder = 0;
  // The click falls in row 2, column 2, which is (2 - 1) * 2 + 2 = 4 when filling across. Filling
  // down it would be 7 + 2 = 9, so the fill order is put back first.
  EXPECT_TRUE(ClickPagePreview(l, area, true, TbPoint{int16_t(113 + 5), int16_t(306 + 5)}));
  EXPECT_EQ(l.firstLabel, 4) << "the second row's second label";
  EXPECT_FALSE(ClickPagePreview(l, area, true, TbPoint{int16_t(113 + 5), int16_t(306 + 5)})) << "unchanged";
}

}  // namespace

// A rectangle invalidated in a port goes to that port's window, whichever port is current, and the
// current port stays; in the current port it goes to the current port's window, and an offscreen
// port has none to mark.
TEST_F(LabelEditingAreaTest, RectanglesAreInvalidatedInTheWindowOfThePortAndThePortIsKept) {
  const TbRect bounds{50, 50, 250, 350};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  ASSERT_NE(window, nullptr);
  TbPort offscreen{};
  TbOpenPort(&offscreen);
  const TbRect rect{10, 20, 40, 60};
  // The bounds of what the window has waiting to be redrawn, or an empty rectangle when it has no
  // update region.
  auto marked = [&] {
    TbRegion* region = GetUpdateRegion(window);
    TbRect box{};
    if (region) TbGetRegionBounds(region, &box);
    return box;
  };
  TbSetPort(&offscreen);
  // Drops any update left from opening the window, so that what is found afterwards comes from the
  // call under test.
  DiscardWindowUpdate(window);
  EXPECT_EQ(InvalidateRectInPort(&window->port, rect), 0);
  EXPECT_EQ(TbGetPort(), &offscreen) << "the port before stays current";
  ASSERT_TRUE(IsWindowUpdatePending(window));
  EXPECT_EQ(marked().top, rect.top);
  EXPECT_EQ(marked().left, rect.left);
  EXPECT_EQ(marked().bottom, rect.bottom);
  EXPECT_EQ(marked().right, rect.right);
  DiscardWindowUpdate(window);
  // Takes no port, so it works on the current one, here still the offscreen port.
  InvalidateFrontRect(rect);
  EXPECT_FALSE(IsWindowUpdatePending(window)) << "the offscreen port's drawing marks no window";
  TbSetPort(&window->port);
  InvalidateFrontRect(rect);
  EXPECT_TRUE(IsWindowUpdatePending(window)) << "the current window's is";
  DiscardWindowUpdate(window);
  // Makes another port current before the window that owns the present one is disposed of.
  TbSetPort(&offscreen);
  TbDisposeWindow(window);
  TbClosePort(&offscreen);
}
