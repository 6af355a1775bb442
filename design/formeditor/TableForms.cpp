/*
 * Turns the form list held with a table's descriptor into TableFormEntry values, and one such
 * value back into its 270 stored bytes. TableForms checks the table number and DescriptorForms
 * takes a descriptor directly; both end in one list reader, which takes the head and then hands
 * each entry to ReadTableFormEntry. The lists returned are copies, so changing them leaves the
 * descriptor as it was. TableInputForm builds on TableForms to choose one form outside the trash.
 */
#include "design/formeditor/TableForms.h"

#include <algorithm>
#include <cstring>

#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kLongestFormName = 31;

// Copied rather than read through an int16_t pointer, so `at` may be odd and no alignment is
// needed. The bytes are taken in host order, and the caller answers for the range.
int16_t Word(const uint8_t* bytes, int32_t at) {
  int16_t value;
  std::memcpy(&value, bytes + at, 2);
  return value;
}

void PutWord(uint8_t* bytes, int32_t at, int16_t value) { std::memcpy(bytes + at, &value, 2); }

// The form list of a table's or a subtable's descriptor with its entries and the two default
// positions of its head (from 1; 0 none); false when there is none.
struct FormListHead {
  int16_t input = 0, output = 0;
};

// Both results are reset first, so a false return leaves an empty list and positions of 0. A list
// with a full head but no entries still returns true.
bool ReadDescriptorFormList(TbHandle descriptor, FormListHead* head, std::vector<TableFormEntry>* forms) {
  forms->clear();
  *head = FormListHead{};
  if (!descriptor || !*descriptor) return false;
  TbHandle list = TableFormList(descriptor);
  const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
  // A missing list counts as size 0 and leaves here too, before its head is read.
  if (size < kFormListHeadSize) return false;
  // Taken before the block's address, because `bytes` points straight into the block until the
  // loop ends.
  HandleStateSaver lock(list);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
  const int32_t count = Word(bytes, 0);
  head->input = Word(bytes, kFormListInputPosition);
  head->output = Word(bytes, kFormListOutputPosition);
  // Whole entries that fit behind the head: 546 bytes hold (546 - 6) / 270 = 2, so a stored count
  // of 5 still reads 2. A negative count reserves nothing and reads none.
  const int32_t held = (size - kFormListHeadSize) / kFormListEntrySize;
  forms->reserve(size_t(std::clamp(count, 0, held)));
  for (int32_t i = 0; i < count && i < held; ++i) {
    TableFormEntry form;
    ReadTableFormEntry(bytes + kFormListHeadSize + int64_t(i) * kFormListEntrySize, kFormListEntrySize, &form);
    forms->push_back(std::move(form));
  }
  return true;
}

bool ReadFormList(int16_t table, FormListHead* head, std::vector<TableFormEntry>* forms) {
  forms->clear();
  *head = FormListHead{};
  // Table numbers start at 1; one out of range never reaches TableDescriptor.
  if (table < 1 || table > DescriptorTableCount()) return false;
  return ReadDescriptorFormList(TableDescriptor(table), head, forms);
}

// A position of the head as an index into the entries read, -1 for none or one outside them.
int32_t EntryIndex(int16_t position, const std::vector<TableFormEntry>& forms) {
  return position >= 1 && size_t(position) <= forms.size() ? position - 1 : -1;
}

}  // namespace

std::vector<TableFormEntry> DescriptorForms(TbHandle descriptor) {
  std::vector<TableFormEntry> forms;
  FormListHead head;
  ReadDescriptorFormList(descriptor, &head, &forms);
  return forms;
}

// The entry is reset before the size check, so after a false return it holds the defaults and not
// its earlier values.
bool ReadTableFormEntry(const uint8_t* bytes, int64_t size, TableFormEntry* entry) {
  *entry = TableFormEntry{};
  if (!bytes || size < kFormListEntrySize) return false;
  // The cut keeps the copy inside the 32-byte name field; a larger length byte would run into the
  // form number at offset 32.
  const uint8_t length = std::min<uint8_t>(bytes[kFormEntryName], kLongestFormName);
  entry->name.assign(reinterpret_cast<const char*>(bytes + kFormEntryName + 1), length);
  entry->formNumber = Word(bytes, kFormEntryNumber);
  entry->printSettings = Word(bytes, kFormEntryPrintSettings);
  entry->methodNumber = Word(bytes, kFormEntryMethod);
  // In a list, entry i has this number at 48 + 270 * i, which is no multiple of 4 when i is odd,
  // hence the copy.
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
  // A stored 0 becomes 1 and 14 becomes 10. Ten breaks from marker 3 and ten extra headers from
  // marker 13 just fill the 23 markers.
  entry->breakCount = std::clamp<int16_t>(Word(bytes, kFormEntryBreakCount), 1, kMostBreakMarkers);
  entry->headerCount = std::clamp<int16_t>(Word(bytes, kFormEntryHeaderCount), 0, kMostHeaderMarkers);
  for (int32_t i = 0; i < kFormMarkerCount; ++i) entry->markers[size_t(i)] = Word(bytes, kFormEntryMarkers + 2 * i);
  entry->automaticOrder = bytes[kFormEntryAutomaticOrder];
  return true;
}

// The counterpart of ReadTableFormEntry, using the same offsets; a field added to one must be
// added to the other. The counts go out as the entry holds them, since only reading brings them
// into range.
void WriteTableFormEntry(const TableFormEntry& entry, uint8_t (&bytes)[kFormListEntrySize]) {
  // Clears what no field below covers: the bytes behind the name, 36 to 39, 59 and 258 to 268.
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

std::vector<TableFormEntry> TableForms(int16_t table, int32_t* input, int32_t* output) {
  std::vector<TableFormEntry> forms;
  FormListHead head;
  // The result can be ignored: on failure the head is 0 and the list empty, so both indexes come
  // out as -1.
  ReadFormList(table, &head, &forms);
  if (input) *input = EntryIndex(head.input, forms);
  if (output) *output = EntryIndex(head.output, forms);
  return forms;
}

// If the head names entry 2 and that one is in the trash, the search restarts at the first entry.
// `form` is left untouched when false is returned.
bool TableInputForm(int16_t table, TableFormEntry* form) {
  int32_t input = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, &input);
  if (input >= 0 && !forms[size_t(input)].InTrash()) {
    *form = forms[size_t(input)];
    return true;
  }
  for (const TableFormEntry& entry : forms)
    if (!entry.InTrash()) {
      *form = entry;
      return true;
    }
  return false;
}
