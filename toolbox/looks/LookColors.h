// LookColors: the colour arithmetic of the form looks: blends of two colours by a weight out of
// 255, the system highlight blended over the button face, and averages made the port's fore colour.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Per component: weight/255 of a and (255 - weight)/255 of b, truncated to a byte. With the white
// rule, a white b gives a unchanged.
TbRGBColor BlendColors(const TbRGBColor& a, const TbRGBColor& b, int32_t weight, bool whiteRule);
TbRGBColor BlendHighlight(int32_t weight);
void AverageColors(const TbRGBColor& a, const TbRGBColor& b, TbRGBColor* out);
void SetForeToAverage(const TbRGBColor& a, const TbRGBColor& b);
void SetForeToMidColor();  // the average of the port's fore and back colours
