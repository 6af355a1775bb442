// ShortcutKeys: the page keeps the keys it read, so a capture or a modifier changed replaces only
// that entry.
#include "app/shell/ShortcutKeys.h"

#include <cstring>

#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kKeysType = TbFourCC("KEYS");
constexpr int16_t kStructureKeysId = -1;
constexpr uint16_t kModifierBits[4] = {256, 512, 2048, 4096};

struct PageKey {
  const char* keyVariable;
  const char* modifierPrefix;
  ShortcutKey ShortcutKeys::*key;
};
const PageKey kPageKeys[] = {{"keyaccept", "accmod", &ShortcutKeys::accept},
                             {"keycancel", "cmod", &ShortcutKeys::cancel},
                             {"keyaddsub", "addsubmod", &ShortcutKeys::addSubrecord}};

std::string ModifierName(const char* prefix, int n) { return prefix + std::to_string(n + 1); }

}  // namespace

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
  uint16_t w[kShortcutKeyWords];
  ShortcutKeysToWords(*keys, w);
  const int16_t error = WriteResourceData(kKeysType, kStructureKeysId, w, int32_t(sizeof w), true);
  if (error == 0) SetEntryShortcutKeys(*keys);
  return error;
}
