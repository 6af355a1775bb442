// The column computations over a selection of the typed table, against the rows' own values: each
// kind over each numeric field, a skipped record standing in with the caller's value, and the
// answers for an empty selection and for fields that are not numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "server/engine/ColumnComputations.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

class ColumnComputations : public TypedTableFixture {
 protected:
  void SetUp() override {
    TypedTableFixture::SetUp();
    AddRows(50, 3);
  }
  // The value a row holds in a numeric field.
  static double ValueOf(const TypedRow& r, int16_t field) {
    switch (field) {
      case kNumber: return r.number;
      case kAmount: return r.amount;
      case kBig: return double(r.big);
      case kPlain: return r.plain;
      default: return r.small;
    }
  }
};

TEST_F(ColumnComputations, EachKindOverEachNumericField) {
  std::vector<int32_t> chosen;
  for (const auto& [record, r] : rows)
    if (record % 3 == 0) chosen.push_back(record);
  ArrayToSelection(1, nullptr, 0, int32_t(chosen.size()), chosen.data());
  const int32_t skipped = chosen[2];
  for (int16_t field : {kNumber, kAmount, kBig, kPlain, kSmall}) {
    for (bool skip : {false, true}) {
      double sum = 0, largest = -1e300, smallest = 1e300;
      for (int32_t record : chosen) {
        const double x = skip && record == skipped ? 12345.5 : ValueOf(rows[record], field);
        sum += x;
        largest = std::max(largest, x);
        smallest = std::min(smallest, x);
      }
      const int32_t s = skip ? skipped : -1;
      const double given = skip ? 12345.5 : 0;
      EXPECT_DOUBLE_EQ(ComputeColumn(kColumnSum, 1, field, s, given), sum) << field << " " << skip;
      EXPECT_DOUBLE_EQ(ComputeColumn(kColumnAverage, 1, field, s, given), sum / double(chosen.size())) << field;
      EXPECT_DOUBLE_EQ(ComputeColumn(kColumnMaximum, 1, field, s, given), largest) << field << " " << skip;
      EXPECT_DOUBLE_EQ(ComputeColumn(kColumnMinimum, 1, field, s, given), smallest) << field << " " << skip;
    }
  }
}

TEST_F(ColumnComputations, EmptySelectionsAndFieldsThatAreNotNumbers) {
  SelectionSetCount(1, 0);
  for (int16_t kind : {kColumnSum, kColumnAverage, kColumnMaximum, kColumnMinimum})
    EXPECT_EQ(ComputeColumn(kind, 1, kNumber, -1, 7), 0) << kind;
  SelectAllRecords(1);
  EXPECT_EQ(ComputeColumn(kColumnSum, 1, kName, -1, 7.5), 7.5) << "an alphanumeric field answers the value given";
  EXPECT_EQ(ComputeColumn(kColumnSum, 0, kNumber, -1, 7.5), 0);
  EXPECT_EQ(ComputeColumn(kColumnSum, 1, 0, -1, 7.5), 0);
}

}  // namespace
