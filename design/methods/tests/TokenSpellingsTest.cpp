// The spellings the tokenisers accept beside the normal ones, the escapes of text constants in both
// directions, and the character substitution table of the structure's resources.
#include <gtest/gtest.h>

#include "design/methods/tests/TokeniserFixture.h"
#include "tests/TestResourceFiles.h"

namespace {

struct Spelling {
  const char* text;
  const char* normal;  // "_" a non-breaking space
  bool sameAsBytes = true;
};

}  // namespace

class TokenSpellings : public TokeniserFixture {};

TEST_F(TokenSpellings, OtherSpellingsReadAsTheirOperatorsAndAreWrittenNormally) {
  const Spelling cases[] = {
      {"vX:=vA//2", "vX:=vA_>>_2"},
      {"vX:=vA\\\\2", "vX:=vA_<<_2"},
      {"vX:=vA†+1†-2††3", "vX:=vA_?+_1_?-_2_??_3", false},
      {"vP:=»vA", "vP:=->vA"},
      {"vX:=vA^|1", "vX:=vA_^|_1"},
      {"vX:=§", "vX:=§"},
      {"vX:=vA<<>vB", "vX:=vA<◊vB"},  // "<" then the older interprocess mark
      {"<>vI:=<>vJ+1", "◊vI:=◊vJ+1"},
      {"vX:=vA<=vB>=vC", "vX:=vA<=vB>=vC"},
      {"VX := 0X1f", "VX:=0x001F"},
      {"vT:=\"a\\N\\R\\T\"", "vT:=\"a\\n\\r\\t\"", false},
      {"vT:=\"\\'\\?\"", "vT:=\"'?\"", false},
      {"vT:=\"\\q\"", "vT:=\"\\\\q\"", false},
      {"vT:=\"\\x01\\x1F\\x41\"", "vT:=\"\\x01\\x1f\\\\x41\"", false},
      {"vT:=\"\r\"", "vT:=\"\\r\"", false},
      {"‘12;3‘", "‘12;3‘ "},
      {"‘k17000‘", "‘17000;0‘ "},  // without the separator, a plug-in command's
  };
  for (const Spelling& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed first = Parse(c.text, People());
    EXPECT_EQ(first.error, 0);
    EXPECT_EQ(first.text, c.normal);
    EXPECT_EQ(Parse(Unshown(c.normal), People()).tokens, first.tokens) << "the normal text reads back to other tokens";
    if (c.sameAsBytes) EXPECT_EQ(ByteTokens(c.text, kPeople), first.tokens);
  }
}

TEST_F(TokenSpellings, ControlCharactersOfATextAreWrittenAsEscapesThatReadBackToThem) {
  // Stored texts may hold any byte; the editor's text cannot, so they travel as escapes.
  TbHandle line = ByteLine("vT:=\"a\x01\x1f\tb\"");
  const std::string text = TextOf(line, People());
  EXPECT_EQ(text, "vT:=\"a\\x01\\x1f\\tb\"");
  EXPECT_EQ(Parse(text, People()).tokens, Tokens(line));
  TbDisposeHandle(line);
}

TEST_F(TokenSpellings, ALongCommentIsWrittenWithOneLeadIn) {
  const std::string comment(100, 'c');
  Parsed p = Parse("vA:=1`" + comment, People());
  ASSERT_EQ(p.records.size(), 5u);
  EXPECT_EQ(p.records[3].Kind(), 23);
  EXPECT_EQ(p.records[4].Kind(), 23);
  EXPECT_EQ(p.text, "vA:=1__`" + comment);
}

TEST_F(TokenSpellings, TheSubstitutionTableReplacesSequencesBeforeTheyAreRead) {
  // Entries: result, unused, length, the characters. "<>" reads as "#", "?" as the time mark.
  const uint8_t table[] = {'#', 0, 2, '<', '>', 0, 160, 0, 1, '?', 0, 0, 0, 0, 0, 0, 0, 0};
  const int16_t file = CreateOpenResFile(fFolder / "substitution.rsrc");
  ASSERT_NE(file, -1);
  TbHandle resource = NewMemHandle(sizeof table);
  std::memcpy(*resource, table, sizeof table);
  TbAddResource(resource, TbFourCC("Tm2w"), 128, nullptr);
  const struct {
    const char* text;
    int16_t error;
    const char* normal;
  } cases[] = {
      {"vB:=vA<>1", 0, "vB:=vA#1"},
      {"vT:=?12:30:05?", 0, "vT:=†12:30:05†"},
      {"vX:=vA??1", 0, "vX:=vA_??_1"},  // a "?" before "?", "+" or "-" is never replaced
      {"vX:=vA?+1", 0, "vX:=vA_?+_1"},
      {"vB:=vA<1", 0, "vB:=vA<1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = Parse(c.text, People());
    EXPECT_EQ(p.error, c.error);
    EXPECT_EQ(p.text, c.normal);
  }
  TbCloseResFile(file);
  Parsed without = Parse("vB:=vA<>vC", People());
  EXPECT_EQ(without.text, "vB:=vA◊vC") << "the program's own table reads \"<>\" as the interprocess mark";
  EXPECT_EQ(Parse("vT:=?", People()).error, 1);
}
