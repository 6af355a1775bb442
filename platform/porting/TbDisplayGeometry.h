// TbDisplayGeometry: the porting layer's rectangles and points to the screen's and back, for the
// calls that place windows on the screen and read its mouse.
#pragma once

#include "platform/display/DisplayGeometry.h"
#include "platform/porting/TbTypes.h"

inline TbRect TbFromDisplay(DisplayRect r) { return TbRect{r.top, r.left, r.bottom, r.right}; }
inline TbPoint TbFromDisplay(DisplayPoint p) { return TbPoint{p.v, p.h}; }
inline DisplayRect TbToDisplay(const TbRect& r) { return DisplayRect{r.top, r.left, r.bottom, r.right}; }
inline DisplayPoint TbToDisplay(TbPoint p) { return DisplayPoint{p.v, p.h}; }
