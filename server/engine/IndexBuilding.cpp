// IndexBuilding: a rebuild of a field of the table itself reads the table's records in data-file
// order, sorts their keys in runs of a bounded size (on disk when there is more than one, merged
// from there) and fills the tree page after page, the pages written as they fill; an index of a
// subtable's field, or a table whose records could not all be read that way, gets its keys record
// by record. The building process's own selection is put aside and back around each build.
#include "server/engine/IndexBuilding.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexPageStores.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/RecordCache.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordReader.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/TemporaryFiles.h"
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

IndexBuilderState& B() { return gEngineState.indexBuilder; }

// Sorted runs of (key, record) entries: each run fills a buffer of a bounded size and is sorted;
// when a table's keys need more than one, the runs go to a temporary file and are merged from
// there, a bounded part of each at a time.
class KeyRuns {
 public:
  // A run is half the cache pool, held between 1 and 8 MiB: a 6 MiB pool gives runs of 3 MiB. The
  // room is reserved once, in whole entries, and NewEntry takes the capacity as its limit, so the
  // buffer is never reallocated. `shape` is kept by reference and must outlive the runs.
  KeyRuns(const IndexShape& shape, int16_t index)
      : fShape(shape), fEntrySize(size_t(shape.keySize) + 4), fName("index build " + std::to_string(index)) {
    const int64_t bytes = std::clamp<int64_t>(CachePoolSize() / 2, kMinRunBytes, kMaxRunBytes);
    fBuffer.reserve(size_t(bytes) / fEntrySize * fEntrySize);
  }
  ~KeyRuns() {
    if (fFile >= 0) {
      close(fFile);
      DeleteTemporaryFile(fName);
    }
  }
  KeyRuns(const KeyRuns&) = delete;
  KeyRuns& operator=(const KeyRuns&) = delete;

  // A full buffer is sorted and written out first, so the pointer returned is good only until the
  // next call. Null means that the run could not be written.
  uint8_t* NewEntry() {
    if (fBuffer.size() + fEntrySize > fBuffer.capacity() && !WriteRun()) return nullptr;
    fBuffer.resize(fBuffer.size() + fEntrySize);
    return fBuffer.data() + fBuffer.size() - fEntrySize;
  }

  void DropLastEntry() { fBuffer.resize(fBuffer.size() - fEntrySize); }

  // Every entry in order into the filler; 0 or the error.
  int16_t Fill(IndexTreeFiller& filler) {
    if (fRuns.empty()) {
      SortIndexEntries(fShape, fBuffer.data(), int32_t(fBuffer.size() / fEntrySize));
      for (size_t at = 0; at < fBuffer.size(); at += fEntrySize)
        if (int16_t err = filler.Add(fBuffer.data() + at, LoadValue<int32_t>(fBuffer.data() + at + fShape.keySize)))
          return err;
      return filler.Finish();
    }
    // The last, partly filled buffer becomes a run too. Swapping with an empty vector gives its
    // memory back, which clear() would not, before Merge loads parts of the runs.
    if (!fBuffer.empty() && !WriteRun()) return kEngineIOError;
    std::vector<uint8_t>().swap(fBuffer);
    return Merge(filler);
  }

 private:
  static constexpr int64_t kMinRunBytes = int64_t(1) << 20;
  static constexpr int64_t kMaxRunBytes = int64_t(8) << 20;
  static constexpr size_t kMergeBytes = size_t(1) << 20;

  struct Run {
    int64_t next;  // file offset of its next unread entry
    int64_t left;  // entries not yet read
    std::vector<uint8_t> bytes;
    size_t at = 0;
  };

  bool WriteRun() {
    const int32_t count = int32_t(fBuffer.size() / fEntrySize);
    if (count == 0) return true;
    if (fFile < 0 && (fFile = CreateTemporaryFile(fName)) < 0) return false;
    SortIndexEntries(fShape, fBuffer.data(), count);
    if (WriteAllAt(fFile, fBuffer.data(), fBuffer.size(), fEnd) != 0) return false;
    fRuns.push_back(Run{fEnd, count, {}, 0});
    fEnd += int64_t(fBuffer.size());
    fBuffer.clear();
    return true;
  }

  // The run's next part, `chunk` entries at most; false when it cannot be read.
  bool Refill(Run& run, size_t chunk) {
    const size_t n = size_t(run.left) < chunk ? size_t(run.left) : chunk;
    run.bytes.resize(n * fEntrySize);
    run.at = 0;
    size_t got = 0;
    // A short read goes on from where it stopped and an interrupted one is tried again; the end of
    // the file inside the part is a failure. `left` goes down only once the whole part is in, so
    // Merge can tell a failed read from a finished run.
    while (got < run.bytes.size()) {
      const ssize_t r = pread(fFile, run.bytes.data() + got, run.bytes.size() - got, off_t(run.next + int64_t(got)));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += size_t(r);
    }
    run.next += int64_t(got);
    run.left -= int64_t(n);
    return true;
  }

  int16_t Merge(IndexTreeFiller& filler) {
    // The runs share about 1 MiB: four runs of 22-byte entries get 1,048,576 / 4 / 22 = 11,915
    // entries each. With very many runs the floor of 64 entries keeps the reads from becoming
    // tiny, at the cost of more memory.
    const size_t chunk = std::max<size_t>(64, kMergeBytes / fRuns.size() / fEntrySize);
    for (Run& run : fRuns)
      if (!Refill(run, chunk)) return kEngineIOError;
    // The standard heap keeps its largest element in front; answering "comes after" turns that
    // round, so the front is the run with the lowest entry.
    auto after = [&](size_t x, size_t y) {
      return CompareIndexEntries(fShape, fRuns[x].bytes.data() + fRuns[x].at, fRuns[y].bytes.data() + fRuns[y].at) > 0;
    };
    std::vector<size_t> heap;
    for (size_t i = 0; i < fRuns.size(); ++i)
      if (!fRuns[i].bytes.empty()) heap.push_back(i);
    std::make_heap(heap.begin(), heap.end(), after);
    // pop_heap moves the lowest run to the back of the vector, where it stays while its entry is
    // added and it steps on; push_heap then places it by its new entry. The add must come before
    // Refill, which overwrites the bytes `entry` points to.
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), after);
      Run& run = fRuns[heap.back()];
      const uint8_t* entry = run.bytes.data() + run.at;
      if (int16_t err = filler.Add(entry, LoadValue<int32_t>(entry + fShape.keySize))) return err;
      run.at += fEntrySize;
      if (run.at == run.bytes.size() && (run.left == 0 || !Refill(run, chunk))) {
        if (run.left != 0) return kEngineIOError;
        std::vector<uint8_t>().swap(run.bytes);
        heap.pop_back();
        continue;
      }
      std::push_heap(heap.begin(), heap.end(), after);
    }
    return filler.Finish();
  }

  const IndexShape& fShape;
  size_t fEntrySize;
  std::string fName;
  std::vector<uint8_t> fBuffer;
  std::vector<Run> fRuns;
  int fFile = -1;
  int64_t fEnd = 0;
};

// The keys of every record of the table read from the data file in its order, sorted in runs and
// filled into the tree page after page: memory holds a run and the pages not yet written, never
// the whole index. 0 when the tree was filled; 1 when some record could not be read that way (the
// tree is left empty), or the error.
int16_t BuildFromSortedRuns(int16_t index, const IndexShape& shape, int16_t table, int16_t field) {
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (!e || InTransaction() || !TableState(table) || !TableState(table)->directReading) return 1;
  // Every bit is set to ask the reader for all slots; 20 slots take 3 bytes.
  std::vector<uint8_t> bits((size_t(e->slots) + 7) / 8, 0xFF);
  KeyRuns runs(shape, index);
  {
    // The tree is touched only after the reader has ended, so a return of 1 from this loop leaves
    // it as empty as it was and drops the keys gathered so far.
    RecordReader reader(table, bits.data(), e->slots);
    const RecordFormServices& form = Installed<RecordFormServices>();
    const uint8_t* packed = nullptr;
    int32_t length = 0;
    for (int32_t r = reader.Next(&packed, &length); r >= 0; r = reader.Next(&packed, &length)) {
      LangValue v;
      if (!form.packedFieldValue(table, packed, length, field, &v)) return 1;
      uint8_t* entry = runs.NewEntry();
      if (!entry) {
        DisposeValue(v);
        return 1;
      }
      std::memset(entry, 0, size_t(shape.keySize));
      const bool encoded = EncodeIndexKey(shape, v, entry);
      DisposeValue(v);
      if (!encoded) {  // as a save keys no value of another type
        runs.DropLastEntry();
        continue;
      }
      // The record number sits in the four bytes after the key, where Fill and Merge load it.
      StoreValue<int32_t>(entry + shape.keySize, r);
    }
  }
  DataFileIndexPages pages(index, shape);
  IndexTreeFiller filler(pages, shape);
  return runs.Fill(filler);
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
    // The packed record starts after the block's kCachedRecordHead bytes. The block is disposed
    // here only when `owned` says so, and only after unpacking has read from it; the unpacked
    // buffer goes back through the form services.
    TbHandle buffer = form.unpackRecord(table, reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead),
                                        CacheGetHandleSize(block) - kCachedRecordHead);
    if (owned) CacheDisposeHandle(block);
    if (!buffer) continue;
    InsertIndexKeys(Runtime(table)->fieldList, buffer, record, index);
    form.disposeRecord(table, buffer);
  }
}

// Clearing the missing mark is what makes the index usable, so this is called only after a build
// without error. The field is found again from the index's description, and nothing happens when
// that leads to none.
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
  // The number is set now but the missing mark stays until the build ends, so that searches do not
  // use a tree still being filled.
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
    // A field of the table itself needs only words 1 and 2. For a subtable's field
    // FindFieldListPath overwrites word 1: field 2 of the subtable at field 5 ends with 5 in word
    // 1, depth 1 in word 3 and 2 in word 4.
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
  // The record's description words begin at word 1 of an IndexDescription, so number 2 here is
  // word 3, the depth: 0 means a field of the table itself, and only such a field is built from
  // sorted runs.
  const bool own = IndexRecordOf(index)->descriptionWords[2] == 0;
  const int16_t built = own ? BuildFromSortedRuns(index, shape, table, field) : 1;
  // An error may have come in the middle of the filling, with some pages in place; the tree is
  // emptied again so that the second way does not add the same keys twice.
  if (built != 0) {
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
  // Indexed and missing at once: the index exists but is not to be used until RebuildIndex has
  // succeeded. After an error the mark stays, and IndexBuildMissing can queue the field later.
  SetFieldWord(fields, field, kFieldEntryFlags,
               int16_t(uint16_t(FieldWord(fields, field, kFieldEntryFlags)) | uint16_t(kFieldFlagIndexed) | uint16_t(kFieldFlagIndexMissing)));
  SetTableFieldList(table, fields);
  const int16_t err = RebuildIndex(index);
  if (err == 0) MarkFieldBuilt(index);
  return err;
}

namespace {

constexpr int kDeepestSubtables = 32;  // a damaged structure whose subtables loop stops here

// The field whose index goes, and the lists already visited. One value serves the whole of
// DropFieldIndexReferences, so a list reached from several tables or along a loop is searched
// once.
struct IndexReference {
  TbHandle owner;
  int16_t field;
  int16_t index;
  std::vector<TbHandle> seen;
};

void DropReferencesIn(TbHandle fields, IndexReference& ref, int depth) {
  if (!fields || depth > kDeepestSubtables || std::find(ref.seen.begin(), ref.seen.end(), fields) != ref.seen.end())
    return;
  ref.seen.push_back(fields);
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(fields, f) == kSubtableFieldType) {
      DropReferencesIn(DescriptorSubtable(fields, f), ref, depth + 1);
      continue;
    }
    // The owner's own entry is passed over because DropFieldIndex still reads the index number
    // from it afterwards.
    if ((fields == ref.owner && f == ref.field) || FieldWord(fields, f, kFieldEntryIndex) != ref.index) continue;
    SetFieldWord(fields, f, kFieldEntryIndex, -1);
    const uint16_t flags = uint16_t(FieldWord(fields, f, kFieldEntryFlags));
    SetFieldWord(fields, f, kFieldEntryFlags,
                 int16_t(flags & ~(uint16_t(kFieldFlagIndexed) | uint16_t(kFieldFlagIndexMissing))));
  }
}

}  // namespace

void DropFieldIndexReferences(TbHandle tableStructure, int16_t field) {
  if (!tableStructure || field < 1 || field > DescriptorFieldCount(tableStructure)) return;
  IndexReference ref{tableStructure, field, FieldWord(tableStructure, field, kFieldEntryIndex), {}};
  // A number of -1 would match every field without an index, so there is nothing to search for
  // below 1.
  if (ref.index < 1) return;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) DropReferencesIn(TableDescriptor(t), ref, 0);
  for (int16_t t = 1; t <= TableCount(); ++t)
    if (TableRuntime* r = Runtime(t)) DropReferencesIn(r->fieldList, ref, 0);
}

// The order matters: the other references are found through the field's own number, so they go
// first; then the field lets go of the index and the changed list is handed over, and the pages
// are freed last, after the fields have stopped naming them.
int16_t DropFieldIndex(int16_t table, int16_t field) {
  TableRuntime* r = Runtime(table);
  TbHandle fields = r ? r->fieldList : nullptr;
  if (!fields || field < 1 || field > DescriptorFieldCount(fields)) return kEngineTableNotAvailable;
  DropFieldIndexReferences(fields, field);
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

// Without a builder process the number waits for the next RunIndexBuilds. Resuming the builder
// spares the rest of its delay.
void IndexQueueDeletion(int16_t index) {
  if (index > 0) B().deletions.push_back(index);
  if (B().process) ResumeProcess(B().process);
}

// A description needs a table number, so the list is looked up among the tables; a list that is
// only a subtable's matches none and queues nothing.
void IndexBuildMissing(TbHandle fields) {
  for (int16_t t = 1; t <= TableCount(); ++t) {
    TableRuntime* r = Runtime(t);
    if (r && r->fieldList == fields) BuildMissingIn(t, fields, fields);
  }
  if (B().process) ResumeProcess(B().process);
}

int32_t RunIndexBuilds() {
  std::vector<int16_t> deletions;
  // Swapped out first, so that a deletion queued while pages are being freed lands in a fresh list
  // and waits for the next turn instead of disturbing the loop.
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
      // Cleared before each attempt, so that a request QueueIndexBuild notes during the rebuild is
      // still seen by the loop's test.
      RestartIndexBuild() = false;
      err = RebuildIndex(index);
    } while (RestartIndexBuild());
    if (err == 0) {
      MarkFieldBuilt(index);
      ++built;
    }
    // A failed build leaves the queue too, with its field still marked as missing the index.
    EndIndexBuild();
  }
  return built;
}

int16_t StartIndexBuildingProcess() {
  if (B().process && ProcessIsAlive(B().process)) return B().process;
  unsigned char name[256];
  TbGetIndString(name, kIndexBuilderNameList, kIndexBuilderNameItem);
  // This comes before the process is made, as its main loop ends as soon as it finds the flag set.
  B().stop = false;
  B().process = Installed<CacheShellServices>().newLanguageProcess(IndexBuildingProcessMain, kBuilderTimeSlice,
                                                                   kIndexBuilderStackSize, name);
  return B().process;
}

void IndexBuildingProcessMain() {
  // Set here too, so that the number is known even if this process runs before
  // StartIndexBuildingProcess has stored it.
  B().process = CurrentProcessNumber();
  while (!B().stop) {
    RunIndexBuilds();
    DelayProcess(B().process, kBuilderPollTicks);
    YieldToScheduler();
  }
  ReleaseEngineProcess(CurrentProcessNumber());
  B().process = 0;
}

// The flag is looked at between turns, so builds already queued are carried out first; the process
// then ends itself and clears its number.
void StopIndexBuildingProcess() {
  B().stop = true;
  if (B().process) ResumeProcess(B().process);
}
