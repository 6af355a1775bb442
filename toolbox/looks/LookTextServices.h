// LookTextServices: the text drawer through which the looks lay out, measure and draw the titles of
// interface objects: UTF-16 text in a rectangle of the current port, in the port's font, size,
// style and fore colour, aligned left (0), centred (1) or right (2), and at the top (0), centred
// one pixel lower (1) or at the bottom (2), wrapped at spaces or each line kept whole (or cut with an ellipsis);
// carriage returns always start a line. Text editing is to install its own drawer; without it the looks' plain
// layout over the port's text calls serves.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct LookTextRequest {
  const char16_t* text;
  int32_t length;
  TbRect rect;
  int16_t align;
  int16_t valign;
  bool wrap;
  bool printing;
  bool ellipsis = false;  // a line wider than the rectangle ends in "…" at its edge
};

struct LookTextServices {
  bool (*draw)(const LookTextRequest& request);  // whether it drew
  void (*measure)(const LookTextRequest& request, int32_t* width, int32_t* height);
};
// Default-only: titles laid out in the shared hidden text frame are not built; the looks' plain layout serves.
template <>
const LookTextServices ServiceHook<LookTextServices>::kStandard;

bool DrawLookText(const LookTextRequest& request);
void MeasureLookText(const LookTextRequest& request, int32_t* width, int32_t* height);

enum : int16_t { kTextLeft = 0, kTextCentred = 1, kTextRight = 2 };
enum : int16_t { kTextTop = 0, kTextMiddle = 1, kTextBottom = 2 };
