// ToolboxUtilities: two small routines of the older code: the larger of two 16-bit values, and
// the trailer of a handle (a 32-bit value then a 16-bit value in its last six bytes).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

int16_t MaxShort(int16_t a, int16_t b);
// A trailer whose 16-bit value has a non-zero first byte was written in the other byte order and
// is read swapped as three 16-bit words. The handle's bytes are left as they are, so that reading
// twice reads the same values. Handles shorter than six bytes give 0 and 0.
void ReadHandleTrailer(TbHandle handle, int16_t* shortValue, int32_t* longValue);
