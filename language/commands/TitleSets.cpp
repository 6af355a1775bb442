// The titles live in the two display lists: the first holds the titles the user sees, the second
// the titles given with the star form (names of the language). A table or subtable without an entry
// shows its structure names in number order.
#include "language/commands/TitleSets.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "language/commands/CommandHostServices.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DisplayLists.h"
#include "language/commands/DatabaseAccess.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbMemory.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VariableReferences.h"
#include "toolbox/system/ToolboxStrings.h"

namespace {

enum : int16_t {
  kCmdSetTableTitles = 601,
  kCmdSetFieldTitles = 602,
  kCmdGetTableTitles = 803,
  kCmdGetFieldTitles = 804,
};
enum : int16_t {
  kErrorInvalidTitle = 36,
  kErrorWrongArrayKind = 52,
  kErrorOutOfRange = 53,
};
constexpr int16_t kTitleLength = 31;
constexpr uint16_t kFlagInvisible = 0x0100;
constexpr int32_t kSubtableInvisibleByte = 50;
constexpr int32_t kPropertiesInvisibleByte = 12;

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void FieldStructureName(TbHandle d, int16_t f, unsigned char* name) {
  const char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1);
  name[0] = uint8_t(uint8_t(entry[0]) > 31 ? 31 : entry[0]);
  std::memcpy(name + 1, entry + 1, name[0]);
}

bool TableHidden(int16_t table) {
  TbHandle p = StructureProperties();
  int32_t at = kPropertiesTableEntries + kPropertiesTableEntrySize * table + kPropertiesInvisibleByte;
  return p && TbGetHandleSize(p) > at && (*p)[at] != 0;
}

bool FieldHidden(TbHandle d, int16_t f) {
  if (FieldType(d, f) == kFieldSubtable) return (*d)[kTableDescriptorHeadSize + kFieldEntrySize * (f - 1) + kSubtableInvisibleByte] != 0;
  return (uint16_t(FieldWord(d, f, kFieldEntryFlags)) & kFlagInvisible) != 0;
}

// The descriptor the field commands work on: a table's, or a subtable field's subtable (error 6 for
// another field); null after an error.
TbHandle TitledDescriptor(CommandCall& call) {
  const ValueReference& r = *ParamReference(call, 0);
  TbHandle d = DescriptorOf(r.field.table);
  if (!d || r.field.field == 0) return d;
  if (FieldType(d, r.field.field) != kFieldSubtable) {
    RaiseCommandError(kErrorNotSubtable, call);
    return nullptr;
  }
  return DescriptorSubtable(d, r.field.field);
}

// Parameters 2 and 3 (or 1 and 2) as a text array and a number array; false after error 52.
bool ReadArrays(CommandCall& call, int16_t first, LangValue& texts, LangValue& numbers) {
  VariableRef ref;
  MakeVariableRef(*ParamReference(call, int16_t(first - 1)), ref);
  GetReferencedVariable(ref, texts);
  MakeVariableRef(*ParamReference(call, first), ref);
  GetReferencedVariable(ref, numbers);
  bool ok = (texts.tag == kLangTextArray || texts.tag == kLangStringArray) &&
            (numbers.tag == kLangRealArray || numbers.tag == kLangIntegerArray || numbers.tag == kLangLongArray);
  if (!ok) RaiseCommandError(kErrorWrongArrayKind, call);
  return ok;
}

void ElementText(const LangValue& array, int32_t i, unsigned char* out) {
  out[0] = 0;
  const char* at = ArrayElementAddress(array, i);
  if (!at) return;
  if (array.tag == kLangStringArray) {
    int32_t n = uint8_t(at[0]);
    if (n >= ArrayElementSize(array)) n = ArrayElementSize(array) - 1;
    out[0] = uint8_t(n > 255 ? 255 : n);
    std::memcpy(out + 1, at + 1, out[0]);
    return;
  }
  LangTextElement e;
  std::memcpy(&e, at, sizeof e);
  int32_t n = e.text && e.length > 0 ? e.length : 0;
  if (n > TbGetHandleSize(e.text)) n = TbGetHandleSize(e.text);
  out[0] = uint8_t(n > 255 ? 255 : n);
  if (out[0]) std::memcpy(out + 1, *e.text, out[0]);
}

// The declaration read whole: numbers checked against the count first, names checked with the star
// form; false after an error.
bool ReadDeclaration(CommandCall& call, int16_t first, int16_t count, std::vector<FieldAliasSetting>& given, bool* star) {
  LangValue texts, numbers;
  if (!ReadArrays(call, first, texts, numbers)) return false;
  *star = IsStarParameter(call, int16_t(first + 2));
  for (int32_t i = 1; i <= texts.array.count; ++i) {
    int32_t number = GetNumericArrayElement(numbers, i);
    if (number < 1 || number > count) {
      RaiseCommandError(kErrorOutOfRange, call);
      return false;
    }
    unsigned char title[256];
    ElementText(texts, i, title);
    if (*star && !Installed<CommandHostServices>().isValidName(title)) {
      RaiseCommandError(kErrorInvalidTitle, call);
      return false;
    }
    TruncatePString(title, kTitleLength);
    FieldAliasSetting setting{};
    std::memcpy(setting.name, title, size_t(title[0]) + 1);
    setting.field = int16_t(number);
    given.push_back(setting);
  }
  return true;
}

// The star form fills the first list too while it has nothing.
void WriteBothLists(bool star, const std::function<void(bool second)>& write) {
  LockDisplayLists();
  if (star && !DisplayListExists(false)) write(false);
  write(star);
  UnlockDisplayLists();
}

// A table declaration replaces the list's tables: the tables it names keep or get their entries and
// their names, the others' entries go.
void WriteTableTitles(const std::vector<FieldAliasSetting>& given, bool second) {
  std::vector<int16_t>& order = DisplayListTableOrder(second);
  order.clear();
  for (const FieldAliasSetting& g : given) {
    TbHandle table = DescriptorOf(g.field);
    TbHandle entry = table ? FindOrAddTableAliasEntry(table, second) : nullptr;
    if (!entry) continue;
    std::memcpy(AliasEntryOf(entry)->name, g.name, sizeof g.name);
    MarkTableAliasEntry(table, second);
    order.push_back(g.field);
  }
  PurgeTableAliasEntries(second);
}

void WriteFieldTitles(TbHandle descriptor, const std::vector<FieldAliasSetting>& given, bool second) {
  if (TbHandle entry = FindOrAddTableAliasEntry(descriptor, second))
    SetTableAliasFields(entry, given.data(), given.empty() ? kAliasSetsNoFields : int16_t(given.size()));
}

const FieldAliasSetting* FieldSetting(const TableAliasEntry* e, int16_t field) {
  for (int16_t i = 0; i < e->fieldCount; ++i)
    if (e->fields[i].field == field) return &e->fields[i];
  return nullptr;
}

// The visible titles in the given order (number order when empty) into the two arrays; OK = 1.
void GetTitles(CommandCall& call, int16_t first, int16_t count, const std::vector<int16_t>& given,
               const std::function<bool(int16_t)>& hidden, const std::function<void(int16_t, unsigned char*)>& title) {
  std::vector<int16_t> order = given;
  if (order.empty())
    for (int16_t n = 1; n <= count; ++n) order.push_back(n);
  std::vector<int16_t> shown;
  for (int16_t n : order)
    if (n >= 1 && n <= count && !hidden(n)) shown.push_back(n);
  PrepareTextArrayParameter(call, first, int32_t(shown.size()));
  LangValue numbers;
  if (PendingRuntimeError() != 0 || PrepareNumericArrayParameter(call, int16_t(first + 1), int32_t(shown.size()), numbers))
    return;
  for (size_t i = 0; i < shown.size(); ++i) {
    unsigned char text[256];
    title(shown[i], text);
    SetFetchedTextArrayElement(int32_t(i + 1), text);
    SetNumericArrayElement(numbers, int32_t(i + 1), shown[i]);
  }
  StoreTextArrayParameter(call, first);
  StoreNumericArrayParameter(call, int16_t(first + 1), numbers);
  SetOK(true);
}

void CmdSetTableTitles(CommandCall& call) {
  std::vector<FieldAliasSetting> given;
  bool star = false;
  if (ReadDeclaration(call, 1, TableCountOfStructure(), given, &star))
    WriteBothLists(star, [&](bool second) { WriteTableTitles(given, second); });
}

void CmdSetFieldTitles(CommandCall& call) {
  TbHandle d = TitledDescriptor(call);
  std::vector<FieldAliasSetting> given;
  bool star = false;
  if (d && ReadDeclaration(call, 2, DescriptorFieldCount(d), given, &star))
    WriteBothLists(star, [&](bool second) { WriteFieldTitles(d, given, second); });
}

void CmdGetTableTitles(CommandCall& call) {
  const bool second = IsStarParameter(call, 3);
  GetTitles(call, 1, TableCountOfStructure(), DisplayListTableOrder(second), TableHidden,
            [second](int16_t t, unsigned char* name) { GetTableDisplayName(t, name, second); });
}

void CmdGetFieldTitles(CommandCall& call) {
  SetOK(false);
  TbHandle d = TitledDescriptor(call);
  if (!d) return;
  const bool second = IsStarParameter(call, 4);
  const std::vector<int16_t> order = TitledFields(d, second).value_or(std::vector<int16_t>{});
  GetTitles(
      call, 2, DescriptorFieldCount(d), order, [d](int16_t f) { return FieldHidden(d, f); },
      [d, second, titled = !order.empty()](int16_t f, unsigned char* name) {
        if (titled) GetDescriptorFieldDisplayName(d, f, name, second);
        else FieldStructureName(d, f, name);
      });
}

}  // namespace

void RegisterTitleSetCommands() {
  RegisterCommandRoutine(kCmdSetTableTitles, CmdSetTableTitles);
  RegisterCommandRoutine(kCmdSetFieldTitles, CmdSetFieldTitles);
  RegisterCommandRoutine(kCmdGetTableTitles, CmdGetTableTitles);
  RegisterCommandRoutine(kCmdGetFieldTitles, CmdGetFieldTitles);
}

void GetTableDisplayName(int16_t table, unsigned char* name, bool second) {
  name[0] = 0;
  if (table < 1) return;
  TbHandle entry = FindTableAliasEntry(DescriptorOf(table), second);
  if (entry && AliasEntryOf(entry)->name[0] != 0) {
    const unsigned char* given = AliasEntryOf(entry)->name;
    name[0] = uint8_t(std::min<int>(given[0], kTitleLength));
    std::memcpy(name + 1, given + 1, name[0]);
    return;
  }
  StructureTableName(table, name);
  TruncatePString(name, kTitleLength);
}

void GetFieldDisplayName(int16_t table, int16_t field, unsigned char* name, bool second) {
  GetDescriptorFieldDisplayName(table >= 1 ? DescriptorOf(table) : nullptr, field, name, second);
}

void GetDescriptorFieldDisplayName(TbHandle d, int16_t field, unsigned char* name, bool second) {
  name[0] = 0;
  if (!d || field < 1 || field > DescriptorFieldCount(d)) return;
  TbHandle entry = FindTableAliasEntry(d, second);
  if (!entry || AliasEntryOf(entry)->fieldCount <= 0) {
    FieldStructureName(d, field, name);
    return;
  }
  const FieldAliasSetting* setting = FieldSetting(AliasEntryOf(entry), field);
  if (!setting) return;
  name[0] = uint8_t(std::min<int>(setting->name[0], kTitleLength));
  std::memcpy(name + 1, setting->name + 1, name[0]);
}

std::optional<std::vector<int16_t>> TitledFields(TbHandle descriptor, bool second) {
  TbHandle entry = FindTableAliasEntry(descriptor, second);
  if (!entry || AliasEntryOf(entry)->fieldCount <= 0) return std::nullopt;
  std::vector<int16_t> fields;
  for (int16_t i = 0; i < AliasEntryOf(entry)->fieldCount; ++i) fields.push_back(AliasEntryOf(entry)->fields[i].field);
  return fields;
}

TitleEntry DescriptorTitleEntry(TbHandle descriptor, bool second) {
  if (!DisplayListExists(second)) return TitleEntry::kNoTitles;
  TbHandle entry = FindTableAliasEntry(descriptor, second);
  if (!entry) return TitleEntry::kNone;
  return AliasEntryOf(entry)->fieldCount > 0 ? TitleEntry::kWithFields : TitleEntry::kWithoutFields;
}

bool IsFieldInvisible(TbHandle descriptor, int16_t field) { return FieldHidden(descriptor, field); }
