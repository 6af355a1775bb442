// Each step looks for what it changes and skips what it does not find; a value is removed from its
// old place only once it was written in the new one. The steps that rename old settings of the
// resource file into pseudo-resources are those whose new form this program reads.
#include "server/shell/StructureUpgrades.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/ServerLog.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

constexpr int16_t kSavingVersionId = 256;
// The allow list's entry that admits every address: "+", a zero byte, the pattern "*".
constexpr int16_t kAdmitAllWords[2] = {43, 10753};
constexpr int32_t kAllowEntryBytes = 34;
constexpr TbTypeCode kLinkKey = TbFourCC("WEDD");
constexpr TbTypeCode kToolbar = TbFourCC("TBar"), kDesignToolbar = TbFourCC("TBa2");
constexpr int16_t kOldToolbarId = 128, kToolbarId = -128;
constexpr TbTypeCode kWebSetting = TbFourCC("wsla");
constexpr TbTypeCode kMemory = TbFourCC("mem!");
constexpr TbTypeCode kBlackBox = TbFourCC("BBOX");
constexpr int16_t kBlackBoxList = 1012, kBlackBoxItem = 26;
constexpr TbTypeCode kMenu = TbFourCC("MENQ");
constexpr TbTypeCode kUsers = TbFourCC("PAQ9");
constexpr int32_t kUnkeyedUsersAbove = 32767;
constexpr TbTypeCode kMenuFlagsMark = TbFourCC("VLFG"), kMenuFlagsMark2 = TbFourCC("MNFG");
constexpr int16_t kMenuFlagsMarkId = -2;
constexpr uint16_t kMenuFlagsCleared = 64, kMenuFlagsCleared2 = 2 | 4 | 8 | 16 | 32;
constexpr int32_t kMenuHeadBytes = 24, kMenuItemBytes = 86, kItemFlagsAt = 64, kItemActionAt = 74;
constexpr int16_t kRenumberedList = 131, kFirstRenumbered = 19, kLastSingleStep = 24;

// An older enumeration: a 16-bit item count, a byte the list's settings take, then 34-byte items, each
// beginning with its text.
constexpr TbTypeCode kOldLayout = TbFourCC("LAYC");
constexpr int32_t kEnumerationSettingAt = 2, kEnumerationItemsAt = 4, kEnumerationItemBytes = 34;
constexpr int32_t kMostEnumerationText = 31, kMostEnumerationName = 80;

struct MemorySetting {
  int16_t id;
  int32_t fallback, lowest, highest;
};
// The cache's size and its first block; the lowest first block is where the program's image is loaded.
constexpr MemorySetting kClampedMemory[] = {{-2, 104857600, 16777216, 2097152000},
                                            {-3, 16777216, 4194304, 1073741824}};
constexpr std::pair<int16_t, int32_t> kMemoryDefaults[] = {{-8, 1}, {-5, 134217728}, {-6, 50}};

int16_t StructureResourceFile() { return gDatabase.structureResRef; }

TbHandle OldResource(TbTypeCode type, int16_t id) {
  const int16_t saved = TbCurResFile();
  TbUseResFile(StructureResourceFile());
  TbHandle h = TbGet1Resource(type, id);
  TbUseResFile(saved);
  return h;
}

void RemoveOldResource(TbHandle h) {
  const int16_t saved = TbCurResFile();
  TbUseResFile(StructureResourceFile());
  TbRemoveResource(h);
  TbDisposeHandle(h);
  TbUseResFile(saved);
}

void MoveLinkKey() {
  TbHandle old = OldResource(kLinkKey, 0);
  if (!old) return;
  if (WriteResourceValue(kLinkKey, -1, *old, TbGetHandleSize(old)) == 0) RemoveOldResource(old);
}

void CopyToolbarSetting() {
  TbHandle old = OldResource(kToolbar, kOldToolbarId);
  int32_t value = 1;
  if (old && TbGetHandleSize(old) >= 4) std::memcpy(&value, *old, 4);
  if (!old) return;
  WriteResourceValue(kToolbar, kToolbarId, &value, 4);
  WriteResourceValue(kDesignToolbar, kToolbarId, &value, 4);
}

void SetMemorySettings() {
  for (const MemorySetting& m : kClampedMemory) {
    const int64_t value = uint32_t(ReadPseudoResourceLong(kMemory, m.id, m.fallback));
    const int32_t clamped = int32_t(std::clamp<int64_t>(value, m.lowest, m.highest));
    WriteResourceValue(kMemory, m.id, &clamped, 4);
  }
  for (const auto& [id, value] : kMemoryDefaults) WriteResourceValue(kMemory, id, &value, 4);
  const int32_t on = 1;
  WriteResourceValue(kWebSetting, -1, &on, 4);
  WriteResourceValue(kWebSetting, -101, &on, 4);
}

void RemoveBlackBox() {
  TbHandle old = OldResource(kBlackBox, 0);
  if (!old) return;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*old);
  if (std::any_of(bytes, bytes + TbGetHandleSize(old), [](uint8_t b) { return b != 0; }))
    ShowListMessage(kBlackBoxList, kBlackBoxItem);
  RemoveOldResource(old);
}

// Users and groups stored without the key are combined with it, as the current form keeps them.
void KeyOldUsers() {
  for (int16_t id : {int16_t(0), int16_t(1)}) {
    TbHandle h = GetPseudoResource(kUsers, id, true);
    if (!h || TbGetHandleSize(h) <= kUnkeyedUsersAbove) continue;
    CombineWithUsersKey(reinterpret_cast<uint8_t*>(*h), size_t(TbGetHandleSize(h)));
    ChangedPseudoResource(h);
  }
}

// Every pseudo-resource of the type, by number (the list taken before any is removed).
std::vector<int16_t> PseudoResourceNumbers(TbTypeCode type) {
  int32_t count = 0;
  TbHandle ids = GetPseudoResourceIDs(type, &count);
  std::vector<int16_t> numbers;
  for (int32_t i = 0; ids && i < count && int64_t(i + 1) * 2 <= TbGetHandleSize(ids); ++i) {
    int16_t id = 0;
    std::memcpy(&id, *ids + 2 * i, 2);
    numbers.push_back(id);
  }
  if (ids) TbDisposeHandle(ids);
  return numbers;
}

// Each 'MENQ' of the structure passed to `change`, which answers whether it changed the menu; the
// changes are written with the next update of the structure.
template <typename Change>
void ForEachMenu(Change change) {
  for (const int16_t id : PseudoResourceNumbers(kMenu)) {
    TbHandle menu = GetPseudoResource(kMenu, id, true);
    if (!menu || TbGetHandleSize(menu) < kMenuHeadBytes) continue;
    int16_t items = 0;
    std::memcpy(&items, *menu, 2);
    const int64_t fit = (TbGetHandleSize(menu) - kMenuHeadBytes) / kMenuItemBytes;
    if (items < 0) items = 0;
    if (items > fit) items = int16_t(fit);
    if (change(reinterpret_cast<uint8_t*>(*menu) + kMenuHeadBytes, items)) ChangedPseudoResource(menu);
  }
}

// ":131,n" with n above 18 names the item the list's two inserted items moved it to.
bool RenumberText(uint8_t* text) {
  const std::string s(reinterpret_cast<const char*>(text + 1), std::min<uint8_t>(text[0], 31));
  const std::string prefix = ":" + std::to_string(kRenumberedList) + ",";
  if (s.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string digits = s.substr(prefix.size());
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 4) return false;
  const int n = std::atoi(digits.c_str());
  if (n < kFirstRenumbered) return false;
  const std::string renamed = prefix + std::to_string(n <= kLastSingleStep ? n + 1 : n + 2);
  if (renamed.size() > 31) return false;
  text[0] = uint8_t(renamed.size());
  std::memcpy(text + 1, renamed.data(), renamed.size());
  return true;
}

void ClearMenuFlags(TbTypeCode mark, uint16_t bits) {
  if (ReadPseudoResourceByte(mark, kMenuFlagsMarkId, 0) == 1) return;
  ForEachMenu([bits](uint8_t* items, int16_t count) {
    bool changed = false;
    for (int16_t i = 0; i < count; ++i) {
      uint8_t* item = items + int64_t(i) * kMenuItemBytes;
      uint16_t flags = 0;
      std::memcpy(&flags, item + kItemFlagsAt, 2);
      if (!(flags & bits)) continue;
      flags = uint16_t(flags & ~bits);
      std::memcpy(item + kItemFlagsAt, &flags, 2);
      changed = true;
    }
    return changed;
  });
  const uint8_t done = 1;
  WriteResourceValue(mark, kMenuFlagsMarkId, &done, 1);
}

// The enumeration's items as list items, each referenced by its position; false when the
// enumeration's count runs past its bytes (the items that fit are kept).
bool FillListFromEnumeration(TbHandle enumeration, HierList* list, ChoiceListHead* head) {
  const int64_t size = TbGetHandleSize(enumeration);
  if (size < kEnumerationItemsAt) return false;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*enumeration);
  int16_t count = 0;
  std::memcpy(&count, bytes, 2);
  head->editable = bytes[kEnumerationSettingAt] != 0;
  const int64_t fit = (size - kEnumerationItemsAt) / kEnumerationItemBytes;
  const int64_t items = std::min<int64_t>(std::max<int16_t>(count, 0), fit);
  for (int64_t i = 0; i < items; ++i) {
    const uint8_t* record = bytes + kEnumerationItemsAt + i * kEnumerationItemBytes;
    unsigned char text[kMostEnumerationText + 1];
    text[0] = uint8_t(std::min<int32_t>(record[0], kMostEnumerationText));
    std::memcpy(text + 1, record + 1, text[0]);
    HierItem item = AppendHierListTopItem(list, text, 0);
    if (!item) return false;
    auto* fields = reinterpret_cast<HierListItem*>(*item);
    fields->reference = int32_t(i + 1);
    fields->enterable = 1;  // the item came from an enumeration
  }
  return items == count;
}

}  // namespace

void ConvertEnumerations() {
  for (const int16_t number : PseudoResourceNumbers(kEnumerationType)) {
    if (FindChoiceListById(number) == 0) continue;
    TbHandle enumeration = GetPseudoResource(kEnumerationType, number, true);
    if (!enumeration) continue;
    HierList list;
    InitHierList(&list, false, 255);
    ChoiceListHead head;
    if (!FillListFromEnumeration(enumeration, &list, &head))
      LogServerLine("the enumeration " + std::to_string(number) + " was damaged: its readable items were kept");
    const bool stored = StoreListResource(number, &list, &head) == 0;
    DisposeHierList(&list);
    // The old form goes only once the list holds its items.
    if (stored && RemovePseudoResource(enumeration)) TbDisposeHandle(enumeration);
  }
}

void ConvertEnumerationResources() {
  for (const int16_t number : PseudoResourceNumbers(kOldLayout)) RemovePseudoResourceByID(kOldLayout, number, true);
  if (StructureResourceFile() <= 0) return;
  const int16_t saved = TbCurResFile();
  TbUseResFile(StructureResourceFile());
  for (int16_t i = TbCount1Resources(kEnumerationType); i >= 1; --i) {
    TbHandle resource = TbGet1IndResource(kEnumerationType, i);
    if (!resource) continue;
    int16_t number = 0;
    TbTypeCode type = 0;
    unsigned char name[256] = {0};
    TbGetResInfo(resource, &number, &type, name);
    if (name[0] > kMostEnumerationName) name[0] = kMostEnumerationName;
    const int16_t original = number;
    TbDetachResource(resource);
    int16_t index = 0;
    if (!AddEnumeration(resource, name, &number, &index)) {
      TbDisposeHandle(resource);
      continue;
    }
    // Removed from the resource file once the structure holds it.
    if (TbHandle old = TbGet1Resource(kEnumerationType, original); old && old != resource) {
      TbRemoveResource(old);
      TbDisposeHandle(old);
    }
  }
  TbUpdateResFile(StructureResourceFile());
  TbUseResFile(saved);
}

namespace {

// The version that saved the structure, 0 when it names none.
int16_t SavingVersion() {
  TbHandle saver = GetPseudoResource(kTypeSavingVersion, kSavingVersionId, true);
  if (!saver || TbGetHandleSize(saver) < 2) return 0;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*saver);
  return int16_t((bytes[0] << 8) | bytes[1]);
}

}  // namespace

bool StructureUpgraded() { return SavingVersion() >= kProgramVersion; }

bool StructureSavedByEarlierVersion() {
  const int16_t version = SavingVersion();
  return version > 0 && version < kProgramVersion;
}

void RenumberMenuReferences() {
  ForEachMenu([](uint8_t* items, int16_t count) {
    bool changed = false;
    for (int16_t i = 0; i < count; ++i) {
      uint8_t* item = items + int64_t(i) * kMenuItemBytes;
      changed = RenumberText(item) || changed;
      int16_t action = 0;
      std::memcpy(&action, item + kItemActionAt, 2);
      if (action < 0) {
        action = 0;
        std::memcpy(item + kItemActionAt, &action, 2);
        changed = true;
      }
    }
    return changed;
  });
}

void ClearMenuFlagsOnce() { ClearMenuFlags(kMenuFlagsMark, kMenuFlagsCleared); }
void ClearMenuFlagsOnce2() { ClearMenuFlags(kMenuFlagsMark2, kMenuFlagsCleared2); }

int16_t UpgradeStructureResources() {
  if (!StructureUpgraded()) {
    MoveLinkKey();
    CopyToolbarSetting();
    SetMemorySettings();
    RemoveBlackBox();
    if (StructureResourceFile() > 0) TbUpdateResFile(StructureResourceFile());
    RenumberMenuReferences();
    KeyOldUsers();
    ConvertEnumerationResources();
    ConvertEnumerations();
    // A list of allowed addresses is kept: the entry that admits everybody only stands in for none.
    if (!GetPseudoResource(kTypeAllowedAddresses, kAllowedAddressesId, true)) {
      uint8_t entry[kAllowEntryBytes] = {};
      std::memcpy(entry, kAdmitAllWords, sizeof kAdmitAllWords);
      WriteResourceValue(kTypeAllowedAddresses, kAllowedAddressesId, entry, kAllowEntryBytes);
    }
    // The renumbered menus, the keyed users and the version that saved the structure are written by
    // one update: a structure cut short of it is upgraded again from its old state.
    const uint8_t version[2] = {uint8_t(uint16_t(kProgramVersion) >> 8), uint8_t(kProgramVersion & 0xFF)};
    WriteResourceValue(kTypeSavingVersion, kSavingVersionId, version, 2);
  }
  ClearMenuFlagsOnce();
  ClearMenuFlagsOnce2();
  return UpdatePseudoResFile(gDatabase.structureRef) ? int16_t(0) : int16_t(PseudoResError);
}
