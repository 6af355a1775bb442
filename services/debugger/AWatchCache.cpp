/*
 * Builds the cache rows of the debugger's watch views: categories that expand into other
 * categories, hit rates and one row per table, index or bit table. A fixed table ties each
 * category to its name, its hit counter and the kind of its rows. Figures come either from the
 * cache manager's totals or from walking the engine row by row; both end in a WatchCacheUse, whose
 * known flag decides between a text and a blank. Nothing is cached between calls, so each value is
 * gathered again when asked for. Expanding records the state its rows were built from, and
 * NeedsRebuild compares that with the present one.
 */
#include "services/debugger/AWatchCache.h"

#include <algorithm>
#include <cstdlib>

#include "app/network/NetworkCounters.h"
#include "platform/porting/TbResources.h"
#include "server/engine/CacheUse.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineStatistics.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStreamVIT.h"

namespace {

// The name and label numbers below are item positions in this string list, so reordering the
// list's resource renames rows without any compile error.
constexpr int16_t kCacheNamesList = 541;
enum : int16_t {
  kTotalHitName = 2,
  kBlocksName = 3,
  kTransactionIndexesName = 14,
  kHandlesLabel = 28,
  kBlocksLabel = 29,
  kIndexPagesName = 30,
  kIndexAdressTablesName = 32,
};

// Per category: its name in the list, and its leaf kind where it lists one row per table.
struct CategorySpec {
  int16_t number;
  int16_t name;
  // Doubles as the index into the engine's hit and look-up counters; with -1 the category gets no
  // hit row when it expands.
  int16_t hitKind;  // -1 none
  // The kind given to each row and to WalkOf; with 0 RowsOf answers 0, so no numbered rows are
  // listed.
  int32_t perTable;  // 0 none
};
const CategorySpec kCategories[] = {
    {kCacheCategory, 1, -1, 0},
    {kCacheTagsCategory, 4, -1, kWatchCacheTags},
    {kCacheRecordsCategory, 5, kCacheKindRecords, kWatchCacheRecords},
    {kCacheIndexPagesCategory, 6, kCacheKindIndexPages, kWatchCacheIndexPages},
    {kCacheAdressTablesCategory, 8, kCacheKindAddressTables, kWatchCacheAdressTables},
    {kCacheIndexAdressTablesCategory, 9, kCacheKindIndexAddressTables, kWatchCacheIndexAdressTables},
    {kCacheBitTablesCategory, 10, kCacheKindBitTables, kWatchCacheBitTables},
    {kCacheSelectionsCategory, 11, -1, kWatchCacheSelections},
    {kCacheTransactionsDataCategory, 12, -1, kWatchCacheTransactionsData},
    {kCacheTransactionsPageCategory, 13, -1, kWatchCacheTransactionsPages},
    {kCacheTransactionsCategory, 7, -1, 0},
};

// Searches by number, so the order of the table is free. An unknown number gives null, which
// callers must test before use.
const CategorySpec* SpecOf(int16_t number) {
  for (const CategorySpec& c : kCategories)
    if (c.number == number) return &c;
  return nullptr;
}

// The names of the per-table rows (index and bit-table rows by their number) and of the hit kinds.
struct LeafName {
  int32_t kind;
  int16_t name;
};
const LeafName kLeafNames[] = {{kWatchCacheTags, 25},         {kWatchCacheRecords, 16},
                               {kWatchCacheAdressTables, 20}, {kWatchCacheSelections, 24},
                               {kWatchCacheTransactionsData, 26}, {kWatchCacheTransactionsPages, 27},
                               {kWatchCacheIndexPages, 31},   {kWatchCacheIndexAdressTables, 33},
                               {kWatchCacheBitTables, 23}};
// Indexed directly by hit kind, the total first, so the order has to follow the kinds' numbering.
const int16_t kHitNames[] = {kTotalHitName, 15, 17, 19, 21, 22};

// The resource call fills a Pascal string: the length in byte 0, the characters from byte 1. The
// buffer starts zeroed, so if nothing is written the length is 0 and the result is empty.
std::string Text(int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, kCacheNamesList, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Whole percent, cut and not rounded: 199 of 200 gives 99. An empty whole gives 0 instead of a
// division by zero, as for a hit kind with no look-ups yet. The product is taken in 64 bits before
// dividing, to keep the precision.
int64_t PercentOf(int64_t part, int64_t whole) { return whole > 0 ? part * 100 / whole : 0; }

bool Detailed() { return DetailedCountersOn(); }

// The figure of a kind the engine walks per table, index or bit table.
WatchCacheUse WalkOf(int32_t kind, int16_t number) {
  // Starts unknown. A kind without a walk returns it that way and its text is blank, while a tags
  // row leaves the switch with zero figures marked known and so shows 0%.
  WatchCacheUse use;
  CacheUse walked;
  switch (kind) {
    // The engine keeps no tag handle beside a table: each table's row holds nothing.
    case kWatchCacheTags: break;
    case kWatchCacheRecords: walked = CacheUseOfRecords(number); break;
    case kWatchCacheAdressTables: walked = CacheUseOfAddressTable(number); break;
    case kWatchCacheIndexPages: walked = CacheUseOfIndexPages(number); break;
    case kWatchCacheIndexAdressTables: walked = CacheUseOfIndexAddressTable(number); break;
    case kWatchCacheBitTables: walked = CacheUseOfBitTable(number); break;
    case kWatchCacheSelections: walked = CacheUseOfSelections(number); break;
    case kWatchCacheTransactionsData: walked = CacheUseOfTransactionData(number); break;
    case kWatchCacheTransactionsPages: walked = CacheUseOfTransactionPages(number); break;
    // One figure for all transaction indexes, so the number is ignored.
    case kWatchCacheTransactionsIndexes: walked = CacheUseOfTransactionIndexes(); break;
    default: return use;
  }
  use.known = true;
  use.handles = walked.handles;
  use.bytes = walked.bytes;
  return use;
}

// How many rows a category lists: its tables, its indexes or its bit tables.
int16_t RowsOf(const CategorySpec& spec) {
  switch (spec.number) {
    case kCacheIndexPagesCategory: return CacheUseIndexPageTables();
    case kCacheIndexAdressTablesCategory: return CacheUseIndexes();
    case kCacheBitTablesCategory: return int16_t(std::min<int32_t>(CacheUseBitTables(), 32767));
    default: return spec.perTable != 0 ? WatchTableCount() : 0;
  }
}

// The kinds the cache manager keeps no figure for are summed over their rows, and every kind is
// while Shift is held.
bool SummedOverRows(int16_t number) {
  // With Shift held a category such as index pages is walked row by row instead of taking the
  // manager's total, so the same row can show another figure. The perTable test keeps out
  // categories that have no rows to sum.
  return number == kCacheRecordsCategory || number == kCacheAdressTablesCategory || number == kCacheSelectionsCategory ||
         number == kCacheTransactionsDataCategory || number == kCacheTransactionsPageCategory ||
         number == kCacheTagsCategory || (VSystem::IsShiftKeyDown() && SpecOf(number) && SpecOf(number)->perTable != 0);
}

// An index's row: the prefix and the index's table and field, or, for one without, its number.
std::string IndexRowName(int16_t prefix, int16_t numbered, int16_t index) {
  int16_t table = 0, field = 0;
  // Without a table and field the row falls back on its number: index 7 gives the numbered text
  // followed by "7".
  if (!CacheUseIndexField(index, &table, &field)) return Text(numbered) + std::to_string(index);
  unsigned char name[256] = {0};
  TbHandle d = GetTableDescriptor(table);
  // The field number is checked against the descriptor before the name is read. When there is no
  // descriptor the zeroed buffer leaves the field part empty and the row still shows its table.
  if (d && field <= DescriptorFieldCount(d)) DescriptorFieldName(d, field, name);
  return Text(prefix) + WatchBracketedTable(table) + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void AddTo(WatchCacheUse* total, const WatchCacheUse& part) {
  // An unknown part adds nothing, so a sum is unknown only when all its parts are.
  if (!part.known) return;
  total->known = true;
  total->handles += part.handles;
  total->bytes += part.bytes;
}

}  // namespace

// With 50 bytes used of a cache of 200 the short form is "25%"; the long form adds the size before
// it and the count after it.
std::string CacheUseText(const WatchCacheUse& use, bool longForm) {
  if (!use.known) return {};
  const int64_t size = CacheUseSize();
  const std::string percent = std::to_string(PercentOf(use.bytes, size));
  if (!longForm) return percent + "%";
  // The sign of the count carries its unit: -3 is written as 3 with the blocks label, 3 as 3 with
  // the handles label.
  const int32_t count = use.handles < 0 ? -use.handles : use.handles;
  return WatchSizeText(use.bytes) + " (" + percent + "%), " + std::to_string(count) + " " +
         Text(use.handles < 0 ? kBlocksLabel : kHandlesLabel);
}

// With 30 hits in 40 look-ups the short form is "75%" and the long one "30 / 40 (75%)". A kind out
// of range, such as the -1 of a category without a counter, gives an empty text.
std::string CacheHitText(int16_t hitKind, bool longForm) {
  if (hitKind < 0 || hitKind > kCacheKinds) return {};
  const EngineCacheCounters& c = CacheCounters();
  const int64_t hits = c.hits[hitKind], lookUps = c.lookUps[hitKind];
  const std::string percent = std::to_string(PercentOf(hits, lookUps));
  if (!longForm) return percent + "%";
  return std::to_string(hits) + " / " + std::to_string(lookUps) + " (" + percent + "%)";
}

AWC_Category::AWC_Category(int16_t number)
    : AWatchCategory(kWatchCategory + number, SpecOf(number) ? Text(SpecOf(number)->name) : std::string()),
      fNumber(number) {}

WatchCacheUse AWC_Category::Use() const {
  WatchCacheUse use;
  const CategorySpec* spec = SpecOf(fNumber);
  if (!spec) return use;
  // The whole cache is the sum of its parts, each asked through this same method; the recursion
  // ends there because no part is the whole. Transactions are left out of the sum.
  if (fNumber == kCacheCategory) {
    // Tags, records, index pages, address tables, index address tables, bit tables, selections.
    for (int16_t part : {kCacheTagsCategory, kCacheRecordsCategory, kCacheIndexPagesCategory, kCacheAdressTablesCategory,
                         kCacheIndexAdressTablesCategory, kCacheBitTablesCategory, kCacheSelectionsCategory})
      AddTo(&use, AWC_Category(part).Use());
    return use;
  }
  // The manager keeps records and address pages as one, and selections, transactions not at all.
  if (SummedOverRows(fNumber)) {
    for (int16_t n = 1; n <= RowsOf(*spec); ++n) AddTo(&use, WalkOf(spec->perTable, n));
    // Set even when there were no rows to add, so an empty category shows 0% and not a blank.
    use.known = true;
    return use;
  }
  // A total the manager can't give returns the unknown figure, hence a blank value; only a
  // successful one leaves the switch to be copied.
  CacheUse total;
  switch (fNumber) {
    case kCacheIndexPagesCategory:
      if (CacheUseTotal(kCacheUseIndexPages, &total)) break;
      return use;
    case kCacheIndexAdressTablesCategory:
      if (CacheUseTotal(kCacheUseIndexAddressTables, &total)) break;
      return use;
    case kCacheBitTablesCategory:
      if (CacheUseTotal(kCacheUseBitTables, &total)) break;
      return use;
    default: return use;  // the engine keeps no figure of its own for it
  }
  use.known = true;
  use.handles = total.handles;
  use.bytes = total.bytes;
  return use;
}

bool AWC_Category::GetValueText(AStack*, MethodCall*, std::string* text) {
  const WatchCacheUse use = Use();
  if (fNumber != kCacheCategory) {
    *text = CacheUseText(use, Detailed());
    // True even when the figure is unknown: the row then has an empty value, not a failed one.
    return true;
  }
  const int64_t size = CacheUseSize();
  *text = WatchSizeText(use.bytes) + " / " + WatchSizeText(size) + " (" + std::to_string(PercentOf(use.bytes, size)) +
          "%), " + std::to_string(use.handles) + " handles";
  return true;
}

bool AWC_Category::NeedsRebuild() {
  const CategorySpec* spec = SpecOf(fNumber);
  // The detail switch decides which rows the whole cache lists, and the row count changes as
  // tables or indexes come and go; either makes the listed rows stale.
  return fBuiltDetailed != Detailed() || (spec && fBuiltTables != RowsOf(*spec));
}

void AWC_Category::Expanding(WatchChildren* children) {
  // Recorded before any row is made, so that NeedsRebuild has the state this list was built from.
  fBuiltDetailed = Detailed();
  const CategorySpec* built = SpecOf(fNumber);
  fBuiltTables = built ? RowsOf(*built) : 0;
  // The list takes ownership of each new item.
  auto add = [children](AWatch* item) { children->emplace_back(item); };
  const CategorySpec* spec = SpecOf(fNumber);
  if (!spec) return;
  switch (fNumber) {
    case kCacheCategory:
      add(new AW_Cache_Hit(kCacheKindAll));
      if (Detailed()) {
        add(new AW_Cache_Blocks);
        add(new AWC_Cache_Tags);
      }
      add(new AWC_Cache_Records);
      add(new AWC_Cache_IndexPages);
      add(new AWC_Cache_Transactions);
      // The switch is read again before each: adding stops at the first that finds it off.
      for (int16_t number : {kCacheAdressTablesCategory, kCacheIndexAdressTablesCategory, kCacheBitTablesCategory,
                             kCacheSelectionsCategory}) {
        if (!Detailed()) break;
        add(new AWC_Category(number));
      }
      return;
    case kCacheTransactionsCategory:
      add(new AWC_Cache_TransactionsData);
      add(new AWC_Cache_TransactionsPage);
      add(new AW_Cache_TransactionsIndexes);
      return;
    default: break;
  }
  // The category's hit rate, where it has one, stands above its numbered rows.
  if (spec->hitKind >= 0) add(new AW_Cache_Hit(spec->hitKind));
  // Rows are numbered from 1 up to the recorded count, so what NeedsRebuild compares is what was
  // listed.
  for (int16_t n = 1; n <= fBuiltTables; ++n) add(new AW_Cache(spec->perTable, n));
}

WatchCacheUse AW_Cache::Use() const {
  WatchCacheUse use;
  if (GetKind() == kWatchCacheBlocks) {
    const CacheUse blocks = CacheUseOfBlocks();
    use.known = true;
    use.handles = blocks.handles;
    use.bytes = blocks.bytes;
    return use;
  }
  // Must come before the number test below, since this row stands for all transaction indexes and
  // needs no number.
  if (GetKind() == kWatchCacheTransactionsIndexes) return WalkOf(GetKind(), 0);
  // The walks bound the number by their tables, indexes or bit tables.
  if (fNumber < 1) return use;
  return WalkOf(GetKind(), fNumber);
}

std::string AW_Cache::GetName() const {
  switch (GetKind()) {
    // For a hit row the number is a hit kind, where 0 is valid; the numbered rows below start at 1
    // instead.
    case kWatchCacheHit: return fNumber >= 0 && fNumber <= kCacheKinds ? Text(kHitNames[fNumber]) : std::string();
    case kWatchCacheBlocks: return Text(kBlocksName);
    case kWatchCacheTransactionsIndexes: return Text(kTransactionIndexesName);
    default: break;
  }
  if (fNumber <= 0) return {};
  if (GetKind() == kWatchCacheIndexPages) return IndexRowName(kIndexPagesName, 31, fNumber);
  if (GetKind() == kWatchCacheIndexAdressTables) return IndexRowName(kIndexAdressTablesName, 33, fNumber);
  for (const LeafName& leaf : kLeafNames) {
    if (leaf.kind != GetKind()) continue;
    const bool byTable = leaf.kind != kWatchCacheIndexPages && leaf.kind != kWatchCacheIndexAdressTables &&
                         leaf.kind != kWatchCacheBitTables;
    // Rows that stand for a table carry its bracketed name; a bit table's row has just its number,
    // as "4" after the label.
    return Text(leaf.name) + (byTable ? WatchBracketedTable(fNumber) : std::to_string(fNumber));
  }
  return {};
}

// Only the number travels in the stream; the kind stays as the item was constructed. The word is
// stored without a range check, and a numbered row below 1 then gets neither name nor figure.
int32_t AW_Cache::ReadContent(VStreamVIT& stream, int32_t) { return stream.GetWord(&fNumber); }

int32_t AW_Cache::WriteContent(VStreamVIT& stream) const { return stream.PutWord(fNumber); }

bool AW_Cache::GetValueText(AStack*, MethodCall*, std::string* text) {
  if (GetKind() == kWatchCacheHit) {
    *text = CacheHitText(fNumber, Detailed());
    return true;
  }
  *text = CacheUseText(Use(), Detailed());
  return true;
}
