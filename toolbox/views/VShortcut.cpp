// VShortcut: the seven flags kept as the bits of one byte, flag 1 in the lowest.
#include "toolbox/views/VShortcut.h"

VShortcut::VShortcut(int32_t command, uint8_t key, bool first, bool second, bool third, bool fourth)
    : fCommand(command), fKey(key) {
  fModifiers = uint8_t((first ? 1 : 0) | (second ? 2 : 0) | (third ? 4 : 0) | (fourth ? 8 : 0));
}

void VShortcut::SetShortcutModifiers(bool fifth, bool sixth, bool seventh) {
  fModifiers = uint8_t((fModifiers & 0x0F) | (fifth ? 0x10 : 0) | (sixth ? 0x20 : 0) | (seventh ? 0x40 : 0));
}
