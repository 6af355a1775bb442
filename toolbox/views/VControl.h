// VControl: the base of the view toolbox's controls. A control is a view bound by number to a
// VCommand, which holds the value it shows and edits and its enabled state; working the control
// changes the command and sends the command's number up the frame chain. The command tells every
// other control bound to it of the change. Every control also shows its command's name and
// shortcut as a help tip when the mouse rests over it.
#pragma once

#include <cstdint>

#include "toolbox/views/VView.h"

class VCommand;

enum : uint8_t {  // the help-tip states
  kTipIdle = 0,
  kTipWaiting = 1,
  kTipShown = 2,
  kTipSpent = 3,
  kTipsOff = 255,
};

enum : uint8_t {  // the drawing modes; a higher mode draws nothing and Draw answers it less one
  kDrawNormal = 0,
  kDrawNeutral = 1,  // enabled, in the default state, without the command's value
};

class VControl : public VView {
 public:
  VControl(VFrame* parent, int32_t commandNumber);
  ~VControl() override;

  using VView::GetCommand;
  using VView::SetCommandEnabled;

  // Number 0 leaves the control unbound; a number nobody up the chain knows as well.
  void BindCommand(int32_t number);
  VCommand* GetCommand() const { return fCommand; }
  int32_t GetCommandNumber() const;
  void SetDrawMode(uint8_t mode) { fDrawMode = mode; }
  uint8_t GetDrawMode() const { return fDrawMode; }
  void SetTipsEnabled(bool enabled) { fTipState = enabled ? kTipIdle : kTipsOff; }
  bool AreTipsEnabled() const { return fTipState != kTipsOff; }
  uint8_t GetTipState() const { return fTipState; }
  bool IsCommandEnabled() const { return fCommand && fCommandEnabled; }
  // The value changed since the control last copied it into what it edits; clears the mark.
  bool TakeValueChanged();
  // The command goes away before the control: it is forgotten (and its listener list left alone).
  virtual void ForgetCommand(VCommand* command);

  void SetVisible(bool visible) override;
  bool MouseDown(VClic& clic) override;
  bool IsActive() const override;
  void Idle(bool mouseDown) override;
  void AdjustCursor(VClic& clic) override;
  void MouseMovedInside(VClic& clic) override;
  void MouseLeft() override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  bool IsControl() const override { return true; }

  // After those of VView.
  virtual void EnsureCommandValue();
  virtual void GetValueText(VString& text);
  virtual void Refresh(int16_t mode);
  virtual void SetCommandEnabled(bool enabled, int16_t mode);

 protected:
  // Sends the command's number up the chain with the control as sender, when bound and placed.
  void SendCommand(intptr_t parameter);
  // The command's value becomes a long: a new one converted from the old value when there is one.
  void EnsureLongValue();
  // The mouse lies in the control (its own coordinates, the right and bottom edges outside).
  bool IsMouseInside() const;
  void SpendTip() {
    if (fTipState != kTipsOff) fTipState = kTipSpent;
  }

 private:
  void JoinCommand(VCommand* command);

  VCommand* fCommand = nullptr;
  uint32_t fTipEntryTime = 0;
  uint8_t fTipState = kTipIdle;
  bool fValueChanged = false;
  bool fCommandEnabled = true;
  uint8_t fDrawMode = kDrawNormal;
};

// The control that a command's listener is, or null for any other frame.
VControl* AsControl(VFrame* frame);
