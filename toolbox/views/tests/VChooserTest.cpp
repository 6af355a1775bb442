// The chooser: its cells laid out for the width it has, the selection moved by keys and clicks, the
// selection and open commands that go up with the selected number, and the cells drawn where the
// layout puts them, read back from the window's pixels.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"
#include "toolbox/views/VChooser.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// The chooser is told to send the first number up when the selection moves and the second when an
// item is opened; Recorder::heard tells them apart by these.
constexpr int32_t kSelect = 325, kOpen = 327;
enum : int16_t { kHome = 138, kEnd = 139, kLeft = 142, kRight = 143, kUp = 144, kDown = 145, kReturn = 13 };

// The view the chooser lies in: it keeps the commands that come up, with their numbers.
class Recorder : public VView {
 public:
  using VView::VView;
  // Messages with a code of 0 or below pass unrecorded, so heard holds commands alone. A recorded
  // one still goes on to VView, so recording does not change its way up.
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    if (code > 0) heard.emplace_back(code, int32_t(parameter));
    return VView::SendMessage(sender, code, parameter);
  }
  std::vector<std::pair<int32_t, int32_t>> heard;
};

// Each cell filled in a colour of its item: red shades, blue when selected.
class ShadedChooser : public VChooser {
 public:
  using VChooser::VChooser;
  // The fill starts at 0, 0, so the colour lands in the right cell only if the painter's origin
  // was moved there before. The shade names the item: item 4 is red 40 and item 11 red 110. From
  // item 26 on the byte would wrap round, so lists here stay shorter.
  void DrawItem(VPainter& painter, int32_t item, bool selected, bool) override {
    painter.SetFillRGB(selected ? RGB(0, 0, 255) : RGB(uint8_t(item * 10), 0, 0));
    painter.FillRectCoords(0, 0, GetCellWidth(), GetCellHeight());
  }
};

class VChooserTest : public ControlScreen {
 protected:
  // ControlScreen goes first, because the recorder is made inside its host.
  void SetUp() override {
    ControlScreen::SetUp();
    const VRect place(0, 0, 400, 300);
    recorder = new Recorder(host, &place);
  }
  // The chooser gets a bare pointer to the list the fixture holds, and Fill replaces that list. A
  // chooser must therefore be deleted before the next one is made, as the tests do.
  ShadedChooser* Make(int32_t count, int32_t width, int32_t height) {
    Fill(count);
    auto* chooser = new ShadedChooser(recorder, 80, 82, items.get(), kSelect, kOpen);
    chooser->SetSize(width, height, kRedrawNone);
    return chooser;
  }
  void Fill(int32_t count) {
    items = std::make_unique<VChainListPtrOf<VObject*>>();
    for (int32_t i = 0; i < count; ++i) items->Add(new VObject);
  }
  // Hands the key straight to the chooser, so no event queue takes part.
  static void Key(VChooser& chooser, int16_t type) {
    VKeySwitch key(0, type, false, false, false);
    chooser.HandleKey(key);
  }
  // Reads from the window's port, so x and y count from the window's corner and callers add the
  // chooser's window position.
  COLORREF Pixel(int32_t x, int32_t y) const { return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), x, y); }

  Recorder* recorder = nullptr;
  std::unique_ptr<VChainListPtrOf<VObject*>> items;
};

TEST_F(VChooserTest, CellsFillAsManyColumnsAsTheWidthHoldsAndTheScrollHeightFollowsTheRows) {
  struct Case {
    int32_t count, width, columns, rows;
  };
  // Cells are 80 wide, so 400 holds 5 columns and 399 just 4, which turns 2 rows of ten items into
  // 3. A width of 50 is less than one cell and still gives one column; an empty list keeps its
  // columns but has no rows.
  const Case cases[] = {{10, 400, 5, 2}, {10, 399, 4, 3}, {10, 80, 1, 10}, {10, 50, 1, 10}, {0, 400, 5, 0},
                        {11, 240, 3, 4}, {1, 400, 5, 1}};
  for (const Case& c : cases) {
    ShadedChooser* chooser = Make(c.count, c.width, 100);
    EXPECT_EQ(chooser->GetColumns(), c.columns) << c.count << " items in " << c.width;
    EXPECT_EQ(chooser->GetRows(), c.rows) << c.count << " items in " << c.width;
    EXPECT_EQ(chooser->GetContentHeight(), 82 * c.rows) << c.count << " items in " << c.width;
    delete chooser;
  }
  // With 3 columns, x 85 is the second column and y 90 the second row, hence 3 + 2 = 5. In the
  // fourth row the second column is item 11, while x 170 would be item 12, which does not exist,
  // so it gives 0.
  ShadedChooser* chooser = Make(11, 240, 100);
  // Item 5 is the second of the second row; past the last item and right of the columns, none.
  EXPECT_EQ(chooser->ItemAt(85, 90), 5);
  EXPECT_EQ(chooser->ItemAt(239, 0), 3);
  EXPECT_EQ(chooser->ItemAt(170, 3 * 82 + 1), 0);
  EXPECT_EQ(chooser->ItemAt(85, 3 * 82 + 1), 11);
  // 400 holds 5 columns, so 11 items need 3 rows. Cells 400 wide then leave one column, hence 11
  // rows of 18.
  chooser->SetSize(400, 100, kRedrawNone);
  EXPECT_EQ(chooser->GetContentHeight(), 82 * 3) << "widening makes fewer rows";
  chooser->SetCellSize(400, 18);
  EXPECT_EQ(chooser->GetContentHeight(), 18 * 11);
  delete chooser;
}

TEST_F(VChooserTest, KeysMoveTheSelectionAndEachMoveSendsTheSelectionCommand) {
  ShadedChooser* chooser = Make(11, 240, 100);  // 3 columns, 4 rows
  struct Step {
    int16_t key;
    int32_t selected;
  };
  // From no selection, Right picks item 1. Down and Up move by a row of 3, so 8 goes to 11. A move
  // that would leave the list, such as Down from 11 to 14 or Up from 1, keeps the selection where
  // it is.
  const Step steps[] = {{kRight, 1}, {kRight, 2},  {kDown, 5}, {kDown, 8}, {kDown, 11}, {kDown, 11}, {kRight, 11},
                        {kUp, 8},    {kLeft, 7},   {kHome, 1}, {kUp, 1},   {kLeft, 1},  {kEnd, 11}};
  for (const Step& s : steps) {
    recorder->heard.clear();
    Key(*chooser, s.key);
    EXPECT_EQ(chooser->GetSelectedItem(), s.selected) << "key " << s.key;
  }
  recorder->heard.clear();
  // The steps ended on item 11, so Left selects 10. Return opens that item without a second
  // selection command.
  Key(*chooser, kLeft);
  ASSERT_EQ(recorder->heard.size(), 1u);
  EXPECT_EQ(recorder->heard[0], std::make_pair(kSelect, 10));
  recorder->heard.clear();
  Key(*chooser, kReturn);
  ASSERT_EQ(recorder->heard.size(), 1u);
  EXPECT_EQ(recorder->heard[0], std::make_pair(kOpen, 10));
  chooser->SetSelectedItem(12, false);
  EXPECT_EQ(chooser->GetSelectedItem(), 0) << "past the list selects nothing";
  delete chooser;
}

TEST_F(VChooserTest, AClickSelectsTheItemUnderTheMouseAndADoubleClickOpensIt) {
  ShadedChooser* chooser = Make(11, 240, 100);
  // x 170 is the third column and y 100 the second row: 3 + 3 = 6. The ninth value is the click
  // count, 1 here and 2 for the double click below.
  VClic single(170, 100, 0, false, false, false, false, false, 1, 0);
  chooser->MouseDown(single);
  EXPECT_EQ(chooser->GetSelectedItem(), 6);
  ASSERT_EQ(recorder->heard.size(), 1u);
  EXPECT_EQ(recorder->heard[0], std::make_pair(kSelect, 6));
  recorder->heard.clear();
  VClic twice(5, 5, 0, false, false, false, false, false, 2, 0);
  // The double click also moves the selection from 6 to 1, so two commands go up, with the open
  // command last.
  chooser->MouseDown(twice);
  EXPECT_EQ(chooser->GetSelectedItem(), 1);
  ASSERT_EQ(recorder->heard.size(), 2u);
  EXPECT_EQ(recorder->heard[1], std::make_pair(kOpen, 1));
  recorder->heard.clear();
  // y 251 is in the fourth row and x 170 in its third column, the place of a twelfth item that the
  // list lacks.
  VClic outside(170, 3 * 82 + 5, 0, false, false, false, false, false, 1, 0);
  chooser->MouseDown(outside);
  EXPECT_EQ(chooser->GetSelectedItem(), 1) << "a click beside the items keeps the selection";
  EXPECT_TRUE(recorder->heard.empty());
  delete chooser;
}

TEST_F(VChooserTest, EachCellIsDrawnWhereTheLayoutPutsItAndScrolledIntoViewByTheKeys) {
  auto* scroller = new VViewScroller(recorder, true, false, false);
  Fill(11);
  // Make is not used here, as it would put the chooser straight into the recorder instead of the
  // scroller.
  auto* chooser = new ShadedChooser(scroller, 80, 82, items.get(), kSelect, kOpen);
  scroller->SetScrolledView(chooser, false);
  scroller->SetSize(256, 164, kRedrawNone);  // 240 of cells beside the bar: 3 columns, 2 rows shown
  ASSERT_EQ(chooser->GetColumns(), 3);
  chooser->SetSelectedItem(5, false);
  // Drawing has to happen at once, since the pixels are read right afterwards.
  scroller->Invalidate(kRedrawNow);
  int32_t wx = 0, wy = 0;
  // Taken before the scrolling and used after it as well, as the corner of the area that shows.
  chooser->GetWindowPosition(&wx, &wy);
  EXPECT_EQ(Pixel(wx + 10, wy + 10), RGB(10, 0, 0));
  EXPECT_EQ(Pixel(wx + 170, wy + 10), RGB(30, 0, 0));
  EXPECT_EQ(Pixel(wx + 10, wy + 90), RGB(40, 0, 0));
  EXPECT_EQ(Pixel(wx + 90, wy + 90), RGB(0, 0, 255)) << "the selected cell";
  Key(*chooser, kEnd);
  scroller->Invalidate(kRedrawNow);
  int32_t ox = 0, oy = 0;
  chooser->GetScrollOrigin(&ox, &oy);
  EXPECT_EQ(oy, 4 * 82 - 164) << "the last row scrolled into view";
  EXPECT_EQ(Pixel(wx + 90, wy + 163), RGB(0, 0, 255)) << "item 11 at the bottom";
  EXPECT_EQ(Pixel(wx + 10, wy + 163), RGB(100, 0, 0));
}

}  // namespace

namespace {

// The drag of a chooser's item starts only once the held mouse went the distance along one axis.
TEST_F(VChooserTest, AHeldMouseStartsADragAtFourPixelsAndAReleaseBeforeStartsNothing) {
  struct Case {
    std::vector<DisplayPoint> path;  // after the press at (100, 100); the release comes at the end
    bool starts;
  };
  // Each axis counts by itself. The first path strays 3 at most on either axis, so it starts
  // nothing although (103, 97) is more than 4 away in a straight line. Exactly 4 is enough, in
  // either direction.
  const Case cases[] = {
      {{{101, 101}, {103, 97}, {97, 103}}, false},
      {{{101, 100}, {100, 104}}, true},
      {{{104, 100}}, true},
      {{{96, 100}}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    DisplayMoveMouse({100, 100});
    DisplayInjectMouseDown({100, 100});
    ScriptedMouse mouse(c.path);
    EXPECT_EQ(VDragger::WaitForDragStart(100, 100, 4), c.starts) << c.path.size() << " moves";
    // A drag that started can return with the button still down. It is let go here and the
    // leftover input dropped, so the next case begins with a fresh press.
    if (DisplayIsButtonDown()) DisplayInjectMouseUp(DisplayGetMouse());
    DisplayClearInput();
  }
}

}  // namespace
