// VShortcut: a keystroke bound to a command number, as the shortcut lists of panels and windows
// keep it, with the value its owner gives it; and the texts a menu shows for it.
#pragma once

#include <cstdint>

#include "toolbox/views/VKeySwitch.h"

class VString;

constexpr int16_t kKeyNamesList = 9000;  // 2 Ctrl, 3 Alt, 4 Shift, then the keys' names

class VShortcut : public VKeySwitch {
 public:
  VShortcut(int32_t command, int16_t keyType, bool commandKey, bool option, bool shift, int32_t value);

  // After those of VKeySwitch.
  virtual void GetShortcutText(VString& text) const;  // "Ctrl+Shift+F5"

  bool SameCommand(const VShortcut& other) const { return fCommand == other.fCommand; }
  void GetKeyText(VString& text) const;  // the key's name, or the key as one character

  int32_t GetCommand() const { return fCommand; }
  int32_t GetValue() const { return fValue; }

 private:
  int32_t fCommand;
  int32_t fValue;
};
