// The formula editor's check of a formula's tokens: the first problem as an item of the line
// messages, assignments refused only when the caller asks, and the text written back as parsed.
#include <gtest/gtest.h>

#include "design/methods/FormulaEditor.h"
#include "design/methods/tests/TokeniserFixture.h"

class FormulaCheck : public TokeniserFixture {};

TEST_F(FormulaCheck, TheFirstProblemGivesItsMessage) {
  const struct {
    const char* text;
    bool refuseAssignment;
    int16_t message;
  } cases[] = {
      {"", true, 0},           {"(1+2)*3", true, 0},  {"(1+2", true, 4},      {")1+2(", true, 3},
      {"vT{1", true, 2},       {"vT}1{", true, 1},    {"vA:=1", true, 9},     {"vA:=1", false, 0},
      {"If (1=1)", true, 10},  {"1+1`note", true, 7}, {"[Nope]x+1", true, 8},
  };
  for (const auto& c : cases) {
    TbHandle tokens = ParseFormulaText(0, c.text);
    ASSERT_NE(tokens, nullptr) << c.text;
    EXPECT_EQ(CheckFormulaTokens(tokens, c.refuseAssignment), c.message) << c.text;
    TbDisposeHandle(tokens);
  }
  EXPECT_EQ(CheckFormulaTokens(nullptr, true), 0) << "no tokens: the empty formula";
}

TEST_F(FormulaCheck, TheTextIsWrittenBackFromTheTokens) {
  TbHandle tokens = ParseFormulaText(0, "( 1+2 )*3");
  ASSERT_NE(tokens, nullptr);
  EXPECT_EQ(FormulaText(0, tokens), "(1+2)*3");
  TbDisposeHandle(tokens);
  EXPECT_EQ(FormulaText(0, nullptr), "");
}
