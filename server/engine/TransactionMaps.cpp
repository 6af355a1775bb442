// TransactionMaps: levels are zeroed blocks of 256 entries made on first use.
#include "server/engine/TransactionMaps.h"

#include <cstring>

#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/TransactionFile.h"
#include "server/index/CachePool.h"

namespace {

constexpr int32_t kLevelEntries = 256;
constexpr int32_t kLevelBytes = kLevelEntries * int32_t(sizeof(intptr_t));

intptr_t* Level(TbHandle h) { return reinterpret_cast<intptr_t*>(*h); }

TbHandle NewLevel() { return CacheNewHandleClear(kLevelBytes, kCacheBlockTable); }

// The entry's cell, making missing levels when asked; null when absent (or without memory).
intptr_t* Cell(TbHandle* root, int32_t index, bool make) {
  // The index is cut into three bytes, one per level: 70000 is 0x011170, so it takes entry 1 of
  // the root, entry 17 of the second level and entry 112 of the third.
  if (!*root) {
    if (!make || !(*root = NewLevel())) return nullptr;
  }
  // A reference into the level, so that a level made below is linked in by assigning to it.
  intptr_t& second = Level(*root)[(index >> 16) & 0xFF];
  if (!second) {
    if (!make) return nullptr;
    TbHandle level = NewLevel();
    if (!level) return nullptr;
    second = reinterpret_cast<intptr_t>(level);
  }
  intptr_t& third = Level(reinterpret_cast<TbHandle>(second))[(index >> 8) & 0xFF];
  if (!third) {
    if (!make) return nullptr;
    TbHandle level = NewLevel();
    if (!level) return nullptr;
    third = reinterpret_cast<intptr_t>(level);
  }
  return &Level(reinterpret_cast<TbHandle>(third))[index & 0xFF];
}

// Handles are even, so a set low bit marks a file offset + 1; the value -1 is odd as well but is
// tested by name.
bool IsCopy(intptr_t entry) { return entry != kTransactionEntryNone && entry != kTransactionEntryDeleted && !(entry & 1); }

// The offset lies at byte 2 of the block, hence memcpy rather than a 32-bit read through a
// pointer.
int32_t CopyPlace(TbHandle copy) {
  int32_t place;
  std::memcpy(&place, *copy + 2, 4);
  return place;
}

// Chooses the map by number: record 18,000,005 is index 5 of newRecords, record 5 is index 5 of
// changedRecords. Null for a negative record or an unknown table.
TbHandle* MapOf(int16_t table, int32_t record, int32_t* index) {
  TableSelectionState* state = TableState(table);
  if (!state || record < 0) return nullptr;
  if (record >= kTransactionRecordBase) {
    *index = record - kTransactionRecordBase;
    return &state->newRecords;
  }
  *index = record;
  return &state->changedRecords;
}

}  // namespace

bool PutTransactionRecord(int32_t record, int16_t table, intptr_t value) {
  int32_t index = 0;
  TbHandle* map = MapOf(table, record, &index);
  if (!map) return false;
  intptr_t* cell = Cell(map, index, true);
  if (!cell) return false;
  const intptr_t old = *cell;
  // The map owns its copies, so the old one is disposed here and callers must not keep its handle.
  // A new copy first inherits its place in the transaction file.
  if (IsCopy(old)) {
    TbHandle oldCopy = reinterpret_cast<TbHandle>(old);
    if (IsCopy(value)) {
      const int32_t place = CopyPlace(oldCopy);
      std::memcpy(*reinterpret_cast<TbHandle>(value) + 2, &place, 4);
    }
    CacheDisposeHandle(oldCopy);
  } else if ((old & 1) && IsCopy(value)) {
    const int32_t place = int32_t(old - 1);
    std::memcpy(*reinterpret_cast<TbHandle>(value) + 2, &place, 4);
  }
  *cell = value;
  return true;
}

intptr_t FindTransactionRecord(int32_t record, int16_t table) {
  const bool readBack = record >= 0;
  // The complement rather than the negation lets record 0 be asked for too: ~0 is -1, and ~(-1) is
  // 0 again.
  if (record < 0) record = ~record;
  int32_t index = 0;
  TbHandle* map = MapOf(table, record, &index);
  if (!map) return 0;
  intptr_t* cell = Cell(map, index, false);
  if (!cell) return 0;
  // No change, a deletion and a copy in memory are answered as they stand; what remains is an odd
  // offset + 1.
  if (!(*cell & 1) || *cell == kTransactionEntryDeleted) return *cell;
  if (!readBack) return 1;
  // On success the handle replaces the offset in the cell, so the file is read once; on failure
  // the cell keeps its offset.
  TbHandle copy = ReadTransactionCopy(int32_t(*cell - 1));
  if (!copy) return 0;
  *cell = reinterpret_cast<intptr_t>(copy);
  return *cell;
}

// Looks into the maps of the given process, which need not be the calling one. A deletion counts
// as a change; records created in the transaction do not.
bool ChangedInTransaction(EngineProcess& process, int16_t table, int32_t record) {
  if (table < 1 || size_t(table) > process.tables.size()) return false;
  TbHandle* map = &process.tables[size_t(table - 1)].changedRecords;
  const intptr_t* cell = record >= 0 && record < kTransactionRecordBase ? Cell(map, record, false) : nullptr;
  return cell && *cell != kTransactionEntryNone;
}

void ForEachTransactionEntry(TbHandle map, void (*visit)(int32_t, intptr_t&, void*), void* context) {
  if (!map) return;
  for (int32_t a = 0; a < kLevelEntries; ++a) {
    const intptr_t second = Level(map)[a];
    if (!second) continue;
    for (int32_t b = 0; b < kLevelEntries; ++b) {
      const intptr_t third = Level(reinterpret_cast<TbHandle>(second))[b];
      if (!third) continue;
      // The visitor gets a reference to the cell itself, which is how it can clear an entry during
      // the walk. The index is put together again from the level positions: 1, 17 and 112 give
      // 70000.
      intptr_t* cells = Level(reinterpret_cast<TbHandle>(third));
      for (int32_t c = 0; c < kLevelEntries; ++c)
        if (cells[c] != kTransactionEntryNone) visit((a << 16) | (b << 8) | c, cells[c], context);
    }
  }
}

// Levels are freed from the bottom up, as each holds the only handles to those below. Copies must
// be disposed before this call, because their handles are lost with the third level.
void DisposeTransactionMap(TbHandle* map) {
  if (!*map) return;
  for (int32_t a = 0; a < kLevelEntries; ++a) {
    const intptr_t second = Level(*map)[a];
    if (!second) continue;
    for (int32_t b = 0; b < kLevelEntries; ++b) {
      const intptr_t third = Level(reinterpret_cast<TbHandle>(second))[b];
      if (third) CacheDisposeHandle(reinterpret_cast<TbHandle>(third));
    }
    CacheDisposeHandle(reinterpret_cast<TbHandle>(second));
  }
  CacheDisposeHandle(*map);
  *map = nullptr;
}
