// VClic: the state of the mouse and the keys comes from the system object's questions, so a click
// of the current state sees what the display's device state says.
#include "toolbox/views/VClic.h"

#include "toolbox/system/VSystem.h"

namespace {

VPoint MousePosition() {
  int16_t x = 0;
  int16_t y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  return VPoint(x, y);
}

}  // namespace

VClic::VClic()
    : VPoint(MousePosition()),
      fTicks(VSystem::GetTicks()),
      fWhereX(GetX()),
      fWhereY(GetY()),
      fUp(!VSystem::IsMouseButtonDown()),
      fRight(VSystem::IsRightButtonDown()),
      fCtrl(VSystem::IsControlKeyDown()),
      fAlt(VSystem::IsAltKeyDown()),
      fShift(VSystem::IsShiftKeyDown()) {}

VClic::VClic(int32_t x, int32_t y, uint32_t ticks, bool up, bool right, bool ctrl, bool alt, bool shift,
             int16_t clickCount, int16_t wheelDelta)
    : VPoint(x, y),
      fTicks(ticks),
      fWhereX(x),
      fWhereY(y),
      fClickCount(clickCount),
      fUp(up),
      fRight(right),
      fCtrl(ctrl),
      fAlt(alt),
      fShift(shift),
      fWheelDelta(wheelDelta) {}

int16_t VClic::CountClicks() {
  if (gVSystem) fClickCount = gVSystem->CountClicks(fUp, fWhereX, fWhereY, fTicks);
  return fClickCount;
}
