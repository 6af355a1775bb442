// CurrentRecords: a failed read waits its 10 ticks by delaying the process and yielding, so that
// the other processes go on meanwhile.
#include "server/engine/CurrentRecords.h"

#include <cstring>
#include <utility>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/RecordCache.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Records.h"
#include "server/engine/StoredRecord.h"
#include "server/engine/TransactionMaps.h"
#include "server/index/CachePool.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr uint32_t kReadRetryTicks = 10;
constexpr int32_t kFirstReadLimit = 512;
constexpr int32_t kProcessWorkAreaSize = 3060;

// A guess at a packed record's size, used when no size is known: 8 bytes, then 4 for each field on
// top of an amount for its type. One long integer and one alpha field give 8 + (4 + 4) + (2 + 4) =
// 22.
int32_t SizeEstimate(int16_t table) {
  TableRuntime* r = Runtime(table);
  TbHandle fields = r ? r->fieldList : nullptr;
  int32_t size = 8;
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    switch (FieldType(fields, f)) {
      case kFieldAlpha: case kFieldBoolean: case kFieldInteger: size += 2; break;
      case kFieldReal: case kFieldLong8: case kFieldSubtable: size += 10; break;
      case kFieldDate: size += 6; break;
      case kFieldLong: case kFieldTime: case kFieldText: size += 4; break;
      default: break;
    }
    size += 4;
  }
  return size;
}

// Leaves the buffers alone, so they must be disposed of or handed on first. recordStateCounter is
// not set back either: it goes on counting from record to record.
void Reset(TableSelectionState* state) {
  state->currentRecord = kNoRecord;
  state->loaded = state->readOnly = state->newRecord = state->deleted = state->changed = 0;
  state->recordAddress = -1;
  state->storedLength = 0;
}

bool MakeEmpty(TableSelectionState* state, int16_t table) {
  state->recordData = Installed<RecordFormServices>().newEmptyRecord(table);
  return state->recordData != nullptr;
}

}  // namespace

bool CheckStoredRecord(uint8_t* stored, int32_t available, int16_t table, int32_t record, int32_t* length) {
  StoredRecordHead head;
  // The order matters: there must be room for a head before it is decoded, and the length must lie
  // within the bytes at hand before the checksum runs over them.
  bool good = available >= kStoredRecordHead && DecodeStoredRecordHead(stored, &head) && head.length >= 0 &&
              kStoredRecordHead + head.length <= available &&
              uint32_t(head.recordAndTable) == uint32_t(RecordAndTable(record, table));
  uint8_t* data = stored + kStoredRecordHead;
  // Converts in place, so the caller's bytes change. It comes before the checksum, which is
  // therefore taken over the converted data; a record with the old marker skips the checksum
  // altogether.
  if (good && head.marker != kStoredRecordMarker &&
      !Installed<RecordFormServices>().convertOlderRecord(table, data, head.length))
    good = false;
  if (good && head.marker != kOldRecordMarker && RecordChecksum(data, head.length) != head.checksum) good = false;
  if (!good) {
    ReportDataError(kPlaceLoadTrigger, kEngineDamagedRecord, table, record, false);
    return false;
  }
  *length = head.length;
  return true;
}

// Puts the length above the checksum: length 0x12 with checksum 0x34 gives 0x00120034. The upper
// bits of a length of 65536 or more are shifted out.
int32_t RecordModificationStamp(const uint8_t* packed, int32_t length) {
  return int32_t((uint32_t(length) << 16) ^ RecordChecksum(packed, length));
}

void ReleaseCurrentRecord(int16_t table) {
  TableSelectionState* state = TableState(table);
  if (!state) return;
  const RecordFormServices& form = Installed<RecordFormServices>();
  // A loaded, writable record is one whose lock was taken on loading; a read-only one has none to
  // give back. This must run before Reset, which clears the three fields it asks.
  if (state->currentRecord >= 0 && state->loaded && !state->readOnly) UnlockRecord(state->currentRecord, table);
  if (state->recordData) form.disposeRecord(table, state->recordData);
  if (state->previousData) form.disposeRecord(table, state->previousData);
  state->recordData = state->previousData = nullptr;
  Reset(state);
}

TbHandle ReadRecordFromFile(int32_t address, int32_t sizeHint, int16_t table, int32_t record, bool* owned) {
  if (owned) *owned = false;
  SegmentInfo* segment = Segment(AddressSegment(address));
  if (!segment || !segment->open) {
    ReportDataError(kPlaceLoadTrigger, kEngineAddressOutOfRange, table, record, false);
    return nullptr;
  }
  const int32_t blockSize = segment->blockSize;
  const int32_t offset = AddressOffset(address);
  // What to read first, bounded by the segment's end before anything is allocated.
  int64_t length;
  if (sizeHint > kStoredRecordHead) {
    // Rounds up to whole blocks: a hint of 700 with blocks of 128 reads 768 bytes.
    length = (int64_t(sizeHint) + blockSize - 1) / blockSize * blockSize;
  } else {
    length = (SizeEstimate(table) + kStoredRecordHead + blockSize - 1) / blockSize * blockSize;
    // Without a hint the first read stays at 512 bytes or less; the head then tells how much is
    // still to come.
    if (length > kFirstReadLimit) length = kFirstReadLimit;
  }
  const int64_t left = int64_t(segment->end) - offset;
  // A record near the end of the segment may lie in less than the rounded length, so the read is
  // cut short there and not refused.
  if (length > left) length = left;
  if (length < kStoredRecordHead) {
    ReportDataError(kPlaceLoadTrigger, kEngineAddressOutOfRange, table, record, false);
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (int16_t err = ReadDataFileAt(bytes.data(), int32_t(bytes.size()), address, 0)) {
    SetPendingEngineError(err);
    return nullptr;
  }
  StoredRecordHead head;
  const bool known = DecodeStoredRecordHead(bytes.data(), &head);
  // Added up in 64 bits, so that a damaged length cannot wrap round and seem to fit.
  const bool fits = known && head.length >= 0 && int64_t(offset) + kStoredRecordHead + head.length <= segment->end;
  // Only a guessed size is followed by a second read. With a hint, a record longer than the bytes
  // read fails the check below.
  if (fits && kStoredRecordHead + head.length > int32_t(bytes.size()) && sizeHint <= kStoredRecordHead) {
    const size_t had = bytes.size();
    bytes.resize(size_t(kStoredRecordHead + head.length));
    // If the rest cannot be read, the buffer goes back to what was really read, and the check
    // below then finds the record too long for it.
    if (ReadDataFileAt(bytes.data() + had, int32_t(bytes.size() - had), address, int32_t(had)) != 0) bytes.resize(had);
  }
  if (!CheckStoredRecord(bytes.data(), int32_t(bytes.size()), table, record, &head.length)) return nullptr;
  uint8_t* data = bytes.data() + kStoredRecordHead;
  TbHandle block = CacheNewHandle(kCachedRecordHead + head.length, kCacheBlockTable);
  if (!block) {
    SetPendingEngineError(kEngineNoMemory);
    return nullptr;
  }
  // Only the head needs clearing; the copy below fills everything after it.
  std::memset(*block, 0, kCachedRecordHead);
  SetCachedRecordAddress(block, address);
  if (head.length > 0) std::memcpy(*block + kCachedRecordHead, data, size_t(head.length));
  // Made purgeable only once the cache has taken it. Otherwise the block has one owner at most:
  // the caller, if it passed `owned`, or nobody, in which case it is freed and the answer is null.
  if (PutCachedRecord(record, table, block)) {
    CacheHPurge(block);
  } else if (owned) {
    *owned = true;
  } else {
    CacheDisposeHandle(block);
    block = nullptr;
  }
  return block;
}

TbHandle ReadRecordForProcess(int32_t record, int16_t table, bool* owned, bool* deleted) {
  *owned = false;
  *deleted = false;
  // The transaction is asked before the cache and the file, because its version of a record, or
  // its deletion, overrides the stored one for this process.
  if (InTransaction()) {
    const intptr_t entry = FindTransactionRecord(record, table);
    if (entry == kTransactionEntryDeleted) {
      *deleted = true;
      return nullptr;
    }
    // The copy still belongs to the transaction's map: `owned` stays false and the caller must not
    // free it.
    if (entry != kTransactionEntryNone) return reinterpret_cast<TbHandle>(entry);
    // Numbers from this base up belong to records made in a transaction. One that the map lacks
    // has no address to look up, so it is an error and not a deleted record.
    if (record >= kTransactionRecordBase) {
      SetPendingEngineError(kEngineRecordNumberOutOfRange);
      return nullptr;
    }
  }
  if (TbHandle cached = GetCachedRecord(record, table)) return cached;
  int32_t size = 0;
  const int32_t address = GetRecordAddress(record, table, &size);
  if (address == kRecordAddressUnreadable) {
    SetPendingEngineError(kEngineAddressOutOfRange);
    return nullptr;
  }
  // Any other negative address means that the record has no place in the file, which counts as
  // deleted and sets no error.
  if (address < 0) {
    *deleted = true;
    return nullptr;
  }
  TbHandle block = ReadRecordFromFile(address, size, table, record, owned);
  // Only an input/output error may pass: damage and places beyond the file stay as they are.
  if (!block && PendingEngineError() == kEngineIOError) {
    WaitTicks(kReadRetryTicks);
    block = ReadRecordFromFile(address, size, table, record, owned);
  }
  return block;
}

void TakeStoredVersion(int16_t table) {
  TableSelectionState* state = TableState(table);
  // Contents left by an earlier call are kept, so repeated saves do not replace the oldest
  // version. A new record, whose number is negative, and a table without indexed fields have no
  // old keys to look for.
  if (!state || state->previousData || state->currentRecord < 0 || TableIndexedFields(table) == 0) return;
  // A record that cannot be read again leaves no keys to remove, and the save says nothing of it.
  const int16_t pending = PendingEngineError();
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(state->currentRecord, table, &owned, &deleted);
  if (!block) {
    SetPendingEngineError(pending);
    return;
  }
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  const auto* packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
  state->previousData = Installed<RecordFormServices>().unpackRecord(table, packed, length);
  // Freed only after unpacking, as `packed` points into the block; a block of the cache or the
  // transaction is left to its holder.
  if (owned) CacheDisposeHandle(block);
}

bool EngineLoadCurrentRecord(int32_t recordOrMode, int16_t table, bool followMany, bool followOne, bool checkAccess,
                             bool runLoadTrigger) {
  TableSelectionState* state = TableState(table);
  if (!state) return false;
  // Returns before anything is released, so buffer, lock and flags stay as they are.
  if (recordOrMode == kKeepRecord) return state->loaded != 0;
  const RecordFormServices& form = Installed<RecordFormServices>();
  // A new record takes the buffer of the one before, emptied: records made one after another (an
  // import, a method's loop) do not make and free a buffer each.
  TbHandle kept = nullptr;
  // The buffer is taken out of the state so that ReleaseCurrentRecord does not free it. From here
  // on, every way out must put `kept` back or dispose of it.
  if (recordOrMode < 0 && recordOrMode != kUnloadRecord) std::swap(kept, state->recordData);
  ReleaseCurrentRecord(table);
  if (recordOrMode == kUnloadRecord) return false;
  const EngineSecurityServices& security = Installed<EngineSecurityServices>();
  if (!security.tableAvailable(table)) {
    if (kept) form.disposeRecord(table, kept);
    if (checkAccess) SetPendingEngineError(kEngineTableNotAvailable);
    return false;
  }
  if (recordOrMode < 0) {
    if (kept && form.emptyRecordAgain(table, kept)) {
      state->recordData = kept;
    } else {
      if (kept) form.disposeRecord(table, kept);
      if (!MakeEmpty(state, table)) return false;
    }
    state->currentRecord = kNewRecord;
    state->newRecord = 1;
    ++state->recordStateCounter;  // another record, though perhaps in the same buffer
    // False, as nothing was loaded: the new record is current, but `loaded` stays 0 and no lock is
    // held.
    return false;
  }
  EngineProcess& process = CurrentEngineProcess();
  if (!process.workArea) process.workArea = NewMemHandle(kProcessWorkAreaSize);
  const int32_t record = recordOrMode;
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(record, table, &owned, &deleted);
  // Set even when the read failed, so the table still knows which record was asked for. `loaded`
  // is 0 then, and a later release does not try to unlock it.
  state->currentRecord = record;
  if (!block) {
    MakeEmpty(state, table);
    state->deleted = deleted ? 1 : 0;
    // Deleted by another process: read-only; deleted in this transaction: writable.
    state->readOnly = deleted && InTransaction() && ChangedInTransaction(CurrentEngineProcess(), table, record) ? 0 : 1;
    return false;
  }
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  const auto* packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
  state->recordData = form.unpackRecord(table, packed, length);
  state->modificationStamp = RecordModificationStamp(packed, length);
  // Taken while the block is still valid. A record made in a transaction has no place in the data
  // file, hence -1.
  state->recordAddress = record < kTransactionRecordBase ? CachedRecordAddress(block) : -1;
  state->storedLength = length;
  if (owned) CacheDisposeHandle(block);
  if (!state->recordData) {
    SetPendingEngineError(kEngineNoMemory);
    MakeEmpty(state, table);
    state->readOnly = 1;
    return false;
  }
  state->loaded = 1;
  ++state->recordStateCounter;
  state->tableReadOnly = security.tableReadOnly(table) ? 1 : 0;
  // For a read-only table the lock is not even tried. If another process holds the record, it is
  // loaded all the same, but read-only.
  state->readOnly = state->tableReadOnly || LockRecord(table, record) != kLockTaken ? 1 : 0;
  // The trigger finds the record already current, with its lock settled. A failure is reported and
  // interrupts the process, but the record stays loaded and the answer is still true.
  if (runLoadTrigger) {
    int32_t result = 0;
    if (!RunTableTrigger(kTriggerLoad, table, &result)) {
      ReportEngineError(kPlaceLoadTrigger, int16_t(result));
      CurrentEngineProcess().interrupted = true;
    }
  }
  if (followMany || followOne) {
    uint8_t mask[32];
    std::memcpy(mask, process.tableMask, sizeof mask);
    // Marks this table in a copy, so the process's own mask does not change. Table 10 sets bit 2
    // of byte 1; the 32 bytes have room for tables 0 to 255.
    if (table < 256) mask[table >> 3] |= uint8_t(1 << (table & 7));
    form.followRelations(table, followMany, followOne, mask);
  }
  return true;
}
