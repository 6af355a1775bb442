// The picture library of the structure in a method: pictures written, listed, read by number and
// by name, replaced and removed.
#include <gtest/gtest.h>

#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/commands/tests/PictureFiles.h"

namespace {

using document_files::Quoted;
using document_files::Write;

// The server refuses the commands that change the library: the methods run as a client's do.
class PictureLibraryCommandsTest : public CommandFixture {
 protected:
  // The flag is cleared after the base's set-up and set again before the base's tear-down, in
  // mirror order. It belongs to the program and not to the test, so leaving it cleared would
  // affect tests that run later.
  void SetUp() override {
    CommandFixture::SetUp();
    SetProgramIsServer(false);
  }
  void TearDown() override {
    SetProgramIsServer(true);
    CommandFixture::TearDown();
  }
};

TEST_F(PictureLibraryCommandsTest, PicturesAreStoredListedReadAndRemoved) {
  // The two sizes share no width or height, so the properties read later tell which picture an
  // entry holds.
  Write(fFolder / "wide.png", picture_files::Png(picture_files::Quarters(12, 6)));
  Write(fFolder / "tall.png", picture_files::Png(picture_files::Quarters(4, 9)));
  // Stored under 40 letters and looked up by 30 of them plus "xyz", the name is still found:
  // characters past the 30th do not count.
  const std::string longName(40, 'n');
  // The list keeps the order of storing, 7 before 3, and names match whatever their case. Storing
  // 7 again replaces the entry, so removing it leaves one picture. Removing number 99, which is
  // not there, sets OK to 0 without an error.
  Outcome o = RunLines(
      {"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Quoted(fFolder / "wide.png") + ";p)",
       "%SET PICTURE TO LIBRARY%(p;7;\"Wide one\")", "first:=OK", "%READ PICTURE FILE%(" + Quoted(fFolder / "tall.png") + ";p)",
       "%SET PICTURE TO LIBRARY%(p;3;\"" + longName + "\")", "%DECLARE LONG ARRAY%(numbers;0)",
       "%PICTURE LIBRARY LIST%(numbers;names)", "count:=%ARRAY SIZE%(numbers)", "n1:=numbers{1}", "name1:=names{1}",
       "n2:=numbers{2}", "%GET PICTURE FROM LIBRARY%(\"wide ONE\";q)", "byName:=OK", "%PICTURE PROPERTIES%(q;w;h)",
       "%GET PICTURE FROM LIBRARY%(3;r)", "%PICTURE PROPERTIES%(r;w3;h3)",
       "%GET PICTURE FROM LIBRARY%(\"" + std::string(30, 'n') + "xyz\";s)", "thirty:=OK",
       "%SET PICTURE TO LIBRARY%(p;7;\"Now tall\")", "%GET PICTURE FROM LIBRARY%(7;t)", "%PICTURE PROPERTIES%(t;w7;h7)",
       "%REMOVE PICTURE FROM LIBRARY%(\"now tall\")", "removed:=OK", "%GET PICTURE FROM LIBRARY%(7;u)", "gone:=OK",
       "%PICTURE LIBRARY LIST%(numbers;names)", "left:=%ARRAY SIZE%(numbers)", "%REMOVE PICTURE FROM LIBRARY%(99)",
       "none:=OK"},
      {"first", "count", "n1", "name1", "n2", "byName", "w", "h", "w3", "h3", "thirty", "w7", "h7", "removed", "gone",
       "left", "none"});
  EXPECT_EQ(o.error, 0);
  const std::pair<const char*, const char*> kExpected[] = {
      {"first", "1"}, {"count", "2"}, {"n1", "7"},   {"name1", "Wide one"}, {"n2", "3"},      {"byName", "1"},
      {"w", "12"},    {"h", "6"},     {"w3", "4"},   {"h3", "9"},           {"thirty", "1"},  {"w7", "4"},
      {"h7", "9"},    {"removed", "1"}, {"gone", "0"}, {"left", "1"},        {"none", "0"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

}  // namespace
