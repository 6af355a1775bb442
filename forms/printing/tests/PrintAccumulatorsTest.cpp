// The accumulators of a print: the form method's aggregate calls on a variable get theirs without a
// declaration (an interprocess variable of 1 counts each group's records and all of them), and the
// lookups answer their edge values.
#include <gtest/gtest.h>

#include "forms/printing/PrintAccumulators.h"
#include "forms/printing/tests/PrintFixture.h"
#include "language/core/tests/MethodAssembler.h"

namespace {

// Oslo: Ann, Bob; Paris: Cid, Dee, Eve; Rome: Fay.
const std::vector<std::pair<std::string, int>> kAges{{"Eve", 11}, {"Ann", 30}, {"Fay", 40},
                                                       {"Cid", 5},  {"Bob", 20}, {"Dee", 7}};
const std::vector<std::string> kCities{"Paris", "Oslo", "Rome", "Paris", "Oslo", "Paris"};

class PrintAccumulatorsTest : public PrintFixture {};

TEST_F(PrintAccumulatorsTest, TheFormMethodsAggregateCallsOnAVariableAreAccumulated) {
  AddCode(kFormMethod, AssembleMethod({Commands("vSub:=%SUBTOTAL%(<>vOne)"), Commands("vLevel:=%BREAK LEVEL%"),
                                       Commands("vPage:=%PRINTING PAGE%"), Commands("vSum:=%SUM%(<>vOne)"),
                                       Commands("vMean:=%MAXIMUM%(<>vOne)")}));
  std::vector<std::string> lines = People(kAges, kCities);
  lines.insert(lines.end(), {"<>vOne:=1", "%PRINT SELECTION%([1];>)"});
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  ASSERT_EQ(PageCount(), 1);
  const std::string text = Text(1);
  for (const char* shown : {"Sub 2 level 1", "Sub 3 level 1", "Sub 1 level 1", "Total 6 level 0", "Sum 6 mean 1"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
}

TEST_F(PrintAccumulatorsTest, OverNoRecordAMinimumStaysHighAndLevelsPastTwentyAnswerZero) {
  PrintAccumulators a;
  a.Collect(kPeople, 2, {}, {});
  EXPECT_TRUE(a.SubtotalsWereReset());
  EXPECT_EQ(a.GetSummary(SummaryKind::kMinimum, kAge, kPeople, nullptr), kNoMinimum);
  EXPECT_EQ(a.GetSummary(SummaryKind::kSum, kAge, kPeople, nullptr), 0);
  a.AccumulateSubtotals(0);
  EXPECT_FALSE(a.SubtotalsWereReset());
  for (int16_t level : {int16_t(-1), int16_t(21)}) EXPECT_EQ(a.GetSubtotal(kAge, kPeople, level), 0) << level;
}

}  // namespace
