/*
 * Writes a table's description and name into the structure's pseudo-resources, and builds records
 * in the packed form that the description lays out. DefineTable gives each field its offset by
 * adding up FixedFieldSize in field order and keeps the sum in the description's head, then
 * updates the table's name, the field counts and the field list. PackedRecord reads the offsets
 * and the sum back from the same handle, so the description must be complete before a record is
 * built on it.
 */
#include "server/shell/TableLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/Records.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/ServerShellCodes.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// A slot holds a length byte and up to 31 characters, for table names and field names alike.
constexpr int32_t kNameSlot = 32;
constexpr int32_t kEntryLength = 34;
constexpr int32_t kEntryOffset = 36;
constexpr int32_t kEntryRelatedField = 42;
constexpr int32_t kEntryChoiceList = 46;
constexpr int32_t kEntryOptions = 60;
constexpr int16_t kNonAlphaLength = 30;
constexpr int16_t kNewFieldOptions = 16384;
constexpr int32_t kHeadHasVariable = 8;
constexpr int32_t kHeadFixedSize = 22;
constexpr int32_t kHeadBox = 14;  // top, left, bottom, right
// A box shows its fields, up to this many, as the structure window lays a box out: under a title of
// 19 pixels, 14 more and a row of 21 per field in the window's own font.
constexpr int16_t kTallestGrowingBox = 20, kBoxTitleHeight = 19, kBoxRowHeight = 21;
constexpr int16_t kPackedVersion = 1;
constexpr int32_t kRealSize = 10;

// Fields count from 1: field 1 starts right after the head, and field 3 starts 132 bytes further
// on, at 66 bytes an entry.
int32_t EntryAt(int16_t field) { return kTableDescriptorHeadSize + kFieldEntrySize * (field - 1); }

void PutWord(uint8_t* at, int16_t v) { std::memcpy(at, &v, 2); }

bool IsVariable(uint8_t type) { return type == kFieldText || type == kFieldPicture || type == kFieldBlob; }

bool SetTableName(int16_t table, const char* name) {
  TbHandle names = GetPseudoResource(kTypeTableNames, 0, false);
  if (!names) return false;
  // Slots missing up to this table's are added and zeroed, so skipped tables read as empty names:
  // with 32 bytes held and table 3, the block grows to 96 and bytes 32 to 95 are cleared.
  if (TbGetHandleSize(names) < kNameSlot * table) {
    const int32_t had = TbGetHandleSize(names);
    TbSetHandleSize(names, kNameSlot * table);
    if (TbGetHandleSize(names) != kNameSlot * table) return false;
    std::memset(*names + had, 0, size_t(kNameSlot * table - had));
  }
  unsigned char* slot = reinterpret_cast<unsigned char*>(*names) + kNameSlot * (table - 1);
  // Cleared first, so that a shorter new name leaves no tail of the old one.
  std::memset(slot, 0, kNameSlot);
  SetPString(slot, std::string(name).substr(0, kNameSlot - 1));
  return ChangedPseudoResource(names);
}

}  // namespace

int32_t FixedFieldSize(uint8_t type) {
  switch (type) {
    case kFieldAlpha:
    case kFieldBoolean:
    case kFieldInteger:
      return 2;
    case kFieldReal:
      return kRealSize;
    case kFieldDate:
      return 6;
    case kFieldLong:
    case kFieldTime:
      return 4;
    case kFieldLong8:
    case kFieldSubtable:
      return 8;
    // Texts, pictures and BLOBs end here: they take no fixed bytes, so the field after one gets
    // the same offset.
    default:
      return 0;
  }
}

// When PseudoResError is returned, the description has already been rewritten in memory.
int16_t DefineTable(int16_t table, const char* name, TbHandle descriptor, const std::vector<FieldDefinition>& fields) {
  const int16_t count = int16_t(fields.size());
  const int32_t size = kTableDescriptorHeadSize + kFieldEntrySize * count;
  TbSetHandleSize(descriptor, size);
  if (TbGetHandleSize(descriptor) != size) return kEngineNoMemory;
  auto* bytes = reinterpret_cast<uint8_t*>(*descriptor);
  // The entries start from zero, but the head keeps what it held except for the words set below.
  std::memset(bytes + kTableDescriptorHeadSize, 0, size_t(kFieldEntrySize * count));
  PutWord(bytes + kDescriptorFieldCount, count);
  int16_t offset = 0;
  bool variable = false;
  // Alpha, long integer, text and real fields get the offsets 0, 2, 6 and 6, and the fixed part
  // comes to 16 bytes.
  for (int16_t f = 1; f <= count; ++f) {
    const FieldDefinition& d = fields[size_t(f - 1)];
    uint8_t* entry = bytes + EntryAt(f);
    SetPString(entry, std::string(d.name).substr(0, kNameSlot - 1));
    entry[kFieldEntryType] = d.type;
    PutWord(entry + kEntryLength, kNonAlphaLength);
    PutWord(entry + kEntryOffset, offset);
    PutWord(entry + kFieldEntryRelatedTable, d.relatedTable);
    PutWord(entry + kEntryRelatedField, d.relatedField);
    PutWord(entry + kFieldEntryIndex, -1);
    PutWord(entry + kEntryChoiceList, -1);
    PutWord(entry + kEntryOptions, kNewFieldOptions);
    offset = int16_t(offset + FixedFieldSize(d.type));
    variable = variable || IsVariable(d.type);
  }
  bytes[kHeadHasVariable] = variable ? 1 : 0;
  PutWord(bytes + kHeadFixedSize, offset);
  int16_t top = 0;
  std::memcpy(&top, bytes + kHeadBox, 2);
  const int16_t rows = std::min(count, kTallestGrowingBox);
  // The bottom follows from the top kept in the head: 3 fields put it 96 pixels lower, 20 or more
  // put it 453 lower.
  PutWord(bytes + kHeadBox + 4, int16_t(top + kBoxTitleHeight + 14 + rows * kBoxRowHeight));
  NoteDescriptorChange();
  if (!ChangedPseudoResource(descriptor) || !SetTableName(table, name)) return PseudoResError;
  // SetStructureCounts takes the whole list, so the other tables' counts are read back and passed
  // along unchanged.
  std::vector<int16_t> counts;
  for (int32_t t = 1; t <= StructureTableCount(); ++t) counts.push_back(int16_t(StructureFieldCount(t)));
  if (size_t(table) <= counts.size()) counts[size_t(table - 1)] = count;
  SetStructureCounts(counts);
  SetTableFieldList(table, descriptor);
  return 0;
}

// The handle is kept and read again by Put and Bytes, so the description must stay valid and
// unchanged while the record is in use. Fixed fields that are never set go out as zeros.
PackedRecord::PackedRecord(TbHandle descriptor) : fDescriptor(descriptor) {
  int16_t fixed = 0;
  std::memcpy(&fixed, *descriptor + kHeadFixedSize, 2);
  fFixed.assign(size_t(fixed), 0);
  fVariable.resize(size_t(DescriptorFieldCount(descriptor)));
}

void PackedRecord::Put(int16_t field, const void* bytes, int32_t length) {
  int16_t offset = 0;
  std::memcpy(&offset, *fDescriptor + EntryAt(field) + kEntryOffset, 2);
  // A value that would run past the fixed part is dropped silently. The field's type is not
  // compared, so callers choose the setter that fits it.
  if (offset >= 0 && size_t(offset) + size_t(length) <= fFixed.size()) std::memcpy(fFixed.data() + offset, bytes, size_t(length));
}

void PackedRecord::SetLong(int16_t field, int32_t value) { Put(field, &value, 4); }

void PackedRecord::SetBoolean(int16_t field, bool value) {
  const int16_t word = value ? 1 : 0;
  Put(field, &word, 2);
}

void PackedRecord::SetReal(int16_t field, double value) {
  uint8_t real[kRealSize] = {};  // the double, then 2 zero bytes: the record form's layout
  std::memcpy(real, &value, sizeof value);
  Put(field, real, kRealSize);
}

void PackedRecord::SetDate(int16_t field, const DateRec& value) { Put(field, &value, 6); }

// The text ends at its first zero byte, and Bytes writes it out only if the field is a text,
// picture or BLOB.
void PackedRecord::SetText(int16_t field, const char* text) {
  const size_t n = std::strlen(text);
  fVariable[size_t(field - 1)].assign(text, text + n);
}

// A long integer and the text "ab" give 14 bytes: 4 of head, 4 fixed, 4 of length and 2 of text.
// An unset variable field still writes its length, 0, which keeps the later ones in step.
std::vector<uint8_t> PackedRecord::Bytes() const {
  std::vector<uint8_t> out(4);
  const int16_t count = int16_t(fVariable.size());
  PutWord(out.data(), kPackedVersion);
  PutWord(out.data() + 2, count);
  out.insert(out.end(), fFixed.begin(), fFixed.end());
  for (int16_t f = 1; f <= count; ++f) {
    if (!IsVariable(FieldType(fDescriptor, f))) continue;
    const std::vector<uint8_t>& bytes = fVariable[size_t(f - 1)];
    const int32_t length = int32_t(bytes.size());
    uint8_t head[4];
    std::memcpy(head, &length, 4);
    out.insert(out.end(), head, head + 4);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}
