/*
 * Gives several processes a menu bar each and checks which of them changes the list on the screen.
 * Operations go to the bar of the current process; only the bar of the owner in front is installed
 * as the current list, and the others change out of sight until their process comes to the front.
 * The later tests use bars directly and check who ends a menu's life: deleting or clearing only
 * takes it out of a bar, while disposing destroys it and takes it out of every list.
 */
#include "toolbox/system/VQ9MenuBar.h"

#include "platform/porting/TbMenus.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

using MenuBars = SchedulerFixture;

// Starts a process that does nothing but yield, so it stays alive with a menu bar of its own for
// the whole test.
int16_t Idler() { return SchedulerFixture::SpawnLanguage([] { for (;;) YieldToScheduler(); }); }

// The title is a Pascal string: a length byte of 1, then the letter. M is no hexadecimal digit, so
// the escape ends before it; a title starting with A to F would be drawn into the escape.
TbMenuHandle Menu(int16_t id) { return TbNewMenu(id, reinterpret_cast<const unsigned char*>("\x01M")); }

// The identifiers of the menus the shown list holds, in order.
std::string Shown() {
  std::string ids;
  for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) ids += std::to_string(TbGetMenuID(TbGetIndMenuBarMenu(n))) + " ";
  return ids;
}

// Runs the operation as process n, as its method would.
template <typename F>
void As(int16_t n, F operation) {
  // The operations find their bar through the current process, so it is set just for the call and
  // then put back to 0, leaving the test itself outside both processes.
  SetCurrentProcessForContext(n);
  operation();
  SetCurrentProcessForContext(0);
}

TEST_F(MenuBars, AProcessInTheBackChangesItsOwnBarAndTheShownOneOnlyWhenItComesToTheFront) {
  const int16_t a = Idler(), b = Idler();
  SetMenuBarOwner(a);
  TbMenuHandle front = Menu(2500), back = Menu(2501);
  As(a, [&] { ProcessInsertMenu(front, 0); });
  // Taken after a's insertion, so that the comparison below covers only what b does from the back.
  const int32_t draws = TbMenuBarDrawCount();
  As(b, [&] {
    ProcessInsertMenu(back, 0);
    ProcessDrawMenuBar();
    EXPECT_EQ(ProcessGetMenuHandle(2501), back) << "b finds its own menu";
    EXPECT_EQ(ProcessGetMenuHandle(2500), nullptr) << "and not the one a shows";
  });
  EXPECT_EQ(Shown(), "2500 ") << "a's bar stays shown";
  EXPECT_EQ(TbMenuBarDrawCount(), draws) << "a process in the back does not draw the bar";
  EXPECT_EQ(GetProcessMenuBar(b)->CountMenus(), 1);

  SetMenuBarOwner(b);
  EXPECT_TRUE(GetProcessMenuBar(b)->IsInstalled());
  EXPECT_EQ(Shown(), "2501 ");
  // The roles are now swapped: a is the process in the back, and its deletion must reach its own
  // bar and leave the shown list alone.
  As(a, [] { ProcessDeleteMenu(2500); });
  EXPECT_EQ(Shown(), "2501 ") << "deleting from a's bar in the back leaves b's";
  EXPECT_EQ(GetProcessMenuBar(a)->CountMenus(), 0);
  As(b, [] { ProcessDisposeMenu(2501); });
  EXPECT_EQ(Shown(), "") << "b is in front: the shown list itself";
  // Deleting took this menu out of a's bar without destroying it, so the test still has to dispose
  // of it; b's menu went with ProcessDisposeMenu.
  TbDisposeMenu(front);
}

TEST_F(MenuBars, OperationsOnABarThatIsNotInstalledKeepTheCurrentList) {
  VQ9MenuBar shown, other;
  shown.Install();
  TbMenuHandle a = Menu(300), b = Menu(301), c = Menu(302);
  shown.InsertMenu(a, 0);
  other.InsertMenu(b, 0);
  // The second argument is the number of the menu to insert before, and 0 means at the end. The
  // bar now holds 302, 301.
  other.InsertMenu(c, 301);
  EXPECT_TRUE(shown.IsInstalled());
  EXPECT_FALSE(other.IsInstalled());
  EXPECT_EQ(Shown(), "300 ");
  EXPECT_EQ(other.GetNthMenu(1), c) << "inserted before 301";
  EXPECT_EQ(other.GetNthMenu(3), nullptr);
  EXPECT_EQ(other.GetMenuHandle(301), b);
  other.DeleteMenu(302);
  EXPECT_EQ(other.CountMenus(), 1);
  other.DisposeMenu(301);
  EXPECT_EQ(other.CountMenus(), 0);
  EXPECT_EQ(shown.GetMenuHandle(300), a);
  shown.Clear();
  EXPECT_EQ(Shown(), "");
  // a was only cleared from its bar and c only deleted, so both still exist. b is left out because
  // DisposeMenu(301) already destroyed it.
  TbDisposeMenu(a);
  TbDisposeMenu(c);
}

// Two menus of one number in a bar: each disposal takes one, the one the number finds, and leaves the
// other in the bar, so that none is lost out of the bar undisposed.
TEST_F(MenuBars, DisposingByNumberTakesOneMenuOfTwoOfThatNumber) {
  VQ9MenuBar bar;
  TbMenuHandle first = Menu(1600), second = Menu(1600);
  bar.InsertMenu(first, 0);
  bar.InsertMenu(second, 0);
  // The number finds the menu inserted first, so that one goes and the second moves to place 1,
  // where the same number now finds it.
  bar.DisposeMenu(1600);
  EXPECT_FALSE(TbIsMenu(first));
  ASSERT_TRUE(TbIsMenu(second));
  EXPECT_EQ(bar.CountMenus(), 1);
  EXPECT_EQ(bar.GetNthMenu(1), second);
  EXPECT_EQ(bar.GetMenuHandle(1600), second) << "the number finds the menu the bar shows";
  bar.DisposeMenu(1600);
  EXPECT_FALSE(TbIsMenu(second));
  EXPECT_EQ(bar.CountMenus(), 0);
}

TEST_F(MenuBars, ADisposedMenuLeavesEveryListAndAnInstalledBarGivesTheLayersListBack) {
  // Remembered so that the test can tell whether the current list is the same one again after each
  // bar is gone.
  TbMenuListHandle layers = TbCurrentMenuList();
  TbMenuHandle shared = Menu(400);
  {
    VQ9MenuBar first, second;
    first.InsertMenu(shared, 0);
    second.InsertMenu(shared, 0);
    TbDisposeMenu(shared);
    EXPECT_EQ(first.CountMenus(), 0);
    EXPECT_EQ(second.CountMenus(), 0) << "no list keeps a disposed menu";
    first.Install();
    EXPECT_EQ(TbCurrentMenuList(), first.MenuList());
  }
  EXPECT_EQ(TbCurrentMenuList(), layers) << "the installed bar's list went with it";
  {
    // This bar is laid over the list that is already current and does not own it, so its end must
    // leave the list in place, unlike the installed bar above, whose own list went with it.
    VQ9MenuBar current(VQ9MenuBar::kCurrentList);
    EXPECT_TRUE(current.IsInstalled());
  }
  EXPECT_EQ(TbCurrentMenuList(), layers) << "a bar over the current list never disposes of it";
}

}  // namespace
