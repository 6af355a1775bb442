// KeyboardSettings: the block comes from the engine side and is read as outside input: its counts
// are bounded by the blocks' sizes and every name by its field.
#include "toolbox/system/KeyboardSettings.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

template <typename Number>
Number ReadAt(const uint8_t* entry, int32_t offset) {
  Number value;
  std::memcpy(&value, entry + offset, sizeof value);
  return value;
}

void ReadName(const uint8_t* entry, int32_t offset, VString& name) {
  char16_t units[kKeyboardEntryNameUnits + 1];
  std::memcpy(units, entry + offset, kKeyboardEntryNameUnits * sizeof(char16_t));
  units[kKeyboardEntryNameUnits] = 0;
  name.FromUniCString(units);
}

}  // namespace

VKeyboardInfo::VKeyboardInfo(const VString& keyboardName, int32_t keyboardId, int32_t dialectCode,
                             const VString& dialectName, int16_t mappingMode)
    : fKeyboardId(keyboardId), fDialectCode(dialectCode), fMappingMode(mappingMode) {
  fKeyboardName.AssignString(keyboardName);
  fDialectName.AssignString(dialectName);
}

void VKeyboardSettingsV2::LoadFromObject(const VKeyboardSettings& settings) {
  fVersion = settings.fVersion;
  fSwitchingEnabled = settings.fSwitchingEnabled;
  fMappings.DeleteAll(false);
  for (int32_t i = 1; i <= settings.fMappings.GetCount(); ++i) {
    const VKeyboardInfo_old* item = settings.fMappings.GetNth(i);
    if (!item) continue;
    fMappings.InsertLast(new VKeyboardInfo(item->fKeyboardName, item->fKeyboardId, item->fDialectCode,
                                           item->fDialectName, item->fMappingMode));
  }
}

void VKeyboardSettingsV2::LoadFromBlock(TbHandle block) {
  if (!block || !*block || TbGetHandleSize(block) < int32_t(sizeof(KeyboardSettingsBlock))) return;
  KeyboardSettingsBlock head;
  std::memcpy(&head, *block, sizeof head);
  if (head.version < 1) return;
  fVersion = head.version;
  fSwitchingEnabled = head.switchingEnabled;
  fKeyboardSync = head.keyboardSync;
  if (!head.entries || !*head.entries || head.entrySize < kKeyboardEntrySize || head.mappingCount <= 0) return;
  HandleStateSaver locked(head.entries);
  const auto* entries = reinterpret_cast<const uint8_t*>(*head.entries);
  const int32_t count = std::min<int64_t>(head.mappingCount, TbGetHandleSize(head.entries) / head.entrySize);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* entry = entries + int64_t(i) * head.entrySize;
    VText keyboardName, dialectName;
    ReadName(entry, 0, keyboardName);
    ReadName(entry, kKeyboardEntryDialectNameAt, dialectName);
    fMappings.InsertLast(new VKeyboardInfo(keyboardName, ReadAt<int32_t>(entry, kKeyboardEntryIdAt),
                                           ReadAt<int32_t>(entry, kKeyboardEntryDialectCodeAt), dialectName,
                                           ReadAt<int16_t>(entry, kKeyboardEntryModeAt)));
  }
}
