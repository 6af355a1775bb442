// ToolbarMargins: what the docked toolbars take from the main window's client area on each side,
// in pixels; the document area is what they leave.
#pragma once

#include <cstdint>

struct ToolbarMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
