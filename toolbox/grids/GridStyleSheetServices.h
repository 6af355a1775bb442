// GridStyleSheetServices: a column's or a header's font may name one of the database's style sheets,
// whose table the design toolkit keeps and installs this for; without it no number names a style
// sheet and a font stays as it was stored.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct GridStyleSheetServices {
  // The style sheet's font number, size and face for this platform; false for a number naming none.
  bool (*styleSheetFont)(int16_t styleSheet, int16_t* font, int16_t* size, uint8_t* face);
};
template <>
const GridStyleSheetServices ServiceHook<GridStyleSheetServices>::kStandard;
