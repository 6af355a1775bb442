/*
 * Checks how invalidated areas of a window gather in one update record, become an update event for
 * the window's owner, and get drawn in that process. The fixture spawns an owner that loops on
 * event waits and draws by itself, and gives it a window. Tests then invalidate areas, run
 * scheduler passes and read counters telling whether the owner's loop or an installed handler
 * drew. The handler is a plain function, so its results sit in static members that outlive a test;
 * a test that counts drawings zeroes the counter first.
 */
#include "toolbox/system/SystemState.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "platform/display/DisplayPixels.h"
#include "toolbox/system/EventRouting.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/VQ9UpdateEvent.h"
#include "toolbox/system/WindowHooks.h"
#include "toolbox/system/WindowTable.h"

namespace {

class UpdateRecords : public SchedulerFixture {
 protected:
  void SetUp() override {
    SchedulerFixture::SetUp();
    // Only updates that come back from the wait as events count in drawnByHand; one drawn by an
    // installed handler must not come back, which is how the tests tell the two ways apart.
    owner = SpawnLanguage([this] {
      for (;;) {
        TbEventRecord e;
        if (WaitNextProcessEvent(kTbEveryEvent, &e, 1000) && e.what == kTbUpdateEvt) {
          TbWindowPtr w = TbWindowFromMessage(e.message);
          BeginWindowUpdate(w);  // code that draws by itself
          EndWindowUpdate(w);
          ++drawnByHand;
        }
      }
    });
    // The owner is current just while the window is created, so that the window belongs to it; 0
    // is set again before the scheduler runs.
    SetCurrentProcessForContext(owner);
    // The order is top, left, bottom, right, so the content is 200 high and 300 wide.
    TbRect r{100, 100, 300, 400};
    window = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01w"), true, 0, kTbInFrontOfAll,
                          true, 0);
    SetCurrentProcessForContext(0);
    Passes(3);  // the owner takes what creating the window brought, its first update too
    ASSERT_EQ(drawnByHand, 1);
    drawnByHand = 0;
  }
  static TbRect Bounds(const TbRegion* r) {
    TbRect b;
    TbGetRegionBounds(r, &b);
    return b;
  }
  static void Draw(TbWindowPtr w, int32_t data) {
    BeginWindowUpdate(w);
    // The visible region is narrowed to the updated area only between begin and end, so its bounds
    // must be read here.
    drawnRegion = Bounds(w->port.visRgn);
    EndWindowUpdate(w);
    ++drawn;
    lastData = data;
    drawnIn = CurrentProcessNumber();
  }
  void SetHandler() {
    WindowHandler old;
    int32_t oldData;
    SetWindowHandlerPair(window, Draw, 77, &old, &oldData);
  }
  int16_t owner = 0;
  TbWindowPtr window = nullptr;
  int drawnByHand = 0;
  static inline int drawn = 0;
  static inline int32_t lastData = 0;
  static inline int16_t drawnIn = -1;
  static inline TbRect drawnRegion{};
};

TEST_F(UpdateRecords, TwoInvalidationsMakeOneUpdateCoveringBoth) {
  // Horizontally a spans 10 to 20 and b spans 60 to 80, so the joined bounds run from 10 to 80.
  TbRect a{10, 10, 20, 20}, b{50, 60, 70, 80};
  InvalidateWindowRect(window, &a);
  InvalidateWindowRect(window, &b);
  EXPECT_EQ(CountUpdateRecords(), 1);
  TbRect u = Bounds(GetUpdateRegion(window));
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.right, 80);
  VQ9Event* first = GetProcessEvent(owner, kTbEveryEvent, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetKind(), kTbUpdateEvt);
  first->Release();
  // Applying the record hands its area to the toolbox and removes it, so the second request has
  // nothing to report.
  ApplyUpdateRecord(window);
  VQ9Event* second = GetProcessEvent(owner, kTbEveryEvent, true);
  EXPECT_EQ(second, nullptr) << "one update for both invalidations";
}

// The whole window, its origin moved or not, and its port made the current one.
TEST_F(UpdateRecords, AWholeWindowIsItsPortRectangleAndItsPortBecomesCurrent) {
  for (const int16_t origin : {0, 40}) {
    TbSetPortOrigin(&window->port, origin, origin);
    // With no current port beforehand, the check below passes only if the invalidation itself set
    // the port.
    TbSetPort(nullptr);
    InvalidateWholeWindow(window);
    EXPECT_EQ(TbGetPort(), &window->port) << origin;
    // A record is measured from the port's corner: at origin 40 the port rectangle is {40, 40,
    // 240, 340}, yet the stored bounds stay {0, 0, 200, 300}.
    const TbRect stored = Bounds(GetUpdateRegion(window));
    const TbRect& port = window->port.portRect;
    EXPECT_EQ(stored.top, 0) << origin;
    EXPECT_EQ(stored.left, 0) << origin;
    EXPECT_EQ(stored.bottom, port.bottom - port.top) << origin;
    EXPECT_EQ(stored.right, port.right - port.left) << origin;
    TbSetPortOrigin(&window->port, 0, 0);
    ApplyUpdateRecord(window);
  }
  InvalidateWholeWindow(nullptr);  // no window: nothing
}

TEST_F(UpdateRecords, ARecordKeepsItsAreaWhenThePortOriginMoves) {
  TbSetPortOrigin(&window->port, 100, 100);
  TbRect local{110, 110, 120, 130};
  InvalidateWindowRect(window, &local);
  TbRect stored = Bounds(GetUpdateRegion(window));
  EXPECT_EQ(stored.left, 10) << "relative to the port rectangle's corner";
  EXPECT_EQ(stored.top, 10);
  // The right edge was stored as 130 - 100 = 30 and is still 30 at origin 0. Had the record kept
  // 110 to 130, the area would now land 100 pixels off.
  TbSetPortOrigin(&window->port, 0, 0);
  ApplyUpdateRecord(window);
  TbRegion* own = TbNewRgn();
  TbGetWindowUpdateRgn(window, own);
  TbRect applied = Bounds(own);
  EXPECT_EQ(applied.left, 10) << "the same part of the window, in the new local coordinates";
  EXPECT_EQ(applied.right, 30);
  TbDisposeRgn(own);
  EXPECT_EQ(FindUpdateRecord(window), nullptr);
}

TEST_F(UpdateRecords, AnInvalidationOutsideThePortChangesNothing) {
  TbRect outside{500, 500, 600, 600};
  InvalidateWindowRect(window, &outside);
  EXPECT_TRUE(TbEmptyRgn(GetUpdateRegion(window)));
}

TEST_F(UpdateRecords, TheUpdateHandlerRunsInsideTheOwnerWhenItAsksForEvents) {
  SetHandler();
  drawn = 0;
  TbRect a{10, 10, 20, 20};
  InvalidateWindowRect(window, &a);
  ASSERT_TRUE(PassUntil([&] { return drawn > 0; }, 50));
  EXPECT_EQ(drawnIn, owner);
  EXPECT_EQ(lastData, 77);
  EXPECT_EQ(drawnRegion.left, 10) << "the handler's begin-update clipped to the record";
  EXPECT_EQ(drawnRegion.right, 20);
  EXPECT_EQ(drawnByHand, 0) << "the event handled itself";
  EXPECT_EQ(CountUpdateRecords(), 0);
}

TEST_F(UpdateRecords, AHeldWindowGetsNoUpdateUntilReleased) {
  SetHandler();
  drawn = 0;
  // The flag may read the other way round: false holds updates back, true lets them go. No second
  // invalidation follows the release, so the drawing comes from the record kept meanwhile.
  ChangeWindowHold(window, false);
  TbRect a{10, 10, 20, 20};
  InvalidateWindowRect(window, &a);
  Passes(5);
  EXPECT_EQ(drawn, 0);
  ChangeWindowHold(window, true);
  ASSERT_TRUE(PassUntil([&] { return drawn > 0; }, 50));
}

TEST_F(UpdateRecords, AnUpdateOfAHiddenWindowIsConsumedWithoutItsHandler) {
  SetHandler();
  drawn = 0;
  TbRect a{10, 10, 20, 20};
  InvalidateWindowRect(window, &a);
  TbHideWindow(window);
  // The event is built by hand and goes straight to the owner's handling step, without a scheduler
  // pass. True means it is used up although nothing was drawn.
  TbEventRecord r{kTbUpdateEvt, TbWindowToMessage(window), 0, {0, 0}, 0};
  VQ9Event* e = new VQ9UpdateEvent(r);
  EXPECT_TRUE(HandleUpdateInProcess(e, owner));
  e->Release();
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(FindUpdateRecord(window), nullptr);
}

TEST_F(UpdateRecords, TheToolboxsUpdatesBecomeRecordsAndAWindowWithoutOwnerIsDrawnEmpty) {
  TbRect cover{150, 150, 250, 250};
  TbWindowPtr front = TbNewCWindow(nullptr, &cover, nullptr, true, 2, kTbInFrontOfAll, false, 0);
  // The closed window covered 50 to 150 of the content both ways. The toolbox notes that square in
  // its own update region; it becomes a record only when the pass below fetches the event.
  TbDisposeWindow(front);  // exposes part of the owner's window
  TbRegion* own = TbNewRgn();
  TbGetWindowUpdateRgn(window, own);
  ASSERT_FALSE(TbEmptyRgn(own));
  RunSchedulerPass(true);  // fetches the layer's update event and routes it to the owner
  TbGetWindowUpdateRgn(window, own);
  EXPECT_TRUE(TbEmptyRgn(own)) << "the toolbox region went into the record";
  TbDisposeRgn(own);
  TbRect orphan{400, 400, 450, 450};
  TbWindowPtr nobody = TbNewCWindow(nullptr, &orphan, nullptr, true, 2, kTbInFrontOfAll, false, 0);
  // Process 0 means no owner. Routing then has no one to deliver to and returns 0, but must still
  // end the pending update.
  SetWindowProcess(nobody, 0);
  TbEventRecord update{kTbUpdateEvt, TbWindowToMessage(nobody), 0, {0, 0}, 0};
  VQ9Event* e = new VQ9Event(update);
  EXPECT_EQ(RouteEvent(&e), 0);
  e->Release();
  EXPECT_FALSE(IsWindowUpdatePending(nobody));
}

TEST_F(UpdateRecords, TheUpdateFlashFillsWhatIsAboutToBeDrawnForAMoment) {
  TbPort* savedPort = TbGetPort();
  TbSetPort(&window->port);
  // This clip is wider than the part invalidated below: (30, 30) lies inside the clip but outside
  // the part, so it shows that the flash keeps to the update area.
  TbRect clip{0, 0, 50, 50};
  TbClipRect(&clip);
  TbSetPort(savedPort);
  auto at = [](int16_t h, int16_t v) { return DisplayGetScreenPixel(100 + h, 100 + v); };  // the content's corner
  const uint32_t outside = at(30, 30);
  gShellOptions.updateFlash = 1;
  TbRect part{10, 10, 20, 20};
  InvalidateWindowRect(window, &part);
  uint32_t before = TbTickCount();
  BeginWindowUpdate(window);
  uint32_t after = TbTickCount();
  EndWindowUpdate(window);
  ResetSystemState();
  EXPECT_EQ(after - before, kUpdateFlashTicks) << "the flash stays for 30 ticks";
  struct Case { int16_t h, v; uint32_t expected; };
  // The expected pixels form a checkerboard: black where h + v is even, as 10 + 10, and white
  // where it is odd, as 11 + 10. (19, 19) is the last pixel inside, since the edge at 20 is
  // excluded.
  const Case kCases[] = {{10, 10, 0x000000u}, {11, 10, 0xFFFFFFu}, {10, 11, 0xFFFFFFu}, {11, 11, 0x000000u},
                         {19, 19, 0x000000u}};
  for (const Case& c : kCases) EXPECT_EQ(at(c.h, c.v), c.expected) << "the pattern of 'PAT ' 9000 at " << c.h << ", " << c.v;
  EXPECT_EQ(at(30, 30), outside) << "only what the update draws";
  EXPECT_EQ(TbGetPort(), savedPort);
  TbRegion* restoredClip = TbNewRgn();
  TbSetPort(&window->port);
  TbGetClip(restoredClip);
  TbSetPort(savedPort);
  EXPECT_EQ(Bounds(restoredClip).right, 50) << "the clip region is put back";
  TbDisposeRgn(restoredClip);
}

TEST_F(UpdateRecords, ThePaintHookRunsTheHandlerOnTheOwnersFiber) {
  SetHandler();
  drawn = 0;
  drawnIn = -1;
  EXPECT_EQ(WindowPaintHook(window), 1) << "outside any accounting category the native procedure paints";
  BeginSchedulerCategory(kSchedulerCategoryEventWait);
  EXPECT_EQ(WindowPaintHook(window), 0);
  EndSchedulerCategory();
  // One drawing after two hook calls: the call outside the category left the handler alone.
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(drawnIn, owner);
  EXPECT_FALSE(IsProcessInHandler(owner));
  Passes(2);
  EXPECT_EQ(drawnByHand, 0) << "the owner went on waiting";
}

}  // namespace

namespace {

using FirstSlice = SchedulerFixture;
int gFirstSliceDrawn = 0;
void DrawAndCount(TbWindowPtr w, int32_t) {
  BeginWindowUpdate(w);
  EndWindowUpdate(w);
  ++gFirstSliceDrawn;
}

// A process is not alive until its first slice ends, so a window it invalidates before its first
// event call gets a record without owner; the record must still reach it once it waits.
TEST_F(FirstSlice, AWindowInvalidatedBeforeItsOwnersFirstEventCallIsDrawnByIt) {
  gFirstSliceDrawn = 0;
  TbWindowPtr window = nullptr;
  // The process makes, hooks up and invalidates the window itself in its first slice. The window
  // variable is filled through the reference capture, so it is usable only after a pass has run.
  int16_t n = SpawnLanguage([&] {
    TbRect bounds{100, 100, 300, 400};
    window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01w"), true, 0,
                          kTbInFrontOfAll, true, 0);
    WindowHandler oldHandler;
    int32_t oldData;
    SetWindowHandlerPair(window, DrawAndCount, 0, &oldHandler, &oldData);
    TbRect part{10, 10, 20, 20};
    InvalidateWindowRect(window, &part);
    for (;;) {
      TbEventRecord e;
      WaitNextProcessEvent(kTbEveryEvent, &e, 1000);
    }
  });
  ASSERT_TRUE(PassUntil([] { return gFirstSliceDrawn > 0; }, 20)) << "the first drawing never came";
  EXPECT_EQ(CountUpdateRecords(), 0);
  // The second round takes the ordinary path: the process is alive by now, so the record has an
  // owner from the start.
  gFirstSliceDrawn = 0;
  TbRect later{30, 30, 40, 40};
  InvalidateWindowRect(window, &later);
  ASSERT_TRUE(PassUntil([] { return gFirstSliceDrawn > 0; }, 20)) << "later invalidations stay undrawn";
  EXPECT_EQ(GetWindowOwner(window), n);
}

}  // namespace
