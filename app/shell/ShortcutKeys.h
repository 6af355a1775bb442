// ShortcutKeys: the three keys of data entry (accept, cancel, add a subrecord) as the database
// properties dialog edits them. The database's own keys are 'KEYS' -1 of the structure; the program's
// 'KEYS' 1 gives the defaults.
#pragma once

#include <cstdint>
#include <string>

struct DialogContext;

struct ShortcutKey {
  uint8_t character = 0;
  uint8_t keyCode = 0;
  uint16_t modifiers = 0;  // 256 command, 512 shift, 2048 option, 4096 control
};

// Kept in the order accept, cancel, add-subrecord; stored as add-subrecord, accept, cancel.
struct ShortcutKeys {
  ShortcutKey accept, cancel, addSubrecord;
};
constexpr uint16_t kShortcutModifierMask = 0x0B00;  // command, shift and option only

// The built-in keys, replaced by the program's and then by the structure's when present.
ShortcutKeys ReadShortcutKeys();
// The key as the page shows it.
std::string ShortcutKeyText(const ShortcutKey& key);

// Sets the page's key texts and modifier check boxes from the keys read.
void LoadShortcutKeys(DialogContext* c, ShortcutKeys* keys);
// Takes the modifier check boxes back into the keys and writes 'KEYS' -1: 0 or the resource error.
int16_t SaveShortcutKeys(DialogContext* c, ShortcutKeys* keys);
