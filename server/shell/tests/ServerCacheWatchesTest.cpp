// The watch tree's "Cache" category in the server program: its rows by the detail switch, the hit
// ratios as the engine counts them, and the records each table holds in the cache as the cache
// reports their sizes.
#include <gtest/gtest.h>

#include "app/network/NetworkCounters.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/core/RecordNumberCodes.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "server/engine/CacheUse.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/engine/EngineStatistics.h"
#include "server/index/CacheAllocation.h"
#include "server/index/CachePool.h"
#include "services/debugger/AWatchCache.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

// Checks the text, order and identity of the cache rows against figures read straight from the
// engine's cache-use calls. Each test puts known content into a freshly allocated 4 MB cache,
// either by counting look-ups or by saving records inside a spawned process, then expands a
// category or asks a row for its value. The detail switch is shared by all the rows and decides
// both which rows exist and how their values read, so it has to be set before a row is expanded or
// read. The fixture turns it off before and after each test.
class ServerCacheWatches : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ReleaseCache();
    ASSERT_TRUE(AllocateCache(true, int64_t(4) << 20));
    SetDetailedCounters(false);
  }
  void TearDown() override {
    SetDetailedCounters(false);
    CommandFixture::TearDown();
  }
  // A row that gives no value fails the test without stopping it, and the caller then gets
  // whatever text was filled in, normally the empty string.
  static std::string Value(AWatch& row) {
    std::string value;
    EXPECT_TRUE(row.GetValueText(nullptr, nullptr, &value));
    return value;
  }
  static std::vector<std::string> Names(const WatchChildren& rows) {
    std::vector<std::string> names;
    for (const std::unique_ptr<AWatch>& row : rows) names.push_back(row->GetName());
    return names;
  }
};

TEST_F(ServerCacheWatches, TheDetailSwitchAddsTheExpertRowsInTheirOrder) {
  struct Case {
    bool detailed;
    std::vector<std::string> names;
  };
  const Case kCases[] = {
      {false, {"Cache hits", "Records", "Index pages", "Transactions"}},
      {true,
       {"Cache hits", "Blocks", "Tags", "Records", "Index pages", "Transactions", "Address tables", "Index address tables",
        "Bit tables", "Selections"}},
  };
  for (const Case& c : kCases) {
    // The switch is set before the category is expanded, because the rows are chosen during
    // Expanding and NeedsRebuild compares against the state they were built for.
    SetDetailedCounters(c.detailed);
    AWC_Cache cache;
    WatchChildren rows;
    cache.Expanding(&rows);
    EXPECT_EQ(Names(rows), c.names) << "detailed " << c.detailed;
    EXPECT_FALSE(cache.NeedsRebuild());
    SetDetailedCounters(!c.detailed);
    EXPECT_TRUE(cache.NeedsRebuild()) << "a switched detail makes the open category rebuild";
  }
  // Detail is off from here on: the last case ran with it on and the loop then flipped it. The two
  // sub-categories are thus expanded in the short form.
  WatchChildren transactions;
  AWC_Cache_Transactions().Expanding(&transactions);
  EXPECT_EQ(Names(transactions), (std::vector<std::string>{"Transaction data", "Transaction pages", "Transaction indexes"}));
  WatchChildren records;
  AWC_Cache_Records().Expanding(&records);
  EXPECT_EQ(Names(records), (std::vector<std::string>{"Record hits", "Records of [People]", "Records of [Cities]",
                                                      "Records of [Log]"}));
}

TEST_F(ServerCacheWatches, HitRatiosAreTheEnginesCountersTruncated) {
  // Earlier engine work may have counted look-ups, so the counters start from zero to make the
  // ratios below exact.
  ResetCacheCounters();
  EXPECT_EQ(Value(*std::make_unique<AW_Cache_Hit>(kCacheKindIndexPages)), "0%") << "no look-ups of the kind";
  // Three look-ups with two hits: 2 * 100 / 3 is 66.67, which must read 66% and not 67%. No other
  // kind has counts, so the ratio over all kinds is the same 66%, while the bit tables show 0%
  // instead of dividing by zero.
  CountCacheLookUps(kCacheKindRecords, 3, 2);
  struct Case {
    int16_t kind;
    bool detailed;
    const char* value;
  };
  const Case kCases[] = {{kCacheKindRecords, false, "66%"},
                         {kCacheKindRecords, true, "2 / 3 (66%)"},
                         {kCacheKindAll, false, "66%"},
                         {kCacheKindBitTables, true, "0 / 0 (0%)"}};
  for (const Case& c : kCases) {
    SetDetailedCounters(c.detailed);
    AW_Cache_Hit hit(c.kind);
    EXPECT_EQ(Value(hit), c.value) << c.kind << " detailed " << c.detailed;
  }
}

TEST_F(ServerCacheWatches, ATablesRecordsAreTheBlocksItsRecordCacheHolds) {
  AW_Cache_Records people(kPeople);
  AW_Cache_Records cities(kCities);
  // Taken before the saves, so that the growth in handles can be put down to the five new records
  // and not to what the fixture had already loaded.
  const CacheUse before = CacheUseOfRecords(kPeople);
  RunInProcess([](LanguageTask*) {
    for (int i = 0; i < 5; ++i) {
      EngineLoadCurrentRecord(kNewRecord, kPeople, false, false);
      // A failed assertion in here leaves the lambda and not the test, so the checks after
      // RunInProcess still run.
      ASSERT_EQ(SaveCurrentRecord(kPeople, false), 0);
    }
  });
  const CacheUse after = CacheUseOfRecords(kPeople);
  ASSERT_GT(after.handles, before.handles) << "the saved records are in the cache";
  EXPECT_GT(after.bytes, 0);
  EXPECT_EQ(CacheUseOfRecords(kCities).handles, 0) << "another table holds nothing";
  const CacheUse addresses = CacheUseOfAddressTable(kPeople);
  EXPECT_GT(addresses.handles, 0) << "the table's address page is in the cache";
  EXPECT_EQ(CacheUseOfAddressTable(kCities).handles, 0);
  SetDetailedCounters(true);
  const std::string value = Value(people);
  // The leading space makes the whole number match: with 2 handles expected, a text saying 12
  // handles does not pass.
  EXPECT_NE(value.find(" " + std::to_string(after.handles) + " handles"), std::string::npos) << value;
  // The first closing bracket must be the one right after the percent sign. In "900 bytes (0%), 5
  // handles" the "%" sits one place before the ")", so both sides agree; if either piece were
  // missing, the two positions would differ.
  EXPECT_EQ(value.find("%), "), value.find(")") - 1) << value;
  EXPECT_EQ(Value(cities), "0 bytes (0%), 0 handles");
  SetDetailedCounters(false);
  // Without detail the value is just the share of the pool, by integer division. In a pool of 4
  // 194 304 bytes, 41 943 bytes still give 0% and 41 944 give 1%.
  EXPECT_EQ(Value(people), std::to_string(after.bytes * 100 / CachePoolSize()) + "%");

  AWC_Cache cache;
  const std::string total = Value(cache);
  // The fixture's 4 << 20 bytes are 4 096 KB, written with a space between the thousands. A change
  // to the size in SetUp has to be made here too.
  EXPECT_NE(total.find(" / 4 096 KB ("), std::string::npos) << total;
  EXPECT_NE(total.find(" handles"), std::string::npos) << total;

  SetDetailedCounters(true);
  AW_Cache_Blocks blocks;
  const std::string used = Value(blocks);
  EXPECT_NE(used.find(" blocks"), std::string::npos) << "the blocks' count is negative: " << used;
  EXPECT_EQ(used.find('-'), std::string::npos) << "shown by its absolute value: " << used;
}

TEST_F(ServerCacheWatches, TheKindAndNumberAreTheRowsIdentity) {
  EXPECT_TRUE(AW_Cache_Records(1).IsSame(AW_Cache_Records(1)));
  EXPECT_FALSE(AW_Cache_Records(1).IsSame(AW_Cache_Records(2)));
  // Both rows carry the number 1, so the number alone cannot tell them apart; the kind has to be
  // compared as well.
  EXPECT_FALSE(AW_Cache_AdressTables(1).IsSame(AW_Cache_IndexPages(1))) << "table 1 and index 1 are two rows";
  EXPECT_EQ(AW_Cache_IndexPages(0).GetName(), "") << "no index: no name";
  EXPECT_EQ(Value(*std::make_unique<AW_Cache_IndexPages>(0)), "");
  EXPECT_TRUE(AWC_Cache_Records().IsSame(AWC_Cache_Records()));
  EXPECT_FALSE(AWC_Cache_Records().IsSame(AWC_Cache_Tags()));
}

// The rows of the indexes, the selections and the transactions are what the engine holds for each.
TEST_F(ServerCacheWatches, IndexSelectionAndTransactionRowsShowWhatTheEngineHoldsForEach) {
  // An index of the people's age.
  TbHandle d = GetTableDescriptor(kPeople);
  IndexDescription description{};
  description.words[0] = 3;
  description.words[1] = 2;
  description.words[2] = kPeople;
  // The index takes its type and length from field 2 of the descriptor. Its number is then written
  // into that field's entry and the descriptor is stored back, all before any record is saved, so
  // that the saves below find the field indexed.
  const int16_t index = CreateIndexRecord(FieldType(d, 2), description, FieldWord(d, 2, kFieldEntryAlphaLength));
  ASSERT_GT(index, 0);
  SetFieldWord(d, 2, kFieldEntryIndex, index);
  SetTableFieldList(kPeople, d);
  RunInProcess([](LanguageTask*) {
    for (int i = 0; i < 5; ++i) {
      EngineLoadCurrentRecord(kNewRecord, kPeople, false, false);
      ASSERT_EQ(SaveCurrentRecord(kPeople, false), 0);
    }
  });
  ASSERT_GE(CacheUseIndexPageTables(), 1) << "the name index has pages in the cache";
  const CacheUse pages = CacheUseOfIndexPages(1);
  EXPECT_GT(pages.handles, 1) << "its map and a page";
  // One past the last table is a valid question and answers an empty use, not an error. The bit
  // tables are held to the same rule below.
  EXPECT_EQ(CacheUseOfIndexPages(CacheUseIndexPageTables() + 1).handles, 0) << "no such index";
  EXPECT_GE(CacheUseIndexes(), 1);
  EXPECT_GE(CacheUseBitTables(), 1) << "the data file's allocation bitmap";
  EXPECT_GT(CacheUseOfBitTable(1).handles, 0);
  EXPECT_EQ(CacheUseOfBitTable(CacheUseBitTables() + 1).handles, 0);
  SetDetailedCounters(true);
  WatchChildren rows;
  AWC_Cache_IndexPages().Expanding(&rows);
  ASSERT_EQ(rows.size(), size_t(1 + CacheUseIndexPageTables())) << "the hit ratio, then one row per index";
  // The hit ratio takes position 0, so row 1 belongs to index 1, the one whose pages were read
  // above.
  EXPECT_NE(Value(*rows[1]).find(" " + std::to_string(pages.handles) + " handles"), std::string::npos) << Value(*rows[1]);
  WatchChildren bitTables;
  AWC_Cache_BitTables().Expanding(&bitTables);
  EXPECT_EQ(bitTables.size(), size_t(1 + CacheUseBitTables()));

  struct Seen {
    int16_t process = 0;
    CacheUse selection, data, levels, indexes;
  };
  // Static, so that the process's lambda can fill it without a capture. A static keeps its values
  // when the test is repeated in one run, hence the reset that follows; the release flag is reset
  // for the same reason.
  static Seen seen;
  seen = {};
  // The first three entries are the server's own processes: three that wait take their places.
  static bool release = false;
  release = false;
  std::vector<int16_t> waiting;
  // The three spawned processes loop, yielding on each turn, until the flag is set. While they
  // live they keep their entries, which pushes the next process to number 4 or above, as is
  // asserted once it has ended.
  for (int i = 0; i < 3; ++i)
    waiting.push_back(Spawn([](LanguageTask*) {
      while (!release) YieldToScheduler();
    }));
  // The order matters: each figure is copied while the thing it measures exists. The transaction's
  // three are read after the save and before the cancel, since cancelling brings the data and
  // index figures back to zero. The checks wait until the process is over.
  RunInProcess([](LanguageTask*) {
    seen.process = CurrentProcessNumber();
    SelectAllRecords(kPeople);
    seen.selection = CacheUseOfSelections(kPeople);
    EngineStartTransaction(false);
    EngineLoadCurrentRecord(kNewRecord, kPeople, false, false);
    ASSERT_EQ(SaveCurrentRecord(kPeople, false), 0);
    seen.data = CacheUseOfTransactionData(kPeople);
    seen.levels = CacheUseOfTransactionPages(kPeople);
    seen.indexes = CacheUseOfTransactionIndexes();
    EngineCancelTransaction();
  });
  // The waiting processes are let go and seen to end before the test goes on, so that none is left
  // over for the next one.
  release = true;
  ASSERT_TRUE(Pass([&waiting] {
    for (int16_t n : waiting)
      if (ProcessIsAlive(n)) return false;
    return true;
  }));
  ASSERT_GE(seen.process, 4);
  EXPECT_GT(seen.selection.handles, 0) << "the client's selection of all the people";
  EXPECT_GT(seen.data.handles, 0) << "the record created in the transaction";
  EXPECT_EQ(seen.levels.handles, 3) << "one path of three levels";
  EXPECT_GT(seen.indexes.handles, 0) << "the name index's page changed in the transaction";
  EXPECT_EQ(CacheUseOfTransactionData(kPeople).handles, 0) << "no transaction under way";
  EXPECT_EQ(CacheUseOfTransactionIndexes().handles, 0);
}

}  // namespace

namespace {

// Rows the engine keeps little for: a tag row per table holding nothing, an index named by its table
// and field, and the totals summed over the rows while Shift is held instead of the manager's figures.
TEST_F(ServerCacheWatches, TagIndexAndShiftHeldRowsComeFromWhatTheEngineHolds) {
  TbHandle d = GetTableDescriptor(kPeople);
  IndexDescription description{};
  description.words[0] = 3;
  description.words[1] = 2;
  description.words[2] = kPeople;
  const int16_t index = CreateIndexRecord(FieldType(d, 2), description, FieldWord(d, 2, kFieldEntryAlphaLength));
  ASSERT_GT(index, 0);
  SetFieldWord(d, 2, kFieldEntryIndex, index);
  SetTableFieldList(kPeople, d);
  RunInProcess([](LanguageTask*) {
    for (int i = 0; i < 5; ++i) {
      EngineLoadCurrentRecord(kNewRecord, kPeople, false, false);
      ASSERT_EQ(SaveCurrentRecord(kPeople, false), 0);
    }
  });
  // Detail stays on for the rest of the test; TearDown turns it off.
  SetDetailedCounters(true);

  WatchChildren tags;
  AWC_Cache_Tags().Expanding(&tags);
  // The tags have no hit ratio row, so the count is the number of tables with nothing added.
  ASSERT_EQ(tags.size(), size_t(WatchTableCount()));
  // Built from WatchSizeText so that it follows that function's wording for zero. Just the start
  // of each value is compared, up to the space after the count, which leaves the unit that follows
  // open.
  const std::string nothing = WatchSizeText(0) + " (0%), 0 ";
  for (const std::unique_ptr<AWatch>& row : tags) EXPECT_EQ(Value(*row).substr(0, nothing.size()), nothing) << Value(*row);
  AWC_Cache_Tags total;
  EXPECT_EQ(Value(total).substr(0, nothing.size()), nothing) << "the category's total is known";

  // A length-prefixed name: the length is in byte 0 and the text starts at byte 1, so 256 bytes
  // hold the longest possible name of 255.
  unsigned char field[256] = {0};
  DescriptorFieldName(d, 2, field);
  const std::string described = WatchBracketedTable(kPeople) + std::string(reinterpret_cast<char*>(field + 1), field[0]);
  for (int16_t number : {kCacheIndexPagesCategory, kCacheIndexAdressTablesCategory}) {
    AWC_Category category(number);
    WatchChildren rows;
    category.Expanding(&rows);
    // Guards the access below: with the hit ratio at position 0, the row of index n is at position
    // n, which needs at least n + 1 rows.
    ASSERT_GE(rows.size(), size_t(1 + index)) << "the hit ratio, then the index";
    const std::string name = rows[size_t(index)]->GetName();
    EXPECT_NE(name.find(described), std::string::npos) << name << " " << number;
  }

  // Shift held: the sum of the rows, not the cache manager's own figure.
  for (int16_t number : {kCacheIndexPagesCategory, kCacheBitTablesCategory, kCacheRecordsCategory}) {
    WatchChildren rows;
    AWC_Category category(number);
    category.Expanding(&rows);
    WatchCacheUse sum;
    for (const std::unique_ptr<AWatch>& row : rows)
      if (const auto* leaf = dynamic_cast<const AW_Cache*>(row.get()); leaf && leaf->GetKind() != kWatchCacheHit) {
        const WatchCacheUse u = leaf->Use();
        sum.handles += u.handles;
        sum.bytes += u.bytes;
      }
    // Shift is pressed after the rows have been added up and let go right after the category is
    // asked, so that it affects that one call and not the next category's rows.
    DisplaySetModifiers(kTbShiftKey);
    EXPECT_TRUE(VSystem::IsShiftKeyDown());
    const WatchCacheUse held = category.Use();
    DisplaySetModifiers(0);
    EXPECT_TRUE(held.known) << number;
    EXPECT_EQ(held.handles, sum.handles) << number;
    EXPECT_EQ(held.bytes, sum.bytes) << number;
  }
}

}  // namespace
