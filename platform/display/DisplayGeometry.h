// DisplayGeometry: the screen's own rectangles and points, in global pixels. Vertical first, as the
// porting layer's are, so that a brace-initialised point or rectangle reads the same on both sides.
#pragma once

#include <cstdint>

struct DisplayRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

struct DisplayPoint {
  int16_t v;
  int16_t h;
};
