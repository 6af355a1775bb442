/*
 * Answers the highlight colour a caller has set, or else the system's, asked anew at each call.
 */
#include "platform/porting/TbHilite.h"

#include "platform/host/HostSystemParameters.h"
#include "platform/porting/PortingState.h"

namespace {

// 257 spreads 0..255 exactly over 0..65535: 255 gives 65535, 0x80 gives 0x8080.
uint16_t Wide(uint8_t component) { return uint16_t(component * 257); }

}  // namespace

void TbGetHiliteRGB(TbRGBColor* color) {
  if (CurrentPortingState().ports.hiliteSet) {
    *color = CurrentPortingState().ports.hilite;
    return;
  }
  COLORREF system = GetSysColor(COLOR_HIGHLIGHT);
  *color = TbRGBColor{Wide(GetRValue(system)), Wide(GetGValue(system)), Wide(GetBValue(system))};
}

void TbSetHiliteRGB(const TbRGBColor* color) {
  CurrentPortingState().ports.hilite = *color;
  CurrentPortingState().ports.hiliteSet = true;
}
