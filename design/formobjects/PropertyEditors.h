// PropertyEditors: the two composite in-place editors of the property list. KeySwitchEditor shows
// a keyboard shortcut's row with a "..." button that asks for a new shortcut; DropDownEditor is a
// drop-down of choices with a "..." button beside it that opens what edits those choices. Each
// enables and disables its parts together. ShortcutText is how a shortcut value reads.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/views/VControl.h"

class VPainter;
class VPushButton;
class VResourceFile;
class VTextDropDown;

constexpr int32_t kEditorButtonWidth = 16;

class KeySwitchEditor : public VControl {
 public:
  KeySwitchEditor(VFrame* parent, VPainter* painter, int32_t command, int32_t buttonCommand);
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void SetEnabled(bool enabled) override;
  void Draw(VPainter&) override {}
  VPushButton* Button() const { return fButton; }

 private:
  void Layout();
  VPushButton* fButton = nullptr;  // a child
};

class DropDownEditor : public VControl {
 public:
  // From the 'XDRE' description: the button's command, the drop-down's command and the number of the
  // drop-down's own description. Without it the editor has neither part.
  DropDownEditor(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t resource, int32_t property);
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void SetEnabled(bool enabled) override;
  void GetValueText(VString& text) override;
  VTextDropDown* DropDown() const { return fDropDown; }
  VPushButton* Button() const { return fButton; }

 private:
  void Layout();
  VTextDropDown* fDropDown = nullptr;  // children
  VPushButton* fButton = nullptr;
};

// The shortcut of a value of the shortcut property, Mac Roman: the modifiers in the low half (0x100
// command, 0x800 option, 0x200 shift), the key's virtual key code in bits 24 to 31, its character in
// bits 16 to 23. Empty for 0.
std::string ShortcutText(int32_t value);
