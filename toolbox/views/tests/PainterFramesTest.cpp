/*
 * Checks how painters treat view frames, by drawing on small canvases and then counting or
 * bounding the black pixels. The first three tests take the screen painter through BeginFrame,
 * some drawing, and either a flush or a discard. The last two look at a frame's visible part, on a
 * scaled printer painter and for a child cut by its parent. The screen painter is built on the
 * canvas's own device context, so counting the canvas's pixels shows what has left the buffer.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/views/VView.h"

namespace {

class TestFrame : public VFrame {
 public:
  using VFrame::VFrame;
};

TEST(ScreenPainter, AFrameIsDrawnIntoItsBufferAndFlushedToItsPlace) {
  Canvas window(60, 40);
  VScreenPainter painter(window.painter.GetDC());
  VView root(nullptr, nullptr);
  root.SetSize(60, 40, 0);
  const VRect place(10, 5, 20, 10);
  TestFrame frame(&root, &place);
  painter.FlushAll(false);  // idle: nothing
  painter.BeginFrame(&frame);
  ASSERT_TRUE(painter.IsBuffering());
  painter.EraseRectCoords(10, 5, 20, 10);  // a frame paints all of itself
  painter.FillRectCoords(10, 5, 4, 4);  // window coordinates land in the buffer
  EXPECT_EQ(window.Count(kBlack), 0) << "nothing reaches the window before the flush";
  painter.FlushRect(nullptr, true);
  painter.FlushAll(true);
  EXPECT_TRUE(painter.IsBuffering());
  // The 4 x 4 square gives 16 pixels. FlushAll(true) has left buffering on, so the next square
  // goes to the buffer too and needs the second flush.
  EXPECT_EQ(window.Count(kBlack), 16);
  painter.FillRectCoords(20, 5, 2, 2);
  painter.FlushAll(false);
  EXPECT_FALSE(painter.IsBuffering());
  EXPECT_EQ(painter.GetOriginX(), 0);
  // 16 pixels of the first square and 2 x 2 of the second. The second spans 20 to 22 across, hence
  // the right edge of 22 below.
  EXPECT_EQ(window.Count(kBlack), 20);
  EXPECT_EQ(RectText(window.Inked()), RectText(RECT{10, 5, 22, 9}));
}

TEST(ScreenPainter, TheWindowOriginIsTheSameWhileBuffering) {
  Canvas window(60, 40);
  VScreenPainter painter(window.painter.GetDC());
  // An origin other than 0 lets a lost or doubled offset show: the frame sits at 10, 5, yet the
  // three readings must be 3, 4.
  painter.PushOrigin(3, 4);
  VView root(nullptr, nullptr);
  root.SetSize(60, 40, 0);
  const VRect place(10, 5, 20, 10);
  TestFrame frame(&root, &place);
  int32_t before[2], during[2], after[2];
  painter.GetWindowOrigin(&before[0], &before[1]);
  painter.BeginFrame(&frame);
  ASSERT_TRUE(painter.IsBuffering());
  painter.GetWindowOrigin(&during[0], &during[1]);
  painter.FlushAll(false);
  painter.GetWindowOrigin(&after[0], &after[1]);
  painter.PopOrigin();
  EXPECT_EQ(before[0], 3);
  EXPECT_EQ(before[1], 4);
  EXPECT_EQ(during[0], before[0]);
  EXPECT_EQ(during[1], before[1]);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
}

TEST(ScreenPainter, DiscardingABufferCopiesNothing) {
  Canvas window(40, 40);
  VScreenPainter painter(window.painter.GetDC());
  const VRect place(0, 0, 20, 20);
  TestFrame frame(nullptr, &place);
  painter.BeginFrame(&frame);
  painter.FillRectCoords(0, 0, 20, 20);
  painter.RestoreDeviceContext();
  EXPECT_FALSE(painter.IsBuffering());
  // The fill covered the whole frame, so a discard that copied would leave 400 black pixels here.
  EXPECT_EQ(window.Count(kBlack), 0);
  painter.FillRectCoords(0, 0, 2, 2);
  EXPECT_EQ(window.Count(kBlack), 4) << "drawing goes straight to the window again";
}

// A printer painter's device scale does not reach the frame's visibility test.
TEST(PainterFrames, AFramesVisibilityOnAScaledPrinterIsUnscaled) {
  Canvas page(40, 40);
  VView page40(nullptr, nullptr);
  page40.SetSize(40, 40, 0);
  const VRect place(30, 30, 5, 5);
  TestFrame frame(&page40, &place);
  VPrinterPainter printer(page.painter.GetDC(), 2.0, 2.0);
  EXPECT_EQ(printer.IsPrinting(), 1);
  EXPECT_TRUE(printer.IsFrameVisible(frame)) << "at 30, 30 on the 40 x 40 page, not at 60, 60";
  // From 45 on, the frame lies past the page's right edge at 40.
  frame.SetPosition(45, 0, 0);
  EXPECT_FALSE(printer.IsFrameVisible(frame));
}

TEST(PainterFrames, ClippingToAFrameKeepsDrawingInsideIt) {
  Canvas window(40, 40);
  VView root(nullptr, nullptr);
  root.SetSize(40, 40, 0);
  const VRect parentPlace(5, 5, 30, 30);
  VView parent(&root, &parentPlace);
  const VRect childPlace(10, 10, 40, 5);
  // In the root the child starts at 5 + 10 = 15 and would reach 55 across; the parent ends at 35
  // and the window at 40.
  TestFrame child(&parent, &childPlace);
  VPainter& p = window.painter;
  EXPECT_TRUE(p.IsFrameVisible(child));
  p.PushClip(false);
  p.ClipToFrame(child, nullptr, true);
  p.FillRectCoords(0, 0, 40, 40);
  p.PopClip();
  // The ink goes on to the window's edge at 40: this clip holds the child's own rectangle and not
  // the parent's, which GetVisibleRegion below does apply.
  EXPECT_EQ(RectText(window.Inked()), RectText(RECT{15, 15, 40, 20})) << window.Picture();
  VRegion visible;
  child.GetVisibleRegion(visible);
  EXPECT_EQ(visible.GetRight(), 35) << "the parent hides the rest";
  // The child itself stays shown; hiding its parent is enough to empty its region.
  parent.SetVisible(false);
  child.GetVisibleRegion(visible);
  EXPECT_TRUE(visible.IsEmpty());
}

}  // namespace
