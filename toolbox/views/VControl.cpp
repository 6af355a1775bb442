/*
 * Ties a view to at most one command: the control listens to it, mirrors its enabled state, sends
 * its number on a click and shows its name as a tip. Joining and leaving keep the command's
 * listener list in step with the control's pointer, which the destructor relies on. Mouse entry
 * and movement set a start time and a waiting state, and Idle, called repeatedly, turns these into
 * a tip shown and later withdrawn. Refresh records a change for TakeValueChanged besides asking
 * for a redraw.
 */
#include "toolbox/views/VControl.h"

#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VShortcut.h"
#include "toolbox/views/VTip.h"

namespace {

constexpr uint32_t kTipDelay = 30;
constexpr uint32_t kTipLife = 10 * kTipDelay;
constexpr int32_t kKindLong = 3;

}  // namespace

VControl* AsControl(VFrame* frame) { return frame && frame->IsControl() ? static_cast<VControl*>(frame) : nullptr; }

VControl::VControl(VFrame* parent, int32_t commandNumber) : VView(parent, nullptr) { BindCommand(commandNumber); }

VControl::~VControl() {
  if (fCommand) fCommand->RemoveListener(this);
}

// Does not leave an earlier command; the callers do that first, or the old one would still list
// this control.
void VControl::JoinCommand(VCommand* command) {
  fCommand = command;
  if (!command) return;
  command->AddListener(this);
  SetCommandEnabled(command->IsEnabled(), kRedrawLater);
}

// Number 0, or one for which no command is found, leaves the control without a command.
void VControl::BindCommand(int32_t number) {
  if (fCommand) fCommand->RemoveListener(this);
  fCommand = nullptr;
  if (number != 0) JoinCommand(VFrame::GetCommand(number));
}

// Clears only the pointer and leaves the command's listener list alone. Another command than the
// one held is ignored.
void VControl::ForgetCommand(VCommand* command) {
  if (fCommand == command) fCommand = nullptr;
}

int32_t VControl::GetCommandNumber() const { return fCommand ? fCommand->GetNumber() : 0; }

bool VControl::TakeValueChanged() {
  const bool changed = fValueChanged;
  fValueChanged = false;
  return changed;
}

void VControl::SetVisible(bool visible) {
  if (visible == GetVisibleFlag()) return;
  VView::SetVisible(visible);
  Refresh(kRedrawLater);
}

void VControl::SendCommand(intptr_t parameter) {
  if (fCommand && GetParent()) SendMessage(this, fCommand->GetNumber(), parameter);
}

bool VControl::MouseDown(VClic&) {
  SendCommand(0);
  SpendTip();
  return true;
}

bool VControl::IsActive() const { return GetVisibleFlag() && IsCommandEnabled() && IsEnabled() && !IsHidden(); }

void VControl::AdjustCursor(VClic& clic) {
  VView::AdjustCursor(clic);
  fTipEntryTime = VSystem::GetTicks();
  // With no delay in force the start is set back so that Idle can show the tip at once: at tick
  // 1000 the start is 970, and the difference of 30 is enough.
  if (!gVTip || !gVTip->IsDelayed()) fTipEntryTime -= kTipDelay;
  if (fTipState != kTipShown && fTipState != kTipsOff) fTipState = kTipWaiting;
}

void VControl::MouseMovedInside(VClic& clic) {
  AdjustCursor(clic);
  // Movement restarts a waiting tip's full delay, so the mouse has to rest before the tip appears.
  if (fTipState == kTipWaiting) fTipEntryTime = VSystem::GetTicks();
}

void VControl::MouseLeft() {
  if (fTipState == kTipsOff) return;
  if (fTipState == kTipShown && gVTip) gVTip->SetDelay(false);
  fTipState = kTipIdle;
}

// Ticks are compared by their difference, so that the tip keeps working when the count wraps.
void VControl::Idle(bool mouseDown) {
  // A start of 0xFFFFFFF0 and a present count of 0x10 give 32, as unsigned subtraction wraps too.
  const uint32_t since = VSystem::GetTicks() - fTipEntryTime;
  if (fTipState == kTipWaiting) {
    if (mouseDown || !fCommand || !SendMessage(this, kMsgIsWindowActive, 0) || since < kTipDelay) return;
    VStr<255> text;
    fCommand->GetName(text);
    if (VShortcut* shortcut = VFrame::GetShortcut(fCommand->GetNumber())) {
      VStr<80> keys;
      shortcut->GetShortcutText(keys);
      text.AppendCString(" (", kCharSetAnsi);
      text.AppendString(keys);
      text.AppendCString(")", kCharSetAnsi);
    }
    // With nothing to say the state stays waiting, so a name given later can still appear.
    if (text.GetLength() == 0) return;
    if (gVTip) gVTip->Show(text, *this, nullptr);
    fTipState = kTipShown;
    return;
  }
  if (fTipState != kTipShown) return;
  int32_t x = 0;
  int32_t y = 0;
  GetMouseLocation(&x, &y);
  if (x < 0 || x > GetWidth() || y < 0 || y > GetHeight()) {
    if (gVTip) gVTip->SetDelay(false);
    fTipState = kTipIdle;
  } else if (since > kTipLife) {
    // The life runs from the start time, not from the showing, and AdjustCursor renews it. The
    // spent state keeps Idle from showing the tip again until AdjustCursor sets it waiting.
    if (gVTip) gVTip->SetDelay(false);
    fTipState = kTipSpent;
  }
}

void VControl::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VView::CopyGeometry(parent, source, value);
  const auto* control = dynamic_cast<const VControl*>(&source);
  // A source without a command leaves this control's own command in place.
  if (control && control->fCommand) {
    if (fCommand) fCommand->RemoveListener(this);
    JoinCommand(control->fCommand);
  }
}

void VControl::EnsureCommandValue() {
  if (fCommand && fCommand->IsValueNull()) fCommand->SetLong(this, 0, kRedrawLater);
}

// A value of another kind is replaced by its number, a missing one by 0. The control is passed as
// sender, so for a command outside any group it is not refreshed by its own change.
void VControl::EnsureLongValue() {
  if (!fCommand) return;
  const VValueSingle* value = fCommand->GetValue();
  if (value && value->GetValueKind() == kKindLong) return;
  fCommand->SetLong(this, value ? value->GetLong() : 0, kRedrawLater);
}

bool VControl::IsMouseInside() const {
  int32_t x = 0;
  int32_t y = 0;
  GetMouseLocation(&x, &y);
  return x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight();
}

void VControl::GetValueText(VString& text) {
  // Reading the text can change the command: one without a value is first given 0.
  EnsureCommandValue();
  if (fCommand && !fCommand->IsValueNull()) {
    fCommand->GetValueText(text);
    return;
  }
  text.Empty();
}

void VControl::Refresh(int16_t mode) {
  // Set even when the control is hidden and nothing is redrawn, so that TakeValueChanged still
  // reports the change later.
  fValueChanged = true;
  if (GetVisibleFlag() && IsShown() && !IsHidden()) Invalidate(mode);
}

void VControl::SetCommandEnabled(bool enabled, int16_t mode) {
  if (enabled == fCommandEnabled) return;
  fCommandEnabled = enabled;
  if (GetVisibleFlag() && !IsHidden()) Invalidate(mode);
}
