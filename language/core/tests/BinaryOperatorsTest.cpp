/*
 * Applies binary operators to pairs of tagged values and checks the answer code, the tag and the
 * payload of what comes back. Small builders make one value of a given kind, Apply runs the
 * operator and disposes of its two operands, and the tests read the Outcome it returns. The real
 * epsilon is state shared by the language core, so the test that changes it resets that state
 * before going on. The last test sends numbers through ApplyOperand as well, which changes an
 * accumulator in place, and holds that result against the general one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "language/core/BinaryOperators.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/OperandApplication.h"
#include "language/core/RealComparison.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"

namespace {

LangValue Long(int32_t n) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}

LangValue Real(double x) {
  LangValue v;
  v.tag = kLangReal;
  v.real = x;
  return v;
}

// A time is carried in longValue, the field the long integers use, so the tag alone tells the two
// kinds apart.
LangValue Time(int32_t s) {
  LangValue v;
  v.tag = kLangTime;
  v.longValue = s;
  return v;
}

LangValue Wide(int64_t n) {
  LangValue v;
  v.tag = kLangLong8;
  v.long8 = n;
  return v;
}

LangValue Boolean(bool b) {
  LangValue v;
  v.tag = kLangBoolean;
  v.boolean = b;
  return v;
}

// An empty text has length 0 and a null handle, so the handle has to be tested before it is read,
// as Chars does. The length is an int16_t, which limits s to 32767 bytes.
LangValue Text(const std::string& s) {
  LangValue v;
  v.tag = kLangText;
  v.text.length = int16_t(s.size());
  v.text.handle = s.empty() ? nullptr : TbNewHandle(int32_t(s.size()));
  if (!s.empty()) std::memcpy(*v.text.handle, s.data(), s.size());
  return v;
}

// Byte 0 holds the length and the characters start at byte 1, so s must not be longer than 255
// characters.
LangValue Fixed(const std::string& s) {
  LangValue v;
  v.tag = kLangFixedString;
  v.fixed.capacity = 255;
  v.fixed.string[0] = uint8_t(s.size());
  std::memcpy(v.fixed.string + 1, s.data(), s.size());
  return v;
}

std::string Chars(const LangValue& v) {
  if (v.tag == kLangText) return v.text.handle ? std::string(*v.text.handle, size_t(v.text.length)) : "";
  return std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]);
}

struct Outcome {
  int16_t code;
  LangValue result;
};

// The operands are disposed of here once the operator has run, so a test can pass freshly made
// texts without keeping them. The result is left to the test, which hands a text result to
// DisposeValue after reading it.
Outcome Apply(LangValue a, LangValue b, uint8_t op, bool negate = false) {
  Outcome o;
  o.code = ApplyBinaryOperator(a, b, op, o.result, negate);
  DisposeValue(a);
  DisposeValue(b);
  return o;
}

TEST(BinaryOperators, LongIntegers) {
  // One table serves three kinds of result, so the expected value is a double, which holds a
  // 32-bit integer exactly; a boolean is written as 0 or 1.
  struct Case {
    int32_t a, b;
    uint8_t op;
    uint8_t tag;
    double expected;
  };
  // Integer division and modulo by 0 give 0, and INT_MIN divided by -1 stays INT_MIN because
  // 2147483648 does not fit a long. Shifts fill with zeros, so -1 shifted right by 28 leaves 15.
  // Bit numbers wrap at 32: bit 33 is bit 1, hence 2 when it is set in 0.
  const Case kCases[] = {
      {7, 2, kOpAdd, kLangLong, 9},           {7, 2, kOpSubtract, kLangLong, 5},
      {7, 2, kOpDivide, kLangReal, 3.5},      {7, 2, kOpMultiply, kLangLong, 14},
      {7, 2, kOpIntegerDivide, kLangLong, 3}, {-7, 2, kOpModulo, kLangLong, -1},
      {7, 0, kOpIntegerDivide, kLangLong, 0}, {7, 0, kOpModulo, kLangLong, 0},
      {INT_MIN, -1, kOpIntegerDivide, kLangLong, INT_MIN}, {INT_MIN, -1, kOpModulo, kLangLong, 0},
      {INT_MAX, 1, kOpAdd, kLangLong, INT_MIN}, {12, 10, kOpAnd, kLangLong, 8},
      {12, 3, kOpOr, kLangLong, 15},         {12, 10, kOpExclusiveOr, kLangLong, 6},
      {1, 32, kOpShiftLeft, kLangLong, 0},   {-1, 28, kOpShiftRight, kLangLong, 15},
      {0, 33, kOpSetBit, kLangLong, 2},      {3, 0, kOpClearBit, kLangLong, 2},
      {2, 33, kOpTestBit, kLangBoolean, 1},  {2, 3, kOpPower, kLangReal, 8},
      {2, 3, kOpLessOrEqual, kLangBoolean, 1},
  };
  for (const Case& c : kCases) {
    Outcome o = Apply(Long(c.a), Long(c.b), c.op);
    EXPECT_EQ(o.code, kOperatorDone) << int(c.op);
    // Asserted rather than expected, because the tag decides next which payload field is read.
    ASSERT_EQ(o.result.tag, c.tag) << int(c.op);
    double got = c.tag == kLangLong ? o.result.longValue : c.tag == kLangReal ? o.result.real : o.result.boolean;
    EXPECT_EQ(got, c.expected) << c.a << " op " << int(c.op) << " " << c.b;
  }
  // The unary plus passes a promoted copy, so EXPECT_EQ, which takes its arguments by reference,
  // is not bound to the field itself.
  EXPECT_EQ(+Apply(Long(1), Long(1), kOpNone).code, kOperatorNotForNumbers);
}

TEST(BinaryOperators, RealsTimesAndSixtyFourBits) {
  Outcome m = Apply(Real(7), Real(0), kOpModulo);
  EXPECT_EQ(+m.result.real, 0) << "7 modulo 0 gives 0 for reals";
  Outcome eq = Apply(Real(1.0000001), Real(1), kOpEqual);
  EXPECT_EQ(eq.result.boolean, 1) << "within the real epsilon";
  SetRealEpsilon(0);
  EXPECT_EQ(+Apply(Real(1.0000001), Real(1), kOpEqual).result.boolean, 0);
  // The epsilon of 0 outlives the comparison above; without this reset later comparisons would run
  // with it.
  ResetLanguageCoreState();
  EXPECT_EQ(+Apply(Time(7), Time(0), kOpModulo).result.longValue, 0);
  EXPECT_EQ(+Apply(Time(7), Time(0), kOpIntegerDivide).result.tag, kLangTime);
  EXPECT_EQ(+Apply(Long(2), Real(0.5), kOpAdd).result.real, 2.5) << "a long facing a real becomes a real";
  Outcome w = Apply(Wide(5000000000), Long(1), kOpAdd);
  EXPECT_EQ(w.result.tag, kLangLong8);
  EXPECT_EQ(+w.result.long8, 5000000001);
  EXPECT_EQ(+Apply(Long(3), Wide(4), kOpMultiply).result.long8, 12) << "a long facing a 64-bit becomes 64-bit";
  // Two 64-bit integers divide to a 64-bit integer, where two longs give a real. The true
  // quotient, 2 to the 63rd, does not fit, so INT64_MIN comes back.
  EXPECT_EQ(+Apply(Wide(INT64_MIN), Wide(-1), kOpDivide).result.long8, INT64_MIN);
  EXPECT_EQ(+Apply(Wide(7), Wide(0), kOpModulo).result.long8, 0);
  EXPECT_EQ(+Apply(Long(5), Long(3), kOpSubtract, true).result.longValue, 8) << "the right operand negated first";
  // 12.2 and 2 are taken as 12 and 2, so the and gives 0 and the or gives 14, as longs.
  for (uint8_t op : {kOpAnd, kOpOr, kOpExclusiveOr, kOpShiftLeft, kOpShiftRight, kOpSetBit, kOpClearBit}) {
    Outcome reals = Apply(Real(12.2), Real(2), op);
    Outcome longs = Apply(Long(12), Long(2), op);
    EXPECT_EQ(reals.code, kOperatorDone) << "two reals under bitwise operator " << int(op);
    EXPECT_EQ(reals.result.tag, kLangLong) << int(op);
    EXPECT_EQ(+reals.result.longValue, +longs.result.longValue) << "rounded to longs first, operator " << int(op);
  }
}

TEST(BinaryOperators, TextsAndStrings) {
  // Together 35000 characters, more than the int16_t length of a text can count, so the result is
  // cut at kMaxTextResult.
  Outcome c = Apply(Text(std::string(30000, 'a')), Text(std::string(5000, 'b')), kOpAdd);
  EXPECT_EQ(+c.result.text.length, kMaxTextResult);
  DisposeValue(c.result);
  Outcome r = Apply(Text("ab"), Long(3), kOpMultiply);
  EXPECT_EQ(Chars(r.result), "ababab");
  DisposeValue(r.result);
  Outcome zero = Apply(Long(0), Text("ab"), kOpMultiply);
  EXPECT_EQ(+zero.result.text.length, 0);
  EXPECT_EQ(+Apply(Text("ab"), Long(3), kOpAdd).code, kOperatorNoRule);
  // 200 + 100 goes past the 255 a length byte can hold, so the result becomes a text with a handle
  // to dispose of; the four characters of the next case stay in a fixed string.
  Outcome s = Apply(Fixed(std::string(200, 's')), Fixed(std::string(100, 't')), kOpAdd);
  EXPECT_EQ(s.result.tag, kLangText) << "a string of 300 characters cannot be a string";
  DisposeValue(s.result);
  Outcome small = Apply(Fixed("ab"), Fixed("cd"), kOpAdd);
  EXPECT_EQ(small.result.tag, kLangFixedString);
  EXPECT_EQ(Chars(small.result), "abcd");
  Outcome mixed = Apply(Text("ab"), Fixed("cd"), kOpAdd);
  EXPECT_EQ(Chars(mixed.result), "abcd") << "one fixed string is made a text";
  DisposeValue(mixed.result);
  EXPECT_EQ(+Apply(Text("abc"), Text("abd"), kOpLess).result.boolean, 1);
  EXPECT_EQ(+Apply(Text("x"), Text("x"), kOpSubtract).code, kOperatorNotForTexts);
}

// The comparison of two byte runs answers equal exactly where the texts' "=" answers true.
TEST(BinaryOperators, TheRunsComparisonIsTheEqualityOfTexts) {
  // Case is ignored, and an @ that ends the second run matches whatever the first one still holds,
  // so Smith equals Sm@. Otherwise the lengths count: ab and abc differ.
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case kCases[] = {
      {"<!--Q9VAR ", "<!--Q9VAR ", true}, {"<!--q9var ", "<!--Q9VAR ", true}, {"Smith", "Sm@", true},
      {"abc", "abd", false},              {"ab", "abc", false},               {"", "", true},
  };
  for (const Case& c : kCases) {
    const auto* a = reinterpret_cast<const uint8_t*>(c.a);
    const auto* b = reinterpret_cast<const uint8_t*>(c.b);
    const int16_t order = CompareTextRuns(a, b, int32_t(std::strlen(c.a)), int32_t(std::strlen(c.b)));
    EXPECT_EQ(order == 0, c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(Apply(Text(c.a), Text(c.b), kOpEqual).result.boolean, c.equal) << c.a << " / " << c.b;
  }
}

TEST(BinaryOperators, BooleansDatesAndMismatches) {
  EXPECT_EQ(+Apply(Boolean(true), Boolean(false), kOpOr).result.boolean, 1);
  EXPECT_EQ(+Apply(Boolean(true), Boolean(false), kOpAdd).code, kOperatorNotForBooleans);
  EXPECT_EQ(+Apply(Boolean(true), Long(1), kOpEqual).code, kOperatorNoRule);
  LangValue date;
  date.tag = kLangDate;
  // The last day of a year, so that one more day has to carry into the next month and year.
  date.date = LangDatePayload{31, 12, 2023};
  Outcome next = Apply(date, Long(1), kOpAdd);
  EXPECT_EQ(+next.result.date.day, 1);
  EXPECT_EQ(+next.result.date.year, 2024);
  LangValue later = next.result;
  Outcome diff = Apply(later, date, kOpSubtract);
  EXPECT_EQ(+diff.result.real, 1);
  LangValue empty;
  empty.tag = kLangDate;
  empty.date = LangDatePayload{0, 0, 0};
  EXPECT_EQ(+Apply(empty, Long(3), kOpAdd).result.date.year, 0) << "the empty date stays empty";
  EXPECT_EQ(+Apply(date, date, kOpMultiply).code, kOperatorNotForDates);
  // Left without a tag, the value is undefined. The answer 4, not 0, shows that it is not taken
  // for a zero.
  LangValue undefined;
  Outcome first = Apply(undefined, Long(4), kOpMultiply);
  EXPECT_EQ(+first.result.longValue, 4) << "an undefined left with operator 3 takes the right";
}

}  // namespace

std::string Describe(const LangValue& v) {
  return v.tag == kLangReal ? std::to_string(v.real) : std::to_string(v.longValue) + "L";
}

// The in-place combination of long integers and reals gives what the general operator engine gives,
// for every operator, with and without a pending minus, at the edges of the long integers.
TEST(BinaryOperators, NumbersCombinedInPlaceGiveTheGeneralResult) {
  const LangValue operands[] = {Long(7),         Long(-3),  Long(0),   Long(INT_MAX), Long(INT_MIN),
                                Real(2.5),       Real(-0.5), Real(0.0), Real(1e300),   Real(2147483648.0)};
  for (const LangValue& left : operands) {
    for (const LangValue& right : operands) {
      // Walks the operators by number, which relies on kOpAdd to kOpTestBit being consecutive.
      for (uint8_t op = kOpAdd; op <= kOpTestBit; ++op) {
        for (bool negate : {false, true}) {
          Outcome general = Apply(left, right, op, negate);
          if (general.code != kOperatorDone) continue;
          // Copies are made for each turn, because ApplyOperand writes its result into the
          // accumulator and empties the operand, while left and right are needed again for the
          // next operator.
          LangValue accumulator = left;
          LangValue operand = right;
          EvaluationState s;
          s.accumulator = &accumulator;
          s.op = op;
          s.negate = negate;
          s.expectOperand = false;
          ApplyOperand(s, operand, nullptr, 0);
          const std::string what = Describe(left) + " op " + std::to_string(op) + (negate ? " -" : " ") + Describe(right);
          ASSERT_EQ(accumulator.tag, general.result.tag) << what;
          EXPECT_EQ(accumulator.marker, general.result.marker) << what;
          // NaN is unequal to itself, so EXPECT_EQ could not pass on it and isnan is asked of both
          // results.
          if (accumulator.tag == kLangReal && std::isnan(general.result.real)) EXPECT_TRUE(std::isnan(+accumulator.real)) << what;
          else if (accumulator.tag == kLangReal) EXPECT_EQ(+accumulator.real, +general.result.real) << what;
          else if (accumulator.tag == kLangBoolean) EXPECT_EQ(accumulator.boolean, general.result.boolean) << what;
          else EXPECT_EQ(+accumulator.longValue, +general.result.longValue) << what;
          // The operand must have been taken over and the pending minus used up; a minus left
          // standing would apply again to the next operand.
          EXPECT_EQ(operand.tag, kLangUndefined) << what;
          EXPECT_FALSE(s.negate) << what;
        }
      }
    }
  }
}
