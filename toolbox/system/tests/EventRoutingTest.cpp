/*
 * Routes hand-made events one at a time and checks the process number that comes back, where 0
 * means that no process is to get the event. The windows from Make span 100 to 200 down the screen
 * and are 150 wide from the given left edge, so a click's target follows from its numbers. Where
 * tracking reads the mouse, as in the pop-up menu and the title-bar drag, the mouse is placed
 * first, since nothing moves it during the call. Capture, transient window and rights are global
 * state that outlives a single Route call.
 */
#include "toolbox/system/tests/EventRoutingFixture.h"

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WindowHooks.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

TEST_F(EventRouting, KeysGoToTheKeyWindowsOwnerOrToProcessOne) {
  EXPECT_EQ(Route(Key('x', 7, 0)), 1) << "no key window: process 1";
  Make(a, 100);
  Make(b, 400);
  // Both windows are made in front of all others, so the second one, b's, is the active one and
  // decides where the key goes.
  EXPECT_EQ(Route(Key('x', 7, 0)), b) << "the activated window's owner";
  EXPECT_EQ(Route(Key(27, 0x35, kTbControlKey)), 0) << "Control-Escape goes to nobody";
  // From here a takes keys although b's window is still the active one; the next key, 'y', shows
  // that the capture comes before the window's owner.
  SetAllEventsProcess(a);
  EXPECT_EQ(Route(Key('y', 16, 0)), a);
  // The character is '(' because Shift is held; the key code sits in the second byte of the
  // message. The key is used up, and it also clears the capture and sets the break flag, as the
  // next two checks show.
  EXPECT_EQ(Route(Key('(', 0x1C, kTbCmdKey | kTbShiftKey)), 0) << "Command-Shift-8 breaks the capture of keys";
  EXPECT_EQ(GetAllEventsProcess(), 0);
  EXPECT_EQ(gSchedulerShellFlags.userBreak, 1);
}

TEST_F(EventRouting, WithoutADebuggerTheRightsHandNothingOver) {
  gShellAccess.explorer = 1;
  gShellAccess.debugger = 1;
  EXPECT_EQ(Route(Key(0, kExplorerKeyCode, kTbCmdKey | kTbShiftKey)), 0) << "the explorer key is taken";
  Make(b, 400);
  // Items: heading, separator, "Back to Design", process 1, process 2.
  DisplayMoveMouse({.v = int16_t(150 + 4 * kTbPopUpItemHeight + 2), .h = 460});
  // The mouse was set four item heights and two pixels below the click, which is inside the fifth
  // item, so the menu finds its choice already under the mouse.
  EXPECT_EQ(Route(Click(450, 150, kProcessMenuModifiers)), 0) << "the menu took the click";
  // The menu lives no longer than the click: once the choice is made, its ID finds nothing.
  EXPECT_EQ(TbGetMenuHandle(kProcessMenuID), nullptr);
  EXPECT_TRUE(ProcessIsAlive(b)) << "the chosen process goes on as it was";
  EXPECT_EQ(GetWindowOwner(TbGetWindowList()), b);
}

TEST_F(EventRouting, ClicksByPartAndTheCaptureWindow) {
  TbWindowPtr wa = Make(a, 100);
  TbWindowPtr wb = Make(b, 400);
  // Click takes the horizontal position first: this is 5 across and 700 down, below both windows.
  EXPECT_EQ(Route(Click(5, 700)), 0) << "the desk";
  // Window b was made last and is in front, so the menu bar goes to b although the click is
  // nowhere near its window.
  EXPECT_EQ(Route(Click(10, 5)), b) << "the menu bar: the front document window's owner";
  EXPECT_EQ(Route(Click(150, 150)), a) << "content of a's window";
  EXPECT_EQ(TbGetWindowList(), wa) << "the click brought it to the front";
  // With wa now in front, a click at 150, 150 would go to a; the capture has to win over both the
  // position and the window order.
  SetCaptureWindow(wb);
  EXPECT_EQ(Route(Click(150, 150)), b) << "every click belongs to the capture window";
  TbEventRecord exit = Click(0, 0);
  exit.message = kMessageExit;
  EXPECT_EQ(Route(exit), b);
  SetCaptureWindow(nullptr);
}

// The press is at 150, 90, just above the content that starts at 100, and the mouse already stands
// at 190, 110. The difference of 40 across and 20 down moves the content from 100, 100 to 140,
// 120.
TEST_F(EventRouting, APressOnATitleBarMovesTheWindowByWhatTheMouseMoved) {
  TbWindowPtr w = Make(a, 100);
  DisplayMoveMouse({.v = 110, .h = 190});
  EXPECT_EQ(Route(Click(150, 90)), 0) << "the owner is not told";
  TbRect content{};
  TbGetWindowContentRect(w, &content);
  EXPECT_EQ(content.left, 140);
  EXPECT_EQ(content.top, 120);
  EXPECT_EQ(content.right - content.left, 150) << "the size stays";
}

TEST_F(EventRouting, AClickElsewhereClosesTheTransientWindow) {
  Make(a, 100);
  TbWindowPtr transient = Make(b, 400);
  SetTransientWindow(transient);
  // The point lies in a's window, outside the transient one at 400. Both the window and the global
  // pointer to it must go, or the pointer would name a disposed window.
  Route(Click(150, 150));
  EXPECT_FALSE(TbIsWindow(transient));
  EXPECT_EQ(GetTransientWindow(), nullptr);
}

TEST_F(EventRouting, TheQuitEventAsksTheShellToQuit) {
  // A high-level event carries its class in the message and its ID in the four bytes of the point,
  // hence the unpacking.
  TbEventRecord quit{kTbHighLevelEvent, kEventClassCore, 0, TbUnpackPoint(kEventIdQuit), 0};
  EXPECT_EQ(Route(quit), 0);
  EXPECT_TRUE(ApplicationQuitRequested());
}

TEST_F(EventRouting, SuspendAndResumeBecomeActivationsOfTheFrontDocument) {
  TbWindowPtr w = Make(b, 100);
  TbEventRecord suspend{kTbOsEvt, 0x01000000, 0, {0, 0}, 0};
  // RouteEvent gets the address of the pointer and turns the event into another kind; the test
  // keeps its own reference instead of using Route, so that it can read the result before
  // releasing it.
  VQ9Event* e = new VQ9Event(suspend);
  EXPECT_EQ(RouteEvent(&e), b);
  EXPECT_EQ(e->GetKind(), kTbActivateEvt);
  EXPECT_EQ(uint32_t{e->GetRecord().message}, TbWindowToMessage(w));
  EXPECT_EQ(e->GetRecord().modifiers, 0x80);
  EXPECT_TRUE(ApplicationSuspended());
  e->Release();
  // Bit 0 of the message tells resume from suspend, and it comes back as bit 0 of the modifiers,
  // the activate flag: 0x80 above, 0x81 here.
  TbEventRecord resume{kTbOsEvt, 0x01000001, 0, {0, 0}, 0};
  e = new VQ9Event(resume);
  RouteEvent(&e);
  EXPECT_EQ(e->GetRecord().modifiers, 0x81);
  EXPECT_FALSE(ApplicationSuspended());
  e->Release();
}

TEST_F(EventRouting, TheRequestWaitDialogComesFromTheProgramsResources) {
  ShowRequestWaitDialog();
  EXPECT_EQ(GetRequestWaitDialog(), nullptr) << "only while a database is open";
  DatabaseOpenFlag = 1;
  // The count runs on across tests, so the check is on the difference of one and not on a total.
  int beeps = DisplayBeepCount();
  ShowRequestWaitDialog();
  TbWindowPtr d = GetRequestWaitDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetWindowOwner(d), 1);
  EXPECT_EQ(TbGetWindowKind(d), kTbUserKind);
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_EQ(TbCountDialogItems(d), 3);
  TbEventRecord update{kTbUpdateEvt, TbWindowToMessage(d), 0, {0, 0}, 0};
  // The update belongs to a window that process 1 owns, yet the answer is 0: it is dealt with
  // inside the routing and not passed on.
  EXPECT_EQ(Route(update), 0) << "drawn on the scheduler fiber";
  unsigned char text[256];
  TbGetDialogItemText(d, 3, text);
  EXPECT_EQ(text[0], 1);
  CloseRequestWaitDialog();
  EXPECT_FALSE(TbIsWindow(d));
}

int gClicks = 0;
int16_t gClickedIn = -1;
// Adds the data given at registration, so a total of 3 shows one call with data 3, and notes which
// process was current during the call.
void OnClick(TbWindowPtr, int32_t data) {
  gClicks += data;
  gClickedIn = CurrentProcessNumber();
}

TEST_F(EventRouting, ANativeClickRunsTheClickHandlerInTheOwner) {
  TbWindowPtr w = Make(b, 100);
  Passes(2);
  WindowHandler old;
  int32_t oldData;
  SetWindowHandlerPair2(w, OnClick, 3, &old, &oldData);
  DisplayMoveMouse({.v = 150, .h = 150});
  // The posted record holds the native-click marker as its position, while the mouse itself stands
  // at 150, 150, inside w.
  TbEventRecord native{kTbMouseDown, 0, 0, TbPoint{.v = kNativeClickV, .h = kNativeClickH}, 0};
  TbPostEventRecord(&native);
  WindowClickHook();
  EXPECT_EQ(gClicks, 3);
  EXPECT_EQ(gClickedIn, b);
  EXPECT_EQ(TbQueuedEventCount(), 0) << "the mouse down was taken from the queue";
  EXPECT_FALSE(IsProcessInHandler(b));
}

TEST_F(EventRouting, WindowsThatExistAtStartBelongToProcessOne) {
  // The tables must be gone before the windows are made, so that InitSchedulerSettings meets
  // windows it has no entry for. The frame window is also named before that call, since the setup
  // runs just once here.
  DisposeSchedulerTables();
  TbRect r{100, 100, 300, 300};
  TbWindowPtr frame = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  TbWindowPtr other = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  gShellWindows.frameWindow = frame;
  InitSchedulerSettings();
  EXPECT_TRUE(WasRegisteredAtStartup(other));
  EXPECT_EQ(FindEntry(other)->owner, 1);
  EXPECT_EQ(GetWindowOwner(frame), 1);
}

}  // namespace
