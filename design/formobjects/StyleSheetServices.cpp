/*
 * Fills the standard table of the style sheet hook with functions that find nothing and change no
 * port, so callers work the same way before a real table is installed.
 */
#include "design/formobjects/StyleSheetServices.h"

namespace {

bool NoStyleSheetFont(int16_t, int16_t* font, int16_t* size, uint8_t* face) {
  // A null out pointer is skipped and the others are still filled.
  if (font) *font = 1;
  if (size) *size = 0;
  if (face) *face = 0;
  return false;
}
int16_t NoLineHeight(int16_t) { return 0; }
void KeepPortFont(int16_t, int16_t) {}
int16_t NoStyleSheetAt(int32_t) { return -1; }
int32_t NoPlace(int16_t) { return -1; }
void NoNames(std::vector<std::string>* names) { names->clear(); }

}  // namespace

template <>
const StyleSheetServices ServiceHook<StyleSheetServices>::kStandard = {
    .styleSheetFont = NoStyleSheetFont,
    .styleSheetLineHeight = NoLineHeight,
    .applyStyleSheetFont = KeepPortFont,
    .styleSheetAt = NoStyleSheetAt,
    .styleSheetPlace = NoPlace,
    .styleSheetNames = NoNames,
};
