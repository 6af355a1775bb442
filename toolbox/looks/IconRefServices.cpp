/*
 * Passes the drawing and measuring of icons to the installed service; the standard entries draw
 * nothing and measure zero.
 */
#include "toolbox/looks/IconRefServices.h"

namespace {

void NoDrawing(int32_t, const TbRect&, bool, bool) {}
// Both results are written, so a caller never reads an unset size.
void NoSize(int32_t, int16_t* height, int16_t* width) { *height = *width = 0; }

}  // namespace

template <>
const IconRefServices ServiceHook<IconRefServices>::kStandard = {.draw = NoDrawing, .size = NoSize};

void DrawIconRef(int32_t icon, const TbRect& rect, bool enabled, bool withMode) {
  Installed<IconRefServices>().draw(icon, rect, enabled, withMode);
}

void GetIconRefSize(int32_t icon, int16_t* height, int16_t* width) {
  Installed<IconRefServices>().size(icon, height, width);
}
