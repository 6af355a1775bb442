/*
 * Checks the windows' pixel buffers, the composed screen and the change count by painting single
 * pixels and reading them back. The tests work on the one shared display state, so each destroys
 * its windows, and the one that changes the screens sets a single screen again. Rectangles are
 * written top, left, bottom, right, while points are given as x, then y.
 */
#include <gtest/gtest.h>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"

namespace {

// Writes one opaque pixel at a point counted from the window's own corner; the point must lie
// inside the buffer, as nothing checks it here. The stride is in bytes, so the row is found before
// the cast to pixels. Cairo needs the flush before its memory is touched directly and the dirty
// mark after.
void Paint(HWND window, int x, int y, uint32_t rgb) {
  cairo_surface_t* s = DisplayWindowSurface(window);
  cairo_surface_flush(s);
  auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
  row[x] = 0xFF000000u | rgb;
  cairo_surface_mark_dirty(s);
}

TEST(DisplayPixels, ANewWindowIsWhiteAndKeepsItsPixelsWhenResized) {
  HWND w = DisplayCreateWindow(nullptr, {10, 10, 30, 40});  // 30 x 20
  EXPECT_EQ(DisplayGetWindowPixel(w, 0, 0), 0xFFFFFFu);
  Paint(w, 3, 4, 0x123456);
  DisplayMoveWindowTo(w, {10, 10, 50, 80});
  // Left 10 to right 80 is 70 columns, and the height is now 40. So (60, 30) lies in the added
  // part, and column 70 is the first one outside.
  EXPECT_EQ(cairo_image_surface_get_width(DisplayWindowSurface(w)), 70);
  EXPECT_EQ(DisplayGetWindowPixel(w, 3, 4), 0x123456u);
  EXPECT_EQ(DisplayGetWindowPixel(w, 60, 30), 0xFFFFFFu) << "the new part is white";
  EXPECT_EQ(DisplayGetWindowPixel(w, 70, 0), 0xFFFFFFFFu) << "outside the window";
  DisplayDestroyWindow(w);
  EXPECT_EQ(DisplayWindowSurface(w), nullptr);
}

TEST(DisplayPixels, LaterWindowsCoverEarlierOnesOnTheScreen) {
  HWND back = DisplayCreateWindow(nullptr, {0, 0, 20, 20});
  HWND front = DisplayCreateWindow(nullptr, {10, 10, 30, 30});
  Paint(back, 15, 15, 0x0000FF);
  // The front window starts at (10, 10), so its corner pixel lands on that screen point, which the
  // back window also covers.
  Paint(front, 0, 0, 0xFF0000);
  Paint(back, 5, 5, 0x00FF00);
  EXPECT_EQ(DisplayGetScreenPixel(10, 10), 0xFF0000u);
  EXPECT_EQ(DisplayGetScreenPixel(5, 5), 0x00FF00u);
  EXPECT_EQ(DisplayGetScreenPixel(100, 100), 0x8080C0u) << "the desktop";
  HWND child = DisplayCreateWindow(front, {12, 12, 14, 14});
  EXPECT_EQ(DisplayWindowSurface(child), DisplayWindowSurface(front)) << "children draw into their frame";
  EXPECT_EQ(DisplayTopLevelWindow(child), front);
  // Takes the child with it, so the child is not destroyed separately.
  DisplayDestroyWindow(front);
  DisplayDestroyWindow(back);
}

TEST(DisplayPixels, TheScreenStacksWindowsAsToldAndLeavesHiddenOnesOut) {
  HWND a = DisplayCreateWindow(nullptr, {0, 0, 20, 20});
  HWND b = DisplayCreateWindow(nullptr, {10, 10, 30, 30});
  // Both paints land on screen point (15, 15): b starts at 10, and 10 + 5 = 15. The colour read
  // there tells which window is in front.
  Paint(a, 15, 15, 0x0000FF);
  Paint(b, 5, 5, 0xFF0000);
  EXPECT_EQ(DisplayGetScreenPixel(15, 15), 0xFF0000u) << "the newer window in front";
  const HWND aFirst[] = {a, b};
  DisplayStackWindows(aFirst, 2);
  EXPECT_EQ(DisplayGetScreenPixel(15, 15), 0x0000FFu);
  const HWND bFirst[] = {b, a};
  DisplayStackWindows(bFirst, 2);
  EXPECT_EQ(DisplayGetScreenPixel(15, 15), 0xFF0000u);
  DisplayShowWindow(b, false);
  EXPECT_EQ(DisplayGetScreenPixel(15, 15), 0x0000FFu);
  // This point lies in b alone, as a ends at 20.
  EXPECT_EQ(DisplayGetScreenPixel(25, 25), 0x8080C0u) << "nothing of the hidden window shows";
  EXPECT_EQ(DisplayGetScreenPixel(2, 2), 0xFFFFFFu) << "the rest of the window is white";
  DisplayDestroyWindow(a);
  DisplayDestroyWindow(b);
}

TEST(DisplayPixels, TheComposedScreenPutsTheMenuBarBandOverTheWindows) {
  // The second screen stands to the right of the first and begins 100 rows higher. Together they
  // span 0 to 2304 across and -100 to 924 down, hence an image of 2304 x 1024.
  const DisplayRect screens[] = {{0, 0, 768, 1024}, {-100, 1024, 924, 2304}};
  DisplaySetScreens(screens, 2);
  HWND back = DisplayCreateWindow(nullptr, {0, 0, 100, 100});
  HWND front = DisplayCreateWindow(nullptr, {50, 50, 150, 150});
  Paint(back, 60, 60, 0x0000FF);
  Paint(back, 5, 5, 0x00FF00);
  Paint(back, 5, 20, 0x00FF00);
  Paint(front, 10, 10, 0xFF0000);
  DisplayImage image;
  DisplayComposeScreen(&image);
  ASSERT_EQ(image.width, 2304);
  ASSERT_EQ(image.height, 1024);
  // Image row 0 is global row -100, so 100 is added: point (5, 19) is read from row 119. The left
  // edge is 0 and needs no shift.
  auto at = [&](int h, int v) { return image.pixels[size_t(v + 100) * image.width + h]; };  // global point
  struct Case { int h, v; uint32_t rgb; const char* what; };
  // The band covers rows 0 to 19 of the main screen. That is why the green painted at (5, 5) is
  // hidden, while the green at (5, 20) shows.
  const Case kCases[] = {
      {60, 60, 0xFF0000, "the front window covers the back one"}, {30, 30, 0xFFFFFF, "the back window"},
      {5, 5, 0xFFFFFF, "the band over the back window"},          {5, 19, 0x000000, "the band's last row"},
      {5, 20, 0x00FF00, "the back window below the band"},         {500, 500, 0x8080C0, "the desktop"},
      {1500, 5, 0x8080C0, "no band on the second screen"},         {1500, -100, 0x8080C0, "above the main screen"},
  };
  for (const Case& c : kCases) EXPECT_EQ(at(c.h, c.v), c.rgb) << c.what;
  EXPECT_EQ(at(60, 60), DisplayGetScreenPixel(60, 60)) << "the same pixels as the screen's";
  DisplayDestroyWindow(front);
  DisplayDestroyWindow(back);
  DisplaySetScreenSize(1024, 768);
}

TEST(DisplayPixels, TheChangeCountMovesWhenWhatTheScreenShowsMayHaveChanged) {
  HWND a = DisplayCreateWindow(nullptr, {0, 0, 20, 20});
  HWND b = DisplayCreateWindow(nullptr, {10, 10, 30, 30});
  struct Step { const char* what; void (*act)(HWND, HWND); bool moves; };
  // The steps run in order on the same two windows and build on each other: hiding again changes
  // nothing only because the step before hid the window. The new stacking moves a hidden window
  // and still counts.
  const Step kSteps[] = {
      {"a buffer handed out for drawing", [](HWND w, HWND) { DisplayWindowSurface(w); }, true},
      {"reading pixels", [](HWND w, HWND) { DisplayGetWindowPixel(w, 1, 1); DisplayGetScreenPixel(1, 1); }, false},
      {"a move", [](HWND w, HWND) { DisplayMoveWindowTo(w, {1, 1, 21, 21}); }, true},
      {"hiding", [](HWND w, HWND) { DisplayShowWindow(w, false); }, true},
      {"hiding again", [](HWND w, HWND) { DisplayShowWindow(w, false); }, false},
      {"a new stacking", [](HWND w, HWND o) { const HWND order[] = {w, o}; DisplayStackWindows(order, 2); }, true},
      {"the same stacking", [](HWND w, HWND o) { const HWND order[] = {w, o}; DisplayStackWindows(order, 2); }, false},
  };
  for (const Step& step : kSteps) {
    uint32_t before = DisplayScreenChangeCount();
    step.act(a, b);
    EXPECT_EQ(DisplayScreenChangeCount() != before, step.moves) << step.what;
  }
  uint32_t before = DisplayScreenChangeCount();
  // The window is hidden by now, yet its removal must move the count too.
  DisplayDestroyWindow(a);
  EXPECT_NE(DisplayScreenChangeCount(), before) << "a window gone";
  DisplayDestroyWindow(b);
}

}  // namespace
