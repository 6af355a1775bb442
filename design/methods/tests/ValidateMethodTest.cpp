// The validation of a stored method: every line until the first damaged one, the code loaded
// afresh each time and left in the structure.
#include <gtest/gtest.h>

#include "design/methods/LineCheck.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/tests/MethodAssembler.h"

// Builds method resources whose lines are sound or damaged at a chosen place, and checks which
// code ValidateMethod returns for each, including for a method that is absent or cut short.
class ValidateMethods : public TokeniserFixture {};

// Case 23 ends with the very line that gives kLineBadOperator in case 21, yet expects kLineBadKind
// from its first line, so the test also proves that the check stops at the first damage.
TEST_F(ValidateMethods, TheFirstDamagedLineGivesTheCode) {
  TokenisedMethod(20, "Sound", {"vA:=1", "If (vA=1)", "vB:=Length(\"abc\")+[People]Age", "End if"});
  const std::vector<uint8_t> sound = Parse("vA:=2").tokens;
  const struct {
    int16_t number;
    std::vector<std::vector<uint8_t>> lines;
    int16_t code;
  } cases[] = {
      {21, {CodeLine(sound), CodeLine({0, 0, 25, 0}), CodeLine({1, 0, 0x7F, 0x7F})}, kLineBadOperator},
      {22, {CodeLine(sound), CodeLine({13, 0, 0xFE, 0xFF})}, kLineBadParameter},
      {23, {CodeLine({40, 0}), CodeLine({0, 0, 25, 0})}, kLineBadKind},
      {24, {CodeLine(sound), CodeLine({3, 0, 99, 0, 1, 0, 0, 0})}, kLineBadField},
  };
  // The second argument is the negated number of lines, -3 for case 21 and -2 for the other three.
  for (const auto& c : cases) AddCode(c.number, MethodResource(c.lines, int16_t(-int(c.lines.size()))));
  EXPECT_EQ(ValidateMethod(People(), 20), kLineValid);
  for (const auto& c : cases) EXPECT_EQ(ValidateMethod(People(), c.number), c.code) << c.number;
  EXPECT_EQ(ValidateMethod(People(), 20), kLineValid) << "the structure keeps the method's code";
}

TEST_F(ValidateMethods, CodeThatCannotBeLoadedIsUnreadable) {
  EXPECT_EQ(ValidateMethod(People(), 77), kLineUnreadable) << "no such method";
  std::vector<uint8_t> cut = MethodResource({CodeLine(Parse("vA:=1").tokens)}, -1);
  cut.resize(cut.size() - 3);
  AddCode(78, cut);
  EXPECT_EQ(ValidateMethod(People(), 78), kLineUnreadable) << "a line running past the resource";
}
