// The array view and the check list over real value arrays in a real scroller: the two columns follow
// the view's width unless the scroller scrolls across, the content is as high as the rows, clicks and
// arrows move the row every array shares, a click or the space bar ticks the check column, and the
// parents hear of each change by the view's message.
#include <gtest/gtest.h>

#include <vector>

#include "toolbox/grids/VArrayView.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VViewScroller.h"

namespace {

// The view is given both codes in Make. They differ so that a test can read from the noted list
// which kind of message came and in what order.
constexpr int32_t kChanged = 7001, kConfirmed = 7002;
constexpr int16_t kUpKeyForTest = 144, kDownKeyForTest = 145;

// A scroller that notes the messages the view sends up.
class NotingScroller : public VViewScroller {
 public:
  explicit NotingScroller(bool horizontalBar) : VViewScroller(nullptr, false, horizontalBar, false) {}
  // Answers the two codes with 0 and keeps them from the base class, while every other message
  // still gets the scroller's normal handling.
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    if (code == kChanged || code == kConfirmed) {
      codes.push_back(code);
      return 0;
    }
    return VViewScroller::SendMessage(sender, code, parameter);
  }
  std::vector<int32_t> codes;
};

class ArrayView : public ::testing::Test {
 protected:
  // Each test calls this first, because the bar is its own choice and both pointers are null until
  // then. The arrays hold their ten rows before the list gets them, and the scroller is already
  // 200 wide, which gives the starting columns of 20 and 180.
  void Make(bool horizontalBar) {
    scroller = new NotingScroller(horizontalBar);
    list = new VCheckList(scroller, kChanged, kConfirmed);
    scroller->SetScrolledView(list, false);
    scroller->SetSize(200, 100, kRedrawNone);
    for (int i = 0; i < 10; ++i) {
      checks.AppendBoolean(false, false);
      VStr<31> name;
      name.FromCString(("Bar " + std::to_string(i + 1)).c_str(), kCharSetMac);
      names.AppendString(name, false);
    }
    list->SetTwoColumns(&checks, &names);
  }
  // Only the scroller, the list's parent, is deleted here. The arrays are members of the fixture,
  // so they are still alive while the views go.
  void TearDown() override { delete scroller; }
  // Goes straight to the list's MouseDown without the event queue, so x and y are the view's own
  // coordinates.
  void Click(int32_t x, int32_t y, int16_t count = 1) {
    VClic clic(x, y, 0, false, false, false, false, false, count, 0);
    list->MouseDown(clic);
  }
  // Returns the list's answer, where 0 means that the key was used.
  int16_t Key(int16_t type, char16_t character = 0) {
    VKeySwitch key(character, type, false, false, false);
    return list->HandleKey(key);
  }

  NotingScroller* scroller = nullptr;
  VCheckList* list = nullptr;
  VArrayBoolean checks;
  VArrayString names;
};

TEST_F(ArrayView, TheTextColumnTakesTheWidthTheViewLeaves) {
  Make(false);
  EXPECT_EQ(list->GetColumnWidth(1), 20);
  EXPECT_EQ(list->GetColumnWidth(2), 180);
  scroller->SetSize(300, 100, kRedrawNone);
  EXPECT_EQ(list->GetColumnWidth(2), 280) << "resized with the view";
  EXPECT_EQ(list->GetContentHeight(), 140) << "10 rows of 14";
  list->SetRowHeight(20);
  EXPECT_EQ(list->GetContentHeight(), 200);
  // Updates nest: after the inner EndUpdate the height is still 10 rows of 20, and only the outer
  // one lays out the rows of 10, giving 100.
  list->BeginUpdate();
  list->BeginUpdate();
  list->SetRowHeight(10);
  list->EndUpdate();
  EXPECT_EQ(list->GetContentHeight(), 200) << "no layout inside the outer pair";
  list->EndUpdate();
  EXPECT_EQ(list->GetContentHeight(), 100);
}

TEST_F(ArrayView, AScrollerThatScrollsAcrossKeepsTheWidths) {
  Make(true);
  scroller->SetSize(300, 100, kRedrawNone);
  EXPECT_EQ(list->GetColumnWidth(1), 20);
  EXPECT_EQ(list->GetColumnWidth(2), 180);
  // The content stays 20 + 180 = 200 wide although the scroller is now 300.
  EXPECT_EQ(list->GetContentWidth(), 200);
}

TEST_F(ArrayView, ClicksKeysAndTicksMoveTheSharedRow) {
  Make(false);
  // With rows of 14, y = 30 falls in row 3 (28 to 41). x = 100 is past the check column, which
  // ends at 20.
  Click(100, 30);
  EXPECT_EQ(checks.GetCurrentElement(), 3);
  EXPECT_EQ(names.GetCurrentElement(), 3);
  EXPECT_FALSE(checks.GetBoolean(3)) << "a click on the text column ticks nothing";
  Click(10, 30);
  EXPECT_TRUE(checks.GetBoolean(3)) << "a click on the check column ticks its row";
  EXPECT_EQ(scroller->codes, (std::vector<int32_t>{kChanged, kChanged})) << "both changed something";
  scroller->codes.clear();
  EXPECT_EQ(Key(kDownKeyForTest), 0);
  EXPECT_EQ(checks.GetCurrentElement(), 4);
  EXPECT_EQ(Key(32, u' '), 0);
  EXPECT_TRUE(checks.GetBoolean(4)) << "the space bar ticks the current row";
  EXPECT_EQ(Key(13), 0) << "Return confirms";
  EXPECT_EQ(scroller->codes, (std::vector<int32_t>{kChanged, kChanged, kConfirmed}));
  scroller->codes.clear();
  // The noted codes must still be empty after both SelectRow calls, so selecting a row from code
  // is expected to send no message either.
  list->SelectRow(10);
  EXPECT_EQ(Key(kDownKeyForTest), 0) << "the key counts as used";
  list->SelectRow(1);
  EXPECT_EQ(Key(kUpKeyForTest), 0);
  EXPECT_EQ(checks.GetCurrentElement(), 1);
  EXPECT_TRUE(scroller->codes.empty()) << "at either end nothing changes";
  // Rows count from 1, and 0 means no current row.
  checks.SetCurrentElement(0);
  const bool first = checks.GetBoolean(1);
  Key(32, u' ');
  EXPECT_EQ(checks.GetBoolean(1), first) << "no current row: the space bar does nothing";
  list->RemoveColumn(&checks);
  EXPECT_EQ(list->GetCurrentArray(), &names) << "the remaining column's array becomes current";
}

}  // namespace
