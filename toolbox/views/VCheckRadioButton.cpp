/*
 * Builds, draws and tracks the button shared by check boxes and radio buttons. The value lives in
 * the command, not in the control: drawing reads it there, and a completed click writes it back
 * and then sends the command. While the mouse is held, the tracked state replaces the command's
 * value in every drawing. The two subclasses differ in the element they draw and in the type they
 * clone.
 */
#include "toolbox/views/VCheckRadioButton.h"

#include <algorithm>

#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr int16_t kTextFont = 2;

// 'XCHK': command, left, top, width, height (longs), the text in 32 bytes, the flags at 54.
enum : int32_t { kCommandAt = 0, kLeftAt = 4, kTopAt = 8, kWidthAt = 12, kHeightAt = 16, kTextAt = 20, kFlagsAt = 54 };
constexpr int32_t kTextMax = 31;
constexpr uint8_t kFlagTriState = 0x80;

// Under these two looks a box turned off is drawn again at once, over its whole frame.
constexpr int16_t kPlatinumLook = 4;
constexpr int16_t kCopLook = 5;

}  // namespace

VCheckRadioButton::VCheckRadioButton(VFrame* parent) : VControl(parent, 0) { SetTransparent(true); }

VCheckRadioButton::VCheckRadioButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                                     int32_t commandNumber)
    : VControl(parent, commandNumber) {
  SetTransparent(true);
  SetTemplateId(templateId);
  const ControlTemplate data(file, TbFourCC("XCHK"), templateId);
  if (!data.IsFound()) {
    SetPosition(0, 0, kRedrawNone);
    SetSize(120, 20, kRedrawNone);
    return;
  }
  // A command number passed by the caller wins over the one in the template.
  if (commandNumber == 0) BindCommand(data.GetLong(kCommandAt));
  fTriState = data.GetByte(kFlagsAt) & kFlagTriState;
  int32_t width = data.GetLong(kWidthAt);
  const int32_t height = data.GetLong(kHeightAt);
  VStr<255> text;
  data.GetText(kTextAt, kTextMax, text);
  if (text.GetLength() > 0) {
    SetText(text);
    if (painter) {
      painter->SetFontByNumber(kTextFont);
      // The width only grows: a template width of 100 with text 130 wide gives 154. Without a
      // painter the text can't be measured and the template's width stands.
      width = std::max(width, int32_t(painter->GetTextWidth(text)) + 24);
    }
  }
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  SetSize(width ? width : 120, height ? height : 20, kRedrawNone);
}

void VCheckRadioButton::Draw(VPainter& painter) {
  const uint8_t mode = GetDrawMode();
  if (mode > kDrawNeutral) return;
  int32_t state = kElementNormal;
  // A redraw that arrives during a press must show the tracked state, since the command still
  // holds the old value.
  if (fTracking) {
    DrawLookElement(painter, fElement, fTrackedState, GetText(), nullptr, nullptr);
    return;
  }
  if (mode == kDrawNormal) {
    VCommand* command = GetCommand();
    // The command's value serves directly as the element state, so the values 0, 1 and 2 and the
    // element constants must stay in step. A command without a value counts as 0.
    state = command && command->GetValue() ? command->GetLong() : 0;
    if (!IsCommandEnabled())
      state = state == kElementOn ? kElementDisabledChecked : state == kElementMixed ? kElementDisabledMixed
                                                                                      : kElementDisabled;
  }
  DrawLookElement(painter, fElement, state, GetText(), nullptr, nullptr);
}

bool VCheckRadioButton::MouseDown(VClic&) {
  if (!IsCommandEnabled()) return true;
  EnsureCommandValue();
  VCommand* command = GetCommand();
  int32_t current = command->GetLong();
  int32_t pressedState = kElementPushed;
  int32_t next = 1;
  if (current == 1) {
    pressedState = kElementPushedChecked;
    // A check box goes 0, 1, 0; with three states it goes 0, 1, 2, 0. A two-state radio button
    // that is on stays at 1, so clicking it again sends no command.
    next = fTriState ? 2 : IsRadio() ? 1 : 0;
  } else if (current == 2) {
    pressedState = kElementPushedMixed;
    next = 0;
  } else {
    // Any value other than 1 or 2 is treated as off.
    current = 0;
  }
  VPainter* painter = GetPainter();
  if (!painter) {
    SpendTip();
    return true;
  }
  const int16_t lookKind = painter->GetLook();
  // The look is read first because it is needed after tracking; DrawTracked then takes and
  // releases a painter of its own for each redraw.
  ReleasePainter();
  fTracking = true;
  bool inside = false;
  bool first = true;
  // The first pass runs even when the button is up already: a quick click still counts.
  do {
    const bool now = IsMouseInside();
    // Redraws only when the mouse crosses the edge; outside, the button shows its current value
    // again.
    if (first || now != inside) {
      inside = now;
      first = false;
      DrawTracked(inside ? pressedState : current);
    }
    HostWaitOneTick();
  } while (VSystem::IsMouseButtonDown());
  // The position is read again because the mouse may have moved since the last pass; this reading
  // decides whether the click counts.
  inside = IsMouseInside();
  if (inside) DrawTracked(next);
  // Cleared before the command changes, so that later redraws take their state from the command
  // again.
  fTracking = false;
  if (inside && next != current) {
    command->SetLong(this, next, kRedrawLater);
    SendCommand(0);
    if ((lookKind == kPlatinumLook || lookKind == kCopLook) && next == 0) Invalidate(kRedrawNow);
  } else {
    // Nothing was changed, so a redraw from the command's value replaces the pressed picture.
    Invalidate(kRedrawLater);
  }
  SpendTip();
  return true;
}

// Draws at once, outside the normal drawing pass, so it must clip to the visible region itself.
// The state is stored even when nothing can be drawn, for Draw to use. A null text is passed here,
// where Draw passes the label.
void VCheckRadioButton::DrawTracked(int32_t state) {
  fTrackedState = state;
  VRegion visible;
  GetVisibleRegion(visible);
  VPainter* painter = visible.IsEmpty() ? nullptr : GetPainter();
  if (!painter) return;
  painter->PushClip(false);
  painter->SetClipRegion(visible, false);
  DrawLookElement(*painter, fElement, state, nullptr, nullptr, nullptr);
  painter->PopClip();
  ReleasePainter();
}

// The tri-state flag and the element are taken only from a source of this family; with another
// kind of frame the control keeps its own.
void VCheckRadioButton::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VControl::CopyGeometry(parent, source, value);
  if (const auto* box = dynamic_cast<const VCheckRadioButton*>(&source)) {
    fTriState = box->fTriState;
    fElement = box->fElement;
  }
}

void VCheckRadioButton::EnsureCommandValue() { EnsureLongValue(); }

VCheckBox::VCheckBox(VFrame* parent) : VCheckRadioButton(parent) { SetElement(kElementCheckBox); }

VCheckBox::VCheckBox(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber)
    : VCheckRadioButton(parent, painter, file, templateId, commandNumber) {
  SetElement(kElementCheckBox);
}

// The copy is made without a template, so CopyGeometry must follow to bring over the tri-state
// flag.
VFrame* VCheckBox::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VCheckBox(newParent);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

VRadioButton::VRadioButton(VFrame* parent) : VCheckRadioButton(parent) { SetElement(kElementRadioButton); }

VRadioButton::VRadioButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                           int32_t commandNumber)
    : VCheckRadioButton(parent, painter, file, templateId, commandNumber) {
  SetElement(kElementRadioButton);
}

VFrame* VRadioButton::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VRadioButton(newParent);
  // Also overwrites the element the constructor set with the source's.
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}
