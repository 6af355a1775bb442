// LookShapes: the small drawings the form looks share, in the current port with its pen: a path of
// one-pixel lines (both ends drawn), the pop-up triangle, the small arrows of scroll buttons and
// pop-up menus, a pressed edge's shifted content, a pen-sized line, and a splitter's rectangle
// turned into its line.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/porting/TbTypes.h"

class VIObj;

struct LookPoint {
  int32_t h, v;
};

// Lines from each point to the next, in the port's fore colour.
void DrawPath(std::initializer_list<LookPoint> points);
void DrawLineBetween(int32_t h1, int32_t v1, int32_t h2, int32_t v2);

// Pointing down, rows of size, size - 2 ... pixels; with the corner, the triangle below the
// rectangle's rising diagonal filled.
void DrawPopupTriangle(const TbRect& rect, int16_t size, bool corner);

// Four lines 7, 5, 3 and 1 pixels long around the rectangle's centre.
enum : int16_t { kArrowUp = 0, kArrowDown = 1, kArrowRight = 2, kArrowLeft = 3 };
void DrawSmallArrow(const TbRect& rect, int16_t direction);

// A pressed edge's content: when set and the rectangle meets the clip, the pixels inside its
// one-pixel edge move one pixel right and down.
void ShiftPressedInside(const TbRect& rect, bool set);

// The line the object's rectangle describes (top-left to bottom-right, or bottom-left to top-right
// when rising) with the port's pen, kept inside the rectangle: a line along an edge is made as
// thick as the pen.
void DrawPenSizedLine(const VIObj& object);

// The object's rectangle becomes a line along its top or left edge, whichever lies along its
// longer side: one pixel thick for border styles 0 and 1, no thickness for the others.
void MakeSplitterLine(VIObj& object);
