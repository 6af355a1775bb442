// VShortcut: a keyboard shortcut of the command manager: the command it runs, its key, the four
// modifier flags given when it is made and three further flags set after.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VShortcut : public VObject {
 public:
  VShortcut(int32_t command, uint8_t key, bool first, bool second, bool third, bool fourth);

  void SetShortcutModifiers(bool fifth, bool sixth, bool seventh);

  int32_t GetCommand() const { return fCommand; }
  uint8_t GetKey() const { return fKey; }
  // Modifier flag n (1 to 7) in the order the constructor and SetShortcutModifiers take them.
  bool HasModifier(int32_t n) const { return n >= 1 && n <= 7 && (fModifiers & (1u << (n - 1))) != 0; }

 private:
  int32_t fCommand;
  uint8_t fKey;
  uint8_t fModifiers = 0;
};
