// A corpus of generated method lines (every kind of token, in random but well-formed combinations)
// through the editor's tokeniser and back: the text written back reads to the same tokens, is its
// own normal form, and the runtime's byte-text tokeniser reads the normal form to the same tokens.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "design/methods/MethodTexts.h"
#include "design/methods/tests/TokeniserFixture.h"

namespace {

// Random lines are built from a seeded generator and pushed through three readings that must
// agree. LineMaker picks a line's shape, then fills it with variables, fields, constants and
// expressions that refer to the fixture's tables. ReadLine gives the editor's tokens and the text
// written back from them, and ByteTokensOf gives the runtime tokeniser's tokens for that same
// text. The test reads each line, reads its normal form again, and compares the tokens and texts
// of both passes.
class LineMaker {
 public:
  explicit LineMaker(uint32_t seed) : fRandom(seed) {}

  std::string Line() {
    switch (Pick(8)) {
      case 0: return Variable() + ":=" + Expression(3);
      case 1: return Command();
      case 2: return "If (" + Expression(2) + ")";
      case 3: return Pick(2) ? "Else" : "End if";
      case 4: return "While (" + Expression(2) + ")";
      case 5: return "For ($i;1;" + Number() + ")";
      case 6: return Variable() + ":=" + Expression(2) + " `" + Word();
      default: return "[People]" + Field() + ":=" + Expression(2);
    }
  }

 private:
  // The result lies between 0 and n-1, so each caller's n must equal the length of the table it
  // indexes: 7 words, 9 fields, 12 operators, 5 commands. An entry added to a table without
  // raising n is never drawn.
  int Pick(int n) { return int(fRandom() % uint32_t(n)); }

  std::string Word() {
    // "first last" is there on purpose: a name with a space inside must stay one token and not
    // break in two.
    static const char* const kWords[] = {"total", "count", "name", "x", "Value", "first last", "a1"};
    return kWords[Pick(7)];
  }
  std::string Variable() {
    switch (Pick(4)) {
      case 0: return "$" + Word();
      case 1: return "◊v" + Word();
      case 2: return "$" + std::to_string(1 + Pick(9));
      default: return "v" + Word();
    }
  }
  std::string Field() {
    static const char* const kFields[] = {"Name", "Age", "Salary", "Born", "City", "Notes", "Active", "Start", "Code"};
    return kFields[Pick(9)];
  }
  std::string Number() {
    switch (Pick(3)) {
      case 0: return std::to_string(Pick(100000));
      // The decimals run from 1 to 99, so both 12.5 and 12.50 can come up. That is why the test
      // compares tokens with tokens and never the normal form with the line as it was generated.
      case 1: return std::to_string(Pick(1000)) + "." + std::to_string(1 + Pick(99));
      default: return "0x" + std::string(1, "0123456789ABCDEF"[Pick(16)]) + "F";
    }
  }
  std::string Text() {
    std::string t = "\"";
    // The text has 0 to 119 letters, so the empty constant comes up too. Only small letters are
    // used, so no quote can end it early.
    for (int i = Pick(120); i > 0; --i) t.push_back(char('a' + Pick(26)));
    return t + "\"";
  }
  std::string Operand() {
    switch (Pick(8)) {
      case 0: return Number();
      case 1: return Text();
      case 2: return Variable();
      // A field without its table can be read because both tokenisers are given the People table
      // as the default.
      case 3: return Field();
      case 4: return "[People]" + Field();
      case 5: return "!12/03/2024!";
      case 6: return "†12:30:05†";
      default: return "LENGTH(" + Text() + ")";
    }
  }
  std::string Expression(int depth) {
    // The recursion ends at depth 0, or earlier one time in three. Depth 3 therefore gives at most
    // 8 operands.
    if (depth == 0 || Pick(3) == 0) return Operand();
    static const char* const kOperators[] = {"+", "-", "*", "/", "=", "#", "<", ">", "<=", ">=", "&", "|"};
    const std::string op = kOperators[Pick(12)];
    std::string e = Expression(depth - 1) + op + Expression(depth - 1);
    return Pick(2) ? "(" + e + ")" : e;
  }
  std::string Command() {
    static const char* const kCommands[] = {"ALERT", "QUERY", "ORDER BY", "SELECT WHOLE TABLE", "DELAY PROCESS"};
    const std::string c = kCommands[Pick(5)];
    if (c == "ALERT") return c + "(" + Text() + ")";
    if (c == "DELAY PROCESS") return c + "(" + Variable() + ";" + Number() + ")";
    return c + "([People])";
  }

  // Every pick draws the next number from this one generator, so adding or removing a single Pick
  // changes all the lines that follow it.
  std::mt19937 fRandom;
};

}  // namespace

class GeneratedCorpus : public TokeniserFixture {
 protected:
  struct Read {
    int16_t error = 0;
    std::vector<uint8_t> tokens;
    std::u16string normal;  // as written back, non-breaking spaces and all
  };

  Read ReadLine(const std::u16string& text) {
    // A parser of its own for each reading keeps the second pass from seeing anything left by the
    // first.
    CParser parser;
    Read r;
    r.error = parser.Parse(People(), VSharedUniString(text.data(), int32_t(text.size())), false, nullptr);
    r.tokens = Tokens(parser.Stream());
    VSharedUniString normal;
    parser.GetResultText(normal, nullptr, true);
    r.normal = PlainText(normal);
    return r;
  }

  // The runtime's tokeniser over the normal form in the Macintosh set.
  std::vector<uint8_t> ByteTokensOf(const std::u16string& text) {
    std::string mac;
    // Each UTF-16 unit becomes one byte, so whatever LineMaker writes must exist in the Macintosh
    // set, as ◊ and † do.
    for (char16_t c : text) mac.push_back(char(UnicodeToMac(c)));
    TbHandle line = NewLineStream();
    TokeniseBytes(kPeople, line, reinterpret_cast<const uint8_t*>(mac.data()), int32_t(mac.size()), true);
    std::vector<uint8_t> out = Tokens(line);
    TbDisposeHandle(line);
    return out;
  }
};

TEST_F(GeneratedCorpus, EveryLineReadsBackToItsTokensAndItsNormalFormIsStable) {
  // The seed is fixed so that a failing line comes up again on the next run.
  LineMaker maker(20261229);
  int failures = 0;
  // The loop gives up after ten lines that did not read back the same, which keeps a general
  // breakage from filling the report with thousands of entries.
  for (int i = 0; i < 3000 && failures < 10; ++i) {
    const std::string line = maker.Line();
    const Read first = ReadLine(TbUtf8ToUtf16(line));
    ASSERT_EQ(first.error, 0) << line;
    const Read second = ReadLine(first.normal);
    const std::string shown = Shown(first.normal);
    const bool same = second.tokens == first.tokens && second.normal == first.normal;
    if (!same) ++failures;
    EXPECT_EQ(second.tokens, first.tokens) << line << "\n  written back as: " << shown;
    EXPECT_EQ(Shown(second.normal), shown) << line;
    EXPECT_EQ(ByteTokensOf(first.normal), first.tokens) << "the runtime's tokeniser: " << shown;
  }
}
