/*
 * Draws and moves the outline shown during a toolbar drag and works out which dock zone the mouse
 * is in. Each move erases the old outline, finds the zone, shifts and resizes the outline and
 * draws it again. The zone, 0 for floating or a position in fZones counted from 1, sets both line
 * size and outline size.
 */
#include "toolbox/views/VToolbarDragger.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VToolBar.h"

namespace {

constexpr int32_t kToolbarDragCursor = 9001;
constexpr int16_t kXorMode = 2;
constexpr int16_t kCopyDrawMode = 0;
constexpr int32_t kOutlineColour = 10;
constexpr int16_t kOutlinePattern = 3;
constexpr int16_t kPlainPattern = 6;

}  // namespace

VToolbarDragger::VToolbarDragger(VDockView* dock, const VClic& press, VToolBar* toolbar)
    : VDragger(dock, press), fDock(dock) {
  fOutline = VRect(toolbar->GetX() - 2, toolbar->GetY() - 2, toolbar->GetWidth(), toolbar->GetHeight());
  SetClipMode(kDragClipWorkArea);
  SetDragCursor(kToolbarDragCursor);
}

void VToolbarDragger::BeginFeedback(VPainter& painter, int32_t*) {
  painter.SetDrawMode(kXorMode);
  painter.SetLineColor(kOutlineColour);
  painter.SetLinePattern(kOutlinePattern);
}

void VToolbarDragger::DrawFeedback(VPainter& painter, bool) {
  // Drawn twice in the exclusive mode, the outline is gone.
  painter.SetLineSize(fZone == 0 ? 4 : 1);
  painter.FrameRectXor(fOutline.GetLeft(), fOutline.GetTop(), fOutline.GetWidth(), fOutline.GetHeight());
}

void VToolbarDragger::TrackFeedback(VPainter& painter, VFrame*, VFrame*, int32_t dx, int32_t dy, int32_t*) {
  // Erasing must come first, while fZone and fOutline are still those of the last drawing. A zone
  // change alters the line size, so a later erase would leave traces.
  DrawFeedback(painter, true);
  // The mouse in the dock view's coordinates: where the press was plus the move since.
  int32_t mx = 0, my = 0;
  GetMoveSinceStart(&mx, &my);
  const int32_t x = GetStartClic().GetX() + mx;
  const int32_t y = GetStartClic().GetY() + my;
  const uint8_t before = fZone;
  const bool inside = x >= 0 && y >= 0 && x < fDock->GetWidth() && y < fDock->GetHeight();
  if (!inside) {
    fZone = 0;
  } else if (fZone == 0 || fZone > fZones.size() || !Holds(fZones[fZone - 1], x, y)) {
    // Searched only once the current zone has lost the mouse, so where zones overlap the current
    // one is kept; on a fresh entry the first match in the list wins.
    fZone = 0;
    for (size_t i = 0; i < fZones.size(); ++i)
      if (Holds(fZones[i], x, y)) {
        fZone = uint8_t(i + 1);
        break;
      }
  }
  fOutline.SetPosition(fOutline.GetLeft() + dx, fOutline.GetTop() + dy);
  if (fZone != before) {
    // Zones 2 and 4 are top and bottom, hence the horizontal size; 1 and 3 take the vertical one.
    const VRect& size = fZone == 0 ? fFloating : (fZone == 2 || fZone == 4) ? fHorizontal : fVertical;
    fOutline.SetSize(size.GetWidth(), size.GetHeight());
  }
  DrawFeedback(painter, false);
}

void VToolbarDragger::EndFeedback(VPainter& painter, VFrame*, int32_t*) {
  painter.SetDrawMode(kCopyDrawMode);
  painter.SetLinePattern(kPlainPattern);
}
