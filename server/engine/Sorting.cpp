// Sorting: the keys of each record are laid out side by side in one fixed-size entry with the record
// number and its position in the selection, and the entries are sorted by the quicksort of the
// sort descriptor (middle pivot, two scans, the smaller part recursed into and the larger looped
// over, so that the recursion stays shallow even on bad input). A single field is compared by its
// type alone; several criteria criterion by criterion, the first unequal one deciding.
#include "server/engine/Sorting.h"

#include <algorithm>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/QueryEvaluation.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordReader.h"
#include "server/engine/Selections.h"
#include "server/engine/SortKeys.h"
#include "server/index/IndexKeys.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RawValues.h"

namespace {

constexpr int32_t kStackReserve = 4000;
constexpr int32_t kCheckedSpan = 50;
constexpr int32_t kCheckedTextSpan = 5;
constexpr int32_t kShortRun = 12;
constexpr int16_t kRefusalList = 160;
constexpr int16_t kRefusalItem = 3;
constexpr int16_t kRefusalInTransactionItem = 4;
constexpr int16_t kProgressSort = 2;
constexpr int64_t kProgressStep = 65536;

// One criterion as the sort works with it: where its key lies in an entry and how it compares.
struct Column {
  // Points into the vector given to the SortDescriptor constructor, so that vector must outlive
  // the descriptor and keep its elements in place.
  const SortCriterion* criterion;
  uint8_t type = 0;      // the field's type; 255 for a formula (the key is a value's number)
  int16_t size = 0;
  int32_t offset = 0;
  int16_t table = 0;     // the field's table
  bool own = false;      // a field of the sorted table
};
constexpr uint8_t kFormulaColumn = 255;

// Call order: construct, test Valid, LoadKeys, Sort, SortedRecords. Entry i belongs to fRecords[i]
// only until Sort moves the entries, while fRecords and fLoaded stay as they were. Keys must
// therefore be loaded before sorting, and the sorted order is read from the entries alone.
class SortDescriptor {
 public:
  SortDescriptor(int16_t table, const std::vector<SortCriterion>& criteria);
  ~SortDescriptor() {
    for (LangValue& v : fFormulaValues) DisposeValue(v);
  }
  SortDescriptor(const SortDescriptor&) = delete;
  SortDescriptor& operator=(const SortDescriptor&) = delete;
  bool Valid() const { return fValid; }
  int32_t Count() const { return int32_t(fRecords.size()); }
  // Fills every key; false when some key of an own field could not be read from a stored record.
  bool LoadKeys(bool storedOnly);
  bool Sort();
  const std::vector<int32_t> SortedRecords() const;
  int16_t Table() const { return fTable; }
  const uint8_t* Key(int32_t i, size_t column) const { return Entry(i) + fColumns[column].offset; }
  int16_t KeySizeOf(size_t column) const { return fColumns[column].size; }

 private:
  uint8_t* Entry(int32_t i) { return fEntries.data() + size_t(i) * size_t(fEntrySize); }
  const uint8_t* Entry(int32_t i) const { return fEntries.data() + size_t(i) * size_t(fEntrySize); }
  int32_t RecordOf(const uint8_t* e) const { return LoadValue<int32_t>(e + fKeysSize); }
  int32_t PositionOf(const uint8_t* e) const { return LoadValue<int32_t>(e + fKeysSize + 4); }
  int Compare(const uint8_t* a, const uint8_t* b);
  void ColumnKey(size_t c, const LangValue& v, uint8_t* entry);
  void KeysFromCurrent(int32_t i);
  bool QuickSortByCriteria(int32_t lo, int32_t hi);
  void Swap(int32_t i, int32_t j);
  void ShortSort(int32_t lo, int32_t hi);
  bool StackLeft();

  int16_t fTable;
  std::vector<Column> fColumns;
  std::vector<int32_t> fRecords;
  std::vector<uint8_t> fEntries;
  std::vector<uint8_t> fLoaded;
  std::vector<LangValue> fFormulaValues;
  int32_t fKeysSize = 0;
  int32_t fEntrySize = 0;
  bool fTyped = false;  // one field: ties by record number
  bool fValid = true;
  int64_t fComparisons = 0, fEstimate = 1, fShown = 0;
  std::vector<uint8_t> fPivot, fSwap;
};

SortDescriptor::SortDescriptor(int16_t table, const std::vector<SortCriterion>& criteria) : fTable(table) {
  for (const SortCriterion& c : criteria) {
    Column col;
    col.criterion = &c;
    if (c.isField) {
      col.table = c.table == 0 ? table : c.table;
      TableRuntime* r = Runtime(col.table);
      TbHandle fields = r ? r->fieldList : nullptr;
      // Field numbers count from 1. An unknown table or field leaves the descriptor without
      // entries, so Valid must be tested before any other use.
      if (!fields || c.field < 1 || c.field > DescriptorFieldCount(fields)) {
        fValid = false;
        return;
      }
      col.type = FieldType(fields, c.field);
      col.size = SortKeySize(col.type, FieldWord(fields, c.field, kFieldEntryAlphaLength));
      col.own = col.table == table;
    } else {
      col.type = kFormulaColumn;
      col.size = 4;
    }
    // Keys follow each other without gaps. An alphanumeric field of length 20 takes 22 bytes at
    // offset 0 and a long integer 4 at offset 22, so fKeysSize is 26 and an entry, with record
    // number and position, has 34 bytes.
    col.offset = fKeysSize;
    fKeysSize += col.size;
    fColumns.push_back(col);
  }
  fTyped = fColumns.size() == 1 && fColumns[0].type != kFormulaColumn;
  fEntrySize = fKeysSize + 8;
  const TableSelectionState* s = TableState(table);
  const int32_t count = s ? s->selectionCount : 0;
  fRecords.resize(size_t(count));
  for (int32_t p = 0; p < count; ++p) fRecords[size_t(p)] = SelectionGetRecord(p, table);
  fEntries.assign(size_t(count) * size_t(fEntrySize), 0);
  fLoaded.assign(size_t(count), 0);
  for (int32_t p = 0; p < count; ++p) {
    std::memcpy(Entry(p) + fKeysSize, &fRecords[size_t(p)], 4);
    std::memcpy(Entry(p) + fKeysSize + 4, &p, 4);
  }
  int64_t log2 = 0;
  // Counts the halvings of count + 1: 9 for 1000 entries, which makes the estimate 9001
  // comparisons.
  for (int64_t n = int64_t(count) + 1; n > 1; n >>= 1) ++log2;
  fEstimate = int64_t(count) * log2 + 1;
  fPivot.resize(size_t(fEntrySize));
  fSwap.resize(size_t(fEntrySize));
}

void SortDescriptor::ColumnKey(size_t c, const LangValue& v, uint8_t* entry) {
  const Column& col = fColumns[c];
  if (col.type == kFormulaColumn) {
    // A formula's value has no fixed width, so it is kept in fFormulaValues and the key is its
    // index there. The vector takes the value over and the destructor disposes it, so the caller
    // must not.
    const int32_t n = int32_t(fFormulaValues.size());
    fFormulaValues.push_back(v);
    std::memcpy(entry + col.offset, &n, 4);
    return;
  }
  PutSortKey(col.type, col.size, v, entry + col.offset);
}

// The keys the stored contents could not give, with the record current.
void SortDescriptor::KeysFromCurrent(int32_t i) {
  const int32_t record = fRecords[size_t(i)];
  if (!EngineLoadCurrentRecord(record, fTable, false, false)) return;
  const TableSelectionState* s = TableState(fTable);
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle fields = Runtime(fTable)->fieldList;
  for (size_t c = 0; c < fColumns.size(); ++c) {
    const Column& col = fColumns[c];
    if (col.own && fLoaded[size_t(i)]) continue;
    LangValue v;
    bool got = false;
    if (col.type == kFormulaColumn) {
      got = Installed<EngineLanguageServices>().evaluateFormula(col.criterion->formula, fTable, &v);
    } else if (col.own) {
      got = form.fieldValue(fields, s->recordData, col.criterion->field, &v);
    } else {
      // A field of another table is read from the related record. A negative number counts as no
      // record, and the key becomes that of an empty value.
      const int32_t related = RelatedOneRecord(fTable, s->recordData, col.table);
      got = related >= 0 && RecordFieldValue(col.table, related, col.criterion->field, &v);
    }
    if (!got) v = LangValue{};
    ColumnKey(c, v, Entry(i));
    if (col.type != kFormulaColumn) DisposeValue(v);
  }
}

bool SortDescriptor::LoadKeys(bool storedOnly) {
  bool otherKeys = false, ownKeys = false;
  for (const Column& col : fColumns) (col.own ? ownKeys : otherKeys) = true;
  const int32_t count = Count();
  // The fields of the sorted table from the stored records, read in data-file order.
  if (ownKeys && !InTransaction() && TableState(fTable)->directReading) {
    std::vector<int32_t> order(fRecords), from(static_cast<size_t>(count));
    // The array from carries each record's original position through the reordering, so that a key
    // read in file order lands in the right entry.
    for (int32_t i = 0; i < count; ++i) from[size_t(i)] = i;
    OrderRecordsByAddress(fTable, order.data(), count, from.data());
    RecordReader reader(fTable, order.data(), count);
    const RecordFormServices& form = Installed<RecordFormServices>();
    const uint8_t* packed = nullptr;
    int32_t length = 0;
    size_t at = 0;
    for (int32_t r = reader.Next(&packed, &length); r >= 0; r = reader.Next(&packed, &length)) {
      while (at < order.size() && order[at] != r) ++at;
      // The reader may leave records out. The search moves forward past them and their flag stays
      // 0, so that without storedOnly KeysFromCurrent fills their keys.
      if (at == order.size()) break;
      const int32_t i = from[at++];
      bool all = true;
      for (size_t c = 0; c < fColumns.size() && all; ++c) {
        if (!fColumns[c].own) continue;
        LangValue v;
        if (!form.packedFieldValue(fTable, packed, length, fColumns[c].criterion->field, &v)) {
          all = false;
          break;
        }
        ColumnKey(c, v, Entry(i));
        DisposeValue(v);
      }
      fLoaded[size_t(i)] = all ? 1 : 0;
      if (CurrentEngineProcess().interrupted) return false;
    }
  }
  if (storedOnly) return std::all_of(fLoaded.begin(), fLoaded.end(), [](uint8_t l) { return l != 0; });
  for (int32_t i = 0; i < count; ++i)
    if (!fLoaded[size_t(i)] || otherKeys) KeysFromCurrent(i);
  ReleaseCurrentRecord(fTable);
  return true;
}

int SortDescriptor::Compare(const uint8_t* a, const uint8_t* b) {
  ++fComparisons;
  for (const Column& col : fColumns) {
    int c;
    if (col.type == kFormulaColumn) {
      const LangValue& x = fFormulaValues[size_t(LoadValue<int32_t>(a + col.offset))];
      const LangValue& y = fFormulaValues[size_t(LoadValue<int32_t>(b + col.offset))];
      c = CompareLangValues(x, y);
      if (c == -2) c = 0;
    } else {
      c = CompareSortKeys(col.type, a + col.offset, b + col.offset);
    }
    // A single field is compared ascending whatever its criterion says, because Sort reverses the
    // finished entries. With a formula or several criteria the direction is applied here.
    if (c != 0) return fTyped || col.criterion->ascending ? c : -c;
  }
  // With several criteria or a formula, ties keep the order the selection had, also under
  // descending criteria. A single field puts equal keys of records 5 and 9 as 5, 9, which the
  // reversal in Sort makes 9, 5.
  return fTyped ? ThreeWayOrder(RecordOf(a), RecordOf(b)) : ThreeWayOrder(PositionOf(a), PositionOf(b));
}

// Compares the address of a local variable with the lower limit of the stack; a null limit
// switches the check off. On a shortage the error is left in the process, and the false result
// unwinds each level of the recursion.
bool SortDescriptor::StackLeft() {
  char here = 0;
  const char* limit = GetProcessStackLimit();
  if (!limit || &here - limit >= kStackReserve) return true;
  EngineProcess& p = CurrentEngineProcess();
  p.interrupted = true;
  p.okFlag = false;
  p.pendingError = kEngineStackExhausted;
  return false;
}

void SortDescriptor::ShortSort(int32_t lo, int32_t hi) {
  for (int32_t i = lo + 1; i <= hi; ++i) {
    // The entry is held in fPivot while larger ones move up a place. The buffer is free by then,
    // as QuickSortByCriteria calls this only after its last partition of the range.
    std::memcpy(fPivot.data(), Entry(i), size_t(fEntrySize));
    int32_t j = i - 1;
    for (; j >= lo && Compare(Entry(j), fPivot.data()) > 0; --j) std::memcpy(Entry(j + 1), Entry(j), size_t(fEntrySize));
    std::memcpy(Entry(j + 1), fPivot.data(), size_t(fEntrySize));
  }
}

void SortDescriptor::Swap(int32_t i, int32_t j) {
  std::memcpy(fSwap.data(), Entry(i), size_t(fEntrySize));
  std::memcpy(Entry(i), Entry(j), size_t(fEntrySize));
  std::memcpy(Entry(j), fSwap.data(), size_t(fEntrySize));
}

// The pivot is copied out, so that the two scans can stop at it; a part is finished before the
// other is begun, so one pivot buffer serves every level.
bool SortDescriptor::QuickSortByCriteria(int32_t lo, int32_t hi) {
  const bool texts = fTyped && (fColumns[0].type == kFieldAlpha || fColumns[0].type == kFieldText);
  while (hi - lo > kShortRun) {
    if ((!fTyped || hi - lo > (texts ? kCheckedTextSpan : kCheckedSpan)) && !StackLeft()) return false;
    // The gauge moves after at least 65536 further comparisons, in units of 256, and an
    // interruption is noticed here too. This point lies between two partitions, so no entry is
    // half moved.
    if (fComparisons - fShown >= kProgressStep) {
      fShown = fComparisons;
      Installed<EngineMessageServices>().progressSet(int32_t(fComparisons >> 8), int32_t(fEstimate >> 8));
      if (CurrentEngineProcess().interrupted) return false;
    }
    std::memcpy(fPivot.data(), Entry((lo + hi) / 2), size_t(fEntrySize));
    int32_t i = lo, j = hi;
    // The scans do not test lo and hi: at first the pivot's own entry stops them, later the
    // entries already exchanged do. This needs Compare to give a consistent order, with 0 for an
    // entry against its own copy.
    while (i <= j) {
      while (Compare(Entry(i), fPivot.data()) < 0) ++i;
      while (Compare(Entry(j), fPivot.data()) > 0) --j;
      if (i <= j) {
        // Swap copies with memcpy, whose source and destination must not overlap, so an entry is
        // not swapped with itself.
        if (i != j) Swap(i, j);
        ++i;
        --j;
      }
    }
    // Here j is below i, and an entry left between them equals the pivot and is already in place.
    // The part recursed into has at most half the entries, so a million entries need fewer than 20
    // levels.
    if (j - lo < hi - i) {
      if (!QuickSortByCriteria(lo, j)) return false;
      lo = i;
    } else {
      if (!QuickSortByCriteria(i, hi)) return false;
      hi = j;
    }
  }
  ShortSort(lo, hi);
  return true;
}

bool SortDescriptor::Sort() {
  if (Count() < 2) return true;
  const bool done = QuickSortByCriteria(0, Count() - 1);
  // One field sorts ascending; a descending one is the reverse (equal keys by descending number).
  if (done && fTyped && !fColumns[0].criterion->ascending)
    for (int32_t i = 0, j = Count() - 1; i < j; ++i, --j) Swap(i, j);
  return done;
}

const std::vector<int32_t> SortDescriptor::SortedRecords() const {
  std::vector<int32_t> records(fRecords.size());
  for (int32_t i = 0; i < Count(); ++i) records[size_t(i)] = RecordOf(Entry(i));
  return records;
}

std::vector<SortCriterion> StoredCriteria(const TableSelectionState* s) {
  std::vector<SortCriterion> criteria;
  if (!s->sortCriteria || s->sortCriteriaCount <= 0) return criteria;
  const auto* stored = reinterpret_cast<const SortCriterion*>(*s->sortCriteria);
  // The number copied is limited to what the handle holds, so a larger count cannot read past its
  // end. The copies share their formula handles with the stored criteria and do not own them.
  const int32_t fit = TbGetHandleSize(s->sortCriteria) / int32_t(sizeof(SortCriterion));
  criteria.assign(stored, stored + std::min<int32_t>(s->sortCriteriaCount, fit));
  return criteria;
}

void InstallSorted(int16_t table, const std::vector<int32_t>& records) {
  const unsigned char none[1] = {0};
  ArrayToSelection(table, none, 0, int32_t(records.size()), records.data());
}

// The sort proper: the current record unloaded, every key loaded (with checkOnly only from the
// stored records), the entries sorted and the selection rebuilt in their order, under the progress
// gauge; false when interrupted or, with checkOnly, when some key could not be read.
bool SortSelectionByDescriptor(SortDescriptor& d, bool checkOnly) {
  const int16_t table = d.Table();
  if (!d.Valid() || !TableState(table)) return false;
  ReleaseCurrentRecord(table);
  Installed<EngineMessageServices>().progressOpen(kProgressSort);
  TableState(table)->resizing = 1;
  const bool sorted = d.LoadKeys(checkOnly) && d.Sort();
  // This also runs after a failure. The sort only moves entries, so wherever it stops each record
  // is still present once, perhaps in a partly sorted order.
  InstallSorted(table, d.SortedRecords());
  TableState(table)->resizing = 0;
  Installed<EngineMessageServices>().progressClose();
  return sorted;
}

}  // namespace

void DiscardSortCriteria(int16_t table) {
  TableSelectionState* s = TableState(table);
  if (!s) return;
  for (SortCriterion& c : StoredCriteria(s)) DisposeMemHandleRef(&c.formula);
  DisposeMemHandleRef(&s->sortCriteria);
  s->sortCriteriaCount = 0;
  s->sortUsed = 0;
}

void SetSortCriteria(int16_t table, const std::vector<SortCriterion>& criteria) {
  // The old formulas are disposed first, so the new criteria must not share handles with them. The
  // new formula handles are copied as they are, and DiscardSortCriteria disposes them later.
  DiscardSortCriteria(table);
  TableSelectionState* s = TableState(table);
  if (!s || criteria.empty()) return;
  s->sortCriteria = NewMemHandle(int32_t(criteria.size() * sizeof(SortCriterion)));
  if (!s->sortCriteria) return;
  std::memcpy(*s->sortCriteria, criteria.data(), criteria.size() * sizeof(SortCriterion));
  s->sortCriteriaCount = int16_t(criteria.size());
}

bool EngineSortSelection(int16_t table, bool checkOnly, bool reportOnly) {
  TableSelectionState* s = TableState(table);
  TableRuntime* runtime = Runtime(table);
  if (!s || !runtime) return false;
  EngineProcess& p = CurrentEngineProcess();
  p.okFlag = true;
  p.interrupted = false;
  if (reportOnly) {
    unsigned char text[256];
    TbGetIndString(text, kRefusalList, InTransaction() ? kRefusalInTransactionItem : kRefusalItem);
    Installed<EngineMessageServices>().showAttentionAlert(text);
    return true;
  }
  // Criteria serve one sort. They stay stored after it, but a further sort without new ones drops
  // them and returns true with the selection unchanged.
  if (s->sortUsed) DiscardSortCriteria(table);
  const std::vector<SortCriterion> criteria = StoredCriteria(s);
  bool sorted = true;
  if (s->selectionCount >= 2 && !criteria.empty()) {
    const SortCriterion& c = criteria[0];
    const int32_t records = CountLiveRecords(table);
    // The threshold counts in hundred-thousandths of the live records: 500 selected of 20000 give
    // 2500, so a threshold of 2000 lets the index be tried. The product needs 64 bits, since 32
    // would overflow from 21475 selected records.
    const bool large = records > 0 && runtime->sortIndexThreshold < int64_t(s->selectionCount) * 100000 / records;
    // IndexSortSelection stands last so that it runs only when the other conditions hold. It does
    // the sorting itself, and a false result from it sends the selection to the descriptor.
    const bool byIndex = criteria.size() == 1 && c.isField && (c.table == 0 || c.table == table) && large &&
                         IndexSortSelection(table, c.field, c.ascending != 0);
    if (!byIndex) {
      SortDescriptor d(table, criteria);
      sorted = SortSelectionByDescriptor(d, checkOnly);
      s = TableState(table);
    }
  }
  s->sortUsed = 1;
  // The interruption ends with this sort. A failure stays visible in the result and, for a stack
  // shortage, in okFlag and pendingError.
  p.interrupted = false;
  return sorted;
}
