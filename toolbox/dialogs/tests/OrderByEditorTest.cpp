// The order-by editor worked by injected keys and clicks on the headless screen: fields added by
// the beginning of their names, in either order, the last one removed, an unknown name refused,
// and the criteria handed back only by OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/OrderByEditor.h"

namespace {

class OrderByEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    for (const char* name : {"Name", "City", "Number", "Birth"}) {
      OrderByField f;
      f.table = 2;
      f.field = int16_t(context.fields.size() + 1);
      f.name[0] = uint8_t(std::string(name).size());
      std::copy(name, name + f.name[0], reinterpret_cast<char*>(f.name + 1));
      context.fields.push_back(f);
    }
  }
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    HostClockUseManualTime(false);
  }
  static void Type(const char* text) {
    for (const char* p = text; *p; ++p) DisplayInjectKeyDown(uint8_t(*p), 0);
  }
  static void Return() { DisplayInjectKeyDown(13, 0x24); }
  // A click on a button of the dialog, which opens at (60, 60).
  static void ClickButton(int16_t top, int16_t left) {
    const DisplayPoint at{.v = int16_t(60 + top + 5), .h = int16_t(60 + left + 5)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }
  struct Line {
    int16_t field;
    bool ascending;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> Lines() const {
    std::vector<Line> out;
    for (const OrderByLine& l : context.lines) out.push_back({l.isField ? l.field : int16_t(-1), l.ascending != 0});
    return out;
  }
  OrderByContext context;
};

TEST_F(OrderByEditor, FieldsAreAddedByTheirNamesInEitherOrderAndOkHandsThemBack) {
  Type("nu");
  Return();  // Number, ascending
  Type("CITY");
  ClickButton(80, 290);  // Descending
  Type("b");
  Return();
  ClickButton(110, 290);  // Remove the last
  Return();               // OK on an empty name
  EXPECT_TRUE(RunOrderByEditor(context));
  EXPECT_EQ(Lines(), (std::vector<Line>{{3, true}, {2, false}}));
  EXPECT_EQ(context.lines[0].table, 2);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
}

TEST_F(OrderByEditor, AnUnknownNameIsRefusedWithABeep) {
  const int beeps = DisplayBeepCount();
  Type("zzz");
  Return();
  DisplayInjectKeyDown(8, 0x33);
  DisplayInjectKeyDown(8, 0x33);
  DisplayInjectKeyDown(8, 0x33);
  Return();
  EXPECT_TRUE(RunOrderByEditor(context));
  EXPECT_TRUE(context.lines.empty());
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
}

TEST_F(OrderByEditor, CancellingKeepsTheCriteriaAsGiven) {
  context.lines.push_back(OrderByLine{0, 0, 0, 0, nullptr});  // a formula
  Type("name");
  Return();
  DisplayInjectKeyDown(27, 0x35);
  EXPECT_FALSE(RunOrderByEditor(context));
  EXPECT_EQ(Lines(), (std::vector<Line>{{-1, false}}));
}

}  // namespace
