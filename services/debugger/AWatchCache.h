// AWatchCache: the server's "Cache" category of the watch tree: the hit ratios of the engine's cache
// look-ups and, per kind of cached object, the handles and bytes it holds, in total and per table.
// Everything here only reads the engine's state.
#pragma once

#include <cstdint>
#include <string>

#include "services/debugger/AWatchItems.h"

// Kinds of the leaf rows (their number field tells tables, indexes or hit kinds apart).
enum : int32_t {
  kWatchCacheTags = 30,
  kWatchCacheRecords = 31,
  kWatchCacheIndexPages = 32,
  kWatchCacheAdressTables = 33,  // apart from the index pages, so that table n and index n stay two rows
  kWatchCacheIndexAdressTables = 34,
  kWatchCacheBitTables = 35,
  kWatchCacheBlocks = 36,
  kWatchCacheHit = 37,
  kWatchCacheSelections = 38,
  kWatchCacheTransactionsData = 39,
  kWatchCacheTransactionsPages = 40,
  kWatchCacheTransactionsIndexes = 41,
};

// Category numbers, the kind being kWatchCategory plus the number.
enum : int16_t {
  kCacheCategory = 14,
  kCacheTagsCategory = 15,
  kCacheRecordsCategory = 16,
  kCacheIndexPagesCategory = 17,
  kCacheAdressTablesCategory = 18,
  kCacheIndexAdressTablesCategory = 19,
  kCacheBitTablesCategory = 20,
  kCacheSelectionsCategory = 21,
  kCacheTransactionsDataCategory = 22,
  kCacheTransactionsPageCategory = 23,
  kCacheTransactionsCategory = 24,
};

// A (handle count, bytes) pair; unknown when the engine keeps no figure for it.
struct WatchCacheUse {
  bool known = false;
  int32_t handles = 0;
  int64_t bytes = 0;
};

// The value texts of a pair and of a hit ratio, short or long.
std::string CacheUseText(const WatchCacheUse& use, bool longForm);
std::string CacheHitText(int16_t hitKind, bool longForm);

class AWC_Category : public AWatchCategory {
 public:
  explicit AWC_Category(int16_t number);
  AWatch* Clone() const override { return new AWC_Category(fNumber); }
  bool IsSame(const AWatch& other) const override { return other.GetKind() == GetKind(); }
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  void Expanding(WatchChildren* children) override;
  // Its rows change with the detail switch and with the structure.
  bool NeedsRebuild() override;
  int16_t GetIconID() const override { return fNumber == kCacheCategory ? 877 : 0; }
  int16_t GetNumber() const { return fNumber; }
  // The pair of the category: the cache manager's figure, or the sum over its tables.
  WatchCacheUse Use() const;

 private:
  int16_t fNumber;
  bool fBuiltDetailed = false;
  int16_t fBuiltTables = 0;
};

class AWC_Cache : public AWC_Category {
 public:
  AWC_Cache() : AWC_Category(kCacheCategory) {}
  AWatch* Clone() const override { return new AWC_Cache; }
};
#define Q9_CACHE_CATEGORY(Name, Number)                   \
  class Name : public AWC_Category {                      \
   public:                                                \
    Name() : AWC_Category(Number) {}                      \
    AWatch* Clone() const override { return new Name; }  \
  }
Q9_CACHE_CATEGORY(AWC_Cache_Tags, kCacheTagsCategory);
Q9_CACHE_CATEGORY(AWC_Cache_Records, kCacheRecordsCategory);
Q9_CACHE_CATEGORY(AWC_Cache_IndexPages, kCacheIndexPagesCategory);
Q9_CACHE_CATEGORY(AWC_Cache_AdressTables, kCacheAdressTablesCategory);
Q9_CACHE_CATEGORY(AWC_Cache_IndexAdressTables, kCacheIndexAdressTablesCategory);
Q9_CACHE_CATEGORY(AWC_Cache_BitTables, kCacheBitTablesCategory);
Q9_CACHE_CATEGORY(AWC_Cache_Selections, kCacheSelectionsCategory);
Q9_CACHE_CATEGORY(AWC_Cache_TransactionsData, kCacheTransactionsDataCategory);
Q9_CACHE_CATEGORY(AWC_Cache_TransactionsPage, kCacheTransactionsPageCategory);
Q9_CACHE_CATEGORY(AWC_Cache_Transactions, kCacheTransactionsCategory);
#undef Q9_CACHE_CATEGORY

// A leaf row: the kind and the number (a table, an index, a bit table or a hit kind) are its
// identity and what it streams.
class AW_Cache : public AWatch {
 public:
  AW_Cache(int32_t kind, int16_t number) : AWatch(kind), fNumber(number) {}
  AWatch* Clone() const override { return new AW_Cache(GetKind(), fNumber); }
  std::string GetName() const override;
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  bool IsSame(const AWatch& other) const override {
    const auto* cache = dynamic_cast<const AW_Cache*>(&other);
    return cache && other.GetKind() == GetKind() && cache->fNumber == fNumber;
  }
  int16_t GetIconID() const override { return 877; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  int16_t GetNumber() const { return fNumber; }
  WatchCacheUse Use() const;

 private:
  int16_t fNumber;
};

#define Q9_CACHE_ITEM(Name, Kind)                                               \
  class Name : public AW_Cache {                                                \
   public:                                                                      \
    explicit Name(int16_t number = 0) : AW_Cache(Kind, number) {}               \
    AWatch* Clone() const override { return new Name(GetNumber()); }            \
  }
Q9_CACHE_ITEM(AW_Cache_Hit, kWatchCacheHit);
Q9_CACHE_ITEM(AW_Cache_Blocks, kWatchCacheBlocks);
Q9_CACHE_ITEM(AW_Cache_Tags, kWatchCacheTags);
Q9_CACHE_ITEM(AW_Cache_Records, kWatchCacheRecords);
Q9_CACHE_ITEM(AW_Cache_IndexPages, kWatchCacheIndexPages);
Q9_CACHE_ITEM(AW_Cache_AdressTables, kWatchCacheAdressTables);
Q9_CACHE_ITEM(AW_Cache_IndexAdressTables, kWatchCacheIndexAdressTables);
Q9_CACHE_ITEM(AW_Cache_BitTables, kWatchCacheBitTables);
Q9_CACHE_ITEM(AW_Cache_Selections, kWatchCacheSelections);
Q9_CACHE_ITEM(AW_Cache_TransactionsData, kWatchCacheTransactionsData);
Q9_CACHE_ITEM(AW_Cache_TransactionsPages, kWatchCacheTransactionsPages);
Q9_CACHE_ITEM(AW_Cache_TransactionsIndexes, kWatchCacheTransactionsIndexes);
#undef Q9_CACHE_ITEM
