// The order-by editor worked by injected keys and clicks on the headless screen: fields added by
// the beginning of their names, in either order, the last one removed, an unknown name refused,
// and the criteria handed back only by OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/display/DisplayPixels.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTraps.h"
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

// What the screen shows of the dialog each time the editor waits for the user: the dark pixels of
// a rectangle of the dialog (which opens at 60, 60), read as the modal step begins.
bool Dark(uint32_t pixel) { return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60; }

int DarkIn(const TbRect& local) {
  int n = 0;
  for (int v = local.top; v < local.bottom; ++v)
    for (int h = local.left; h < local.right; ++h) n += Dark(DisplayGetScreenPixel(60 + h, 60 + v)) ? 1 : 0;
  return n;
}

constexpr TbRect kCriteriaText{50, 20, 175, 270};
constexpr TbRect kOkButton{185, 330, 205, 400};
constexpr TbRect kFieldName{20, 20, 36, 270};
TbTrapRoutine gModalStep = nullptr;
std::vector<std::vector<int>> gSeen;  // per step: criteria, OK, field name

void WatchedModalStep(TbModalFilterProc filter, int16_t* itemHit) {
  gSeen.push_back({DarkIn(kCriteriaText), DarkIn(kOkButton), DarkIn(kFieldName)});
  reinterpret_cast<TbModalDialogProc>(gModalStep)(filter, itemHit);
}

TEST_F(OrderByEditor, TheDialogIsSeenWithItsButtonsTheTypedNameAndTheCriteria) {
  gModalStep = TbGetTrapAddress(kTrapModalDialog, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap<TbModalDialogProc>(WatchedModalStep), kTrapModalDialog, kTbToolTrap);
  gSeen.clear();
  Type("nu");
  Return();                  // Number, ascending: the criteria text shows it
  Type("ci");                // typed, not yet added
  ClickButton(110, 290);     // Remove the last: the criteria text empty again
  DisplayInjectKeyDown(27, 0x35);
  EXPECT_FALSE(RunOrderByEditor(context));
  TbSetTrapAddress(gModalStep, kTrapModalDialog, kTbToolTrap);
  ASSERT_EQ(gSeen.size(), 7u) << "a wait at the start and after each key, the add and the removal";
  const std::vector<int>& start = gSeen[0];
  const std::vector<int>& typed = gSeen[2];
  const std::vector<int>& added = gSeen[3];
  const std::vector<int>& removed = gSeen[6];
  EXPECT_EQ(start[0], 0) << "no criteria at first";
  EXPECT_GT(start[1], 40) << "OK drawn, frame and title, as soon as the dialog opens";
  EXPECT_GT(typed[2], added[2] + 10) << "the name typed is shown";
  EXPECT_GT(added[0], 20) << "the criterion added is shown";
  EXPECT_EQ(added[2], start[2]) << "the name field emptied after the add";
  EXPECT_GT(removed[2], added[2] + 10) << "the name typed since is shown";
  EXPECT_EQ(removed[0], 0) << "the criterion removed is gone";
}

}  // namespace
