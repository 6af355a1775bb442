// The ODBC commands in methods against a real driver (SQLite's, through the driver manager): a
// connection by data-source name, statements whose values are bound from variables (a value with a
// quote stays a value), rows loaded into variables, arrays and fields, the errors a method reads
// back, and the order of the commands a method can get wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "services/importexport/ODBC_IE.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Each test hands lines of a method to RunLines together with the names of the variables to read
// back. The outcome holds the run's error and those variables as text, which is why numbers and OK
// are compared with strings.
class ODBCCommandsTest : public CommandFixture {
 protected:
  // fFolder comes from the base fixture, so its SetUp runs first. The environment variables have
  // to be set before a method opens the connection, since the driver manager finds Q9Test through
  // them.
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
    if (!fs::exists(kDriver)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    // The driver manager reads the data sources from files of the test's own folder.
    document_files::Write(fFolder / "odbcinst.ini", std::string("[SQLite3]\nDriver=") + kDriver + "\n");
    // Driver names the section written to odbcinst.ini just above, so the two have to change
    // together.
    document_files::Write(fFolder / "odbc.ini",
                          "[Q9Test]\nDriver=SQLite3\nDatabase=" + (fFolder / "test.db") + "\n");
    setenv("ODBCSYSINI", fFolder.Path().c_str(), 1);
    setenv("ODBCINI", (fFolder / "odbc.ini").c_str(), 1);
  }
  // This runs after a skipped SetUp too; unsetting a variable that was never set does no harm.
  void TearDown() override {
    unsetenv("ODBCSYSINI");
    unsetenv("ODBCINI");
    CommandFixture::TearDown();
  }

  // The list is taken by value, so it can be wrapped in place. The opening goes in front, which
  // lets a test's first line read the OK that the connection left, and the closing comes last.
  static std::vector<std::string> Connected(std::vector<std::string> lines) {
    lines.insert(lines.begin(), "%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")");
    lines.push_back("%CLOSE ODBC CONNECTION%");
    return lines;
  }
};

TEST_F(ODBCCommandsTest, RowsGoToVariablesArraysAndFields) {
  // Each statement is followed by a cancel before the next one is executed, because a statement
  // still waiting for its rows blocks the next. A load with -1 brings the remaining rows, one
  // without an argument a single row. Before the single row goes into fields, a new record of
  // table 2 is made current to receive them.
  Outcome o = RunLines(
      Connected({"opened:=OK", "%EXECUTE SQL STATEMENT%(\"CREATE TABLE city (name TEXT, people INTEGER, area REAL)\")",
                 "$name:=\"O'Brien \"+%CHARACTER%(34)+\"town\"", "$people:=1200",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO city VALUES (<<$name>>, <<$people>>, 2.5)\")", "inserted:=OK",
                 "%CANCEL ODBC LOAD%", "$name:=\"Lyon\"", "$people:=513275",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO city VALUES (<<$name>>, <<$people>>, 47.87)\")",
                 "%CANCEL ODBC LOAD%", "%DECLARE TEXT ARRAY%($names;0)", "%DECLARE LONG ARRAY%($counts;0)",
                 "%EXECUTE SQL STATEMENT%(\"SELECT name, people FROM city ORDER BY people\";$names;$counts)",
                 "%LOAD ODBC RECORDS%(-1)", "rows:=%ARRAY SIZE%($names)", "first:=$names{1}",
                 "second:=%TO TEXT%($counts{2})", "done:=%END OF ODBC RESULTS%", "%CANCEL ODBC LOAD%",
                 "$area:=0.5", "%EXECUTE SQL STATEMENT%(\"SELECT area FROM city WHERE name = 'Lyon'\";$area)",
                 "%LOAD ODBC RECORDS%", "area:=%TO TEXT%($area)", "%CANCEL ODBC LOAD%", "%NEW CURRENT RECORD%([2])",
                 "%EXECUTE SQL STATEMENT%(\"SELECT name, people FROM city WHERE people > 1000000 OR name = 'Lyon'\";[2:1];[2:2])",
                 "%LOAD ODBC RECORDS%", "field:=[2:1]+\"=\"+%TO TEXT%([2:2])", "%CANCEL ODBC LOAD%"}),
      {"opened", "inserted", "rows", "first", "second", "done", "area", "field"});
  // The error is checked with ASSERT because the values mean little if the method stopped halfway.
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["opened"], "1");
  EXPECT_EQ(o.values["inserted"], "1");
  EXPECT_EQ(o.values["rows"], "2");
  // The name holds both an apostrophe and a double quote. Pasted into the statement, the
  // apostrophe would have ended the literal; bound through its marker, the name arrives unchanged.
  // It is first because 1200 sorts before 513275.
  EXPECT_EQ(o.values["first"], "O'Brien \"town");
  EXPECT_EQ(o.values["second"], "513275");
  // The load with -1 has used up the rows, so the end is already reached without another load.
  EXPECT_EQ(o.values["done"], "true");
  // $area held 0.5 before the statement, so it was already a real number when the column was
  // loaded into it.
  EXPECT_EQ(o.values["area"], "47.87");
  EXPECT_EQ(o.values["field"], "Lyon=513275");
}

// An array target loses its elements before the rows come, whatever it held; its element 0 stays.
TEST_F(ODBCCommandsTest, AnArrayTargetIsEmptiedBeforeTheRows) {
  // The array starts with four elements and a text in the last, so leftovers would show in its
  // size. The second query finds no row and has to empty the array again, which by then holds the
  // one row of the first.
  Outcome o = RunLines(
      Connected({"%EXECUTE SQL STATEMENT%(\"CREATE TABLE t (name TEXT)\")", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO t VALUES ('one')\")", "%CANCEL ODBC LOAD%",
                 "%DECLARE TEXT ARRAY%($names;4)", "$names{0}:=\"zero\"", "$names{4}:=\"four\"",
                 "%EXECUTE SQL STATEMENT%(\"SELECT name FROM t\";$names)", "%LOAD ODBC RECORDS%(-1)",
                 "rows:=%ARRAY SIZE%($names)", "first:=$names{1}", "zero:=$names{0}", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"SELECT name FROM t WHERE name = 'none'\";$names)",
                 "%LOAD ODBC RECORDS%(-1)", "none:=%ARRAY SIZE%($names)", "%CANCEL ODBC LOAD%"}),
      {"rows", "first", "zero", "none"});
  ASSERT_EQ(o.error, 0);
  // Had the row been added to the old elements, the size would be 5.
  EXPECT_EQ(o.values["rows"], "1");
  EXPECT_EQ(o.values["first"], "one");
  EXPECT_EQ(o.values["zero"], "zero");
  // Without rows the array ends empty; it doesn't keep the result of the query before.
  EXPECT_EQ(o.values["none"], "0");
}

TEST_F(ODBCCommandsTest, ErrorsAreReadBackAndCommandsOutOfOrderRefused) {
  // Connected is not used, because the state of the connection is itself under test. The steps go
  // from no connection, through a source that doesn't exist, to an open connection with bad SQL, a
  // bad option and a second statement too early, and end after the close. The error is read right
  // after each failure, before another command can replace it.
  Outcome o = RunLines(
      {"%LOAD ODBC RECORDS%", "notOpen:=OK", "%GET LAST ODBC ERROR%($code;$message;$state;$native)",
       "code1:=$code", "%OPEN ODBC CONNECTION%(\"NoSuchSource\";\"\";\"\")", "badSource:=OK",
       "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "code2:=$code", "state2:=$state",
       "%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")", "%EXECUTE SQL STATEMENT%(\"SELEC nothing\")", "syntax:=OK",
       "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "code3:=$code", "hasMessage:=%LENGTH%($message)",
       "%SET ODBC OPTION%(9;1)", "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "code4:=$code",
       "%EXECUTE SQL STATEMENT%(\"SELECT 1\";$one)", "%EXECUTE SQL STATEMENT%(\"SELECT 2\";$one)",
       "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "code5:=$code", "%CLOSE ODBC CONNECTION%",
       "%LOAD ODBC RECORDS%", "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "code6:=$code"},
      {"notOpen", "code1", "badSource", "code2", "state2", "syntax", "code3", "hasMessage", "code4", "code5", "code6"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["notOpen"], "0");
  // The codes separate two sources of failure. 9902 is the commands' own answer when no connection
  // is open, while 9900 below marks an error reported through ODBC, which brings an SQLSTATE and a
  // message.
  EXPECT_EQ(o.values["code1"], "9902");
  EXPECT_EQ(o.values["badSource"], "0");
  EXPECT_EQ(o.values["code2"], "9900");
  // An SQLSTATE has five characters. Only the length is checked, so the test doesn't depend on the
  // state chosen for an unknown source.
  EXPECT_EQ(o.values["state2"].size(), 5u);
  EXPECT_EQ(o.values["syntax"], "0");
  EXPECT_EQ(o.values["code3"], "9900");
  EXPECT_NE(o.values["hasMessage"], "0");
  // Option 9 is refused by the command with a code of its own, and the connection stays usable for
  // the statements after it.
  EXPECT_EQ(o.values["code4"], "9904");
  // SELECT 1 has a target and was neither loaded nor cancelled, so SELECT 2 is refused with 9906.
  EXPECT_EQ(o.values["code5"], "9906");
  // Closing brings back the first state: a load answers 9902 again, even though a statement was
  // waiting when the connection closed.
  EXPECT_EQ(o.values["code6"], "9902");
}

TEST_F(ODBCCommandsTest, ATableOfTheSourceIsImportedAndTheSelectionExported) {
  // Character 34 is the double quote, put in by code because the method's own strings are
  // delimited by it. The SQL has to quote a name with a space, while the import takes the bare
  // name. $n holds a plain number, so it brings no settings to the import or the export.
  Outcome o = RunLines(
      Connected({"%EXECUTE SQL STATEMENT%(\"CREATE TABLE \"+%CHARACTER%(34)+\"big city\"+%CHARACTER%(34)+\" (name TEXT, people INTEGER)\")",
                 "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO \"+%CHARACTER%(34)+\"big city\"+%CHARACTER%(34)+\" VALUES ('Lyon', 513275), ('Nice', 342669)\")",
                 "%CANCEL ODBC LOAD%", "%DEFAULT TABLE%([2])", "$n:=0", "%IMPORT ODBC%(\"big city\";$n)", "imported:=OK",
                 "count:=%SELECTION SIZE%([2])", "%ORDER BY%([2];[2:2];>)", "%SELECTION TO FIRST%([2])",
                 "first:=[2:1]+\"=\"+%TO TEXT%([2:2])",
                 "%EXECUTE SQL STATEMENT%(\"CREATE TABLE copy (CityName TEXT, Population INTEGER)\")", "%CANCEL ODBC LOAD%",
                 "%SELECT WHOLE TABLE%([2])", "%EXPORT ODBC%(\"copy\";$n)", "exported:=OK", "$total:=0",
                 "%EXECUTE SQL STATEMENT%(\"SELECT SUM(Population) FROM copy\";$total)", "%LOAD ODBC RECORDS%",
                 "total:=%TO TEXT%($total)", "%CANCEL ODBC LOAD%", "%IMPORT ODBC%(\"no such table\";$n)", "missing:=OK"}),
      {"imported", "count", "first", "exported", "total", "missing"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["imported"], "1");
  EXPECT_EQ(o.values["count"], "2");
  // The selection is ordered by the second field, ascending, so Nice with 342669 comes before Lyon
  // with 513275.
  EXPECT_EQ(o.values["first"], "Nice=342669");
  EXPECT_EQ(o.values["exported"], "1");
  // 513275 + 342669 = 855944, so both records went out, each with its number in the right column.
  EXPECT_EQ(o.values["total"], "855944");
  // An unknown table leaves OK at 0 without stopping the method, as the error of 0 above shows.
  EXPECT_EQ(o.values["missing"], "0");
}

// The settings a run leaves in a BLOB name the source's table and its columns' fields: a second
// run given no table takes both from them, and an export's settings its table and its fields.
TEST_F(ODBCCommandsTest, SettingsKeptInABlobRunAgain) {
  // The first run of each pair names the table and fills the BLOB; the second gets an empty name
  // and has only the BLOB to go by. The single source row is therefore imported twice, and both
  // resulting records are exported twice.
  Outcome o = RunLines(
      Connected({"%EXECUTE SQL STATEMENT%(\"CREATE TABLE town (name TEXT, people INTEGER)\")", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO town VALUES ('Lyon', 513275)\")", "%CANCEL ODBC LOAD%",
                 "%DEFAULT TABLE%([2])", "%DECLARE BLOB%(b)", "%IMPORT ODBC%(\"town\";b)", "first:=OK",
                 "size:=%BLOB SIZE%(b)", "%IMPORT ODBC%(\"\";b)", "second:=OK", "%SELECT WHOLE TABLE%([2])",
                 "count:=%SELECTION SIZE%([2])", "%SELECTION TO FIRST%([2])", "row:=[2:1]+\"=\"+%TO TEXT%([2:2])",
                 "%EXECUTE SQL STATEMENT%(\"CREATE TABLE copy (CityName TEXT, Population INTEGER)\")",
                 "%CANCEL ODBC LOAD%", "%DECLARE BLOB%(e)", "%EXPORT ODBC%(\"copy\";e)", "%EXPORT ODBC%(\"\";e)",
                 "exported:=OK", "$total:=0", "%EXECUTE SQL STATEMENT%(\"SELECT SUM(Population) FROM copy\";$total)",
                 "%LOAD ODBC RECORDS%", "total:=%TO TEXT%($total)", "%CANCEL ODBC LOAD%"}),
      {"first", "size", "second", "count", "row", "exported", "total"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["first"], "1");
  EXPECT_NE(o.values["size"], "0");
  EXPECT_EQ(o.values["second"], "1") << "the table and the columns' fields came from the BLOB";
  EXPECT_EQ(o.values["count"], "2");
  EXPECT_EQ(o.values["row"], "Lyon=513275");
  EXPECT_EQ(o.values["exported"], "1");
  // Four rows of 513275 give 2053100. Half of that would mean that the second export wrote
  // nothing.
  EXPECT_EQ(o.values["total"], "2053100") << "two exports of the two records";
}

// The server has no login dialog to ask for a data source: without a connection the ODBC commands
// open, an import or an export runs nothing and leaves OK 0.
TEST_F(ODBCCommandsTest, WithoutAConnectionTheServerRunsNothing) {
  // OK is set to 1 by hand before the import and again before the export, so a 0 afterwards can
  // only come from that command. A record is stored first so that the export has something to
  // send.
  Outcome o = RunLines({"%NEW CURRENT RECORD%([2])", "[2:1]:=\"Lyon\"", "%STORE CURRENT RECORD%([2])",
                        "%DEFAULT TABLE%([2])", "OK:=1", "$n:=0", "%IMPORT ODBC%(\"town\";$n)", "imported:=OK",
                        "count:=%RECORD COUNT%([2])", "OK:=1", "%SELECT WHOLE TABLE%([2])", "%EXPORT ODBC%(\"town\";$n)",
                        "exported:=OK"},
                       {"imported", "count", "exported"});
  // Refusing is not a run-time error: the method goes on, and only OK tells it that nothing ran.
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["imported"], "0");
  // The count is still the one record stored by the method, so the import made none.
  EXPECT_EQ(o.values["count"], "1");
  EXPECT_EQ(o.values["exported"], "0");
}

// The settings' transfer object on a data source: the tables its catalog lists, a table's columns
// with their SQL types (VARCHAR where there is no column), the table the settings keep in their
// BLOB; a table not there is refused with nothing left to run, and settings of a data file are
// left as they are.
TEST_F(ODBCCommandsTest, TheTransferObjectListsTheTablesAndReadsOne) {
  // The method only creates the tables and closes its connection; the settings below open their
  // own by the same source name.
  RunLines(Connected({"%EXECUTE SQL STATEMENT%(\"CREATE TABLE town (name VARCHAR(20), people INTEGER)\")",
                      "%CANCEL ODBC LOAD%", "%EXECUTE SQL STATEMENT%(\"CREATE TABLE other (x REAL)\")",
                      "%CANCEL ODBC LOAD%"}),
           {});
  ODBC_IE_Settings settings(kCities);
  std::string message;
  ASSERT_TRUE(settings.ConnectODBC("Q9Test", &message)) << message;
  ASSERT_TRUE(settings.UseTransfer(true));
  // The settings own the transfer object and this is a borrowed pointer. It is fetched again after
  // UseImportTable, because that call may put another object in its place.
  auto* transfer = dynamic_cast<CODBC_IE*>(settings.engine.get());
  ASSERT_NE(transfer, nullptr);
  std::vector<std::string> tables = transfer->TableList();
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(tables, (std::vector<std::string>{"other", "town"}));
  EXPECT_FALSE(transfer->HasTable());
  // Before a table is chosen the count is -1, which keeps "no table" apart from a table without
  // columns.
  EXPECT_EQ(transfer->ColumnCount(), -1);

  ASSERT_TRUE(settings.UseImportTable("town"));
  transfer = dynamic_cast<CODBC_IE*>(settings.engine.get());
  ASSERT_NE(transfer, nullptr);
  std::string name;
  transfer->GetTable(&name);
  EXPECT_EQ(name, "town");
  EXPECT_EQ(transfer->ColumnCount(), 2);
  EXPECT_EQ(transfer->ColumnName(2), "people");
  // 12 is ODBC's code for VARCHAR and 4 its code for INTEGER. Columns count from 1, and column 3
  // of this two-column table falls back to 12 instead of failing.
  EXPECT_EQ(transfer->ColumnSQLType(1), 12);
  EXPECT_EQ(transfer->ColumnSQLType(2), 4);
  EXPECT_EQ(transfer->ColumnSQLType(3), 12) << "no such column";
  EXPECT_EQ(settings.columns.size(), 2u);
  // The field is made to disagree with the transfer object before writing. That "town" is read
  // back shows that Write takes the table from the object.
  settings.sourceTable = "elsewhere";
  std::vector<uint8_t> blob;
  settings.Write(&blob);
  ODBC_IE_Settings again(kCities);
  ASSERT_TRUE(again.Read(blob));
  EXPECT_EQ(again.sourceTable, "town") << "the table the transfer object read";
  ASSERT_EQ(again.odbcFields.size(), 2u) << "one kept entry per column";
  for (size_t i = 0; i < 2; ++i) {
    // Kept entries sit in the list from 0 but carry column numbers from 1, so entry 0 belongs to
    // column 1.
    EXPECT_EQ(again.odbcFields[i]->column, int32_t(i) + 1) << "each at its column's place";
    EXPECT_EQ(again.odbcFields[i]->kind, settings.columns[i]->kind);
    EXPECT_EQ(again.odbcFields[i]->width, settings.columns[i]->width);
  }

  // A failed choice also drops the object of the table used before, so the transfer pointer above
  // must not be used from here on.
  EXPECT_FALSE(settings.UseImportTable("gone"));
  EXPECT_EQ(settings.engine, nullptr);
  settings.dataFilePath = fFolder / "cities.txt";
  // True doesn't promise an engine here. With a data file path set, the call succeeds without
  // making one, so a caller has to test the engine itself.
  EXPECT_TRUE(settings.UseImportTable("town"));
  EXPECT_EQ(settings.engine, nullptr) << "settings of a data file are left as they are";
}


// Markers become bound parameters only outside quoted literals, in statement order, whatever scope
// their variables have; a value holding SQL stays a value.
TEST_F(ODBCCommandsTest, MarkersBindVariablesOutsideLiterals) {
  // In <<<>b>> the outer pairs are the marker and the name is <>b, so three opening signs stand in
  // a row. The three variables used have different scopes: $a, <>b and vB. No cancel stands
  // between the two refused statements, so the first of them must leave nothing waiting, or the
  // second would answer 9906 instead of its own code.
  Outcome o = RunLines(
      Connected({"%EXECUTE SQL STATEMENT%(\"CREATE TABLE t (a TEXT, b INTEGER)\")", "%CANCEL ODBC LOAD%",
                 "$a:=\"x'); DROP TABLE t; --\"", "<>b:=7",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO t VALUES (<<$a>>, <<<>b>>)\")", "inserted:=OK",
                 "%CANCEL ODBC LOAD%", "vB:=7", "$got:=\"\"",
                 "%EXECUTE SQL STATEMENT%(\"SELECT a FROM t WHERE b = <<vB>>\";$got)", "%LOAD ODBC RECORDS%",
                 "got:=$got", "%CANCEL ODBC LOAD%", "$lit:=\"\"",
                 "%EXECUTE SQL STATEMENT%(\"SELECT '<<x>>' FROM t\";$lit)", "literalOK:=OK", "%LOAD ODBC RECORDS%",
                 "lit:=$lit", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"SELECT a FROM t WHERE a = <<[People]NoSuchField>>\";$got)",
                 "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "badMarker:=$code",
                 "%EXECUTE SQL STATEMENT%(\"SELECT a FROM t WHERE a = <<undefinedOne>>\";$got)",
                 "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "undefined:=$code", "%CANCEL ODBC LOAD%",
                 "$n:=0", "%EXECUTE SQL STATEMENT%(\"SELECT COUNT(*) FROM t\";$n)", "%LOAD ODBC RECORDS%",
                 "count:=%TO TEXT%($n)", "%CANCEL ODBC LOAD%"}),
      {"inserted", "got", "literalOK", "lit", "badMarker", "undefined", "count"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["inserted"], "1");
  // The row is found through vB, which holds the same 7 that <>b stored, and the text comes back
  // with its quote and its DROP TABLE as plain characters.
  EXPECT_EQ(o.values["got"], "x'); DROP TABLE t; --");
  EXPECT_EQ(o.values["literalOK"], "1") << "a marker inside a literal binds nothing";
  EXPECT_EQ(o.values["lit"], "<<x>>");
  // A marker naming a field that can't be found gives 9912, one naming an undefined variable 9905,
  // so a method can tell the two apart.
  EXPECT_EQ(o.values["badMarker"], "9912");
  EXPECT_EQ(o.values["undefined"], "9905");
  // The count also proves that the table still exists and that the DROP TABLE inside the value was
  // not run.
  EXPECT_EQ(o.values["count"], "1");
}

// Arrays as parameters send one row each (as a set, or one by one where the driver takes no
// set); arrays of different sizes are refused; BIND ODBC PARAMETER's values are kept for an
// execution that binds nothing new.
TEST_F(ODBCCommandsTest, ParameterArraysSendRows) {
  // The three-element arrays fill one row per index, so Ann goes with 30, Bo with 40 and Cy with
  // 50. The parameter bound to limit is set up once and used by two statements with a cancel
  // between them, so cancelling a load must not drop it.
  Outcome o = RunLines(
      Connected({"%EXECUTE SQL STATEMENT%(\"CREATE TABLE t (a TEXT, b INTEGER)\")", "%CANCEL ODBC LOAD%",
                 "%DECLARE TEXT ARRAY%(names;3)", "names{1}:=\"Ann\"", "names{2}:=\"Bo\"", "names{3}:=\"Cy\"",
                 "%DECLARE LONG ARRAY%(ages;3)", "ages{1}:=30", "ages{2}:=40", "ages{3}:=50",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO t VALUES (<<names>>, <<ages>>)\")", "inserted:=OK",
                 "%CANCEL ODBC LOAD%", "%DECLARE LONG ARRAY%(four;4)",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO t VALUES (<<names>>, <<four>>)\")",
                 "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "sizes:=$code", "%CANCEL ODBC LOAD%",
                 "limit:=35", "%BIND ODBC PARAMETER%(limit)", "$n:=0",
                 "%EXECUTE SQL STATEMENT%(\"SELECT COUNT(*) FROM t WHERE b > ?\";$n)", "%LOAD ODBC RECORDS%",
                 "above:=%TO TEXT%($n)", "%CANCEL ODBC LOAD%", "limit:=45",
                 "%EXECUTE SQL STATEMENT%(\"SELECT COUNT(*) FROM t WHERE b > ?\";$n)", "%LOAD ODBC RECORDS%",
                 "again:=%TO TEXT%($n)", "%CANCEL ODBC LOAD%", "%DECLARE TEXT ARRAY%(got;2)", "got{1}:=\"old\"",
                 "%EXECUTE SQL STATEMENT%(\"SELECT a FROM t ORDER BY b\";got)", "%LOAD ODBC RECORDS%(-1)",
                 "rows:=%ARRAY SIZE%(got)", "list:=got{1}+got{2}+got{3}", "%CANCEL ODBC LOAD%"}),
      {"inserted", "sizes", "above", "again", "rows", "list"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["inserted"], "1");
  // The sizes 3 and 4 are compared before anything is sent. No part of the refused insert reaches
  // the table, or the last query would find more than three rows.
  EXPECT_EQ(o.values["sizes"], "9908");
  // With limit at 35 the rows of 40 and 50 pass. With 45 only 50 does, so the variable is read at
  // execution and not when it was bound.
  EXPECT_EQ(o.values["above"], "2");
  EXPECT_EQ(o.values["again"], "1") << "the bound parameter is read again at the second execution";
  EXPECT_EQ(o.values["rows"], "3") << "the array was emptied before the rows came";
  // Three names in order of age. The array started with two elements and "old" in the first, and
  // neither is left.
  EXPECT_EQ(o.values["list"], "AnnBoCy");
}

// Field columns make a record of their table per row; a second table's field or a variable after
// fields is refused; a BLOB column followed by a text column reads both whole.
TEST_F(ODBCCommandsTest, ColumnTargetsOfFieldsAndLargeValues) {
  // The new records are counted against the number there before, so records made elsewhere don't
  // matter. The two refused statements keep their targets from being mixed: fields of one table
  // only, and no variable after a field.
  Outcome o = RunLines(
      Connected({"%EXECUTE SQL STATEMENT%(\"CREATE TABLE c (n TEXT, p INTEGER, d BLOB, t TEXT)\")", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO c VALUES ('Lyon', 513275, x'00FF10', 'after'), ('Nice', 342669, x'01', 'two')\")",
                 "%CANCEL ODBC LOAD%", "before:=%RECORD COUNT%([2])",
                 "%EXECUTE SQL STATEMENT%(\"SELECT n, p FROM c\";[2:1];[2:2])", "%LOAD ODBC RECORDS%(-1)",
                 "made:=%RECORD COUNT%([2])-before", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"SELECT n, p FROM c\";[2:1];[1:1])",
                 "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "twoTables:=$code", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"SELECT n, p FROM c\";[2:1];$v)",
                 "%GET LAST ODBC ERROR%($code;$message;$state;$native)", "afterFields:=$code", "%CANCEL ODBC LOAD%",
                 "%DECLARE BLOB%(blob)", "$after:=\"\"",
                 "%EXECUTE SQL STATEMENT%(\"SELECT d, t FROM c WHERE n = 'Lyon'\";blob;$after)", "%LOAD ODBC RECORDS%",
                 "blobSize:=%BLOB SIZE%(blob)", "after:=$after", "%CANCEL ODBC LOAD%",
                 "%EXECUTE SQL STATEMENT%(\"INSERT INTO c VALUES ('Copy', 0, <<blob>>, '')\")", "%CANCEL ODBC LOAD%",
                 "$length:=0", "%EXECUTE SQL STATEMENT%(\"SELECT length(d) FROM c WHERE n = 'Copy'\";$length)",
                 "%LOAD ODBC RECORDS%", "sent:=%TO TEXT%($length)", "%CANCEL ODBC LOAD%"}),
      {"made", "twoTables", "afterFields", "blobSize", "after", "sent"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["made"], "2");
  // A field of a second table answers 9910 and a variable after fields 9911; both are found when
  // the statement is executed, before any load.
  EXPECT_EQ(o.values["twoTables"], "9910");
  EXPECT_EQ(o.values["afterFields"], "9911");
  // The value x'00FF10' starts with a zero byte, so a size of 3 shows that it was not read as text
  // that ends there.
  EXPECT_EQ(o.values["blobSize"], "3");
  EXPECT_EQ(o.values["after"], "after");
  // The same BLOB is sent back through a marker and measured by the database itself, which again
  // finds 3 bytes.
  EXPECT_EQ(o.values["sent"], "3") << "a BLOB parameter goes whole at execution";
}

}  // namespace
