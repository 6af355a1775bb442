// EditFrameServices: the editors and input filters that edit boxes host, which the text editors
// make. Without them a box shows its command's value and takes no typing, and no filter is made.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

class VEditFrame;
class VFrame;
class VObject;
class VRect;

struct EditFrameServices {
  VEditFrame* (*newEditFrame)(VFrame* parent, const VRect& rect);
  // Kinds -1 integer, -2 positive integer, -3 real, -4 positive real; null for any other.
  VObject* (*newInputFilter)(int16_t kind);
};
template <>
const EditFrameServices ServiceHook<EditFrameServices>::kStandard;

VEditFrame* NewEditFrame(VFrame* parent, const VRect& rect);
VObject* NewInputFilter(int16_t kind);
