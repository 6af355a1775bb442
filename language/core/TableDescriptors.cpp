/*
 * Gives bounds-checked access to the fields of descriptor blocks, keeps the registry of loaded
 * table and subtable descriptors, and loads definitions from pseudo-resources. Typed reads and
 * writes go through EntryAt, and a write that can move a record's fields raises the change count.
 * Loading runs from a definition down to its subtables and stores each child's handle in the
 * parent's entry. The relation walks follow those handles and the registry, so both must be filled
 * before they run. The registry, the form lists, the change count and the nesting count all live
 * in the current language core state.
 */
#include "language/core/TableDescriptors.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "language/core/StructureCache.h"
#include "language/core/StructureTables.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Each call gives a reference into the current state; growing or inserting invalidates iterators
// and element references taken before.
std::vector<DescriptorEntry>& Descriptors() { return CurrentLanguageCoreState().started.descriptors; }
std::vector<SubtableDescriptor>& Subtables() { return CurrentLanguageCoreState().started.subtables; }
// Pairs of a descriptor and its form list, searched one by one; a descriptor without a list has no
// pair.
std::vector<std::pair<TbHandle, TbHandle>>& FieldLists() { return CurrentLanguageCoreState().started.fieldLists; }

// Needs the entries sorted by id. The answer may be the place where the id would go, so callers
// compare the id before using it: with ids 3 and 7 held, a search for 5 gives the entry of 7.
std::vector<SubtableDescriptor>::iterator FindSubtable(int16_t id) {
  return std::lower_bound(Subtables().begin(), Subtables().end(), id,
                          [](const SubtableDescriptor& s, int16_t n) { return s.id < n; });
}

// A chain of relations holds each table once; a damaged structure whose subtables lead back to
// themselves stops here.
constexpr int kDeepestNesting = 300;  // every table of a chain of relations, and its subtables
// Holds one level of recursion while in scope, so every return path gives it back. The routines
// that use it share one counter, and level 301 is the first that is too deep.
struct Nesting {
  Nesting() { ++CurrentLanguageCoreState().descriptorNesting; }
  ~Nesting() { --CurrentLanguageCoreState().descriptorNesting; }
  bool TooDeep() const { return CurrentLanguageCoreState().descriptorNesting > kDeepestNesting; }
};

// Checks the master pointer as well as the handle, so a null or emptied handle counts as 0 bytes
// and fails the callers' head-size tests.
int32_t SizeOf(TbHandle h) { return h && *h ? TbGetHandleSize(h) : 0; }

// The byte at offset in field's entry, or null when the handle does not hold width bytes there.
// Every field read comes here: the handle's size is asked once.
char* EntryAt(TbHandle descriptor, int16_t field, int32_t offset, int32_t width) {
  if (field < 1) return nullptr;
  const int32_t size = SizeOf(descriptor);
  if (size < kTableDescriptorHeadSize) return nullptr;
  int16_t count;
  std::memcpy(&count, *descriptor + kDescriptorFieldCount, sizeof count);
  // The field must lie within the stored count and also within the whole entries the block holds:
  // 100 bytes hold (100 - 30) / 66 = 1 entry, whatever the count says.
  if (field > count || field > (size - kTableDescriptorHeadSize) / kFieldEntrySize) return nullptr;
  // The type of field 2 lies at 30 + 66 + 32 = 128. The pointer returned leads into a relocatable
  // block, so it must be used before anything that can move memory.
  int64_t at = kTableDescriptorHeadSize + int64_t(field - 1) * kFieldEntrySize + offset;
  if (at + width > size) return nullptr;
  return *descriptor + at;
}

// Copies bytes instead of casting the pointer, because entries are not aligned for T: the subtable
// handle of field 1 lies at 30 + 40 = 70.
template <typename T>
T Read(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The entry words a record's layout is read from; the others (an index number, the flags of a field
// that is not a subtable) change without moving any field.
bool ShapesRecords(TbHandle descriptor, int16_t field, int32_t offset) {
  // Offset 48 holds the subtable number or an ordinary field's flags, so the field's type decides
  // whether a write there counts.
  return offset == kFieldEntryAlphaLength || offset == kFieldEntryOffset ||
         (offset == kFieldEntrySubtableNumber && FieldType(descriptor, field) == kSubtableFieldType);
}

}  // namespace

uint32_t DescriptorChangeCount() { return CurrentLanguageCoreState().descriptorChanges; }

void NoteDescriptorChange() { ++CurrentLanguageCoreState().descriptorChanges; }

// Two fields take 30 + 2 x 66 = 162 zeroed bytes, which leaves empty names and type 0 (alpha). A
// negative count allocates the head alone, and DescriptorFieldCount reads it as 0.
TbHandle NewTableDescriptor(int16_t tableNumber, int16_t fields) {
  const int32_t size = kTableDescriptorHeadSize + kFieldEntrySize * (fields > 0 ? fields : 0);
  TbHandle d = TbNewHandleClear(size);
  if (!d) return nullptr;
  // It may lie where a disposed descriptor lay, whose layout must not be taken for its own.
  NoteDescriptorChange();
  // Form lists are found by handle, so a pair left by a disposed descriptor at the same address
  // would otherwise pass to this one.
  SetDescriptorFieldList(d, nullptr);
  // Must come before the loop below: SetFieldWord goes through EntryAt, which refuses fields above
  // the stored count.
  std::memcpy(*d + kDescriptorFieldCount, &fields, 2);
  std::memcpy(*d + kDescriptorTableNumber, &tableNumber, 2);
  for (int16_t f = 1; f <= fields; ++f) SetFieldWord(d, f, kFieldEntryIndex, -1);
  return d;
}

int16_t DescriptorFieldCount(TbHandle descriptor) {
  const int32_t size = SizeOf(descriptor);  // asked once: every field read comes here
  if (size < kTableDescriptorHeadSize) return 0;
  int16_t count = Read<int16_t>(*descriptor + kDescriptorFieldCount);
  int32_t held = (size - kTableDescriptorHeadSize) / kFieldEntrySize;
  // A stored count of 5 in a 162-byte block answers 2, so a loop up to this count stays inside the
  // handle.
  return count < 0 ? 0 : count > held ? int16_t(held) : count;
}

// Writes up to 32 bytes to name: the length, cut to 31, then the characters with no terminator.
// The cut also keeps the copy from running into the type byte that follows the name in the entry.
void DescriptorFieldName(TbHandle descriptor, int16_t field, unsigned char* name) {
  name[0] = 0;
  if (!descriptor || field < 1 || field > DescriptorFieldCount(descriptor)) return;
  const char* entry = *descriptor + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1);
  name[0] = uint8_t(entry[0]) > 31 ? 31 : uint8_t(entry[0]);
  std::memcpy(name + 1, entry + 1, name[0]);
}

int16_t DescriptorTableNumber(TbHandle descriptor) {
  return SizeOf(descriptor) >= kTableDescriptorHeadSize ? Read<int16_t>(*descriptor + kDescriptorTableNumber) : 0;
}

// 255 differs from kSubtableFieldType, so a field outside the descriptor is never taken for a
// subtable.
uint8_t FieldType(TbHandle descriptor, int16_t field) {
  const char* at = EntryAt(descriptor, field, kFieldEntryType, 1);
  return at ? uint8_t(*at) : 255;
}

uint8_t DescriptorFieldType(TbHandle descriptor, int16_t field) { return FieldType(descriptor, field); }

// 0 answers both a stored zero and a word outside the block; callers cannot tell the two apart.
int16_t FieldWord(TbHandle descriptor, int16_t field, int32_t offset) {
  const char* at = EntryAt(descriptor, field, offset, 2);
  return at ? Read<int16_t>(at) : 0;
}

void SetFieldWord(TbHandle descriptor, int16_t field, int32_t offset, int16_t value) {
  char* at = EntryAt(descriptor, field, offset, 2);
  if (!at) return;
  // Compared before the copy, so that writing the same value again does not make the record
  // layouts be computed anew.
  if (ShapesRecords(descriptor, field, offset) && Read<int16_t>(at) != value) NoteDescriptorChange();
  std::memcpy(at, &value, 2);
}

// Changes the type byte alone. The bytes from offset 40 on keep their values but are read
// differently once a field becomes, or stops being, a subtable.
void SetFieldType(TbHandle descriptor, int16_t field, uint8_t type) {
  char* at = EntryAt(descriptor, field, kFieldEntryType, 1);
  if (!at) return;
  if (uint8_t(*at) != type) NoteDescriptorChange();
  *at = char(type);
}

uint8_t DescriptorTriggerFlag(TbHandle descriptor, int16_t event) {
  if (event < 1 || event > 4 || SizeOf(descriptor) < kTableDescriptorHeadSize) return 0;
  // Event 1 reads byte 24 of the head and event 4 byte 27.
  return uint8_t((*descriptor)[kDescriptorTriggers + event - 1]);
}

int16_t DescriptorTriggerMethod(TbHandle descriptor) {
  if (SizeOf(descriptor) < kTableDescriptorHeadSize) return 0;
  return Read<int16_t>(*descriptor + kDescriptorTriggerMethod);
}

TbHandle DescriptorSubtable(TbHandle descriptor, int16_t field) {
  const char* at = EntryAt(descriptor, field, kFieldEntrySubtable, int32_t(sizeof(TbHandle)));
  // The type test matters: in an ordinary field these 8 bytes hold the related table, the related
  // field and the index, which must not be read as a handle.
  return at && FieldType(descriptor, field) == kSubtableFieldType ? Read<TbHandle>(at) : nullptr;
}

// Does not look at the type, so the field must already be a subtable field; in another one the
// handle would overwrite the relation words and the index.
void SetDescriptorSubtable(TbHandle descriptor, int16_t field, TbHandle subtable) {
  if (char* at = EntryAt(descriptor, field, kFieldEntrySubtable, int32_t(sizeof subtable))) {
    if (Read<TbHandle>(at) != subtable) NoteDescriptorChange();
    std::memcpy(at, &subtable, sizeof subtable);
  }
}

int16_t DescriptorSubtableNumber(TbHandle descriptor, int16_t field) {
  return FieldWord(descriptor, field, kFieldEntrySubtableNumber);
}

int16_t DescriptorRelatedTable(TbHandle descriptor, int16_t field) {
  // In a subtable field the word at 40 is part of a handle, so it answers 0 instead of a false
  // table number.
  return FieldType(descriptor, field) != kSubtableFieldType ? FieldWord(descriptor, field, kFieldEntryRelatedTable)
                                                            : 0;
}

int16_t DescriptorPathLength(TbHandle descriptor, int16_t field) {
  return FieldWord(descriptor, field, kFieldEntryPathLength);
}

TbHandle DescriptorFieldList(TbHandle descriptor) {
  if (SizeOf(descriptor) < kTableDescriptorHeadSize) return nullptr;
  for (const auto& [d, list] : FieldLists())
    if (d == descriptor) return list;
  return nullptr;
}

// Keeps at most one pair per descriptor: a list replaces the former one, and null removes the
// pair. The change count stays as it is, since a form list moves no field.
void SetDescriptorFieldList(TbHandle descriptor, TbHandle list) {
  if (SizeOf(descriptor) < kTableDescriptorHeadSize) return;
  auto& lists = FieldLists();
  auto at = std::find_if(lists.begin(), lists.end(), [&](const auto& e) { return e.first == descriptor; });
  if (at != lists.end()) {
    if (list) at->second = list;
    else lists.erase(at);
  } else if (list) {
    lists.emplace_back(descriptor, list);
  }
}

bool DescriptorHasSubtables(TbHandle descriptor) {
  return SizeOf(descriptor) >= kTableDescriptorHeadSize && (*descriptor)[kDescriptorHasSubtables] != 0;
}

// Table t is kept at index t - 1; a number outside 1 to the count answers null.
TbHandle TableDescriptor(int16_t table) {
  return table >= 1 && table <= int16_t(Descriptors().size()) ? Descriptors()[size_t(table - 1)].descriptor : nullptr;
}

int16_t DescriptorTableCount() { return int16_t(Descriptors().size()); }

// Grows only; a count at or below the present size leaves the entries alone.
bool ExtendDescriptorArray(int16_t count) {
  if (count > int16_t(Descriptors().size())) Descriptors().resize(size_t(count));
  return true;
}

// Setting table 5 in an empty registry makes five entries, the first four with default contents.
// The change is noted even when the same handle is set again.
void SetTableDescriptor(int16_t table, TbHandle descriptor) {
  if (table < 1) return;
  ExtendDescriptorArray(table);
  Descriptors()[size_t(table - 1)] = DescriptorEntry{descriptor, -1};
  NoteDescriptorChange();
}

TbHandle GetTableDescriptor(int16_t table) { return TableDescriptor(table); }

void SetSubtableDescriptor(int16_t id, TbHandle descriptor) {
  auto at = FindSubtable(id);
  // A new id is inserted at the place found, which keeps the order that FindSubtable's binary
  // search depends on.
  if (at != Subtables().end() && at->id == id) at->descriptor = descriptor;
  else Subtables().insert(at, SubtableDescriptor{id, descriptor});
  NoteDescriptorChange();
}

TbHandle GetSubtableDescriptor(int16_t id) {
  auto at = FindSubtable(id);
  return at != Subtables().end() && at->id == id ? at->descriptor : nullptr;
}

// Drops the tables alone; the subtables and form lists stay, unlike in ForgetTableDescriptors.
void ClearDescriptorArray() {
  Descriptors().clear();
  NoteDescriptorChange();
}

void ForgetTableDescriptors() {
  Descriptors().clear();
  Subtables().clear();
  FieldLists().clear();
  NoteDescriptorChange();
}

// The first pass fetches the subtables and stores their handles in the entries; the second
// descends into them. visit is called after the descent, so it sees the deepest subtables first.
void LoadSubtableDescriptors(TbHandle descriptor, void (*visit)(TbHandle subtable)) {
  Nesting nesting;
  if (nesting.TooDeep() || !DescriptorHasSubtables(descriptor)) return;
  int16_t fields = DescriptorFieldCount(descriptor);
  for (int16_t j = 1; j <= fields; ++j) {
    if (DescriptorFieldType(descriptor, j) != kSubtableFieldType) continue;
    TbHandle sub = GetPseudoResource(kTableDescriptorType, DescriptorSubtableNumber(descriptor, j), false);
    // Stored even when null, so a failed fetch replaces an older handle and the second pass skips
    // the field.
    SetDescriptorSubtable(descriptor, j, sub);
    if (sub && sub != descriptor) {
      SetDescriptorFieldList(sub, GetPseudoResource(kFieldListType, Read<int16_t>(*sub + kDescriptorFieldListNumber),
                                                    false));
    }
  }
  for (int16_t j = 1; j <= fields; ++j) {
    TbHandle sub = DescriptorSubtable(descriptor, j);
    if (!sub || sub == descriptor) continue;  // a damaged structure does not loop
    LoadSubtableDescriptors(sub, visit);
    if (visit) visit(sub);
  }
}

namespace {

constexpr int16_t kDefinitionTooShort = -1;
constexpr uint8_t kFieldKeepsItsOptions = kFieldPicture;  // a picture's options are its own
// The relation options word lies after the path's first four steps: a longer path holds it.
constexpr int32_t kFieldEntryOptions = 60;
// (60 - 52) / 2 = 4 steps; a fifth would lie at offset 60, on the options word itself.
constexpr int16_t kMostPathBeforeOptions = (kFieldEntryOptions - kFieldEntryPath) / 2;
constexpr uint16_t kOptionKeptOnUpgrade = 0x2000;
constexpr uint16_t kOptionSetOnUpgrade = 0x4000;

// The opening reports a failure and marks itself failed; a reload of the structure cache is quiet.
enum class Failures { kReported, kQuiet };

// Hands back the error it was given, so that a loader can clear its result, report and return in
// one statement.
int16_t FailDefinition(TbHandle* out, int16_t error, Failures failures) {
  *out = nullptr;
  if (failures == Failures::kReported) {
    ShowErrorMessage(kMessageTableDefinitionUnread, error);
    MarkOpeningFailed(error);
  }
  return error;
}

// An older structure's field options: true when a word changed.
bool UpgradeFieldOptions(TbHandle definition) {
  bool changed = false;
  const int16_t fields = DescriptorFieldCount(definition);
  for (int16_t f = 1; f <= fields; ++f) {
    const uint8_t type = DescriptorFieldType(definition, f);
    if (type == kSubtableFieldType || type == kFieldKeepsItsOptions) continue;
    if (DescriptorPathLength(definition, f) > kMostPathBeforeOptions) continue;
    const uint16_t old = uint16_t(FieldWord(definition, f, kFieldEntryOptions));
    // Clears every bit but 0x2000 and then sets 0x4000: 0x2081 becomes 0x6000.
    const uint16_t upgraded = uint16_t((old & kOptionKeptOnUpgrade) | kOptionSetOnUpgrade);
    // A second run finds the same word, so a structure already upgraded is not marked as changed.
    if (upgraded == old) continue;
    SetFieldWord(definition, f, kFieldEntryOptions, int16_t(upgraded));
    changed = true;
  }
  return changed;
}

// Works depth first and sets *out only once every subtable has loaded. The first error ends the
// whole load with a null result, though handles stored in entries before it stay there.
int16_t LoadDefinition(TbHandle* out, int16_t number, Failures failures) {
  Nesting nesting;
  *out = nullptr;
  // Cleared so that a nonzero value afterwards belongs to this fetch; a null handle without an
  // error is answered as not found.
  PseudoResError = 0;
  TbHandle definition = GetPseudoResource(kTableDescriptorType, number, false);
  if (!definition) return FailDefinition(out, PseudoResError ? PseudoResError : int16_t(kPseudoResNotFound), failures);
  const int16_t count = SizeOf(definition) >= kTableDescriptorHeadSize ? Read<int16_t>(*definition) : int16_t(-1);
  // DescriptorFieldCount would lower a count that does not fit; here the definition is refused.
  // Three fields need 30 + 3 x 66 = 228 bytes.
  if (count < 0 || kTableDescriptorHeadSize + int64_t(kFieldEntrySize) * count > SizeOf(definition) ||
      nesting.TooDeep())
    return FailDefinition(out, kDefinitionTooShort, failures);
  const int16_t zero = 0;
  // MarkTablesLeadingToSet takes number 0 for a subtable, and this routine gives no definition
  // another number, not even a table's.
  std::memcpy(*definition + kDescriptorTableNumber, &zero, 2);
  // A table without forms has no list: number 0, or one the structure never got.
  TbHandle forms = nullptr;
  if (const int16_t listNumber = Read<int16_t>(*definition + kDescriptorFieldListNumber); listNumber != 0) {
    PseudoResError = 0;
    forms = GetPseudoResource(kFieldListType, listNumber, false);
    if (!forms && PseudoResError != 0 && PseudoResError != kPseudoResNotFound)
      return FailDefinition(out, PseudoResError, failures);
  }
  // Called with null too, which removes the pair an earlier load of the same handle may have left.
  SetDescriptorFieldList(definition, forms);
  for (int16_t f = 1; f <= count; ++f) {
    if (DescriptorFieldType(definition, f) != kSubtableFieldType) continue;
    TbHandle subtable = nullptr;
    const int16_t subtableNumber = DescriptorSubtableNumber(definition, f);
    // A damaged structure whose subtable is the table itself does not loop.
    if (subtableNumber == number) return FailDefinition(out, kDefinitionTooShort, failures);
    // The innermost call has already reported the failure, so it is passed up without a second
    // message. A longer loop, A to B and back to A, gets past the test above and ends at the
    // nesting limit.
    if (int16_t error = LoadDefinition(&subtable, subtableNumber, failures)) return error;  // the opening stops
    SetDescriptorSubtable(definition, f, subtable);
  }
  // A quiet reload leaves the options as they were read. Each subtable has been through this step
  // in its own call, so only this definition's fields are upgraded here.
  if (failures == Failures::kReported && StructureUpgradeMode() && UpgradeFieldOptions(definition))
    ChangedPseudoResource(definition);
  NoteDescriptorChange();
  *out = definition;
  return 0;
}

}  // namespace

int16_t LoadTableDefinition(TbHandle* out, int16_t number) { return LoadDefinition(out, number, Failures::kReported); }

// The error code is dropped: null is the one sign of failure, and no message is shown.
TbHandle ReadTableDefinition(int16_t number) {
  TbHandle definition = nullptr;
  LoadDefinition(&definition, number, Failures::kQuiet);
  return definition;
}

// A clear bit in marked means that the table is in the set or leads to it; path holds the tables
// of the walk in progress. With 1 and 2 marked, 3 clear, and relations from 1 to 2 and 2 to 3, a
// walk from 1 gets true from 3, clears 2, then clears 1 and answers true.
bool MarkTablesLeadingToSet(TableSet& marked, TableSet& path, TbHandle descriptor) {
  Nesting nesting;
  if (nesting.TooDeep()) return false;
  int16_t table = DescriptorTableNumber(descriptor);
  bool walked = false;
  bool answer = false;
  // A subtable has number 0 and no bit of its own; it passes what its fields lead to up to its
  // parent.
  if (table != 0) {
    // A table already on the path closes a loop, so its present bit answers and it is not walked
    // again.
    if (path.Has(table)) return !marked.Has(table);
    path.Set(table, true);
    walked = true;
    answer = !marked.Has(table);
  }
  int16_t fields = DescriptorFieldCount(descriptor);
  for (int16_t j = 1; j <= fields; ++j) {
    TbHandle next = nullptr;
    if (DescriptorFieldType(descriptor, j) == kSubtableFieldType) {
      next = DescriptorSubtable(descriptor, j);
    } else if (int16_t related = DescriptorRelatedTable(descriptor, j);
               related > 0 && DescriptorPathLength(descriptor, j) == 0) {
      // Followed only when the relation ends on a field of the table itself; one with a path into
      // a subtable is passed over.
      next = TableDescriptor(related);
    }
    if (!next || next == descriptor) continue;
    // The loop goes on after a hit, so that the tables behind the remaining fields get their bits
    // cleared too.
    if (MarkTablesLeadingToSet(marked, path, next)) {
      if (table != 0) marked.Set(table, false);
      answer = true;
    }
  }
  // Taken off on the way out, so path holds ancestors only and a table reached by a second route
  // is walked again.
  if (walked) path.Set(table, false);
  return answer;
}

namespace {

// Visits ordinary fields only, replacing a subtable field by the fields inside it. Depth starts at
// 0 and may reach kMostRelationPath, (66 - 52) / 2 = 7.
template <typename Visit>
void ForEachField(TbHandle descriptor, const Visit& visit, int depth = 0) {
  // Subtables nest a bounded number of levels; a loop in damaged descriptors stops there.
  if (!descriptor || depth > kMostRelationPath) return;
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
    if (FieldType(descriptor, f) == kSubtableFieldType) ForEachField(DescriptorSubtable(descriptor, f), visit, depth + 1);
    else visit(descriptor, f);
  }
}

uint8_t* AttributeAt(TbHandle descriptor, int16_t field, int32_t offset) {
  if (FieldType(descriptor, field) == kSubtableFieldType) return nullptr;
  return reinterpret_cast<uint8_t*>(EntryAt(descriptor, field, offset, 1));
}

// The field a relation ends on: its related field, in the subtable its path leads to; null when the
// path leaves the descriptors.
uint8_t* TargetOf(TbHandle source, int16_t field) {
  const int16_t table = DescriptorRelatedTable(source, field);
  const int16_t target = FieldWord(source, field, kFieldEntryRelatedField);
  if (table < 1 || target < 1) return nullptr;
  TbHandle current = GetTableDescriptor(table);
  // An entry has room for 7 steps; a greater stored length would read path words out of the next
  // entry.
  const int16_t length = std::clamp<int16_t>(DescriptorPathLength(source, field), 0, kMostRelationPath);
  // With related table 3, a path of the one step 2 and related field 4, this goes to the subtable
  // in field 2 of table 3, and field 4 there is the target.
  for (int16_t step = 0; current && step < length; ++step)
    current = DescriptorSubtable(current, FieldWord(source, field, kFieldEntryPath + 2 * step));
  if (!current || target > DescriptorFieldCount(current)) return nullptr;
  return AttributeAt(current, target, kFieldEntryAttributes);
}

}  // namespace

void RecomputeRelationMarks() {
  const int16_t tables = DescriptorTableCount();
  // Clearing takes a full pass of its own: a relation in table 1 may mark a field of table 2, and
  // a single pass would wipe that mark on reaching table 2.
  for (int16_t t = 1; t <= tables; ++t)
    ForEachField(GetTableDescriptor(t), [](TbHandle d, int16_t f) {
      if (uint8_t* a = AttributeAt(d, f, kFieldEntryAttributes)) *a = uint8_t(*a & ~kAttributeRelationTarget);
    });
  for (int16_t t = 1; t <= tables; ++t)
    ForEachField(GetTableDescriptor(t), [](TbHandle d, int16_t f) {
      uint8_t* target = TargetOf(d, f);
      if (!target) return;
      *target = uint8_t(*target | kAttributeRelationTarget);
      const uint8_t* source = AttributeAt(d, f, kFieldEntryAttributes);
      if (!source || !(*source & kAttributeAutomaticRelation)) return;
      // The byte right after target, at 49 - 48 = 1. It needs no check of its own, as EntryAt
      // accepts whole entries only. A second byte of 0x08 becomes 0x40.
      uint8_t* second = target + (kFieldEntrySecondAttributes - kFieldEntryAttributes);
      *second = uint8_t((*second | kSecondAttributeAutomatic) & ~kSecondAttributeManual);
    });
}
