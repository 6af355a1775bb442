// The line check's messages, the validation of damaged streams and the indentation of keywords.
#include <gtest/gtest.h>

#include "design/methods/LineCheck.h"
#include "design/methods/LineTexts.h"
#include "language/core/MethodEditorServices.h"
#include "design/methods/tests/TokeniserFixture.h"

// Lines are parsed against the People structure, or built byte by byte, and then handed to the
// checks. LineMessage works on a parser that has read a line, whereas ValidateLine takes a bare
// token stream and so can be given bytes that no parser would write. Indentation is asked of both
// the parser and the text writer, which must agree on the same line.
class LineCheck : public TokeniserFixture {};

TEST_F(LineCheck, TheFirstRuleThatHoldsGivesTheMessage) {
  // Some lines break two rules, and the order of the rules decides. "vA:=[Nope]x+(1" gives 8 for
  // the unknown name although its parenthesis is open too, which alone would give 4. In
  // "vA:=)1+2(" the counts balance, but the closing one comes first, hence 3.
  const struct {
    const char* text;
    int16_t message;
  } cases[] = {
      {"vA:=LENGTH(\"x\")", 0}, {"vA:=(1+2", 4},       {"vA:=)1+2(", 3},     {"vA:=vT{1", 2},
      {"vA:=vT}1{", 1},         {"vA:=vT≤1", 6},       {"vA:=vT≥1≤", 5},     {"vA:=[Nope]x+(1", 8},
      {"vA:=1;If (1)", 12},     {"End if (1)", 11},    {"If (vA=1)", 0},     {"", 0},
  };
  for (const auto& c : cases) {
    CParser parser;
    // What Parse returns is left aside here: the faulty lines are the point, and LineMessage draws
    // its answer from the parser.
    parser.Parse(People(), Uni(c.text), false, nullptr);
    EXPECT_EQ(LineMessage(parser), c.message) << c.text;
  }
}

TEST_F(LineCheck, DamagedStreamsAreFoundAndSoundOnesPass) {
  // The stream is laid out by hand: a zeroed head with the count of token bytes as a 16-bit word
  // at offset 2, the tokens after the head, then the spare room. The count covers the tokens only,
  // not the head or the spare.
  const auto damaged = [](std::vector<uint8_t> tokens) {
    TbHandle line = NewMemHandle(int32_t(kLineHeadSize + tokens.size() + kLineSpare));
    std::memset(*line, 0, size_t(TbGetHandleSize(line)));
    const int16_t used = int16_t(tokens.size());
    std::memcpy(*line + 2, &used, 2);
    std::memcpy(*line + kLineHeadSize, tokens.data(), tokens.size());
    return line;
  };
  // Words are written low byte first, so FE FF is -2, which is refused as a parameter, and FF FF
  // is -1, which passes. The last two field records differ only in their final word: 9 is refused
  // and 2 is valid.
  const struct {
    std::vector<uint8_t> tokens;
    int16_t code;
  } cases[] = {
      {{0, 0, 24, 0}, kLineValid},
      {{0, 0, 25, 0}, kLineBadOperator},
      {{1, 0, 0x7F, 0x7F}, kLineBadCommand},
      {{40, 0}, kLineBadKind},
      {{2, 0, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kLineValid},
      {{2, 0, 3, 0, 0, 0}, kLineBadConstant},
      {{3, 0, 2, 0, 9, 0, 0, 0}, kLineBadField},
      {{3, 0, 99, 0, 1, 0, 0, 0}, kLineBadField},
      {{3, 0, 6, 0, 1, 0, 1, 0, 9, 0}, kLineBadField},
      {{3, 0, 6, 0, 1, 0, 1, 0, 2, 0}, kLineValid},
      {{13, 0, 0xFE, 0xFF}, kLineBadParameter},
      {{13, 0, 0xFF, 0xFF}, kLineValid},
  };
  for (const auto& c : cases) {
    TbHandle line = damaged(c.tokens);
    EXPECT_EQ(ValidateLine(People(), line), c.code) << int(c.tokens[0]);
    TbDisposeHandle(line);
  }
  EXPECT_EQ(ValidateLine(People(), nullptr), kLineUnreadable);
}

TEST_F(LineCheck, KeywordsChangeTheIndentationAroundTheirLines) {
  const struct {
    const char* text;
    int16_t before;
    int16_t after;
    bool opens;
  } cases[] = {{"If (vA=1)", 0, 1, true}, {"Else", -1, 1, true},     {"End if", -1, 0, false},
               {"Case of", 0, 2, true},   {"End case", -2, 0, false}, {": (vA=1)", -1, 1, true},
               {"vA:=1", 0, 0, false},    {"", 0, 0, false}};
  for (const auto& c : cases) {
    CParser parser;
    parser.Parse(People(), Uni(c.text), false, nullptr);
    // IndentChange(1) is the step taken before the line and IndentChange(0) the one after it. Else
    // steps back by 1 and in again by 1, so it stands level with its If; Case of opens two levels
    // and End case closes both.
    EXPECT_EQ(parser.IndentChange(1), c.before) << c.text;
    EXPECT_EQ(parser.IndentChange(0), c.after) << c.text;
    EXPECT_EQ(parser.FirstTokenOpensBlock(), c.opens) << c.text;
    CTokens2Text writer(parser.Stream(), People());
    EXPECT_EQ(writer.IndentChange(1), c.before) << c.text;
    EXPECT_EQ(writer.FirstTokenOpensBlock(), c.opens) << c.text;
  }
}

TEST_F(LineCheck, ALinesTextForTheErrorDialogSelectsTheTokenAtItsPosition) {
  CParser parser;
  parser.Parse(People(), Uni("vA:=LENGTH(\"abc\")+Age"), false, nullptr);
  // vA (6 bytes), := (2): the command's token starts at byte 8.
  MethodLineText text;
  // The position counts token bytes and not characters: byte 8 is the command, which begins at
  // character 4 of the text. Each successful call hands over a text that the test must dispose of.
  ASSERT_TRUE(LineTextWithToken(People(), parser.Stream(), 8, &text));
  const std::string shown(*text.text, size_t(text.length));
  EXPECT_EQ(shown, "vA:=LENGTH(\"abc\")+Age");
  EXPECT_EQ(shown.substr(size_t(text.selectionStart), size_t(text.selectionEnd - text.selectionStart)), "LENGTH");
  DisposeMemHandle(text.text);
  // A position of -1 means no particular token, and the whole line is selected.
  ASSERT_TRUE(LineTextWithToken(People(), parser.Stream(), -1, &text));
  EXPECT_EQ(text.selectionStart, 0);
  EXPECT_EQ(text.selectionEnd, text.length);
  DisposeMemHandle(text.text);
  EXPECT_FALSE(LineTextWithToken(People(), nullptr, -1, &text));
}
