// What a line holds survives the tokenisers whole or is refused: a line whose tokens do not fit is an
// error, never a shorter line, and a real constant written back as text reads back to the same double.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "design/methods/LineCheck.h"
#include "design/methods/WordResolver.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TokeniserServices.h"
#include "toolbox/values/LangValue.h"

namespace {

// "v:=1+1+...": each term is a real constant (14 bytes) and an operator (4 bytes).
std::string SumOf(int terms) {
  // The text starts with one term already, so the loop adds terms - 1 more: SumOf(3) is
  // "vSum:=1+1+1".
  std::string line = "vSum:=1";
  for (int i = 1; i < terms; ++i) line += "+1";
  return line;
}

}  // namespace

// A double is followed out to text and back through a running method. WrittenReal covers the way
// out and RunAndRead the way back, and both keep clear of any rounding of their own.
class LongLinesAndReals : public TokeniserFixture {
 protected:
  // The line of one real constant written back as text.
  static std::string WrittenReal(double x) {
    // The constant is put into the line directly, not parsed from a text, so that only the writing
    // is under test and the exact double is known to be in the line.
    TbHandle line = NewLineStream();
    AppendRecord(line, RealConstant(x));
    FinishLineStream(line);
    const std::string text = TextOf(line, nullptr);
    TbDisposeHandle(line);
    return text;
  }

  // The process variable after a method of one line ran, read whole.
  double RunAndRead(const std::string& line, int16_t* error) {
    TokenisedMethod(1, "Real", {line});
    // Not-a-number marks "nothing read". If the method does not run, or vR is not a real, it stays
    // and cannot match any value the test expects.
    double value = std::numeric_limits<double>::quiet_NaN();
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      unsigned char name[32];
      CStringToPString("Real", name);
      RunMethodByName(name, &started);
      *error = PendingRuntimeError();
      LangValue v;
      CStringToPString("vR", name);
      GetNamedVariable(kScopeProcess, name, v, 0);
      // The bytes are copied as they are, and only when the tag says the variable is a real; any
      // other kind leaves the marker in place.
      if (v.tag == kLangReal) std::memcpy(&value, v.bytes, sizeof value);
      DisposeValue(v);
    });
    return value;
  }
};

TEST_F(LongLinesAndReals, ALineThatFitsKeepsEveryTermAndOneThatDoesNotIsRefused) {
  struct Case {
    int terms;
    bool fits;
  };
  // 18 bytes a term: 1,700 terms take 30,600 bytes, 1,800 terms 32,400 of the 31,723 a line holds.
  const Case kCases[] = {{1700, true}, {1800, false}, {4000, false}};
  for (const Case& c : kCases) {
    const std::string text = SumOf(c.terms);
    CParser parser;
    const int16_t error = parser.Parse(nullptr, Uni(text), false, nullptr);
    VSharedUniString message;
    bool hasSyntax = false;
    // The check is run on every case, since it must stay silent for a line that fits as well as
    // speak for one that does not.
    const bool shown = CheckLine(parser, message, 0, &hasSyntax, false);
    TbHandle bytes = NewLineStream();
    const bool bytesFit =
        TokeniseBytes(0, bytes, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), true);
    if (c.fits) {
      EXPECT_EQ(error, kParseNoError) << c.terms << " terms";
      EXPECT_FALSE(shown) << c.terms << " terms";
      // The 8 bytes are the variable vSum and the 2 the assignment. With 1,700 terms the sum is 8
      // + 2 + 23,800 + 6,796 = 30,606 bytes, so a single dropped term would show.
      EXPECT_EQ(LineUsed(parser.Stream()), 8 + 2 + 14 * c.terms + 4 * (c.terms - 1)) << c.terms << " terms, none dropped";
      EXPECT_TRUE(bytesFit) << c.terms << " terms";
      EXPECT_EQ(Tokens(bytes), Tokens(parser.Stream())) << c.terms << " terms";
      EXPECT_EQ(TextOf(parser.Stream(), nullptr), text) << "the text written back holds every term";
    } else {
      EXPECT_EQ(error, kParseLineTooLong) << c.terms << " terms";
      EXPECT_EQ(LineMessage(parser), kLineTooLongMessage) << c.terms << " terms";
      EXPECT_TRUE(shown) << c.terms << " terms: the line check says why";
      EXPECT_FALSE(bytesFit) << c.terms << " terms";
    }
    TbDisposeHandle(bytes);
  }
}

TEST_F(LongLinesAndReals, TheRuntimesTokeniserGivesNoLineForATextThatDoesNotFit) {
  // The two texts overflow in different ways: the first by many small tokens, the second by one
  // constant that is too long by itself.
  const std::string kTexts[] = {SumOf(1800), "vA:=\"" + std::string(40000, 'x') + "\""};
  for (const std::string& text : kTexts) {
    TbHandle handle = NewMemHandle(int32_t(text.size()));
    std::memcpy(*handle, text.data(), text.size());
    // The line starts as a value that is not null, so a null afterwards proves that the tokeniser
    // set it and did not merely leave it alone.
    TbHandle line = reinterpret_cast<TbHandle>(1);
    EXPECT_EQ(Installed<TokeniserServices>().tokenise(nullptr, &line, handle, int32_t(text.size()), 0),
              kTokeniseLineTooLong)
        << text.size() << " bytes of text";
    EXPECT_EQ(line, nullptr);
    TbDisposeHandle(handle);
  }
}

TEST_F(LongLinesAndReals, ExecutingATextThatDoesNotFitIsAnErrorAndRunsNothing) {
  struct Case {
    int terms;
    int16_t error;
    const char* sum;
  };
  const Case kCases[] = {{1700, 0, "1700"}, {1800, kErrorNotAvailable, "undefined"}};
  for (const Case& c : kCases) {
    // The method builds the text itself, adding "+1" from 2 up to the number of terms, so vSum
    // must equal that number. At 1,800 terms the text is only 3,605 characters long; it is its
    // tokens that do not fit.
    TokenisedMethod(1, "Long", {"vText:=\"vSum:=1\"", "For ($i;2;" + std::to_string(c.terms) + ")",
                                "vText:=vText+\"+1\"", "End for", "EXECUTE TEXT(vText)", "vAfter:=1"});
    Outcome o = Run("Long", {"vSum", "vAfter"});
    EXPECT_EQ(o.error, c.error) << c.terms << " terms";
    EXPECT_EQ(o.values["vSum"], c.sum) << c.terms << " terms: all of the line or none of it";
  }
}

TEST_F(LongLinesAndReals, EveryRealReadsBackAsTheSameDouble) {
  struct Case {
    double value;
    const char* text;  // the text written, when it is one number
  };
  // Large numbers are written with their shortest digits and padded with zeros, so
  // 123456789012345678 ends in 680. 9007199254740993 has no double of its own and is already
  // ...992 before anything is written. A null text means that the form is not pinned down, only
  // its value when it is read back.
  const Case kCases[] = {
      {1e16, "10000000000000000"},
      {std::numbers::pi, "3.141592653589793"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {2.5, "2.5"},
      {0, "0"},
      {123456789012345678.0, "123456789012345680"},
      {9007199254740993.0, "9007199254740992"},
      {1e22, "10000000000000000000000"},
      {1e23, "99999999999999991611392"},  // fewer characters than 1 and 23 zeros
      {1e-7, "0.0000001"},
      {5e-20, "0.00000000000000000005"},
      {1.7976931348623157e79, nullptr},
      {1e80, nullptr},
      {1e300, nullptr},
      {DBL_MAX, nullptr},
      {1.2345678901234567e-70, nullptr},
      {DBL_MIN, nullptr},
      {DBL_TRUE_MIN, nullptr},
      {4.9406564584124654e-300, nullptr},
      {std::numeric_limits<double>::infinity(), nullptr},
  };
  for (const Case& c : kCases) {
    const std::string written = WrittenReal(c.value);
    SCOPED_TRACE(written);
    if (c.text) {
      EXPECT_EQ(written, c.text);
      Parsed p = Parse(written);
      // This stops the test if the text gave anything but one record, since the next line reads
      // the first.
      ASSERT_EQ(p.records.size(), 1u) << "one number";
      EXPECT_EQ(p.records[0].Real(), c.value);
      EXPECT_EQ(Records(ByteLine(written))[0].Real(), c.value) << "the runtime's tokeniser reads the same";
    }
    EXPECT_EQ(written.find_first_of("eE"), std::string::npos) << "a word with an exponent is a name";
    // The written text is parsed once more inside an assignment and must come out letter for
    // letter, so saving a method repeatedly cannot make its constants drift.
    Parsed again = Parse("vR:=" + written);
    EXPECT_EQ(again.error, kParseNoError);
    EXPECT_EQ(again.text, "vR:=" + written) << "the text is stable";
    int16_t error = 0;
    const double value = RunAndRead("vR:=" + written, &error);
    EXPECT_EQ(error, 0);
    // Bits are compared, not values: a zero that came back with the wrong sign would pass == but
    // fails here.
    EXPECT_EQ(std::memcmp(&value, &c.value, sizeof value), 0) << value << " read back for " << c.value;
  }
}
