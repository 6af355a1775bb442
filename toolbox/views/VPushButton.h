// VPushButton: the view toolbox's button, a control drawn as a look element with an optional icon
// and text. It works momentarily (the command goes out when the mouse is released inside), with
// auto-repeat (at once, then again while the mouse stays pressed), as a toggle (each click
// switches the command's value between 0 and 1) or in a group, whose group command holds the
// command number of the one selected button. The command's value is 0 off, 1 on, 2 mixed.
#pragma once

#include <cstdint>

#include "toolbox/views/VControl.h"

class VIcon;
class VPainter;
class VResourceFile;

class VPushButton : public VControl {
 public:
  explicit VPushButton(VFrame* parent);
  // Owns the icon; the size holds the icon and the text.
  VPushButton(VFrame* parent, VPainter* painter, VIcon* icon, const VString* text, int32_t commandNumber);
  // From an 'XBUT' template (and its 'XIC#' icon list).
  VPushButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);
  ~VPushButton() override;

  void SetDefault(bool isDefault);
  bool IsDefault() const { return fDefault; }
  void SetAutoRepeat(bool autoRepeat) { fAutoRepeat = autoRepeat; }
  bool IsAutoRepeat() const { return fAutoRepeat; }
  void SetToggle(bool toggle) { fToggle = toggle; }
  bool IsToggle() const { return fToggle; }
  bool IsBorderless() const { return fBorderless; }
  void SetToolbarStyle(bool toolbarStyle) { fToolbarStyle = toolbarStyle; }
  bool IsHot() const { return fHot; }
  bool HasGroupCommand() const { return fGroupCommand != nullptr; }
  int32_t GetGroupCommandNumber() const;
  void SetPreviousInGroup(VPushButton* button) { fPrevious = button; }
  void SetNextInGroup(VPushButton* button) { fNext = button; }
  // Joins the group command (the toolbar calls it for each button of a group, in order); the first
  // button to join a command without a value starts selected. 0 leaves the group.
  void SetGroupCommand(int32_t number);
  void ForgetCommand(VCommand* command) override;

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  void AdjustCursor(VClic& clic) override;
  void MouseLeft() override;
  int32_t GetCursorIdAt(const VPoint&) override { return 0; }
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  void EnsureCommandValue() override;

  // After those of VControl.
  virtual bool TrackPress();
  virtual bool TrackGroup();
  virtual bool TrackToggle();

 private:
  void SetTrackedValue(int32_t value);  // in the value itself, nobody told
  VPushButton* FirstInGroup();
  void DeleteIcons();

  VCommand* fGroupCommand = nullptr;
  VPushButton* fPrevious = nullptr;
  VPushButton* fNext = nullptr;
  VIcon* fIcon = nullptr;
  bool fOwnsIcons = false;
  bool fDefault = false;
  bool fAutoRepeat = false;
  bool fToggle = false;
  bool fBorderless = false;
  bool fHot = false;
  bool fPressedWhileOn = false;
  bool fToolbarStyle = false;
  VIcon* fPressedIcon = nullptr;
  VIcon* fSelectedIcon = nullptr;
  VIcon* fDisabledIcon = nullptr;
};
