#include "design/formeditor/TableForms.h"

#include <algorithm>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kLongestFormName = 31;

TbHandle FormListOf(TbHandle descriptor) {
  if (TbHandle loaded = DescriptorFieldList(descriptor)) return loaded;
  if (TbGetHandleSize(descriptor) < kTableDescriptorHeadSize) return nullptr;
  int16_t number;
  std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
  return GetPseudoResource(kTableFormListType, number, false);
}

int16_t Word(const uint8_t* bytes, int32_t at) {
  int16_t value;
  std::memcpy(&value, bytes + at, 2);
  return value;
}

void PutWord(uint8_t* bytes, int32_t at, int16_t value) { std::memcpy(bytes + at, &value, 2); }

// The form list of a table's or a subtable's descriptor with its head and entries; false when
// there is none.
bool ReadDescriptorFormList(TbHandle descriptor, int16_t* inputPosition, std::vector<TableFormEntry>* forms) {
  forms->clear();
  *inputPosition = 0;
  if (!descriptor || !*descriptor) return false;
  TbHandle list = FormListOf(descriptor);
  const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
  if (size < kFormListHeadSize) return false;
  HandleStateSaver lock(list);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
  const int32_t count = Word(bytes, 0);
  *inputPosition = Word(bytes, kFormListInputPosition);
  const int32_t held = (size - kFormListHeadSize) / kFormListEntrySize;
  for (int32_t i = 0; i < count && i < held; ++i) {
    TableFormEntry form;
    ReadTableFormEntry(bytes + kFormListHeadSize + int64_t(i) * kFormListEntrySize, kFormListEntrySize, &form);
    forms->push_back(std::move(form));
  }
  return true;
}

bool ReadFormList(int16_t table, int16_t* inputPosition, std::vector<TableFormEntry>* forms) {
  forms->clear();
  *inputPosition = 0;
  if (table < 1 || table > DescriptorTableCount()) return false;
  return ReadDescriptorFormList(TableDescriptor(table), inputPosition, forms);
}

}  // namespace

std::vector<TableFormEntry> DescriptorForms(TbHandle descriptor) {
  std::vector<TableFormEntry> forms;
  int16_t input = 0;
  ReadDescriptorFormList(descriptor, &input, &forms);
  return forms;
}

bool ReadTableFormEntry(const uint8_t* bytes, int64_t size, TableFormEntry* entry) {
  *entry = TableFormEntry{};
  if (!bytes || size < kFormListEntrySize) return false;
  const uint8_t length = std::min<uint8_t>(bytes[kFormEntryName], kLongestFormName);
  entry->name.assign(reinterpret_cast<const char*>(bytes + kFormEntryName + 1), length);
  entry->formNumber = Word(bytes, kFormEntryNumber);
  entry->printSettings = Word(bytes, kFormEntryPrintSettings);
  entry->methodNumber = Word(bytes, kFormEntryMethod);
  std::memcpy(&entry->helpNumber, bytes + kFormEntryHelpNumber, 4);
  entry->accessGroup = Word(bytes, kFormEntryAccessGroup);
  entry->ownerGroup = Word(bytes, kFormEntryOwnerGroup);
  entry->menuBar = Word(bytes, kFormEntryMenuBar);
  entry->formKind = Word(bytes, kFormEntryKind);
  entry->widthMarker = Word(bytes, kFormEntryWidthMarker);
  entry->rulerUnit = bytes[kFormEntryRulerUnit];
  entry->display = bytes[kFormEntryDisplay];
  entry->printingOption = bytes[kFormEntryPrintingOption];
  for (int32_t i = 0; i < kFormEntryWindowSettingCount; ++i)
    entry->windowSettings[size_t(i)] = Word(bytes, kFormEntryWindowSettings + 2 * i);
  std::memcpy(entry->printTemplate.data(), bytes + kFormEntryPrintTemplate, entry->printTemplate.size());
  entry->flags = bytes[kFormEntryFlags];
  entry->breakCount = std::clamp<int16_t>(Word(bytes, kFormEntryBreakCount), 1, kMostBreakMarkers);
  entry->headerCount = std::clamp<int16_t>(Word(bytes, kFormEntryHeaderCount), 0, kMostHeaderMarkers);
  for (int32_t i = 0; i < kFormMarkerCount; ++i) entry->markers[size_t(i)] = Word(bytes, kFormEntryMarkers + 2 * i);
  entry->automaticOrder = bytes[kFormEntryAutomaticOrder];
  return true;
}

void WriteTableFormEntry(const TableFormEntry& entry, uint8_t (&bytes)[kFormListEntrySize]) {
  std::memset(bytes, 0, sizeof bytes);
  const size_t length = std::min<size_t>(entry.name.size(), kLongestFormName);
  bytes[kFormEntryName] = uint8_t(length);
  std::memcpy(bytes + kFormEntryName + 1, entry.name.data(), length);
  PutWord(bytes, kFormEntryNumber, entry.formNumber);
  PutWord(bytes, kFormEntryPrintSettings, entry.printSettings);
  PutWord(bytes, kFormEntryMethod, entry.methodNumber);
  std::memcpy(bytes + kFormEntryHelpNumber, &entry.helpNumber, 4);
  PutWord(bytes, kFormEntryAccessGroup, entry.accessGroup);
  PutWord(bytes, kFormEntryOwnerGroup, entry.ownerGroup);
  PutWord(bytes, kFormEntryMenuBar, entry.menuBar);
  PutWord(bytes, kFormEntryKind, entry.formKind);
  PutWord(bytes, kFormEntryWidthMarker, entry.widthMarker);
  bytes[kFormEntryRulerUnit] = entry.rulerUnit;
  bytes[kFormEntryDisplay] = entry.display;
  bytes[kFormEntryPrintingOption] = entry.printingOption;
  for (int32_t i = 0; i < kFormEntryWindowSettingCount; ++i)
    PutWord(bytes, kFormEntryWindowSettings + 2 * i, entry.windowSettings[size_t(i)]);
  std::memcpy(bytes + kFormEntryPrintTemplate, entry.printTemplate.data(), entry.printTemplate.size());
  bytes[kFormEntryFlags] = entry.flags;
  PutWord(bytes, kFormEntryBreakCount, entry.breakCount);
  PutWord(bytes, kFormEntryHeaderCount, entry.headerCount);
  for (int32_t i = 0; i < kFormMarkerCount; ++i) PutWord(bytes, kFormEntryMarkers + 2 * i, entry.markers[size_t(i)]);
  bytes[kFormEntryAutomaticOrder] = entry.automaticOrder;
}

std::vector<TableFormEntry> TableForms(int16_t table) {
  std::vector<TableFormEntry> forms;
  int16_t input = 0;
  ReadFormList(table, &input, &forms);
  return forms;
}

bool TableInputForm(int16_t table, TableFormEntry* form) {
  std::vector<TableFormEntry> forms;
  int16_t input = 0;
  if (!ReadFormList(table, &input, &forms)) return false;
  if (input >= 1 && size_t(input) <= forms.size() && !forms[size_t(input - 1)].InTrash()) {
    *form = forms[size_t(input - 1)];
    return true;
  }
  for (const TableFormEntry& entry : forms)
    if (!entry.InTrash()) {
      *form = entry;
      return true;
    }
  return false;
}

void TableDefaultForms(int16_t table, int32_t* input, int32_t* output) {
  *input = *output = -1;
  if (table < 1 || table > DescriptorTableCount()) return;
  TbHandle descriptor = TableDescriptor(table);
  TbHandle list = descriptor && *descriptor ? FormListOf(descriptor) : nullptr;
  const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
  if (size < kFormListHeadSize) return;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
  const int32_t held = std::min<int32_t>(Word(bytes, 0), (size - kFormListHeadSize) / kFormListEntrySize);
  const int16_t in = Word(bytes, kFormListInputPosition), out = Word(bytes, kFormListOutputPosition);
  if (in >= 1 && in <= held) *input = in - 1;
  if (out >= 1 && out <= held) *output = out - 1;
}
