/*
 * Checks that pixels copied from a canvas into a frame's window reach only the part of the frame
 * that can be seen. Each test opens a toolbox window, puts a VWindow over it as the root, copies a
 * filled canvas onto a child frame and reads single pixels back from the window's port.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/tests/PainterFixture.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/graphics/VShape.h"

namespace {

// A document window on the headless screen, disposed of at the end.
class Window {
 public:
  // TbRect runs top, left, bottom, right, so 40, 60, 100, 80 becomes 60, 40, 140, 140.
  Window(int16_t left, int16_t top, int16_t width, int16_t height) {
    TbRect r{top, left, int16_t(top + height), int16_t(left + width)};
    fWindow = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01W"), true, 0, kTbInFrontOfAll,
                           false, 0);
  }
  ~Window() {
    if (fWindow) TbDisposeWindow(fWindow);
  }
  TbWindowPtr Get() const { return fWindow; }
  // A pixel of the content, in window coordinates, as the window's port shows it.
  COLORREF At(int32_t x, int32_t y) const { return GetPixel(TbGetPortHDCOf(&fWindow->port), x, y); }

 private:
  TbWindowPtr fWindow = nullptr;
};

TEST(PainterWindow, CopiesIntoAFramesWindowStayInsideItsVisiblePart) {
  Window window(40, 60, 100, 80);
  ASSERT_NE(window.Get(), nullptr);
  VWindow root(nullptr, window.Get());
  const VRect place(10, 20, 30, 15);
  auto* view = new VScrolledView(&root, &place);
  // The contents are scrolled, but the frame's edges must stay where its place puts them.
  view->SetScrollPosition(2, 3);

  Canvas source(60, 60);
  source.painter.SetFillRGB(RGB(255, 0, 0));
  source.painter.FillRectCoords(0, 0, 60, 60);
  // The source is larger than the 30 x 15 frame both ways, so only clipping keeps the copy inside:
  // 10 + 30 and 20 + 15 make 39, 34 the last red pixel.
  source.painter.CopyBitsToFrame(VRect(0, 0, 60, 60), *view, VRect(0, 0, 60, 60), 0);
  EXPECT_EQ(window.At(10, 20), RGB(255, 0, 0)) << "the frame's top-left corner";
  EXPECT_EQ(window.At(39, 34), RGB(255, 0, 0));
  EXPECT_NE(window.At(40, 20), RGB(255, 0, 0)) << "right of the frame";
  EXPECT_NE(window.At(10, 35), RGB(255, 0, 0)) << "below the frame";
  EXPECT_NE(window.At(9, 20), RGB(255, 0, 0)) << "left of the frame";
}

TEST(PainterWindow, NothingIsCopiedIntoAHiddenFrame) {
  Window window(40, 60, 50, 50);
  VWindow root(nullptr, window.Get());
  auto* frame = new VFrame(&root, nullptr);
  frame->SetVisible(false);
  Canvas source(10, 10);
  source.painter.FillRectCoords(0, 0, 10, 10);
  // Read before the copy, so the test need not know the window's background colour.
  COLORREF before = window.At(5, 5);
  source.painter.CopyBitsToFrame(VRect(0, 0, 10, 10), *frame, VRect(0, 0, 10, 10), 0);
  EXPECT_EQ(window.At(5, 5), before);
}

}  // namespace
