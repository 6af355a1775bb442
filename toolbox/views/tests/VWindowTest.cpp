/*
 * Drives real windows through a hosted display and window manager and checks what their frames
 * receive and paint. A test makes a window, hangs frames under it, injects mouse input in screen
 * coordinates, and lets the events be delivered before it looks at the result. Target frames write
 * to a log that the test owns, so the order and coordinates of calls can be compared as text;
 * Filled frames leave colours that are read back from the window's port. The last test leaves
 * input aside and checks how the window table and the window objects together decide who has the
 * menu bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VFocusMgr.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// A frame that keeps what reaches it: presses with their point and count, releases, moves.
class Target : public VFrame {
 public:
  // The log is borrowed. Each test declares it before the window, so it outlives the frames that
  // write to it.
  Target(VFrame* parent, const VShape* shape, std::vector<std::string>* log) : VFrame(parent, shape), fLog(log) {}
  // The point is logged just as the click reports it, with no conversion here, so the text shows
  // whether the caller had already moved it into this frame's coordinates.
  bool MouseDown(VClic& clic) override {
    fLog->push_back("down " + std::to_string(clic.GetX()) + "," + std::to_string(clic.GetY()) + " x" +
                    std::to_string(clic.GetClickCount()));
    return true;
  }
  bool RightMouseDown(VClic&) override {
    fLog->push_back("right");
    return true;
  }
  bool MouseUp(VClic&) override {
    fLog->push_back("up");
    return true;
  }
  void MouseMoved(VClic& clic, bool entered) override {
    fLog->push_back(std::string(entered ? "enter " : "move ") + std::to_string(clic.GetX()) + "," +
                    std::to_string(clic.GetY()));
  }
  void MouseLeft() override { fLog->push_back("left"); }
  bool CanLoseFocus() override { return canLoseFocus; }
  // Public so that a test can make the frame refuse to give up the focus in mid-run.
  bool canLoseFocus = true;

 private:
  std::vector<std::string>* fLog;
};

// A frame that fills itself with one colour.
class Filled : public VFrame {
 public:
  Filled(VFrame* parent, const VShape* shape, COLORREF color) : VFrame(parent, shape), fColor(color) {}
  // Fills from 0,0 to its own size, so the colour lands in the right place just when the painter's
  // origin is at the frame's corner.
  void Draw(VPainter& painter) override {
    painter.SetFillRGB(fColor);
    painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
  }

 private:
  COLORREF fColor;
};

// Coordinates are those of the window's port, not of the screen: a window shown at 0,30 is still
// read from 0,0.
COLORREF PixelOf(VWindow& window, int32_t x, int32_t y) {
  return GetPixel(TbGetPortHDCOf(&window.GetMacWindow()->port), x, y);
}

class VWindowTest : public WindowScreen {};

TEST_F(VWindowTest, AMadeWindowStartsHiddenAndTheCreatorPlacesAndShowsIt) {
  // The new window sits at x -500 with a width of 100, so its creator has to place it as well as
  // show it.
  auto* window = new VWindow(&task, kWindowDocument, true, false, true);
  ASSERT_NE(window->GetMacWindow(), nullptr);
  EXPECT_FALSE(TbIsWindowVisible(window->GetMacWindow()));
  EXPECT_EQ(window->GetX(), -500);
  EXPECT_EQ(window->GetWidth(), 100);
  EXPECT_EQ(task.CountOwnedObjects(), 1) << "the owner task keeps it";
  EXPECT_TRUE(window->HasCloseBox());
  EXPECT_TRUE(window->HasGrowBox());
  EXPECT_FALSE(window->HasZoomBox());
  EXPECT_EQ(VWindow::FromNativeWindow(window->GetNativeWindow()), window);
  window->SetPosition(40, 60, kRedrawLater);
  window->SetVisible(true);
  TbRect content{};
  TbGetWindowContentRect(window->GetMacWindow(), &content);
  EXPECT_EQ(content.left, 40);
  EXPECT_EQ(content.top, 60);
  EXPECT_TRUE(TbIsWindowVisible(window->GetMacWindow()));
  EXPECT_TRUE(window->IsInActiveWindow()) << "showing activates";
  // The handle is fetched while the object still exists; after the delete it serves to check that
  // the lookup no longer leads to the dead window.
  HWND native = window->GetNativeWindow();
  delete window;
  EXPECT_EQ(task.CountOwnedObjects(), 0);
  EXPECT_EQ(VWindow::FromNativeWindow(native), nullptr);
}

TEST_F(VWindowTest, ASecondWrapperReplacesTheFirstUntilItGoes) {
  VWindow* made = Shown(20, 40, 200, 100);
  // Made without an owner task, from a window that exists already: kind, place and size are read
  // from that window and not given.
  auto* wrapper = new VWindow(nullptr, made->GetMacWindow());
  EXPECT_TRUE(wrapper->WrapsExisting());
  EXPECT_EQ(wrapper->GetKind(), kWindowDocument);
  EXPECT_EQ(wrapper->GetX(), 20);
  EXPECT_EQ(wrapper->GetWidth(), 200);
  EXPECT_EQ(VWindow::FromNativeWindow(made->GetNativeWindow()), wrapper);
  // The wrapper goes before the window it wraps, as the checks that follow need the first object
  // and its native window alive.
  delete wrapper;
  EXPECT_EQ(VWindow::FromNativeWindow(made->GetNativeWindow()), made) << "the first is back";
  EXPECT_TRUE(TbIsWindow(made->GetMacWindow())) << "a wrapper leaves the window it wrapped";
  delete made;
}

TEST_F(VWindowTest, ThePainterIsLentToOneDrawerAtATime) {
  VWindow* window = Shown(20, 40, 200, 100);
  VPainter* first = window->GetPainter();
  ASSERT_NE(first, nullptr);
  // A call while the painter is lent gives null and takes nothing, so the single release below is
  // enough to make it available again.
  EXPECT_EQ(window->GetPainter(), nullptr);
  window->ReleasePainter();
  EXPECT_EQ(window->GetPainter(), first) << "the same painter again once given back";
  window->ReleasePainter();
  delete window;
}

TEST_F(VWindowTest, AnInjectedClickReachesTheFrameUnderItInItsCoordinates) {
  std::vector<std::string> log;
  VWindow* window = Shown(100, 100, 300, 200);
  const VRect viewPlace(50, 40, 200, 120);
  auto* view = new VView(window, &viewPlace);
  const VRect targetPlace(10, 20, 80, 60);
  new Target(view, &targetPlace, &log);
  // The screen point is the sum of the window's, the view's and the target's offsets plus the
  // point wanted: 100+50+10+5 = 165 across and 100+40+20+7 = 167 down must arrive as 5,7.
  Click(100 + 50 + 10 + 5, 100 + 40 + 20 + 7);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "down 5,7 x1");
  EXPECT_EQ(log[1], "up");
  // The clock is moved by hand, so the time between presses does not depend on how fast the test
  // runs.
  HostClockAdvance(50000000);  // 3 ticks: still a double click
  Click(100 + 50 + 10 + 6, 100 + 40 + 20 + 7);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "down 6,7 x2") << "a second press within 2 pixels and the double-click time";
  HostClockAdvance(50000000);
  // The distance counts from the press before: 9 - 6 = 3 pixels. The time is still short enough,
  // so the distance alone breaks the series.
  Click(100 + 50 + 10 + 9, 100 + 40 + 20 + 7);
  EXPECT_EQ(log[4], "down 9,7 x1") << "3 pixels away starts again";
  DisplayInjectMouseDown({.v = 100 + 40 + 20 + 7, .h = 100 + 50 + 10 + 9}, kTbControlKey);
  DisplayInjectMouseUp({.v = 100 + 40 + 20 + 7, .h = 100 + 50 + 10 + 9}, kTbControlKey);
  Deliver();
  // Entries 4 and 5 are the press and release of the third click, so the right press comes at
  // index 6.
  EXPECT_EQ(log[6], "right") << "bit 12 of the modifiers is the right button";
  delete window;
}

TEST_F(VWindowTest, AClickInAnInactiveWindowOnlyActivatesIt) {
  std::vector<std::string> log;
  VWindow* back = Shown(10, 30, 200, 150);
  const VRect place(0, 0, 200, 150);
  new Target(back, &place, &log);
  // Showing the second window takes the activation from the first, which the press below must
  // bring back.
  VWindow* front = Shown(400, 30, 200, 150);
  back->LoseFocus(nullptr);
  EXPECT_FALSE(back->IsInActiveWindow());
  // The point 50,80 lies in the back window, which covers 10 to 210 across and 30 to 180 down, and
  // well left of the front one at 400.
  DisplayInjectMouseDown({.v = 80, .h = 50});
  Deliver();
  EXPECT_TRUE(back->IsInActiveWindow());
  EXPECT_TRUE(log.empty()) << "the press that activates is not a click";
  // Released after the log was checked, so that the check speaks of the press alone.
  DisplayInjectMouseUp({.v = 80, .h = 50});
  Deliver();
  delete front;
  delete back;
}

TEST_F(VWindowTest, AHolderThatRefusesToLoseTheFocusSwallowsPressesElsewhere) {
  std::vector<std::string> log, editLog;
  VWindow* window = Shown(0, 30, 300, 200);
  const VRect editPlace(10, 10, 100, 20);
  auto* edit = new Target(window, &editPlace, &editLog);
  const VRect otherPlace(10, 100, 100, 20);
  new Target(window, &otherPlace, &log);
  edit->SetEnabled(true);
  ASSERT_TRUE(edit->RequestFocus());
  edit->canLoseFocus = false;
  struct Case {
    uint16_t modifiers;
    bool release;
    const char* expected;
  };
  // With the focus held fast, a plain press elsewhere is swallowed, while a right press and a
  // release still reach the frame under them.
  const Case cases[] = {{0, false, ""}, {kTbControlKey, false, "right"}, {0, true, "up"}};
  for (const Case& c : cases) {
    log.clear();
    // Handed straight to the window, so the point is in window coordinates: 20,110 falls in the
    // other frame, which spans 10 to 110 across and 100 to 120 down. The modifiers of the case
    // merely choose the right button.
    VClic clic(20, 110, 0, c.release, c.modifiers != 0, false, false, false, 1, 0);
    window->HandleClick(clic);
    EXPECT_EQ(log.empty() ? std::string() : log[0], c.expected) << "modifiers " << c.modifiers << " release " << c.release;
  }
  editLog.clear();
  VClic inside(20, 15, 0, false, false, false, false, false, 1, 0);
  window->HandleClick(inside);
  EXPECT_EQ(editLog.size(), 1u) << "a press inside the holder is routed";
  // The refusal is lifted first, so that the window is not taken down around a frame that holds on
  // to the focus.
  edit->canLoseFocus = true;
  delete window;
}

TEST_F(VWindowTest, AWindowWithOneChildGivesItTheWholeClientArea) {
  VWindow* window = Shown(0, 30, 300, 200);
  // Made without a shape, so its size comes from the window: 320 by 240 after the resize.
  auto* only = new VView(window, nullptr);
  window->SetSize(320, 240, kRedrawLater);
  EXPECT_EQ(only->GetWidth(), 320);
  EXPECT_EQ(only->GetHeight(), 240);
  // From the second child on the window no longer spreads the first one: the window grows to 400,
  // the child stays at 320.
  new VView(window, nullptr);
  window->SetSize(400, 300, kRedrawLater);
  EXPECT_EQ(only->GetWidth(), 320) << "with two children each keeps its size";
  delete window;
}

TEST_F(VWindowTest, ZoomingTwiceComesBackToTheStartingRectangle) {
  VWindow* window = Shown(30, 50, 200, 120);
  window->Zoom();
  EXPECT_TRUE(window->IsZoomed());
  // The first zoom must really change the size, or coming back to 200 below would prove nothing.
  EXPECT_NE(window->GetWidth(), 200);
  window->Zoom();
  EXPECT_FALSE(window->IsZoomed());
  EXPECT_EQ(window->GetX(), 30);
  EXPECT_EQ(window->GetY(), 50);
  EXPECT_EQ(window->GetWidth(), 200);
  EXPECT_EQ(window->GetHeight(), 120);
  delete window;
}

TEST_F(VWindowTest, TheMouseFrameFollowsMovesAndForgetsAFrameThatLeaves) {
  std::vector<std::string> log;
  VWindow* window = Shown(0, 30, 300, 200);
  const VRect place(10, 10, 100, 50);
  auto* target = new Target(window, &place, &log);
  DisplayMoveMouse({.v = 30 + 20, .h = 15});
  TbEventRecord idle{};
  // The move alone calls no frame here; an idle event, made anew after each move and delivered,
  // makes the window look at the mouse.
  TbMakeEvent(&idle, 0, 0);
  DeliverTaskEvent(&task, idle);
  DisplayMoveMouse({.v = 30 + 21, .h = 16});
  TbMakeEvent(&idle, 0, 0);
  DeliverTaskEvent(&task, idle);
  // In the window this is 200,100, outside the target's 10 to 110 by 10 to 60, so the frame is
  // told that the mouse left.
  DisplayMoveMouse({.v = 30 + 100, .h = 200});
  TbMakeEvent(&idle, 0, 0);
  DeliverTaskEvent(&task, idle);
  EXPECT_EQ(log, (std::vector<std::string>{"enter 5,10", "move 6,11", "left"}));
  // The mouse goes back over the target so that it is the window's mouse frame again when it is
  // deleted.
  DisplayMoveMouse({.v = 30 + 20, .h = 15});
  TbMakeEvent(&idle, 0, 0);
  DeliverTaskEvent(&task, idle);
  EXPECT_EQ(window->GetMouseFrame(), target);
  delete target;
  EXPECT_EQ(window->GetMouseFrame(), nullptr) << "-999 from the mouse frame clears it";
  delete window;
}

TEST_F(VWindowTest, TheCloseBoxAsksTheOwnerTask) {
  VWindow* window = Shown(40, 60, 200, 100);
  TbRect structure{};
  // The title bar lies outside the content, so the click is measured from the structure rectangle.
  TbGetWindowStructureRect(window->GetMacWindow(), &structure);
  // The close box lies at the left of the title bar.
  Click(int16_t(structure.left + 12), int16_t(structure.top + 9));
  ASSERT_EQ(task.codes.size(), 1u);
  EXPECT_EQ(task.codes[0], kMsgCloseRequest);
  EXPECT_EQ(task.senders[0], window);
  // The click sent a request and no more: the window is still there, and the test deletes it.
  delete window;
}

TEST_F(VWindowTest, DraggingTheTitleMovesTheWindowByTheMouse) {
  VWindow* window = Shown(40, 60, 200, 100);
  TbRect structure{};
  TbGetWindowStructureRect(window->GetMacWindow(), &structure);
  // 100 pixels in from the left keeps the press on the title, away from the close box at 12.
  const int16_t x = int16_t(structure.left + 100);
  const int16_t y = int16_t(structure.top + 9);
  DisplayInjectMouseDown({.v = y, .h = x});
  // The mouse is already at its end point when the press is delivered, and the window follows by
  // the difference: 40 + 25 = 65 and 60 + 30 = 90. The release is sent after these checks.
  DisplayMoveMouse({.v = int16_t(y + 30), .h = int16_t(x + 25)});
  Deliver();
  EXPECT_EQ(window->GetX(), 65);
  EXPECT_EQ(window->GetY(), 90);
  DisplayInjectMouseUp({.v = int16_t(y + 30), .h = int16_t(x + 25)});
  Deliver();
  delete window;
}

// The size box follows the mouse, but never below 250 wide and 100 high.
TEST_F(VWindowTest, TheSizeBoxGrowsTheWindowAndStopsAtItsSmallestSize) {
  struct Case {
    int16_t dx, dy;
    int32_t width, height;
  };
  // Starting from 400 by 300, 40 and 30 more give 440 by 330. Taking off 300 and 250 would leave
  // 100 by 50, so both limits hold it at 250 by 100. The last case shrinks one side while the
  // other grows.
  const Case kCases[] = {{40, 30, 440, 330}, {-300, -250, 250, 100}, {-10, 60, 390, 360}};
  for (const Case& c : kCases) {
    VWindow* window = Shown(40, 60, 400, 300);
    // Works off what showing the window left in the queue before the drag begins.
    Deliver();
    TbRect content{};
    TbGetWindowContentRect(window->GetMacWindow(), &content);
    // Three pixels in from the bottom right corner, inside the size box. The size changes by the
    // distance from this point, so the inset does not show in the result.
    const DisplayPoint from{.v = int16_t(content.bottom - 3), .h = int16_t(content.right - 3)};
    const DisplayPoint to{.v = int16_t(from.v + c.dy), .h = int16_t(from.h + c.dx)};
    DisplayInjectMouseDown(from);
    DisplayMoveMouse(to);
    // The release is queued before delivery too, so the drag finds its end and one Deliver
    // completes it.
    DisplayInjectMouseUp(to);
    Deliver();
    EXPECT_EQ(window->GetWidth(), c.width) << c.dx << "," << c.dy;
    EXPECT_EQ(window->GetHeight(), c.height) << c.dx << "," << c.dy;
    delete window;
  }
}

TEST_F(VWindowTest, AnUpdatePaintsTheFramesIntoTheWindow) {
  VWindow* window = Shown(0, 30, 120, 80);
  const VRect back(0, 0, 120, 80);
  new Filled(window, &back, RGB(0, 0, 255));
  const VRect front(20, 10, 30, 30);
  new Filled(window, &front, RGB(255, 0, 0));
  // The whole port is marked for update; the painting itself happens in Deliver.
  TbInvalWindowRect(window->GetMacWindow(), &window->GetMacWindow()->port.portRect);
  Deliver();
  EXPECT_EQ(PixelOf(*window, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(*window, 25, 15), RGB(255, 0, 0)) << "the later child is painted over the earlier";
  // The front frame covers 20 up to but not including 50 across (20 + 30), so x 50 is the first
  // column that shows the back again.
  EXPECT_EQ(PixelOf(*window, 50, 15), RGB(0, 0, 255));
  delete window;
}

TEST_F(VWindowTest, AnImmediateRedrawOfACoveredFrameDrawsNothing) {
  VWindow* window = Shown(0, 30, 120, 80);
  const VRect place(10, 10, 40, 40);
  auto* covered = new Filled(window, &place, RGB(0, 255, 0));
  // Same place as the first frame and added later, so it covers it completely.
  new Filled(window, &place, RGB(255, 0, 0));
  TbRegion* before = TbNewRgn();
  TbGetWindowUpdateRgn(window->GetMacWindow(), before);
  // Clears what adding the frames left to update, so that whatever is pending at the end must come
  // from the Invalidate call.
  TbValidWindowRgn(window->GetMacWindow(), before);
  // Kept for comparison, as no update has been delivered since the frames were added and the pixel
  // need not have either colour.
  const COLORREF under = PixelOf(*window, 20, 20);
  covered->Invalidate(kRedrawNow);
  EXPECT_EQ(PixelOf(*window, 20, 20), under);
  TbGetWindowUpdateRgn(window->GetMacWindow(), before);
  EXPECT_TRUE(TbEmptyRgn(before)) << "and leaves nothing to update";
  TbDisposeRgn(before);
  delete window;
}

TEST_F(VWindowTest, AnImmediateRedrawPaintsAndValidatesTheFrame) {
  VWindow* window = Shown(0, 30, 120, 80);
  const VRect place(10, 10, 40, 40);
  auto* frame = new Filled(window, &place, RGB(0, 255, 0));
  TbRegion* pending = TbNewRgn();
  TbGetWindowUpdateRgn(window->GetMacWindow(), pending);
  TbValidWindowRgn(window->GetMacWindow(), pending);
  frame->Invalidate(kRedrawLater);
  TbGetWindowUpdateRgn(window->GetMacWindow(), pending);
  EXPECT_FALSE(TbEmptyRgn(pending)) << "a later redraw is left to the update";
  // Validated again, so the empty region at the end is the work of the immediate redraw and not of
  // an earlier step.
  TbValidWindowRgn(window->GetMacWindow(), pending);
  frame->Invalidate(kRedrawNow);
  // No Deliver comes before this: the frame was painted within the Invalidate call.
  EXPECT_EQ(PixelOf(*window, 20, 20), RGB(0, 255, 0));
  TbGetWindowUpdateRgn(window->GetMacWindow(), pending);
  EXPECT_TRUE(TbEmptyRgn(pending));
  TbDisposeRgn(pending);
  delete window;
}

// The window that shows its process's bar: a registered one outside the floating, tool and top layers,
// by its window object's menu-bar flag (a window object that keeps none has it clear), else by the
// entry's, set at registration.
TEST_F(VWindowTest, AWindowOwnsTheMenuBarByItsLayerAndTheFlagOfItsObjectOrEntry) {
  ASSERT_TRUE(CreateWindowTable());
  VObject plain;
  // The cases with object 0 try each layer with the entry's flag set, then clear that flag. The
  // rest show the precedence: a window object with its flag set wins over a clear entry, one with
  // its flag cleared wins over a set entry, and the top layer refuses whatever both say.
  const struct {
    int32_t layer;
    bool entryFlag;
    int object;  // 0 none, 1 the window's VWindow, 2 the VWindow with its flag cleared, 3 a plain object
    bool owns;
  } cases[] = {
      {kLayerDocument, true, 0, true},   {kLayerModal, true, 0, true},     {kLayerSpecialA, true, 0, true},
      {kLayerSpecialB, true, 0, true},   {kLayerFloating, true, 0, false}, {kLayerTool, true, 0, false},
      {kLayerTop, true, 0, false},       {kLayerDocument, false, 0, false}, {kLayerDocument, false, 1, true},
      {kLayerDocument, true, 2, false},  {kLayerTop, true, 1, false},      {kLayerDocument, true, 3, false},
  };
  for (const auto& c : cases) {
    VWindow* window = Shown(20, 40, 200, 100);
    TbWindowPtr mac = window->GetMacWindow();
    EXPECT_FALSE(WindowOwnsMenuBar(mac)) << "not registered";
    RegisterWindow(c.layer, mac, 0, false);
    // Checked before any flag is set by hand, so this is the flag that registration gave the
    // entry.
    EXPECT_TRUE(WindowOwnsMenuBar(mac) == (c.layer != kLayerFloating && c.layer != kLayerTool && c.layer != kLayerTop))
        << "registered in layer " << c.layer;
    SetWindowMenuBarFlag(mac, c.entryFlag);
    // Set on the VWindow even when it is not attached. The document case with a clear entry and
    // object 0 shows that this flag has no say until SetWindowObject is called.
    window->SetMenuBarFlag(c.object != 2);
    if (c.object == 1 || c.object == 2) SetWindowObject(mac, window);
    if (c.object == 3) SetWindowObject(mac, &plain);
    EXPECT_EQ(WindowOwnsMenuBar(mac), c.owns) << "layer " << c.layer << ", entry " << c.entryFlag << ", object " << c.object;
    EXPECT_EQ(IsMenuBarWindow(mac), c.owns);
    // Taken out of the table while the window still exists, so that no entry is left for a deleted
    // window.
    UnregisterWindow(mac);
    delete window;
  }
  DisposeWindowTable();
  EXPECT_TRUE(IsMenuBarWindow(nullptr)) << "without the table every window takes the bar";
}

}  // namespace
