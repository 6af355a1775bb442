// Texts between the Macintosh set and the Windows code page, directly and from a method; the small
// utility commands beside them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "language/commands/CharacterSetCommands.h"
#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

// A text can grow on this way: a return becomes two bytes and 0xC9 three, hence room for three
// times the size. The count answered says how much of it was used.
std::string MacToAnsi(const std::string& s) {
  std::vector<uint8_t> out(s.size() * 3);
  const int32_t n = MacToAnsiText(reinterpret_cast<const uint8_t*>(s.data()), out.data(), int32_t(s.size()));
  return std::string(out.begin(), out.begin() + n);
}

// Source and destination are the same bytes, which works because a text does not grow in this
// direction: a return and line feed shrink to one return. The parameter is a copy, so the caller's
// text stays as it was.
std::string AnsiToMac(std::string s) {
  auto* bytes = reinterpret_cast<uint8_t*>(s.data());
  s.resize(size_t(AnsiToMacText(bytes, bytes, int32_t(s.size()))));
  return s;
}

// 0xC9 is left out because it becomes three points, which do not come back as one character. The
// other 127 must give 127 different bytes, or the way back could not tell them apart.
TEST(CharacterSetConversion, TheTableIsAPermutationAndTextsGoThereAndBack) {
  std::string high;
  for (int c = 128; c < 256; ++c)
    if (c != 0xC9) high += char(c);
  const std::string converted = MacToAnsi(high);
  ASSERT_EQ(converted.size(), high.size());
  EXPECT_EQ(std::set<char>(converted.begin(), converted.end()).size(), high.size()) << "no two characters meet";
  EXPECT_EQ(AnsiToMac(converted), high);
  // The last row holds the not-equal sign and the caron, which the Windows Western code page
  // lacks. They are lodged on the codes of two signs the Macintosh set lacks, so that they too can
  // come back.
  struct Case {
    std::string mac, ansi;
  } const kCases[] = {
      {"\r", "\r\n"},
      {"a\xC9z", "a...z"},
      {std::string("\x80\x8E\xA5\xDB", 4), std::string("\xC4\xE9\x95\x80", 4)},
      {std::string("zero\0kept", 9), std::string("zero\0kept", 9)},
      {"\xAD\xFF", "\xA4\xB9"},
  };
  for (const Case& c : kCases) EXPECT_EQ(MacToAnsi(c.mac), c.ansi) << c.mac;
  // The line feed is dropped even without a return before it, so the closing one leaves nothing.
  EXPECT_EQ(AnsiToMac("one\r\ntwo\n"), "one\rtwo");
  EXPECT_EQ(AnsiToMac("..."), "...") << "three points stay three points";
}

using CharacterSetCommandsTest = CommandFixture;

// OK is copied right after the layer string is asked for, before another command can change it.
// The clocks differ from run to run, so their answers are only bounded.
TEST_F(CharacterSetCommandsTest, MethodsConvertTextsAndAskTheClocksAndTheLayer) {
  Outcome o = RunLines({"win:=%MAC TO WIN%(\"a\xC9\")", "mac:=%WIN TO MAC%(\"b\xE9\")", "root:=%SQUARE ROOT%(16)",
                        "none:=%LAYER STRING%(0)", "noneOK:=OK", "t1:=%TICKCOUNT%", "m1:=%MILLISECONDS%",
                        "unknown:=%FONT NUMBER%(\"no such font at all\")"},
                       {"win", "mac", "root", "none", "noneOK", "t1", "m1", "unknown"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["win"], "a...");
  EXPECT_EQ(o.values["mac"], "b\x8E");
  EXPECT_EQ(o.values["root"], "4");
  EXPECT_EQ(o.values["none"], "");
  EXPECT_EQ(o.values["noneOK"], "0");
  EXPECT_GE(std::stol(o.values["t1"]), 0);
  EXPECT_NE(o.values["m1"], "0");
  EXPECT_EQ(o.values["unknown"], "0");
}

// The stale array checks that the list replaces the elements and the size. ordered starts at 1,
// which $i never is, and ends as the last element that does not come strictly after its neighbour,
// so equal names count as well. Searching again from geneva+1 must find nothing.
TEST_F(CharacterSetCommandsTest, TheFontListHoldsTheLayersFontsInMenuOrder) {
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(fonts;3)", "fonts{1}:=\"stale\"", "%FONT LIST%(fonts)", "n:=%ARRAY SIZE%(fonts)",
                        "ordered:=1", "For($i;2;n)", "If(fonts{$i-1}>=fonts{$i})", "ordered:=$i", "End if", "End for",
                        "first:=fonts{1}", "last:=fonts{n}", "chicago:=%FIND IN ARRAY%(fonts;\"Chicago\")",
                        "times:=%FIND IN ARRAY%(fonts;\"Times New Roman\")", "geneva:=%FIND IN ARRAY%(fonts;\"Geneva\")",
                        "again:=%FIND IN ARRAY%(fonts;\"Geneva\";geneva+1)"},
                       {"n", "ordered", "first", "last", "chicago", "times", "geneva", "again"});
  EXPECT_EQ(o.error, 0);
  // The names come as Pascal strings: the length in byte 0 and the characters from byte 1, so 256
  // bytes hold the longest.
  unsigned char first[256], last[256];
  TbGetIndexedFontName(1, first);
  TbGetIndexedFontName(TbCountFonts(), last);
  EXPECT_EQ(o.values["n"], std::to_string(TbCountFonts()));
  EXPECT_EQ(o.values["ordered"], "1") << "out of order at this element";
  EXPECT_EQ(o.values["first"], std::string(reinterpret_cast<const char*>(first + 1), first[0]));
  EXPECT_EQ(o.values["last"], std::string(reinterpret_cast<const char*>(last + 1), last[0]));
  for (const char* found : {"chicago", "times", "geneva"}) EXPECT_GT(std::stol(o.values[found]), 0) << found;
  EXPECT_EQ(o.values["again"], "-1") << "a name listed twice";
}

TEST_F(CharacterSetCommandsTest, TextsGoToAndFromTheWebCharacterSet) {
  struct Case {
    std::string mac, web;
  } const kCases[] = {
      {"plain text", "plain text"},
      {"caf\x8E \x80", "caf\xE9 \xC4"},
      {"", ""},
  };
  // from is read from the expected bytes, not from web, so an error in one direction cannot be
  // hidden by the same error in the other.
  for (const Case& c : kCases) {
    Outcome o = RunLines({"web:=%TEXT TO WEB SET%(\"" + c.mac + "\")", "back:=%TEXT FROM WEB SET%(web)", "from:=%TEXT FROM WEB SET%(\"" + c.web + "\")"},
                         {"web", "back", "from"});
    EXPECT_EQ(o.error, 0) << c.mac;
    EXPECT_EQ(o.values["web"], c.web) << c.mac;
    EXPECT_EQ(o.values["back"], c.mac) << c.mac;
    EXPECT_EQ(o.values["from"], c.mac) << c.web;
  }
}

}  // namespace
