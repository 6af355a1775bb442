// The document commands in a method of a language process over real files in the test's folder:
// names with spaces, dot files, names that differ only by case, symbolic links; the variables
// document read back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/core/FileTypes.h"
#include "platform/porting/TbErrors.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

using DocumentCommandsTest = CommandFixture;

// All steps use one document in one method, so each reference is closed before a later command
// opens the file again; mode 3 gives 0 and leaves nothing to close. OK is copied after each step
// because a following command may set it anew.
TEST_F(DocumentCommandsTest, CreateOpenAndAppendGiveReferencesThatClose) {
  const fs::path folder = fFolder / "my documents";
  fs::create_directory(folder);
  const fs::path doc = folder / "a report.txt";
  Write(doc, "old contents");
  Outcome o = RunLines({"ref:=%CREATE DOCUMENT%(" + Quoted(doc) + ")", "created:=OK", "%CLOSE DOCUMENT%(ref)",
                        "again:=%OPEN DOCUMENT%(" + Quoted(doc) + ";2)", "opened:=OK", "%CLOSE DOCUMENT%(again)",
                        "chosen:=%OPEN DOCUMENT%(" + Quoted(doc) + ";3)", "chooseOnly:=OK",
                        "tail:=%APPEND DOCUMENT%(" + Quoted(doc) + ")", "appended:=OK", "%CLOSE DOCUMENT%(tail)"},
                       {"ref", "created", "opened", "chosen", "chooseOnly", "appended"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["created"], "1");
  EXPECT_NE(o.values["ref"], "0");
  // Neither the opening nor the appending writes, so an empty file at the end shows that creation
  // dropped the old contents.
  EXPECT_EQ(Contents(doc), "") << "creating over a document replaces it";
  EXPECT_EQ(o.values["opened"], "1");
  EXPECT_EQ(o.values["chosen"], "0") << "mode 3 only chooses";
  EXPECT_EQ(o.values["chooseOnly"], "1");
  EXPECT_EQ(o.values["appended"], "1");
}

TEST_F(DocumentCommandsTest, OpeningAMissingDocumentReportsItsCode) {
  // OK starts at 7 so that the 0 read afterwards must have been set by the failing command.
  Outcome o = RunLines({"OK:=7", "ref:=%OPEN DOCUMENT%(" + Quoted(fFolder / "none here.txt") + ";0)"}, {"OK", "ref"});
  EXPECT_EQ(o.error, kTbFnfErr);
  EXPECT_EQ(o.values["OK"], "0");
}

// The folder must tell Note.txt from note.txt: on a volume that ignores case the two writes would
// share one file and the test would fail.
TEST_F(DocumentCommandsTest, DeletingActsOnTheExactName) {
  Write(fFolder / "Note.txt", "upper");
  Write(fFolder / "note.txt", "lower");
  Write(fFolder / ".hidden", "dot");
  Write(fFolder / "target.txt", "kept");
  fs::create_symlink(fFolder / "target.txt", fFolder / "link.txt");
  fs::create_directory(fFolder / "a folder");
  struct Case {
    std::string name;
    std::string ok;
    int16_t error;
  } const kCases[] = {
      {"note.txt", "1", 0},
      {".hidden", "1", 0},
      {"link.txt", "1", 0},
      {"note.txt", "0", kTbFnfErr},  // gone: the case twin is not taken for it
      {"a folder", "0", kTbFBsyErr},
      {"", "0", kTbFnfErr},
  };
  // The cases share one folder and depend on their order: the fourth finds note.txt missing
  // because the first deleted it, while Note.txt is still there.
  for (const Case& c : kCases) {
    // An empty name goes to the command as an empty text; joined to fFolder it would name the
    // test's folder instead.
    Outcome o = RunLines({"OK:=7", "%DELETE DOCUMENT%(" + Quoted(c.name.empty() ? "" : fFolder / c.name) + ")"},
                         {"OK"});
    EXPECT_EQ(o.values["OK"], c.ok) << c.name;
    EXPECT_EQ(o.error, c.error) << c.name;
  }
  EXPECT_EQ(Contents(fFolder / "Note.txt"), "upper");
  EXPECT_EQ(Contents(fFolder / "target.txt"), "kept") << "a link goes, never what it points to";
  // symlink_status looks at the link itself; a plain exists would follow it and also answer false
  // for a link left behind with its target gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(fFolder / "link.txt")));
  EXPECT_TRUE(fs::is_directory(fFolder / "a folder"));
}

TEST_F(DocumentCommandsTest, VariablesDocumentKeepsTheValuesBigEndian) {
  const fs::path doc = fFolder / "saved values.var";
  Outcome o = RunLines({"t:=\"hello\"", "r:=2.5", "l:=%TO NUMBER%(\"-2\")*1", "%DECLARE LONG%(l)", "l:=258",
                        "d:=!24/12/2026!", "b:=(1=1)", "h:=?01:01:01?",
                        "%SAVE VARIABLES%(" + Quoted(doc) + ";t;r;l;d;b;h)", "saved:=OK"},
                       {"saved"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["saved"], "1");
  // Numbers go out high byte first: the year 2026 is 07 EA, and 01:01:01 is 3661 seconds, 0E 4D.
  // Each piece passes its length because the bytes contain zeros, at which a plain C string would
  // end; the text entry, for instance, is 4 bytes of head and 5 letters, 9 in all.
  const std::string expected = std::string("\x02\x00\x00\x05hello", 9) +
                               std::string("\x01\x00\x40\x00\xA0\x00\x00\x00\x00\x00\x00\x00", 12) +
                               std::string("\x09\x00\x00\x00\x01\x02", 6) +
                               std::string("\x04\x00\x00\x18\x00\x0C\x07\xEA", 8) + std::string("\x06\x00\x01\x00", 4) +
                               std::string("\x0B\x00\x00\x00\x0E\x4D", 6) + std::string("\x05\x00", 2);
  const std::string bytes = Contents(doc);
  EXPECT_EQ(bytes.size(), expected.size());
  EXPECT_EQ(bytes, expected);

  // Entries go to variables by position, not by name: the run after this one loads the same
  // document into other variables.
  o = RunLines({"%LOAD VARIABLES%(" + Quoted(doc) + ";t;r;l;d;b;h)", "loaded:=OK"},
               {"t", "r", "l", "d", "b", "h", "loaded"});
  EXPECT_EQ(o.error, 0);
  const std::pair<const char*, const char*> kExpected[] = {{"t", "hello"}, {"r", "2.5"},   {"l", "258"},
                                                           {"d", "24/12/2026"}, {"b", "true"}, {"h", "3661"},
                                                           {"loaded", "1"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;

  // Fewer variables read fewer entries; more leave the extra ones as they were.
  o = RunLines({"x:=\"kept\"", "%LOAD VARIABLES%(" + Quoted(doc) + ";a;bb;c;dd;e;f;x)"}, {"a", "f", "x"});
  EXPECT_EQ(o.values["a"], "hello");
  EXPECT_EQ(o.values["f"], "3661");
  EXPECT_EQ(o.values["x"], "kept");
}

// The announced sizes are 0xEA60 = 60,000 and 0x7FFFFFFF, and the last document stops one byte
// into a value. The literals are split before abc because those letters are hexadecimal digits and
// would be read as part of the escape.
TEST_F(DocumentCommandsTest, ATruncatedVariablesDocumentIsReportedNotOverread) {
  const fs::path doc = fFolder / "short.var";
  // A text entry that announces 60,000 characters and holds 3; a BLOB entry announcing 2 GB.
  const std::string kCases[] = {std::string("\x02\x00\xEA\x60" "abc", 7),
                                std::string("\x1E\x00\x7F\xFF\xFF\xFF" "abc", 9), std::string("\x01\x00\x40", 3)};
  for (const std::string& bytes : kCases) {
    Write(doc, bytes);
    Outcome o = RunLines({"t:=\"before\"", "%LOAD VARIABLES%(" + Quoted(doc) + ";t)", "got:=OK"}, {"t"});
    EXPECT_EQ(o.error, kTbEofErr) << bytes.size();
    EXPECT_EQ(o.values["t"], "before");
  }
}

// A type of three characters gives error 65, and an extension of four characters or none gives 66;
// the third text may be left out.
TEST_F(DocumentCommandsTest, MappingAFileTypeChecksItsTexts) {
  struct Case {
    std::string call;
    int16_t error;
  } const kCases[] = {
      {"%MAP FILE TYPE%(\"ABCD\";\"abc\";\"ABC files\")", 0},
      {"%MAP FILE TYPE%(\"ABC\";\"abc\")", 65},
      {"%MAP FILE TYPE%(\"ABCD\";\"abcd\")", 66},
      {"%MAP FILE TYPE%(\"ABCD\";\"\")", 66},
  };
  for (const Case& c : kCases) EXPECT_EQ(RunLines({c.call}, {}).error, c.error) << c.call;
  char extension[4] = {0};
  // The answer is kept and asserted only after the table is loaded again: a failing ASSERT_TRUE
  // leaves the test at once and would skip the reload.
  const bool found = FindFileType(TbFourCC("ABCD"), extension, nullptr);
  LoadFileTypeTable();  // the type mapped leaves with the test: a later one gives ABCD its own extension
  ASSERT_TRUE(found);
  EXPECT_STREQ(extension, "abc");
}

}  // namespace
