/*
 * Makes a memory context whose bitmap has the context's own planes and depth, and attaches it to
 * the painter; the destructor takes this apart again.
 */
#include "toolbox/graphics/VComputingPainter.h"

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"

VComputingPainter::VComputingPainter() {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc) {
    fBitmap = CreateBitmap(1, 1, uint32_t(GetDeviceCaps(dc, PLANES)), uint32_t(GetDeviceCaps(dc, BITSPIXEL)), nullptr);
    if (fBitmap) fPreviousBitmap = SelectObject(dc, fBitmap);
  }
  AttachDC(dc);
}

VComputingPainter::~VComputingPainter() {
  HDC dc = GetBaseDC();
  if (dc && fPreviousPalette) SelectPalette(dc, fPreviousPalette, false);
  // The first bitmap goes back before the deletion, since a selected bitmap cannot be deleted.
  if (dc && fBitmap && fPreviousBitmap) SelectObject(dc, fPreviousBitmap);
  if (fBitmap) DeleteObject(fBitmap);
  DetachDC(true);
  if (dc) DeleteDC(dc);
}
