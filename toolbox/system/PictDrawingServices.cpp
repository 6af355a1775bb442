#include "toolbox/system/PictDrawingServices.h"

namespace {

// Without the graphics no picture can be played: the window stays as it was erased.
void DrawNothing(HDC, const uint8_t*, int32_t, const RECT&) {}

}  // namespace

template <>
const PictDrawingServices ServiceHook<PictDrawingServices>::kStandard = {.drawPict = DrawNothing};

void DrawPict(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination) {
  Installed<PictDrawingServices>().drawPict(dc, bytes, size, destination);
}
