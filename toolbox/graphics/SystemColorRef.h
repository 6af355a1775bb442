// SystemColorRef: GetSystemColorRef, an entry of the system colour table that RefreshSystemColors
// keeps (toolbox/system's SystemColors), for the drawing code that asks the graphics for it.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/system/SystemColors.h"

// 0 window frame, 1 button shadow, 2 button face, 3 highlight text, 4 button text, 5 grey text,
// 6 button highlight.
inline COLORREF GetSystemColorRef(int32_t index) { return SystemColorTableEntry(index); }
