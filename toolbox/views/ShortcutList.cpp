// ShortcutList: 'XKEY' resources into shortcut lists; the entries are read as far as the data goes,
// whatever the count claims.
#include "toolbox/views/ShortcutList.h"

#include <cstring>

namespace {

constexpr TbTypeCode kTypeShortcuts = TbFourCC("XKEY");
constexpr int32_t kShortcutEntrySize = 6;

enum : uint8_t {
  kFlagCtrl = 0x80,
  kFlagAlt = 0x40,
  kFlagShift = 0x20,
  kFlagValue = 0x10,
  kFlagCtrlMatters = 0x08,
  kFlagAltMatters = 0x04,
  kFlagShiftMatters = 0x02,
};

// The command is copied bytewise because an entry may lie at an unaligned address; it is taken in
// the machine's byte order. Flags 0x88, for example, give a shortcut with Ctrl whose Ctrl state
// matters.
VShortcut* ShortcutFromEntry(const uint8_t* entry) {
  int32_t command = 0;
  std::memcpy(&command, entry, 4);
  const uint8_t flags = entry[5];
  auto* shortcut = new VShortcut(command, entry[4], flags & kFlagCtrl, flags & kFlagAlt, flags & kFlagShift,
                                 (flags & kFlagValue) ? 1 : 0);
  if (!shortcut) return nullptr;
  // The bits are added to the modifiers the constructor set, which must survive.
  shortcut->SetModifiers(uint8_t(shortcut->GetModifiers() | ((flags & kFlagCtrlMatters) ? kKeyCommandMatters : 0) |
                                 ((flags & kFlagAltMatters) ? kKeyOptionMatters : 0) |
                                 ((flags & kFlagShiftMatters) ? kKeyShiftMatters : 0)));
  return shortcut;
}

}  // namespace

bool LoadShortcutList(VArrayListPtrOf<VShortcut*>& list, VResourceFile& file, int16_t number) {
  bool owned = false;
  TbHandle resource = file.GetResource(kTypeShortcuts, number, &owned);
  if (!resource) return false;
  list.DeleteAll(false);
  const auto* data = static_cast<const uint8_t*>(file.LockResourceData(resource));
  const int32_t size = file.GetResourceSize(resource);
  // Stays 0 when the data is too short to hold a count; the list then ends empty, yet the answer
  // is still true.
  int16_t count = 0;
  if (data && size >= 2) std::memcpy(&count, data, 2);
  // Entry i must end within the data: with 15 bytes, entries 0 and 1 end at 8 and 14, while a
  // third would need 20 and is left out.
  for (int32_t i = 0; i < count && 2 + int64_t(i + 1) * kShortcutEntrySize <= size; ++i)
    if (VShortcut* shortcut = ShortcutFromEntry(data + 2 + i * kShortcutEntrySize)) list.Add(shortcut);
  file.UnlockResourceData(resource);
  file.ReleaseResourceHandle(resource);
  return true;
}
