/*
 * Drives the window calls on the PortingScreen fixture and checks them from three sides: the
 * window list, the queued events and the pixels on the screen. Tests make windows with
 * Window(left, top, width, height), optionally followed by the window to go behind and the
 * definition number. Drain takes the waiting events and returns them as text, so a test calls it
 * once to clear what creation queued and again to see what a step caused. Points and rectangles
 * written as plain lists are vertical first, unlike Window's arguments.
 */
#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/tests/PortingScreen.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"

namespace {

using TbWindows = PortingScreen;

// Lists the windows front to back by refCon, with a space after each number, the last one
// included.
std::string Order() {
  std::string s;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) s += std::to_string(w->refCon) + " ";
  return s;
}

TEST_F(TbWindows, BehindPlacesANewWindowInTheList) {
  TbWindowPtr a = Window(50, 50, 100, 100);
  a->refCon = 1;
  // A null window to go behind means the back of the list, so the order runs 1, then 1 2, then 1 3
  // 2 once c goes behind a, and d, given no place, lands in front.
  TbWindowPtr b = Window(60, 60, 100, 100, nullptr);
  b->refCon = 2;
  TbWindowPtr c = Window(70, 70, 100, 100, a);
  c->refCon = 3;
  TbWindowPtr d = Window(80, 80, 100, 100);
  d->refCon = 4;
  EXPECT_EQ(Order(), "4 1 3 2 ");
  TbSendBehind(d, c);
  EXPECT_EQ(Order(), "1 3 4 2 ");
  TbSelectWindow(b);
  EXPECT_EQ(Order(), "2 1 3 4 ");
  EXPECT_EQ(TbFrontWindow(), b);
}

TEST_F(TbWindows, FindWindowAnswersThePartUnderThePoint) {
  TbWindowPtr w = Window(100, 100, 200, 150);  // document window with a close box and a grow box
  // Left unset on purpose of the first two cases: a miss must write null into it, not leave it
  // alone.
  TbWindowPtr hit;
  struct Case { TbPoint p; int16_t part; bool onWindow; };  // points are vertical first
  const Case kCases[] = {
      {{5, 5}, kTbInMenuBar, false},       {{400, 500}, kTbInDesk, false},
      {{150, 150}, kTbInContent, true},    {{90, 200}, kTbInDrag, true},
      {{86, 113}, kTbInGoAway, true},      {{245, 295}, kTbInGrow, true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TbFindWindow(c.p, &hit), c.part) << "at " << c.p.h << "," << c.p.v;
    EXPECT_EQ(hit, c.onWindow ? w : nullptr) << "at " << c.p.h << "," << c.p.v;
  }
  TbHideWindow(w);
  EXPECT_EQ(TbFindWindow(TbPoint{150, 150}, &hit), kTbInDesk) << "hidden windows are not found";
}

// In Drain's text 8+ is an activation and 8- a deactivation, followed by the window's message
// number. When the front changes, the old window's deactivation comes before the new one's
// activation.
TEST_F(TbWindows, TheFrontWindowIsHighlightedAndActivationsAreReported) {
  TbWindowPtr a = Window(50, 50, 100, 100);
  uint32_t ra = TbWindowToMessage(a);
  EXPECT_TRUE(TbIsWindowHilited(a));
  EXPECT_EQ(Drain(kTbActivateMask), "8+:" + std::to_string(ra) + " ");
  TbWindowPtr b = Window(300, 300, 100, 100);
  uint32_t rb = TbWindowToMessage(b);
  EXPECT_FALSE(TbIsWindowHilited(a));
  EXPECT_EQ(Drain(kTbActivateMask), "8-:" + std::to_string(ra) + " 8+:" + std::to_string(rb) + " ");
  TbHideWindow(b);
  EXPECT_TRUE(TbIsWindowHilited(a));
  EXPECT_EQ(Drain(kTbActivateMask), "8-:" + std::to_string(rb) + " 8+:" + std::to_string(ra) + " ");
}

TEST_F(TbWindows, AnActivationNeverSeenCancelsWithItsDeactivation) {
  TbWindowPtr a = Window(50, 50, 100, 100);
  Drain(kTbActivateMask);
  TbWindowPtr b = Window(300, 300, 100, 100);
  // Waiting at this point are a's deactivation and b's activation. Selecting a again cancels b's
  // pair, but a's deactivation and new activation both stay, since a had already seen its first
  // activation.
  TbSelectWindow(a);  // b never got to see its activation
  EXPECT_EQ(Drain(kTbActivateMask),
            "8-:" + std::to_string(TbWindowToMessage(a)) + " 8+:" + std::to_string(TbWindowToMessage(a)) + " ");
  (void)b;
}

TEST_F(TbWindows, WhatBecomesVisibleNeedsAnUpdate) {
  TbWindowPtr back = Window(50, 50, 200, 200);
  TbWindowPtr front = Window(100, 100, 50, 50);
  // Creation leaves update events behind; they must be served first, or the update region would
  // not start empty.
  Drain();
  TbRegion* u = TbNewRgn();
  TbGetWindowUpdateRgn(back, u);
  EXPECT_TRUE(TbEmptyRgn(u));
  TbHideWindow(front);
  TbGetWindowUpdateRgn(back, u);
  TbRect b;
  TbGetRegionBounds(u, &b);  // the front window's structure, in the back window's local coordinates
  // The front structure spans (99, 80) to (151, 151) on the screen: one pixel of border around the
  // content and 19 more of title bar on top. Less the back window's content origin of (50, 50),
  // that gives 49, 30, 101 and 101.
  EXPECT_EQ(b.left, 49);
  EXPECT_EQ(b.top, 30);
  EXPECT_EQ(b.right, 101);
  EXPECT_EQ(b.bottom, 101);
  EXPECT_EQ(Drain(kTbUpdateMask), "6:" + std::to_string(TbWindowToMessage(back)) + " ");
  TbGetWindowUpdateRgn(back, u);
  EXPECT_TRUE(TbEmptyRgn(u)) << "begin update empties the update region";
  TbDisposeRgn(u);
}

TEST_F(TbWindows, BeginUpdateClipsTheVisibleRegionUntilEndUpdate) {
  TbWindowPtr w = Window(50, 50, 200, 200);
  // Without this the update region would still hold what creation made invalid, and the visible
  // region would not shrink to the small square alone.
  Drain();
  TbRect r{10, 10, 20, 20};
  TbInvalWindowRect(w, &r);
  TbBeginUpdate(w);
  TbRect b;
  TbGetRegionBounds(w->port.visRgn, &b);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.right, 20);
  TbEndUpdate(w);
  TbGetRegionBounds(w->port.visRgn, &b);
  EXPECT_EQ(b.right, 200);
}

TEST_F(TbWindows, InvalidationFollowsAMovedOrigin) {
  TbWindowPtr w = Window(50, 50, 200, 200);
  Drain();
  // The content's top left corner now has local coordinates (100, 100). Local 110 is therefore 10
  // pixels into the content, which is 50 + 10 = 60 on the screen, and the update region is
  // reported in the shifted coordinates too.
  TbSetPortOrigin(&w->port, 100, 100);
  TbRect r{110, 110, 120, 120};
  TbInvalWindowRect(w, &r);
  TbRegion* u = TbNewRgn();
  TbGetWindowUpdateRgn(w, u);
  TbRect b;
  TbGetRegionBounds(u, &b);
  EXPECT_EQ(b.left, 110);
  EXPECT_EQ(b.top, 110);
  TbPoint p{110, 110};
  TbPortLocalToGlobal(&w->port, &p);
  EXPECT_EQ(p.h, 60);
  EXPECT_EQ(p.v, 60);
  TbDisposeRgn(u);
}

TEST_F(TbWindows, AClosedWindowIsGoneFromEventsAndTheList) {
  TbWindowPtr w = Window(50, 50, 100, 100);
  // Events carry this number instead of a pointer, so it can be looked up after the window is gone
  // and then yields null.
  uint32_t ref = TbWindowToMessage(w);
  EXPECT_EQ(TbWindowFromMessage(ref), w);
  // Nothing was drained before this, so the events queued at creation are still waiting and must
  // go with the window.
  TbDisposeWindow(w);
  EXPECT_EQ(TbWindowFromMessage(ref), nullptr);
  EXPECT_EQ(TbGetWindowList(), nullptr);
  EXPECT_EQ(Drain(), "") << "no event names a closed window";
}

TEST_F(TbWindows, DraggingMovesByTheMouseTravel) {
  TbWindowPtr w = Window(100, 100, 100, 100);
  // The drag measures from the press point to where the mouse is, so the mouse is placed first:
  // 120 - 90 = 30 across and 130 - 110 = 20 down.
  DisplayMoveMouse({.v = 130, .h = 120});
  TbDragWindow(w, TbPoint{.v = 110, .h = 90}, nullptr);
  TbRect c;
  TbGetWindowContentRect(w, &c);
  EXPECT_EQ(c.left, 130);
  EXPECT_EQ(c.top, 120);
  EXPECT_EQ(DisplayGetWindowBounds(TbGetWindowHWND(w)).left, 129) << "the native window follows";
}

// The whole content erased in a colour, through the window's port (clipped to what is visible).
void Fill(TbWindowPtr w, uint16_t r, uint16_t g, uint16_t b) {
  // The back colour belongs to the current port, so the port is set before it; w's port stays
  // current afterwards. Channels are 16 bits wide, and 0xFFFF shows up as 0xFF in a screen pixel.
  TbSetPort(&w->port);
  TbRGBColor color{r, g, b};
  TbRGBBackColor(&color);
  TbRect all = w->port.portRect;
  TbEraseRect(&all);
}

// The contents overlap from (80, 70) to (110, 90). After the first window is refilled nothing is
// drawn again, so every later colour at the probe point shows that a window keeps its pixels while
// covered, sent back or hidden.
TEST_F(TbWindows, TheScreenStacksWindowsAsTheListRuns) {
  TbWindowPtr first = Window(50, 50, 60, 40);
  Fill(first, 0xFFFF, 0, 0);
  TbWindowPtr second = Window(80, 70, 60, 40);
  Fill(second, 0, 0, 0xFFFF);
  const int x = 100, y = 80;  // inside both contents
  EXPECT_EQ(DisplayGetScreenPixel(x, y), 0x0000FFu) << "the newer window in front";
  TbSelectWindow(first);
  Fill(first, 0xFFFF, 0, 0);  // what it now shows, as its update would draw it
  EXPECT_EQ(DisplayGetScreenPixel(x, y), 0xFF0000u) << "the first window brought to the front";
  TbSelectWindow(second);
  EXPECT_EQ(DisplayGetScreenPixel(x, y), 0x0000FFu) << "the second in front again, its pixels kept";
  TbSendBehind(second, nullptr);
  EXPECT_EQ(DisplayGetScreenPixel(x, y), 0xFF0000u) << "sent to the back";
  TbBringToFront(second);
  TbHideWindow(second);
  EXPECT_EQ(DisplayGetScreenPixel(x, y), 0xFF0000u) << "a hidden window is not on the screen";
  TbShowWindow(second);
  EXPECT_EQ(DisplayGetScreenPixel(x, y), 0x0000FFu);
}

}  // namespace

namespace {

// A window's frame is drawn on the screen, not left blank over what lies behind: its border in the
// frame colour, its title bar in the caption colour of an active or an inactive window, with the
// title in it and the close box; a dialog's wide border is the face between two lines.
TEST_F(TbWindows, AWindowsFrameIsDrawnWithItsBorderTitleBarAndCloseBox) {
  constexpr uint32_t kWhite = 0xFFFFFF;
  // A COLORREF holds red in its lowest byte, while the screen pixels compared here hold it in the
  // third, so red and blue change places.
  const auto rgb = [](COLORREF c) { return uint32_t((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
  const auto screen = [](int x, int y) { return DisplayGetScreenPixel(x, y) & 0xFFFFFF; };
  struct Case { const char* kind; int16_t proc; int16_t border, title; };
  const Case kCases[] = {{"document", 0, 1, 19}, {"document without size box", 4, 1, 19}, {"dialog", 1, 8, 0},
                         {"plain box", 2, 1, 0}};
  for (const Case& c : kCases) {
    TbWindowPtr w = Window(200, 200, 160, 80, kTbInFrontOfAll, c.proc);
    // Content ends are exclusive, hence the - 1 for the last pixel of the frame. A document window
    // gives left 199, top 180, right 360 and bottom 280; a dialog with its border of 8 gives 192,
    // 192, 367 and 287.
    const int left = 200 - c.border, top = 200 - c.border - c.title, right = 360 + c.border - 1;
    const int bottom = 280 + c.border - 1;
    EXPECT_EQ(screen(left, 240), rgb(GetSysColor(COLOR_WINDOWFRAME))) << c.kind << ": the left border";
    EXPECT_EQ(screen(right, 240), rgb(GetSysColor(COLOR_WINDOWFRAME))) << c.kind << ": the right border";
    EXPECT_EQ(screen(280, bottom), rgb(GetSysColor(COLOR_WINDOWFRAME))) << c.kind << ": the bottom border";
    if (c.border > 1) EXPECT_EQ(screen(left + 3, 240), rgb(GetSysColor(COLOR_BTNFACE))) << c.kind << ": the face";
    if (c.title > 0) {
      EXPECT_EQ(screen(340, top + 3), rgb(GetSysColor(COLOR_ACTIVECAPTION))) << c.kind << ": the title bar";
      // Counts the pixels that differ from the caption colour in a strip 40 wide around x 280, the
      // middle of the content. The probe at x 340 stays clear of that strip.
      int text = 0;
      for (int x = 260; x < 300; ++x)
        for (int y = top + 2; y < top + c.title - 2; ++y) text += screen(x, y) != rgb(GetSysColor(COLOR_ACTIVECAPTION));
      EXPECT_GT(text, 5) << c.kind << ": the title W in the middle of the bar";
      // Walks right from the frame's edge at half the title bar's height until TbFindWindow
      // answers the close box, and keeps that x as left. An empty rectangle, with left 0, means
      // none was found within 30 pixels.
      const TbRect box = [&] {
        TbWindowPtr hit = nullptr;
        for (int16_t x = int16_t(left); x < left + 30; ++x)
          if (TbFindWindow(TbPoint{int16_t(top + c.title / 2), x}, &hit) == kTbInGoAway) return TbRect{0, x, 0, 0};
        return TbRect{};
      }();
      ASSERT_GT(box.left, 0) << c.kind << ": a close box";
      EXPECT_EQ(screen(box.left, top + c.title / 2), rgb(GetSysColor(COLOR_WINDOWFRAME))) << c.kind << ": its edge";
    }
    // Placed well away from w, so it takes the highlight without covering the pixels being read.
    TbWindowPtr front = Window(500, 500, 40, 40);
    if (c.title > 0)
      EXPECT_EQ(screen(340, top + 3), rgb(GetSysColor(COLOR_INACTIVECAPTION))) << c.kind << ": inactive behind";
    EXPECT_NE(screen(left, 240), kWhite) << c.kind;
    TbDisposeWindow(front);
    TbDisposeWindow(w);
  }
}

// A window of definition 8 (sizable, with a zoom box) at content (100, 100)-(300, 250): its structure
// runs from (99, 80) to (301, 251), the zoom box from (282, 85) to (293, 96).
constexpr int16_t kZoomingProc = 8, kFixedProc = 4;

std::string Text(const TbRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

TEST_F(TbWindows, TheZoomBoxAndTheSizingBorderAnswerTheirParts) {
  TbWindowPtr w = Window(100, 100, 200, 150, kTbInFrontOfAll, kZoomingProc);
  TbWindowPtr hit;
  struct Case { TbPoint p; int16_t part; bool onWindow; const char* why; };  // points are vertical first
  const Case kCases[] = {
      {{90, 287}, kTbInZoomOut, true, "the zoom box of a window at its user size"},
      {{90, 200}, kTbInDrag, true, "the title bar between the boxes"},
      {{180, 300}, kTbInGrow, true, "the right border"},
      {{180, 304}, kTbInGrow, true, "the band just beyond the right border"},
      {{253, 150}, kTbInGrow, true, "the band just below the bottom border"},
      {{180, 306}, kTbInDesk, false, "beyond the band"},
      {{90, 303}, kTbInDesk, false, "beside the title bar the band does not reach"},
  };
  // The band reaches past the structure's right end at 301, so a press at 304 still sizes the
  // window although it lies outside the frame, while 306 belongs to the desk.
  for (const Case& c : kCases) {
    EXPECT_EQ(TbFindWindow(c.p, &hit), c.part) << c.why;
    EXPECT_EQ(hit, c.onWindow ? w : nullptr) << c.why;
  }
  // Its content ends at 500, so 502 is two pixels past the edge, where a sizable window would
  // answer kTbInGrow.
  TbWindowPtr fixed = Window(400, 100, 100, 100, kTbInFrontOfAll, kFixedProc);
  EXPECT_EQ(TbFindWindow(TbPoint{150, 502}, &hit), kTbInDesk) << "a window that cannot be sized has no band";
  EXPECT_FALSE(TbHasZoomBox(fixed));
  EXPECT_TRUE(TbHasZoomBox(w));
}

TEST_F(TbWindows, ZoomingTakesTheDocumentAreaAndGoesBackToTheUserState) {
  TbWindowPtr w = Window(100, 100, 200, 150, kTbInFrontOfAll, kZoomingProc);
  TbRect standard{}, c{};
  TbGetWindowStandardState(w, &standard);
  TbRect area{};
  TbGetDocumentArea(&area);
  // The standard state is a content rectangle, so the title bar's height comes off its top before
  // the comparison with the area.
  EXPECT_GE(standard.top - TbWindowTitleHeight(kZoomingProc), area.top) << "the title bar stays in the area";
  EXPECT_LE(standard.right, area.right);
  TbZoomWindow(w, kTbInZoomOut, false);
  TbGetWindowContentRect(w, &c);
  EXPECT_EQ(Text(c), Text(standard));
  TbWindowPtr hit;
  // The same offsets from the content's top right corner as in the unzoomed window, where they
  // give (288, 90), inside the box from 282 to 293.
  const TbPoint zoomBox{int16_t(standard.top - 10), int16_t(standard.right - 12)};
  EXPECT_EQ(TbFindWindow(zoomBox, &hit), kTbInZoomIn) << "a zoomed window's box zooms it back";
  TbZoomWindow(w, kTbInZoomIn, false);
  TbGetWindowContentRect(w, &c);
  EXPECT_EQ(Text(c), "100,100-300,250");
}

TEST_F(TbWindows, GrowingFromABorderSizesAlongItAndFromTheBoxBothWays) {
  struct Case { TbPoint press, release; int16_t width, height; const char* why; };
  // Travel counts from press to release: 340 - 302 = 38 makes the width 238, and the 20 pixels
  // moved down are ignored on the right band. From the size box 20 each way gives 220 by 170.
  const Case kCases[] = {
      {{180, 302}, {200, 340}, 238, 150, "the right band: the width only"},
      {{252, 150}, {290, 170}, 200, 188, "the bottom band: the height only"},
      {{245, 295}, {265, 315}, 220, 170, "the size box: both"},
  };
  for (const Case& c : kCases) {
    TbWindowPtr w = Window(100, 100, 200, 150, kTbInFrontOfAll, kZoomingProc);
    DisplayMoveMouse({.v = c.release.v, .h = c.release.h});
    const int32_t size = TbGrowWindow(w, c.press, nullptr);
    TbRect r{};
    TbGetWindowContentRect(w, &r);
    EXPECT_EQ(r.right - r.left, c.width) << c.why;
    EXPECT_EQ(r.bottom - r.top, c.height) << c.why;
    // The new size comes back packed, height in the high 16 bits and width in the low 16.
    EXPECT_EQ(size, (int32_t(c.height) << 16) | c.width) << c.why;
    TbDisposeWindow(w);
  }
  TbWindowPtr w = Window(100, 100, 200, 150, kTbInFrontOfAll, kZoomingProc);
  // Read as limits, top and left are the least height and width, bottom and right the largest. The
  // mouse asks for a width of 200 + 20 - 295 = -75, held at 150, and a height of 150 + 400 - 245 =
  // 305, held at 160.
  const TbRect limits{120, 150, 160, 210};
  DisplayMoveMouse({.v = 400, .h = 20});
  TbGrowWindow(w, TbPoint{245, 295}, &limits);
  TbRect r{};
  TbGetWindowContentRect(w, &r);
  EXPECT_EQ(r.right - r.left, 150) << "no narrower than the least width";
  EXPECT_EQ(r.bottom - r.top, 160) << "no taller than the largest height";
}

}  // namespace
