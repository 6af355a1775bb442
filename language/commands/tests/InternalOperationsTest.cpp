/*
 * Runs internal operations 2051 to 2064 straight through the command dispatcher, without a
 * method's text or syntax around them. Tests build tagged values on the stack, pass their
 * addresses as the parameter list and name the operation and its result cell in two globals before
 * dispatching. The answer is then read from that cell or, for 2064, from a parameter. Where the
 * cell has a tag beforehand, the tag can choose the form of the answer. Texts live in memory
 * handles, which the tests dispose of themselves after the checks.
 */
#include "language/commands/InternalOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "tests/LanguageProcess.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

LangValue Date(int16_t day, int16_t month, int16_t year) {
  LangValue v;
  v.tag = kLangDate;
  v.date = {day, month, year};
  return v;
}

// Stores the length in the first byte and the characters after it, with no closing zero. The
// length is narrowed to a byte, so the literal must stay short: 256 characters would be recorded
// as 0.
LangValue String(const char* text) {
  LangValue v;
  v.tag = kLangShortString;
  v.string[0] = uint8_t(std::strlen(text));
  std::memcpy(v.string + 1, text, v.string[0]);
  return v;
}

LangValue Number(double x) {
  LangValue v;
  v.tag = kLangReal;
  v.real = x;
  return v;
}

class InternalOperationsTest : public LanguageProcessFixture {
 protected:
  // Runs the operation with the values; what the result cell holds afterwards.
  static void Run(int16_t number, std::vector<LangValue*> values, LangValue* result) {
    // The list holds the callers' own addresses, not copies, so the values must outlive the
    // dispatch and an operation can write into them.
    std::vector<ParamBlock*> params;
    for (LangValue* v : values) params.push_back(reinterpret_cast<ParamBlock*>(v));
    // The dispatcher gets only the parameters as arguments. The number and the result cell travel
    // through these globals, so both have to be set before the call.
    CurrentCommandNumber = number;
    CurrentCommandResult = result;
    DispatchCommand(params.data(), int16_t(params.size()));
  }
  // Takes both operands by value, so the constant case tables can be passed as they are. The
  // comparison leaves a bare 16-bit integer at the start of the cell, not a tagged value, hence
  // the cast.
  static int16_t Comparison(int16_t number, LangValue a, LangValue b) {
    LangValue result;
    Run(number, {&a, &b}, &result);
    return *reinterpret_cast<int16_t*>(&result);
  }
};

TEST_F(InternalOperationsTest, ComparisonsAnswerMinusOneZeroOrOne) {
  RunInProcess([](LanguageTask*) {
    struct Case {
      int16_t number;
      LangValue a, b;
      int16_t expected;
    };
    // The same number 2051 serves numbers and short strings, so the operands' tags decide how they
    // are compared. 2053 ignores case: "Name" against "name" gives 0.
    const Case kCases[] = {
        {2051, Number(1), Number(2), -1},
        {2051, Number(2), Number(2), 0},
        {2051, String("b"), String("a"), 1},
        {2053, String("Name"), String("name"), 0},
        {2053, String("alpha"), String("beta"), -1},
    };
    // The loop variable is a reference into the table, which is what makes the subtraction in the
    // message give the case's index.
    for (const Case& c : kCases)
      EXPECT_EQ(Comparison(c.number, c.a, c.b), c.expected) << "operation " << c.number << " case " << (&c - kCases);
  });
}

ValueReference FieldRef(int16_t table, int16_t field) {
  ValueReference r;
  r.kind = kReferenceField;
  r.field.table = table;
  r.field.field = field;
  return r;
}

TEST_F(InternalOperationsTest, FieldReferencesCompareByTableThenField) {
  RunInProcess([](LanguageTask*) {
    struct Case {
      ValueReference a, b;
      int16_t expected;
    };
    const Case kCases[] = {
        {FieldRef(1, 5), FieldRef(2, 1), -1},   // the table decides first
        {FieldRef(3, 1), FieldRef(2, 9), 1},
        {FieldRef(2, 3), FieldRef(2, 4), -1},   // then the field
        {FieldRef(2, 4), FieldRef(2, -1), 1},   // signed
        {FieldRef(-1, 4), FieldRef(1, 4), -1},
        {FieldRef(2, 4), FieldRef(2, 4), 0},
    };
    for (const Case& c : kCases) {
      // The parameter list needs pointers to non-const data, so the references are copied out of
      // the constant table first.
      ValueReference a = c.a, b = c.b;
      std::vector<ParamBlock*> params{reinterpret_cast<ParamBlock*>(&a), reinterpret_cast<ParamBlock*>(&b)};
      LangValue result;
      CurrentCommandNumber = 2052;
      CurrentCommandResult = &result;
      DispatchCommand(params.data(), 2);
      EXPECT_EQ(*reinterpret_cast<int16_t*>(&result), c.expected) << "case " << (&c - kCases);
    }
  });
}

TEST_F(InternalOperationsTest, AByteOfAFieldThatCannotBeReadIsZero) {
  RunInProcess([](LanguageTask*) {
    ValueReference field = FieldRef(250, 1);  // no such table
    // The holder starts at 77 so that a 0 afterwards can only have been written by the operation.
    // It is retagged as a long, and the tag must survive too.
    LangValue holder = Number(77), index = Number(0);
    holder.tag = kLangLong;
    holder.longValue = 77;
    std::vector<ParamBlock*> params{reinterpret_cast<ParamBlock*>(&field), reinterpret_cast<ParamBlock*>(&holder),
                                    reinterpret_cast<ParamBlock*>(&index)};
    CurrentCommandNumber = 2064;
    // This operation answers through its second parameter, so it runs without a result cell.
    CurrentCommandResult = nullptr;
    DispatchCommand(params.data(), 3);
    EXPECT_EQ(holder.tag, kLangLong);
    // The unary plus makes a plain value of the member, so EXPECT_EQ does not bind a reference to
    // the member itself.
    EXPECT_EQ(+holder.longValue, 0);
    // Clears whatever the failed read left pending, so that it does not outlast this test.
    PendingRuntimeError() = 0;
  });
}

TEST_F(InternalOperationsTest, AStringRepeatedIntoAFixedStringTakesOnlyWholeCopies) {
  RunInProcess([](LanguageTask*) {
    LangValue abc = String("abc"), count = Number(5), result;
    // The tag and the capacity are inputs here: they must be set before the run. Five copies would
    // need 15 characters; 10 / 3 leaves room for 3, so the length is 9 and the tenth place stays
    // unused.
    result.tag = kLangFixedString;
    result.fixed.capacity = 10;
    Run(2056, {&count, &abc}, &result);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(result.fixed.string + 1), result.fixed.string[0]), "abcabcabc")
        << "three whole copies fit in ten characters, whichever order the parameters come in";
  });
}

// An empty text has length 0 and a null handle, with nothing allocated. Otherwise the caller owns
// the new handle and releases it with DisposeValue.
LangValue Text(const std::string& characters) {
  LangValue v;
  v.tag = kLangText;
  v.text.length = int32_t(characters.size());
  v.text.handle = characters.empty() ? nullptr : NewMemHandle(v.text.length);
  if (v.text.handle) std::memcpy(*v.text.handle, characters.data(), characters.size());
  return v;
}

// A value of another kind reads as an empty string, just like a text with a null handle, so
// callers check the tag separately.
std::string TextOf(const LangValue& v) {
  if (v.tag != kLangText || !v.text.handle) return "";
  return std::string(*v.text.handle, size_t(v.text.length));
}

TEST_F(InternalOperationsTest, ATextRepeatedIntoATextStopsAtTheLongestText) {
  RunInProcess([](LanguageTask*) {
    struct Case {
      LangValue text;
      double count;
      size_t expectedLength;
      const char* why;
    };
    // In the first case 40 copies would take 40,000 characters, and the answer stops at 32,000,
    // which is 32 times 1,000.
    const Case kCases[] = {
        {Text(std::string(1000, 'x')), 40, 32000, "32 whole copies of a 1,000-character text"},
        {Text("abc"), 0, 0, "a count of 0 gives an empty text"},
        {Text("abc"), -3, 0, "so does a negative count"},
        {Text(""), 9, 0, "an empty text repeated is empty"},
        {String("ab"), 3, 6, "a short string repeats into a text"},
    };
    for (const Case& c : kCases) {
      LangValue text = c.text, count = Number(c.count), result;
      Run(2056, {&text, &count}, &result);
      EXPECT_EQ(result.tag, kLangText) << c.why;
      EXPECT_EQ(TextOf(result).size(), c.expectedLength) << c.why;
      // With nothing expected there is no start to compare: "abc" repeated 0 times would otherwise
      // be checked for "ab" against an empty result.
      if (c.expectedLength) {
        // Reads the operand after the run, so the operation must have left its characters intact.
        // The short string needs the literal because TextOf answers nothing for that kind.
        const std::string expectedStart = c.text.tag == kLangText ? TextOf(text).substr(0, 2) : "ab";
        EXPECT_EQ(TextOf(result).substr(0, 2), expectedStart) << c.why;
      }
      DisposeValue(result);
      DisposeValue(text);
    }
  });
}

TEST_F(InternalOperationsTest, AFixedStringAgainstAnEmptyTextAnswersFromTheStringAlone) {
  RunInProcess([](LanguageTask*) {
    auto fixed = [](const char* s) {
      LangValue v;
      v.tag = kLangFixedString;
      v.fixed.capacity = 20;
      v.fixed.string[0] = uint8_t(std::strlen(s));
      std::memcpy(v.fixed.string + 1, s, v.fixed.string[0]);
      return v;
    };
    struct Case {
      int16_t number;
      const char* fixedString;
      std::string text;
      int16_t expected;
    };
    // 2054 takes the fixed string first and 2055 the text first, so the same pair gives opposite
    // signs: "abc" with "abd" is -1 under 2054 and 1 under 2055. Case does not count, as "ABC"
    // with "abc" shows.
    const Case kCases[] = {
        {2054, "abc", "", 1},  {2054, "", "", 0},     {2055, "abc", "", -1},   {2055, "", "", 0},
        {2054, "abc", "abd", -1}, {2055, "abc", "abd", 1}, {2054, "ABC", "abc", 0},
    };
    for (const Case& c : kCases) {
      LangValue f = fixed(c.fixedString), t = Text(c.text), result;
      if (c.number == 2054) {
        Run(c.number, {&f, &t}, &result);
      } else {
        Run(c.number, {&t, &f}, &result);
      }
      EXPECT_EQ(*reinterpret_cast<int16_t*>(&result), c.expected) << c.number << " '" << c.fixedString << "' '" << c.text << "'";
      DisposeValue(t);
    }
  });
}

TEST_F(InternalOperationsTest, DateArithmeticCountsDays) {
  RunInProcess([](LanguageTask*) {
    // From 1 February to 1 March 2004 is 29 days. The first parameter is the one subtracted from,
    // so the swapped call gives -29.
    LangValue later = Date(1, 3, 2004), earlier = Date(1, 2, 2004), days, asLong;
    Run(2057, {&later, &earlier}, &days);
    EXPECT_EQ(days.tag, kLangReal);
    EXPECT_EQ(+days.real, 29) << "2004 is a leap year";
    // Tagging the cell as a long beforehand keeps the answer a long; the untagged cell above came
    // back as a real.
    asLong.tag = kLangLong;
    Run(2057, {&earlier, &later}, &asLong);
    EXPECT_EQ(+asLong.longValue, -29) << "a long result stays a long";
    LangValue moved, ten = Number(10);
    Run(2059, {&earlier, &ten}, &moved);
    EXPECT_EQ(moved.tag, kLangDate);
    EXPECT_EQ(+moved.date.day, 11);
    // Ten days back from 1 February crosses the month: 31 January is one day back, 22 January is
    // ten.
    Run(2058, {&earlier, &ten}, &moved);
    EXPECT_EQ(+moved.date.month, 1);
    EXPECT_EQ(+moved.date.day, 22);
  });
}

TEST_F(InternalOperationsTest, AnOperatorRunsByItsCodeAndShowingAnErrorKeepsThePendingOne) {
  RunInProcess([](LanguageTask*) {
    // The operator's code comes last, after both operands, and is a long while the operands are
    // reals.
    LangValue a = Number(6), b = Number(7), op, result;
    op.tag = kLangLong;
    op.longValue = 3;  // multiply
    Run(2060, {&a, &b, &op}, &result);
    EXPECT_EQ(result.tag, kLangReal);
    EXPECT_EQ(+result.real, 42);
    // A value different from the 54 passed below, so the check can tell a kept error from a
    // replaced one.
    PendingRuntimeError() = 12;
    LangValue code;
    code.tag = kLangLong;
    code.longValue = 54;
    Run(2061, {&code}, nullptr);
    EXPECT_EQ(PendingRuntimeError(), 12) << "2061 leaves the error that was pending";
    PendingRuntimeError() = 0;
  });
}

}  // namespace
