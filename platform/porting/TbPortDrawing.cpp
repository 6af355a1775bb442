/*
 * Keeps one drawing record per port, keyed by the port's address, and finds the device context for
 * it: an offscreen world's own, a window's, or a shared memory context when there is neither.
 * TbPreparePortHDC chooses the context and sets its mapping; TbPortDrawScope builds on that for a
 * single call, adding the clip region and colours and taking them off again. The record outlives
 * such calls and goes with TbReleasePortDrawing.
 */
#include "platform/porting/TbPortDrawing.h"

#include <unordered_map>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdi.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegionGdi.h"
#include "platform/porting/TbWindows.h"

namespace {

std::unordered_map<TbPort*, TbPortDrawing>& Drawings() { return CurrentPortingState().ports.drawings; }

// Only a window's context is given back here. A world's context belongs to the world and is just
// forgotten.
void ReleaseContext(TbPortDrawing* d) {
  if (d->dc && d->window) ReleaseDC(d->window, d->dc);
  d->dc = nullptr;
  d->window = nullptr;
}

}  // namespace

// Pointers to the map's elements stay valid while other ports are added, until this port's own
// entry is erased.
TbPortDrawing* TbDrawingOf(TbPort* port) { return port ? &Drawings()[port] : nullptr; }

void TbRegisterWorldDC(TbPort* port, HDC dc) {
  TbPortDrawing* d = TbDrawingOf(port);
  if (!d) return;
  ReleaseContext(d);
  d->dc = dc;
  d->world = dc != nullptr;
}

// Must run before the port's memory is used again, or a new port at the same address would inherit
// the old colours, pen and font.
void TbReleasePortDrawing(TbPort* port) {
  auto found = Drawings().find(port);
  if (found == Drawings().end()) return;
  ReleaseContext(&found->second);
  if (found->second.hfont) DeleteObject(found->second.hfont);
  Drawings().erase(found);
}

// Made on first use, then shared by the ports that have neither a window nor a world.
HDC TbGetNullPortHDC() {
  HDC& dc = CurrentPortingState().started.nullPortContext;
  if (!dc) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // A colour pixel, so that bitmaps made compatible with the context are in colour too.
    SelectObject(dc, CreateBitmap(1, 1, 1, 32, nullptr));
  }
  return dc;
}

HDC TbPreparePortHDC(TbPort* port, TbPoint* origin) {
  TbPortDrawing* d = TbDrawingOf(port);
  if (!d) return nullptr;
  TbPoint device0{port->portBounds.top, port->portBounds.left};
  if (!d->world) {
    auto* window = reinterpret_cast<TbWindowPtr>(port);
    // A port need not be a window, so TbIsWindow is asked before the pointer is used as one.
    HWND hwnd = TbIsWindow(window) ? TbGetWindowHWND(window) : nullptr;
    if (!hwnd) {
      ReleaseContext(d);
      if (origin) *origin = TbPoint{0, 0};
      return TbGetNullPortHDC();
    }
    // The context covers the content, as a Windows client area: its pixel 0, 0 is the content's
    // corner, where the port rectangle's corner lies.
    TbRect structure = TbFromDisplay(DisplayGetWindowBounds(hwnd)), content;
    TbGetWindowContentRect(window, &content);
    // The area is relative to the window's structure: with the structure at (100, 50) and the
    // content at (108, 80), it starts at (8, 30).
    RECT area{content.left - structure.left, content.top - structure.top, content.right - structure.left,
              content.bottom - structure.top};
    if (d->window != hwnd) {
      ReleaseContext(d);
      d->dc = HostGetAreaDC(hwnd, &area);
      d->window = d->dc ? hwnd : nullptr;
    } else {
      HostRefreshWindowDC(d->dc, &area);
    }
    if (!d->dc) return nullptr;
    device0 = TbPoint{port->portRect.top, port->portRect.left};
  }
  // Maps the port's local coordinates to device pixels: with an origin of h 20, v 10, the local
  // point (20, 10) lands on pixel 0, 0.
  SetWindowOrgEx(d->dc, device0.h, device0.v, nullptr);
  if (d->window) {
    // Drawing stays within what of the content is visible.
    HRGN visible = port->visRgn ? TbRegionToHRGN(port->visRgn, -device0.h, -device0.v) : nullptr;
    HostSetVisibleRegion(d->dc, visible);
    if (visible) DeleteObject(visible);
  }
  if (origin) *origin = device0;
  return d->dc;
}

HDC TbGetPortHDCOf(TbPort* port) { return TbPreparePortHDC(port, nullptr); }

HDC TbGetPortHDC() { return TbGetPortHDCOf(TbGetPort()); }

// Index 40 gives 0xCC, 0xFF, 0x33: 40 / 36 = 1, 6 % 6 = 0 and 40 % 6 = 4 pick from the cube. Index
// 215 would be the cube's black; the ramps start there instead, ten entries each. Multiplying by
// 257 repeats the byte, 0xCC becoming 0xCCCC.
TbRGBColor TbClassicTableColor(int index) {
  static const uint8_t kCube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  static const uint8_t kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  auto rgb = [](uint8_t r, uint8_t g, uint8_t b) {
    return TbRGBColor{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
  };
  if (index < 0 || index > 255) return rgb(0, 0, 0);
  if (index < 215) return rgb(kCube[index / 36], kCube[(index / 6) % 6], kCube[index % 6]);
  if (index == 255) return rgb(0, 0, 0);
  int ramp = (index - 215) / 10;
  uint8_t level = kRamp[(index - 215) % 10];
  switch (ramp) {
    case 0: return rgb(level, 0, 0);
    case 1: return rgb(0, level, 0);
    case 2: return rgb(0, 0, level);
    default: return rgb(level, level, level);
  }
}

// Compares addresses, not contents: a copy of a port's bit map is not recognised.
TbPort* TbPortOfBits(const TbBitMap* bits) {
  for (auto& [port, drawing] : Drawings())
    if (&drawing.portBits == bits) return port;
  return nullptr;
}

COLORREF TbColorRef(const TbRGBColor& c) { return RGB(uint8_t(c.red >> 8), uint8_t(c.green >> 8), uint8_t(c.blue >> 8)); }

TbPortDrawScope::TbPortDrawScope() : fPort(TbGetPort()) {
  TbPoint origin{0, 0};
  fDc = TbPreparePortHDC(fPort, &origin);
  if (!fDc) return;
  fDrawing = TbDrawingOf(fPort);
  // Saved after the port is prepared, so the restore undoes the clip, colours and drawing mode but
  // leaves the mapping.
  fSaved = SaveDC(fDc);
  if (fPort->clipRgn) {
    // Clip regions are in device pixels, hence the shift by the origin. SelectClipRgn takes a
    // copy, so the region can be deleted at once.
    HRGN clip = TbRegionToHRGN(fPort->clipRgn, -origin.h, -origin.v);
    SelectClipRgn(fDc, clip);
    DeleteObject(clip);
  }
  // A window's context already had its visible region set while being prepared; this is for the
  // shared context.
  if (fDrawing->window == nullptr && !fDrawing->world && fPort->visRgn) {
    HRGN visible = TbRegionToHRGN(fPort->visRgn, -origin.h, -origin.v);
    ExtSelectClipRgn(fDc, visible, RGN_AND);
    DeleteObject(visible);
  }
  SetTextColor(fDc, TbColorRef(fDrawing->fore));
  SetBkColor(fDc, TbColorRef(fDrawing->back));
  SetROP2(fDc, R2_COPYPEN);
}

TbPortDrawScope::~TbPortDrawScope() {
  if (fDc && fSaved) RestoreDC(fDc, fSaved);
}
