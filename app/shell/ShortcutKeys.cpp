// ShortcutKeys: each stored entry is two 16-bit words (the character in the high byte and the key
// code in the low one, then the modifiers), so the structure's word swapping keeps it whole.
#include "app/shell/ShortcutKeys.h"

#include <cstring>

#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kKeysType = TbFourCC("KEYS");
constexpr int16_t kProgramKeysId = 1, kStructureKeysId = -1;
constexpr int kStoredWords = 6;
constexpr uint16_t kModifierBits[4] = {256, 512, 2048, 4096};

struct PageKey {
  const char* keyVariable;
  const char* modifierPrefix;
  ShortcutKey ShortcutKeys::*key;
};
const PageKey kPageKeys[] = {{"keyaccept", "accmod", &ShortcutKeys::accept},
                             {"keycancel", "cmod", &ShortcutKeys::cancel},
                             {"keyaddsub", "addsubmod", &ShortcutKeys::addSubrecord}};

void FromWords(const uint16_t* w, ShortcutKeys* keys) {
  ShortcutKey* stored[3] = {&keys->addSubrecord, &keys->accept, &keys->cancel};
  for (int n = 0; n < 3; ++n) {
    stored[n]->character = uint8_t(w[2 * n] >> 8);
    stored[n]->keyCode = uint8_t(w[2 * n] & 0xFF);
    stored[n]->modifiers = w[2 * n + 1];
  }
}

void ToWords(const ShortcutKeys& keys, uint16_t* w) {
  const ShortcutKey* stored[3] = {&keys.addSubrecord, &keys.accept, &keys.cancel};
  for (int n = 0; n < 3; ++n) {
    w[2 * n] = uint16_t(stored[n]->character << 8 | stored[n]->keyCode);
    w[2 * n + 1] = stored[n]->modifiers;
  }
}

bool ReadProgramKeys(uint16_t* w) {
  TbHandle h = TbGetResource(kKeysType, kProgramKeysId);
  if (!h || !*h || TbGetHandleSize(h) < int32_t(kStoredWords * sizeof(uint16_t))) return false;
  HandleStateSaver lock(h);
  std::memcpy(w, *h, kStoredWords * sizeof(uint16_t));
  return true;
}

std::string ModifierName(const char* prefix, int n) { return prefix + std::to_string(n + 1); }

}  // namespace

ShortcutKeys ReadShortcutKeys() {
  ShortcutKeys keys;
  keys.addSubrecord = {'/', 0x2C, 0x0300};
  keys.accept = {3, 0x4C, 0};
  keys.cancel = {27, 0x35, 0};
  uint16_t w[kStoredWords];
  bool read = false;
  if (ReadProgramKeys(w)) {
    FromWords(w, &keys);
    read = true;
  }
  if (ReadResourceData(kKeysType, kStructureKeysId, w, int32_t(sizeof w), true) == 0) {
    FromWords(w, &keys);
    read = true;
  }
  if (read)
    for (ShortcutKey* k : {&keys.accept, &keys.cancel, &keys.addSubrecord}) k->modifiers &= kShortcutModifierMask;
  return keys;
}

std::string ShortcutKeyText(const ShortcutKey& key) {
  switch (key.character) {
    case 3: return "Enter";
    case 13: return "Return";
    case 27: return "Esc";
    case 9: return "Tab";
    case 8: return "Delete";
    case ' ': return "Space";
    default: break;
  }
  if (key.character > ' ' && key.character < 0x7F) return std::string(1, char(key.character));
  return "Key " + std::to_string(key.keyCode);
}

void LoadShortcutKeys(DialogContext* c, ShortcutKeys* keys) {
  *keys = ReadShortcutKeys();
  for (const PageKey& p : kPageKeys) {
    const ShortcutKey& key = keys->*p.key;
    unsigned char text[256];
    CopyCStringToPascal(ShortcutKeyText(key).c_str(), text);
    SetDialogVariableText(c, p.keyVariable, text);
    unsigned char name[64];
    CopyCStringToPascal(p.keyVariable, name);
    SetDialogObjectEnterable(c, name, false);
    for (int n = 0; n < 4; ++n)
      SetDialogVariableLong(c, ModifierName(p.modifierPrefix, n).c_str(), (key.modifiers & kModifierBits[n]) ? 1 : 0);
  }
}

int16_t SaveShortcutKeys(DialogContext* c, ShortcutKeys* keys) {
  for (const PageKey& p : kPageKeys) {
    ShortcutKey& key = keys->*p.key;
    key.modifiers = 0;
    for (int n = 0; n < 4; ++n)
      if (GetDialogVariableLong(c, ModifierName(p.modifierPrefix, n).c_str()) != 0) key.modifiers |= kModifierBits[n];
  }
  uint16_t w[kStoredWords];
  ToWords(*keys, w);
  return WriteResourceData(kKeysType, kStructureKeysId, w, int32_t(sizeof w), true);
}
