// VPushButton: the loops that follow the mouse while a button is pressed. Each pass reads the
// mouse, repaints the button now when its look changes and waits a tick at the host's wait point,
// where the screen's input comes in. The first pass runs even when the button is up already: a
// click released before its press was delivered still counts where it was made.
#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VPushButton.h"

namespace {

constexpr int32_t kKindLong = 3;

// Tracking draws through the window's one painter: a button whose painter is lent cannot track.
bool CanPaint(VFrame& frame) {
  if (!frame.GetPainter()) return false;
  frame.ReleasePainter();
  return true;
}

void SetOwnValue(VPushButton& button, int32_t value) {
  if (VCommand* command = button.GetCommand())
    if (VValueSingle* held = command->GetValue()) held->FromLong(value);
  button.Invalidate(kRedrawNow);
}

}  // namespace

bool VPushButton::TrackPress() {
  EnsureCommandValue();
  VCommand* command = GetCommand();
  if (!command) return false;
  const int32_t before = command->GetLong();
  bool pressed = false;
  if (!CanPaint(*this)) return false;
  fHot = true;
  bool first = true;
  bool waiting = true;
  const uint32_t start = VSystem::GetTicks();
  do {
    const bool inside = IsMouseInside();
    if (inside != pressed) {
      pressed = inside;
      SetTrackedValue(pressed ? kElementPushed : 0);
      Invalidate(kRedrawNow);
    }
    if (fAutoRepeat) {
      if (waiting) waiting = VSystem::GetTicks() - start <= VSystem::GetDoubleClickTime();
      if (pressed && (first || !waiting)) SendCommand(0);
      first = false;
    }
    HostWaitOneTick();
  } while (VSystem::IsMouseButtonDown());
  // The face after the click is the plain one: the hot mark goes before it is drawn.
  fHot = false;
  SetTrackedValue(before);
  Invalidate(kRedrawNow);
  return fAutoRepeat ? false : pressed;
}

bool VPushButton::TrackToggle() {
  EnsureCommandValue();
  VCommand* command = GetCommand();
  if (!command) return false;
  const int32_t before = command->GetLong();
  if (!CanPaint(*this)) return false;
  fHot = true;
  fPressedWhileOn = before == 1;
  bool pressed = false;
  do {
    const bool inside = IsMouseInside();
    if (inside != pressed) {
      pressed = inside;
      SetTrackedValue(pressed ? kElementPushed : 0);
      Invalidate(kRedrawNow);
    }
    HostWaitOneTick();
  } while (VSystem::IsMouseButtonDown());
  fPressedWhileOn = false;
  // The held-in (or released) face is what stays after the click: drawn without the hot mark.
  fHot = false;
  SetTrackedValue(!pressed ? before : before == 1 ? 0 : 1);
  Invalidate(kRedrawNow);
  return pressed;
}

// A release outside every button of the group changes nothing and sends nothing.
bool VPushButton::TrackGroup() {
  VFrame* parent = GetParent();
  if (!fGroupCommand || !parent || !CanPaint(*parent)) return false;
  VPushButton* first = FirstInGroup();
  const VValueSingle* groupValue = fGroupCommand->GetValue();
  if (!groupValue || groupValue->GetValueKind() != kKindLong)
    fGroupCommand->SetValue(this, VLong(first->GetCommandNumber()), false, kRedrawLater);
  const int32_t chosen = fGroupCommand->GetLong();
  VPushButton* selected = nullptr;
  for (VPushButton* b = first; b; b = b->fNext) {
    b->EnsureCommandValue();
    if (!selected && b->GetCommandNumber() == chosen) selected = b;
  }
  fHot = true;
  VPushButton* last = nullptr;
  int16_t lastX = -32768;
  int16_t lastY = -32768;
  do {
    int16_t x = 0;
    int16_t y = 0;
    VSystem::GetMouseScreenPosition(&x, &y);
    if (x != lastX || y != lastY) {
      lastX = x;
      lastY = y;
      VPushButton* candidate = nullptr;
      for (VPushButton* b = first; b && !candidate; b = b->fNext)
        if (b->IsCommandEnabled() && b->IsMouseInside()) candidate = b;
      if (candidate != last) {
        if (last) SetOwnValue(*last, last == selected ? 1 : 0);
        if (candidate) SetOwnValue(*candidate, kElementPushed);
        last = candidate;
      }
    }
    HostWaitOneTick();
  } while (VSystem::IsMouseButtonDown());
  fHot = false;
  if (!last) return false;
  fGroupCommand->SetValue(this, VLong(last->GetCommandNumber()), false, kRedrawLater);
  SetOwnValue(*last, 1);
  if (selected && selected != last) SetOwnValue(*selected, 0);
  return last != selected;
}
