// AControlViews: a press is followed until the release, the control drawn pressed while the mouse
// is over it; a release outside sends nothing, as the porting layer's control tracking did.
#include "toolbox/dialogs/AControlViews.h"

#include <cstring>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/FrameworkTracking.h"
#include "toolbox/looks/VIObj.h"

namespace {
// Form object types of the look's objects.
constexpr uint8_t kObjectPushButton = 2;
constexpr uint8_t kObjectRadioButton = 3;
constexpr uint8_t kObjectCheckBox = 4;
constexpr int16_t kPartInside = 1;
}  // namespace

AControlView::AControlView() {
  fFocusable = 0;
  fShowsFocusRing = 0;
}

// The title is a Pascal string: the length byte and at most 255 characters fill fTitle exactly.
// Without a title the buffer keeps what it has.
bool AControlView::InitFromAttributes(const unsigned char* title, const ItemAttributes*) {
  if (title) std::memcpy(fTitle, title, size_t(title[0]) + 1);
  fValue = 0;
  return true;
}

void AControlView::Draw(bool pressed) {
  VIObj object;
  object.SetObjectKind(GetControlKind(0), true);
  object.SetBounds(fBounds);
  object.data.bounds = fBounds;
  // The object borrows the view's title buffer, which outlives this drawing.
  object.data.title = fTitle;
  object.data.value = fValue;
  object.data.flags = fEnabled ? kIObjEnabled : 0;
  object.hiliteState = pressed ? kHilitePressed : kHiliteNormal;
  DrawWithLookHandler(object, 0, nullptr);
}

// Without a current port the state is left as it was, and RestorePortTextState likewise does
// nothing without one.
void SavePortTextState(PortTextState* state) {
  TbPort* port = TbGetPort();
  if (!state || !port) return;
  TbGetPortText(port, &state->font, &state->size, &state->face);
  state->mode = TbGetPortTextMode(port);
  TbGetForeColor(&state->foreColor);
  TbGetBackColor(&state->backColor);
}

void RestorePortTextState(const PortTextState& state) {
  if (!TbGetPort()) return;
  TbTextFont(state.font);
  TbTextSize(state.size);
  TbTextFace(state.face);
  TbTextMode(state.mode);
  TbRGBForeColor(&state.foreColor);
  TbRGBBackColor(&state.backColor);
}

void AControlView::SaveTextState(PortTextState* state) {
  SavePortTextState(state);
  // Set after the save, so that RestoreTextState brings the former back colour back. DrawContent
  // relies on this order: its erase fills with the look's background.
  SetLookBackgroundColor();
}

void AControlView::RestoreTextState(const PortTextState& state) { RestorePortTextState(state); }

void AControlView::DrawContent() {
  PortTextState state;
  SaveTextState(&state);
  TbEraseRect(&fBounds);
  Draw(false);
  RestoreTextState(state);
}

// Acts on the press only and stays in the loop until NextTrackedMouse reports the end of tracking.
void AControlView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  if (mouseUp || !fWindow) return;
  fWindow->StopTracking();
  bool inside = true;
  Draw(true);
  TbPoint mouse = point;
  while (NextTrackedMouse(&mouse)) {
    const bool now = TbPtInRect(mouse, &fBounds);
    // Redraws only when the mouse crosses the edge of the bounds, not at each move.
    if (now != inside) Draw(now);
    inside = now;
  }
  // The position is read once more after the loop, since it is the place of the release that
  // decides whether the control was hit.
  TbGetMouse(&mouse);
  inside = TbPtInRect(mouse, &fBounds);
  fLastPart = inside ? kPartInside : 0;
  Invalidate();
  // Hit comes last, after the part is stored and the redraw requested, and is given the point of
  // the press rather than of the release.
  if (fLastPart != 0) Hit(point, modifiers);
}

void AControlView::SetValue(int32_t value) {
  // An unchanged value asks for no redraw.
  if (value == fValue) return;
  fValue = value;
  Invalidate();
}

bool AControlView::Hit(TbPoint, uint16_t) {
  // The view's own address goes along as the last argument, so that the window can tell which
  // control sent the command.
  if (fWindow) fWindow->DoCommand(fCommand, GetValue(), reinterpret_cast<intptr_t>(this));
  return true;
}

uint8_t APushButtonView::GetControlKind(int32_t) { return kObjectPushButton; }

uint8_t ACheckBoxView::GetControlKind(int32_t) { return kObjectCheckBox; }

bool ACheckBoxView::Hit(TbPoint point, uint16_t modifiers) {
  // The value changes before the inherited Hit, which reads it for the command, so the window
  // receives the new state.
  SetValue(fValue == 1 ? 0 : 1);
  return AControlView::Hit(point, modifiers);
}

uint8_t ARadioButtonView::GetControlKind(int32_t) { return kObjectRadioButton; }

bool ARadioButtonView::Hit(TbPoint point, uint16_t modifiers) {
  // A button already at 1 is not redrawn, but its command is still sent.
  SetValue(1);
  return AControlView::Hit(point, modifiers);
}
