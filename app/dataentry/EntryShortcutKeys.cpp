// EntryShortcutKeys: each stored entry is two 16-bit words: the key as an event's message gives it
// (the key code in the high byte, the character in the low one), then the modifiers; so the
// structure's word swapping keeps it whole, and a new database's keys read as the server made them.
#include "app/dataentry/EntryShortcutKeys.h"

#include <cstring>
#include <optional>

#include "app/dataentry/DataEntryState.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kKeysType = TbFourCC("KEYS");
constexpr int16_t kProgramKeysId = 1, kStructureKeysId = -1;

bool ReadProgramKeys(uint16_t* w) {
  TbHandle h = TbGetResource(kKeysType, kProgramKeysId);
  if (!h || !*h || TbGetHandleSize(h) < int32_t(kShortcutKeyWords * sizeof(uint16_t))) return false;
  HandleStateSaver lock(h);
  std::memcpy(w, *h, kShortcutKeyWords * sizeof(uint16_t));
  return true;
}

}  // namespace

void ShortcutKeysFromWords(const uint16_t* w, ShortcutKeys* keys) {
  ShortcutKey* stored[3] = {&keys->addSubrecord, &keys->accept, &keys->cancel};
  for (int n = 0; n < 3; ++n) {
    stored[n]->character = uint8_t(w[2 * n] & 0xFF);
    stored[n]->keyCode = uint8_t(w[2 * n] >> 8);
    stored[n]->modifiers = w[2 * n + 1];
  }
}

void ShortcutKeysToWords(const ShortcutKeys& keys, uint16_t* w) {
  const ShortcutKey* stored[3] = {&keys.addSubrecord, &keys.accept, &keys.cancel};
  for (int n = 0; n < 3; ++n) {
    w[2 * n] = uint16_t(stored[n]->keyCode << 8 | stored[n]->character);
    w[2 * n + 1] = stored[n]->modifiers;
  }
}

ShortcutKeys ReadShortcutKeys() {
  ShortcutKeys keys;
  keys.addSubrecord = {'/', 0x2C, 0x0300};
  keys.accept = {3, 0x4C, 0};
  keys.cancel = {27, 0x35, 0};
  uint16_t w[kShortcutKeyWords];
  bool read = false;
  if (ReadProgramKeys(w)) {
    ShortcutKeysFromWords(w, &keys);
    read = true;
  }
  if (ReadResourceData(kKeysType, kStructureKeysId, w, int32_t(sizeof w), true) == 0) {
    ShortcutKeysFromWords(w, &keys);
    read = true;
  }
  if (read)
    for (ShortcutKey* k : {&keys.accept, &keys.cancel, &keys.addSubrecord}) k->modifiers &= kShortcutModifierMask;
  return keys;
}

const ShortcutKeys& EntryShortcutKeys() {
  DataEntryState& state = CurrentDataEntryState();
  // Another structure opened since brings its own keys.
  const int16_t structure = CurPseudoResFile();
  if (!state.shortcutKeysRead || state.shortcutKeysFile != structure) {
    state.shortcutKeys = ReadShortcutKeys();
    state.shortcutKeysRead = true;
    state.shortcutKeysFile = structure;
  }
  return state.shortcutKeys;
}

void SetEntryShortcutKeys(const ShortcutKeys& keys) {
  DataEntryState& state = CurrentDataEntryState();
  state.shortcutKeys = keys;
  state.shortcutKeysRead = true;
  state.shortcutKeysFile = CurPseudoResFile();
}

bool IsShortcutKey(const ShortcutKey& key, uint8_t character, uint8_t keyCode, uint16_t modifiers,
                   bool anyModifiersWhenNone) {
  const uint16_t wanted = key.modifiers & kShortcutModifierMask;
  if (!(anyModifiersWhenNone && wanted == 0) && (modifiers & kShortcutModifierMask) != wanted) return false;
  return (key.character != 0 && character == key.character) || (key.keyCode != 0 && keyCode == key.keyCode);
}
