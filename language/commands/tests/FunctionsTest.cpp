// The numeric, text and date functions as methods call them, case by case.
#include "language/commands/tests/CommandFixture.h"

namespace {

struct Case {
  const char* expression;
  const char* expected;
};

class FunctionsTest : public CommandFixture {
 protected:
  // Assigns every expression to a variable of its own in one method and compares each.
  void Check(const std::vector<Case>& cases) {
    std::vector<std::string> lines, names;
    for (size_t i = 0; i < cases.size(); ++i) {
      names.push_back("r" + std::to_string(i));
      lines.push_back(names.back() + ":=" + cases[i].expression);
    }
    Outcome o = RunLines(lines, names);
    EXPECT_EQ(o.error, 0);
    for (size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(o.values[names[i]], cases[i].expected) << cases[i].expression;
  }
};

TEST_F(FunctionsTest, NumbersRoundTruncateAndSplit) {
  Check({{"%ROUND%(2.5;0)", "3"},
         {"%ROUND%(-2.5;0)", "-3"},
         {"%ROUND%(1.005;2)", "1.01"},
         {"%ROUND%(1234.5678;-2)", "1200"},
         {"%TRUNCATE%(-1.25;1)", "-1.3"},
         {"%TRUNCATE%(1.99999999999;0)", "2"},
         {"%TRUNCATE%(7.89;1)", "7.8"},
         {"%INTEGRAL PART%(-2.5)", "-3"},
         {"%INTEGRAL PART%(2.5)", "2"},
         {"%FRACTIONAL PART%(-3.25)", "0.25"},
         {"%FRACTIONAL PART%(3.25)", "0.25"},
         {"%ABSOLUTE%(-4.5)", "4.5"},
         {"%MODULO%(7.6;2)", "0"},
         {"%MODULO%(17;5)", "2"},
         {"%MODULO%(-17;5)", "-2"},
         {"%SINE%(0)", "0"},
         {"%COSINE%(0)", "1"},
         {"%EXPONENTIAL%(0)", "1"},
         {"%LOGARITHM%(1)", "0"}});
}

// A zero divisor and the one quotient that does not fit a long answer 0 instead of stopping the
// program; the division of the long form would trap on both.
TEST_F(FunctionsTest, ModuloByZeroAndTheOverflowingQuotientAnswerZero) {
  Outcome o = RunLines({"%DECLARE LONG%(a;b;c;d)", "a:=-2147483647-1", "b:=%MODULO%(a;-1)", "c:=%MODULO%(a;0)",
                        "d:=%MODULO%(7;0)", "e:=%MODULO%(7.5;0)", "f:=%MODULO%(a;7)"},
                       {"b", "c", "d", "e", "f"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["b"], "0");
  EXPECT_EQ(o.values["c"], "0");
  EXPECT_EQ(o.values["d"], "0");
  EXPECT_EQ(o.values["e"], "0");
  EXPECT_EQ(o.values["f"], std::to_string(INT32_MIN % 7));
}

TEST_F(FunctionsTest, TextsCutSearchAndChange) {
  Check({{"%LENGTH%(\"hello\")", "5"},
         {"%LENGTH%(\"\")", "0"},
         {"%SUBSTRING%(\"abcdef\";0;3)", "abc"},
         {"%SUBSTRING%(\"abcdef\";3)", "cdef"},
         {"%SUBSTRING%(\"abcdef\";5;10)", "ef"},
         {"%SUBSTRING%(\"abcdef\";9;2)", ""},
         {"%SUBSTRING%(\"abcdef\";2.5;2)", "bc"},
         {"%SUBSTRING%(\"abcdef\";3.5;2)", "de"},
         {"%SUBSTRING%(\"abcdef\";3.0;2.0)", "cd"},
         {"%SUBSTRING%(\"abcdef\";-1.0;2.49)", "ab"},
         {"%SUBSTRING%(\"abcdef\";2;2147483647.0)", "bcdef"},
         {"%SUBSTRING%(\"abcdef\";-2147483648.0;2)", "ab"},
         {"%SUBSTRING%(\"abcdef\";2;4294967298.0)", "bc"},
         {"%POSITION%(\"cd\";\"abcdef\")", "3"},
         {"%POSITION%(\"x\";\"abcdef\")", "0"},
         {"%UPPERCASE%(\"abc Def\")", "ABC DEF"},
         {"%LOWERCASE%(\"ABC Def\")", "abc def"},
         {"%CHARACTER CODE%(\"A\")", "65"},
         {"%CHARACTER%(66)", "B"},
         {"%INSERT TEXT%(\"abc\";\"XY\";2)", "aXYbc"},
         {"%INSERT TEXT%(\"abc\";\"XY\";9)", "abcXY"},
         {"%DELETE TEXT%(\"abcdef\";2;3)", "aef"},
         {"%REPLACE TEXT%(\"a-b-c\";\"-\";\"+\")", "a+b+c"},
         {"%REPLACE TEXT%(\"a-b-c\";\"-\";\"+\";1)", "a+b-c"},
         {"%OVERWRITE TEXT%(\"abcd\";\"XY\";2)", "aXYd"},
         {"%OVERWRITE TEXT%(\"abcd\";\"XYZ\";3)", "abXY"},
         {"%OVERWRITE TEXT%(\"abcd\";\"XY\";0)", "abcd"},
         {"%TO TEXT%(12.5)", "12.5"},
         {"%TO NUMBER%(\"12.5\")", "12.5"},
         {"%TO NUMBER%(\"-3abc4\")", "-34"}});
}

// A text variable given alone to a text function is read where it lies: each answer is what the
// same text given as a constant answers, the variable keeps its text, and one assigned the function
// of itself gets the new text.
TEST_F(FunctionsTest, TextVariablesGivenAloneAnswerAsTheirTextsAndKeepThem) {
  Outcome o = RunLines({"t:=\"Hello wide world\"", "w:=\"wide\"", "a:=%SUBSTRING%(t;7;4)", "b:=%POSITION%(w;t)",
                        "c:=%LENGTH%(t)", "d:=%UPPERCASE%(t)", "e:=%REPLACE TEXT%(t;w;\"big\")",
                        "f:=%CHARACTER CODE%(t)", "g:=%POSITION%(\"WORLD\";t)", "h:=%INSERT TEXT%(t;w;1)",
                        "s:=t", "s:=%SUBSTRING%(s;1;5)"},
                       {"t", "w", "a", "b", "c", "d", "e", "f", "g", "h", "s"});
  EXPECT_EQ(o.error, 0);
  const std::pair<const char*, const char*> kExpected[] = {
      {"t", "Hello wide world"}, {"w", "wide"},  {"a", "wide"}, {"b", "7"},
      {"c", "16"},               {"d", "HELLO WIDE WORLD"},    {"e", "Hello big world"},
      {"f", "72"},               {"g", "12"},   {"h", "wideHello wide world"}, {"s", "Hello"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

// Texts cut in a loop and joined: each turn's text is the one the same cut gives alone, the
// variable's old text making way for the next.
TEST_F(FunctionsTest, TextsCutInALoopAreEachTheirOwn) {
  const std::string t = "the quick brown fox jumps over the lazy dog";
  Outcome o = RunLines({"t:=\"" + t + "\"", "u:=\"\"", "For ($i;1;60)", "$s:=%SUBSTRING%(t;$i;3)", "u:=u+$s",
                        "End for", "s:=$s"},
                       {"u", "s"});
  EXPECT_EQ(o.error, 0);
  std::string expected;
  for (size_t i = 1; i <= 60; ++i) expected += i <= t.size() ? t.substr(i - 1, 3) : "";
  EXPECT_EQ(o.values["u"], expected);
  EXPECT_EQ(o.values["s"], "");
}

// The cuts at a text's edges, of empty texts and of texts of the longest length, each given as a
// constant and as a variable alone, and assigned over texts of every size and to a typed text.
TEST_F(FunctionsTest, SubstringsAtTheEdgesOfTheirTexts) {
  Check({{"%SUBSTRING%(\"\";1;3)", ""},
         {"%SUBSTRING%(\"\";0)", ""},
         {"%SUBSTRING%(\"abc\";2;0)", ""},
         {"%SUBSTRING%(\"abc\";2;-5)", ""},
         {"%SUBSTRING%(\"abc\";-3)", "abc"},
         {"%SUBSTRING%(\"abc\";3;1)", "c"},
         {"%SUBSTRING%(\"abc\";4)", ""},
         {"%SUBSTRING%(\"abc\";3;32767)", "c"}});
  // A text of 32,000 characters, "0123456789" over and over.
  Outcome o = RunLines({"t:=\"\"", "For ($i;1;3200)", "t:=t+\"0123456789\"", "End for", "e:=\"\"",
                        "a:=%SUBSTRING%(t;31995;10)", "b:=%LENGTH%(%SUBSTRING%(t;1))",
                        "c:=%LENGTH%(%SUBSTRING%(t;0;32767))", "d:=%SUBSTRING%(t;32001;1)", "f:=%SUBSTRING%(e;1;1)",
                        "s:=t", "For ($i;1;4)", "s:=%SUBSTRING%(t;$i*7;300)", "End for", "g:=%LENGTH%(s)",
                        "h:=%SUBSTRING%(s;1;5)", "s:=%SUBSTRING%(t;5;3)", "s:=%SUBSTRING%(s;2)",
                        "%DECLARE TEXT%(k)", "k:=%SUBSTRING%(t;3;4)", "k:=%SUBSTRING%(k;2;9)"},
                       {"a", "b", "c", "d", "f", "g", "h", "s", "k", "e"});
  EXPECT_EQ(o.error, 0);
  const std::pair<const char*, const char*> kExpected[] = {
      {"a", "456789"}, {"b", "32000"}, {"c", "32000"}, {"d", ""}, {"f", ""},
      {"g", "300"},    {"h", "78901"}, {"s", "56"},    {"k", "345"}, {"e", ""}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

// A last value that fits none of its optional parameter's kinds is a syntax error that stops the
// method at its line, never a value left out, as a line alone and in a loop's fast form; the same
// calls with a value of the right kind run.
TEST_F(FunctionsTest, AnOptionalParameterOfTheWrongKindStopsTheMethod) {
  const struct {
    const char* wrong;
    const char* right;
  } kCases[] = {
      {"r:=%SUBSTRING%(\"abcdef\";2;\"x\")", "r:=%SUBSTRING%(\"abcdef\";2;2)"},
      {"r:=%SUBSTRING%(\"abcdef\";2;(1=1))", "r:=%SUBSTRING%(\"abcdef\";2;1.5)"},
      {"r:=%SUBSTRING%(t;2;t)", "r:=%SUBSTRING%(t;2;n)"},
      {"r:=%REPLACE TEXT%(\"a-b\";\"-\";\"+\";\"1\")", "r:=%REPLACE TEXT%(\"a-b\";\"-\";\"+\";1)"},
      {"r:=%FIND IN ARRAY%(a;\"x\";\"y\")", "r:=%FIND IN ARRAY%(a;\"x\";1)"},
      {"%INSERT ELEMENT%(a;1;\"2\")", "%INSERT ELEMENT%(a;1;2)"},
      {"%SET DEFAULT CENTURY%(19;\"30\")", "%SET DEFAULT CENTURY%(19;30)"},
  };
  for (const auto& c : kCases) {
    for (const bool looped : {false, true}) {
      for (const bool wrong : {true, false}) {
        const std::string line = wrong ? c.wrong : c.right;
        std::vector<std::string> lines = {"t:=\"abcdef\"", "n:=2", "%DECLARE TEXT ARRAY%(a;2)", "done:=0"};
        if (looped) {
          lines.insert(lines.end(), {"For ($i;1;3)", line, "done:=done+1", "End for"});
        } else {
          lines.insert(lines.end(), {line, "done:=1"});
        }
        Outcome o = RunLines(lines, {"done"});
        const std::string what = line + (looped ? " in a loop" : "");
        EXPECT_EQ(o.error, wrong ? kErrorSyntax : 0) << what;
        EXPECT_EQ(o.values["done"], wrong ? "0" : looped ? "3" : "1") << what;
      }
    }
  }
}

// Numbers and texts through display formats, as the conversion to text applies them.
TEST_F(FunctionsTest, DisplayFormatsOfTheConversionToText) {
  Check({{"%TO TEXT%(1234.5;\"###,##0.00\")", "1,234.50"},
         {"%TO TEXT%(-5;\"###0.00;(###0.00)\")", "(5.00)"},
         {"%TO TEXT%(0;\"###0.00;(###0.00);None\")", "None"},
         {"%TO TEXT%(123456;\"##0.00\")", "<<<<<<"},
         {"%TO TEXT%(255;\"&x\")", "0x00FF"},
         {"%TO TEXT%(12345.678;\"&4\")", "1.235E+04"},
         {"%TO TEXT%(1024;\"&25\")", "1.02400000000000000E+03"},
         {"%TO TEXT%(3725;\"&/2\")", "01:02"}});
}

TEST_F(FunctionsTest, DatesSplitCountAndAdd) {
  Check({{"%DAY OF%(!31/1/2003!)", "31"},
         {"%MONTH OF%(!31/1/2003!)", "1"},
         {"%YEAR OF%(!31/1/2003!)", "2003"},
         {"%ADD TO DATE%(!31/1/2003!;0;1;0)", "28/2/2003"},
         {"%ADD TO DATE%(!31/12/2003!;1;0;1)", "1/1/2005"},
         {"%ADD TO DATE%(!1/3/2004!;0;0;-1)", "29/2/2004"},
         {"%TO DATE%(%TO TEXT%(!15/6/2010!))", "15/6/2010"}});
}

}  // namespace
