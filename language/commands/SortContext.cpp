/*
 * Sorts a table's selection by several criteria, each a field or a formula, with an in-place
 * quicksort that works on positions in the selection. Comparisons go through Value, which takes a
 * key from the pivot copy, from a per-criterion cache or from Compute, and caches what it computed
 * where there is room. Exchange moves the record number, its cached keys and its cache bits
 * together, so a position's cache entry belongs to the record now at that position. On the engine
 * the selection itself is rearranged during the sort; on a client a local list is, and StoreOrder
 * must send it afterwards. AllocateCaches comes before sorting if caching is wanted, and
 * TakeFirstCache after it.
 */
#include "language/commands/SortContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "language/commands/ClientSearchAccess.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/Selections.h"
#include "server/engine/SortKeys.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/views/ACadran.h"
#include "toolbox/views/ProgressCalls.h"

namespace {

constexpr int32_t kFormulaTextLimit = 80;
constexpr int16_t kProgressTitleList = 25;
constexpr int16_t kSortTitleItem = 7;
constexpr uint8_t kThermometerStyle = 255;
// The gauge and the stop button are looked at once in so many comparisons.
constexpr int32_t kComparisonsPerFollow = 256;

// A formula's value kept without handles: texts as a short string of at most 80 characters; kinds
// that hold other handles become undefined.
void KeepValue(LangValue& v) {
  // The text is copied to a local buffer before the value is disposed, since the pointer may lead
  // into storage the value owns. A text of 100 characters is kept as its first 80, so formula
  // texts that differ only after that count as equal.
  const uint8_t* text = nullptr;
  int32_t length = 0;
  if (LangValueText(v, &text, &length)) {
    unsigned char kept[kFormulaTextLimit + 1];
    kept[0] = uint8_t(length < kFormulaTextLimit ? length : kFormulaTextLimit);
    if (kept[0]) std::memcpy(kept + 1, text, kept[0]);
    DisposeValue(v);
    v = LangValue{};
    v.tag = kLangShortString;
    std::memcpy(v.string, kept, size_t(kept[0]) + 1);
    return;
  }
  // Numbers and other kinds without handles pass through unchanged. After this step a plain memcpy
  // of the value is a complete copy, which Compute and the caches rely on.
  if (OwnsHandles(v.tag)) {
    DisposeValue(v);
    v = LangValue{};
  }
}

// Bits are numbered from the low end of each byte: position 10 is bit 2 of byte 1.
bool BitSet(TbHandle bits, int32_t n) { return (uint8_t(*(*bits + n / 8)) >> (n % 8)) & 1; }
void SetBit(TbHandle bits, int32_t n, bool on) {
  uint8_t& byte = reinterpret_cast<uint8_t&>(*(*bits + n / 8));
  byte = on ? uint8_t(byte | (1 << (n % 8))) : uint8_t(byte & ~(1 << (n % 8)));
}

}  // namespace

SortContext::SortContext(int16_t table, const std::vector<SortCriterion>& criteria)
    : fTable(table), fOnClient(RecordsOnClient()), fCriteria(criteria), fCaches(criteria.size()) {
  // The client works on two copies of the selection, the one being sorted and the one it started
  // from, which StoreOrder compares.
  if (fOnClient) {
    fClientOrder = fClientStart = ClientSelectedRecords(table);
    fCount = int32_t(fClientOrder.size());
  } else {
    TableSelectionState* s = TableState(table);
    fCount = s ? s->selectionCount : 0;
  }
  // About n log2 n comparisons, used only as the end of the gauge: 3 records give 3 * 2 + 1 = 7.
  // The added 1 keeps it above zero for an empty selection.
  fEstimate = int64_t(double(fCount) * std::log2(double(fCount) + 1)) + 1;
  for (size_t c = 0; c < fCriteria.size(); ++c) {
    const SortCriterion& k = fCriteria[c];
    Cache& cache = fCaches[c];
    if (!k.isField) {
      // A formula's cache holds one handle per record, not the value itself, so exchanging two
      // entries moves only handles.
      cache.type = kFormulaKey;
      cache.width = int16_t(sizeof(TbHandle));
    } else {
      // Table 0 in a criterion stands for the table being sorted.
      TbHandle d = GetTableDescriptor(k.table ? k.table : table);
      cache.type = FieldType(d, k.field);
      cache.width = SortKeySize(cache.type, FieldWord(d, k.field, kFieldEntryAlphaLength));
    }
    // SlotSize reads the type and width, so both must be set before the pivot buffer is sized.
    cache.pivot.assign(size_t(SlotSize(c)), 0);
  }
}

SortContext::~SortContext() {
  if (fShowsProgress) EndProgress();
  for (Cache& cache : fCaches) {
    // Only entries whose bit is set hold a handle to dispose; the others are still zero from the
    // allocation. Field keys lie directly in the array and go with it.
    if (cache.values && cache.type == kFormulaKey) {
      for (int32_t n = 0; n < fCount; ++n) {
        if (!BitSet(cache.bits, n)) continue;
        TbHandle value;
        std::memcpy(&value, *cache.values + size_t(n) * sizeof value, sizeof value);
        TbDisposeHandle(value);
      }
    }
    if (cache.values) TbDisposeHandle(cache.values);
    if (cache.bits) TbDisposeHandle(cache.bits);
  }
}

// The size of a key as Value delivers it. For formulas that is a whole LangValue, while the cache
// width is only that of a handle.
int32_t SortContext::SlotSize(size_t c) const {
  return fCaches[c].type == kFormulaKey ? int32_t(sizeof(LangValue)) : fCaches[c].width;
}

// Returns true if at least the first criterion got a cache. An empty selection gets none and
// returns false; sorting works without caches, but computes each key again whenever it is needed.
bool SortContext::AllocateCaches() {
  for (Cache& cache : fCaches) {
    // The product is taken in 64 bits: 300 million records of 8 bytes make 2.4 billion, more than
    // a 32-bit size holds, and the criterion then goes uncached.
    const int64_t bytes = int64_t(fCount) * cache.width;
    cache.values = bytes > 0 && bytes <= INT32_MAX ? TbNewHandleClear(int32_t(bytes)) : nullptr;
    cache.bits = cache.values ? TbNewHandleClear(fCount / 8 + 1) : nullptr;
    if (cache.values && cache.bits) continue;
    // Memory ran out: this criterion and those after it go uncached.
    if (cache.values) TbDisposeHandle(cache.values);
    cache.values = nullptr;
    break;
  }
  return !fCaches.empty() && fCaches[0].values;
}

int32_t SortContext::CachedCriteria() const {
  int32_t n = 0;
  for (const Cache& cache : fCaches) n += cache.values ? 1 : 0;
  return n;
}

bool SortContext::Cached(size_t c, int32_t position) const {
  return fCaches[c].values && BitSet(fCaches[c].bits, position);
}

// Loads the record only if it is not already current, which spares repeated loads when several
// criteria need the same record.
void SortContext::MakeCurrent(int32_t record) {
  if (fOnClient) {
    if (CurrentRecordOf(fTable) != record) LoadCurrentRecord(record, fTable);
    return;
  }
  if (TableState(fTable)->currentRecord != record) EngineLoadCurrentRecord(record, fTable, false, false);
}

int32_t SortContext::RecordAt(int32_t position) const {
  if (!fOnClient) return SelectionGetRecord(position, fTable);
  return position >= 0 && position < fCount ? fClientOrder[size_t(position)] : -1;
}

// The engine has nothing to store, because Exchange already wrote to its selection. For a client
// only changed positions are sent: 7, 3, 9 sorted to 3, 7, 9 sends positions 0 and 1. On an error
// the starting order is left as it was, so another call sends all the differences again.
int16_t SortContext::StoreOrder() {
  if (!fOnClient || fClientOrder == fClientStart) return 0;
  const ClientSearchServices& client = Installed<ClientSearchServices>();
  if (int16_t error = client.keepSelectionOrdered(fTable)) return error;
  for (int32_t p = 0; p < fCount; ++p)
    if (fClientOrder[size_t(p)] != fClientStart[size_t(p)])
      if (int16_t error = client.setSelectionRecord(fTable, p, fClientOrder[size_t(p)])) return error;
  fClientStart = fClientOrder;
  return 0;
}

void SortContext::Compute(size_t c, int32_t record, uint8_t* out) {
  ++fComputations;
  const SortCriterion& k = fCriteria[c];
  const Cache& cache = fCaches[c];
  LangValue v;
  if (!k.isField) {
    MakeCurrent(record);
    // A formula that fails counts as an undefined value, so the sort goes on and Compare places it
    // by its kind.
    if (!Installed<EngineLanguageServices>().evaluateFormula(k.formula, fTable, &v)) v = LangValue{};
    KeepValue(v);
    std::memcpy(out, &v, sizeof v);
    return;
  }
  bool got = false;
  if (fOnClient) {
    // The client reads the field of the record it made current; fields of related tables are not
    // its to follow here.
    MakeCurrent(record);
    got = (k.table == 0 || k.table == fTable) && ReadCurrentField(fTable, k.field, v);
  } else if (k.table == 0 || k.table == fTable) {
    got = RecordFieldValue(fTable, record, k.field, &v);
  } else {
    MakeCurrent(record);
    // The sorted table's record must be current first, since its data leads to the related record.
    // A negative result means there is none, and the key is then made from an undefined value.
    const int32_t related = RelatedOneRecord(fTable, TableState(fTable)->recordData, k.table);
    got = related >= 0 && RecordFieldValue(k.table, related, k.field, &v);
  }
  if (!got) v = LangValue{};
  PutSortKey(cache.type, cache.width, v, out);
  DisposeValue(v);
}

// Writes SlotSize(c) bytes to out, so the caller's buffer must hold that many.
void SortContext::Value(size_t c, int32_t position, uint8_t* out) {
  Cache& cache = fCaches[c];
  const int32_t size = SlotSize(c);
  if (position == kPivot) {
    std::memcpy(out, cache.pivot.data(), size_t(size));
    return;
  }
  char* slot = cache.values ? *cache.values + size_t(position) * size_t(cache.width) : nullptr;
  if (Cached(c, position)) {
    if (cache.type != kFormulaKey) {
      std::memcpy(out, slot, size_t(size));
    } else {
      TbHandle value;
      std::memcpy(&value, slot, sizeof value);
      std::memcpy(out, *value, size_t(size));
    }
    return;
  }
  Compute(c, RecordAt(position), out);
  // The result is already in out, so a criterion without a cache, or a failed handle allocation
  // below, costs only a new computation next time.
  if (!slot) return;
  if (cache.type != kFormulaKey) {
    std::memcpy(slot, out, size_t(size));
  } else {
    TbHandle value = TbNewHandle(size);
    if (!value) return;
    std::memcpy(*value, out, size_t(size));
    std::memcpy(slot, &value, sizeof value);
  }
  // The bit is set last, once the entry is filled, because the destructor and later reads take a
  // set bit as proof of a usable entry.
  SetBit(cache.bits, position, true);
}

int SortContext::Compare(size_t c, const uint8_t* a, const uint8_t* b) const {
  if (fCaches[c].type != kFormulaKey) return CompareSortKeys(fCaches[c].type, a, b);
  LangValue x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  // The result -2 means that the two values cannot be compared; other results are the order
  // itself.
  const int order = CompareLangValues(x, y);
  if (order != -2) return order;
  // Values that do not compare (an undefined result, kinds that differ) go by their kind.
  return x.tag < y.tag ? -1 : x.tag > y.tag ? 1 : 0;
}

bool SortContext::RecordGoesBefore(int32_t a, int32_t b) {
  ++fComparisons;
  // The pivot is replaced by its present position for the tie-break, while its keys still come
  // from the copy made by LoadPivot.
  const int32_t pa = a == kPivot ? fPivotPosition : a;
  const int32_t pb = b == kPivot ? fPivotPosition : b;
  if (pa == pb) return false;  // the pivot's own record
  uint8_t x[sizeof(LangValue)], y[sizeof(LangValue)];
  for (size_t c = 0; c < fCriteria.size(); ++c) {
    Value(c, a, x);
    Value(c, b, y);
    int order = Compare(c, x, y);
    // Only the criterion's own order is turned round; the tie-break by position stays ascending.
    if (!fCriteria[c].ascending) order = -order;
    if (order != 0) return order < 0;
  }
  // Equal by every criterion: the positions decide, so that no pair answers both ways.
  return pa < pb;
}

// The keys are copied because exchanges during the partition may move the pivot's record.
void SortContext::LoadPivot(int32_t position) {
  fPivotPosition = position;
  for (size_t c = 0; c < fCriteria.size(); ++c) Value(c, position, fCaches[c].pivot.data());
}

void SortContext::Exchange(int32_t i, int32_t j) {
  if (fOnClient) {
    std::swap(fClientOrder[size_t(i)], fClientOrder[size_t(j)]);
  } else {
    const int32_t ri = SelectionGetRecord(i, fTable);
    const int32_t rj = SelectionGetRecord(j, fTable);
    SelectionSetRecord(i, fTable, rj);
    SelectionSetRecord(j, fTable, ri);
  }
  // Keeps track of the pivot's record: if it is at 5 and positions 2 and 5 are exchanged, it is
  // then at 2.
  if (fPivotPosition == i) fPivotPosition = j;
  else if (fPivotPosition == j) fPivotPosition = i;
  for (Cache& cache : fCaches) {
    if (!cache.values) continue;
    char* a = *cache.values + size_t(i) * size_t(cache.width);
    char* b = *cache.values + size_t(j) * size_t(cache.width);
    // The buffer bounds the cache width: an entry may take at most 256 bytes.
    uint8_t held[256];
    std::memcpy(held, a, size_t(cache.width));
    std::memcpy(a, b, size_t(cache.width));
    std::memcpy(b, held, size_t(cache.width));
    // The bits must move with the entries; otherwise an empty entry could be read as a key, or a
    // formula's handle be lost.
    const bool bi = BitSet(cache.bits, i);
    SetBit(cache.bits, i, BitSet(cache.bits, j));
    SetBit(cache.bits, j, bi);
  }
}

void SortContext::ShowProgress() {
  if (fShowsProgress) return;
  unsigned char title[256];
  GetIndexedString(title, kProgressTitleList, kSortTitleItem);
  BeginProgress(title, 0, kCadranDeferred, kThermometerStyle);
  fShowsProgress = true;
}

void SortContext::FollowProgress() {
  // The estimate can be exceeded, so the gauge is held at its end.
  UpdateProgress64(std::min<int64_t>(fComparisons, fEstimate), fEstimate);
  if (!InterruptRequested) return;
  // The request is used up here, and fCancelled carries the stop through the remaining recursion
  // levels. Exchanges already made are not undone.
  InterruptRequested = 0;
  fCancelled = true;
}

void SortContext::QuickSortSelection(int32_t start, int32_t end) {
  while (start < end && !fCancelled) {
    // Checked between partitions, so a pass over a range runs to its end before a stop is noticed.
    if (fShowsProgress && fComparisons >= fNextFollow) {
      fNextFollow = fComparisons + kComparisonsPerFollow;
      FollowProgress();
      if (fCancelled) return;
    }
    // Halving the distance avoids the overflow that start + end could cause. For 0 to 9 the pivot
    // is at 4.
    LoadPivot(start + (end - start) / 2);
    int32_t i = start, j = end;
    while (i <= j) {
      while (RecordGoesBefore(i, kPivot)) ++i;
      while (RecordGoesBefore(kPivot, j)) --j;
      if (i <= j) {
        if (i < j) Exchange(i, j);
        ++i;
        --j;
      }
    }
    // Recursion takes the smaller part and the loop the larger, which keeps the depth near log2 n
    // at worst. With start 0, end 9, j 2 and i 3, it recurses into 0 to 2 and goes on with 3 to 9.
    if (j - start < end - i) {
      QuickSortSelection(start, j);
      start = i;
    } else {
      QuickSortSelection(i, end);
      end = j;
    }
  }
}

// Hands the first criterion's keys, in sorted order, to the caller, who then owns the handle.
// Returns null unless every position has its key; width is meaningful only with a non-null result.
TbHandle SortContext::TakeFirstCache(int16_t* width) {
  if (fCaches.empty() || !fCaches[0].values || fCancelled) return nullptr;
  Cache& first = fCaches[0];
  for (int32_t n = 0; n < fCount; ++n)
    if (!BitSet(first.bits, n)) return nullptr;
  TbHandle values = first.values;
  *width = first.width;
  if (first.type == kFormulaKey) {
    // The caller reads the values themselves, not handles that die with the context.
    TbHandle copied = TbNewHandleClear(fCount * int32_t(sizeof(LangValue)));
    if (!copied) return nullptr;
    for (int32_t n = 0; n < fCount; ++n) {
      TbHandle value;
      std::memcpy(&value, *values + size_t(n) * sizeof value, sizeof value);
      std::memcpy(*copied + size_t(n) * sizeof(LangValue), *value, sizeof(LangValue));
    }
    *width = int16_t(sizeof(LangValue));
    return copied;
  }
  // Clearing the field keeps the destructor from disposing the array now owned by the caller; the
  // bits stay with the context.
  first.values = nullptr;
  return values;
}
