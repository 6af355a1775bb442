/*
 * Supplies the standard answer that no number names a style sheet, leaving outputs untouched.
 */
#include "toolbox/grids/GridStyleSheetServices.h"

namespace {

bool NoStyleSheet(int16_t, int16_t*, int16_t*, uint8_t*) { return false; }

}  // namespace

template <>
const GridStyleSheetServices ServiceHook<GridStyleSheetServices>::kStandard = {.styleSheetFont = NoStyleSheet};
