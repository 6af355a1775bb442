// IndexesVersusSQLite: the engine's indexes, queries and sorts beside SQLite doing the same work in
// the same run, over 10^6 records of a long integer (every value once, in random order), a text of
// 20 characters and a long integer of 1000 values: an index built over the long integers and one
// over the texts, 10^5 look-ups of one long integer, 10^3 range queries of 1% of the records each,
// and a sort of every record on two fields. Each answer is a list of record numbers (the current
// selection on the engine's side, the rowids read into a vector on SQLite's). SQLite keeps one
// table and its indexes, synchronous=NORMAL and WAL, each pass in one read transaction; both get
// the same memory for their cache. The ratios are SQLite's time over the engine's: above 1 the
// engine is faster.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/connection/RecordForm.h"
#include "app/connection/RecordFormCodec.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataFile.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineStatistics.h"
#include "server/engine/IndexBuilding.h"
#include "server/engine/Queries.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Sorting.h"
#include "server/index/CacheAllocation.h"
#include "server/index/CacheWriter.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int32_t kLookUps = 100000;
constexpr int32_t kRanges = 1000;
constexpr int32_t kGroups = 1000;
constexpr int32_t kTransactionSize = 10000;

// Field numbers count from 1 and follow the order of the columns in SQLite's table.
enum : int16_t { kNumber = 1, kName = 2, kGroup = 3 };

struct Row {
  int32_t number;
  char name[21];
  int32_t group;
};

// Builds the rows in memory before anything is timed, and both sides insert them in this order.
// The numbers are 0 to records - 1 shuffled, so each occurs once; names and groups are random and
// can repeat. Fixed seeds repeat the same data from run to run.
std::vector<Row> MakeRows(int32_t records) {
  std::vector<int32_t> numbers(size_t(records), 0);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
  std::mt19937 random(9);
  std::vector<Row> rows(static_cast<size_t>(records));
  for (int32_t i = 0; i < records; ++i) {
    rows[size_t(i)].number = numbers[size_t(i)];
    // One letter and 19 zero-padded digits make 20 characters, so the names sort as text in the
    // same order as their numbers. Each row draws its name first and its group second; swapping
    // the draws would change the data.
    std::snprintf(rows[size_t(i)].name, sizeof rows[size_t(i)].name, "n%019u", unsigned(random()));
    rows[size_t(i)].group = int32_t(random() % kGroups);
  }
  return rows;
}

// The questions put to both sides. MakeWork fills everything but cacheBytes, which main sets
// before either side runs.
struct Work {
  int64_t cacheBytes;  // for each side's cache
  int32_t rangeWidth;
  std::vector<int32_t> lookUps, rangeStarts;
};

// Draws values that surely exist, so the number of answers is known beforehand. With 10^6 records
// a range is 10,000 wide and starts between 0 and 989,999, so it never runs past the last number.
// Each look-up finds 1 record and each range 10,000, in total 100,000 + 1,000 * 10,000 =
// 10,100,000.
Work MakeWork(int32_t records) {
  std::mt19937 random(11);
  Work w;
  w.rangeWidth = records / 100;
  const int32_t rangeWidth = w.rangeWidth;
  for (int32_t i = 0; i < kLookUps; ++i) w.lookUps.push_back(int32_t(random() % records));
  // The remainder needs a divisor above zero: the smallest count main accepts, 1,000, gives a
  // width of 10 and a divisor of 990.
  for (int32_t i = 0; i < kRanges; ++i) w.rangeStarts.push_back(int32_t(random() % (records - rangeWidth)));
  return w;
}

struct Times {
  double numberIndex, textIndex, lookUps, ranges, sort;
  double lookUpHits;  // percent of the index pages the look-ups found in the cache
  // The records found by look-ups and ranges, plus the number of the first record after the sort.
  // main compares the two sides' totals to see that they gave the same answers.
  int64_t found;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

// Makes one condition on a long integer field of table 1; the kind and tag are fixed, so it
// doesn't suit the text field. The conjunction ties the line to the one before it, so the first
// line of a query takes kConjunctionNone.
CriterionLine Line(int16_t field, uint8_t op, int32_t value, uint8_t conjunction) {
  CriterionLine line;
  line.field = field;
  line.table = 1;
  line.op = op;
  line.kind = kFieldLong;
  line.value.tag = kLangLong;
  line.value.longValue = value;
  line.conjunction = conjunction;
  return line;
}

Times RunEngine(const std::string& folder, const std::vector<Row>& rows, const Work& work) {
  SetStructureCounts({3});
  TbHandle fields = NewTableDescriptor(1, 3);
  SetFieldType(fields, kNumber, kFieldLong);
  SetFieldType(fields, kName, kFieldAlpha);
  SetFieldWord(fields, kName, kFieldEntryAlphaLength, 20);
  SetFieldType(fields, kGroup, kFieldLong);
  ComputeRecordLayout(fields);
  SetTableDescriptor(1, fields);
  InstallHook<RecordFormServices>(RecordFormCodec());
  AllocateCache(true, work.cacheBytes);
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Bench.Q9D").c_str(), &spec);
  if (CreateNewDataFile(spec) != 0 || SynchronizeTablesWithStructure() != 0) Fail("the data file could not be made");
  // Filling the table is preparation and is not timed. The rows are saved in the order of the
  // vector, as RunSQLite inserts them, so that record numbers and rowids can be compared.
  for (const Row& r : rows) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    TbHandle b = TableState(1)->recordData;
    LangValue number, group, name;
    number.tag = group.tag = kLangLong;
    number.longValue = r.number;
    group.longValue = r.group;
    name.tag = kLangFixedString;
    name.fixed.capacity = 255;
    // Byte 0 is the string's length and the characters follow from byte 1.
    name.fixed.string[0] = 20;
    std::memcpy(name.fixed.string + 1, r.name, 20);
    SetBufferField(fields, b, kNumber, number);
    SetBufferField(fields, b, kName, name);
    SetBufferField(fields, b, kGroup, group);
    TableState(1)->changed = 1;
    if (SaveCurrentRecord(1, false) != 0) Fail("a record was not saved");
  }
  // Pending records are written out before the first timer starts, so that the index builds don't
  // pay for the inserts. RunSQLite does the same with its checkpoint.
  FlushCacheNow(true);
  Times t{};
  auto start = std::chrono::steady_clock::now();
  if (BuildFieldIndex(1, kNumber) != 0) Fail("the index of the numbers was not built");
  t.numberIndex = Seconds(start);
  start = std::chrono::steady_clock::now();
  if (BuildFieldIndex(1, kName) != 0) Fail("the index of the texts was not built");
  t.textIndex = Seconds(start);
  // Clears what the index builds counted, so that the percentage read after the look-ups covers
  // the look-ups alone. It has to be read before the range queries add their own pages.
  ResetCacheCounters();
  start = std::chrono::steady_clock::now();
  for (int32_t n : work.lookUps) t.found += RunQuery(1, {Line(kNumber, kQueryEqual, n, kConjunctionNone)}, false);
  t.lookUps = Seconds(start);
  t.lookUpHits = CacheHitPercent(kCacheKindIndexPages);
  start = std::chrono::steady_clock::now();
  // Each range includes its start and excludes its end: with a width of 10,000, a start of 500
  // takes the numbers 500 to 10,499. That is exactly 10,000 records, since every number occurs
  // once.
  for (int32_t a : work.rangeStarts)
    t.found += RunQuery(1, {Line(kNumber, kQueryGreaterOrEqual, a, kConjunctionNone),
                            Line(kNumber, kQueryLess, a + work.rangeWidth, kConjunctionAnd)}, false);
  t.ranges = Seconds(start);
  // The last range query left only its own records selected, so the whole table is selected again
  // before the sort, outside the timed part.
  SelectAllRecords(1);
  start = std::chrono::steady_clock::now();
  // The group comes first and the name decides within a group, as in SQLite's ORDER BY grp, name.
  // With 1,000 groups over 10^6 records, about 1,000 records share each group, so the names do
  // much of the ordering.
  SetSortCriteria(1, {SortCriterion{1, 1, kGroup, 0, nullptr}, SortCriterion{1, 1, kName, 0, nullptr}});
  if (!EngineSortSelection(1, false, false)) Fail("the sort stopped");
  t.sort = Seconds(start);
  // Adds the record that the sort put first, so that a different first record on SQLite's side
  // makes the totals differ. Only this position is compared, not the whole order.
  t.found += SelectionGetRecord(0, 1);
  CloseDataFile();
  ReleaseCache();
  return t;
}

// Lets SQLITE_DONE and SQLITE_ROW pass, so that the code that ended a loop of steps can be handed
// over as it is.
void Check(int rc, sqlite3* db, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  std::fprintf(stderr, "sqlite: %s: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

// The SQL text doubles as the label in the error message, so a failure shows which statement
// caused it.
void Exec(sqlite3* db, const std::string& sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql.c_str()); }

// The rowids a statement answers, read into a vector.
int64_t Collect(sqlite3* db, sqlite3_stmt* statement, std::vector<int64_t>* ids) {
  // clear keeps the vector's memory, so after the first large answer the later ones seldom
  // allocate.
  ids->clear();
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) ids->push_back(sqlite3_column_int64(statement, 0));
  // The loop ends at any code but SQLITE_ROW. SQLITE_DONE passes here, while an error ends the
  // program, so a list cut short is never counted.
  Check(rc, db, "step");
  sqlite3_reset(statement);
  return int64_t(ids->size());
}

Times RunSQLite(const std::string& folder, const std::vector<Row>& rows, const Work& work) {
  sqlite3* db = nullptr;
  Check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db), db, "open");
  Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  // The minus sign gives the size in kibibytes instead of pages: 512 MB becomes -524288.
  Exec(db, "PRAGMA cache_size=-" + std::to_string(work.cacheBytes / 1024) + ";");
  // The third column is called grp because GROUP is a reserved word in SQL. The number is an
  // ordinary column and not the rowid, so finding it quickly takes an index of its own.
  Exec(db, "CREATE TABLE t (number INTEGER, name TEXT, grp INTEGER);");
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?);", -1, &insert, nullptr), db, "prepare");
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i % kTransactionSize == 0) Exec(db, "BEGIN;");
    sqlite3_bind_int(insert, 1, rows[i].number);
    // The text is not copied by SQLite, which holds because rows outlives the statement and
    // doesn't change.
    sqlite3_bind_text(insert, 2, rows[i].name, 20, SQLITE_STATIC);
    sqlite3_bind_int(insert, 3, rows[i].group);
    Check(sqlite3_step(insert), db, "insert");
    sqlite3_reset(insert);
    if ((i + 1) % kTransactionSize == 0) Exec(db, "COMMIT;");
  }
  sqlite3_finalize(insert);
  Exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
  Times t{};
  auto start = std::chrono::steady_clock::now();
  // Outside an explicit transaction the statement commits by itself, so the time includes the
  // commit to the log.
  Exec(db, "CREATE INDEX by_number ON t (number);");
  t.numberIndex = Seconds(start);
  start = std::chrono::steady_clock::now();
  Exec(db, "CREATE INDEX by_name ON t (name);");
  t.textIndex = Seconds(start);
  sqlite3_stmt* equal = nullptr;
  sqlite3_stmt* range = nullptr;
  sqlite3_stmt* sorted = nullptr;
  // An index entry holds the rowid beside the number, so by_number can answer this query and the
  // range below without reading the table. The sort has no index that starts with grp, so SQLite
  // has to order the rows itself.
  Check(sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE number = ?;", -1, &equal, nullptr), db, "prepare");
  Check(sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE number >= ? AND number < ?;", -1, &range, nullptr), db, "prepare");
  Check(sqlite3_prepare_v2(db, "SELECT rowid FROM t ORDER BY grp, name;", -1, &sorted, nullptr), db, "prepare");
  std::vector<int64_t> ids;
  // Without the surrounding transaction each look-up would open and close a read transaction of
  // its own, and that cost would be measured too.
  start = std::chrono::steady_clock::now();
  Exec(db, "BEGIN;");
  for (int32_t n : work.lookUps) {
    sqlite3_bind_int(equal, 1, n);
    t.found += Collect(db, equal, &ids);
  }
  Exec(db, "COMMIT;");
  t.lookUps = Seconds(start);
  start = std::chrono::steady_clock::now();
  Exec(db, "BEGIN;");
  for (int32_t a : work.rangeStarts) {
    sqlite3_bind_int(range, 1, a);
    sqlite3_bind_int(range, 2, a + work.rangeWidth);
    t.found += Collect(db, range, &ids);
  }
  Exec(db, "COMMIT;");
  t.ranges = Seconds(start);
  start = std::chrono::steady_clock::now();
  Exec(db, "BEGIN;");
  // The count is not added to found, since the engine's side adds only its first record after the
  // sort.
  Collect(db, sorted, &ids);
  Exec(db, "COMMIT;");
  t.sort = Seconds(start);
  // Rowids start at 1 and the engine's record numbers at 0, so 1 is taken off before the totals
  // are compared.
  t.found += ids.empty() ? 0 : ids[0] - 1;
  for (sqlite3_stmt* s : {equal, range, sorted}) sqlite3_finalize(s);
  sqlite3_close(db);
  return t;
}

void Print(const char* what, double engine, double sqlite) {
  std::printf("%-40s %10.3f s %10.3f s %8.2f\n", what, engine, sqlite, sqlite / engine);
}

}  // namespace

// The record count is the first argument (10^6 when none is given), the cache's megabytes the second
// (512).
int main(int argc, char** argv) {
  const int32_t records = argc > 1 ? int32_t(std::atol(argv[1])) : 1000000;
  const int64_t cacheMegabytes = argc > 2 ? std::atol(argv[2]) : 512;
  // At least 1,000 records also keeps a range from being empty: below 100, records / 100 would be
  // 0.
  if (records < 1000) Fail("give a record count of at least 1000");
  if (cacheMegabytes < 8) Fail("give a cache of at least 8 megabytes");
  CreateToolboxHeap();
  char pattern[] = "/tmp/q9bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string folder = pattern;
  const std::vector<Row> rows = MakeRows(records);
  Work work = MakeWork(records);
  // The count is 64 bits wide, so the shift also holds for 2,048 megabytes and more. 512 megabytes
  // become 536,870,912 bytes.
  work.cacheBytes = cacheMegabytes << 20;
  const Times engine = RunEngine(folder, rows, work);
  const Times sqlite = RunSQLite(folder, rows, work);
  std::printf("%d records, %d look-ups, %d ranges of %d records, a sort on two fields; %lld MB of cache\n", records,
              kLookUps, kRanges, work.rangeWidth, (long long)cacheMegabytes);
  std::printf("%-40s %12s %12s %8s\n", "", "engine", "SQLite", "ratio");
  Print("index of the long integers", engine.numberIndex, sqlite.numberIndex);
  Print("index of the texts", engine.textIndex, sqlite.textIndex);
  Print("10^5 look-ups of a long integer", engine.lookUps, sqlite.lookUps);
  Print("10^3 ranges of 1%", engine.ranges, sqlite.ranges);
  Print("sort of every record on two fields", engine.sort, sqlite.sort);
  std::printf("the engine's look-ups found %.1f%% of their index pages in its cache\n", engine.lookUpHits);
  // A difference is only reported: the times above are printed all the same, and the exit status
  // stays 0.
  if (engine.found != sqlite.found) std::printf("the answers differ: %lld and %lld records\n",
                                                (long long)engine.found, (long long)sqlite.found);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
