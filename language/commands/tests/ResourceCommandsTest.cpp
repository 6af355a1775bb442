// Resource files opened by a method and the typed resources read and written in them: texts,
// strings, string lists (also damaged ones), pictures, any type through blobs, names, attributes,
// listing and deletion; which file a look-up searches; what a closed file kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "language/commands/ResourceCommands.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/commands/tests/PictureFiles.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/ColorIconBuilder.h"

namespace {

using document_files::Quoted;
using document_files::Write;

// Each test runs a short method in the command language through RunLines and compares the
// variables it names, returned as text, with expected values. The files live in the fixture's
// folder, and scripts reach them by the quoted paths that Doc makes. Most scripts write resources
// and read them back through the same commands, some after closing and reopening the file. Two
// tests also go round the language, one through native resource calls and one by decoding an
// exported picture. Scripts may end with files still open, so the teardown closes them.
class ResourceCommandsTest : public CommandFixture {
 protected:
  // The files are closed before the base fixture goes. One left open could still be searched by
  // the next test, since a look-up without a file parameter goes through the whole chain.
  void TearDown() override {
    CloseLanguageResourceFiles();
    CommandFixture::TearDown();
  }
  // The result already carries its quotes, so it is pasted into a script line as it is; native
  // calls take fFolder / name instead.
  std::string Doc(const std::string& name) { return Quoted(fFolder / name); }
};

// Everything is written before the file is closed and read after it is reopened, so the values
// must have survived in the file. The deletion comes last because the listings before it still
// need the DATA resource.
TEST_F(ResourceCommandsTest, TypedResourcesAreWrittenReadListedAndKeptByTheFile) {
  // Unequal sides, 10 by 6, make a swap of width and height show.
  Write(fFolder / "in.png", picture_files::Png(picture_files::Quarters(10, 6)));
  // The empty second element must keep its place in the string list: the count stays 3 and item 3
  // is still "third". Indexes 0 and 4 lie just outside 1 to 3 and read as empty. Each OK is copied
  // into a variable at once, before a later command can change it.
  Outcome o = RunLines(
      {"r:=%CREATE RESOURCE FILE%(" + Doc("my resources.rsr") + ")", "created:=OK",
       "%SET TEXT RESOURCE%(128;\"a longer text than a string may hold\")", "%SET STRING RESOURCE%(129;\"one string\")",
       "%DECLARE TEXT ARRAY%(a;3)", "a{1}:=\"first\"", "a{2}:=\"\"", "a{3}:=\"third\"", "%ARRAY TO STRING LIST%(a;130)",
       "%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc("in.png") + ";p)", "%SET PICTURE RESOURCE%(131;p)",
       "%DECLARE BLOB%(b)", "%TEXT TO BLOB%(\"raw bytes\";b;3)", "%SET RESOURCE%(\"DATA\";5;b)",
       "%SET RESOURCE NAME%(\"DATA\";5;\"the data\")", "%SET RESOURCE PROPERTIES%(\"DATA\";5;4)",
       "%CLOSE RESOURCE FILE%(r)", "r:=%OPEN RESOURCE FILE%(" + Doc("my resources.rsr") + ")", "opened:=OK",
       "text:=%GET TEXT RESOURCE%(128)", "string:=%GET STRING RESOURCE%(129)", "item:=%GET INDEXED STRING%(130;3)",
       "item0:=%GET INDEXED STRING%(130;0)", "item4:=%GET INDEXED STRING%(130;4)", "%STRING LIST TO ARRAY%(130;back)",
       "count:=%ARRAY SIZE%(back)", "last:=back{3}", "%GET PICTURE RESOURCE%(131;q)",
       "%PICTURE PROPERTIES%(q;w;h)", "%GET RESOURCE%(\"DATA\";5;c)", "data:=%BLOB TO TEXT%(c;3)",
       "name:=%GET RESOURCE NAME%(\"DATA\";5)", "attributes:=%GET RESOURCE PROPERTIES%(\"DATA\";5)",
       "%RESOURCE TYPE LIST%(types;r)", "typeCount:=%ARRAY SIZE%(types)", "%DECLARE LONG ARRAY%(ids;0)",
       "%RESOURCE LIST%(\"DATA\";ids;names;r)", "id:=ids{1}", "listedName:=names{1}", "%DELETE RESOURCE%(\"DATA\";5)",
       "deleted:=OK", "%DELETE RESOURCE%(\"DAT\";5)", "shortType:=OK", "gone:=%GET RESOURCE NAME%(\"DATA\";5)",
       "goneOK:=OK"},
      {"created", "opened", "text", "string", "item", "item0", "item4", "count", "last", "w", "h", "data", "name",
       "attributes", "typeCount", "id", "listedName", "deleted", "shortType", "gone", "goneOK"});
  // An index out of range, a three-letter type and a name asked of a deleted resource are all run
  // above, and none may raise a runtime error; they answer with an empty value or with OK at 0.
  EXPECT_EQ(o.error, 0);
  // The typeCount of 5 is one each for the text, the string, the string list, the picture and
  // DATA.
  const std::pair<const char*, const char*> kExpected[] = {
      {"created", "1"}, {"opened", "1"}, {"text", "a longer text than a string may hold"}, {"string", "one string"},
      {"item", "third"}, {"item0", ""}, {"item4", ""}, {"count", "3"}, {"last", "third"}, {"w", "10"}, {"h", "6"},
      {"data", "raw bytes"}, {"name", "the data"}, {"attributes", "4"}, {"typeCount", "5"}, {"id", "5"},
      {"listedName", "the data"}, {"deleted", "1"}, {"shortType", "0"}, {"gone", ""}, {"goneOK", "0"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

TEST_F(ResourceCommandsTest, AFileParameterSearchesThatFileAloneAndTheLastOpenedLeadsTheChain) {
  // A write without a file parameter goes to the file opened last, so 128 lands in one.rsr and 200
  // in two.rsr. The plain look-up of 128 then misses in two.rsr and goes on to one.rsr.
  Outcome o = RunLines({"one:=%CREATE RESOURCE FILE%(" + Doc("one.rsr") + ")", "%SET STRING RESOURCE%(128;\"from one\")",
                        "two:=%CREATE RESOURCE FILE%(" + Doc("two.rsr") + ")", "%SET STRING RESOURCE%(200;\"only two\")",
                        "plain:=%GET STRING RESOURCE%(128)", "inTwo:=%GET STRING RESOURCE%(128;two)", "inTwoOK:=OK",
                        "inOne:=%GET STRING RESOURCE%(128;one)", "other:=%GET STRING RESOURCE%(128;12345)"},
                       {"plain", "inTwo", "inTwoOK", "inOne", "other"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["plain"], "from one") << "the chain reaches the files opened before";
  EXPECT_EQ(o.values["inTwo"], "") << "only the file named is searched";
  EXPECT_EQ(o.values["inTwoOK"], "0");
  EXPECT_EQ(o.values["inOne"], "from one");
  EXPECT_EQ(o.values["other"], "from one") << "a number that is no method's file leaves the chain";
}

// Creating over an existing file starts it anew; a file the program held open before the method
// opened it is written by the close, and stays open.
TEST_F(ResourceCommandsTest, CreatingOverAFileStartsAnewAndAFileOpenBeforeStaysOpen) {
  // The last look-up names r, so an "old" string could come only from the file just created again.
  Outcome first = RunLines({"r:=%CREATE RESOURCE FILE%(" + Doc("again.rsr") + ")",
                            "%SET STRING RESOURCE%(128;\"old\")", "%CLOSE RESOURCE FILE%(r)",
                            "r:=%CREATE RESOURCE FILE%(" + Doc("again.rsr") + ")", "created:=OK",
                            "old:=%GET STRING RESOURCE%(128;r)", "%CLOSE RESOURCE FILE%(r)"},
                           {"created", "old"});
  EXPECT_EQ(first.error, 0);
  EXPECT_EQ(first.values["created"], "1");
  EXPECT_EQ(first.values["old"], "") << "the old file was deleted";

  TbFileSpec spec{};
  ASSERT_EQ(TbPathToFileSpec((fFolder / "again.rsr").c_str(), &spec), 0);
  // Opening a resource file makes it the current one, so the previous one is noted here and put
  // back after each native open.
  const int16_t saved = TbCurResFile();
  const int16_t held = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_GT(held, 0);
  TbUseResFile(saved);
  Outcome second = RunLines({"r:=%OPEN RESOURCE FILE%(" + Doc("again.rsr") + ")",
                             "%SET STRING RESOURCE%(129;\"kept\")", "%CLOSE RESOURCE FILE%(r)"},
                            {});
  EXPECT_EQ(second.error, 0);
  int16_t found = 0;
  EXPECT_TRUE(TbFindOpenResFile(&spec, &found)) << "still open after the method's close";
  // The same reference number shows that this is the opening made above, not a second one.
  EXPECT_EQ(found, held);
  // Closing the held file first makes the next open read the file itself rather than a resource
  // map still in memory.
  TbCloseResFile(held);
  TbUseResFile(saved);
  const int16_t reopened = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  ASSERT_GT(reopened, 0);
  // A string resource is a length byte and up to 255 characters, hence 256 bytes. Zeroed, the
  // buffer gives an empty string if the resource is absent, and the comparison fails cleanly.
  unsigned char text[256] = {0};
  // This call searches the current file alone, which is the one just reopened.
  if (TbHandle h = TbGet1Resource(TbFourCC("STR "), 129)) {
    std::memcpy(text, *h, size_t(std::min<int32_t>(TbGetHandleSize(h), 256)));
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "kept") << "written by the close";
  TbCloseResFile(reopened);
  TbUseResFile(saved);
}

TEST_F(ResourceCommandsTest, ADamagedStringListIsReadNoFurtherThanItsBytes) {
  // Count 5 (host order), one whole item, then an item whose length byte claims 250 of the one left.
  Outcome o = RunLines({"r:=%CREATE RESOURCE FILE%(" + Doc("bad.rsr") + ")", "%DECLARE BLOB%(b)",
                        "%INTEGER TO BLOB%(5;b;0;*)", "%TEXT TO BLOB%(\"abc\";b;1;*)", "%INTEGER TO BLOB%(250;b;0;*)",
                        "%SET RESOURCE%(\"STR#\";7;b)", "first:=%GET INDEXED STRING%(7;1)",
                        "second:=%GET INDEXED STRING%(7;2)", "third:=%GET INDEXED STRING%(7;3)", "thirdOK:=OK",
                        "%STRING LIST TO ARRAY%(7;items)", "count:=%ARRAY SIZE%(items)"},
                       {"first", "second", "third", "thirdOK", "count"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["first"], "abc");
  // The integer 250 is stored as bytes FA 00 on a little-endian host: FA serves as the length and
  // the single 00 is all that remains. The expected string is built by count because a "" literal
  // would have length 0.
  EXPECT_EQ(o.values["second"], std::string(1, '\0')) << "250 claimed, one byte left";
  EXPECT_EQ(o.values["thirdOK"], "0");
  // The array stops where the bytes do, at two items, although the header says 5.
  EXPECT_EQ(o.values["count"], "2");
}

// A 4 x 3 colour icon, red with a blue top-left pixel, its last column outside the mask, read from a
// resource file the method made and drawn over white as a picture.
TEST_F(ResourceCommandsTest, AColourIconIsReadAsAPictureOfItsSize) {
  // Colours are numbered in the order they are added: 0 white, 1 red, 2 blue. Fill lays red
  // everywhere before single pixels are changed, so the order of these calls matters.
  ColorIconBuilder icon(4, 3);
  icon.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0xFFFF, 0, 0).Color(0, 0, 0xFFFF).Fill(1).Pixel(0, 0, 2);
  for (int y = 0; y < 3; ++y) icon.Mask(3, y, false).Image(3, y, false).Pixel(3, y, 0);
  const std::vector<uint8_t> bytes = icon.FileBytes();
  Write(fFolder / "icon.bin", std::string(bytes.begin(), bytes.end()));
  // The icon reaches the resource as raw bytes, through a document and a blob. Icon 501 is asked
  // for last, after OK for 500 has been saved in "read".
  Outcome o = RunLines({"r:=%CREATE RESOURCE FILE%(" + Doc("icons.rsr") + ")", "%DOCUMENT TO BLOB%(" + Doc("icon.bin") + ";b)",
                        "%SET RESOURCE%(\"cicn\";500;b)", "%CLOSE RESOURCE FILE%(r)",
                        "r:=%OPEN RESOURCE FILE%(" + Doc("icons.rsr") + ")", "%DECLARE PICTURE%(p)",
                        "%GET ICON RESOURCE%(500;p;r)", "read:=OK", "%PICTURE PROPERTIES%(p;w;h)",
                        "%WRITE PICTURE FILE%(" + Doc("icon.png") + ";p;\"PNGf\")", "%GET ICON RESOURCE%(501;q)",
                        "missing:=OK"},
                       {"read", "w", "h", "missing"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["read"], "1");
  EXPECT_EQ(o.values["w"], "4");
  EXPECT_EQ(o.values["h"], "3");
  EXPECT_EQ(o.values["missing"], "0") << "no icon of that number";
  const picture_files::Image drawn = picture_files::ReadPng(document_files::Contents(fFolder / "icon.png"));
  // The size is asserted first because the pixel indexes below rely on it: with a width of 4,
  // indexes 0, 1 and 3 are columns of the top row.
  ASSERT_EQ(drawn.width, 4);
  ASSERT_EQ(drawn.height, 3);
  EXPECT_EQ(drawn.pixels[0], 0x0000FFu) << "the blue pixel";
  EXPECT_EQ(drawn.pixels[1], 0xFF0000u) << "red";
  EXPECT_EQ(drawn.pixels[3], 0xFFFFFFu) << "outside the mask: white";
}

}  // namespace
