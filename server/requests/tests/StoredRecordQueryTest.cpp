// Queries over the record form's packed records: the record-by-record phase, which reads the fields
// of fixed size and the alphanumeric ones before any text where the form places them, finds exactly the records that the criteria select
// when each record is loaded and tested field by field, for every field kind, operator, kind of
// value (also one of another kind) and conjunction, and for records packed before the table had
// all its fields; the fixed-size fields compared where they lie agree with their values read, at
// the edges of each kind, in records cut short and in records packed without some of the fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/Queries.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/RecordCache.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/RecordReader.h"
#include "server/engine/Selections.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TestRecordForm.h"
#include "server/index/CachePool.h"

namespace {

constexpr int16_t kFields = 11;
const uint8_t kTypes[kFields] = {kFieldLong, kFieldInteger, kFieldAlpha, kFieldReal,  kFieldDate, kFieldBoolean,
                                 kFieldTime, kFieldLong8,   kFieldAlpha, kFieldText, kFieldAlpha};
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

LangValue Test8(int64_t n) {
  LangValue v;
  v.tag = kLangLong8;
  v.long8 = n;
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
    default: return test_records::Alpha(n == -2 ? "" : std::string(size_t(n + 2), char('b' + n)) + "x");
  }
}

class StoredRecordQueryTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TbDisposeHandle(GetTableDescriptor(1));
    TbHandle d = NewTableDescriptor(1, kFields);
    for (int16_t f = 1; f <= kFields; ++f) SetFieldType(d, f, kTypes[f - 1]);
    for (int16_t f : {3, 9, 11}) SetFieldWord(d, f, kFieldEntryAlphaLength, 10);
    ComputeRecordLayout(d);
    SetTableDescriptor(1, d);
    SetTableFieldList(1, d);
  }

  void SaveRecords(std::mt19937& pick, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      EngineLoadCurrentRecord(kNewRecord, 1, false, false);
      TbHandle d = GetTableDescriptor(1);
      for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f)
        ASSERT_TRUE(SetBufferField(d, TableState(1)->recordData, f, ValueFor(f, pick)));
      TableState(1)->changed = 1;
      ASSERT_EQ(SaveCurrentRecord(1, false), 0);
    }
  }

  // The table as it was when it had its first five fields only; answers that form's descriptor.
  TbHandle UseFirstFiveFields() {
    TbHandle fewer = NewTableDescriptor(1, 5);
    for (int16_t f = 1; f <= 5; ++f) SetFieldType(fewer, f, kTypes[f - 1]);
    SetFieldWord(fewer, 3, kFieldEntryAlphaLength, 10);
    ComputeRecordLayout(fewer);
    SetTableDescriptor(1, fewer);
    SetTableFieldList(1, fewer);
    return fewer;
  }

  void UseAllFields(TbHandle all, TbHandle fewer) {
    SetTableDescriptor(1, all);
    SetTableFieldList(1, all);
    TbDisposeHandle(fewer);
  }

  // The records each loaded and tested field by field.
  std::vector<int32_t> BruteForce(const std::vector<CriterionLine>& lines, int32_t count) {
    std::vector<int32_t> found;
    for (int32_t r = 0; r < count; ++r)
      if (EngineLoadCurrentRecord(r, 1, false, false) && EvaluateCriteria(1, lines, 0)) found.push_back(r);
    return found;
  }

  // The selection a query leaves, in its order.
  std::vector<int32_t> Selected(const std::vector<CriterionLine>& lines) {
    const int32_t n = RunQuery(1, lines, false);
    std::vector<int32_t> found;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) found.push_back(SelectionGetRecord(p, 1));
    EXPECT_EQ(n, int32_t(found.size()));
    return found;
  }

  std::vector<int32_t> Queried(const std::vector<CriterionLine>& lines) {
    std::vector<int32_t> found = Selected(lines);
    std::sort(found.begin(), found.end());
    return found;
  }

  // Written to the data file and out of the record cache, then every `nth` record from the
  // second on loaded into it again, so that a scan meets records held in the cache and others
  // read from the file.
  void WriteAndForget(int32_t count, int32_t nth) {
    ReleaseCurrentRecord(1);
    ASSERT_EQ(WriteEngineChanges(), 0);
    for (int32_t r = 0; r < count; ++r) RemoveCachedRecord(r, 1);
    for (int32_t r = 1; r < count; r += nth)
      if (EngineLoadCurrentRecord(r, 1, false, false)) ASSERT_TRUE(PeekCachedRecord(r, 1)) << r;
    ReleaseCurrentRecord(1);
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
  TbHandle fewer = UseFirstFiveFields();
  std::mt19937 pick(7);
  SaveRecords(pick, kRecords / 2);
  ReleaseCurrentRecord(1);  // its buffer has the older form's fields
  UseAllFields(d, fewer);
  SaveRecords(pick, kRecords / 2);
  ExpectQueriesAgree(pick, 300, kRecords);
}

TEST_F(StoredRecordQueryTest, DeletedChangedAndUncachedRecordsFindWhatLoadedRecordsShow) {
  std::mt19937 pick(41);
  SaveRecords(pick, kRecords);
  WriteAndForget(kRecords, 3);
  for (int32_t r = 0; r < kRecords; r += 7) ASSERT_TRUE(DeleteRecord(1, r, true, false)) << r;
  // Changed after they were written: the cache holds the newer copy, the file the older one.
  TbHandle d = GetTableDescriptor(1);
  for (int32_t r = 1; r < kRecords; r += 5) {
    if (r % 7 == 0) continue;
    ASSERT_TRUE(EngineLoadCurrentRecord(r, 1, false, false)) << r;
    for (int16_t f = 1; f <= kFields; ++f) ASSERT_TRUE(SetBufferField(d, TableState(1)->recordData, f, ValueFor(f, pick)));
    TableState(1)->changed = 1;
    ASSERT_EQ(SaveCurrentRecord(1, false), 0) << r;
  }
  ReleaseCurrentRecord(1);
  ExpectQueriesAgree(pick, 300, kRecords);
  WriteAndForget(kRecords, 2);
  ExpectQueriesAgree(pick, 300, kRecords);
}

// The edges of each fixed-size kind, record i holding the (i mod n)-th value of each field.
struct EdgeValues {
  int16_t field;
  std::vector<LangValue> values;
};

std::vector<EdgeValues> Edges() {
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {1, {Whole(kLangLong, INT32_MIN), Whole(kLangLong, -1), Whole(kLangLong, 0), Whole(kLangLong, INT32_MAX)}},
      {2, {Whole(kLangInteger, -32768), Whole(kLangInteger, -1), Whole(kLangInteger, 0), Whole(kLangInteger, 32767)}},
      {4, {RealOf(-inf), RealOf(-0.0), RealOf(0.0), RealOf(1e-300), RealOf(std::nan("")), RealOf(inf)}},
      {5, {DateOf(0, 0, 0), DateOf(31, 12, -1), DateOf(1, 1, 1), DateOf(-1, 13, 2000), DateOf(2, 1, 2000),
           DateOf(1, 2, 2000)}},
      {6, {Whole(kLangBoolean, 0), Whole(kLangBoolean, 1)}},
      {7, {Whole(kLangTime, -5), Whole(kLangTime, 0), Whole(kLangTime, 86399)}},
      {8, {Test8(INT64_MIN), Test8(-1), Test8(0), Test8(INT64_MAX)}},
  };
}

TEST_F(StoredRecordQueryTest, FieldsComparedWhereTheyLieAgreeWithTheirValuesReadAtEveryEdge) {
  const std::vector<EdgeValues> edges = Edges();
  constexpr int32_t kEdgeRecords = 12;
  TbHandle d = GetTableDescriptor(1);
  for (int32_t i = 0; i < kEdgeRecords; ++i) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    for (const EdgeValues& e : edges)
      ASSERT_TRUE(SetBufferField(d, TableState(1)->recordData, e.field, e.values[size_t(i) % e.values.size()]));
    TableState(1)->changed = 1;
    ASSERT_EQ(SaveCurrentRecord(1, false), 0);
  }
  ReleaseCurrentRecord(1);
  // Then records packed while the table had its first five fields only: the others missing.
  constexpr int32_t kOlderRecords = 4;
  TbHandle fewer = UseFirstFiveFields();
  for (int32_t i = 0; i < kOlderRecords; ++i) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    for (const EdgeValues& e : edges)
      if (e.field <= 5)
        ASSERT_TRUE(
            SetBufferField(fewer, TableState(1)->recordData, e.field, e.values[size_t(i + 1) % e.values.size()]));
    TableState(1)->changed = 1;
    ASSERT_EQ(SaveCurrentRecord(1, false), 0);
  }
  ReleaseCurrentRecord(1);
  UseAllFields(d, fewer);
  // Every value of every kind as the line's value, so that kinds that do not compare are met too.
  std::vector<LangValue> constants;
  for (const EdgeValues& e : edges) constants.insert(constants.end(), e.values.begin(), e.values.end());
  int32_t compared = 0;
  for (const EdgeValues& e : edges) {
    for (uint8_t op = kQueryEqual; op <= kQueryNotContains; ++op) {
      for (const LangValue& constant : constants) {
        CriterionLine line;
        line.table = 1;
        line.field = e.field;
        line.op = op;
        line.kind = kTypes[e.field - 1];
        line.value = constant;
        const std::vector<CriterionLine> lines = {line};
        const StoredRecordTest test(1, lines, 0);
        for (int32_t r = 0; r < kEdgeRecords + kOlderRecords; ++r) {
          TbHandle block = PeekCachedRecord(r, 1);
          ASSERT_TRUE(block) << r;
          const auto* packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
          const int32_t whole = CacheGetHandleSize(block) - kCachedRecordHead;
          // The whole record, then cut inside its fixed part and inside its head.
          for (int32_t length : {whole, whole / 2, 3}) {
            LangValue read;
            const bool readable = GetPackedField(d, packed, length, e.field, &read);
            const bool expected = readable && ValueSatisfies(read, kTypes[e.field - 1], line);
            bool decided = false;
            const bool holds = test.Evaluate(packed, length, &decided);
            if (!decided) {
              EXPECT_FALSE(readable) << "field " << e.field << " record " << r << " length " << length
                                     << ": a readable field left undecided";
              continue;
            }
            ++compared;
            EXPECT_EQ(holds, expected) << "field " << e.field << " op " << int(op) << " value of kind "
                                       << int(constant.tag) << " record " << r << " length " << length;
          }
        }
      }
    }
  }
  EXPECT_GE(compared, int32_t(edges.size()) * 8 * int32_t(constants.size()) * kEdgeRecords)
      << "the whole records were all decided";
}

TEST_F(StoredRecordQueryTest, AScanSelectsHeldRecordsFirstThenTheOthersByAddress) {
  std::mt19937 pick(5);
  SaveRecords(pick, kRecords);
  WriteAndForget(kRecords, 3);
  for (int32_t r = 4; r < kRecords; r += 9) ASSERT_TRUE(DeleteRecord(1, r, true, false)) << r;
  CriterionLine any;
  any.table = 1;
  any.field = 1;
  any.op = kQueryGreaterOrEqual;
  any.kind = kFieldLong;
  any.value = Whole(kLangLong, -2);
  std::vector<int32_t> expected;
  for (int32_t r = 0; r < kRecords; ++r)
    if (r < 4 || (r - 4) % 9 != 0) expected.push_back(r);
  OrderRecordsByAddress(1, expected.data(), int32_t(expected.size()), nullptr);
  ASSERT_NE(std::vector<int32_t>(expected.begin(), expected.begin() + 3), (std::vector<int32_t>{0, 1, 2}))
      << "the records first read from the file come after the held ones";
  EXPECT_EQ(Selected({any}), expected);
}

// Records held in the cache that the test cannot decide where they lie (a line on a one-step path)
// are loaded and tested in their turn, and a query's limit stops the scan at the same record
// whether the records were decided where they lie or loaded.
TEST_F(StoredRecordQueryTest, HeldRecordsTheTestCannotDecideAreLoadedInTheirTurn) {
  std::mt19937 pick(11);
  SaveRecords(pick, kRecords);
  ReleaseCurrentRecord(1);
  for (int32_t r = 3; r < kRecords; r += 11) ASSERT_TRUE(DeleteRecord(1, r, true, false)) << r;
  auto line = [](int16_t field, uint8_t op, uint8_t conjunction, const LangValue& value) {
    CriterionLine l;
    l.table = 1;
    l.field = field;
    l.op = op;
    l.conjunction = conjunction;
    l.kind = value.tag == kLangFixedString ? uint8_t(kFieldAlpha) : uint8_t(kFieldLong);
    l.value = value;
    return l;
  };
  CriterionLine throughPath = line(-1, kQueryGreaterOrEqual, kConjunctionOr, Whole(kLangLong, 0));
  throughPath.path = {1};
  const std::vector<CriterionLine> loaded = {line(3, kQueryEqual, kConjunctionNone, test_records::Alpha("ccx")),
                                             throughPath};
  const std::vector<CriterionLine> decided = {line(3, kQueryEqual, kConjunctionNone, test_records::Alpha("ccx")),
                                              line(1, kQueryGreaterOrEqual, kConjunctionOr, Whole(kLangLong, 0))};
  const std::vector<int32_t> all = BruteForce(decided, kRecords);
  ASSERT_GT(all.size(), size_t(100));
  EXPECT_EQ(BruteForce(loaded, kRecords), all);
  for (int32_t limit : {0, 1, 64, 65, 100}) {
    CurrentEngineProcess().queryOptions.limit = limit;
    const std::vector<int32_t> expected =
        limit == 0 ? all : std::vector<int32_t>(all.begin(), all.begin() + limit);
    EXPECT_EQ(Selected(loaded), expected) << "loaded, limit " << limit;
    EXPECT_EQ(Selected(decided), expected) << "decided where they lie, limit " << limit;
  }
  CurrentEngineProcess().queryOptions.limit = 0;
}

}  // namespace
