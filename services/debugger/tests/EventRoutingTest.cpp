/*
 * Routes key and click events with and without the rights in gShellAccess, and checks that a
 * shortcut or menu acts only once its right is set. What an event caused is read from Route's
 * result and from pending requests or flags, so requests left by others have to be taken before
 * the checks.
 */
#include "toolbox/system/tests/EventRoutingFixture.h"

#include "services/debugger/DebugRequests.h"
#include "platform/porting/TbMenus.h"

namespace {

TEST_F(EventRouting, TheExplorerKeyNeedsTheRight) {
  TakeRuntimeExplorerRequests();
  EXPECT_EQ(Route(Key(0, kExplorerKeyCode, kTbCmdKey | kTbShiftKey)), 0);
  EXPECT_EQ(TakeRuntimeExplorerRequests(), 0) << "without the right the key opens nothing";
  gShellAccess.explorer = 1;
  EXPECT_EQ(Route(Key(0, kExplorerKeyCode, kTbControlKey | kTbShiftKey)), 0);
  EXPECT_EQ(TakeRuntimeExplorerRequests(), 1);
}

TEST_F(EventRouting, TheProcessMenuIsShownOnlyWithARight) {
  TbWindowPtr wb = Make(b, 400);
  TbEventRecord click = Click(450, 150, kProcessMenuModifiers);
  DisplayMoveMouse({.v = 0, .h = 0});
  EXPECT_EQ(Route(click), b) << "no right: an ordinary click";
  gShellAccess.explorer = 1;
  // Items: "Back to Design", then one per process: the mouse on the first.
  DisplayMoveMouse({.v = 150 + 2, .h = 460});
  EXPECT_EQ(Route(click), 0) << "the menu took the click";
  EXPECT_EQ(gSchedulerShellFlags.returnToDesign, 1);
  gShellAccess.debugger = 1;
  int16_t mode, process;
  // Takes any request still waiting, so the one read after the next click comes from the menu.
  while (TakeDebugRequest(&mode, &process)) {
  }
  // Items: heading, separator, "Back to Design", process 1, process 2.
  DisplayMoveMouse({.v = int16_t(150 + 4 * kTbPopUpItemHeight + 2), .h = 460});
  // Four item heights pass the first four items; two pixels more lie inside the fifth, process 2.
  EXPECT_EQ(Route(click), 0);
  ASSERT_TRUE(TakeDebugRequest(&mode, &process));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(process, b);
  EXPECT_EQ(TbGetMenuHandle(kProcessMenuID), nullptr) << "the pop-up menu is gone again";
  (void)wb;
}

}  // namespace
