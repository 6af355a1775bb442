// The ODBC layer's value buffers and bindings: element sizes, the setters' cuts and the empty
// date, the getters' answers for other kinds and null elements, the type tables, and a record set
// against SQLite's driver reading a column by parts and replacing a parameter of the same number.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/importexport/ODBCBind.h"
#include "services/importexport/ODBCCatalog.h"
#include "services/importexport/ODBCBuffers.h"
#include "services/importexport/ODBCDatabase.h"
#include "services/importexport/ODBCRecordSet.h"
#include "services/importexport/ODBCTypes.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

namespace fs = std::filesystem;

// A failed allocation is recorded with EXPECT rather than ASSERT, because ASSERT returns without a
// value and can't stand in a function that returns one. The caller therefore goes on with the
// buffer even after such a failure.
CODBCVariant Allocated(int16_t cType, int32_t size, int16_t rows = 1) {
  CODBCVariant v(cType, size, rows);
  EXPECT_EQ(v.Allocate(), 0);
  return v;
}

TEST(ODBCBuffersTest, ElementSizesFollowTheCType) {
  const struct {
    int16_t cType;
    // Characters take one byte more than their size (10 gives 11) and binary data doesn't (10
    // gives 10). The fixed kinds ignore the size, so a short declared as 99 is still 2 bytes, and
    // a GUID answers 0 even when 40 is asked for.
    int32_t size, element;
  } cases[] = {{SQL_C_CHAR, 10, 11},   {SQL_C_BINARY, 10, 10},        {SQL_C_SSHORT, 99, 2}, {SQL_C_SLONG, 0, 4},
               {SQL_C_DOUBLE, 0, 8},   {SQL_C_TYPE_DATE, 0, 6},       {SQL_C_TYPE_TIME, 0, 6},
               {SQL_C_TYPE_TIMESTAMP, 0, 16}, {SQL_C_BIT, 0, 1},      {SQL_C_GUID, 40, 0}};
  for (const auto& c : cases) EXPECT_EQ(CODBCVariant::ElementSize(c.cType, c.size), c.element) << c.cType;
}

TEST(ODBCBuffersTest, SettersCutAndRefuseOtherTypes) {
  CODBCVariant text = Allocated(SQL_C_CHAR, 10, 2);
  // A cut is not an error. Twelve characters offered to an 11-byte element answer 0, and the row's
  // indicator then says 11, the element's size, instead of 12.
  EXPECT_EQ(text.SetText("twelve chars", 12, false, 2), 0);
  EXPECT_EQ(text.IndicatorOf(2), 11);
  // Rows count from 1, so row 3 of a two-row buffer is refused with 1.
  EXPECT_EQ(text.SetText("x", 1, false, 3), 1) << "beyond the rows";
  EXPECT_EQ(text.SetLong(5, 1), 1) << "a number into characters";
  CODBCVariant date = Allocated(SQL_C_TYPE_DATE, 0);
  // A date of all zeros reads back as 1 January 1753, and y * 10000 + m * 100 + d packs that into
  // the one number 17530101. The indicator is set by hand to 6, the size of a date element, before
  // the read.
  ASSERT_EQ(date.SetDate(0, 0, 0, 1), 0);
  *date.Indicator(1) = 6;
  int16_t y, m, d;
  date.GetDate(&y, &m, &d, 1);
  EXPECT_EQ(y * 10000 + m * 100 + d, 17530101);
  // The replacement needs all three parts to be zero. With month 5 and day 4 the year stays 0, and
  // the packed value is 0 + 500 + 4 = 504.
  ASSERT_EQ(date.SetDate(0, 5, 4, 1), 0);
  date.GetDate(&y, &m, &d, 1);
  EXPECT_EQ(y * 10000 + m * 100 + d, 504) << "year 0 with a day and a month stays";
  CODBCVariant stamp = Allocated(SQL_C_TYPE_TIMESTAMP, 0);
  CODBCParameter p(nullptr, 1, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 0, 1);
  ASSERT_EQ(p.buffer->Allocate(), 0);
  LangValue time;
  time.tag = kLangTime;
  // 3723 seconds are 3600 + 120 + 3, so 01:02:03, packed below as 10203. A time has no date of its
  // own, and the timestamp gets 1 January of year 1, packed as 10101.
  time.longValue = 3723;
  ASSERT_EQ(LangValueToParameter(p, time, 1), 0);
  SQL_TIMESTAMP_STRUCT t{};
  // The element is copied out instead of being read through a cast pointer, so its alignment
  // doesn't matter. The 16 bytes of the struct are the element size a timestamp has.
  std::memcpy(&t, p.buffer->Element(1), sizeof t);
  EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 10101);
  EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 10203);
}

TEST(ODBCBuffersTest, GettersAnswerTheirKindOrEmpty) {
  CODBCVariant bit = Allocated(SQL_C_BIT, 0);
  bit.SetBit(1, 1);
  EXPECT_EQ(bit.GetText(1), "1");
  CODBCVariant number = Allocated(SQL_C_SLONG, 0);
  // The value comes first and the row second, an order that SetBit(1, 1) above doesn't show.
  number.SetLong(42, 1);
  // GetText doesn't format numbers: a long answers empty text, though a bit answers "1".
  EXPECT_EQ(number.GetText(1), "");
  EXPECT_EQ(number.GetLong(1), 42);
  *number.Indicator(1) = SQL_NULL_DATA;
  // The 42 was not overwritten. Only the indicator changed, so the getter has to look at it before
  // the element.
  EXPECT_EQ(number.GetLong(1), 0) << "a null element is empty";
  const struct {
    const char* text;
    bool on;
  } booleans[] = {{"True", true}, {"1", true}, {"yes", false}, {"", false}};
  // One element is written over for each case, so the answer has to come from the newest text and
  // its length. "True" and "1" count as true; "yes" and empty text don't.
  CODBCVariant text = Allocated(SQL_C_CHAR, 10);
  for (const auto& b : booleans) {
    text.SetText(b.text, int32_t(std::strlen(b.text)), false, 1);
    EXPECT_EQ(text.GetBoolean(1), b.on) << b.text;
  }
  CODBCColumn column(nullptr, 1, SQL_C_TYPE_TIME, 0, 0, 1);
  ASSERT_EQ(column.buffer->Allocate(), 0);
  // 10:30:15 becomes seconds since midnight: 36000 + 1800 + 15 = 37815.
  column.SetTime(10, 30, 15, 1);
  LangValue seconds;
  seconds.tag = kLangTime;
  ASSERT_EQ(ColumnToLangValue(column, seconds), 0);
  EXPECT_EQ(int32_t(seconds.longValue), 37815);
}

TEST(ODBCBuffersTest, TypeTables) {
  // The tables for reading and for writing are not inverses. SQL_VARCHAR is read as a short
  // string, while kLangText is written as SQL_LONGVARCHAR, so a change to one direction doesn't
  // carry over to the other.
  EXPECT_EQ(SqlTypeToValueKind(SQL_VARCHAR), kLangShortString);
  EXPECT_EQ(SqlTypeToValueKind(SQL_SMALLINT), kLangInteger);
  EXPECT_EQ(SqlTypeToValueKind(SQL_TYPE_TIMESTAMP), kLangFixedString);
  EXPECT_EQ(SqlTypeToValueKind(SQL_GUID), kLangUndefined);
  EXPECT_EQ(ValueKindToCType(kLangText), SQL_C_CHAR);
  EXPECT_EQ(ValueKindToSqlType(kLangText), SQL_LONGVARCHAR);
  EXPECT_EQ(ValueKindToCType(0x100 | kLangLong), SQL_C_SLONG) << "the low byte only";
  EXPECT_EQ(ValueKindToSqlType(kLangTimeArray), SQL_CHAR);
  EXPECT_TRUE(IsCharacterSqlType(SQL_LONGVARCHAR));
  // Wide character types are not counted as character types here, so code that asks this question
  // takes another path for SQL_WVARCHAR.
  EXPECT_FALSE(IsCharacterSqlType(SQL_WVARCHAR));
  EXPECT_EQ(IsUnknownSqlType(SQL_TYPE_DATE), 0);
  EXPECT_EQ(IsUnknownSqlType(SQL_GUID), 1);
}

// Where the driver is not at this path, the tests of the fixture below are skipped, not failed.
constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class ODBCRecordSetTest : public ::testing::Test {
 protected:
  // The files and both environment variables have to be in place before Connect, because the
  // driver manager finds the data source through them. A skip leaves here early, but TearDown
  // still runs and then meets an unconnected database and an empty path.
  void SetUp() override {
    if (!fs::exists(kDriver)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    // The process id keeps test programs running side by side apart. Tests of one process share
    // the name, so TearDown has to remove the folder or the next test would find the old tables.
    fFolder = fs::temp_directory_path() / ("q9-odbc-" + std::to_string(getpid()));
    fs::create_directories(fFolder);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the driver manager reads it. The section name has to match the Driver entry of the
    // data source written next.
    std::ofstream(fFolder / "odbcinst.ini") << "[SQLite3]\nDriver=" << kDriver << "\n";
    std::ofstream(fFolder / "odbc.ini") << "[Q9Test]\nDriver=SQLite3\nDatabase=" << (fFolder / "t.db").string() << "\n";
    setenv("ODBCSYSINI", fFolder.c_str(), 1);
    setenv("ODBCINI", (fFolder / "odbc.ini").c_str(), 1);
    const std::string none;
    ASSERT_EQ(fDb.Connect("Q9Test", &none, &none), 0) << fDb.error.message;
  }
  void TearDown() override {
    // The connection closes before its database file is deleted. One test has already disconnected
    // by then, so a second Disconnect has to be harmless.
    fDb.Disconnect();
    unsetenv("ODBCSYSINI");
    unsetenv("ODBCINI");
    // The overload with an error code keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(fFolder, ignored);
  }
  // An ASSERT that fails in here leaves only this helper; the calling test goes on. The record set
  // is a local, so its statement ends with the call.
  void Run(const std::string& sql) {
    CODBCRecordSet s(&fDb);
    ASSERT_EQ(s.Prepare(sql), 0) << s.GetError().message;
    ASSERT_EQ(s.Execute(), 0) << s.GetError().message;
  }

  fs::path fFolder;
  // Record sets take its address. Those in the tests are locals of the test body and are gone
  // before TearDown disconnects.
  CODBCDatabase fDb;
};

TEST_F(ODBCRecordSetTest, UnboundColumnsAreReadByParts) {
  Run("CREATE TABLE t (a TEXT)");
  // The lengths sit around the column's size of 10: one that just fits, one a single character too
  // long, and one that needs many parts.
  Run("INSERT INTO t VALUES ('abcdefghij'), ('abcdefghijk'), ('" + std::string(25000, 'z') + "')");
  CODBCRecordSet s(&fDb);
  EXPECT_EQ(s.Execute(), 1) << "not prepared";
  ASSERT_EQ(s.Prepare("SELECT a FROM t ORDER BY length(a)"), 0);
  // The last argument is true only here. It leaves the column unbound, so a value longer than the
  // buffer is gathered in parts instead of being cut.
  ASSERT_EQ(s.AddColumn(1, SQL_C_CHAR, 10, true), 0);
  ASSERT_EQ(s.Execute(), 0);
  const size_t lengths[] = {10, 11, 25000};
  for (size_t expected : lengths) {
    ASSERT_EQ(s.Fetch(), 0) << s.GetError().message;
    EXPECT_EQ(s.FindColumn(1)->GetText(1).size(), expected);
  }
  // Running past the last row is no error: Fetch still answers 0, and only IsAtEnd tells the
  // caller to stop.
  EXPECT_EQ(s.Fetch(), 0);
  EXPECT_TRUE(s.IsAtEnd());
}

TEST_F(ODBCRecordSetTest, AParameterOfTheSameNumberReplacesTheOne) {
  Run("CREATE TABLE t (a INTEGER)");
  CODBCRecordSet s(&fDb);
  ASSERT_EQ(s.Prepare("INSERT INTO t VALUES (?)"), 0);
  ASSERT_EQ(s.AddParameter(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, false), 0);
  // The second call with number 1 must not add an entry; both the list and the bound count stay at
  // 1.
  ASSERT_EQ(s.AddParameter(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, false), 0);
  EXPECT_EQ(s.parameters.size(), 1u);
  EXPECT_EQ(s.boundParameters, 1);
  // The parameter is looked up after the replacement, so the value goes into the buffer that is
  // bound now. It can be filled after binding because ODBC reads bound buffers at execution.
  s.FindParameter(1)->SetLong(7, 1);
  ASSERT_EQ(s.Execute(), 0) << s.GetError().message;
  CODBCRecordSet q(&fDb);
  ASSERT_EQ(q.Prepare("SELECT a FROM t"), 0);
  ASSERT_EQ(q.AddColumn(1, SQL_C_SLONG, 0, false), 0);
  ASSERT_EQ(q.Execute(), 0);
  ASSERT_EQ(q.Fetch(), 0);
  EXPECT_EQ(q.FindColumn(1)->GetLong(1), 7);
  // q still has its statement open on a fetched row. Disconnect succeeds all the same and marks q
  // as detached, and closing q afterwards is still allowed.
  EXPECT_EQ(fDb.Disconnect(), 0) << fDb.error.message;
  EXPECT_TRUE(q.detached);
  EXPECT_EQ(q.Close(), 0);
}


TEST_F(ODBCRecordSetTest, CatalogListsTablesAndColumns) {
  Run("CREATE TABLE \"odd \"\"name\" (a TEXT, b INTEGER, c BLOB)");
  Run("CREATE TABLE plain (x REAL)");
  ListTables tables(&fDb);
  TableCursor cursor(tables);
  std::vector<std::string> names;
  // CloseAtEnd is the loop's test, so a loop that runs to the end leaves no cursor to close. The
  // names are sorted afterwards because no catalog order is relied on.
  for (cursor.Start(); !cursor.CloseAtEnd(); cursor.Next()) names.push_back(cursor.CurrentName());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"odd \"name", "plain"}));
  // The catalog takes the bare name with its single quote; the doubled quote belongs to SQL text
  // only.
  const std::string table = "odd \"name";
  ListColumn columns(&fDb, &table);
  ASSERT_EQ(columns.GetColumnCount(), 3);
  EXPECT_EQ(columns.GetColumnInfo(2)->name, "b");
  // Columns count from 1, so 0 and 4 lie just outside the three and give a null pointer. An
  // unknown table counts 0 columns.
  EXPECT_EQ(columns.GetColumnInfo(0), nullptr);
  EXPECT_EQ(columns.GetColumnInfo(4), nullptr);
  const std::string none = "none";
  ListColumn empty(&fDb, &none);
  EXPECT_EQ(empty.GetColumnCount(), 0);
}

// A driver's failure is read back as the driver said it: the SQLSTATE into a buffer of any size and
// the message in the program's characters; an error without a driver's diagnostic has no message.
TEST_F(ODBCRecordSetTest, ADriversErrorIsReadBackWhole) {
  EXPECT_TRUE(fDb.SupportsColumns());
  CODBCRecordSet s(&fDb);
  EXPECT_NE(s.Prepare("SELECT * FROM caf\xC3\xA9"), 0);
  const CODBCError& error = s.GetError();
  ASSERT_EQ(error.kind, 1);
  std::string text = "before";
  ASSERT_EQ(error.GetMessageText(&text), 0);
  // The name went out with its last letter as the two UTF-8 bytes C3 A9 and comes back as the
  // single byte 8E.
  EXPECT_NE(text.find("caf\x8E"), std::string::npos) << text;
  EXPECT_EQ(error.GetMessageText(nullptr), 1);
  char wide[10];
  // The filler shows which bytes GetSqlState touches. It writes five characters and a terminator,
  // so byte 6 keeps its x, and a buffer with room to spare answers 2 although it was filled.
  std::memset(wide, 'x', sizeof wide);
  EXPECT_EQ(error.GetSqlState(wide, sizeof wide), 2);
  EXPECT_EQ(std::strlen(wide), 5u);
  EXPECT_EQ(wide[6], 'x') << "six bytes at most";
  char exact[6];
  EXPECT_EQ(error.GetSqlState(exact, sizeof exact), 0);
  EXPECT_STREQ(exact, wide);
  // Three bytes receive the first three characters and no terminator, still with answer 0, so the
  // result can't be used as a C string.
  char shorter[3] = {'x', 'x', 'x'};
  EXPECT_EQ(error.GetSqlState(shorter, sizeof shorter), 0);
  EXPECT_EQ(std::string(shorter, 3), std::string(wide, 3));
  CODBCError memory;
  memory.kind = 2;
  EXPECT_EQ(memory.GetMessageText(&text), 1);
}

TEST_F(ODBCRecordSetTest, TablesMoveWholeThroughImportAndExport) {
  Run("CREATE TABLE \"odd \"\"name\" (a TEXT, b INTEGER, c BLOB)");
  const std::string table = "odd \"name";
  ListColumn columns(&fDb, &table);
  ExportTable out(&fDb);
  out.SetTableName(table);
  out.AddParam(1, kLangText, 0);
  out.AddParam(2, kLangLong, 0);
  out.AddParam(3, kLangBlob, 0);
  ASSERT_EQ(out.Prepare(columns), 0) << out.RecordSet().GetError().message;
  // The length is given because the first byte is zero, which would otherwise end the string at
  // once.
  const std::string bytes("\0\xff\x80quote'", 9);
  LangValue text;
  text.tag = kLangText;
  text.text.length = 5;
  text.text.handle = NewMemHandleQuiet(5);
  std::memcpy(*text.text.handle, "Caf\x8e'", 5);
  LangValue number;
  number.tag = kLangLong;
  number.longValue = 123456;
  LangValue blob;
  blob.tag = kLangBlob;
  blob.sized.size = int32_t(bytes.size());
  blob.sized.handle = NewMemHandleQuiet(blob.sized.size);
  std::memcpy(*blob.sized.handle, bytes.data(), bytes.size());
  ASSERT_EQ(out.SetValue(1, text), 0);
  ASSERT_EQ(out.SetValue(2, number), 0);
  ASSERT_EQ(out.SetValue(3, blob), 0);
  ASSERT_EQ(out.Execute(), 0) << out.RecordSet().GetError().message;
  // The handles belong to the test and are disposed only after Execute, so nothing here depends on
  // whether SetValue copied them. The number has no handle.
  DisposeValueContents(text);
  DisposeValueContents(blob);

  {
    // Asking the database for the length checks the export by itself, before the import could hide
    // a matching mistake. The block ends this query before the import opens the table.
    CODBCRecordSet q(&fDb);
    ASSERT_EQ(q.Prepare("SELECT length(c), typeof(c) FROM \"odd \"\"name\""), 0);
    q.AddColumn(1, SQL_C_SLONG, 0, false);
    q.AddColumn(2, SQL_C_CHAR, 20, false);
    ASSERT_EQ(q.Execute(), 0);
    ASSERT_EQ(q.Fetch(), 0);
    EXPECT_EQ(q.FindColumn(1)->GetLong(1), 9) << q.FindColumn(2)->GetText(1);
  }
  ImportTable in(&fDb);
  // Column 1 is left without a kind on purpose, to show what it is read as.
  in.SetColumn(2, kLangLong, 0);
  in.SetColumn(3, kLangBlob, 0);
  ASSERT_EQ(in.SetTable(table), 0);
  ASSERT_EQ(in.Open(3), 0) << in.RecordSet().GetError().message;
  ASSERT_EQ(in.Fetch(), 0);
  ASSERT_FALSE(in.IsDone());
  LangValue a, b, c;
  ASSERT_EQ(in.GetValue(1, &a), 0);
  EXPECT_EQ(a.tag, kLangFixedString) << "a column of no kind reads as a string";
  // The first byte of a fixed string is its length and the characters follow it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a.fixed.string + 1), a.fixed.string[0]), "Caf\x8e'");
  ASSERT_EQ(in.GetValue(2, &b), 0);
  EXPECT_EQ(int32_t(b.longValue), 123456);
  ASSERT_EQ(in.GetValue(3, &c), 0);
  ASSERT_EQ(c.tag, kLangBlob);
  ASSERT_EQ(int32_t(c.sized.size), int32_t(bytes.size()));
  EXPECT_EQ(std::string(*c.sized.handle, bytes.size()), bytes);
  DisposeValueContents(c);
  ASSERT_EQ(in.Fetch(), 0);
  EXPECT_TRUE(in.IsDone());

  ExportTable beyond(&fDb);
  beyond.SetTableName(table);
  // Number 4 is one past the table's columns, so Prepare refuses with 1 and the record set is left
  // unprepared.
  beyond.AddParam(4, kLangLong, 0);
  EXPECT_EQ(beyond.Prepare(columns), 1) << "the table has three columns";
  EXPECT_FALSE(beyond.RecordSet().prepared);
}

}  // namespace
