// SYLK, DIF, DBF and the system's own exchange format through EXPORT DATA (the format chosen by the
// settings in a BLOB) and IMPORT DATA (the format recognised from the file): records with awkward
// values go out and come back; files cut short or with lying headers are refused or read as far as
// they hold, never past their end.
#include <gtest/gtest.h>

#include <chrono>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "services/importexport/DbfIE.h"
#include "services/importexport/DifIE.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/SylkIE.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// A test here is a list of method lines that RunLines executes, after which it looks at the
// variables left behind. ExportAndImport and Import both finish with the lines of ReadPeople, so
// their records come back in one textual form and can be compared with the same constants.
class FormatsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
  }

  // Export settings of every field of People in one format, kept in a file a method reads into a BLOB.
  fs::path SettingsFor(uint8_t format) {
    // The format number in the name keeps the settings of two formats apart in the fixture's
    // folder, for instance export1.q9si and export2.q9si.
    const fs::path path = fFolder / ("export" + std::to_string(format) + ".q9si");
    IE_Settings settings(kPeople, false);
    // The format is set before the delimiters and the engine are made, as neither call is told it
    // as an argument.
    settings.format = format;
    settings.DefaultDelimiters();
    settings.CreateEngine();
    settings.ExportAllFields();
    SettingsBytes out;
    settings.Save(out);
    // The bytes are copied by range, not as a C string, so zero bytes in the settings reach the
    // file.
    Write(path, std::string(out.Bytes().begin(), out.Bytes().end()));
    return path;
  }

  // Three people with awkward values: quotes, semicolons, an accented letter (Mac Roman e acute),
  // a name of the field's full length, empty values and a line break.
  static std::vector<std::string> People() {
    // CHARACTER(34) stands in for a quote, which would otherwise end the literal in the method
    // line. Date literals are day first while TO TEXT shows the month first, so !1/2/1999! reads
    // back as 02/01/99. The third person gets only a name and an age, leaving the other fields at
    // their empty values. The closing SELECT WHOLE TABLE puts all three in the selection to be
    // exported.
    return {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann \"+%CHARACTER%(142)+\"l;x\"", "[1:2]:=31", "[1:3]:=1234.5",
            "[1:4]:=!24/12/2026!", "[1:7]:=\"say \"+%CHARACTER%(34)+\"hi\"+%CHARACTER%(34)+\", ok\"",
            "[1:8]:=(1=1)", "[1:9]:=?10:20:30?", "[1:10]:=-12", "%STORE CURRENT RECORD%([1])",
            "%NEW CURRENT RECORD%([1])", "[1:1]:=\"ABCDEFGHIJKLMNOPQRST\"", "[1:2]:=-7", "[1:3]:=-0.25",
            "[1:4]:=!1/2/1999!", "[1:7]:=\"two\"+%CHARACTER%(13)+\"lines\"", "[1:10]:=32767",
            "%STORE CURRENT RECORD%([1])", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"\"", "[1:2]:=0",
            "%STORE CURRENT RECORD%([1])", "%SELECT WHOLE TABLE%([1])"};
  }

  // The records of People ordered by age, their fields joined by '|', each ended by ';', in r1 to r3
  // (the fixture reads a variable's first 255 characters).
  static std::vector<std::string> ReadPeople() {
    // Ordering by age makes the expected text independent of the order in which records were
    // stored: -7, then 0, then 31.
    std::vector<std::string> lines = {"%ORDER BY%([1];[1:2];>)", "%SELECTION TO FIRST%([1])"};
    // The same block is unrolled for r1, r2 and r3 and moves one record forward each time. Past
    // the end of the selection the variable stays empty, so two records give two filled variables
    // and an empty r3. A fourth record would not appear in the text, only in count.
    for (const char* r : {"r1", "r2", "r3"}) {
      const std::string v = r;
      const std::vector<std::string> one = {
          v + ":=\"\"", "If (%IS AFTER SELECTION%([1])=(1=0))",
          v + ":=[1:1]+\"|\"+%TO TEXT%([1:2])+\"|\"+%TO TEXT%([1:3])+\"|\"+%TO TEXT%([1:4])+\"|\"+[1:7]+\"|\"+"
              "%TO TEXT%([1:9])+\"|\"+%TO TEXT%([1:10])+\"|\"",
          "If ([1:8])", v + ":=" + v + "+\"T\"", "End if", v + ":=" + v + "+\";\"", "%SELECTION STEP FORWARD%([1])",
          "End if"};
      lines.insert(lines.end(), one.begin(), one.end());
    }
    // This counts the current selection, not the whole table.
    lines.push_back("count:=%SELECTION SIZE%([1])");
    return lines;
  }

  // All members are the variables' texts, so OK is compared as "1" or "0" and a count as "3".
  struct RoundTrip {
    std::string exported, imported, count, records;
  };

  // Export and import happen in one method run. The table is emptied in between, so whatever is
  // read afterwards must have come from the file. The export gets its format from the BLOB, while
  // the import is handed the number $n and has to recognise the format itself. OK is copied
  // straight after each command, before a later one can change it.
  RoundTrip ExportAndImport(uint8_t format, const fs::path& file) {
    // The settings file must exist before the run, since the method loads it with DOCUMENT TO
    // BLOB.
    const fs::path settings = SettingsFor(format);
    std::vector<std::string> lines = People();
    const std::vector<std::string> run = {"%DEFAULT TABLE%([1])", "%DECLARE BLOB%(b)",
                                          "%DOCUMENT TO BLOB%(" + Quoted(settings) + ";b)",
                                          "%EXPORT DATA%(" + Quoted(file) + ";b)", "exported:=OK",
                                          "%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])", "$n:=0",
                                          "%IMPORT DATA%(" + Quoted(file) + ";$n)", "imported:=OK"};
    lines.insert(lines.end(), run.begin(), run.end());
    for (const std::string& l : ReadPeople()) lines.push_back(l);
    Outcome o = RunLines(lines, {"exported", "imported", "count", "r1", "r2", "r3"});
    EXPECT_EQ(o.error, 0);
    return {o.values["exported"], o.values["imported"], o.values["count"], o.values["r1"] + o.values["r2"] + o.values["r3"]};
  }

  // An import of the bytes as a file of that name: OK, the records taken, and what they hold.
  RoundTrip Import(const std::string& name, const std::string& bytes) {
    // The name is part of the test, because its extension can limit which formats are considered.
    const fs::path file = fFolder / name;
    Write(file, bytes);
    std::vector<std::string> lines = {"%DEFAULT TABLE%([1])", "$n:=0", "%IMPORT DATA%(" + Quoted(file) + ";$n)",
                                      "imported:=OK"};
    for (const std::string& l : ReadPeople()) lines.push_back(l);
    Outcome o = RunLines(lines, {"imported", "count", "r1", "r2", "r3"});
    // A refused file is reported through OK, not as an error of the method, so error is 0 for
    // damaged files too.
    EXPECT_EQ(o.error, 0) << name;
    return {"", o.values["imported"], o.values["count"], o.values["r1"] + o.values["r2"] + o.values["r3"]};
  }
};

// What every format keeps: the records by age, their name, age, salary, birth date, notes, start
// time, code and a T when active.
const std::string kYoungest = "ABCDEFGHIJKLMNOPQRST|-7|-0.25|02/01/99|two\rlines|00:00:00|32767|;";
// With no name and no notes the text starts with a bar and has two bars in a row after the date;
// an inactive record has nothing before the semicolon.
const std::string kEmpty = "|0|0|00/00/00||00:00:00|0|;";
// \x8E is the 142 that People passes to CHARACTER; the escape ends there because l is not a
// hexadecimal digit.
const std::string kOldest = "Ann \x8El;x|31|1234.5|12/24/26|say \"hi\", ok|10:20:30|-12|T;";

// A text longer than the width would be cut, as resize works both ways.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST_F(FormatsTest, TheOwnFormatKeepsEveryValueAndKind) {
  const fs::path file = fFolder / "people.q9ie";
  const RoundTrip r = ExportAndImport(kFormatOwn, file);
  EXPECT_EQ(r.exported, "1");
  EXPECT_EQ(r.imported, "1");
  EXPECT_EQ(r.count, "3");
  EXPECT_EQ(r.records, kYoungest + kEmpty + kOldest);
  const std::string bytes = Contents(file);
  // This stops the test before the comparisons below reach past the end of a short file.
  ASSERT_GT(bytes.size(), 20u);
  EXPECT_EQ(bytes.substr(0, 4), "Q9IE");
  // The length is given explicitly because the literal starts with a zero byte, at which a plain C
  // string would end. The "another version" case further down differs from these six bytes in the
  // fourth, 2 instead of 1, and is refused.
  EXPECT_EQ(bytes.substr(8, 6), std::string("\x00\x01\x00\x01\x01\x00", 6));
  // Both counts have their high byte first: four bytes for the records, two for the fields.
  EXPECT_EQ(bytes.substr(14, 6), std::string("\x00\x00\x00\x03\x00\x09", 6)) << "three records of nine fields";
}

TEST_F(FormatsTest, SylkKeepsValuesUpToAQuoteInsideATextAndWritesOneLinePerCell) {
  const fs::path file = fFolder / "people.slk";
  const RoundTrip r = ExportAndImport(kFormatSylk, file);
  EXPECT_EQ(r.exported, "1");
  EXPECT_EQ(r.imported, "1");
  EXPECT_EQ(r.count, "3");
  // A text ends at its first quote, and a line break inside one became a space.
  EXPECT_EQ(r.records, "ABCDEFGHIJKLMNOPQRST|-7|-0.25|02/01/99|two lines|00:00:00|32767|;" + kEmpty +
                           "Ann \x8El;x|31|1234.5|12/24/26|say |10:20:30|-12|T;");
  const std::string bytes = Contents(file);
  // Four characters, the version label and two for the line end make 14, so this expects a label
  // of eight characters; a label of another length needs another count here.
  EXPECT_EQ(bytes.substr(0, 14), "ID;P" + VersionLabel() + "\r\n");
  // The accent goes out as the two UTF-8 bytes C3 A9, and the semicolon stays single inside the
  // quotes. Y is written with the first cell of a row, and the following cells name just their
  // column.
  EXPECT_NE(bytes.find("\r\nC;Y1;X1;K\"Ann \xC3\xA9l;x\"\r\nC;X2;K31\r\nC;X3;K1234.5\r\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "E\r\n");
}

// A column named far past the last is passed over at once: before, each column up to it was a step.
TEST_F(FormatsTest, SylkColumnsFarPastTheLastAreSkippedInOneStep) {
  const auto start = std::chrono::steady_clock::now();
  // 2147483647 is the largest signed 32-bit value, and the cell after it, C;K6, names no column,
  // so it has to follow on from there. The cell with X2 then goes back to a low column. The checks
  // cover the time, OK and the count, not the values.
  const RoundTrip r = Import("far.slk", "ID;P\r\nC;Y1;X1;K\"Ann\"\r\nC;X2147483647;K5\r\nC;K6\r\nC;X2;K31\r\nE\r\n");
  // The limit covers the whole method run, so it is generous; it is meant to catch a walk over two
  // thousand million columns.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(r.imported, "1");
  EXPECT_EQ(r.count, "1");
}

TEST_F(FormatsTest, DifKeepsValuesAndConvertsAccentsToThePcCodePage) {
  const fs::path file = fFolder / "people.dif";
  const RoundTrip r = ExportAndImport(kFormatDif, file);
  EXPECT_EQ(r.exported, "1");
  EXPECT_EQ(r.imported, "1");
  EXPECT_EQ(r.count, "3");
  // As in SYLK the line break turns into a space, but quotes inside a text survive, so the oldest
  // record matches kOldest unchanged.
  EXPECT_EQ(r.records, "ABCDEFGHIJKLMNOPQRST|-7|-0.25|02/01/99|two lines|00:00:00|32767|;" + kEmpty + kOldest);
  const std::string bytes = Contents(file);
  // VECTORS holds the number of records and TUPLES the number of fields, here 3 and 9.
  EXPECT_NE(bytes.find("VECTORS\r\n0,3\r\n\"\"\r\nTUPLES\r\n0,9\r\n"), std::string::npos) << bytes;
  // A record opens with -1,0 and BOT. A text is 1,0 with its quoted value on the next line; a
  // number is 0 and its value, followed by V. \x82 is the accented e in the PC code page.
  EXPECT_NE(bytes.find("-1,0\r\nBOT\r\n1,0\r\n\"Ann \x82l;x\"\r\n0,31\r\nV\r\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "-1,0\r\nEOD\r\n");
}

TEST_F(FormatsTest, DbfKeepsValuesInFixedWidthFields) {
  const fs::path file = fFolder / "people.dbf";
  const RoundTrip r = ExportAndImport(kFormatDbf, file);
  EXPECT_EQ(r.exported, "1");
  EXPECT_EQ(r.imported, "1");
  EXPECT_EQ(r.count, "3");
  // Texts come back with their fields' fill, as the file holds them.
  EXPECT_EQ(r.records, "ABCDEFGHIJKLMNOPQRST|-7|-0.25|02/01/99|" + Padded("two\rlines", 80) + "|00:00:00|32767|;" +
                           Padded("", 20) + "|0|0|00/00/00|" + Padded("", 80) + "|00:00:00|0|;" +
                           Padded("Ann \x8El;x", 20) + "|31|1234.5|12/24/26|" + Padded("say \"hi\", ok", 80) +
                           "|10:20:30|-12|T;");
  const std::string bytes = Contents(file);
  ASSERT_GT(bytes.size(), 321u);
  // Nine fields: a header of 32 + 9 x 32 + 1 bytes; records of 1 + 20 + 10 + 16 + 8 + 20 + 80 + 1 + 8 + 10.
  EXPECT_EQ(uint8_t(bytes[0]), 3);
  EXPECT_EQ(uint8_t(bytes[4]), 3);
  // The header's numbers have their low byte first: 321 is stored as 65 and 1, since 65 + 1 x 256
  // = 321.
  EXPECT_EQ(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8, 321);
  EXPECT_EQ(uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8, 174);
  // 321 for the header, 522 for three records and one closing byte make 844.
  EXPECT_EQ(bytes.size(), 321u + 3 * 174 + 1);
  EXPECT_EQ(bytes.back(), char(26));
  // The leading space marks a record that is not deleted (a deleted one has an asterisk), so 21
  // bytes are the mark and the 20 of the name.
  EXPECT_EQ(bytes.substr(321, 21), " Ann \xE9l;x            ") << "the accent in the ANSI code page";
  // Salary starts after the mark, 20 bytes of name and 10 of age, hence 31. Numbers are filled on
  // the left: ten spaces and six characters make 16.
  EXPECT_EQ(bytes.substr(321 + 31, 16), "          1234.5");
}

// A DBF file of two fields, a name ('C', 10) and an age ('N', 5), with the header's counts as given.
std::string Dbf(uint8_t version, uint32_t records, uint16_t recordLength, const std::vector<std::string>& rows) {
  std::string b;
  b.push_back(char(version));
  b += std::string("\x7A\x0C\x1F", 3);
  // Low byte first: a count of 1000000, hexadecimal 0F4240, becomes 40 42 0F 00.
  for (int i = 0; i < 4; ++i) b.push_back(char(uint8_t(records >> (8 * i))));
  // The header's length, 32 + 2 x 32 + 1 = 97; it must change if a field is added below.
  b.push_back(char(97));
  b.push_back(0);
  // The length is written as given, whether or not it matches the fields. The true one is 1 + 10 +
  // 5 = 16; 60000, hexadecimal EA60, goes out as 60 EA.
  b.push_back(char(uint8_t(recordLength)));
  b.push_back(char(uint8_t(recordLength >> 8)));
  // Twelve bytes are written so far, and these twenty complete the 32 that precede the
  // descriptors.
  b.append(20, '\0');
  for (const auto& [name, type, width] : {std::tuple{"NAME", 'C', 10}, std::tuple{"AGE", 'N', 5}}) {
    // A descriptor is 32 bytes, zero where nothing is set: the name from byte 0, the type letter
    // at 11 and the width at 16.
    std::string d(32, '\0');
    std::memcpy(d.data(), name, std::strlen(name));
    d[11] = type;
    d[16] = char(width);
    b += d;
  }
  b.push_back(13);
  // Rows are not checked against the header, so a case can claim 1000000 records and supply one. A
  // row is the deletion mark, ten characters of name and five of age.
  for (const std::string& row : rows) b += row;
  b.push_back(26);
  return b;
}

TEST_F(FormatsTest, FilesCutShortOrWithLyingHeadersAreReadAsFarAsTheyHoldOrRefused) {
  // What follows the age in a record that was given just a name and an age.
  const std::string kRest = "|0|00/00/00||00:00:00|0|;";
  struct Case {
    const char* why;
    const char* name;
    std::string bytes;
    const char* ok;
    const char* count;
    std::string records;
  };
  // Expected records are in order of age, not of the file, so Bob with 7 precedes Ann with 31. An
  // ok of 0 with a count above 0 means the import stopped but kept the records before that point.
  // In the case of the X below the current column, the 8 marked X1 follows column 2 and so lands
  // in column 3. In the last case "Ann" is a separate literal, as its A would otherwise be read as
  // part of the \x00 escape.
  const Case kCases[] = {
      {"a SYLK file", "a.slk", "ID;PX\r\nC;Y1;X1;K\"Ann\"\r\nC;X2;K31\r\nC;Y2;X1;K\"Bob\"\r\nC;X2;K7\r\nE\r\n", "1", "2",
       "Bob|7" + kRest + "Ann|31" + kRest},
      {"a SYLK file cut short is not SYLK, and its extension allows no other format", "a.slk",
       "ID;PX\r\nC;Y1;X1;K\"Ann\"\r\nC;X2;K31\r\nC;Y2;X1;K\"Bo", "0", "0", ""},
      {"rows 1 and 3 only give an empty record for row 2", "a.slk",
       "ID;PX\r\nC;Y1;X1;K\"Ann\"\r\nC;X2;K31\r\nC;Y3;X1;K\"Cy\"\r\nC;X2;K5\r\nE\r\n", "1", "3",
       "|0" + kRest + "Cy|5" + kRest + "Ann|31" + kRest},
      {"an X below the current column does not move back", "a.slk",
       "ID;PX\r\nC;Y1;X1;K\"A\"\r\nC;X2;K1\r\nC;X3;K2\r\nC;Y2;X2;K31\r\nC;X1;K8\r\nE\r\n", "1", "2",
       "A|1|2|00/00/00||00:00:00|0|;|31|8|00/00/00||00:00:00|0|;"},
      {"a row beyond any sheet stops the import after the records before it", "a.slk",
       "ID;PX\r\nC;Y1;X1;K\"Ann\"\r\nC;Y2000000000;X1;K\"Bob\"\r\nE\r\n", "0", "1", "Ann|0" + kRest},
      {"a SYLK file of another extension is recognised", "a.dat", "ID;PX\nC;Y1;X1;K\"Ann\"\nC;X2;K31\nE\n", "1", "1",
       "Ann|31" + kRest},
      {"a DIF file", "a.dif",
       "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
       "-1,0\r\nBOT\r\n1,0\r\n\"Ann\"\r\n0,31\r\nV\r\n-1,0\r\nBOT\r\n1,0\r\n\"Bob\"\r\n0,7\r\nV\r\n-1,0\r\nEOD\r\n",
       "1", "2", "Bob|7" + kRest + "Ann|31" + kRest},
      {"a DIF file that claims more records than it holds", "a.dif",
       "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,900000\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
       "-1,0\r\nBOT\r\n1,0\r\n\"Ann\"\r\n0,31\r\nV\r\n-1,0\r\nEOD\r\n",
       "1", "1", "Ann|31" + kRest},
      {"a DIF file cut inside a tuple keeps the values it holds", "a.dif",
       "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
       "-1,0\r\nBOT\r\n1,0\r\n\"Ann\"\r\n0,31\r\nV\r\n-1,0\r\nBOT\r\n1,0\r\n\"Bo",
       "1", "2", "Bo|0" + kRest + "Ann|31" + kRest},
      {"a DIF header cut before DATA is not DIF", "a.dif", "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n", "0", "0", ""},
      {"a file whose first item is not TABLE is not DIF", "a.dif",
       "VECTORS\r\n0,2\r\n\"\"\r\nTABLE\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n", "0", "0", ""},
      {"a DBF file, its deleted record left out", "a.dbf",
       Dbf(3, 3, 16, {" Ann          31", "*Del           1", " Bob           7"}), "1", "2",
       "Bob       |7" + kRest + "Ann       |31" + kRest},
      {"a DBF file that claims more records than it holds", "a.dbf", Dbf(3, 1000000, 16, {" Ann          31"}), "1",
       "1", "Ann       |31" + kRest},
      {"a DBF record length that does not match its fields", "a.dbf", Dbf(3, 1, 60000, {" Ann          31"}), "0",
       "0", ""},
      {"a DBF table with a memo file", "a.dbf", Dbf(0x83, 1, 16, {" Ann          31"}), "0", "0", ""},
      {"a DBF header cut inside its descriptors", "a.dbf", Dbf(3, 1, 16, {}).substr(0, 50), "0", "0", ""},
      {"an exchange file of another version", "a.q9ie", std::string("Q9IE\xF0\x01\x08\x03\x00\x01\x00\x02\x01\x00", 14),
       "0", "0", ""},
      {"an exchange record longer than the file stops the import", "a.q9ie",
       std::string("Q9IE\xF0\x01\x08\x03\x00\x01\x00\x01\x01\x00\x00\x00\x00\x02\x00\x01\x04Name\x00\x00", 27) +
           std::string("\x00\x00\x00\x06\x02\x03\x00" "Ann", 10) + std::string("\x7F\xFF\xFF\xFF\x02", 5),
       "0", "1", "Ann|0" + kRest},
  };
  for (const Case& c : kCases) {
    // Several cases share a file name, so the reason is what identifies a failing one.
    SCOPED_TRACE(c.why);
    // The cases share one table, and records left by the previous case must not mix with the next
    // one's.
    RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
    const RoundTrip r = Import(c.name, c.bytes);
    EXPECT_EQ(r.imported, c.ok);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.records, c.records);
  }
}

}  // namespace
