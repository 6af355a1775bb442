// The tokenisers' rules read one case at a time: what a line becomes, what it is written back as, and
// how the byte-text tokeniser reads the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/methods/tests/TokeniserFixture.h"

namespace {

// Runs one-line texts through the editor's tokeniser and, where both should agree, through the
// byte-text one, comparing error, record kinds, written-back text and token bytes. A table of
// cases drives the first test: each line is parsed, written back, then parsed again from that
// output. The other tests cover the writer and its indent answers, and how each tokeniser settles
// a duplicate table name. Where a default table is given, it is People.
struct RuleCase {
  std::string text;
  int16_t error;
  std::vector<uint8_t> kinds;  // the records' kinds, in order
  std::string normal;          // written back ("_" a non-breaking space)
  bool sameAsBytes = true;     // the runtime checks no date or time and reads any numeric word as a real
};

std::vector<uint8_t> KindsOf(const std::vector<TokenRecord>& records) {
  std::vector<uint8_t> out;
  for (const TokenRecord& r : records) out.push_back(r.Kind());
  return out;
}

}  // namespace

class TokenRules : public TokeniserFixture {};

TEST_F(TokenRules, EachLineGivesItsTokensAndReadsBackFromItsNormalText) {
  const RuleCase cases[] = {
      {"vD:=!2024-01-05!", 0, {9, 7, 2}, "vD:=!2024/01/05!"},
      {"vD:=!01x05!", 0, {9, 7, 27}, "vD:=!01x05", false},
      {"vT:=†12:30:05†", 0, {9, 7, 2}, "vT:=†12:30:05†"},
      {"vT:=†12h†", 0, {9, 7, 27}, "vT:=†12h", false},
      {"◊vShared:=1", 0, {35, 7, 2}, "◊vShared:=1"},
      {"vX:=1,5", 0, {9, 7, 2}, ""},
      {"vX:=12ab", 0, {9, 7, 9}, "vX:=12ab", false},
      {"vX:=0xG", 0, {9, 7, 9}, "vX:=0xG", false},
      {"vX:=0x10000", 0, {9, 7, 2}, "vX:=0x00010000"},
      {"vX:=vA±1", 0, {9, 7, 9, 0, 2}, "vX:=vA±1"},
      {"vX:=vA%2~1", 0, {9, 7, 9, 0, 2, 0, 2}, "vX:=vA%2~1"},
      {"vX:=vA*+1*/2", 0, {9, 7, 9, 0, 2, 0, 2}, "vX:=vA*+1*/2"},
      {"vX:=vA&vB|vC", 0, {9, 7, 9, 0, 9, 0, 9}, "vX:=vA_&_vB_|_vC"},
      {"vX:=vA\\2", 0, {9, 7, 9, 0, 2}, "vX:=vA\\2"},
      {"vX:=vA^2", 0, {9, 7, 9, 0, 2}, "vX:=vA^2"},
      {"vX:=vA≤1≥", 0, {9, 7, 9, 33, 2, 34}, "vX:=vA≤1≥"},
      {"vX:=vA>>1", 0, {9, 7, 9, 0, 2}, "vX:=vA_>>_1"},
      {"a b:=c", 0, {9, 7, 9}, "a b:=c"},
      {"vA:=[[People]Age", 0, {9, 7, 27}, "vA:=[[People]Age"},
      {"vA:=[People]Age+[People]Name", 0, {9, 7, 3, 0, 3}, "vA:=[People]Age+[People]Name"},
      {"Else", 0, {17}, "Else "},
      {"`", 0, {23}, "__`"},
      {"${1}:=0", 0, {13, 24, 2, 25, 7, 2}, "${1}:=0"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = Parse(c.text, People());
    EXPECT_EQ(p.error, c.error);
    EXPECT_EQ(KindsOf(p.records), c.kinds);
    // An empty normal text skips only this comparison, as for "vX:=1,5"; reading back is still
    // checked below.
    if (!c.normal.empty()) EXPECT_EQ(p.text, c.normal);
    // Tokens are compared, not text, so a spelling that changes, such as 0x10000 to 0x00010000,
    // must keep its meaning. Unshown turns each "_" into a non-breaking space, so no case can hold
    // a real underscore.
    if (c.error == 0) EXPECT_EQ(Parse(Unshown(p.text), People()).tokens, p.tokens) << p.text;
    if (c.sameAsBytes) EXPECT_EQ(ByteTokens(c.text, kPeople), p.tokens) << "bytes";
  }
}

TEST_F(TokenRules, TheWriterAnswersForEmptyStreamsMissingTablesAndBlockKeywords) {
  CTokens2Text empty(nullptr);
  VSharedUniString text;
  TbHandle stream = NewLineStream();
  empty.Reset(stream);
  empty.GetText(text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(empty.IndentChange(1), 0);
  TbDisposeHandle(stream);
  CParser parser;
  parser.Parse(People(), Uni("Age"), false, nullptr);
  EXPECT_EQ(TextOf(parser.Stream(), nullptr), "") << "a field of the default table without a default table";
  parser.Parse(People(), Uni("Else"), false, nullptr);
  // "Else" ends one block and opens the next, so the same line answers -1 for argument 1 and 1 for
  // argument 0.
  EXPECT_EQ(parser.IndentChange(1), -1);
  EXPECT_EQ(parser.IndentChange(0), 1);
  EXPECT_TRUE(parser.FirstTokenOpensBlock());
}

TEST_F(TokenRules, OfTwoTablesOfOneNameTheEditorTakesTheFirstAndTheRuntimeTheLast) {
  WriteStructureResources({"People", "Cities", "People"});
  // The new names must be loaded before either tokeniser looks one up.
  ReloadStructureProperties();
  const std::vector<TokenRecord> editor = Parse("[People]", People()).records;
  ASSERT_EQ(editor.size(), 1u);
  EXPECT_EQ(editor[0].Word(4), kPeople);
  TbHandle line = ByteLine("[People]", kPeople);
  const std::vector<TokenRecord> bytes = Records(line);
  TbDisposeHandle(line);
  ASSERT_EQ(bytes.size(), 1u);
  EXPECT_EQ(bytes[0].Kind(), 3);
  // kLog serves here only as the number of the last table, which is now called People too.
  EXPECT_EQ(bytes[0].Word(4), kLog);
}
