// File > Apply Formula chosen in the band on the headless screen: the program's File menu put in the
// band, a press on its title runs the menu's loop, which takes the click on the item; the formula is
// typed into the formula editor and confirmed with Return, and every person of a real data file is
// then a year older.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/tests/ShellCommandFixture.h"
#include "language/commands/DatabaseAccess.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/system/InputWrappers.h"

namespace {

constexpr int16_t kAgeField = 2;
constexpr int32_t kPeopleCount = 4;

class FormulaMenuTest : public ShellCommandFixture {};

// Where an item of the drop-down under the band's first title lies.
DisplayPoint ItemPoint(TbMenuHandle menu, const TbRect& title, int16_t item) {
  int16_t top = title.bottom;
  for (int16_t n = 1; n < item; ++n) {
    unsigned char text[256];
    TbGetMenuItemText(menu, n, text);
    top = int16_t(top + (text[0] == 1 && text[1] == '-' ? kTbNativeSeparatorHeight : kTbNativeItemHeight));
  }
  return DisplayPoint{int16_t(top + kTbNativeItemHeight / 2), int16_t(title.left + 20)};
}

TEST_F(FormulaMenuTest, ApplyFormulaChosenInTheBandRunsTheTypedFormulaOnTheSelection) {
  std::vector<std::string> fill;
  for (int i = 1; i <= kPeopleCount; ++i)
    fill.insert(fill.end(), {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"P" + std::to_string(i) + "\"",
                             "[1:2]:=" + std::to_string(10 * i), "%STORE CURRENT RECORD%([1])"});
  ASSERT_EQ(RunLines(fill, {}).error, 0);
  bool taken = false;
  int16_t ok = -1;
  // The scheduler's passes take the screen's input, which the menu's loop and the editor read.
  const int16_t process = Spawn([&](LanguageTask* task) {
    task->interfaceFlag = 1;
    task->defaultTable = kPeople;
    SelectEveryRecord(kPeople);
    FinishSelectionChange(kPeople);
    TbMenuHandle file = MenuFromResource(kApplicationMenuId);
    ASSERT_NE(file, nullptr);
    TbInsertMenu(file, 0);
    TbDrawMenuBar();
    TbRect title{};
    ASSERT_TRUE(TbGetMenuBarTitleRect(1, &title));
    const DisplayPoint item = ItemPoint(file, title, kApplicationApplyFormulaItem);
    DisplayInjectMouseDown(item);
    DisplayInjectMouseUp(item);
    for (char k : std::string("Age:=Age+1\r")) TbPostEvent(kTbKeyDown, uint8_t(k));
    TbEventRecord press{};
    press.what = kTbMouseDown;
    press.where = TbPoint{int16_t((title.top + title.bottom) / 2), int16_t(title.left + 5)};
    taken = TakeMenuBarPress(&press);
    ok = task->okFlag;
    TbDeleteMenu(kApplicationMenuId);
    TbDisposeMenu(file);
    TbDrawMenuBar();
  });
  ASSERT_GT(process, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ProcessIsAlive(process) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
  ASSERT_FALSE(ProcessIsAlive(process)) << "the choice ended";
  EXPECT_TRUE(taken);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(StoredLongs(kPeople, kAgeField, kPeopleCount), (std::vector<int32_t>{11, 21, 31, 41}));
}

}  // namespace
