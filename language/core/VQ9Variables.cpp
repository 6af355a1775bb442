// The look-up compares the last name found byte for byte first: a method's lines read the same
// variable again and again. The binary search uses the language order, so that the table's order
// agrees with every other sorted list of names.
#include "language/core/VQ9Variables.h"

#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/ValueConversions.h"
#include "language/core/ValueCopies.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"

// The count lives in the language core's record and goes on over a reset: a binding noted before
// it never matches a table made after it.
uint64_t VQ9Variables::LastGeneration() { return CurrentLanguageCoreState().variableGenerations; }
uint64_t VQ9Variables::NewGeneration() { return ++CurrentLanguageCoreState().variableGenerations; }

namespace {

constexpr int32_t kFirstCapacity = 8;
// Growth rounds the slot count up to a multiple of 64: a table full at 8 entries gets (8 + 64) /
// 64 * 64 = 64 slots, one full at 64 gets 128.
constexpr int32_t kGrowthStep = 64;
// With its length byte a name of 31 characters exactly fills the 32 bytes of VariableEntry::name.
constexpr int32_t kNameLimit = 31;
constexpr int16_t kMemoryMessage = 54;

// The pointer holds only until the block moves, so it has to be taken again after a resize.
VariableEntry* Entry(TbHandle h) { return reinterpret_cast<VariableEntry*>(*h); }

// The length byte is compared too, so names of different lengths differ at the first byte. This
// test is stricter than the language order: a spelling that fails here can still be found by the
// binary search.
bool SameName(const unsigned char* a, const unsigned char* b) { return std::memcmp(a, b, size_t(a[0]) + 1) == 0; }

int32_t Capacity(TbHandle entries) { return entries ? TbGetHandleSize(entries) / int32_t(sizeof(TbHandle)) : 0; }

// A payload copied in words: a copy of a size the compiler cannot see becomes a string instruction
// that costs more than the short payloads of most values.
void CopyPayload(unsigned char* to, const unsigned char* from, size_t n) {
  // The tail copy below starts 8 bytes before the end, which for fewer than 8 bytes would lie
  // before the buffers.
  if (n < 8) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
    return;
  }
  size_t i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(to + i, from + i, 8);
  // The last word may overlap the one before it: for n = 13 the loop copies bytes 0 to 7 and this
  // copies 5 to 12.
  if (i < n) std::memcpy(to + n - 8, from + n - 8, 8);
}

}  // namespace

// The result needs room for 32 bytes. Only the length byte and the kept characters are written;
// what follows them is left as it was.
void CutVariableName(const unsigned char* name, unsigned char* cut) {
  int32_t n = name[0] > kNameLimit ? kNameLimit : name[0];
  cut[0] = uint8_t(n);
  std::memcpy(cut + 1, name + 1, size_t(n));
}

// The entry's block was sized by its tag when the value was stored, so the tag gives the payload.
void ReadEntryValueOfAnyKind(TbHandle entry, LangValue& value) {
  VariableEntry* e = Entry(entry);
  value.tag = e->tag;
  value.marker = e->marker;
  int32_t payload;
  // Both strings take their length from the entry, because StoredPayloadSize would read it from
  // the value, whose bytes are not filled yet. A fixed string has two bytes of capacity before its
  // length byte, hence the 3.
  if (e->tag == kLangShortString) payload = e->payload[0] + 1;
  else if (e->tag == kLangFixedString) payload = e->payload[2] + 3;
  else payload = StoredPayloadSize(value);
  CopyPayload(value.bytes, e->payload, size_t(payload));
}

VQ9Variables::~VQ9Variables() {
  ReleaseEntries();
  if (fEntries) DisposeMemHandle(fEntries);
}

// Frees the handles inside each value, then the entry's own block. The count and the slots are
// left as they were, pointing at freed blocks, so the caller must reset the count or drop the
// table.
void VQ9Variables::ReleaseEntries() {
  for (int32_t i = 1; i <= fCount; ++i) {
    TbHandle entry = EntryAt(i);
    LangValue value;
    ReadEntryValue(entry, value);
    DisposeValue(value);
    DisposeMemHandle(entry);
  }
}

// The slot block is kept for the entries to come. The new generation makes bindings to the freed
// entries fail their test.
void VQ9Variables::RemoveAll() {
  ReleaseEntries();
  fCount = 0;
  fLastFound = 0;
  fGeneration = NewGeneration();
  fLayout = fGeneration;
}

TbHandle VQ9Variables::EntryAt(int32_t position) const {
  if (position < 1 || position > fCount) return nullptr;
  return reinterpret_cast<TbHandle*>(*fEntries)[position - 1];
}

// A plain binary search whose low bound ends at the insertion point. With A, C, E and a search for
// D, middle 2 gives low = 3, middle 3 gives high = 2, and position is 3. An empty table gives 1,
// and a name after the last gives the count plus 1.
bool VQ9Variables::FindVariable(const unsigned char* name, int32_t* position) {
  unsigned char cut[32];
  // Stored names are cut, so a longer name must be cut before comparing or it would not match its
  // own entry.
  if (name[0] > kNameLimit) {
    CutVariableName(name, cut);
    name = cut;
  }
  // The test of fLastFound comes first because fLastName holds nothing until a search has
  // succeeded.
  if (fLastFound > 0 && fLastFound <= fCount && SameName(name, fLastName)) {
    *position = fLastFound;
    return true;
  }
  int32_t low = 1, high = fCount;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    int16_t order = CompareText255(name, Entry(EntryAt(middle))->name, true);
    if (order == kCompareEqual) {
      *position = middle;
      fLastFound = middle;
      // The caller's spelling is kept rather than the entry's, so the same call made again matches
      // byte for byte.
      std::memcpy(fLastName, name, size_t(name[0]) + 1);
      return true;
    }
    if (order == kCompareAfter) low = middle + 1;
    else high = middle - 1;
  }
  *position = low;
  return false;
}

TbHandle VQ9Variables::GetEntry(const unsigned char* name) {
  int32_t position;
  return FindVariable(name, &position) ? EntryAt(position) : nullptr;
}

bool VQ9Variables::GetVariable(const unsigned char* name, LangValue& value, uint8_t* fixedType, uint8_t* declared,
                               uint32_t* stamp) {
  TbHandle entry = GetEntry(name);
  if (!entry) {
    value.tag = kLangUndefined;
    value.bytes[0] = kLangUndefined;
    if (fixedType) *fixedType = 0;
    if (declared) *declared = 0;
    if (stamp) *stamp = 0;
    return false;
  }
  ReadEntryValue(entry, value);
  value.marker = kLangMarkerNone;
  const VariableEntry* e = Entry(entry);
  if (fixedType) *fixedType = (e->flags & kVariableFixedTypeFlag) ? 1 : 0;
  if (declared) *declared = (e->flags & kVariableDeclaredFlag) ? 1 : 0;
  if (stamp) *stamp = e->stamp;
  return true;
}

// The position must come from a FindVariable that failed on this table with no change since, or
// the sort order breaks. The entry is allocated before the slots grow, so when either allocation
// fails the count and the order are untouched.
bool VQ9Variables::Insert(int32_t position, const unsigned char* name, const LangValue* value, int16_t declared,
                          int64_t stamp) {
  LangValue undefined;
  const LangValue& v = value ? *value : undefined;
  TbHandle entry = NewMemHandle(kVariableEntryHead + StoredPayloadSize(v));
  if (!entry) return false;
  if (fCount >= Capacity(fEntries)) {
    int32_t slots = fEntries ? (fCount + kGrowthStep) / kGrowthStep * kGrowthStep : kFirstCapacity;
    if (!fEntries) fEntries = NewMemHandle(slots * int32_t(sizeof(TbHandle)));
    else SetMemHandleSize(fEntries, slots * int32_t(sizeof(TbHandle)));
    if (!fEntries || LastMemError != 0) {
      DisposeMemHandle(entry);
      return false;
    }
  }
  // StoreEntry reads the old tag, flags and stamp, so the new block needs a valid undefined head
  // first. A null value leaves the entry undefined.
  VariableEntry* e = Entry(entry);
  CutVariableName(name, e->name);
  e->flags = 0;
  e->stamp = 0;
  e->tag = kLangUndefined;
  e->marker = 0;
  TbHandle* slots = reinterpret_cast<TbHandle*>(*fEntries);
  // Opens a gap at the position: with 5 entries and position 3, slots 3 to 5 move up by one.
  // Appending moves nothing.
  std::memmove(slots + position, slots + position - 1, size_t(fCount - position + 1) * sizeof(TbHandle));
  slots[position - 1] = entry;
  ++fCount;
  // Later entries have shifted, so the remembered position may now name another variable.
  fLastFound = 0;
  fGeneration = NewGeneration();
  fLayout = fGeneration;
  return StoreEntry(entry, value, true, declared, stamp);
}

bool VQ9Variables::SetVariable(const unsigned char* name, const LangValue* value, int16_t declared, int64_t stamp) {
  int32_t position;
  if (FindVariable(name, &position)) return StoreEntry(EntryAt(position), value, true, declared, stamp);
  return Insert(position, name, value, declared, stamp);
}

// The conversion works on a shallow copy of the stored value, and StoreEntry then writes the
// result back, with any handle the conversion replaced. A long variable given the real 3.7 stays a
// long and receives 3. When no conversion exists, a fixed-type variable refuses the value and any
// other takes over its kind.
bool VQ9Variables::SetVariableConverting(const unsigned char* name, const LangValue& value, bool allowBooleans,
                                         bool force, int16_t declared, int64_t stamp) {
  int32_t position;
  if (!FindVariable(name, &position)) {
    LangValue copy;
    CopyValue(value, copy);
    return SetVariable(name, &copy, declared, stamp);
  }
  TbHandle entry = EntryAt(position);
  LangValue stored;
  ReadEntryValue(entry, stored);
  if (!ConvertValueToKind(value, stored, allowBooleans)) {
    if (Entry(entry)->flags & kVariableFixedTypeFlag) return false;
    CopyValue(value, stored);
  }
  return StoreEntry(entry, &stored, force, declared, stamp);
}

// Without an explicit stamp, the entry's stamp rises by one when the write is forced, the value
// differs or the declared mark flips. A null value leaves the stored value alone and can change
// only the mark and the stamp.
bool VQ9Variables::StoreEntry(TbHandle entry, const LangValue* value, bool force, int16_t declared, int64_t stamp) {
  VariableEntry* e = Entry(entry);
  // A forced write of a number over one of its kind: the block keeps its size and the stamp counts.
  if (value && force && declared == kNoDeclaredByte && stamp == kNoStamp && value->tag == e->tag &&
      (value->tag == kLangLong || value->tag == kLangReal || value->tag == kLangLong8)) {
    e->marker = value->marker;
    if (value->tag == kLangLong) std::memcpy(e->payload, value->bytes, 4);
    else std::memcpy(e->payload, value->bytes, 8);
    ++e->stamp;
    return true;
  }
  bool markChanges = declared != kNoDeclaredByte && ((e->flags & kVariableDeclaredFlag) != 0) != (declared != 0);
  if (!value) {
    if (markChanges && stamp == kNoStamp) ++e->stamp;
  } else {
    LangValue old;
    ReadEntryValue(entry, old);
    int32_t size = kVariableEntryHead + StoredPayloadSize(*value);
    // Other kinds have one payload size per tag, so only a new tag or a string can change the
    // size. A short string of 3 characters needs 40 + 4 bytes, one of 5 needs 40 + 6.
    if (value->tag != old.tag || value->tag == kLangShortString || value->tag == kLangFixedString) {
      if (SetMemHandleSize(entry, size) != 0) {
        ReportErrorAndMarkReported(kMemoryMessage, LastMemError);
        return false;
      }
      // The resize may have moved the block, so the earlier pointer must not be used again.
      e = Entry(entry);
      // Only the layout stamp changes: the entry keeps its handle, so bindings stay good while
      // remembered addresses do not.
      fLayout = NewGeneration();
    }
    bool changed = force || markChanges || ValuesDiffer(old, *value);
    e->tag = value->tag;
    e->marker = value->marker;
    CopyPayload(e->payload, value->bytes, size_t(size - kVariableEntryHead));
    // Leaving before the mark is written loses nothing, since a mark that had to flip would have
    // counted as a change.
    if (stamp == kNoStamp && !changed) return true;
    if (stamp == kNoStamp) ++e->stamp;
  }
  // An explicit stamp replaces the counted one, and only its low 32 bits are kept.
  if (stamp != kNoStamp) e->stamp = uint32_t(stamp);
  if (declared != kNoDeclaredByte) {
    e->flags = declared ? uint16_t(e->flags | kVariableDeclaredFlag) : uint16_t(e->flags & ~kVariableDeclaredFlag);
  }
  return true;
}

// Searches again after each removal until the name is gone; an absent name changes nothing, not
// even the generation. Entry handles held elsewhere for this name are dead afterwards.
void VQ9Variables::RemoveVariable(const unsigned char* name) {
  int32_t position;
  while (FindVariable(name, &position)) {
    TbHandle entry = EntryAt(position);
    LangValue value;
    ReadEntryValue(entry, value);
    DisposeValue(value);
    DisposeMemHandle(entry);
    TbHandle* slots = reinterpret_cast<TbHandle*>(*fEntries);
    // Closes the gap: with 5 entries and position 2, slots 3 to 5 move down by one. The slot block
    // is not shrunk.
    std::memmove(slots + position - 1, slots + position, size_t(fCount - position) * sizeof(TbHandle));
    --fCount;
    fLastFound = 0;
    fGeneration = NewGeneration();
    fLayout = fGeneration;
  }
}
