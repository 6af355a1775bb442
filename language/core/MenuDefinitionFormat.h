// MenuDefinitionFormat: the byte layout of the structure's menu bars as the menu editor writes them,
// in host order once read: the bar index ('LIBA' 0: a count, then one 'BAQ9' number a bar), a bar
// ('BAQ9': a 12-byte head whose first word counts its menus, then 6 bytes a menu, its 'MENQ' number
// first) and a menu ('MENQ': a 24-byte head, the item count then the title from byte 2; 86 bytes an
// item, its flags word followed by its modifier flags byte). The shell builds the runtime menus from it; the server's demo writes one.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kMenuBarIndexType = TbFourCC("LIBA");
constexpr TbTypeCode kBarDefinitionType = TbFourCC("BAQ9");
constexpr TbTypeCode kMenuDefinitionType = TbFourCC("MENQ");
constexpr int32_t kBarHeadBytes = 12, kBarEntryBytes = 6;
constexpr int32_t kMenuHeadBytes = 24, kMenuItemBytes = 86, kMenuTitleAt = 2, kMenuTitleBytes = 16;
enum : int32_t {
  kItemTextAt = 0,
  kItemMethodAt = 32,
  kItemFlagsAt = 64,
  kItemModifiersAt = 66,  // the modifier flags byte
  kItemShortcutAt = 68,
  kItemMarkAt = 69,
  kItemIconAt = 70,    // the picture of the item's toolbar button, 0 for none
  kItemGroupAt = 72,
  kItemActionAt = 74,  // the standard action, for an item that names no method
};
enum : uint16_t {
  kItemNewProcess = 1u << 0,
  kItemChecked = 1u << 7,
  kItemEnabled = 1u << 8,
  kItemSeparator = 1u << 9,
  kItemHasShortcut = 1u << 10,
};
// The modifier flags byte: the shortcut's first modifier flag (the command key), then Shift, Alt and
// Ctrl, which the item's shortcut asks for besides it.
enum : uint8_t {
  kItemCommandModifier = 1u << 7,
  kItemShiftModifier = 1u << 0,
  kItemOptionModifier = 1u << 1,
  kItemControlModifier = 1u << 2,
};
