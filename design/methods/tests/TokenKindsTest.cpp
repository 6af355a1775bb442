// The tokens the editor's tokeniser makes of the edge cases, its errors, the refusals of a command
// filter, the runtime's byte-text rules where they differ, and malformed texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "design/methods/CodeNames.h"
#include "design/methods/LineCheck.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/ACommandEnabler.h"
#include "language/core/MethodLookup.h"

namespace {

// The kinds of the records, each with the value that matters: a name or text, a number, an
// operator code, a constant's kind; as "kind:value" separated by spaces.
std::string KindsOf(const std::vector<TokenRecord>& records) {
  std::string out;
  for (const TokenRecord& r : records) {
    // The separator goes before every record but the first, so a line without tokens gives an
    // empty string.
    if (!out.empty()) out += ' ';
    out += std::to_string(r.Kind());
    switch (r.Kind()) {
      case 0: out += ":" + std::to_string(r.bytes[2]); break;
      case 1:
      // The number is signed: the indirect parameter ${1} stores -1 and prints as 13:-1, followed
      // by the tokens of its braces and index.
      case 13: out += ":" + std::to_string(r.Word(2)); break;
      case 2:
        out += ":c" + std::to_string(r.bytes[2]);
        if (r.bytes[2] == 9) out += "=" + std::to_string(r.Long(4));
        // For a text constant only the length byte is printed, so "t" gives 2:c0/1 and the
        // characters themselves are not compared.
        if (r.bytes[2] == 0) out += "/" + std::to_string(r.bytes[4]);
        break;
      case 3:
        // The table comes first, though it is stored after the field, then one number for each
        // step into a subtable. [People]Kids'KidAge prints as 3:1.6.2: table 1, field 6, subfield
        // 2. A table alone has field 0, and a field of the default table has table 0.
        out += ":" + std::to_string(r.Word(4)) + "." + std::to_string(r.Word(2));
        for (int16_t i = 0; i < r.Word(6); ++i) out += "." + std::to_string(r.Word(8 + 2 * i));
        break;
      case 9:
      case 11:
      case 26:
      // These kinds keep the length in byte 2 and the characters from byte 3; kinds 23 and 27
      // below keep them two bytes further on.
      case 35: out += ":" + std::string(reinterpret_cast<const char*>(r.bytes + 3), r.bytes[2]); break;
      case 23:
      case 27: out += ":" + std::string(reinterpret_cast<const char*>(r.bytes + 5), r.bytes[4]); break;
      // The other kinds print as their number alone, such as 7 for the assignment.
      default: break;
    }
  }
  return out;
}

struct KindCase {
  std::string text;
  // An unknown word is not an error by itself: [Nope]Name gives a token of kind 27 with error 0,
  // while [People without its closing bracket gives the same kind with error 2.
  int16_t error;
  std::string tokens;
};

}  // namespace

class TokenKinds : public TokeniserFixture {};

TEST_F(TokenKinds, EdgeCasesGiveTheirTokens) {
  // One character more than a name may have, so the whole word becomes an unknown one with error
  // 3.
  const std::string longName(32, 'v');
  // The order in which marks are tried shows in "<<>": it is read as "<" and the interprocess mark
  // "<>", not as the shift "<<" followed by ">". An interprocess mark with no name after it still
  // gives a token, with an empty name.
  const KindCase cases[] = {
      {"", 0, ""},
      {"$", 0, "13:0"},
      {"${1}", 0, "13:-1 24 2:c1 25"},
      {"$12", 0, "13:12"},
      {"$a", 0, "26:a"},
      {"a:=b", 0, "9:a 7 9:b"},
      {"a:b", 0, "9:a:b"},
      {"0x1F", 0, "2:c9=31"},
      {"1.5", 0, "2:c1"},
      {"1e+5", 0, "9:1e+5"},
      {"??", 0, "0:24"},
      {"?", 1, ""},
      {"a?b", 1, "9:a 9:b"},
      {"<<>", 0, "0:4 35:"},
      {"<>a", 0, "35:a"},
      {"a<<>b", 0, "9:a 0:4 35:b"},
      {"<>a b:=<>", 0, "35:a b 7 35:"},
      {"[People]", 0, "3:1.0"},
      {"[People]Kids'KidAge", 0, "3:1.6.2"},
      {"[People]Kids", 0, "3:1.6"},
      {"[People]Kids'Nope", 0, "27:[People]Kids'Nope"},
      {"a[b]", 2, "27:a[b]"},
      {"[People", 2, "27:[People"},
      {"[Nope]Name", 0, "27:[Nope]Name"},
      {"[People]Nope", 0, "27:[People]Nope"},
      {longName, 3, "27:" + longName},
      {"If", 0, "16"},
      {"a\t:=\tb", 0, "9:a 7 9:b"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = Parse(c.text, People());
    EXPECT_EQ(p.error, c.error);
    EXPECT_EQ(KindsOf(p.records), c.tokens);
  }
}

// Every character that makes a token of its own or starts one, read by both tokenisers: the editor's
// from the line's text, the runtime's from its bytes; "bytes" only where the runtime reads otherwise.
TEST_F(TokenKinds, EachCharacterClassGivesItsTokenInBothTokenisers) {
  struct ClassCase {
    std::string text;
    std::string tokens;
    std::string bytes;  // empty: the same as tokens
  };
  // Several spellings share one code: ">>" and "//" are both 20, "<<" and the doubled backslash
  // both 21, and the dagger can replace the question mark in the bit operators. Only the last two
  // rows differ by tokeniser: a lone "?" gives the editor no token but the runtime operator 24,
  // and 1e+5 is a name to the editor but a real to the runtime.
  const ClassCase cases[] = {
      {"a+b", "9:a 0:0 9:b", ""},
      {"a-b", "9:a 0:1 9:b", ""},
      {"a/b", "9:a 0:2 9:b", ""},
      {"a*b", "9:a 0:3 9:b", ""},
      {"a<b", "9:a 0:4 9:b", ""},
      {"a>b", "9:a 0:5 9:b", ""},
      {"a=b", "9:a 0:6 9:b", ""},
      {"a#b", "9:a 0:7 9:b", ""},
      {"a&b", "9:a 0:8 9:b", ""},
      {"a|b", "9:a 0:9 9:b", ""},
      {"a^b", "9:a 0:10 9:b", ""},
      {"a<=b", "9:a 0:11 9:b", ""},
      {"a>=b", "9:a 0:12 9:b", ""},
      {"a±b", "9:a 0:13 9:b", ""},
      {"a*+b", "9:a 0:14 9:b", ""},
      {"a*/b", "9:a 0:15 9:b", ""},
      {"a\\b", "9:a 0:16 9:b", ""},
      {"a%b", "9:a 0:17 9:b", ""},
      {"a^|b", "9:a 0:18 9:b", ""},
      {"a~b", "9:a 0:19 9:b", ""},
      {"a>>b", "9:a 0:20 9:b", ""},
      {"a//b", "9:a 0:20 9:b", ""},
      {"a<<b", "9:a 0:21 9:b", ""},
      {"a\\\\b", "9:a 0:21 9:b", ""},
      {"a?+b", "9:a 0:22 9:b", ""},
      {"a?-b", "9:a 0:23 9:b", ""},
      {"a??b", "9:a 0:24 9:b", ""},
      {"a†+b", "9:a 0:22 9:b", ""},
      {"a†-b", "9:a 0:23 9:b", ""},
      {"a††b", "9:a 0:24 9:b", ""},
      {"(a;b)", "4 9:a 6 9:b 5", ""},
      {"a:=b", "9:a 7 9:b", ""},
      {"§", "12", ""},
      {"a{1}", "9:a 24 2:c1 25", ""},
      {"a->b", "9:a 28 9:b", ""},
      {"»a", "28 9:a", ""},
      {"≤a≥", "33 9:a 34", ""},
      {"◊a", "35:a", ""},
      {"$a", "26:a", ""},
      {"$7", "13:7", ""},
      {"\"t\"", "2:c0/1", ""},
      {"`t", "23:t", ""},
      {"!2024-01-05!", "2:c4", ""},
      {"†12:30:05†", "2:c11", ""},
      {"_a", "9:_a", ""},
      {"a b", "9:a b", ""},
      {"0x1f", "2:c9=31", ""},
      {"12", "2:c1", ""},
      {"[People]Age", "3:1.2", ""},
      {"Age", "3:0.2", ""},
      {"?", "", "0:24"},
      {"1e+5", "9:1e+5", "2:c1"},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KindsOf(Parse(c.text, People()).records), c.tokens);
    TbHandle line = ByteLine(c.text, kPeople);
    // Because an empty bytes means "as the editor", a row cannot use it to expect no tokens from
    // the runtime alone.
    EXPECT_EQ(KindsOf(Records(line)), c.bytes.empty() ? c.tokens : c.bytes) << "bytes";
    TbDisposeHandle(line);
  }
}

TEST_F(TokenKinds, AnEmptyLineHasNoTokenAnEmptyStreamAndAnEmptyStyledText) {
  CParser parser;
  EXPECT_EQ(parser.Parse(People(), Uni(""), false, nullptr), 0);
  EXPECT_EQ(parser.TokenCount(), 0);
  EXPECT_EQ(LineUsed(parser.Stream()), 0);
  EXPECT_EQ(TbGetHandleSize(parser.Stream()), kLineHeadSize + kLineSpare);
  EXPECT_TRUE(parser.StyledText().IsEmpty());
  // With no token to ask, the parser answers 8 as the first kind.
  EXPECT_EQ(parser.FirstTokenKind(), 8);
}

TEST_F(TokenKinds, ALongTextIsCutIntoConstantsJoinedByPlus) {
  // 200 characters make pieces of 81, 81 and 38. The plus tokens between them are real operators,
  // so the line written back differs from the one typed but joins to the same text.
  const std::string text(200, 'x');
  Parsed p = Parse("vT:=\"" + text + "\"", People());
  EXPECT_EQ(KindsOf(p.records), "9:vT 7 2:c0/81 0:0 2:c0/81 0:0 2:c0/38");
  EXPECT_EQ(p.text, "vT:=\"" + std::string(81, 'x') + "\"+\"" + std::string(81, 'x') + "\"+\"" + std::string(38, 'x') + "\"");
}

TEST_F(TokenKinds, TheStyledTextHoldsAMarkerBeforeEveryTokenAndTabsAsSpaces) {
  CParser parser;
  parser.Parse(People(), Uni("Age\t:= 1"), false, nullptr);
  ASSERT_EQ(parser.TokenCount(), 3);
  const std::u16string styled(parser.StyledText().GetText(), size_t(parser.StyledText().GetLength()));
  // A marker is three units: 1, the style class plus one, and 1 again, so class 0 still gives no
  // null unit. The last marker ends in \001 because an octal escape takes at most three digits;
  // the final 1 is then the constant's character.
  EXPECT_EQ(styled, std::u16string(u"\1\2\1Age \1\1\1:= \1\1\0011"));
  EXPECT_EQ(parser.GetToken(0)->Start(), 0);
  // Positions count the marker: three units and the four of "Age " end the first token at 7, where
  // the second begins.
  EXPECT_EQ(parser.GetToken(0)->End(), 7);
  EXPECT_EQ(parser.GetToken(1)->Start(), 7);
  // Position 7 is the border of two tokens; the flag chooses the one that starts there instead of
  // the one that ends there.
  EXPECT_EQ(parser.FindTokenBefore(7, false), 0);
  EXPECT_EQ(parser.FindTokenBefore(7, true), 1);
  VSharedUniString result;
  int32_t caret = 4;  // after "Age\t" in the source
  parser.GetResultText(result, &caret, false);
  // Source position 4 is the start of ":=", which lies at 7 in the styled text; the caret goes
  // behind the three marker units, to 10.
  EXPECT_EQ(caret, 10);
}

// "<>" before a name is read as the interprocess mark, so the editor colours the name as the
// interprocess variable it stores.
TEST_F(TokenKinds, TheOlderInterprocessMarkIsColouredAsTheInterprocessVariable) {
  for (const char* text : {"<>vA:=1", "\u25CAvA:=1"}) {
    SCOPED_TRACE(text);
    CParser parser;
    ASSERT_EQ(parser.Parse(People(), Uni(text), false, nullptr), 0);
    ASSERT_EQ(parser.TokenCount(), 3);
    const std::u16string styled(parser.StyledText().GetText(), size_t(parser.StyledText().GetLength()));
    // Octal 15 is 13, the style class plus one.
    EXPECT_EQ(styled.substr(0, 3), std::u16string(u"\1\15\1")) << "style class 12";
    EXPECT_EQ(Shown(PlainText(parser.StyledText())), text);
  }
}

TEST_F(TokenKinds, ACommandFilterRefusesCommandsAndMethodsItDoesNotAllow) {
  AddMethod(1, "Compute", {"$0:=1"});
  // The parser knows Compute as a method, kind 11, from the loaded name list, so the method is
  // added before the list is loaded.
  LoadMethodNameList();
  ACommandEnabler filter;
  Parsed without = Parse("LENGTH(\"a\")+CHARACTER CODE(\"a\")+Compute", People());
  EXPECT_EQ(KindsOf(without.records), "1:16 4 2:c0/1 5 0:0 1:91 4 2:c0/1 5 0:0 11:Compute");
  // LENGTH is command 16, inside the filter's default range, and CHARACTER CODE is 91, outside it.
  // A refused word becomes kind 27 with its text kept, and parsing goes on, so the parentheses and
  // operators after it are unchanged.
  Parsed with = Parse("LENGTH(\"a\")+CHARACTER CODE(\"a\")+Compute", People(), &filter);
  EXPECT_EQ(with.error, 3);
  EXPECT_EQ(KindsOf(with.records), "1:16 4 2:c0/1 5 0:0 27:CHARACTER CODE 4 2:c0/1 5 0:0 27:Compute");
  // The list is a two-byte count and then Pascal strings: the length byte 7 and the seven letters
  // of Compute take the other 8 bytes.
  TbHandle allowed = NewMemHandle(2 + 8);
  const int16_t count = 1;
  std::memcpy(*allowed, &count, 2);
  // The literal is split because a hexadecimal escape takes every hexadecimal digit that follows,
  // and the C of Compute is one.
  std::memcpy(*allowed + 2, "\x07" "Compute", 8);
  filter.SetAllowedMethods(allowed);
  EXPECT_EQ(KindsOf(Parse("Compute", People(), &filter).records), "11:Compute");
  EXPECT_EQ(LineMessage(std::vector<uint8_t>{27, 4, 5}), 8) << "a refusal is the unknown-word message";
}

TEST_F(TokenKinds, TheDefaultCommandListEnablesCommands8To25) {
  ACommandEnabler filter;
  // Both ends of the range are tested from inside and outside, so a shift by one at either end
  // shows.
  EXPECT_FALSE(filter.IsCommandEnabled(7));
  EXPECT_TRUE(filter.IsCommandEnabled(8));
  EXPECT_TRUE(filter.IsCommandEnabled(25));
  EXPECT_FALSE(filter.IsCommandEnabled(26));
  EXPECT_FALSE(filter.IsMethodAllowed(reinterpret_cast<const unsigned char*>("\x01" "a")));
}

TEST_F(TokenKinds, ByteTextsFollowTheRuntimesRules) {
  // The byte text a\nb holds four characters, since the backslash and the n are not turned into a
  // line break here: hence 2:c0/4.
  const KindCase cases[] = {
      {"?", 0, "0:24"},
      {"1e+5", 0, "2:c1"},
      {"vT:=\"a\\nb\"", 0, "9:vT 7 2:c0/4"},
      {"$1 + $x", 0, "13:1 0:0 26:x"},
      {"Age", 0, "3:0.2"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.text);
    TbHandle line = ByteLine(c.text, kPeople);
    EXPECT_EQ(KindsOf(Records(line)), c.tokens);
    TbDisposeHandle(line);
  }
  // A long text or comment is kept whole in pieces, as the editor keeps it, never cut.
  const std::string longText(100, 'y');
  TbHandle line = ByteLine("\"" + longText + "\"");
  EXPECT_EQ(KindsOf(Records(line)), "2:c0/81 0:0 2:c0/19");
  TbDisposeHandle(line);
  // The pieces of a comment follow each other with no plus between them: 170 characters are 81, 81
  // and 8.
  line = ByteLine("`" + std::string(170, 'z'));
  const std::string z81(81, 'z');
  EXPECT_EQ(KindsOf(Records(line)), "23:" + z81 + " 23:" + z81 + " 23:zzzzzzzz");
  TbDisposeHandle(line);
}

TEST_F(TokenKinds, ASingleNameGivesItsFirstTokenAndFieldParametersResolve) {
  const unsigned char field[] = "\x0b[People]Age";
  TokenRecord r = TokeniseSingleName(field);
  // Starting at -1 makes a number that was never written differ from the 0 a variable gives.
  int16_t table = -1, number = -1;
  ResolveFieldParameter(r, &table, &number);
  EXPECT_EQ(table, kPeople);
  EXPECT_EQ(number, kAge);
  const unsigned char variable[] = "\x04vAge";
  ResolveFieldParameter(TokeniseSingleName(variable), &table, &number);
  EXPECT_EQ(number, 0);
  TbHandle descriptor = nullptr;
  // For a subfield the descriptor is that of the subtable, and the number counts within it rather
  // than within [People].
  ResolveReference(Parse("[People]Kids'KidAge").records[0], &descriptor, &number);
  EXPECT_EQ(descriptor, fSubtables[0]);
  EXPECT_EQ(number, kKidAge);
}

TEST_F(TokenKinds, ValidNamesAreSingleWordsOfAtMost31Characters) {
  const struct {
    std::string name;
    // A colon inside a name is allowed, but not one that begins an assignment, so a:b is valid and
    // a:=b is not.
    bool valid;
  } cases[] = {{"Name", true},  {"My total", true}, {"a:b", true},   {std::string(31, 'n'), true},
               {"", false},     {"a+b", false},     {"a:=b", false}, {std::string(32, 'n'), false},
               {"[x]", false},  {".x", false},      {"x$", false},   {"a(b", false}};
  for (const auto& c : cases) {
    unsigned char p[256];
    p[0] = uint8_t(c.name.size());
    std::memcpy(p + 1, c.name.data(), c.name.size());
    EXPECT_EQ(IsValidName(p), c.valid) << c.name;
  }
}

TEST_F(TokenKinds, MalformedTextsNeverFailAndGiveSoundStreams) {
  // The 300 letters are more than one length byte can count, so the word has to be shortened or
  // divided for the stream to stay valid.
  const std::string cases[] = {"\"unterminated",  "!99/99!",        "!not a date!", "†99:xx†", "))((",
                               "[[[", "]]]",       "‘k‘",            "‘12;x;‘",      "$$$$",    "◊",
                               "[People]Kids'KidName'More", std::string(300, 'w'), "a:=:=:=b", "\\\\\\"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    CParser parser;
    parser.Parse(People(), Uni(text), false, nullptr);
    EXPECT_EQ(ValidateLine(People(), parser.Stream()), kLineValid);
    TbHandle bytes = ByteLine(text, kPeople);
    EXPECT_EQ(ValidateLine(People(), bytes), kLineValid);
    TbDisposeHandle(bytes);
  }
  // The fixed seed gives the same texts on each run, so the round number printed with a failure is
  // enough to find its text again.
  std::mt19937 random(28);
  for (int round = 0; round < 300; ++round) {
    std::string text(size_t(random() % 120), ' ');
    // Values run from 1 to 255, so no zero byte occurs; lengths run from 0 to 119.
    for (char& c : text) c = char(1 + random() % 255);
    TbHandle bytes = NewLineStream();
    TokeniseBytes(kPeople, bytes, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), false);
    ASSERT_EQ(ValidateLine(People(), bytes), kLineValid) << round;
    // The result is dropped: the call is here to run the writer over whatever tokens the random
    // bytes gave.
    TextOf(bytes, People());
    TbDisposeHandle(bytes);
    std::u16string units;
    // Where char is signed, a direct conversion would turn byte E9 into unit FFE9; going through
    // uint8_t keeps it 00E9.
    for (char c : text) units.push_back(char16_t(uint8_t(c)));
    CParser parser;
    parser.Parse(People(), VSharedUniString(units.data(), int32_t(units.size())), false, nullptr);
    ASSERT_EQ(ValidateLine(People(), parser.Stream()), kLineValid) << round;
    VSharedUniString normal;
    parser.GetResultText(normal, nullptr, true);
  }
}
