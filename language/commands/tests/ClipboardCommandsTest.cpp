// The clipboard commands in a method: typed data replacing or joining what the clipboard holds,
// pictures put and read back with their trailer, and a picture's size and trailer words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/commands/tests/PictureFiles.h"
#include "platform/porting/TbScrap.h"

namespace {

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// The clipboard is shared by the test code and the methods it runs: data put with TbPutScrap are
// there for a later RunLines. Emptying it on both sides of a test keeps one test's data from
// changing the OK values or sizes the next one expects.
class ClipboardCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    TbZeroScrap();
  }
  void TearDown() override {
    // The clipboard is emptied before the base fixture ends, the reverse of the order in SetUp.
    TbZeroScrap();
    CommandFixture::TearDown();
  }
};

// "first" goes in as ABCD and "second" joins it as WXYZ, so ABCD still reads "first". Putting
// "third" under WXYZ again finds that type present and empties everything, so ABCD is lost with
// the old WXYZ.
TEST_F(ClipboardCommandsTest, DataOfAKnownTypeReplacesTheClipboardAndANewTypeJoinsIt) {
  Outcome o = RunLines({"%DECLARE BLOB%(b)", "%TEXT TO BLOB%(\"first\";b;3)", "%APPEND CLIPBOARD DATA%(\"ABCD\";b)",
                        "put:=OK", "%TEXT TO BLOB%(\"second\";b;3)", "%APPEND CLIPBOARD DATA%(\"WXYZ\";b)",
                        "%GET CLIPBOARD DATA%(\"ABCD\";c)", "kept:=%BLOB TO TEXT%(c;3)", "%TEXT TO BLOB%(\"third\";b;3)",
                        "%APPEND CLIPBOARD DATA%(\"WXYZ\";b)", "%GET CLIPBOARD DATA%(\"ABCD\";c)", "gone:=OK",
                        "goneSize:=%BLOB SIZE%(c)", "%GET CLIPBOARD DATA%(\"WXYZ\";c)", "now:=%BLOB TO TEXT%(c;3)",
                        "%GET CLIPBOARD DATA%(\"WXY\";c)", "short:=OK", "shortSize:=%BLOB SIZE%(c)"},
                       {"put", "kept", "gone", "goneSize", "now", "short", "shortSize"});
  // A type that is not found shows only in OK and in the size; it raises no runtime error, so the
  // method runs to its last line.
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["put"], "1");
  EXPECT_EQ(o.values["kept"], "first") << "a new type joins the clipboard";
  EXPECT_EQ(o.values["gone"], "0") << "a type already there empties the clipboard first";
  // The variable c held "first" from the earlier read, so a size of 0 shows that a failed read
  // empties its variable instead of leaving the old bytes.
  EXPECT_EQ(o.values["goneSize"], "0");
  EXPECT_EQ(o.values["now"], "third");
  // A type of three characters fails like a missing one, and c, which held "third" just before, is
  // emptied too.
  EXPECT_EQ(o.values["short"], "0");
  EXPECT_EQ(o.values["shortSize"], "0");
}

TEST_F(ClipboardCommandsTest, APictureGoesWithoutItsTrailerAndComesBackWithZeros) {
  // Width and height differ, so a result with the two exchanged would fail the checks for 30 and
  // 12.
  Write(fFolder / "in.png", picture_files::Png(picture_files::Quarters(30, 12)));
  Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%GET CLIPBOARD PICTURE%(p)", "none:=OK", "noneSize:=%PICTURE SIZE%(p)",
                        "%READ PICTURE FILE%(" + Quoted(fFolder / "in.png") + ";p)", "size:=%PICTURE SIZE%(p)",
                        "%SET CLIPBOARD PICTURE%(p)", "put:=OK", "%DECLARE BLOB%(raw)",
                        "%GET CLIPBOARD DATA%(\"PICT\";raw)", "rawSize:=%BLOB SIZE%(raw)", "%DECLARE PICTURE%(q)",
                        "%GET CLIPBOARD PICTURE%(q)", "got:=OK", "gotSize:=%PICTURE SIZE%(q)",
                        "%PICTURE PROPERTIES%(q;w;h;t1;t2;t3)"},
                       {"none", "noneSize", "size", "put", "rawSize", "got", "gotSize", "w", "h", "t1", "t2", "t3"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["none"], "0");
  EXPECT_EQ(o.values["noneSize"], "0");
  EXPECT_EQ(o.values["put"], "1");
  // The trailer is three words of two bytes. The clipboard holds the picture without them, so the
  // raw data are six bytes shorter than the variable's picture.
  EXPECT_EQ(std::stol(o.values["rawSize"]) + 6, std::stol(o.values["size"]));
  EXPECT_EQ(o.values["got"], "1");
  // The full size is back because reading the picture adds six bytes again; the loop below checks
  // that the three words are 0.
  EXPECT_EQ(o.values["gotSize"], o.values["size"]);
  EXPECT_EQ(o.values["w"], "30");
  EXPECT_EQ(o.values["h"], "12");
  for (const char* t : {"t1", "t2", "t3"}) EXPECT_EQ(o.values[t], "0") << t;
}

// The trailer is set through the picture's variable image: its last six bytes.
TEST_F(ClipboardCommandsTest, TheTrailerWordsAreReadBigEndian) {
  Write(fFolder / "in.png", picture_files::Png(picture_files::Quarters(8, 4)));
  // $o starts at the first trailer byte and is passed to three writes in a row. Each write moves
  // it on by two, which is why 10, 20 and 3 land in t1, t2 and t3 and don't overwrite one another.
  Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Quoted(fFolder / "in.png") + ";p)",
                        "%DECLARE BLOB%(image)", "%VARIABLE TO BLOB%(p;image)", "$o:=%BLOB SIZE%(image)-6",
                        "%INTEGER TO BLOB%(10;image;1;$o)", "%INTEGER TO BLOB%(20;image;1;$o)",
                        "%INTEGER TO BLOB%(3;image;1;$o)", "%DECLARE PICTURE%(q)", "%BLOB TO VARIABLE%(image;q)",
                        "%PICTURE PROPERTIES%(q;w;h;t1;t2;t3)", "%DECLARE PICTURE%(empty)",
                        "%PICTURE PROPERTIES%(empty;ew;eh;e1)"},
                       {"w", "h", "t1", "t2", "t3", "ew", "eh", "e1"});
  EXPECT_EQ(o.error, 0);
  // The small values make the byte order visible: 10 is 00 0A, and read the other way round it
  // would be 2560. The empty picture answers 0 for all it is asked, also when fewer variables are
  // passed.
  const std::pair<const char*, const char*> kExpected[] = {{"w", "8"},  {"h", "4"},  {"t1", "10"}, {"t2", "20"},
                                                           {"t3", "3"}, {"ew", "0"}, {"eh", "0"},  {"e1", "0"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

// An icon theme of the test's own: the data folders name it, and the variables come back after.
class DocumentIconTest : public ClipboardCommandsTest {
 protected:
  void SetUp() override {
    ClipboardCommandsTest::SetUp();
    // Only variables that are set are saved, an empty value included. A name without an entry was
    // unset, and TearDown relies on that.
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS"})
      if (const char* old = std::getenv(v)) fSaved[v] = old;
    const std::filesystem::path share = fFolder / "share";
    std::filesystem::create_directories(share / "mime");
    Write(share / "mime" / "globs2", "# weight:type:pattern\n50:text/plain:*.txt\n50:image/png:*.png\n");
    // A PNG's icon can be found only through this line: the theme below has an image-x-generic
    // icon but none named after image/png itself.
    Write(share / "mime" / "generic-icons", "image/png:image-x-generic\n");
    // Each icon is drawn as large as its folder says, so the size of the result tells which one
    // was used. The list takes its element type from the first entry, the only one that spells out
    // std::pair.
    for (const auto& [side, name] : {std::pair{32, "text-plain"}, {16, "text-plain"}, {32, "image-x-generic"}}) {
      const std::filesystem::path folder =
          share / "icons" / "hicolor" / (std::to_string(side) + "x" + std::to_string(side)) / "mimetypes";
      std::filesystem::create_directories(folder);
      Write(folder / (std::string(name) + ".png"), picture_files::Png(picture_files::Quarters(side, side)));
    }
    setenv("XDG_DATA_HOME", share.c_str(), 1);
    // This folder is not created by the set-up. Leaving the variable unset would bring in the
    // system's default data folders, and the result would depend on the icons installed there.
    setenv("XDG_DATA_DIRS", (fFolder / "none").c_str(), 1);
  }
  void TearDown() override {
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      if (fSaved.count(v)) setenv(v, fSaved[v].c_str(), 1);
      else unsetenv(v);
    }
    ClipboardCommandsTest::TearDown();
  }
  // Values from before the test, by variable name.
  std::map<std::string, std::string> fSaved;
};

TEST_F(DocumentIconTest, ADocumentsIconIsTheThemesIconOfItsTypeAtTheSizeAsked) {
  Write(fFolder / "a document.txt", "text");
  Write(fFolder / "Photo.PNG", "not read: only its name counts");
  Write(fFolder / "notes.zzz", "a type the theme does not know");
  std::filesystem::create_directories(fFolder / "a folder");
  // The theme has no icon of 48, yet the answer measures 48, so the size asked for decides even
  // without a matching file. No size and a size of 0 both give 32. "Photo.PNG" matches *.png
  // despite its capitals, and "missing.txt" fails although its type is known, because the document
  // must exist.
  struct Case {
    const char* name;
    const char* size;  // empty: no size parameter
    const char* ok;
    const char* side;  // width and height; "0" for an empty picture
  } const kCases[] = {
      {"a document.txt", "16", "1", "16"}, {"a document.txt", "", "1", "32"},
      {"a document.txt", "0", "1", "32"},  {"a document.txt", "48", "1", "48"},
      {"Photo.PNG", "", "1", "32"},        {"notes.zzz", "16", "0", "0"},
      {"missing.txt", "", "0", "0"},
  };
  for (const Case& c : kCases) {
    // Without a size the whole parameter is left out, separator included, so the command is called
    // with two parameters and not with an empty third.
    const std::string size = c.size[0] ? std::string(";") + c.size : "";
    // OK is set to 7 just before the icon command, so a 1 or 0 afterwards was written by that
    // command and is not left over from reading the file.
    Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Quoted(fFolder / "a document.txt") + ";p)",
                          "OK:=7", "%GET DOCUMENT ICON%(" + Quoted(fFolder / c.name) + ";p" + size + ")", "got:=OK",
                          "%PICTURE PROPERTIES%(p;w;h;t1;t2;t3)", "bytes:=%PICTURE SIZE%(p)"},
                         {"got", "w", "h", "t1", "t2", "t3", "bytes"});
    EXPECT_EQ(o.error, 0) << c.name;
    EXPECT_EQ(o.values["got"], c.ok) << c.name << " at " << c.size;
    EXPECT_EQ(o.values["w"], c.side) << c.name << " at " << c.size;
    EXPECT_EQ(o.values["h"], c.side) << c.name << " at " << c.size;
    for (const char* t : {"t1", "t2", "t3"}) EXPECT_EQ(o.values[t], "0") << c.name << ": a trailer of zeros";
    // A width of 0 alone would not prove the picture empty, so the failing cases must also have no
    // bytes.
    if (std::string(c.ok) == "0") {
      EXPECT_EQ(o.values["bytes"], "0") << c.name << ": an empty picture";
    }
  }
}

}  // namespace

namespace {

// A text put on the clipboard replaces what it held and is read back; the size of a type counts its
// bytes, a type it lacks answers a negative size, a type text of fewer than four characters 0.
TEST_F(ClipboardCommandsTest, TextsPutOnTheClipboardAreReadBackAndMeasured) {
  // Data of another type go in first, so that the -102 for ABCD later shows they were cleared by
  // the text.
  TbPutScrap(4, TbFourCC("ABCD"), "data");
  // The lines run as one method in table order, so each OK is taken by the line right after its
  // command. A null variable marks a line that only acts and has nothing to check.
  struct Case {
    const char* line;
    const char* variable;
    const char* expected;
    const char* why;
  } cases[] = {
      {"%SET CLIPBOARD TEXT%(\"hello\")", nullptr, nullptr, "the text replaces the clipboard"},
      {"put:=OK", "put", "1", "OK after the text was put"},
      {"text:=%GET CLIPBOARD TEXT%", "text", "hello", "the text read back"},
      {"read:=OK", "read", "1", "OK after a text was read"},
      {"size:=%CLIPBOARD DATA SIZE%(\"TEXT\")", "size", "5", "the text's bytes"},
      {"gone:=%CLIPBOARD DATA SIZE%(\"ABCD\")", "gone", "-102", "the earlier data were cleared"},
      {"short:=%CLIPBOARD DATA SIZE%(\"TEX\")", "short", "0", "a type text of three characters"},
      {"%SET CLIPBOARD TEXT%(\"\")", nullptr, nullptr, "an empty text"},
      {"empty:=%GET CLIPBOARD TEXT%", "empty", "", "nothing to read"},
      {"none:=OK", "none", "0", "OK is 0 for an empty text"},
  };
  std::vector<std::string> lines, variables;
  for (const Case& c : cases) {
    lines.push_back(c.line);
    if (c.variable) variables.push_back(c.variable);
  }
  Outcome o = RunLines(lines, variables);
  ASSERT_EQ(o.error, 0);
  for (const Case& c : cases)
    if (c.variable) EXPECT_EQ(o.values[c.variable], c.expected) << c.line << ": " << c.why;
}

TEST_F(ClipboardCommandsTest, ATextOfMoreThan32000BytesIsNotRead) {
  // One byte above the limit of 32000.
  const std::string big(32001, 'x');
  TbZeroScrap();
  // The text goes in directly and must be accepted; otherwise an OK of 0 below could just mean
  // that the clipboard was empty.
  ASSERT_EQ(TbPutScrap(int32_t(big.size()), kTbScrapText, big.data()), 0);
  Outcome o = RunLines({"t:=%GET CLIPBOARD TEXT%", "ok:=OK", "n:=%LENGTH%(t)"}, {"ok", "n"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ok"], "0");
  // The text is refused as a whole, not cut to 32000 characters.
  EXPECT_EQ(o.values["n"], "0");
}

}  // namespace
