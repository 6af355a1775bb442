/*
 * Checks how windows of several processes are stacked, activated, hidden and closed. Two idle
 * processes serve as owners, and each window is made while its owner is set as the current
 * process, which decides whom it belongs to. The stacking is read back as a string of reference
 * numbers from front to back. Modal windows lie in front of floating ones and those in front of
 * documents, and several tests rest on this order. The last test runs real process code in turns
 * to follow the saved drawing port.
 */
#include "toolbox/system/tests/SchedulerFixture.h"

#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbNativeMenus.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"

namespace {

constexpr int16_t kDocumentProc = 0;
constexpr int16_t kModalProc = 1;
constexpr int16_t kFloatingProc = 1984;

class WindowLayers : public SchedulerFixture {
 protected:
  void SetUp() override {
    SchedulerFixture::SetUp();
    // The processes only yield, for ever: they stay alive as owners without touching any window.
    a = SpawnLanguage([] { for (;;) YieldToScheduler(); });
    b = SpawnLanguage([] { for (;;) YieldToScheduler(); });
  }
  // A window made on behalf of process n, as its own code would make it.
  TbWindowPtr Make(int16_t n, int16_t proc, TbWindowPtr behind = kTbInFrontOfAll, bool visible = true,
                   int32_t refCon = 0) {
    // The owner is taken from the current process when the window is created, so it is switched
    // just for the call and set back to 0 afterwards.
    SetCurrentProcessForContext(n);
    // Each window lies 10 pixels further down and right than the one before: the first at (100,
    // 100), the second at (110, 110), all 200 high and 300 wide.
    TbRect r{int16_t(100 + 10 * count), int16_t(100 + 10 * count), int16_t(300 + 10 * count),
             int16_t(400 + 10 * count)};
    ++count;
    TbWindowPtr w = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01w"), visible, proc,
                                 behind, true, refCon);
    SetCurrentProcessForContext(0);
    return w;
  }
  // Every number is followed by a space, the last one too, so the expected strings end in a space.
  static std::string Order() {
    std::string s;
    for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) s += std::to_string(TbGetWRefCon(w)) + " ";
    return s;
  }
  int16_t a = 0, b = 0;
  int count = 0;
};

TEST_F(WindowLayers, LayersDecideTheStackingOfNewWindows) {
  Make(a, kFloatingProc, kTbInFrontOfAll, true, 1);
  Make(a, kDocumentProc, kTbInFrontOfAll, true, 2);
  EXPECT_EQ(Order(), "1 2 ") << "a document window goes behind the floating window";
  TbWindowPtr modal = Make(a, kModalProc, kTbInFrontOfAll, true, 3);
  EXPECT_EQ(Order(), "3 1 2 ") << "a modal window goes in front of both";
  Make(a, kModalProc, kTbInFrontOfAll, true, 4);
  EXPECT_EQ(Order(), "4 3 1 2 ");
  // Asking for a place behind window 3 is honoured within the modal layer: the new window lands
  // after 3 but still before the floating window 1.
  Make(a, kModalProc, modal, true, 5);
  EXPECT_EQ(Order(), "4 3 5 1 2 ") << "behind the first modal window when asked";
  EXPECT_EQ(FindWindowEntry(TbGetWindowList()), kLayerModal);
}

TEST_F(WindowLayers, SelectingADocumentNeverBringsItInFrontOfAFloatingWindow) {
  TbWindowPtr doc1 = Make(a, kDocumentProc, kTbInFrontOfAll, true, 1);
  Make(a, kDocumentProc, kTbInFrontOfAll, true, 2);
  Make(a, kFloatingProc, kTbInFrontOfAll, true, 3);
  EXPECT_EQ(Order(), "3 2 1 ");
  // Selecting brings the document to the front of its own layer only, so 3 2 1 becomes 3 1 2.
  TbSelectWindow(doc1);
  EXPECT_EQ(Order(), "3 1 2 ");
  EXPECT_EQ(GetActivatedWindow(), doc1);
  EXPECT_TRUE(TbIsWindowHilited(doc1));
  EXPECT_TRUE(TbIsWindowHilited(TbGetWindowList())) << "floating windows stay highlighted";
}

TEST_F(WindowLayers, HidingTheFrontDocumentActivatesTheNextOneBehindIt) {
  TbWindowPtr back = Make(a, kDocumentProc, kTbInFrontOfAll, true, 1);
  TbWindowPtr front = Make(b, kDocumentProc, kTbInFrontOfAll, true, 2);
  EXPECT_EQ(GetActivatedWindow(), front);
  // The front window belongs to b and the next one to a, so the activation, the menu bar and the
  // native focus all have to pass to another process.
  TbHideWindow(front);
  EXPECT_EQ(GetActivatedWindow(), back);
  EXPECT_TRUE(TbIsWindowHilited(back));
  EXPECT_EQ(GetMenuBarOwner(false), a);
  // The owners were told: b lost the activation, a gained it.
  VQ9EventIterator notices(ProcessTableEntry(a)->eventQueue, kTbEveryEvent);
  bool gained = false;
  for (; notices.Current(); notices.Next()) {
    const TbEventRecord& r = notices.Current()->GetRecord();
    // The notice names its window in the message, and the lowest modifier bit tells a gained
    // activation from a lost one. All three conditions are needed, as other events can be in the
    // same queue.
    if (r.what == kEventActivationNotice && r.message == TbWindowToMessage(back) && (r.modifiers & 1)) gained = true;
  }
  EXPECT_TRUE(gained);
  EXPECT_EQ(GetFocus(), TbGetWindowHWND(back)) << "the native focus follows the activation";
}

TEST_F(WindowLayers, AHiddenProcessKeepsItsWindowsHiddenUntilItIsShown) {
  Make(a, kDocumentProc, kTbInFrontOfAll, true, 1);
  // Set before the window is made, so the request for a visible window cannot take effect at once.
  // It is remembered all the same: ShowProcess brings the window up later.
  ProcessTableEntry(b)->hidden = 1;
  TbWindowPtr w = Make(b, kDocumentProc, kTbInFrontOfAll, true, 2);
  EXPECT_FALSE(TbIsWindowVisible(w));
  TbShowWindow(w);
  EXPECT_FALSE(TbIsWindowVisible(w)) << "showing does nothing while the process is hidden";
  ShowProcess(b);
  EXPECT_TRUE(TbIsWindowVisible(w));
  HideProcess(b);
  EXPECT_FALSE(TbIsWindowVisible(w));
  EXPECT_TRUE(IsProcessHidden(b));
  ShowProcess(b);
  EXPECT_TRUE(TbIsWindowVisible(w));
}

TEST_F(WindowLayers, HidingAProcessWithADialogIsRefused) {
  TbWindowPtr w = Make(b, kDocumentProc, kTbInFrontOfAll, true, 1);
  TbSetWindowKind(w, kTbDialogKind);
  // The error is cleared before each call, so the value checked afterwards comes from HideProcess.
  // A refusal must also leave the window and the process as they were.
  LastMemError = 0;
  HideProcess(b);
  EXPECT_EQ(LastMemError, kHideProcessHasDialog);
  EXPECT_TRUE(TbIsWindowVisible(w));
  EXPECT_FALSE(IsProcessHidden(b));
  LastMemError = 0;
  HideProcess(1);
  EXPECT_EQ(LastMemError, 0) << "process 1 cannot be hidden";
}

TEST_F(WindowLayers, AProcessInAModalLoopSeesItsOwnWindowInFront) {
  TbWindowPtr mine = Make(a, kDocumentProc, kTbInFrontOfAll, true, 1);
  TbWindowPtr other = Make(b, kDocumentProc, kTbInFrontOfAll, true, 2);
  SetCurrentProcessForContext(a);
  EXPECT_EQ(TbFrontWindow(), other);
  // Set by hand in place of a real modal loop. While the depth is above 0, TbFrontWindow passes
  // over the windows of other processes; it goes back to 0 before the test ends.
  ProcessTableEntry(a)->modalDepth = 1;
  EXPECT_EQ(TbFrontWindow(), mine);
  ProcessTableEntry(a)->modalDepth = 0;
  SetCurrentProcessForContext(0);
}

TEST_F(WindowLayers, OwnersAndTheEndOfAProcess) {
  TbWindowPtr w = Make(b, kDocumentProc, kTbInFrontOfAll, true, 1);
  EXPECT_EQ(GetWindowOwner(w), b);
  EXPECT_EQ(GetWindowOwner(nullptr), 0);
  // The end of a process must also free its entries in the window table, which is why the count is
  // checked too.
  KillProcess(b);
  EXPECT_FALSE(TbIsWindow(w)) << "a deleted process's windows are closed";
  EXPECT_EQ(WindowTableCount(), 0);
}

TEST_F(WindowLayers, ChangingTheKindMovesTheWindowToItsLayer) {
  TbWindowPtr doc = Make(a, kDocumentProc, kTbInFrontOfAll, true, 1);
  Make(a, kDocumentProc, kTbInFrontOfAll, true, 2);
  Make(a, kFloatingProc, kTbInFrontOfAll, true, 3);
  // The order before was 3 2 1. The document at the very back becomes modal and moves in front of
  // the floating window, without changing the order of the others.
  ChangeWindowKind(doc, kLayerModal);
  EXPECT_EQ(Order(), "1 3 2 ");
  EXPECT_EQ(FindWindowEntry(doc), kLayerModal);
  EXPECT_FALSE(IsWindowReachable(TbGetNextWindow(doc))) << "a modal window blocks the windows behind it";
}

// A menu opened under a floating window (a toolbar below the menu band) lies in front of it, not
// behind it, and the floating window keeps its place after the menu is gone.
TEST_F(WindowLayers, AMenuOpensInFrontOfFloatingWindows) {
  TbWindowPtr floating = Make(a, kFloatingProc, kTbInFrontOfAll, true, 1);
  Make(a, kDocumentProc, kTbInFrontOfAll, true, 2);
  ASSERT_EQ(Order(), "1 2 ");
  TbNativeMenu menu = TbCreatePopupMenu();
  TbNativeMenuItem item;
  item.identifier = 1;
  item.text = "Open";
  TbAppendNativeMenuItem(menu, item);
  // Static because the idle callback is a lambda without captures and could not reach a local
  // variable. It is cleared, since its value would outlast a single run.
  static std::string sOrder;
  sOrder.clear();
  TbNativeMenuOwner owner;
  // Runs while the menu is being tracked, the only time its window is in the list. The first call
  // records the order and then injects Escape, which ends the tracking without a choice; later
  // calls do nothing.
  owner.idle = [](void*) {
    if (!sOrder.empty()) return;
    for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
      sOrder += TbGetWindowKind(w) == kTbMenuWindowKind ? "menu " : std::to_string(TbGetWRefCon(w)) + " ";
    DisplayInjectKeyDown(0x1B, 0);
    DisplayInjectKeyUp(0x1B, 0);
  };
  const TbRect r = floating->port.portRect;
  // The window is 200 high, so the point lies at 110 + 100 = 210 down and 150 across, inside its
  // 100 to 300 by 100 to 400.
  TbPoint inside{int16_t(110 + (r.bottom - r.top) / 2), 150};  // the floating window is at (100, 100)
  EXPECT_EQ(TbTrackNativeMenu(menu, inside, owner), 0);
  EXPECT_EQ(sOrder, "menu 1 2 ") << "the menu lies in front of the floating window";
  EXPECT_EQ(Order(), "1 2 ");
  TbDestroyNativeMenu(menu);
}

TEST_F(WindowLayers, TheTableGrowsBeyondTenEntries) {
  // Twenty-five entries, so that growing by a single step from ten to twenty would not be enough.
  for (int i = 0; i < 25; ++i) Make(a, kDocumentProc, kTbInFrontOfAll, false, i);
  EXPECT_EQ(WindowTableCount(), 25);
  TbWindowPtr w = TbGetWindowList();
  WindowHandler old;
  int32_t oldData;
  // The handler that was set before comes back through the last two arguments, null here as none
  // had been set.
  SetWindowHandlerPair(w, [](TbWindowPtr, int32_t) {}, 9, &old, &oldData);
  EXPECT_EQ(old, nullptr);
  WindowEntry copy;
  EXPECT_TRUE(GetWindowEntry(w, &copy));
  EXPECT_EQ(copy.updateData, 9);
  EXPECT_EQ(copy.maxWidth, 32767);
  EXPECT_EQ(ChangeWindowHold(w, false), 1);
  EXPECT_EQ(SetWindowHold(w, 0), 1);
}

}  // namespace

namespace {

using ClosingWindows = SchedulerFixture;

// A process whose current port is a window that another process closes does not come back to a
// port that no longer exists: its saved port becomes the front window's, as the closing
// process's own does.
TEST_F(ClosingWindows, AProcessWhosePortWasClosedByAnotherComesBackToTheFrontWindowsPort) {
  TbWindowPtr theirs = nullptr, mine = nullptr;
  TbPort* seen = nullptr;
  bool close = false, look = false;
  // The processes and the test share these locals by reference and move on through the flags: each
  // one waits by yielding until its flag or pointer is set.
  SpawnLanguage([&] {
    TbRect r{100, 100, 200, 200};
    mine = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01m"), true, 0, kTbInFrontOfAll, true, 0);
    while (!theirs) YieldToScheduler();
    TbSetPort(&theirs->port);
    while (!look) YieldToScheduler();
    seen = TbGetPort();
    // Keeps the process alive, because its window would be closed with it and the last check
    // compares against that window's port.
    for (;;) YieldToScheduler();
  });
  SpawnLanguage([&] {
    TbRect r{120, 120, 220, 220};
    theirs = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01t"), true, 0, kTbInFrontOfAll, true, 0);
    while (!close) YieldToScheduler();
    TbDisposeWindow(theirs);
    for (;;) YieldToScheduler();
  });
  // Gives both processes time to make their windows and the first one time to make the other's
  // port its current port.
  Passes(3);
  // The address is kept while the window still exists; later it is only compared, never read
  // through.
  TbPort* closedPort = &theirs->port;
  close = true;
  // The window is closed while the first process is waiting, so the port saved for that process is
  // the one that has to be replaced.
  Passes(2);
  ASSERT_FALSE(TbIsWindow(theirs));
  look = true;
  Passes(2);
  EXPECT_NE(seen, closedPort) << "the port of the closed window came back";
  EXPECT_EQ(seen, &mine->port) << "the front window's port";
}

}  // namespace
