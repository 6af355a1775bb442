// Queries over the record form's packed records: the record-by-record phase, which reads the fields
// of fixed size where the form places them, finds exactly the records that the criteria select
// when each record is loaded and tested field by field, for every field kind, operator, kind of
// value (also one of another kind) and conjunction, and for records packed before the table had
// all its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/Queries.h"
#include "server/engine/QueryCriteria.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TestRecordForm.h"

namespace {

constexpr int16_t kFields = 8;
const uint8_t kTypes[kFields] = {kFieldLong, kFieldInteger, kFieldReal,  kFieldDate,
                                 kFieldBoolean, kFieldTime, kFieldLong8, kFieldAlpha};
constexpr int32_t kRecords = 240;

LangValue Whole(uint8_t tag, int32_t n) {
  LangValue v;
  v.tag = tag;
  if (tag == kLangInteger) v.integer = int16_t(n);
  else if (tag == kLangBoolean) v.boolean = n != 0;
  else if (tag == kLangLong8) v.long8 = int64_t(n) << 33;
  else v.longValue = n;
  return v;
}

LangValue RealOf(double x) {
  LangValue v;
  v.tag = kLangReal;
  v.real = x;
  return v;
}

LangValue DateOf(int16_t day, int16_t month, int16_t year) {
  LangValue v;
  v.tag = kLangDate;
  v.date.day = day;
  v.date.month = month;
  v.date.year = year;
  return v;
}

// A value of the field's kind drawn from a few, so that equal ones are common.
LangValue ValueFor(int16_t field, std::mt19937& pick) {
  const int32_t n = int32_t(pick() % 5) - 2;
  switch (kTypes[field - 1]) {
    case kFieldLong: return Whole(kLangLong, n);
    case kFieldInteger: return Whole(kLangInteger, n);
    case kFieldReal: return RealOf(n * 1.25);
    case kFieldDate: return DateOf(int16_t(1 + (n + 2) % 2), int16_t(3 + n), 2000);
    case kFieldBoolean: return Whole(kLangBoolean, n & 1);
    case kFieldTime: return Whole(kLangTime, (n + 2) * 3600);
    case kFieldLong8: return Whole(kLangLong8, n);
    default: return test_records::Alpha(std::string(1, char('b' + n)) + "x");
  }
}

class StoredRecordQueryTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TbDisposeHandle(GetTableDescriptor(1));
    TbHandle d = NewTableDescriptor(1, kFields);
    for (int16_t f = 1; f <= kFields; ++f) SetFieldType(d, f, kTypes[f - 1]);
    SetFieldWord(d, kFields, kFieldEntryAlphaLength, 10);
    ComputeRecordLayout(d);
    SetTableDescriptor(1, d);
    SetTableFieldList(1, d);
  }

  void SaveRecords(std::mt19937& pick, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      EngineLoadCurrentRecord(kNewRecordNumber, 1, false, false);
      TbHandle d = GetTableDescriptor(1);
      for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f)
        ASSERT_TRUE(SetBufferField(d, TableState(1)->recordData, f, ValueFor(f, pick)));
      TableState(1)->changed = 1;
      ASSERT_EQ(SaveCurrentRecord(1, false), 0);
    }
  }

  // The records each loaded and tested field by field.
  std::vector<int32_t> BruteForce(const std::vector<CriterionLine>& lines, int32_t count) {
    std::vector<int32_t> found;
    for (int32_t r = 0; r < count; ++r)
      if (EngineLoadCurrentRecord(r, 1, false, false) && EvaluateCriteria(1, lines, 0)) found.push_back(r);
    return found;
  }

  std::vector<int32_t> Queried(const std::vector<CriterionLine>& lines) {
    const int32_t n = RunQuery(1, lines, false);
    std::vector<int32_t> found;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) found.push_back(SelectionGetRecord(p, 1));
    EXPECT_EQ(n, int32_t(found.size()));
    std::sort(found.begin(), found.end());
    return found;
  }

  // Queries of one to three lines on random fields, operators, values (one in five of another
  // field's kind) and conjunctions, each against the brute force.
  void ExpectQueriesAgree(std::mt19937& pick, int32_t queries, int32_t records) {
    for (int32_t q = 0; q < queries; ++q) {
      std::vector<CriterionLine> lines(1 + pick() % 3);
      std::string described;
      for (size_t i = 0; i < lines.size(); ++i) {
        CriterionLine& line = lines[i];
        line.table = 1;
        line.field = int16_t(1 + pick() % kFields);
        line.op = uint8_t(kQueryEqual + pick() % 8);
        line.conjunction = i == 0 ? kConjunctionNone : uint8_t(kConjunctionAnd + pick() % 3);
        const int16_t valueField = pick() % 5 == 0 ? int16_t(1 + pick() % kFields) : line.field;
        line.kind = kTypes[valueField - 1];
        line.value = ValueFor(valueField, pick);
        described += " [" + std::to_string(line.conjunction) + " field " + std::to_string(line.field) + " op " +
                     std::to_string(line.op) + " kind " + std::to_string(line.kind) + "]";
      }
      EXPECT_EQ(Queried(lines), BruteForce(lines, records)) << "query" << described;
    }
  }
};

TEST_F(StoredRecordQueryTest, EveryKindAndOperatorFindsWhatLoadedRecordsShow) {
  std::mt19937 pick(23);
  SaveRecords(pick, kRecords);
  ExpectQueriesAgree(pick, 600, kRecords);
}

TEST_F(StoredRecordQueryTest, RecordsPackedBeforeFieldsWereAddedReadThemEmpty) {
  TbHandle d = GetTableDescriptor(1);
  TbHandle fewer = NewTableDescriptor(1, 5);
  for (int16_t f = 1; f <= 5; ++f) SetFieldType(fewer, f, kTypes[f - 1]);
  ComputeRecordLayout(fewer);
  SetTableDescriptor(1, fewer);
  SetTableFieldList(1, fewer);
  std::mt19937 pick(7);
  SaveRecords(pick, kRecords / 2);
  SetTableDescriptor(1, d);
  SetTableFieldList(1, d);
  TbDisposeHandle(fewer);
  SaveRecords(pick, kRecords / 2);
  ExpectQueriesAgree(pick, 300, kRecords);
}

}  // namespace
