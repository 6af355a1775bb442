// KeyboardMappingSelectors: the keyboard manager's settings through the call-back: the mapping
// table read from the file (598), the settings object made from it (591), and the toolbox's own
// settings written back (592). The table is the block form the toolbox reads (KeyboardSettings.h):
// 64 bytes, its records in a block of their own at 1030 bytes each; the caller frees both (599).
#include <algorithm>
#include <cstring>
#include <memory>

#include "language/callback/KeyboardMappingServices.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/KeyboardSettings.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int32_t kTableBytes = 64;
constexpr int32_t kMostNameUnits = kKeyboardEntryNameUnits - 1;
constexpr int32_t kMostMappings = 0x7FFFFFFF / kKeyboardEntrySize;

bool NoFile(VKeyboardSettings*) { return false; }
void NoWrite(const VKeyboardSettingsV2&) {}

// The values the table has when the file leaves them out.
void TableDefaults(VKeyboardSettings& settings) {
  settings.fVersion = -1;
  settings.fSwitchingEnabled = 1;
  settings.fKeyboardSync = -1;
}

void PutName(uint8_t* entry, int32_t offset, const VString& name) {
  char16_t units[kKeyboardEntryNameUnits] = {};
  const int32_t n = name.ToUniChars(units, kMostNameUnits);
  units[std::clamp(n, 0, kMostNameUnits)] = 0;
  std::memcpy(entry + offset, units, sizeof units);
}

template <typename Number>
void PutAt(uint8_t* entry, int32_t offset, Number value) {
  std::memcpy(entry + offset, &value, sizeof value);
}

// The table; null when memory is short. A file not read gives no records and a record size of 0.
TbHandle MappingTable() {
  VKeyboardSettings settings;
  TableDefaults(settings);
  const bool read = Installed<KeyboardMappingServices>().read(&settings);
  TbHandle table = TbNewHandleClear(kTableBytes);
  if (!table) return nullptr;
  KeyboardSettingsBlock head{settings.fVersion, settings.fSwitchingEnabled, settings.fKeyboardSync, 0, 0, nullptr};
  if (read) {
    const int32_t count = std::min(settings.fMappings.GetCount(), kMostMappings);
    head.entrySize = kKeyboardEntrySize;
    head.mappingCount = count;
    head.entries = TbNewHandleClear(count * kKeyboardEntrySize);
    if (!head.entries) {
      TbDisposeHandle(table);
      return nullptr;
    }
    auto* entries = reinterpret_cast<uint8_t*>(*head.entries);
    for (int32_t i = 0; i < count; ++i) {
      const VKeyboardInfo_old* m = settings.fMappings.GetNth(i + 1);
      uint8_t* entry = entries + int64_t(i) * kKeyboardEntrySize;
      PutName(entry, 0, m->fKeyboardName);
      PutAt<int32_t>(entry, kKeyboardEntryIdAt, m->fKeyboardId);
      PutAt<int32_t>(entry, kKeyboardEntryDialectCodeAt, m->fDialectCode);
      PutName(entry, kKeyboardEntryDialectNameAt, m->fDialectName);
      PutAt<int16_t>(entry, kKeyboardEntryModeAt, m->fMappingMode);
    }
  }
  std::memcpy(*table, &head, sizeof head);
  return table;
}

void SelKeyboardGetMappingTable(int16_t, EngineBlock& block) {
  TbHandle table = MappingTable();
  block.handle = reinterpret_cast<intptr_t>(table);
  if (!table) block.error = kCallBackNoMemory;
}

// The settings object of the table's values: the version and the switching flag as read, the
// mappings with their names cut as the table cuts them; the synchronisation is not carried.
void SelKeyboardGetSettings(int16_t, EngineBlock& block) {
  auto settings = std::make_unique<VKeyboardSettings>();
  VKeyboardSettings read;
  TableDefaults(read);
  Installed<KeyboardMappingServices>().read(&read);
  settings->fVersion = read.fVersion;
  settings->fSwitchingEnabled = read.fSwitchingEnabled;
  for (int32_t i = 1; i <= read.fMappings.GetCount(); ++i) {
    const VKeyboardInfo_old* m = read.fMappings.GetNth(i);
    VText keyboardName, dialectName;
    keyboardName.AssignString(m->fKeyboardName);
    dialectName.AssignString(m->fDialectName);
    if (keyboardName.GetLength() > kMostNameUnits) keyboardName.Truncate(kMostNameUnits);
    if (dialectName.GetLength() > kMostNameUnits) dialectName.Truncate(kMostNameUnits);
    settings->fMappings.InsertLast(
        new VKeyboardInfo_old(keyboardName, m->fKeyboardId, m->fDialectCode, dialectName, m->fMappingMode));
  }
  block.handle = reinterpret_cast<intptr_t>(settings.release());
}

// Only the settings the toolbox's keyboard manager holds are written: any other address is refused
// before it is read.
void SelKeyboardSaveSettings(int16_t, EngineBlock& block) {
  if (!block.handle) return;
  const VKeyboardSettingsV2* held = gIntlManagerRoot ? gIntlManagerRoot->GetKeyboardManager().GetSettings() : nullptr;
  if (reinterpret_cast<const VKeyboardSettingsV2*>(block.handle) != held) {
    block.error = kBadParameterBlock;
    return;
  }
  Installed<KeyboardMappingServices>().write(*held);
}

const SelectorRow kRows[] = {
    {kSelKeyboardGetSettings, SelKeyboardGetSettings},
    {kSelKeyboardSaveSettings, SelKeyboardSaveSettings},
    {kSelKeyboardGetMappingTable, SelKeyboardGetMappingTable},
};

}  // namespace

template <>
const KeyboardMappingServices ServiceHook<KeyboardMappingServices>::kStandard = {.read = NoFile, .write = NoWrite};

std::span<const SelectorRow> KeyboardMappingSelectorRows() { return kRows; }
