// Copies of pixels from a painter: to another painter or into a frame's window with the raster
// operation of a transfer mode (stretched when the rectangles differ), with constant opacity, or
// with white taken as transparent. One-bit sources take the source painter's copy colours.
#include "platform/host/HostBitmaps.h"
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "toolbox/graphics/ImageBlending.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/FrameGeometryServices.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"

namespace {

// White is the colour TransparentCopy leaves out. Paired with black it also sets how one-bit
// pixels turn into colour: GDI gives set bits the background colour and clear bits the text
// colour.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// RasterOperation has no entry for this mode, so CopyBits has to exempt it from its check for 0
// and blend instead.
constexpr int16_t kAlphaMode = 10;

// The raster operation of a transfer mode; 0 for a mode without one.
uint32_t RasterOperation(int16_t mode) {
  switch (mode) {
    case 0:
      return SRCCOPY;
    case 1:
      return SRCPAINT;
    case 2:
      return SRCINVERT;
    case 3:
      return SRCERASE;
    case 4:
      return NOTSRCCOPY;
    case 5:
      return MERGEPAINT;
    case 7:
      return NOTSRCERASE;
    case 9:
      return SRCAND;
    default:
      return 0;
  }
}

// Turns position and size into edges, shifted but not scaled: left 5, width 20 and dx 100 give 105
// to 125.
RECT Moved(const VShape& shape, int32_t dx, int32_t dy) {
  return RECT{shape.GetLeft() + dx, shape.GetTop() + dy, shape.GetLeft() + shape.GetWidth() + dx,
              shape.GetTop() + shape.GetHeight() + dy};
}

int32_t Width(const RECT& r) { return r.right - r.left; }

int32_t Height(const RECT& r) { return r.bottom - r.top; }

// Equal sizes take the plain copy. Otherwise the pixels are stretched with COLORONCOLOR, which
// drops surplus rows and columns instead of combining them, and the context's former stretch mode
// is put back.
void Blit(HDC to, const RECT& t, HDC from, const RECT& f, uint32_t rop) {
  if (Width(t) == Width(f) && Height(t) == Height(f)) {
    BitBlt(to, t.left, t.top, Width(t), Height(t), from, f.left, f.top, rop);
    return;
  }
  int previous = SetStretchBltMode(to, COLORONCOLOR);
  StretchBlt(to, t.left, t.top, Width(t), Height(t), from, f.left, f.top, Width(f), Height(f), rop);
  SetStretchBltMode(to, previous);
}

// Sets a context's background and text colours for the time of a copy.
class CopyColors {
 public:
  // SetBkColor and SetTextColor return the colour they replace, so the initializers set the new
  // colours and save the old ones in one step.
  CopyColors(HDC dc, COLORREF back, COLORREF text)
      : fDC(dc), fBack(SetBkColor(dc, back)), fText(SetTextColor(dc, text)) {}
  ~CopyColors() {
    SetBkColor(fDC, fBack);
    SetTextColor(fDC, fText);
  }
  // A copy would restore the old colours a second time, at the end of its own life.
  CopyColors(const CopyColors&) = delete;
  CopyColors& operator=(const CopyColors&) = delete;

 private:
  HDC fDC;
  COLORREF fBack;
  COLORREF fText;
};

}  // namespace

void VPainter::CopyBits(const VShape& source, VPainter& destination, const VShape& destinationRect,
                        int16_t mode) {
  HDC to = destination.GetDC();
  HDC from = fCurrentDC;
  if (!to || !from) return;
  // Each rectangle is shifted by the origin of its own painter, since the two can differ.
  RECT t = Moved(destinationRect, destination.fOriginX, destination.fOriginY);
  RECT f = Moved(source, fOriginX, fOriginY);
  uint32_t rop = RasterOperation(mode);
  if (mode != kAlphaMode && rop == 0) return;
  // The colours go on the destination context because that is where GDI looks them up when it
  // expands a one-bit source.
  CopyColors colors(to, fCopyBackColor, fCopyForeColor);
  // GDI may batch drawing calls; flushing completes pending drawing before the copy, and the
  // second flush completes the copy itself.
  GdiFlush();
  if (mode == kAlphaMode) {
    // The last 0 means the source's own alpha channel is ignored and fAlpha applies to the whole
    // copy: 255 is opaque, 64 gives the source about a quarter of the weight.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, fAlpha, 0};
    AlphaCopy(to, t.left, t.top, Width(t), Height(t), from, f.left, f.top, Width(f), Height(f), blend);
  } else {
    Blit(to, t, from, f, rop);
  }
  GdiFlush();
}

void VPainter::CopyBitsToFrame(const VShape& source, VFrame& frame, const VShape& destinationRect, int16_t mode) {
  if (!fCurrentDC) return;
  VRegion visible;
  GetFrameVisibleRegion(frame, visible);
  if (visible.IsEmpty()) return;
  int32_t fx = 0;
  int32_t fy = 0;
  GetFrameWindowPosition(frame, &fx, &fy);
  // Content moves against the scroll position: with the frame at 40, scrolled by 15, a rectangle
  // at 20 lands at 45.
  if (IsFrameScrolledView(frame)) {
    int32_t sx = 0;
    int32_t sy = 0;
    GetFrameScrollPosition(frame, &sx, &sy);
    fx -= sx;
    fy -= sy;
  }
  RECT t = Moved(destinationRect, fx, fy);
  RECT f = Moved(source, fOriginX, fOriginY);
  uint32_t rop = RasterOperation(mode);
  if (rop == 0) rop = uint32_t(mode);
  TbWindowPtr window = GetFrameMacWindow(frame);
  if (!window) return;
  // The current port is shared state, so it is put back at the end; the early returns all come
  // before this switch.
  TbPort* kept = TbGetPort();
  TbSetPort(&window->port);
  HDC to = TbGetPortHDC();
  if (to) {
    HRGN previousClip = CreateRectRgn(0, 0, 0, 0);
    bool hadClip = previousClip && GetClipRgn(to, previousClip) == 1;
    // The visible region is in the window's local coordinates; clip regions are the context's pixels.
    POINT corner{0, 0};
    // Mapping the local point (0, 0) yields the device offset by which the region has to move.
    LPtoDP(to, &corner, 1);
    OffsetRgn(visible.GetHandle(), corner.x, corner.y);
    SelectClipRgn(to, visible.GetHandle());
    {
      CopyColors colors(to, fCopyBackColor, fCopyForeColor);
      GdiFlush();
      Blit(to, t, fCurrentDC, f, rop);
      GdiFlush();
    }
    // Selecting null removes the clip, which is the right state to return to when the context had
    // none.
    SelectClipRgn(to, hadClip ? previousClip : nullptr);
    if (previousClip) DeleteObject(previousClip);
  }
  TbSetPort(kept);
}

void VPainter::TransparentCopy(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
                               int32_t sourceX, int32_t sourceY) {
  if (!destination || !source || width <= 0 || height <= 0) return;
  if (PainterTransparentBltEntry) {
    PainterTransparentBltEntry(destination, x, y, width, height, source, sourceX, sourceY, width, height, kWhite);
    return;
  }
  bool inPlace = IsBuffering() || IsPrinting() != 0 || IsRecording();
  HDC work = destination;
  HBITMAP workBitmap = nullptr;
  HGDIOBJ workDisplaced = nullptr;
  int32_t wx = x;
  int32_t wy = y;
  // Unless the painter is buffering, printing or recording, the picture is composed in a memory
  // bitmap, so the destination changes once, at the final copy, and not at each masking step.
  if (!inPlace) {
    work = CreateCompatibleDC(destination);
    workBitmap = work ? CreateCompatibleBitmap(destination, width, height) : nullptr;
    if (!workBitmap) {
      if (work) DeleteDC(work);
      return;
    }
    workDisplaced = SelectObject(work, workBitmap);
    // The masking steps combine the source with what is already there, so the bitmap starts as a
    // copy of the destination.
    BitBlt(work, 0, 0, width, height, destination, x, y, SRCCOPY);
    wx = wy = 0;
  }
  HDC maskDC = CreateCompatibleDC(destination);
  HBITMAP mask = maskDC ? CreateBitmap(width, height, 1, 1, nullptr) : nullptr;
  if (mask) {
    HGDIOBJ maskDisplaced = SelectObject(maskDC, mask);
    // When colour pixels are copied to a one-bit bitmap, those equal to the source's background
    // colour become 1 and the others 0. White pixels therefore end up as 1 in the mask.
    COLORREF sourceBack = SetBkColor(source, kWhite);
    BitBlt(maskDC, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    SetBkColor(source, sourceBack);
    {
      CopyColors colors(work, kBlack, kWhite);
      // XOR, AND, XOR leaves the destination where the mask is 1 and the source elsewhere. For one
      // byte of value 0F, white FF gives F0, is kept, then returns to 0F; a source of 30 gives 3F,
      // is cleared to 0, then becomes 30.
      BitBlt(work, wx, wy, width, height, source, sourceX, sourceY, SRCINVERT);
    }
    {
      // These colours expand the mask's 1 bits to white, which AND keeps, and its 0 bits to black,
      // which clears.
      CopyColors colors(work, kWhite, kBlack);
      BitBlt(work, wx, wy, width, height, maskDC, 0, 0, SRCAND);
    }
    {
      CopyColors colors(work, kBlack, kWhite);
      BitBlt(work, wx, wy, width, height, source, sourceX, sourceY, SRCINVERT);
    }
    // A bitmap cannot be deleted while it is selected into a context, so the displaced one goes
    // back first.
    SelectObject(maskDC, maskDisplaced);
    DeleteObject(mask);
  }
  if (maskDC) DeleteDC(maskDC);
  if (!inPlace) {
    BitBlt(destination, x, y, width, height, work, 0, 0, SRCCOPY);
    SelectObject(work, workDisplaced);
    DeleteObject(workBitmap);
    DeleteDC(work);
  }
}

int32_t VPainter::AlphaCopy(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
                            int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                            BLENDFUNCTION blend) {
  // The blend runs through a function pointer that may be null, in which case nothing is drawn;
  // the result is 1 either way.
  if (PainterAlphaBlendEntry)
    PainterAlphaBlendEntry(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
  return 1;
}
