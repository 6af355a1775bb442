// Lines of text through the editor's tokeniser and back: each line's normalised text is the one
// expected and reads back to the same tokens; the byte-text tokeniser gives the same tokens.
#include <gtest/gtest.h>

#include "design/methods/tests/TokeniserFixture.h"

namespace {

struct Case {
  const char* text;
  const char* normal;
  bool sameAsBytes = true;  // the byte-text tokeniser reads it alike (no escapes in texts)
};

const Case kCases[] = {
    // Assignments, variables and parameters.
    {"vA:=vB+1", "vA:=vB+1"},
    {"vA := vB + 1", "vA:=vB+1"},
    {"$total:=$1+$2+${3}", "$total:=$1+$2+${3}"},
    {"◊vShared:=$0", "◊vShared:=$0"},
    {"vP:=->vA", "vP:=->vA"},
    {"vName with spaces:=1", "vName with spaces:=1"},
    // Commands with parameters, in any case.
    {"vL:=length(\"abc\")", "vL:=LENGTH(\"abc\")"},
    {"vS:=Substring(vT;2;3)", "vS:=SUBSTRING(vT;2;3)"},
    {"vU:=UPPERCASE(SUBSTRING(vT;1;1))+LOWERCASE(vT)", "vU:=UPPERCASE(SUBSTRING(vT;1;1))+LOWERCASE(vT)"},
    // Every operator, with the precedence the parentheses give.
    {"vX:=1+2-3*4/5^2", "vX:=1+2-3*4/5^2"},
    {"vX:=(1+2)*(3-4)", "vX:=(1+2)*(3-4)"},
    {"vB:=(vA<1)&(vA>2)|(vA=3)", "vB:=(vA<1)_&_(vA>2)_|_(vA=3)"},
    {"vB:=(vA#1) & (vA<=2) | (vA>=3)", "vB:=(vA#1)_&_(vA<=2)_|_(vA>=3)"},
    {"vX:=vA\\2+vA%3", "vX:=vA\\2+vA%3"},
    {"vX:=(vA ^| 3) << 2 >> 1", "vX:=(vA_^|_3)_<<_2_>>_1"},
    {"vX:=vA ?+ 1 ?- 2 ?? 3", "vX:=vA_?+_1_?-_2_??_3"},
    {"vX:=vA*+vB*/vC", "vX:=vA*+vB*/vC"},
    {"vX:=vA±vB~vC", "vX:=vA±vB~vC"},
    {"vX:=vT≤2≥", "vX:=vT≤2≥"},
    // Fields of the default table, of other tables, of subtables; tables.
    {"age*2", "Age*2"},
    {"[people]name:=\"x\"", "[People]Name:=\"x\""},
    {"[Cities]Population>1000", "[Cities]Population>1000"},
    {"[People]Kids'KidName", "[People]Kids'KidName"},
    {"Kids'KidAge+1", "Kids'KidAge+1"},
    {"vCount:=[People]", "vCount:=[People]"},
    // Constants: reals, hexadecimal longs, texts with escapes, dates, times, named constants.
    {"vR:=1.5*2.25", "vR:=1.5*2.25"},
    {"vH:=0x1f+0x10000", "vH:=0x001F+0x00010000"},
    {"vT:=\"a\\\"b\\n\\t\\\\c\"", "vT:=\"a\\\"b\\n\\t\\\\c\"", false},
    {"vT:=\"\"", "vT:=\"\""},
    {"vTime:=†12:30:05†", "vTime:=†12:30:05†"},
    {"vK:=‘k17000;3‘", "vK:=‘k17000;3‘ "},
    // Comments.
    {"`a comment", "__`a comment"},
    {"vA:=1 `and a comment", "vA:=1__`and a comment"},
    // Control-flow lines.
    {"If ($x=1)", "If ($x=1)"},
    {"  else", "Else "},
    {"End if", "End if "},
    {"while (vI<10)", "While (vI<10)"},
    {"End while", "End while "},
    {"Case of", "Case of "},
    {": (vA=1)", ": (vA=1)"},
    {"End case", "End case "},
    {"For ($i;1;10)", "For ($i;1;10)"},
    {"End for", "End for "},
    {"Repeat", "Repeat "},
    {"Until (vA>3)", "Until (vA>3)"},
    // Unknown words keep their text.
    {"[Nowhere]Name:=1", "[Nowhere]Name:=1"},
};

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char b[4];
  for (uint8_t c : bytes) {
    std::snprintf(b, sizeof b, "%02x ", c);
    out += b;
  }
  return out;
}

}  // namespace

class RoundTrip : public TokeniserFixture {};

TEST_F(RoundTrip, EachLineIsWrittenBackNormalisedAndReadsBackToTheSameTokens) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Parsed first = Parse(c.text, People());
    EXPECT_EQ(first.error, 0);
    EXPECT_EQ(first.text, c.normal);
    Parsed again = Parse(Unshown(c.normal), People());
    EXPECT_EQ(Hex(again.tokens), Hex(first.tokens)) << "the written text reads back to other tokens";
    EXPECT_EQ(again.text, c.normal);
  }
}

TEST_F(RoundTrip, TheByteTextTokeniserGivesTheEditorsTokens) {
  for (const Case& c : kCases) {
    if (!c.sameAsBytes) continue;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Hex(ByteTokens(c.text, kPeople)), Hex(Parse(c.text, People()).tokens));
  }
}

TEST_F(RoundTrip, ADateIsWrittenInTheLanguagesStyleAndReadsBackToTheSameDate) {
  Parsed p = Parse("vD:=!12/03/2024!", People());
  ASSERT_EQ(p.records.size(), 3u);
  const TokenRecord& date = p.records[2];
  ASSERT_EQ(date.Kind(), 2);
  ASSERT_EQ(date.bytes[2], 4);
  Parsed again = Parse(p.text, People());
  EXPECT_EQ(Hex(again.tokens), Hex(p.tokens)) << p.text;
  EXPECT_EQ(date.Word(8), 2024);
}

TEST_F(RoundTrip, FieldsOfTheDefaultTableKeepItsNumberWhenAsked) {
  CParser parser;
  parser.SetStoreTableNumber(true);
  parser.Parse(People(), Uni("Age"), false, nullptr);
  std::vector<TokenRecord> r = Records(parser.Stream());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Word(4), kPeople);
  EXPECT_EQ(TextOf(parser.Stream(), People()), "[People]Age");
  TbHandle bytes = ByteLine("Age", kPeople, false);
  EXPECT_EQ(Records(bytes)[0].Word(4), kPeople);
  TbDisposeHandle(bytes);
}
