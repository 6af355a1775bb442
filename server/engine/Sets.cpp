// Sets: the lists hold the handles, newest first; the head's link word is kept 0 (the lists are the
// engine's own). A set that cannot be resized after it was found is removed before the memory
// error is answered.
#include "server/engine/Sets.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "server/engine/EngineState.h"
#include "toolbox/system/NameComparison.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Selections.h"
#include "server/index/CachePool.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Keeps named sets of records as handles with a head and a bitmap, and converts between them and
// selections. FindOrCreateNamedSet yields the handle, ExtendSet makes its bitmap cover the table,
// and the Fill helpers write the bits; UseSet goes the other way. In a transaction a set can have
// a second handle of the same name, its part, where bit n stands for record 18,000,000 + n. The
// lists own their handles, so RemoveNamedSet frees the block as well as the entry.
const unsigned char kLockedSetName[] = "\x09LockedSet";

std::vector<TbHandle>& Interprocess() { return gEngineState.interprocessSets; }

// A part goes to the process's transaction list even when its name is an interprocess one.
std::vector<TbHandle>& ListFor(const unsigned char* name, bool part) {
  EngineProcess& p = CurrentEngineProcess();
  if (part) return p.transactionSets;
  return IsInterprocessName(name) ? Interprocess() : p.sets;
}

// Names carry their length in the first byte. Null gives the empty name, and cut needs room for
// kSetNameLength letters and the length.
void CutName(const unsigned char* name, unsigned char* cut) {
  const int32_t length = !name ? 0 : (name[0] > kSetNameLength ? kSetNameLength : name[0]);
  cut[0] = uint8_t(length);
  if (length > 0) std::memcpy(cut + 1, name + 1, size_t(length));
}

const unsigned char* NameOf(TbHandle set) { return reinterpret_cast<const unsigned char*>(*set + kSetFieldName); }

// Copying the bytes instead of casting means that at need not be aligned.
int32_t Long(TbHandle h, int32_t at) {
  int32_t v;
  std::memcpy(&v, *h + at, 4);
  return v;
}

void PutLong(TbHandle h, int32_t at, int32_t v) { std::memcpy(*h + at, &v, 4); }

void PutTable(TbHandle set, int16_t table) { std::memcpy(*set + kSetFieldTable, &table, 2); }

int32_t RecordCount(int16_t table) { return BitmapBound(table); }

int32_t TransactionCount(int16_t table) { return BitmapBound(-table); }

TbHandle Duplicate(TbHandle set) {
  TbHandle copy = nullptr;
  DuplicateMemHandle(set, &copy);
  return copy;
}

// Clearing the field first leaves no letters of a longer earlier name behind. name must already be
// cut to fit.
void SetName(TbHandle set, const unsigned char* name) {
  std::memset(*set + kSetFieldName, 0, 81);
  std::memcpy(*set + kSetFieldName, name, size_t(name[0]) + 1);
}

// Removes the set so that a half-filled one cannot be found later. A linked handle is disposed by
// this, and the caller must not use it again.
int16_t NoMemory(const unsigned char* name, bool part) {
  RemoveNamedSet(name, part);
  ReportEngineError(kPlaceCreateSet, kEngineNoMemory);
  return kEngineNoMemory;
}

// Fills a set (or a transaction part) from record numbers: the main bitmap takes those of the
// table's records, the part those from 18,000,000 up.
int16_t FillFromNumbers(TbHandle set, const unsigned char* name, bool part, int16_t table, int32_t count,
                        const int32_t* records) {
  const int32_t bits = part ? TransactionCount(table) : RecordCount(table);
  if (!ExtendSet(set, bits)) return NoMemory(name, part);
  // With a count of 0 this emptying is the whole effect, and records may then be null.
  std::memset(SetBits(set), 0, size_t(CacheGetHandleSize(set) - kNamedSetHeadSize));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = part ? records[i] - kTransactionRecordBase : records[i];
    // Numbers outside the range are skipped. A part turns 18,000,004 into bit 4 and ignores
    // ordinary numbers, the main bitmap does the reverse, so callers can pass one mixed list to
    // both.
    if (n >= 0 && n < bits && (part ? records[i] >= kTransactionRecordBase : records[i] < kTransactionRecordBase))
      SetBit(SetBits(set), n);
  }
  return 0;
}

// The set's head and main bitmap become those of the table's selection; the saved record is the
// one at the position (-1 outside the selection). False without memory.
bool FillFromSelection(TbHandle set, int16_t table, int32_t position) {
  const TableSelectionState* s = TableState(table);
  PutTable(set, table);
  const bool inside = position >= 0 && position < s->selectionCount;
  PutLong(set, kSetFieldSavedRecord, inside ? SelectionGetRecord(position, table) : -1);
  const int32_t bits = RecordCount(table);
  if (!ExtendSet(set, bits)) return false;
  const int32_t room = TbGetHandleSize(set) - kNamedSetHeadSize;
  std::memset(SetBits(set), 0, size_t(room));
  if (s->bitmap) {
    const int32_t bytes = CacheGetHandleSize(s->selection);
    // The selection's handle can be shorter or longer than the set's room, so the smaller size is
    // copied and bits past the table's records are cleared.
    std::memcpy(SetBits(set), *s->selection, size_t(bytes < room ? bytes : room));
    ClearBitsFrom(SetBits(set), bits, room);
    return true;
  }
  // A bitmap keeps neither order nor duplicates. Numbers at or past bits are left out;
  // CreateSetFromSelection puts the created records in the part.
  for (int32_t p = 0; p < s->selectionCount; ++p) {
    const int32_t record = SelectionGetRecord(p, table);
    if (record >= 0 && record < bits) SetBit(SetBits(set), record);
  }
  return true;
}

}  // namespace

int32_t SetBitCount(TbHandle set) { return Long(set, kSetFieldBitCount); }

int16_t SetTableOf(TbHandle set) {
  int16_t t;
  std::memcpy(&t, *set + kSetFieldTable, 2);
  // A table stored as a negative number is answered positive, so -3 and 3 both give 3.
  return t < 0 ? int16_t(-t) : t;
}

int32_t SetSavedRecord(TbHandle set) { return Long(set, kSetFieldSavedRecord); }

uint8_t* SetBits(TbHandle set) { return reinterpret_cast<uint8_t*>(*set + kNamedSetHeadSize); }

// Grows but never shrinks: 1000 bits ask for 1000 / 8 + 100 = 225 bytes, head included. Growth can
// move the block, so addresses from SetBits must be taken after this call. False means that the
// set is unchanged.
bool ExtendSet(TbHandle set, int32_t bits) {
  if (bits < 0) bits = 0;
  const int32_t had = TbGetHandleSize(set);
  const int32_t bytes = bits / 8 + 100;
  const int32_t oldBits = SetBitCount(set);
  if (bytes > had) {
    if (SetMemHandleSizeQuiet(set, bytes) != 0) return false;
    std::memset(*set + had, 0, size_t(bytes - had));
  }
  // Bits past the old count are cleared before the new count takes them in, so that added records
  // do not start as members.
  if (bits > oldBits) ClearBitsFrom(SetBits(set), oldBits, TbGetHandleSize(set) - kNamedSetHeadSize);
  if (bits > oldBits) PutLong(set, kSetFieldBitCount, bits);
  return true;
}

TbHandle FindNamedSet(const unsigned char* given, bool part) {
  unsigned char name[81];
  CutName(given, name);
  for (TbHandle set : ListFor(name, part))
    if (CompareNames(NameOf(set), name) == 0) return set;
  return nullptr;
}

// The name must already be in the set, because it decides the list. An existing set of that name
// is not looked for; callers do that first.
void LinkNamedSet(TbHandle set, bool part) {
  auto& list = ListFor(NameOf(set), part);
  list.insert(list.begin(), set);
}

// The new set is in no list yet, so the caller has to link or dispose it.
TbHandle NewNamedSet(const unsigned char* given) {
  unsigned char name[81];
  CutName(given, name);
  TbHandle set = NewMemHandle(kNewNamedSetSize);
  if (!set) return nullptr;
  std::memset(*set, 0, kNewNamedSetSize);
  PutLong(set, kSetFieldSavedRecord, -1);
  SetName(set, name);
  return set;
}

// A set that is found keeps its old table and bits, so callers that need others write them
// afterwards.
TbHandle FindOrCreateNamedSet(const unsigned char* name, int16_t table, bool part) {
  if (TbHandle set = FindNamedSet(name, part)) return set;
  TbHandle set = NewNamedSet(name);
  if (!set) {
    ReportEngineError(kPlaceCreateSet, kEngineNoMemory);
    return nullptr;
  }
  PutTable(set, table);
  LinkNamedSet(set, part);
  return set;
}

void RemoveNamedSet(const unsigned char* given, bool part) {
  unsigned char name[81];
  CutName(given, name);
  auto& list = ListFor(name, part);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (CompareNames(NameOf(*it), name) != 0) continue;
    DisposeMemHandle(*it);
    // Erasing makes the iterator invalid, so the method returns at once.
    list.erase(it);
    return;
  }
}

// The old handle is not disposed here, and it must still be readable because its name chooses the
// list.
void ReplaceNamedSetLink(TbHandle old, TbHandle replacement, bool part) {
  for (TbHandle& set : ListFor(NameOf(old), part))
    if (set == old) set = replacement;
}

int16_t GetSetTable(const unsigned char* name) {
  TbHandle set = FindNamedSet(name);
  return set ? SetTableOf(set) : 0;
}

int16_t IsRecordInSet(const unsigned char* name, int32_t record, int16_t* error) {
  *error = 0;
  TbHandle set = FindNamedSet(name);
  if (!set) {
    *error = kEngineSetMissing;
    return 0;
  }
  // -1 stands for the record at the selection's current position; when there is none the answer is
  // 0 without an error.
  if (record == -1) {
    const TableSelectionState* s = TableState(SetTableOf(set));
    record = s ? SelectionGetRecord(s->position, SetTableOf(set)) : -1;
    if (record < 0) return 0;
  }
  // Created records are looked up in the part: 18,000,004 tests bit 4, and a missing part means
  // not a member.
  if (record >= kTransactionRecordBase) {
    TbHandle part = FindNamedSet(name, true);
    const int32_t n = record - kTransactionRecordBase;
    return part && n < SetBitCount(part) && TestBit(SetBits(part), n) ? 1 : 0;
  }
  return record >= 0 && record < SetBitCount(set) && TestBit(SetBits(set), record) ? 1 : 0;
}

int16_t SetRecordInSet(const unsigned char* name, int16_t table, bool add) {
  if (!FindNamedSet(name)) return kEngineSetMissing;
  const TableSelectionState* s = TableState(table);
  if (!s) return 0;
  // The loaded record comes first and the selection's position is the fallback. With neither, the
  // set stays as it is and 0 is returned.
  int32_t record = s->currentRecord;
  if (record < 0) {
    if (s->position >= s->selectionCount) return 0;
    record = SelectionGetRecord(s->position, table);
  }
  return SetRecordMembership(name, table, record, add);
}

int16_t SetRecordMembership(const unsigned char* name, int16_t table, int32_t record, bool add) {
  TbHandle set = FindNamedSet(name);
  if (!set) return kEngineSetMissing;
  // A record of another table is no error: the set is left alone and 0 is returned.
  if (SetTableOf(set) != table || record < 0) return 0;
  const bool part = record >= kTransactionRecordBase;
  if (part) {
    // The part is made on demand, since the set may have been created before the transaction
    // began.
    set = FindOrCreateNamedSet(name, table, true);
    if (!set) return kEngineNoMemory;
  }
  const int32_t bits = part ? TransactionCount(table) : RecordCount(table);
  // The table may have gained records since the set was made, so the bitmap is grown before its
  // bit is touched.
  if (!ExtendSet(set, bits)) return NoMemory(name, part);
  const int32_t n = part ? record - kTransactionRecordBase : record;
  if (n >= SetBitCount(set)) return 0;
  if (add) {
    SetBit(SetBits(set), n);
  } else {
    ClearBit(SetBits(set), n);
  }
  return 0;
}

int32_t CountRecordsInSet(const unsigned char* name) {
  TbHandle set = FindNamedSet(name);
  if (!set) return 0;
  const int16_t table = SetTableOf(set);
  // The smaller number bounds the count, as the set may cover fewer records than the table now
  // has, or more.
  const int32_t main = SetBitCount(set) < RecordCount(table) ? SetBitCount(set) : RecordCount(table);
  int32_t count = CountBits(SetBits(set), main);
  if (InTransaction()) {
    if (TbHandle part = FindNamedSet(name, true)) {
      const int32_t bits = SetBitCount(part) < TransactionCount(table) ? SetBitCount(part) : TransactionCount(table);
      count += CountBits(SetBits(part), bits);
    }
  }
  return count;
}

// The caller owns the nameless, unlinked set. Position -1 stores no saved record, and records
// created in the transaction are not included.
TbHandle SelectionAsSet(int16_t table) {
  if (!TableState(table)) return nullptr;
  const unsigned char none[1] = {0};
  TbHandle set = NewNamedSet(none);
  if (!set) return nullptr;
  if (!FillFromSelection(set, table, -1)) {
    DisposeMemHandle(set);
    return nullptr;
  }
  return set;
}

int16_t CreateSetFromSelection(const unsigned char* name, int16_t table, int32_t position) {
  if (!TableState(table)) return kEngineTableNotAvailable;
  TbHandle set = FindOrCreateNamedSet(name, table);
  if (!set) return kEngineNoMemory;
  if (!FillFromSelection(set, table, position)) return NoMemory(name, false);
  if (InTransaction()) {
    const TableSelectionState* s = TableState(table);
    if (s->bitmap) return 0;
    // The numbers are listed because the part is filled from an array; FillFromNumbers drops the
    // ordinary ones.
    std::vector<int32_t> records(static_cast<size_t>(s->selectionCount));
    for (int32_t p = 0; p < s->selectionCount; ++p) records[size_t(p)] = SelectionGetRecord(p, table);
    TbHandle part = FindOrCreateNamedSet(name, table, true);
    if (!part) return kEngineNoMemory;
    return FillFromNumbers(part, name, true, table, s->selectionCount, records.data());
  }
  return 0;
}

int16_t CreateEmptySet(const unsigned char* name, int16_t table) {
  TbHandle set = FindOrCreateNamedSet(name, table);
  if (!set) return kEngineNoMemory;
  PutTable(set, table);
  // Unlike -1, a saved 0 makes UseSetHandle look for record 0; when that is not selected the
  // position becomes 0 as well.
  PutLong(set, kSetFieldSavedRecord, 0);
  if (int16_t err = FillFromNumbers(set, name, false, table, 0, nullptr)) return err;
  if (InTransaction()) {
    TbHandle part = FindOrCreateNamedSet(name, table, true);
    if (!part) return kEngineNoMemory;
    return FillFromNumbers(part, name, true, table, 0, nullptr);
  }
  return 0;
}

int16_t CreateSetFromArray(int16_t table, const unsigned char* name, int32_t count, const int32_t* records) {
  TbHandle set = FindOrCreateNamedSet(name, table);
  if (!set) return kEngineNoMemory;
  PutTable(set, table);
  PutLong(set, kSetFieldSavedRecord, -1);
  if (int16_t err = FillFromNumbers(set, name, false, table, count, records)) return err;
  if (InTransaction()) {
    TbHandle part = FindOrCreateNamedSet(name, table, true);
    if (!part) return kEngineNoMemory;
    return FillFromNumbers(part, name, true, table, count, records);
  }
  return 0;
}

// A name without a set also answers 0.
int16_t ClearSet(const unsigned char* name) {
  RemoveNamedSet(name);
  if (InTransaction()) RemoveNamedSet(name, true);
  return 0;
}

int16_t CopySet(const unsigned char* source, const unsigned char* destination) {
  TbHandle set = FindNamedSet(source);
  if (!set) return kEngineSetMissing;
  unsigned char name[81];
  CutName(destination, name);
  TbHandle part = InTransaction() ? FindNamedSet(source, true) : nullptr;
  // Both copies are made before anything is removed. A failure thus leaves the destination as it
  // was, and a set can be copied onto its own name although its old handle is disposed.
  TbHandle copy = Duplicate(set);
  TbHandle partCopy = part ? Duplicate(part) : nullptr;
  if (!copy || (part && !partCopy)) {
    DisposeMemHandle(copy);
    DisposeMemHandle(partCopy);
    return kEngineNoMemory;
  }
  RemoveNamedSet(name);
  RemoveNamedSet(name, true);
  SetName(copy, name);
  LinkNamedSet(copy);
  if (partCopy) {
    SetName(partCopy, name);
    LinkNamedSet(partCopy, true);
  }
  return 0;
}

int16_t CombineSets(int16_t operation, const unsigned char* first, const unsigned char* second,
                    const unsigned char* result) {
  TbHandle a = FindNamedSet(first);
  TbHandle b = FindNamedSet(second);
  if (!a || !b) return kEngineSetMissing;
  const int16_t table = SetTableOf(a);
  if (SetTableOf(b) != table) return kEngineSetsOfDifferentTables;
  const bool transaction = InTransaction();
  // An operand without a part gets an empty one, so the operation below has two bitmaps to work
  // on.
  TbHandle partA = transaction ? FindOrCreateNamedSet(first, table, true) : nullptr;
  TbHandle partB = transaction ? FindOrCreateNamedSet(second, table, true) : nullptr;
  if (transaction && (!partA || !partB)) return kEngineNoMemory;
  if (!ExtendSet(a, RecordCount(table)) || !ExtendSet(b, RecordCount(table))) return kEngineNoMemory;
  if (transaction && (!ExtendSet(partA, TransactionCount(table)) || !ExtendSet(partB, TransactionCount(table))))
    return kEngineNoMemory;
  unsigned char name[81];
  CutName(result, name);
  auto combine = [&](TbHandle x, TbHandle y, int32_t bound, bool part, int32_t savedWhenNone) -> int16_t {
    // The work is done on a copy, since result may name either operand; the old set of that name
    // is removed only after the bits are combined.
    TbHandle out = Duplicate(x);
    if (!out) return kEngineNoMemory;
    SetName(out, name);
    const int32_t bits = std::min({SetBitCount(x), SetBitCount(y), bound});
    // Rounds up to whole 16-bit units: 17 bits give 32 / 16 * 2 = 4 bytes.
    const int32_t bytes = (bits + 15) / 16 * 2;
    switch (operation) {
      case kSetIntersection: AndBits(SetBits(out), SetBits(y), bytes); break;
      case kSetUnion: OrBits(SetBits(out), SetBits(y), bytes); break;
      case kSetDifference: AndNotBits(SetBits(out), SetBits(y), bytes); break;
      default: break;
    }
    // Outside a transaction a saved record missing from the result becomes 0: if 12 is saved in
    // the first set and the intersection drops it, 0 is stored. Inside a transaction only a
    // negative one is replaced in the main set.
    const int32_t saved = SetSavedRecord(out);
    if (part) {
      PutLong(out, kSetFieldSavedRecord, savedWhenNone);
    } else if (saved < 0 || (!transaction && (saved >= SetBitCount(out) || !TestBit(SetBits(out), saved)))) {
      PutLong(out, kSetFieldSavedRecord, 0);
    }
    RemoveNamedSet(name, part);
    LinkNamedSet(out, part);
    return 0;
  };
  if (int16_t err = combine(a, b, RecordCount(table), false, 0)) return err;
  if (transaction) {
    partA = FindNamedSet(first, true);
    partB = FindNamedSet(second, true);
    if (partA && partB) return combine(partA, partB, TransactionCount(table), true, 0);
  }
  return 0;
}

int16_t UseSet(const unsigned char* name, int16_t* table, int32_t* position) {
  TbHandle set = FindNamedSet(name);
  if (!set) return kEngineSetMissing;
  return UseSetHandle(set, InTransaction() ? FindNamedSet(name, true) : nullptr, table, position);
}

int16_t UseSetHandle(TbHandle set, TbHandle part, int16_t* table, int32_t* position) {
  const int16_t t = SetTableOf(set);
  *table = t;
  *position = 0;
  const TableDirectoryEntry* e = DirectoryEntry(t);
  if (!e) return kEngineSetMissing;
  const int32_t bits = RecordCount(t);
  // A working copy is needed because SetBitmapToSelection clears the bits of deleted records, and
  // the set must keep its own.
  TbHandle working = CacheNewHandleClear(BitmapBytes(bits), kCacheBlockBitTable);
  if (!working) return kEngineNoMemory;
  auto* w = reinterpret_cast<uint8_t*>(*working);
  const int32_t have = SetBitCount(set) < bits ? SetBitCount(set) : bits;
  std::memcpy(w, SetBits(set), size_t((have + 7) / 8));
  // The last copied byte can carry bits past have: for 10 bits 2 bytes are copied, and bits 10 to
  // 15 are cleared here.
  ClearBitsFrom(w, have, CacheGetHandleSize(working));
  // Records may have been deleted since the set was made, so bits of free slots are taken out
  // before the selection is built.
  ClearFreeRecordBits(t, w, bits);
  SetBitmapToSelection(working, t + kLeaveOutDeleted);
  CacheDisposeHandle(working);
  if (part && InTransaction()) {
    TbHandle copy = CacheNewHandleClear(BitmapBytes(TransactionCount(t)), kCacheBlockBitTable);
    if (copy) {
      const int32_t partBits = SetBitCount(part) < TransactionCount(t) ? SetBitCount(part) : TransactionCount(t);
      std::memcpy(*copy, SetBits(part), size_t((partBits + 7) / 8));
      ClearBitsFrom(reinterpret_cast<uint8_t*>(*copy), partBits, CacheGetHandleSize(copy));
      // This has to follow SetBitmapToSelection, which replaces the whole selection. The created
      // records therefore come after the table's own.
      AppendTransactionRecords(copy, t);
      CacheDisposeHandle(copy);
    }
  }
  const int32_t saved = SetSavedRecord(set);
  // With 2, 5 and 9 selected and 9 saved, the position is 2. A saved record that is no longer
  // selected gives 0.
  if (saved != -1) {
    const int32_t at = PositionOfRecord(t, saved);
    *position = at < 0 ? 0 : at;
  }
  if (TableSelectionState* s = TableState(t)) s->position = *position;
  return 0;
}

void SetLockedSet(int16_t table, int32_t count, const int32_t* records) {
  if (count > 0) {
    CreateSetFromArray(table, kLockedSetName, count, records);
    return;
  }
  // An empty list still ends in an existing set: the old one and its part are removed, and the new
  // one starts with no bits.
  RemoveNamedSet(kLockedSetName);
  RemoveNamedSet(kLockedSetName, true);
  if (TbHandle set = FindOrCreateNamedSet(kLockedSetName, table)) PutTable(set, table);
}

void FreeTransactionSets() {
  auto& list = CurrentEngineProcess().transactionSets;
  for (TbHandle set : list) DisposeMemHandle(set);
  list.clear();
}

// Interprocess sets are left alone, as they do not belong to one process.
void ClearProcessSets() {
  FreeTransactionSets();
  auto& list = CurrentEngineProcess().sets;
  for (TbHandle set : list) DisposeMemHandle(set);
  list.clear();
}

// The vector is a copy, but the handles in it still belong to the lists and must not be disposed
// by the receiver. Transaction parts are not included.
std::vector<TbHandle> ReachableSets() {
  std::vector<TbHandle> sets = CurrentEngineProcess().sets;
  sets.insert(sets.end(), Interprocess().begin(), Interprocess().end());
  return sets;
}

void ReleaseInterprocessSets() {
  for (TbHandle set : Interprocess()) DisposeMemHandle(set);
  Interprocess().clear();
}
