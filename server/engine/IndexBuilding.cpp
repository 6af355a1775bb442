// IndexBuilding: a rebuild of a field of the table itself takes its keys from the sort of the
// table's records (read in data-file order) and fills the tree page after page; an index of a
// subtable's field, or a table whose records could not all be read that way, gets its keys record by
// record. The building process's own selection is put aside and back around each build.
#include "server/engine/IndexBuilding.h"

#include <cstring>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexPageStores.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/RecordCache.h"
#include "server/engine/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Sorting.h"
#include "server/index/CachePool.h"
#include "server/index/CacheShellServices.h"
#include "server/index/IndexKeys.h"
#include "server/index/IndexLocks.h"
#include "server/index/IndexTree.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/RawValues.h"

namespace {

constexpr uint32_t kBuilderTimeSlice = 10;
constexpr uint32_t kBuilderPollTicks = 60;

struct Builder {
  int16_t process = 0;
  bool stop = false;
  std::vector<int16_t> deletions;
};

Builder& B() {
  static Builder builder;
  return builder;
}

// A key of the sort's layout in the index's layout (texts keep their bytes, dates become a word).
void IndexKeyOf(const IndexShape& shape, const uint8_t* sortKey, uint8_t* key) {
  if (shape.keyType == kFieldAlpha) {
    std::memset(key, 0, size_t(shape.keySize));
    const int32_t n = sortKey[0] < shape.keySize - 1 ? sortKey[0] : shape.keySize - 1;
    key[0] = uint8_t(n);
    std::memcpy(key + 1, sortKey + 1, size_t(n));
  } else if (shape.keyType == kFieldDate) {
    LangValue date;
    date.tag = kLangDate;
    date.date = LoadValue<LangDatePayload>(sortKey);
    EncodeIndexKey(shape, date, key);
  } else {
    std::memcpy(key, sortKey, size_t(shape.keySize));
  }
}

// The keys of every record of the table from its sort: true when the tree was filled.
bool BuildFromSortedKeys(int16_t index, const IndexShape& shape, int16_t table, int16_t field) {
  SelectAllRecords(table);
  std::vector<uint8_t> sortKeys;
  int16_t sortKeySize = 0;
  if (!SortKeysForIndex(table, field, &sortKeys, &sortKeySize)) return false;
  const int32_t count = TableState(table)->selectionCount;
  std::vector<uint8_t> keys(size_t(count) * size_t(shape.keySize));
  std::vector<int32_t> records(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    IndexKeyOf(shape, sortKeys.data() + size_t(i) * size_t(sortKeySize), keys.data() + size_t(i) * size_t(shape.keySize));
    records[size_t(i)] = SelectionGetRecord(i, table);
  }
  DataFileIndexPages pages(index, shape);
  return IndexTreeBuild(pages, shape, keys.data(), records.data(), count) == 0;
}

// The keys record by record (every live record of the table).
void BuildRecordByRecord(int16_t index, int16_t table) {
  const TableDirectoryEntry* e = DirectoryEntry(table);
  const RecordFormServices& form = Installed<RecordFormServices>();
  for (int32_t record = 0; e && record < e->slots; ++record) {
    bool owned = false, deleted = false;
    int32_t size = 0;
    if (GetRecordAddress(record, table, &size) <= 0) continue;
    TbHandle block = ReadRecordForProcess(record, table, &owned, &deleted);
    if (!block || !*block) continue;
    TbHandle buffer = form.unpackRecord(table, reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead),
                                        CacheGetHandleSize(block) - kCachedRecordHead);
    if (owned) CacheDisposeHandle(block);
    if (!buffer) continue;
    InsertIndexKeys(Runtime(table)->fieldList, buffer, record, index);
    form.disposeRecord(table, buffer);
  }
}

void MarkFieldBuilt(int16_t index) {
  int16_t field = 0, table = 0;
  if (TbHandle fields = IndexedField(index, &field, &table)) {
    SetFieldWord(fields, field, kFieldEntryIndex, index);
    SetFieldWord(fields, field, kFieldEntryFlags,
                 int16_t(uint16_t(FieldWord(fields, field, kFieldEntryFlags)) & ~kFieldFlagIndexMissing));
  }
}

// Queues the build of one field of a table or subtable list, making its index record.
void QueueFieldBuild(int16_t table, TbHandle fields, int16_t field, const IndexDescription& description) {
  const uint8_t type = FieldType(fields, field);
  const int16_t index = CreateIndexRecord(type, description, FieldWord(fields, field, kFieldEntryAlphaLength));
  if (index < 1) return;
  SetFieldWord(fields, field, kFieldEntryIndex, index);
  SetTableFieldList(table, Runtime(table)->fieldList);
  QueueIndexBuild(index);
}

void BuildMissingIn(int16_t table, TbHandle top, TbHandle fields) {
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(fields, f) == kFieldSubtable) {
      TbHandle sub = GetSubtableDescriptor(FieldWord(fields, f, kFieldEntryFlags));
      if (sub && sub != fields) BuildMissingIn(table, top, sub);
      continue;
    }
    const uint16_t flags = uint16_t(FieldWord(fields, f, kFieldEntryFlags));
    if (!IsIndexKeyType(FieldType(fields, f)) || !(flags & kFieldFlagIndexed) || !(flags & kFieldFlagIndexMissing))
      continue;
    IndexDescription d{};
    reinterpret_cast<uint8_t*>(d.words)[0] = 3;
    d.words[1] = f;
    d.words[2] = table;
    if (fields == top || FindFieldListPath(top, fields, f, &d)) QueueFieldBuild(table, fields, f, d);
  }
}

}  // namespace

int16_t RebuildIndex(int16_t index) {
  IndexShape shape;
  int16_t field = 0, table = 0;
  if (!IndexShapeOf(index, &shape) || !IndexedField(index, &field, &table)) return kEngineIndexPageOutOfRange;
  IndexLockHolder lock(index);
  CurrentEngineProcess().currentIndex = index;
  DataFileIndexPages pages(index, shape);
  IndexTreeClear(pages, shape);
  const int32_t saved = SaveSelectionTemporarily(table);
  const bool own = IndexRecordOf(index)->descriptionWords[2] == 0;
  if (!own || !BuildFromSortedKeys(index, shape, table, field)) {
    IndexTreeClear(pages, shape);
    BuildRecordByRecord(index, table);
  }
  ReleaseCurrentRecord(table);
  RestoreSelectionTemporarily(saved);
  return PendingEngineError() == kEngineNoRoom ? kEngineNoRoom : 0;
}

int16_t BuildFieldIndex(int16_t table, int16_t field) {
  TableRuntime* r = Runtime(table);
  TbHandle fields = r ? r->fieldList : nullptr;
  if (!fields || field < 1 || field > DescriptorFieldCount(fields) || !IsIndexKeyType(FieldType(fields, field)))
    return kEngineTableNotAvailable;
  if (UsableFieldIndex(fields, field) > 0) return 0;
  IndexDescription d{};
  reinterpret_cast<uint8_t*>(d.words)[0] = 3;
  d.words[1] = field;
  d.words[2] = table;
  const int16_t index = CreateIndexRecord(FieldType(fields, field), d, FieldWord(fields, field, kFieldEntryAlphaLength));
  if (index < 1) return PendingEngineError() ? PendingEngineError() : kEngineNoRoom;
  SetFieldWord(fields, field, kFieldEntryIndex, index);
  SetFieldWord(fields, field, kFieldEntryFlags,
               int16_t(uint16_t(FieldWord(fields, field, kFieldEntryFlags)) | uint16_t(kFieldFlagIndexed) | uint16_t(kFieldFlagIndexMissing)));
  SetTableFieldList(table, fields);
  const int16_t err = RebuildIndex(index);
  if (err == 0) MarkFieldBuilt(index);
  return err;
}

int16_t DropFieldIndex(int16_t table, int16_t field) {
  TableRuntime* r = Runtime(table);
  TbHandle fields = r ? r->fieldList : nullptr;
  if (!fields || field < 1 || field > DescriptorFieldCount(fields)) return kEngineTableNotAvailable;
  const int16_t index = FieldWord(fields, field, kFieldEntryIndex);
  SetFieldWord(fields, field, kFieldEntryIndex, -1);
  SetFieldWord(fields, field, kFieldEntryFlags,
               int16_t(uint16_t(FieldWord(fields, field, kFieldEntryFlags)) & ~(uint16_t(kFieldFlagIndexed) | uint16_t(kFieldFlagIndexMissing))));
  SetTableFieldList(table, fields);
  if (index > 0) {
    IndexLockHolder lock(index);
    DeleteIndexPages(index);
  }
  return 0;
}

void IndexQueueDeletion(int16_t index) {
  if (index > 0) B().deletions.push_back(index);
  if (B().process) ResumeProcess(B().process);
}

void IndexBuildMissing(TbHandle fields) {
  for (int16_t t = 1; t <= TableCount(); ++t) {
    TableRuntime* r = Runtime(t);
    if (r && r->fieldList == fields) BuildMissingIn(t, fields, fields);
  }
  if (B().process) ResumeProcess(B().process);
}

int32_t RunIndexBuilds() {
  std::vector<int16_t> deletions;
  deletions.swap(B().deletions);
  for (int16_t index : deletions) {
    IndexLockHolder lock(index);
    DeleteIndexPages(index);
  }
  int32_t built = 0;
  int16_t index = 0;
  while (TakeNextIndexBuild(&index)) {
    // A build asked for again while it ran starts over.
    int16_t err;
    do {
      RestartIndexBuild() = false;
      err = RebuildIndex(index);
    } while (RestartIndexBuild());
    if (err == 0) {
      MarkFieldBuilt(index);
      ++built;
    }
    EndIndexBuild();
  }
  return built;
}

int16_t StartIndexBuildingProcess() {
  if (B().process && ProcessIsAlive(B().process)) return B().process;
  unsigned char name[256];
  TbGetIndString(name, kIndexBuilderNameList, kIndexBuilderNameItem);
  B().stop = false;
  B().process = Installed<CacheShellServices>().newLanguageProcess(IndexBuildingProcessMain, kBuilderTimeSlice,
                                                                   kIndexBuilderStackSize, name);
  return B().process;
}

void IndexBuildingProcessMain() {
  B().process = CurrentProcessNumber();
  while (!B().stop) {
    RunIndexBuilds();
    DelayProcess(B().process, kBuilderPollTicks);
    YieldToScheduler();
  }
  ReleaseEngineProcess(CurrentProcessNumber());
  B().process = 0;
}

void StopIndexBuildingProcess() {
  B().stop = true;
  if (B().process) ResumeProcess(B().process);
}
