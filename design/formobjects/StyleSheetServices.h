// StyleSheetServices: the database's style sheets as the layout objects use them, a font, size and
// face by number with a line height of their own. The design toolkit, which keeps the style table,
// installs it; without it there are no style sheets: a number names none, and a text keeps its font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct StyleSheetServices {
  // The style sheet's font, size and face; false (font 1, size 0, face 0) for a number that names none.
  bool (*styleSheetFont)(int16_t styleSheet, int16_t* font, int16_t* size, uint8_t* face);
  int16_t (*styleSheetLineHeight)(int16_t styleSheet);
  // Sets the current port's font and size from the style sheet, its face ored with the given one.
  void (*applyStyleSheetFont)(int16_t styleSheet, int16_t face);
  // The style sheets the editor offers: the number at a 0-based place (-1 outside), a number's place
  // (-1 absent), and their names in that order.
  int16_t (*styleSheetAt)(int32_t index);
  int32_t (*styleSheetPlace)(int16_t styleSheet);
  void (*styleSheetNames)(std::vector<std::string>* names);
};
template <>
const StyleSheetServices ServiceHook<StyleSheetServices>::kStandard;
