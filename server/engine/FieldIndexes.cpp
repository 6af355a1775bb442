// FieldIndexes: every operation holds the index's lock for its whole length. A search inside a
// transaction reads the transaction's changes of the range first (they are few) and merges them
// into the walk of the shared tree entry by entry, so the answer keeps the key order.
#include "server/engine/FieldIndexes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/IndexPageStores.h"
#include "server/engine/Selections.h"
#include "server/index/IndexKeys.h"
#include "server/index/IndexLocks.h"
#include "server/index/IndexTree.h"

namespace {

constexpr int32_t kKeyBytes = 256;

struct Key {
  uint8_t bytes[kKeyBytes];
};

// The index's operation: its shape, its lock and the process's current index (for a damage report).
class IndexOperation {
 public:
  // The lock is taken only if the index has a shape, and the destructor releases it on the same
  // condition. Callers must test Usable() before they use the shape or encode a key.
  explicit IndexOperation(int16_t index) : fIndex(index), fUsable(IndexShapeOf(index, &fShape)) {
    if (fUsable) {
      IndexLock(index);
      CurrentEngineProcess().currentIndex = index;
    }
  }
  ~IndexOperation() {
    if (fUsable) IndexUnlock(fIndex);
  }
  // A copy would unlock the index a second time.
  IndexOperation(const IndexOperation&) = delete;
  IndexOperation& operator=(const IndexOperation&) = delete;

  bool Usable() const { return fUsable; }
  const IndexShape& Shape() const { return fShape; }
  bool Encode(const LangValue& value, Key* key) const { return EncodeIndexKey(fShape, value, key->bytes); }

 private:
  int16_t fIndex;
  IndexShape fShape;
  // Stays declared after fShape: its initialiser fills fShape, which must have been initialised by
  // then.
  bool fUsable;
};

// The entries of a transaction's tree in a range, in the tree's order.
class CollectEntries : public IndexEntryVisitor {
 public:
  explicit CollectEntries(int16_t keySize) : fKeySize(keySize) {}
  // Keys are copied end to end at a fixed size, so they outlive the walk. The record number is
  // kept with its removal mark, which the merge needs.
  bool Visit(const uint8_t* key, int32_t record) override {
    fKeys.insert(fKeys.end(), key, key + fKeySize);
    fRecords.push_back(record);
    return true;
  }
  // With a key size of 20, entry 3 starts at byte 60.
  const uint8_t* KeyAt(size_t i) const { return fKeys.data() + i * size_t(fKeySize); }
  int32_t RecordAt(size_t i) const { return fRecords[i]; }
  size_t Count() const { return fRecords.size(); }

 private:
  int16_t fKeySize;
  std::vector<uint8_t> fKeys;
  std::vector<int32_t> fRecords;
};

// The walk of the shared tree with the transaction's changes merged in, filtered by the range's
// prefix or pattern, handing record numbers to the caller's visitor.
class MergedWalk : public IndexEntryVisitor {
 public:
  MergedWalk(const IndexShape& shape, const IndexKeyRange& range, const CollectEntries* changes,
             IndexRecordVisitor& visitor)
      : fShape(shape), fRange(range), fChanges(changes), fVisitor(visitor) {}

  // Hands over the changes that sort before this shared entry, then the entry itself. With shared
  // entries A/5 and C/7 and the changes "A/5 removed" and "B/9 added", the visit of A/5 emits
  // nothing, and the visit of C/7 emits 9 and then 7.
  bool Visit(const uint8_t* key, int32_t record) override {
    while (fChanges && fNext < fChanges->Count()) {
      const int order = Compare(fChanges->KeyAt(fNext), fChanges->RecordAt(fNext), key, record);
      // This change belongs after the shared entry, so it waits for a later visit or for Finish.
      if (order > 0) break;
      const int32_t changed = fChanges->RecordAt(fNext++);
      // Returning true goes on with the walk and only leaves this entry out.
      if (order == 0 && (changed & kIndexRecordMark)) return true;  // removed in the transaction
      if (!(changed & kIndexRecordMark) && !Emit(fChanges->KeyAt(fNext - 1), changed)) return false;
    }
    return Emit(key, record);
  }
  // The transaction's additions after the last shared entry.
  void Finish() {
    // Once the prefix has run out or the visitor has had enough, the remaining changes must not be
    // handed over either.
    while (fChanges && fNext < fChanges->Count() && !fStopped) {
      const int32_t changed = fChanges->RecordAt(fNext);
      if (!(changed & kIndexRecordMark) && !Emit(fChanges->KeyAt(fNext), changed)) return;
      ++fNext;
    }
  }

 private:
  // Must order entries as the trees do, by key and then by record number, or the merge would miss
  // matches.
  int Compare(const uint8_t* a, int32_t ra, const uint8_t* b, int32_t rb) const {
    const int c = CompareIndexKeys(fShape.keyType, a, b);
    if (c != 0) return c;
    // Without the mark, a removal compares equal to the shared entry it removes.
    ra &= ~kIndexRecordMark;
    rb &= ~kIndexRecordMark;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
  }
  bool Emit(const uint8_t* key, int32_t record) {
    // Keys come in order and the walk starts at the prefix, so the first key without it ends the
    // matches.
    if (fRange.prefix && !IndexKeyBeginsWith(key, fRange.prefix)) {
      fStopped = true;
      return false;
    }
    // A pattern can match anywhere in the range, so a miss skips the entry and the walk goes on.
    // Byte 0 of the key is its length.
    if (fRange.pattern && !TextMatchesPattern(key + 1, key[0], fRange.pattern)) return true;
    if (!fVisitor.Visit(record)) {
      fStopped = true;
      return false;
    }
    return true;
  }

  const IndexShape& fShape;
  const IndexKeyRange& fRange;
  const CollectEntries* fChanges;
  IndexRecordVisitor& fVisitor;
  // The first change not yet merged; it only moves forward, so each change is looked at once in
  // key order.
  size_t fNext = 0;
  // Tells Finish that the walk was ended on purpose, not by reaching the end of the shared tree.
  bool fStopped = false;
};

// Ends the walk at the first record by returning false; -1 remains if none was met.
class FirstRecord : public IndexRecordVisitor {
 public:
  bool Visit(int32_t record) override {
    fRecord = record;
    return false;
  }
  int32_t fRecord = -1;
};

// Marks the records met in two bitmaps, so their key order is lost. Numbers from
// kTransactionRecordBase up go to the transaction's bitmap counted from 0, the base plus 3 setting
// bit 3. Numbers outside a bitmap are passed over.
class BitmapFill : public IndexRecordVisitor {
 public:
  BitmapFill(uint8_t* bits, int32_t count, uint8_t* transactionBits, int32_t transactionCount)
      : fBits(bits), fCount(count), fTransactionBits(transactionBits), fTransactionCount(transactionCount) {}
  bool Visit(int32_t record) override {
    if (record >= kTransactionRecordBase) {
      const int32_t n = record - kTransactionRecordBase;
      if (fTransactionBits && n < fTransactionCount) SetBit(fTransactionBits, n);
    } else if (record >= 0 && record < fCount) {
      SetBit(fBits, record);
    }
    return true;
  }

 private:
  uint8_t* fBits;
  int32_t fCount;
  uint8_t* fTransactionBits;
  int32_t fTransactionCount;
};

// The records of a selection, taken out as the walk meets them, in key order.
class SelectionOrder : public IndexRecordVisitor {
 public:
  SelectionOrder(std::vector<uint8_t>& members, std::vector<uint8_t>& transactionMembers, std::vector<int32_t>& out)
      : fMembers(members), fTransactionMembers(transactionMembers), fOut(out) {}
  bool Visit(int32_t record) override {
    std::vector<uint8_t>& bits = record >= kTransactionRecordBase ? fTransactionMembers : fMembers;
    const int32_t n = record >= kTransactionRecordBase ? record - kTransactionRecordBase : record;
    // Records outside the selection, or already taken, are skipped without ending the walk.
    if (n < 0 || size_t(n) >= bits.size() * 8 || !TestBit(bits.data(), n)) return true;
    // Clearing the bit lets a record out once only, and leaves set just the bits of records the
    // index did not give.
    ClearBit(bits.data(), n);
    fOut.push_back(record);
    return true;
  }

 private:
  std::vector<uint8_t>& fMembers;
  std::vector<uint8_t>& fTransactionMembers;
  std::vector<int32_t>& fOut;
};

// The caller holds the index's lock through op. An error in the shared walk can come after the
// visitor has already received records.
int16_t Walk(int16_t index, const IndexOperation& op, const IndexKeyRange& range, IndexRecordVisitor& visitor) {
  const IndexShape& shape = op.Shape();
  // The bounds point into these buffers, which must therefore live until both walks are done.
  Key low{}, high{}, prefix{};
  IndexBound lowBound, highBound;
  if (range.low && op.Encode(*range.low, &low)) lowBound = IndexBound{low.bytes, range.lowExclusive};
  if (range.high && op.Encode(*range.high, &high)) highBound = IndexBound{high.bytes, range.highExclusive};
  if (range.prefix && shape.keyType == kFieldAlpha) {
    // The length byte takes one byte of the key, so with a key size of 20 a prefix of 30
    // characters is cut to 19. The result replaces any low bound set above; no high bound is
    // needed, since Emit stops after the prefix.
    const int32_t n = range.prefix[0] < shape.keySize - 1 ? range.prefix[0] : shape.keySize - 1;
    prefix.bytes[0] = uint8_t(n);
    std::memcpy(prefix.bytes + 1, range.prefix + 1, size_t(n));
    lowBound = IndexBound{prefix.bytes, false};
  }
  CollectEntries changes(shape.keySize);
  const bool merged = InTransaction() && TransactionChangedIndex(index);
  if (merged) {
    TransactionIndexPages own(index, shape);
    // The changes are collected with the same bounds as the shared walk, and before it, so an
    // error here returns before the visitor has seen a record.
    if (int16_t err = IndexTreeWalk(own, shape, lowBound, highBound, changes)) return err;
  }
  MergedWalk walk(shape, range, merged ? &changes : nullptr, visitor);
  DataFileIndexPages pages(index, shape);
  if (int16_t err = IndexTreeWalk(pages, shape, lowBound, highBound, walk)) return err;
  // Needed even when the shared tree gave no entry: records added in the transaction may be the
  // whole answer.
  walk.Finish();
  return 0;
}

}  // namespace

// Returns 0 unless the field has a key type, is flagged as indexed and not as missing its index,
// and names an index whose shape can be read.
int16_t UsableFieldIndex(TbHandle fields, int16_t field) {
  const uint16_t flags = uint16_t(FieldWord(fields, field, kFieldEntryFlags));
  if (!IsIndexKeyType(FieldType(fields, field)) || !(flags & kFieldFlagIndexed) || (flags & kFieldFlagIndexMissing))
    return 0;
  const int16_t index = FieldWord(fields, field, kFieldEntryIndex);
  IndexShape shape;
  return index > 0 && IndexShapeOf(index, &shape) ? index : 0;
}

// Inside a transaction only the transaction's own tree changes; the shared tree is left alone.
// Errors are reported here, not returned.
void IndexInsertKey(int16_t index, const LangValue& value, int32_t record) {
  IndexOperation op(index);
  Key key;
  if (!op.Usable() || !op.Encode(value, &key)) return;
  int16_t err;
  if (InTransaction()) {
    // A key the transaction removed from the shared tree comes back by dropping the removal.
    TransactionIndexPages own(index, op.Shape());
    // Receives the number as the tree holds it, mark included, which is the form the removal below
    // has to pass.
    int32_t stored = 0;
    if (IndexTreeFindEntry(own, op.Shape(), key.bytes, record, &stored) && (stored & kIndexRecordMark))
      err = IndexTreeRemove(own, op.Shape(), key.bytes, stored) ? 0 : kEngineIndexPageOutOfRange;
    else
      err = IndexTreeInsert(own, op.Shape(), key.bytes, record);
  } else {
    DataFileIndexPages pages(index, op.Shape());
    err = IndexTreeInsert(pages, op.Shape(), key.bytes, record);
  }
  if (err != 0) ReportEngineDatabaseError(kDatabaseMessageIndexPages, err, 0, record, false);
}

// Outside a transaction the entry leaves the shared tree at once. Inside one, the removal is noted
// in the transaction's own tree, where MergedWalk finds it.
void IndexRemoveKey(int16_t index, const LangValue& value, int32_t record) {
  IndexOperation op(index);
  Key key;
  if (!op.Usable() || !op.Encode(value, &key)) return;
  if (!InTransaction()) {
    DataFileIndexPages pages(index, op.Shape());
    IndexTreeRemove(pages, op.Shape(), key.bytes, record);
    return;
  }
  // The transaction's own addition goes; a shared key is marked removed.
  TransactionIndexPages own(index, op.Shape());
  int32_t stored = 0;
  // An entry added and removed in the same transaction leaves no trace. For a record 12 that is
  // only in the shared tree, 12 with the mark is inserted instead, and searches in this
  // transaction then pass over the shared 12.
  if (IndexTreeFindEntry(own, op.Shape(), key.bytes, record, &stored) && !(stored & kIndexRecordMark)) {
    IndexTreeRemove(own, op.Shape(), key.bytes, stored);
  } else if (int16_t err = IndexTreeInsert(own, op.Shape(), key.bytes, record | kIndexRecordMark)) {
    ReportEngineDatabaseError(kDatabaseMessageIndexPages, err, 0, record, false);
  }
}

// Both bounds are the value itself and inclusive, and the transaction's changes count. -1 stands
// for an unusable index, no entry, or a walk that failed before it met one.
int32_t IndexFindFirstRecord(int16_t index, const LangValue& value) {
  IndexOperation op(index);
  if (!op.Usable()) return -1;
  IndexKeyRange range;
  range.low = range.high = &value;
  FirstRecord first;
  Walk(index, op, range, first);
  return first.fRecord;
}

// The visitor runs while the index's lock is held.
int16_t IndexWalkRange(int16_t index, const IndexKeyRange& range, IndexRecordVisitor& visitor) {
  IndexOperation op(index);
  if (!op.Usable()) return kEngineIndexPageOutOfRange;
  return Walk(index, op, range, visitor);
}

// Bits are only set, not cleared, so results add to what the bitmaps already hold. Without
// transactionBits, the records numbered from kTransactionRecordBase are left out.
int16_t IndexSearchRange(int16_t index, const IndexKeyRange& range, uint8_t* bits, int32_t bitCount,
                         uint8_t* transactionBits, int32_t transactionCount) {
  BitmapFill fill(bits, bitCount, transactionBits, transactionCount);
  return IndexWalkRange(index, range, fill);
}

// Sorts by walking the whole index and picking out the selected records, so no field values are
// read. False means that the selection is unchanged and has to be sorted another way.
bool IndexSortSelection(int16_t table, int16_t field, bool ascending) {
  TableSelectionState* s = TableState(table);
  TableRuntime* runtime = Runtime(table);
  const int16_t index = s && runtime ? UsableFieldIndex(runtime->fieldList, field) : 0;
  if (index == 0) return false;
  const int32_t count = s->selectionCount;
  std::vector<int32_t> selected(static_cast<size_t>(count));
  // Keeps the old order, which the records missing from the index need at the end.
  for (int32_t p = 0; p < count; ++p) selected[size_t(p)] = SelectionGetRecord(p, table);
  // The extra byte keeps room for the bound itself: a bound of 16 gives 3 bytes, so bit 16 fits.
  std::vector<uint8_t> members(size_t(BitmapBound(table) / 8 + 1)), transactionMembers(size_t(s->transactionCreated / 8 + 1));
  for (int32_t record : selected) {
    std::vector<uint8_t>& bits = record >= kTransactionRecordBase ? transactionMembers : members;
    const int32_t n = record >= kTransactionRecordBase ? record - kTransactionRecordBase : record;
    if (n >= 0 && size_t(n) < bits.size() * 8) SetBit(bits.data(), n);
  }
  std::vector<int32_t> ordered;
  ordered.reserve(size_t(count));
  SelectionOrder order(members, transactionMembers, ordered);
  // The empty range visits every entry. A failure returns before the selection is replaced.
  if (IndexWalkRange(index, IndexKeyRange{}, order) != 0) return false;
  // Reversed before the leftovers are added, so they stay last in both directions. If the
  // selection is 4, 9, 2, 7 and the index gives 7, 2, 4, the descending result is 4, 2, 7, 9.
  if (!ascending) std::reverse(ordered.begin(), ordered.end());
  // Records the index does not hold keep their places after the others, in their old order.
  for (int32_t record : selected) {
    std::vector<uint8_t>& bits = record >= kTransactionRecordBase ? transactionMembers : members;
    const int32_t n = record >= kTransactionRecordBase ? record - kTransactionRecordBase : record;
    // A bit still set marks a record the walk did not meet; clearing it keeps a repeated record
    // from being added twice.
    if (n >= 0 && size_t(n) < bits.size() * 8 && TestBit(bits.data(), n)) {
      ClearBit(bits.data(), n);
      ordered.push_back(record);
    }
  }
  const unsigned char none[1] = {0};
  ArrayToSelection(table, none, 0, int32_t(ordered.size()), ordered.data());
  return true;
}
