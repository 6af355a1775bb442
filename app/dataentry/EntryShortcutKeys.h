// EntryShortcutKeys: the three keys of data entry (accept, cancel, add a subrecord). The database's
// own keys are 'KEYS' -1 of the structure; the program's 'KEYS' 1 gives the defaults. An entry reads
// them once per structure; a save of the keys hands them on at once.
#pragma once

#include <cstdint>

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
constexpr int kShortcutKeyWords = 6;

// The built-in keys, replaced by the program's and then by the structure's when present.
ShortcutKeys ReadShortcutKeys();
// The keys as stored: the key code and the character in one word (code high), then the modifiers,
// for each entry.
void ShortcutKeysFromWords(const uint16_t* words, ShortcutKeys* keys);
void ShortcutKeysToWords(const ShortcutKeys& keys, uint16_t* words);

// The keys data entry answers now, read from the open structure at the first use.
const ShortcutKeys& EntryShortcutKeys();
void SetEntryShortcutKeys(const ShortcutKeys& keys);
// Whether a key press (its character, key code and the event's modifiers) is that key: the same
// character or key code, with the same command, shift and option keys down; when asked, a key kept
// without modifiers is that key whatever modifiers are down (as Escape always cancelled).
bool IsShortcutKey(const ShortcutKey& key, uint8_t character, uint8_t keyCode, uint16_t modifiers,
                   bool anyModifiersWhenNone = false);
