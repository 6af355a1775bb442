/*
 * Looks up a font by number in a fixed table of eight and hands out its name, size, weight and
 * slant.
 */
#include "toolbox/looks/SharedLookValues.h"

#include "toolbox/values/VString.h"

bool FixedLookFont(int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) {
  struct Font {
    const char* name;
    int16_t size;
    uint8_t bold;
  };
  static const Font kFonts[8] = {
      {"Arial", 10, 1},        {"MS Sans Serif", 8, 0}, {"Arial", 10, 1},           {nullptr, 0, 0},
      {"MS Sans Serif", 8, 0}, {"MS Sans Serif", 8, 0}, {"Times New Roman", 10, 0}, {"Arial", 10, 0}};
  // Entry 3 has no name and fails like a number out of range; the outputs then keep their old
  // values.
  if (number < 0 || number > 7 || !kFonts[number].name) return false;
  name.FromAnsiCString(kFonts[number].name);
  *size = kFonts[number].size;
  *bold = kFonts[number].bold;
  *italic = 0;
  return true;
}
