// EngineVersusSQLite: the data engine's records beside SQLite doing the same work in the same run:
// 10^6 records (or the count given as the first argument) of four fields (a long integer, a real, a
// text of 20 characters, a date) inserted field by field, as a form or a method fills a record,
// written to disk, then read back by record number in order and 10^5 of them at random. SQLite
// keeps one table with rowid reads, a transaction per 10^4 inserts, synchronous=NORMAL and WAL; its
// write to disk is a checkpoint into the database file, and each pass of reads is one read
// transaction. Both get the same memory for their cache.
// The ratios are SQLite's time over the engine's: above 1 the engine is faster.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Records.h"
#include "server/index/CacheAllocation.h"
#include "server/index/CacheWriter.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// The count stays the same whatever number of records is asked for, so a run over 1,000 records
// reads each of them about 100 times.
constexpr int32_t kRandomReads = 100000;
constexpr int32_t kTransactionSize = 10000;
// The int64_t makes the shift a 64-bit one: 256 << 20 is 268,435,456 bytes. AllocateCache takes it
// in bytes, while RunSQLite passes it on in kibibytes.
constexpr int64_t kCacheBytes = int64_t(256) << 20;

// The text has 21 bytes: 20 characters and the closing zero that snprintf writes.
struct Row {
  int32_t number;
  double real;
  char text[21];
  int16_t year, month, day;
};

// Computes a row from its index alone, so both sides fill the same values without a table of rows
// in memory. Row 31 has the real 31 * 1.25 + 0.5 = 39.25 and the date 1991-08-04. Days stop at 28,
// so the date exists in every month.
Row RowOf(int32_t i) {
  Row r{};
  r.number = i;
  r.real = i * 1.25 + 0.5;
  // Five characters of "name " and 15 zero-padded digits make exactly 20, the length that both
  // sides copy without measuring the text.
  std::snprintf(r.text, sizeof r.text, "name %015d", i);
  r.year = int16_t(1990 + i % 30);
  r.month = int16_t(1 + i % 12);
  r.day = int16_t(1 + i % 28);
  return r;
}

// The long integer of the current record, read as a form reads a field.
int32_t NumberOf(TbHandle fields) {
  // A field that can't be read counts as 0, so the caller's sum just doesn't grow. The record's
  // buffer is looked up through TableState at each call, after the caller has loaded the record.
  LangValue value{};
  return GetBufferField(fields, TableState(1)->recordData, 1, &value) ? value.longValue : 0;
}

// The steady clock never goes backwards, so a change of the system's time during a run can't
// distort a duration.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Durations are in seconds. RunSQLite leaves the flush counts at zero.
struct Times {
  double insert, flush, readAll, readRandom;
  FlushCounts flushed;  // the engine's: what its write to disk had left to do
};

// The fixed seed makes each call give the same list, so the engine and SQLite read the same
// records in the same order. The remainder keeps the numbers from 0 to records - 1; it needs a
// count above zero, which main ensures.
std::vector<int32_t> RandomNumbers(int32_t records) {
  std::mt19937 random(42);
  std::vector<int32_t> numbers(kRandomReads);
  for (int32_t& n : numbers) n = int32_t(random() % records);
  return numbers;
}

Times RunEngine(const std::string& folder, int32_t records) {
  // One table of four fields is described in memory first: types and text length, then the layout
  // computed from them, then the descriptor set as table 1's. The data file is made only after
  // that and after the cache is allocated.
  SetStructureCounts({4});
  TbHandle fields = NewTableDescriptor(1, 4);
  const uint8_t types[4] = {kFieldLong, kFieldReal, kFieldAlpha, kFieldDate};
  for (int16_t f = 1; f <= 4; ++f) SetFieldType(fields, f, types[f - 1]);
  SetFieldWord(fields, 3, kFieldEntryAlphaLength, 20);
  ComputeRecordLayout(fields);
  SetTableDescriptor(1, fields);
  InstallHook<RecordFormServices>(RecordFormCodec());
  AllocateCache(true, kCacheBytes);
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Bench.Q9D").c_str(), &spec);
  // The tables are synchronized only if the file was created, since || stops at the first failure.
  // Either failure ends the program, as nothing could be measured.
  if (CreateNewDataFile(spec) != 0 || SynchronizeTablesWithStructure() != 0) {
    std::fprintf(stderr, "the data file could not be made\n");
    std::exit(1);
  }
  Times t{};
  // The tags and the text's capacity are set once here; the insert loop changes only the contents,
  // which keeps this preparation out of the measured time.
  LangValue number{}, real{}, text{}, date{};
  number.tag = kLangLong;
  real.tag = kLangReal;
  text.tag = kLangFixedString;
  text.fixed.capacity = 255;
  date.tag = kLangDate;
  auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < records; ++i) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    // The state is fetched after the new record is loaded, so that s->recordData is that record's
    // buffer.
    TableSelectionState* s = TableState(1);
    const Row r = RowOf(i);
    number.longValue = r.number;
    real.real = r.real;
    // The string carries its length in byte 0 and its characters from byte 1, so the closing zero
    // of r.text is not copied.
    text.fixed.string[0] = 20;
    std::memcpy(text.fixed.string + 1, r.text, 20);
    date.date = LangDatePayload{r.day, r.month, r.year};
    SetBufferField(fields, s->recordData, 1, number);
    SetBufferField(fields, s->recordData, 2, real);
    SetBufferField(fields, s->recordData, 3, text);
    SetBufferField(fields, s->recordData, 4, date);
    // The fields were written straight into the buffer, so the record is marked as changed by hand
    // before it is saved.
    s->changed = 1;
    if (SaveCurrentRecord(1, false) != 0) {
      std::fprintf(stderr, "record %d was not saved\n", i);
      std::exit(1);
    }
  }
  t.insert = Seconds(start);
  // The flush has its own timer. Records already written ahead during the inserts shorten it,
  // which is why main also prints the sum of both times.
  start = std::chrono::steady_clock::now();
  FlushCacheNow(true);
  t.flush = Seconds(start);
  // Taken right after the flush, so that the counts belong to this write and not to a later one.
  t.flushed = LastFlushCounts();
  // Adds up what the reads return. With 1,000 records the first pass alone gives 0 + 1 + ... + 999
  // = 499,500, so a sum of zero at the end means that the reads delivered nothing.
  int64_t sum = 0;
  start = std::chrono::steady_clock::now();
  for (int32_t n = 0; n < records; ++n) {
    EngineLoadCurrentRecord(n, 1, false, false);
    sum += NumberOf(fields);
  }
  t.readAll = Seconds(start);
  // The list is drawn before the timer starts, so making random numbers is not counted as reading.
  const std::vector<int32_t> numbers = RandomNumbers(records);
  start = std::chrono::steady_clock::now();
  for (int32_t n : numbers) {
    EngineLoadCurrentRecord(n, 1, false, false);
    sum += NumberOf(fields);
  }
  t.readRandom = Seconds(start);
  if (sum == 0) std::printf("(no records read)\n");
  // The file is closed while its cache still exists; the cache goes last. Both are gone before
  // RunSQLite allocates its own.
  CloseDataFile();
  ReleaseCache();
  return t;
}

// SQLITE_DONE and SQLITE_ROW are the normal answers of sqlite3_step, so one check serves steps as
// well as opens, prepares and execs. Anything else prints the connection's last error and ends the
// program.
void Check(int rc, sqlite3* db, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  std::fprintf(stderr, "sqlite: %s: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

Times RunSQLite(const std::string& folder, int32_t records) {
  sqlite3* db = nullptr;
  Check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db), db, "open");
  Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr), db, "pragmas");
  // SQLite reads a negative cache_size as kibibytes and a positive one as pages. 268,435,456 /
  // 1024 gives "cache_size=-262144", the engine's amount whatever the page size.
  const std::string cache = "PRAGMA cache_size=-" + std::to_string(kCacheBytes / 1024) + ";";
  Check(sqlite3_exec(db, cache.c_str(), nullptr, nullptr, nullptr), db, "cache");
  // No column is an INTEGER PRIMARY KEY, so SQLite assigns the rowids itself: 1, 2, 3 and so on in
  // the order of the inserts.
  Check(sqlite3_exec(db, "CREATE TABLE t (n INTEGER, r REAL, s TEXT, d TEXT);", nullptr, nullptr, nullptr), db, "create");
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?);", -1, &insert, nullptr), db, "prepare");
  Times t{};
  char date[32];
  auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < records; ++i) {
    if (i % kTransactionSize == 0) Check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, "begin");
    const Row r = RowOf(i);
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.year, r.month, r.day);
    sqlite3_bind_int(insert, 1, r.number);
    sqlite3_bind_double(insert, 2, r.real);
    // SQLITE_STATIC tells SQLite not to copy the text. Both r.text and date must therefore stay
    // unchanged until the step below has run; the next turn binds again before it steps.
    sqlite3_bind_text(insert, 3, r.text, 20, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, date, 10, SQLITE_STATIC);
    Check(sqlite3_step(insert), db, "insert");
    sqlite3_reset(insert);
    if ((i + 1) % kTransactionSize == 0) Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
  }
  t.insert = Seconds(start);
  start = std::chrono::steady_clock::now();
  // TRUNCATE copies the whole log into the database file and cuts the log to zero length. SQLite's
  // automatic checkpoints may have moved part of it during the inserts, much as the engine writes
  // records ahead.
  Check(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr), db, "checkpoint");
  t.flush = Seconds(start);
  sqlite3_stmt* select = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT n, r, s, d FROM t WHERE rowid = ?;", -1, &select, nullptr), db, "prepare");
  int64_t sum = 0;
  auto read = [&](int32_t n) {
    // Record numbers start at 0 and rowids at 1, so record 0 is row 1.
    sqlite3_bind_int64(select, 1, int64_t(n) + 1);
    Check(sqlite3_step(select), db, "select");
    sum += sqlite3_column_int(select, 0);
    sum += int64_t(sqlite3_column_double(select, 1));
    sum += sqlite3_column_bytes(select, 2) + sqlite3_column_bytes(select, 3);
    // A statement that has returned a row must be reset before it can be bound again.
    sqlite3_reset(select);
  };
  // Each pass of reads runs in one read transaction, as SQLite reads fastest.
  start = std::chrono::steady_clock::now();
  Check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, "begin");
  for (int32_t n = 0; n < records; ++n) read(n);
  Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
  t.readAll = Seconds(start);
  const std::vector<int32_t> numbers = RandomNumbers(records);
  start = std::chrono::steady_clock::now();
  Check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, "begin");
  for (int32_t n : numbers) read(n);
  Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
  t.readRandom = Seconds(start);
  if (sum == 0) std::printf("(no rows read)\n");
  // The statements are finalized first, because sqlite3_close refuses to close a connection that
  // still has some.
  sqlite3_finalize(insert);
  sqlite3_finalize(select);
  sqlite3_close(db);
  return t;
}

// The ratio divides SQLite's time by the engine's: 3 s against 1.5 s prints 2.00.
void Line(const char* what, double engine, double sqlite) {
  std::printf("%-34s %10.3f s %10.3f s %8.2f\n", what, engine, sqlite, sqlite / engine);
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t records = argc > 1 ? int32_t(std::atol(argv[1])) : 1000000;
  // An argument that isn't a number becomes 0 through atol and is turned away here too.
  if (records < 1000) {
    std::fprintf(stderr, "give a record count of at least 1000\n");
    return 1;
  }
  CreateToolboxHeap();
  // mkdtemp writes the folder's final name over the X's, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/q9bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string folder = pattern;
  // The two sides run one after the other, never at once, so they don't compete for the disk or
  // memory.
  const Times engine = RunEngine(folder, records);
  const Times sqlite = RunSQLite(folder, records);
  std::printf("%d records of 4 fields filled field by field, %d random reads\n", records, kRandomReads);
  std::printf("%-34s %12s %12s %8s\n", "", "engine", "SQLite", "ratio");
  Line("insert", engine.insert, sqlite.insert);
  Line("write to disk", engine.flush, sqlite.flush);
  Line("insert and write", engine.insert + engine.flush, sqlite.insert + sqlite.flush);
  Line("read all by record number", engine.readAll, sqlite.readAll);
  Line("read at random", engine.readRandom, sqlite.readRandom);
  std::printf("the engine's write to disk: %lld chunks in place, %lld through its journal; %lld records had been "
              "written ahead during the inserts\n", (long long)engine.flushed.direct, (long long)engine.flushed.journaled,
              (long long)engine.flushed.writtenAhead);
  std::error_code ignored;
  // With an error_code, remove_all reports a failure there instead of throwing, so a folder that
  // can't be removed doesn't spoil a finished run.
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
