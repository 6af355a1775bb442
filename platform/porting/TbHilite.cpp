#include "platform/porting/TbHilite.h"

#include "platform/host/HostSystemParameters.h"

namespace {

bool gHiliteSet = false;
TbRGBColor gHilite{};

uint16_t Wide(uint8_t component) { return uint16_t(component * 257); }

}  // namespace

void TbGetHiliteRGB(TbRGBColor* color) {
  if (gHiliteSet) {
    *color = gHilite;
    return;
  }
  COLORREF system = GetSysColor(COLOR_HIGHLIGHT);
  *color = TbRGBColor{Wide(GetRValue(system)), Wide(GetGValue(system)), Wide(GetBValue(system))};
}

void TbSetHiliteRGB(const TbRGBColor* color) {
  gHilite = *color;
  gHiliteSet = true;
}
