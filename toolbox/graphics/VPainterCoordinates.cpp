// The painter's coordinates: local 32-bit pixels become device units through an integer origin
// (a stack of moves), a zoom (a stack of factors) and a device scale (set for printer pages).
// Also the pen position kept in doubles for text. The clip stack is VPainterClipping.cpp.
#include "toolbox/graphics/VPainter.h"

double VPainter::AxisFactorX() const {
  return (fScaleActive ? fScaleX : 1.0) * (fZoomActive ? fZoomX : 1.0);
}

double VPainter::AxisFactorY() const {
  return (fScaleActive ? fScaleY : 1.0) * (fZoomActive ? fZoomY : 1.0);
}

int32_t VPainter::PointX(int32_t x) const {
  if (!fScaleActive && !fZoomActive) return x + fOriginX;
  return int32_t(AxisFactorX() * x) + fOriginX;
}

int32_t VPainter::PointY(int32_t y) const {
  if (!fScaleActive && !fZoomActive) return y + fOriginY;
  return int32_t(AxisFactorY() * y) + fOriginY;
}

RECT VPainter::DrawingRect(int32_t left, int32_t top, int32_t width, int32_t height) const {
  if (!fScaleActive && !fZoomActive)
    return RECT{left + fOriginX, top + fOriginY, left + width + fOriginX, top + height + fOriginY};
  double sx = fScaleActive ? fScaleX : 1.0;
  double sy = fScaleActive ? fScaleY : 1.0;
  double zx = fZoomActive ? fZoomX : 1.0;
  double zy = fZoomActive ? fZoomY : 1.0;
  RECT r;
  r.left = int32_t(fOriginX + left * sx * zx);
  r.top = int32_t(fOriginY + top * sy * zy);
  r.right = int32_t(fOriginX + zx * (sx * (double(left) + width)));
  r.bottom = int32_t(fOriginY + zy * (sy * (double(top) + height)));
  return r;
}

RECT VPainter::ClipTransformRect(int32_t left, int32_t top, int32_t width, int32_t height) const {
  if (!fScaleActive && !fZoomActive)
    return RECT{left + fOriginX, top + fOriginY, left + width + fOriginX, top + height + fOriginY};
  RECT r;
  r.left = int32_t(fOriginX + left * AxisFactorX());
  r.top = int32_t(fOriginY + top * AxisFactorY());
  r.right = int32_t(width * AxisFactorX() + r.left);
  r.bottom = int32_t(height * AxisFactorY() + r.top);
  return r;
}

void VPainter::PushOrigin(int32_t dx, int32_t dy) {
  int32_t x = dx;
  int32_t y = dy;
  if (fScaleActive || fZoomActive) {
    x = int32_t(AxisFactorX() * dx);
    y = int32_t(AxisFactorY() * dy);
  }
  fOriginStack.Push(x);
  fOriginStack.Push(y);
  fOriginX += x;
  fOriginY += y;
}

void VPainter::PopOrigin() {
  fOriginY -= int32_t(fOriginStack.Pop());
  fOriginX -= int32_t(fOriginStack.Pop());
}

void VPainter::PushZoom(double fx, double fy) {
  fZoomStack.Push(fx);
  fZoomStack.Push(fy);
  fZoomX *= fx;
  fZoomY *= fy;
  fOriginX = int32_t(fOriginX * fx);
  fOriginY = int32_t(fOriginY * fy);
  fZoomActive = (fZoomX != 1.0 || fZoomY != 1.0) ? 1 : 0;
  // A pen's width follows the zoom: the pen is made again.
  if (fx != 1.0 || fy != 1.0) fPenChanged = 1;
}

void VPainter::PopZoom() {
  double fy = fZoomStack.Pop();
  double fx = fZoomStack.Pop();
  if (fy != 0) fZoomY /= fy;
  if (fx != 0) fZoomX /= fx;
  fZoomActive = (fZoomX != 1.0 || fZoomY != 1.0) ? 1 : 0;
  if (fx != 1.0 || fy != 1.0) fPenChanged = 1;
}

void VPainter::SetScale(double sx, double sy) {
  // A pen's width follows the scale, and some patterned brushes are plain greys when scaled.
  if (sx != fScaleX || sy != fScaleY) fPenChanged = fBrushChanged = 1;
  fScaleX = sx;
  fScaleY = sy;
  fScaleActive = (sx != 1.0 || sy != 1.0) ? 1 : 0;
}

// The buffer's window position is the top two entries of the selection stack (y on top).
void VPainter::GetBufferPosition(int32_t* x, int32_t* y) const {
  *x = *y = 0;
  if (!IsBuffering() || fSelectionStack.GetCount() < 2) return;
  auto& stack = const_cast<VLongStack&>(fSelectionStack);
  intptr_t top = stack.Pop();
  intptr_t below = stack.Pop();
  stack.Push(below);
  stack.Push(top);
  *x = int32_t(below);
  *y = int32_t(top);
}

void VPainter::GetWindowOrigin(int32_t* x, int32_t* y) const {
  int32_t bx = 0;
  int32_t by = 0;
  GetBufferPosition(&bx, &by);
  *x = bx + fOriginX;
  *y = by + fOriginY;
  if (fScaleActive || fZoomActive) {
    *x = int32_t(*x / AxisFactorX());
    *y = int32_t(*y / AxisFactorY());
  }
}

void VPainter::MovePenTo(double x, double y, bool resetFraction) {
  if (fScaleActive || fZoomActive) {
    x *= AxisFactorX();
    y *= AxisFactorY();
  }
  fPenX = x;
  fPenY = y;
  if (resetFraction) fPenXFraction = 0;
}

void VPainter::GetPenPosition(double* x, double* y) const {
  *x = fPenX;
  *y = fPenY;
  if (fScaleActive || fZoomActive) {
    *x /= AxisFactorX();
    *y /= AxisFactorY();
  }
}

void VPainter::PushPenPosition() {
  fPenPositionStack.Push(double(fPenXFraction));
  fPenPositionStack.Push(fPenX);
  fPenPositionStack.Push(fPenY);
}

void VPainter::PopPenPosition() {
  fPenY = fPenPositionStack.Pop();
  fPenX = fPenPositionStack.Pop();
  fPenXFraction = float(fPenPositionStack.Pop());
}
