#include "VComputingPainter.h"

#include "HostBitmaps.h"
#include "HostDeviceContext.h"
#include "HostGdiObjects.h"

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
  if (dc && fBitmap && fPreviousBitmap) SelectObject(dc, fPreviousBitmap);
  if (fBitmap) DeleteObject(fBitmap);
  DetachDC(true);
  if (dc) DeleteDC(dc);
}
