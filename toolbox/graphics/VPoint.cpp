/*
 * Stores and shifts two coordinates; Get skips a null output pointer.
 */
#include "toolbox/graphics/VPoint.h"

void VPoint::Get(int32_t* x, int32_t* y) const {
  if (x) *x = fX;
  if (y) *y = fY;
}

void VPoint::Set(int32_t x, int32_t y) {
  fX = x;
  fY = y;
}

void VPoint::Offset(int32_t dx, int32_t dy) {
  fX += dx;
  fY += dy;
}
