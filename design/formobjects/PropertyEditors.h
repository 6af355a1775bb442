// PropertyEditors: the composite in-place editor of the property list's keyboard shortcut row: the
// row with a "..." button that asks for a new shortcut, enabled and disabled with it; and ShortcutText,
// how a shortcut value reads.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/views/VControl.h"

class VPainter;
class VPushButton;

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

// The shortcut of a value of the shortcut property, Mac Roman: the modifiers in the low half (0x100
// command, 0x800 option, 0x200 shift), the key's virtual key code in bits 24 to 31, its character in
// bits 16 to 23. Empty for 0.
std::string ShortcutText(int32_t value);
