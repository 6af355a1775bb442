// IMPORT DATA and EXPORT DATA in methods on the server's own data file: records with awkward values
// exported as delimited text and read back into the table, settings kept in a BLOB and used again,
// and the files a user brings: quoted line breaks, LF or CR LF line ends, a byte-order mark, short
// and long records, a quote left open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/core/RuntimeErrors.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/core/TableDescriptors.h"
#include "language/core/StoredResources.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/OlderImportExport.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

class ImportExportCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);  // as on a server without a desktop: an alert is a line on the standard error
  }

  // Three people; the second's notes hold a quote, a tab and a line break.
  std::vector<std::string> MakePeople() {
    return {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "[1:3]:=1234.5",
            "[1:7]:=\"plain\"", "[1:8]:=(1=1)", "%STORE CURRENT RECORD%([1])",
            "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Bob \"+%CHARACTER%(34)+\"the\"+%CHARACTER%(34)",
            "[1:2]:=-7", "[1:7]:=\"a\"+%CHARACTER%(9)+\"b\"+%CHARACTER%(13)+\"c\"",
            "%STORE CURRENT RECORD%([1])", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"\"",
            "[1:2]:=0", "%STORE CURRENT RECORD%([1])", "%SELECT WHOLE TABLE%([1])"};
  }
};

TEST_F(ImportExportCommandsTest, ExportThenImportKeepsEveryValue) {
  const fs::path file = fFolder / "people.txt";
  std::vector<std::string> lines = MakePeople();
  lines.push_back("%DEFAULT TABLE%([1])");
  lines.push_back("$n:=0");
  lines.push_back("%EXPORT DATA%(" + Quoted(file) + ";$n)");
  lines.push_back("exported:=OK");
  lines.push_back("%SELECT WHOLE TABLE%([1])");
  lines.push_back("%REMOVE SELECTION RECORDS%([1])");
  lines.push_back("%IMPORT DATA%(" + Quoted(file) + ";$n)");
  lines.push_back("imported:=OK");
  lines.push_back("count:=%SELECTION SIZE%([1])");
  lines.push_back("%ORDER BY%([1];[1:2];>)");
  lines.push_back("%SELECTION TO FIRST%([1])");
  lines.push_back("first:=[1:1]+\"|\"+%TO TEXT%([1:2])+\"|\"+[1:7]");
  lines.push_back("%SELECTION STEP FORWARD%([1])");
  lines.push_back("%SELECTION STEP FORWARD%([1])");
  lines.push_back("last:=[1:1]+\"|\"+%TO TEXT%([1:3])");
  lines.push_back("active:=[1:8]");
  Outcome o = RunLines(lines, {"exported", "imported", "count", "first", "last", "active", "DOCUMENT"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["exported"], "1");
  EXPECT_EQ(o.values["imported"], "1");
  EXPECT_EQ(o.values["count"], "3");
  EXPECT_EQ(o.values["first"], "Bob \"the\"|-7|a\tb\rc");
  EXPECT_EQ(o.values["last"], "Ann|1234.5");
  EXPECT_EQ(o.values["active"], "true");
  EXPECT_EQ(o.values["DOCUMENT"], file.string());
  // The value with the quote, the tab and the line break is quoted, its quote doubled.
  EXPECT_NE(Contents(file).find("\"Bob \"\"the\"\"\"\t-7"), std::string::npos) << Contents(file);
}

// The older commands of each format write the table's selection into a document of that format and
// read it back into the table; without a form the table's fields are the columns.
TEST_F(ImportExportCommandsTest, TheOlderCommandsOfEachFormatWriteAndReadTheirDocument) {
  struct Format {
    const char* exporter;
    const char* importer;
    const char* file;
    const char* mark;  // what a file of the format holds
  } const kFormats[] = {
      {"EXPORT TEXT", "IMPORT TEXT", "people.txt", "Ann\t31"},
      {"EXPORT DIF", "IMPORT DIF", "people.dif", "TABLE"},
      {"EXPORT SYLK", "IMPORT SYLK", "people.slk", "ID;"},
  };
  for (const Format& f : kFormats) {
    const fs::path file = fFolder / f.file;
    std::vector<std::string> lines = MakePeople();
    lines.push_back(std::string("%") + f.exporter + "%([1];" + Quoted(file) + ")");
    lines.push_back("exported:=OK");
    lines.push_back("%SELECT WHOLE TABLE%([1])");
    lines.push_back("%REMOVE SELECTION RECORDS%([1])");
    lines.push_back(std::string("%") + f.importer + "%([1];" + Quoted(file) + ")");
    lines.push_back("imported:=OK");
    lines.push_back("count:=%SELECTION SIZE%([1])");
    lines.push_back("%ORDER BY%([1];[1:2];<)");
    lines.push_back("%SELECTION TO FIRST%([1])");
    lines.push_back("first:=[1:1]+\"|\"+%TO TEXT%([1:2])+\"|\"+%TO TEXT%([1:3])");
    Outcome o = RunLines(lines, {"exported", "imported", "count", "first", "DOCUMENT"});
    ASSERT_EQ(o.error, 0) << f.exporter;
    EXPECT_EQ(o.values["exported"], "1") << f.exporter;
    EXPECT_EQ(o.values["imported"], "1") << f.importer;
    EXPECT_EQ(o.values["count"], "3") << f.importer;
    EXPECT_EQ(o.values["first"], "Ann|31|1234.5") << f.importer;
    EXPECT_EQ(o.values["DOCUMENT"], file.string()) << f.importer;
    EXPECT_NE(Contents(file).find(f.mark), std::string::npos) << f.exporter << ": " << Contents(file).substr(0, 200);
    RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  }
}

// A document named without a folder is the default folder's: the older commands write and read it
// there, and DOCUMENT gives its full path.
TEST_F(ImportExportCommandsTest, TheOlderCommandsTakeABareNameInTheDefaultFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(fFolder.Path());
  std::vector<std::string> lines = MakePeople();
  lines.insert(lines.end(), {"%EXPORT TEXT%([1];\"bare.txt\")", "exported:=OK", "written:=DOCUMENT",
                             "%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])",
                             "%IMPORT TEXT%([1];\"bare.txt\")", "imported:=OK", "count:=%SELECTION SIZE%([1])"});
  Outcome o = RunLines(lines, {"exported", "written", "imported", "count", "DOCUMENT"});
  fs::current_path(before);
  ASSERT_EQ(o.error, 0);
  const std::string full = (fs::canonical(fFolder.Path()) / "bare.txt").string();
  EXPECT_EQ(o.values["exported"], "1");
  EXPECT_EQ(o.values["written"], full);
  EXPECT_EQ(o.values["imported"], "1");
  EXPECT_EQ(o.values["count"], "3");
  EXPECT_EQ(o.values["DOCUMENT"], full);
  EXPECT_EQ(DefaultFolderPrefix().back(), '/');
}

// A document that is not of the command's format is refused: OK 0 and nothing imported.
TEST_F(ImportExportCommandsTest, AnOlderImportOfAnotherFormatsDocumentLeavesOkZero) {
  const fs::path file = fFolder / "plain.txt";
  Write(file, "Ann\t31\r");
  Outcome o = RunLines({"%IMPORT SYLK%([1];" + Quoted(file) + ")", "imported:=OK", "count:=%RECORD COUNT%([1])",
                        "%IMPORT TEXT%([1];" + Quoted(fFolder / "missing.txt") + ")", "missing:=OK"},
                       {"imported", "count", "missing"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["imported"], "0");
  EXPECT_EQ(o.values["count"], "0");
  EXPECT_EQ(o.values["missing"], "0");
}

TEST_F(ImportExportCommandsTest, SettingsInABlobAreKeptAndUsedAgain) {
  const fs::path file = fFolder / "cities.csv";
  // A comma-separated file with LF line ends and a mark of UTF-8.
  Write(file, "\xEF\xBB\xBF\"Lyon, Rh\xC3\xB4ne\",513275\nZ\xC3\xBCrich,421878\n");
  // The first run takes its comma from FLDdelimit and leaves its settings in the BLOB; the second,
  // with FLDdelimit back to the tab, reads the file by the BLOB's settings.
  Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%DECLARE BLOB%(b)", "FLDdelimit:=44",
                        "%IMPORT DATA%(" + Quoted(file) + ";b)", "first:=OK", "size:=%BLOB SIZE%(b)",
                        "FLDdelimit:=9", "%SELECT WHOLE TABLE%([2])", "%REMOVE SELECTION RECORDS%([2])",
                        "%IMPORT DATA%(" + Quoted(file) + ";b)", "again:=OK", "count:=%SELECTION SIZE%([2])",
                        "%ORDER BY%([2];[2:2];>)", "%SELECTION TO FIRST%([2])", "small:=[2:1]+\"=\"+%TO TEXT%([2:2])",
                        "%SELECTION STEP FORWARD%([2])", "big:=[2:1]"},
                       {"first", "size", "again", "count", "small", "big"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["first"], "1");
  EXPECT_GT(std::stoi(o.values["size"]), 40);
  EXPECT_EQ(o.values["again"], "1");
  EXPECT_EQ(o.values["count"], "2");
  EXPECT_EQ(o.values["small"], "Z\x9Frich=421878");  // u umlaut in the program's character set
  EXPECT_EQ(o.values["big"], "Lyon, Rh\x99ne");
}

TEST_F(ImportExportCommandsTest, FilesAsUsersBringThem) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* count;
    const char* names;  // the names imported, by population
    const char* ok;
  };
  const Case kCases[] = {
      {"CR LF and an empty last line", "A\t1\r\nB\t2\r\n\r\n", "2", "A,B,", "1"},
      {"LF only", "A\t1\nB\t2\n", "2", "A,B,", "1"},
      {"no line end at the end", "A\t1\nB\t2", "2", "A,B,", "1"},
      {"a line break inside quotes", "\"A\nA\"\t1\nB\t2\n", "2", "A\nA,B,", "1"},
      {"fewer and more cells", "A\nB\t2\t9\t9\n", "2", "A,B,", "1"},
      {"an empty line inside is a record", "A\t1\n\nB\t2\n", "3", ",A,B,", "1"},
      {"a quote left open", "A\t1\n\"B\t2\n", "1", "A,", "0"},
  };
  for (const Case& c : kCases) {
    const fs::path file = fFolder / "in.txt";
    Write(file, c.bytes);
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%SELECT WHOLE TABLE%([2])",
                          "%REMOVE SELECTION RECORDS%([2])", "$n:=0", "%IMPORT DATA%(" + Quoted(file) + ";$n)",
                          "done:=OK", "count:=%SELECTION SIZE%([2])", "%ORDER BY%([2];[2:2];>)",
                          "names:=\"\"", "%SELECTION TO FIRST%([2])",
                          "While (%IS AFTER SELECTION%([2])=(1=0))", "names:=names+[2:1]+\",\"",
                          "%SELECTION STEP FORWARD%([2])", "End while"},
                         {"done", "count", "names"});
    EXPECT_EQ(o.error, 0) << c.name;
    EXPECT_EQ(o.values["done"], c.ok) << c.name;
    EXPECT_EQ(o.values["count"], c.count) << c.name;
    EXPECT_EQ(o.values["names"], c.names) << c.name;
  }
}

TEST_F(ImportExportCommandsTest, AFileThatCannotBeReadOrWrittenLeavesOkZero) {
  const fs::path missing = fFolder / "missing.txt";
  const fs::path folderAsFile = fFolder / "";
  Outcome o = RunLines({"%DEFAULT TABLE%([2])", "$n:=0", "%IMPORT DATA%(" + Quoted(missing) + ";$n)",
                        "read:=OK", "%NEW CURRENT RECORD%([2])", "%STORE CURRENT RECORD%([2])",
                        "%SELECT WHOLE TABLE%([2])", "%EXPORT DATA%(" + Quoted(folderAsFile) + ";$n)",
                        "out:=OK"},
                       {"read", "out"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["read"], "0");
  EXPECT_EQ(o.values["out"], "0");
}

// The server shows no dialog: a call that asks for the import or export dialog, or for a file
// chosen in a file dialog, stops the method with the error of a thing not available here.
TEST_F(ImportExportCommandsTest, TheServerRefusesTheDialogsAndTheFileDialogs) {
  const fs::path file = fFolder / "in.txt";
  std::ofstream(file) << "Ann\r";
  const std::string calls[] = {"%IMPORT DATA%(" + Quoted(file) + ";*)", "%EXPORT DATA%(" + Quoted(file) + ";*)",
                               "%IMPORT DATA%(" + Quoted(file) + ";$n;*)", "%EXPORT DATA%(" + Quoted(file) + ";$n;*)",
                               "%EXPORT DATA%(\"\";$n)", "%IMPORT DATA%(\"\";$n)", "%IMPORT ODBC%(\"t\";*)",
                               "%EXPORT ODBC%(\"t\";*)"};
  for (const std::string& call : calls) {
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "$n:=0", call}, {});
    EXPECT_EQ(o.error, kErrorNotAvailable) << call;
  }
}

// On the server, settings that ask for a new table are refused while the database holds compiled
// code (its native code resource), with the reason said; the server makes no new table in any case,
// so nothing is imported and OK is 0 either way.
TEST_F(ImportExportCommandsTest, TheServerSaysNoNewTableIsMadeInADatabaseOfCompiledCode) {
  const fs::path file = fFolder / "guests.txt";
  Write(file, "Ann\t31\rBob\t7\r");
  const fs::path stored = fFolder / "new-table.q9si";
  {
    IE_Settings settings(kCities, false);
    ASSERT_TRUE(settings.OpenDataFile(file.string(), false, nullptr));
    settings.createTable = 1;
    settings.newTableName = "Guests";
    SettingsBytes out;
    settings.Save(out);
    Write(stored, std::string(out.Bytes().begin(), out.Bytes().end()));
    settings.CloseDataFile();
  }
  const uint8_t code[8] = {0x55, 0x48, 0x89, 0xE5, 0x5D, 0xC3, 0, 0};
  for (const bool compiled : {true, false}) {
    const int16_t before = TableCountOfStructure();
    if (compiled) ASSERT_EQ(WriteResourceData(TbFourCC("MX86"), -1, code, 8, true), 0);
    testing::internal::CaptureStderr();
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Quoted(stored) + ";b)",
                          "%IMPORT DATA%(" + Quoted(file) + ";b)", "ok:=OK", "count:=%RECORD COUNT%([2])"},
                         {"ok", "count"});
    const std::string said = testing::internal::GetCapturedStderr();
    if (compiled) RemoveStoredResource(TbFourCC("MX86"), -1, true);
    EXPECT_EQ(o.error, 0) << compiled;
    EXPECT_EQ(o.values["ok"], "0") << compiled;
    EXPECT_EQ(o.values["count"], "0") << compiled;
    EXPECT_EQ(TableCountOfStructure(), before) << compiled;
    EXPECT_EQ(said.find("compiled code") != std::string::npos, compiled) << said;
  }
}

}  // namespace

namespace {

// Settings made as the export dialog makes them, kept in a document a method reads into a BLOB.
std::string FixedWidthSettings(const std::string& path) {
  IE_Settings settings(kCities, false);
  settings.format = kFormatFixedWidth;
  settings.DefaultDelimiters();
  settings.alphaFill = {'.', 0, 0, 0};
  settings.numberFill = {'0', 0, 0, 0};
  settings.CreateEngine();
  settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kCities, kCityName, ""}));
  settings.items.back()->width = 8;
  settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kCities, kPopulation, ""}));
  settings.items.back()->width = 7;
  SettingsBytes out;
  settings.Save(out);
  Write(path, std::string(out.Bytes().begin(), out.Bytes().end()));
  return path;
}

TEST_F(ImportExportCommandsTest, FixedWidthBySettingsFromABlob) {
  const fs::path settings = fFolder / "fixed.q9si";
  const fs::path file = fFolder / "fixed.txt";
  FixedWidthSettings(settings.string());
  Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Lyon\"", "[2:2]:=513275",
                        "%STORE CURRENT RECORD%([2])", "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Saint-Etienne\"",
                        "[2:2]:=170049", "%STORE CURRENT RECORD%([2])", "%SELECT WHOLE TABLE%([2])",
                        "%ORDER BY%([2];[2:2];>)", "%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Quoted(settings) + ";b)",
                        "%EXPORT DATA%(" + Quoted(file) + ";b)", "out:=OK", "%SELECT WHOLE TABLE%([2])",
                        "%REMOVE SELECTION RECORDS%([2])", "%IMPORT DATA%(" + Quoted(file) + ";b)", "back:=OK",
                        "%ORDER BY%([2];[2:2];>)", "%SELECTION TO FIRST%([2])", "first:=[2:1]+\"=\"+%TO TEXT%([2:2])",
                        "%SELECTION STEP FORWARD%([2])", "second:=[2:1]+\"=\"+%TO TEXT%([2:2])"},
                       {"out", "back", "first", "second"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["out"], "1");
  // Every value takes its width exactly: texts filled after, numbers before, a longer one cut.
  EXPECT_EQ(Contents(file), "Saint-Et0170049\r\nLyon....0513275\r\n");
  EXPECT_EQ(o.values["back"], "1");
  EXPECT_EQ(o.values["first"], "Saint-Et=170049");
  EXPECT_EQ(o.values["second"], "Lyon=513275");
}

}  // namespace
