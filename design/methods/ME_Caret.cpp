/*
 * Draws the caret as an inverted line, either inside a caller's drawing pass or directly on a
 * frame.
 */
#include "design/methods/ME_Caret.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VClipSaver.h"
#include "toolbox/views/VFrame.h"

namespace {

constexpr int16_t kInvertMode = 2;
constexpr int32_t kCaretColour = 10;
constexpr int16_t kSolidPattern = 6;

}  // namespace

void ME_Caret::Draw(VPainter& painter) const {
  // No height, or an x of 32767, means there is nothing to draw.
  if (fHeight <= 0 || fX == 32767) return;
  const int16_t mode = painter.SetDrawMode(kInvertMode);
  const double size = painter.GetLineSize();
  painter.SetLineSize(2);
  painter.SetLineColor(kCaretColour);
  painter.SetLinePattern(kSolidPattern);
  painter.DrawLineCoords(fX, fY + 1, fX, fY + fHeight);
  painter.SetLineSize(size);
  painter.SetDrawMode(mode);
}

void ME_Caret::DrawNow(VFrame& frame) const {
  VPainter* painter = frame.GetPainter();
  if (!painter) return;
  {
    VClipSaver clip(*painter, frame);
    Draw(*painter);
  }
  // Released only after the clip saver's scope has ended, since the saver works on this painter.
  frame.ReleasePainter();
}
