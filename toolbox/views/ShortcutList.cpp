// ShortcutList: 'XKEY' resources into shortcut lists; the items are read as far as the data goes.
#include "toolbox/views/ShortcutList.h"

#include <cstring>

namespace {

constexpr TbTypeCode kTypeShortcuts = TbFourCC("XKEY");
constexpr int32_t kShortcutItemSize = 6;

}  // namespace

bool ReadShortcutList(VArrayListPtrOf<VShortcut*>& list, VResourceFile& file, int16_t id) {
  bool owned = false;
  TbHandle resource = file.GetResource(kTypeShortcuts, id, &owned);
  if (!resource) return false;
  list.DeleteAll(false);
  const auto* data = static_cast<const uint8_t*>(file.LockResourceData(resource));
  const int32_t size = file.GetResourceSize(resource);
  int16_t count = 0;
  if (data && size >= 2) std::memcpy(&count, data, 2);
  for (int32_t i = 0; i < count && 2 + (i + 1) * kShortcutItemSize <= size; ++i) {
    const uint8_t* item = data + 2 + i * kShortcutItemSize;
    int32_t command = 0;
    std::memcpy(&command, item, 4);
    const uint8_t modifiers = item[5];
    auto* shortcut = new VShortcut(command, item[4], modifiers & 0x80, modifiers & 0x40, modifiers & 0x20, modifiers & 0x10);
    shortcut->SetShortcutModifiers(modifiers & 0x08, modifiers & 0x04, modifiers & 0x02);
    list.Add(shortcut);
  }
  file.UnlockResourceData(resource);
  file.ReleaseResourceHandle(resource);
  return true;
}
