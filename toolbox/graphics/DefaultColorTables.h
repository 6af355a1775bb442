// DefaultColorTables: the system's standard colour tables of the indexed depths, which a bitmap
// of that depth takes when no palette is lent to it: two, four, sixteen and 256 colours, white
// first and black last.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"

// The table of depth 1, 2, 4 or 8; empty for any other depth.
std::vector<RGBQUAD> DefaultColorTable(int32_t depth);
