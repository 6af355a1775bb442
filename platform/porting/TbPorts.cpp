/*
 * Keeps the current port in the shared porting state and the geometry of each port in its own
 * record. The calls without a port argument work on the current port and do nothing when there is
 * none.
 */
#include "platform/porting/TbPorts.h"

#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

TbPort*& CurrentPort() { return CurrentPortingState().ports.current; }

}  // namespace

TbPort* TbGetPort() { return CurrentPort(); }

void TbSetPort(TbPort* port) { CurrentPort() = port; }

void TbOpenPort(TbPort* port) {
  if (!port) return;
  TbRect screen = TbFromDisplay(DisplayGetScreenBounds());
  // The high bit makes the version negative, which marks a colour port.
  port->portVersion = int16_t(0xC000);
  port->portBounds = screen;
  port->portRect = screen;
  port->visRgn = TbNewRgn();
  TbRectRgn(port->visRgn, &screen);
  port->clipRgn = TbNewRgn();
  // The clip starts as wide as the coordinates allow, so at first only the visible region limits
  // drawing.
  TbSetRectRgn(port->clipRgn, -32768, -32768, 32767, 32767);
  CurrentPort() = port;
}

void TbClosePort(TbPort* port) {
  if (!port) return;
  TbReleasePortDrawing(port);
  TbDisposeRgn(port->visRgn);
  TbDisposeRgn(port->clipRgn);
  port->visRgn = port->clipRgn = nullptr;
  // Keeps the current port from pointing at one that is closed.
  if (CurrentPort() == port) CurrentPort() = nullptr;
}

// Pixels keep their place on the screen while their local numbers change: with bounds.left -100,
// local 10 is global 110; moving the origin from 0 to 50 makes bounds.left -50, and the same pixel
// is local 60. The clip region is not shifted, so it keeps its numbers and covers other pixels.
void TbSetPortOrigin(TbPort* port, int16_t h, int16_t v) {
  if (!port) return;
  int16_t dh = int16_t(h - port->portRect.left), dv = int16_t(v - port->portRect.top);
  TbOffsetRect(&port->portRect, dh, dv);
  TbOffsetRect(&port->portBounds, dh, dv);
  TbOffsetRgn(port->visRgn, dh, dv);
}

void TbSetOrigin(int16_t h, int16_t v) { TbSetPortOrigin(CurrentPort(), h, v); }

void TbPortLocalToGlobal(const TbPort* port, TbPoint* point) {
  if (!port || !point) return;
  point->h = int16_t(point->h - port->portBounds.left);
  point->v = int16_t(point->v - port->portBounds.top);
}

void TbPortGlobalToLocal(const TbPort* port, TbPoint* point) {
  if (!port || !point) return;
  point->h = int16_t(point->h + port->portBounds.left);
  point->v = int16_t(point->v + port->portBounds.top);
}

void TbLocalToGlobal(TbPoint* point) { TbPortLocalToGlobal(CurrentPort(), point); }

void TbGlobalToLocal(TbPoint* point) { TbPortGlobalToLocal(CurrentPort(), point); }

void TbGetClip(TbRegion* rgn) {
  if (CurrentPort()) TbCopyRgn(CurrentPort()->clipRgn, rgn);
}

void TbSetClip(const TbRegion* rgn) {
  // The contents are copied into the port's own region; the caller keeps rgn.
  if (CurrentPort()) TbCopyRgn(rgn, CurrentPort()->clipRgn);
}

void TbClipRect(const TbRect* rect) {
  if (CurrentPort()) TbRectRgn(CurrentPort()->clipRgn, rect);
}
