// VClic: the state of the mouse and the keys comes from the system object's questions, so a click
// of the current state sees what the display's device state says.
#include "toolbox/views/VClic.h"

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kWheelEvent = 39;

// Masks tested against the modifiers word of an event record.
enum : uint16_t {
  kClicCtrl = 0x0100,
  kClicShift = 0x0200,
  kClicAlt = 0x0800,
  kClicRight = 0x1000,
};

// Without a window the one under the point is looked up; if there is none either, the point stays
// in global coordinates.
VPoint LocalPoint(const TbEventRecord& event, TbWindowPtr window) {
  if (!window) TbFindWindow(event.where, &window);
  if (!window) return VPoint(event.where.h, event.where.v);
  TbPoint p = event.where;
  TbPort* saved = TbGetPort();
  // The conversion works on the current port, so the window's port is made current for it and the
  // caller's put back.
  TbSetPort(&window->port);
  TbGlobalToLocal(&p);
  TbSetPort(saved);
  return VPoint(p.h, p.v);
}

VPoint MousePosition() {
  int16_t x = 0;
  int16_t y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  return VPoint(x, y);
}

}  // namespace

// The base point is initialised first, so GetX and GetY already hold the mouse position for the
// members below.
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

VClic::VClic(const TbEventRecord& event, TbWindowPtr window)
    : VPoint(LocalPoint(event, window)),
      fEvent(event),
      fFromEvent(true),
      fTicks(event.when),
      fWhereX(GetX()),
      fWhereY(GetY()),
      fRight((event.modifiers & kClicRight) != 0),
      fCtrl((event.modifiers & kClicCtrl) != 0),
      fAlt((event.modifiers & kClicAlt) != 0),
      fShift((event.modifiers & kClicShift) != 0) {
  if (event.what == kTbMouseDown)
    fUp = false;
  else if (event.what == kTbMouseUp)
    fUp = true;
  else
    fUp = !VSystem::IsMouseButtonDown();
  // The cast keeps the low 16 bits with their sign: 0xFF88 becomes -120.
  if (event.what == kWheelEvent) fWheelDelta = int16_t(event.message);
}

VClic::VClic(const TbEventRecord& event, TbWindowPtr window, bool doubleClick) : VClic(event, window) {
  if (doubleClick) fClickCount = 2;
}

bool VClic::GetEventRecord(TbEventRecord* event) const {
  // The caller's record is left untouched in this case.
  if (!fFromEvent) return false;
  *event = fEvent;
  return true;
}

int16_t VClic::CountClicks() {
  // Counts with the position the click was made at, not the routed point, so frames with different
  // origins do not affect the run. Without a system object the count already held is returned.
  if (gVSystem) fClickCount = gVSystem->CountClicks(fUp, fWhereX, fWhereY, fTicks);
  return fClickCount;
}
