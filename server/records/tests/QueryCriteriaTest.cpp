// Criterion lines through their 96-byte form and back: every kind of value keeps its value, a text
// keeps at most 80 characters, a subtable path travels in the companion, and lines that cannot be
// read are refused.
#include <gtest/gtest.h>

#include <string>

#include "language/core/TableDescriptors.h"
#include "server/records/QueryCriteria.h"
#include "server/records/tests/TestValues.h"

namespace {

using namespace test_records;

// Goes by the length byte, as the text has no closing zero to rely on.
std::string TextOf(const LangValue& v) {
  return std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]);
}

// A time is kept in the same member as a long, so changing the tag is enough.
LangValue Time(int32_t seconds) {
  LangValue v = Long(seconds);
  v.tag = kLangTime;
  return v;
}

// The companion is always given, so lines with and without a path can both pass through. A refused
// line fails the expectation but the test runs on, hence the empty line in place of reading
// back[0].
CriterionLine RoundTrip(const CriterionLine& line) {
  uint8_t bytes[kCriterionLineSize], companion[kCriterionPathSize];
  EncodeCriterionLine(line, bytes, companion);
  std::vector<CriterionLine> back;
  EXPECT_TRUE(DecodeCriteria(bytes, 1, companion, &back));
  return back.empty() ? CriterionLine{} : back[0];
}

TEST(QueryCriteria, EveryKindOfValueComesBackFromTheLine) {
  struct Case {
    uint8_t kind;
    LangValue value;
    const char* name;
  };
  // Each kind must match its value's tag, since writing goes by the tag and reading by the kind.
  // The 64-bit value does not fit 32 bits, so losing its upper half would show.
  const Case cases[] = {
      {kFieldLong, Long(-123456789), "long integer"},
      {kFieldInteger, Integer(-32000), "16-bit integer"},
      {kFieldReal, Real(-1.0e-300), "real"},
      {kFieldDate, Date(31, 12, 1999), "date"},
      {kFieldLong8, Long8(-(int64_t(1) << 62) - 5), "64-bit integer"},
      {kFieldTime, Time(86399), "time"},
      {kFieldAlpha, Alpha("al@"), "text with the wildcard"},
  };
  for (const Case& c : cases) {
    CriterionLine line;
    line.field = 4;
    line.table = 2;
    line.op = kQueryGreaterOrEqual;
    line.conjunction = kConjunctionOr;
    line.kind = c.kind;
    line.value = c.value;
    const CriterionLine back = RoundTrip(line);
    EXPECT_EQ(back.field, 4) << c.name;
    EXPECT_EQ(back.table, 2) << c.name;
    EXPECT_EQ(back.op, kQueryGreaterOrEqual) << c.name;
    EXPECT_EQ(back.conjunction, kConjunctionOr) << c.name;
    // The tag needs its own check: a time that came back as the long 86399 would still compare as
    // equal.
    EXPECT_EQ(back.value.tag, c.value.tag) << c.name;
    EXPECT_EQ(CompareLangValues(back.value, c.value), 0) << c.name;
  }
}

TEST(QueryCriteria, ATextKeepsItsFirstEightyCharacters) {
  // 80 is the longest text kept whole and 81 the first to be cut.
  for (size_t length : {size_t(0), size_t(80), size_t(81), size_t(200)}) {
    std::string text(length, 'x');
    // Changing letters show a shifted text as well as a short one: the last character kept, at
    // index 79, is 'b', and the first one dropped is 'c'.
    for (size_t i = 0; i < length; ++i) text[i] = char('a' + i % 26);
    CriterionLine line;
    line.field = 1;
    line.table = 1;
    line.op = kQueryEqual;
    line.kind = kFieldAlpha;
    line.value = Alpha(text);
    EXPECT_EQ(TextOf(RoundTrip(line).value), text.substr(0, 80)) << length << " characters";
  }
}

TEST(QueryCriteria, ASubtablePathTravelsInTheCompanionAndBadLinesAreRefused) {
  CriterionLine line;
  // A negative field is what makes the decoder read the path.
  line.field = -1;
  line.table = 3;
  line.op = kQueryLess;
  line.kind = kFieldLong;
  line.value = Long(9);
  line.path = {5, 2};
  EXPECT_EQ(RoundTrip(line).path, line.path);

  uint8_t bytes[kCriterionLineSize];
  std::vector<CriterionLine> back;
  EncodeCriterionLine(line, bytes, nullptr);
  EXPECT_FALSE(DecodeCriteria(bytes, 1, nullptr, &back)) << "a path without its companion";
  line.path.clear();
  // A field that is not negative needs no companion, so from here on only the operator or the
  // conjunction can cause the refusal.
  line.field = 1;
  // 0 and 9 lie just outside the operators 1 to 8.
  for (uint8_t op : {uint8_t(0), uint8_t(kQueryNotContains + 1)}) {
    line.op = op;
    EncodeCriterionLine(line, bytes, nullptr);
    EXPECT_FALSE(DecodeCriteria(bytes, 1, nullptr, &back)) << "operator " << int(op);
  }
  // The operator is made valid again, which leaves the conjunction 4 as the only reason to refuse.
  line.op = kQueryEqual;
  line.conjunction = kConjunctionExcept + 1;
  EncodeCriterionLine(line, bytes, nullptr);
  EXPECT_FALSE(DecodeCriteria(bytes, 1, nullptr, &back)) << "an unknown conjunction";
}

}  // namespace
