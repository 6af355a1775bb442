// The two title sets are program-wide: the first holds the titles the user sees, the second the
// titles given with the star form (names of the language). A table or subtable without an entry
// shows its structure names in number order.
#include "language/commands/TitleSets.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "language/commands/CommandHostServices.h"
#include "language/commands/CommandSupport.h"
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

struct Titles {
  std::map<int16_t, std::string> titles;  // by table or field number
  std::vector<int16_t> order;             // empty: number order
};

struct TitleSet {
  bool exists = false;
  Titles tables;
  std::map<intptr_t, Titles> fields;  // by the descriptor of the table or subtable
};

TitleSet gSets[2];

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

// Writes the titles: numbers checked against the count first, names checked with the star form.
void SetTitles(CommandCall& call, int16_t first, int16_t count, Titles TitleSet::*select, intptr_t key) {
  LangValue texts, numbers;
  if (!ReadArrays(call, first, texts, numbers)) return;
  const bool star = IsStarParameter(call, int16_t(first + 2));
  std::vector<std::pair<int16_t, std::string>> given;
  for (int32_t i = 1; i <= texts.array.count; ++i) {
    int32_t number = GetNumericArrayElement(numbers, i);
    if (number < 1 || number > count) {
      RaiseCommandError(kErrorOutOfRange, call);
      return;
    }
    unsigned char title[256];
    ElementText(texts, i, title);
    if (star && !Installed<CommandHostServices>().isValidName(title)) {
      RaiseCommandError(kErrorInvalidTitle, call);
      return;
    }
    TruncatePString(title, kTitleLength);
    given.emplace_back(int16_t(number), Text(title));
  }
  auto write = [&](TitleSet& set) {
    set.exists = true;
    Titles& titles = select ? set.*select : set.fields[key];
    titles.order.clear();
    for (const auto& [number, title] : given) {
      titles.titles[number] = title;
      titles.order.push_back(number);
    }
  };
  if (star && !gSets[0].exists) write(gSets[0]);
  write(gSets[star ? 1 : 0]);
}

// The visible titles in the set's order (number order without one) into the two arrays; OK = 1.
void GetTitles(CommandCall& call, int16_t first, int16_t count, const Titles* titles, bool (*hidden)(int16_t, void*),
               void* context, void (*structureName)(int16_t, unsigned char*, void*)) {
  std::vector<int16_t> order;
  if (titles && !titles->order.empty()) order = titles->order;
  else
    for (int16_t n = 1; n <= count; ++n) order.push_back(n);
  std::vector<int16_t> shown;
  for (int16_t n : order)
    if (n >= 1 && n <= count && !hidden(n, context)) shown.push_back(n);
  PrepareTextArrayParameter(call, first, int32_t(shown.size()));
  LangValue numbers;
  if (PendingRuntimeError() != 0 || PrepareNumericArrayParameter(call, int16_t(first + 1), int32_t(shown.size()), numbers))
    return;
  for (size_t i = 0; i < shown.size(); ++i) {
    unsigned char title[256];
    auto found = titles ? titles->titles.find(shown[i]) : std::map<int16_t, std::string>::const_iterator{};
    if (titles && found != titles->titles.end()) {
      title[0] = uint8_t(found->second.size());
      std::memcpy(title + 1, found->second.data(), found->second.size());
    } else {
      structureName(shown[i], title, context);
    }
    SetFetchedTextArrayElement(int32_t(i + 1), title);
    SetNumericArrayElement(numbers, int32_t(i + 1), shown[i]);
  }
  StoreTextArrayParameter(call, first);
  StoreNumericArrayParameter(call, int16_t(first + 1), numbers);
  SetOK(true);
}

void CmdSetTableTitles(CommandCall& call) {
  SetTitles(call, 1, TableCountOfStructure(), &TitleSet::tables, 0);
}

void CmdSetFieldTitles(CommandCall& call) {
  TbHandle d = TitledDescriptor(call);
  if (d) SetTitles(call, 2, DescriptorFieldCount(d), nullptr, reinterpret_cast<intptr_t>(d));
}

void CmdGetTableTitles(CommandCall& call) {
  const TitleSet& set = gSets[IsStarParameter(call, 3) ? 1 : 0];
  GetTitles(
      call, 1, TableCountOfStructure(), set.exists ? &set.tables : nullptr,
      [](int16_t t, void*) { return TableHidden(t); }, nullptr,
      [](int16_t t, unsigned char* name, void*) { StructureTableName(t, name); });
}

void CmdGetFieldTitles(CommandCall& call) {
  SetOK(false);
  TbHandle d = TitledDescriptor(call);
  if (!d) return;
  const TitleSet& set = gSets[IsStarParameter(call, 4) ? 1 : 0];
  auto found = set.fields.find(reinterpret_cast<intptr_t>(d));
  GetTitles(
      call, 2, DescriptorFieldCount(d), found != set.fields.end() ? &found->second : nullptr,
      [](int16_t f, void* c) { return FieldHidden(static_cast<TbHandle>(c), f); }, d,
      [](int16_t f, unsigned char* name, void* c) { FieldStructureName(static_cast<TbHandle>(c), f, name); });
}

}  // namespace

void ForgetTitleSets() {
  gSets[0] = TitleSet{};
  gSets[1] = TitleSet{};
}

void RegisterTitleSetCommands() {
  RegisterCommandRoutine(kCmdSetTableTitles, CmdSetTableTitles);
  RegisterCommandRoutine(kCmdSetFieldTitles, CmdSetFieldTitles);
  RegisterCommandRoutine(kCmdGetTableTitles, CmdGetTableTitles);
  RegisterCommandRoutine(kCmdGetFieldTitles, CmdGetFieldTitles);
}

void GetTableDisplayName(int16_t table, unsigned char* name, bool second) {
  name[0] = 0;
  if (table < 1) return;
  const TitleSet& set = gSets[second ? 1 : 0];
  if (set.exists) {
    auto found = set.tables.titles.find(table);
    if (found != set.tables.titles.end() && !found->second.empty()) {
      name[0] = uint8_t(std::min<size_t>(found->second.size(), kTitleLength));
      std::memcpy(name + 1, found->second.data(), name[0]);
      return;
    }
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
  const TitleSet& set = gSets[second ? 1 : 0];
  auto titled = set.fields.find(reinterpret_cast<intptr_t>(d));
  if (titled == set.fields.end() || titled->second.order.empty()) {
    FieldStructureName(d, field, name);
    return;
  }
  auto found = titled->second.titles.find(field);
  if (found == titled->second.titles.end()) return;
  if (std::find(titled->second.order.begin(), titled->second.order.end(), field) == titled->second.order.end()) return;
  name[0] = uint8_t(std::min<size_t>(found->second.size(), kTitleLength));
  std::memcpy(name + 1, found->second.data(), name[0]);
}

std::optional<std::vector<int16_t>> TitledFields(TbHandle descriptor, bool second) {
  const TitleSet& set = gSets[second ? 1 : 0];
  auto titled = set.fields.find(reinterpret_cast<intptr_t>(descriptor));
  if (titled == set.fields.end() || titled->second.order.empty()) return std::nullopt;
  return titled->second.order;
}

TitleEntry DescriptorTitleEntry(TbHandle descriptor, bool second) {
  const TitleSet& set = gSets[second ? 1 : 0];
  if (!set.exists) return TitleEntry::kNoTitles;
  if (TitledFields(descriptor, second)) return TitleEntry::kWithFields;
  const int16_t table = DescriptorTableNumber(descriptor);
  return table > 0 && set.tables.titles.count(table) ? TitleEntry::kWithoutFields : TitleEntry::kNone;
}

bool IsFieldInvisible(TbHandle descriptor, int16_t field) { return FieldHidden(descriptor, field); }
