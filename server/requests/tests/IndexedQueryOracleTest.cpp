// Queries over records packed by the record form give the same records with the fields' indexes and
// without them, and both what a brute force finds on the test's own copy of every record, lines
// joined from left to right: random criteria (every operator, "and", "or" and "except", range lines
// on one field far apart or side by side) over random tables grown and thinned by random saves and
// deletions, so that freed numbers are taken again and the free chain links every kind of number.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/Queries.h"
#include "server/records/QueryCriteria.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

using test_records::Alpha;
using test_records::Integer;
using test_records::Long;
using test_records::Real;

// Field numbers start at 1, so the type of field f is kOracleTypes[f - 1]. The constants, that
// table, Row and the switches in Holds and Describe have to change together.
enum : int16_t {
  kL = 1,  // long integer, indexed
  kB = 2,  // integer, indexed
  kA = 3,  // alphanumeric 12, indexed
  kR = 4,  // real, indexed
  kP = 5,  // long integer, not indexed
  kOracleFields = 5,
};
const uint8_t kOracleTypes[kOracleFields] = {kFieldLong, kFieldInteger, kFieldAlpha, kFieldReal, kFieldLong};
// Several words begin alike, so that equality, ordering and "contains" give different answers. The
// letters are all lower case, which lets Holds compare bytes without a rule for case.
const char* const kWords[] = {"", "al", "alpha", "alps", "bet", "beta", "gamma", "omega"};

// The test's own copy of a record's values, kept by record number in the fixture's map and never
// read back from the engine.
struct Row {
  int32_t l = 0;
  int16_t b = 0;
  std::string a;
  double r = 0;
  int32_t p = 0;
};

// Decides one line for one row without using the engine. The ordered operators all work from one
// three-way result: -1 when the row's value is below the line's, 0 when equal, 1 when above.
bool Holds(const Row& row, const CriterionLine& line) {
  // These two operators look at the text field whatever field the line names, so a line that uses
  // them must be on kA, as RandomLine makes sure.
  if (line.op == kQueryContains || line.op == kQueryNotContains) {
    const std::string v(reinterpret_cast<const char*>(line.value.fixed.string + 1), line.value.fixed.string[0]);
    // One comparison serves both operators: for "not contains" the right side is false, so the
    // line holds exactly when the text was not found.
    return (row.a.find(v) != std::string::npos) == (line.op == kQueryContains);
  }
  int order = 0;
  switch (line.field) {
    case kL: order = row.l < line.value.longValue ? -1 : row.l > line.value.longValue; break;
    case kB: order = row.b < line.value.integer ? -1 : row.b > line.value.integer; break;
    case kR: order = row.r < line.value.real ? -1 : row.r > line.value.real; break;
    case kP: order = row.p < line.value.longValue ? -1 : row.p > line.value.longValue; break;
    default: {
      const std::string v(reinterpret_cast<const char*>(line.value.fixed.string + 1), line.value.fixed.string[0]);
      order = row.a.compare(v) < 0 ? -1 : row.a.compare(v) > 0;
    }
  }
  switch (line.op) {
    case kQueryEqual: return order == 0;
    case kQueryNotEqual: return order != 0;
    case kQueryGreater: return order > 0;
    case kQueryGreaterOrEqual: return order >= 0;
    case kQueryLess: return order < 0;
    // Stands for "less or equal", the one operator left once the cases above and the two text
    // searches are taken out.
    default: return order <= 0;
  }
}

// Both tables are indexed by the numeric codes of operator and conjunction, so their entries must
// stay in the order of those codes.
std::string Describe(const std::vector<CriterionLine>& lines) {
  const char* ops[] = {"", "=", "#", ">", ">=", "<", "<=", "contains", "not contains"};
  const char* joins[] = {"", " and ", " or ", " except "};
  std::string out;
  for (const CriterionLine& line : lines) {
    out += joins[line.conjunction];
    out += "f" + std::to_string(line.field) + " " + ops[line.op] + " ";
    switch (line.field) {
      case kB: out += std::to_string(line.value.integer); break;
      case kR: out += std::to_string(line.value.real); break;
      case kA: out += "'" + std::string(reinterpret_cast<const char*>(line.value.fixed.string + 1), line.value.fixed.string[0]) + "'"; break;
      default: out += std::to_string(line.value.longValue);
    }
  }
  return out;
}

class IndexedQueryOracleTest : public EngineFixture {
 protected:
  // Replaces the fixture's table 1 by one with the five fields. The layout is computed after the
  // types and the text length are set, because both decide how much room a field takes. The
  // indexes are made before the test adds a record, and kP gets none, so criteria on it have to be
  // answered without one.
  void SetUp() override {
    EngineFixture::SetUp();
    TbDisposeHandle(GetTableDescriptor(1));
    TbHandle d = NewTableDescriptor(1, kOracleFields);
    for (int16_t f = 1; f <= kOracleFields; ++f) SetFieldType(d, f, kOracleTypes[f - 1]);
    SetFieldWord(d, kA, kFieldEntryAlphaLength, 12);
    ComputeRecordLayout(d);
    SetTableDescriptor(1, d);
    SetTableFieldList(1, d);
    for (int16_t f : {kL, kB, kA, kR}) MakeIndex(1, f);
  }

  // The ranges are narrow on purpose, so that many records share a value and equal keys are common
  // in every index.
  Row RandomRow() {
    Row row;
    row.l = int32_t(random() % 41);
    row.b = int16_t(random() % 4);
    row.a = kWords[random() % 8];
    // The cast to a signed type comes before the subtraction; unsigned, 3 - 10 would wrap to a
    // huge number instead of giving -7 and then -3.5. Halves are exact in binary, so equality on
    // this field is reliable.
    row.r = (int32_t(random() % 21) - 10) * 0.5;
    row.p = int32_t(random() % 41);
    return row;
  }

  // Fills a new record's buffer field by field and saves it. A failed assertion leaves just this
  // helper, before the row is noted, so the test's copy does not claim a record that was not
  // saved.
  void Add(const Row& row) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    TbHandle d = GetTableDescriptor(1);
    TbHandle buffer = TableState(1)->recordData;
    ASSERT_TRUE(SetBufferField(d, buffer, kL, Long(row.l)));
    ASSERT_TRUE(SetBufferField(d, buffer, kB, Integer(row.b)));
    ASSERT_TRUE(SetBufferField(d, buffer, kA, Alpha(row.a)));
    ASSERT_TRUE(SetBufferField(d, buffer, kR, Real(row.r)));
    ASSERT_TRUE(SetBufferField(d, buffer, kP, Long(row.p)));
    // SetBufferField is given the descriptor and the buffer but not the table, so the mark that
    // the record has changed is set by hand before the save.
    TableState(1)->changed = 1;
    ASSERT_EQ(SaveCurrentRecord(1, false), 0);
    // The number is read after the save, since it may be a freed one taken again and cannot be
    // predicted from the count of records.
    rows[TableState(1)->currentRecord] = row;
  }

  // Takes the number by value: RandomOperations passes the key of a map entry, and the erase
  // destroys that entry.
  void Remove(int32_t record) {
    ASSERT_TRUE(DeleteRecord(1, record, false, false)) << "record " << record;
    rows.erase(record);
  }

  // Saves and deletions in random turns, the deletions of random live records.
  void RandomOperations(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      // About one turn in three deletes, so 150 turns leave roughly 50 more records than before.
      // An empty map makes the turn an addition, which also keeps the remainder by rows.size()
      // from dividing by zero.
      if (!rows.empty() && random() % 3 == 0) {
        auto it = rows.begin();
        std::advance(it, long(random() % rows.size()));
        Remove(it->first);
      } else {
        Add(RandomRow());
      }
    }
  }

  CriterionLine RandomLine(bool first) {
    CriterionLine line;
    line.table = 1;
    line.field = int16_t(1 + random() % kOracleFields);
    line.kind = kOracleTypes[line.field - 1];
    // Relies on the operator codes being consecutive from kQueryEqual: the first six are
    // comparisons and fit every field, the last two are text searches and are drawn for kA alone.
    line.op = uint8_t(kQueryEqual + random() % (line.field == kA ? 8 : 6));
    line.conjunction = first ? kConjunctionNone : uint8_t(kConjunctionAnd + random() % 3);
    switch (line.field) {
      case kB: line.value = Integer(int16_t(random() % 4)); break;
      case kR: line.value = Real((int32_t(random() % 21) - 10) * 0.5); break;
      case kA: {
        const std::string word = kWords[random() % 8];
        // A text search gets the first one to three letters of a word, so it matches several
        // words: "al" is found in "al", "alpha" and "alps".
        line.value = Alpha(line.op >= kQueryContains ? word.substr(0, 1 + random() % 3) : word);
        break;
      }
      default: line.value = Long(int32_t(random() % 41));
    }
    return line;
  }

  CriterionLine RangeLine(bool lower, uint8_t conjunction) {
    CriterionLine line;
    line.table = 1;
    line.field = kL;
    line.kind = kFieldLong;
    // Adds 0 or 1 to the code, which picks the strict operator or the one that also accepts the
    // bound itself.
    line.op = lower ? uint8_t(kQueryGreater + random() % 2) : uint8_t(kQueryLess + random() % 2);
    line.conjunction = conjunction;
    line.value = Long(int32_t(random() % 41));
    return line;
  }

  // The brute force: each row goes through the lines in order with one running result and no
  // precedence among the conjunctions, so "a or b and c" means "(a or b) and c".
  std::set<int32_t> Expected(const std::vector<CriterionLine>& lines) const {
    std::set<int32_t> out;
    for (const auto& [record, row] : rows) {
      bool result = true;
      for (size_t i = 0; i < lines.size(); ++i) {
        const bool holds = Holds(row, lines[i]);
        // The first line is taken as an "and" with the starting value true, so the result after it
        // is simply whether that line holds.
        const uint8_t c = i == 0 ? uint8_t(kConjunctionAnd) : lines[i].conjunction;
        result = c == kConjunctionOr ? result || holds : c == kConjunctionExcept ? result && !holds : result && holds;
      }
      if (result) out.insert(record);
    }
    return out;
  }

  static std::set<int32_t> Found(const std::vector<CriterionLine>& lines) {
    const int32_t n = RunQuery(1, lines, false);
    std::set<int32_t> out;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) out.insert(SelectionGetRecord(p, 1));
    // The set would hide a record that was selected twice. Comparing its size with the count the
    // query returned brings such a duplicate to light.
    EXPECT_EQ(n, int32_t(out.size()));
    return out;
  }

  // The same query with every index of the table marked missing, so that it runs record by record.
  static std::set<int32_t> FoundWithoutIndexes(const std::vector<CriterionLine>& lines) {
    // The flag is added to the field's other flags and later taken out alone, so the rest of the
    // word survives. It has to be cleared again before returning, or the next query meant to use
    // the indexes would run without them.
    TbHandle fields = Runtime(1)->fieldList;
    for (int16_t f : {kL, kB, kA, kR})
      SetFieldWord(fields, f, kFieldEntryFlags, int16_t(uint16_t(FieldWord(fields, f, kFieldEntryFlags)) | kFieldFlagIndexMissing));
    std::set<int32_t> found = Found(lines);
    for (int16_t f : {kL, kB, kA, kR})
      SetFieldWord(fields, f, kFieldEntryFlags, int16_t(uint16_t(FieldWord(fields, f, kFieldEntryFlags)) & ~kFieldFlagIndexMissing));
    return found;
  }

  void ExpectAgree(const std::vector<CriterionLine>& lines) {
    const std::set<int32_t> expected = Expected(lines);
    EXPECT_EQ(Found(lines), expected) << "with indexes: " << Describe(lines);
    EXPECT_EQ(FoundWithoutIndexes(lines), expected) << "without indexes: " << Describe(lines);
  }

  // The fixed seed makes a failing sequence come back the same on the next run.
  std::mt19937 random{1};
  std::map<int32_t, Row> rows;
};

TEST_F(IndexedQueryOracleTest, RangeLinesOnOneFieldJoinOnlyWithinAnAndRun) {
  // Four rows with l of 0, 10, 20 and 30; b is 1 in the first row alone, so the line on b adds or
  // keeps exactly that row.
  for (int32_t l : {0, 10, 20, 30}) {
    Row row;
    row.l = l;
    row.b = l == 0 ? 1 : 0;
    row.a = "alpha";
    Add(row);
  }
  auto line = [](int16_t field, uint8_t op, LangValue v, uint8_t conjunction) {
    CriterionLine c;
    c.table = 1;
    c.field = field;
    c.kind = kOracleTypes[field - 1];
    c.op = op;
    c.value = v;
    c.conjunction = conjunction;
    return c;
  };
  // In the first two cases joining the two bounds on l would be wrong. For "l <= 20 or b = 1 and l
  // >= 10", left to right gives 0, 10, 20 after the "or" and 10, 20 after the "and"; the joined
  // range 10 to 20 with "or b = 1" would let 0 back in.
  const std::vector<std::vector<CriterionLine>> cases = {
      {line(kL, kQueryLessOrEqual, Long(20), kConjunctionNone), line(kB, kQueryEqual, Integer(1), kConjunctionOr),
       line(kL, kQueryGreaterOrEqual, Long(10), kConjunctionAnd)},
      {line(kB, kQueryEqual, Integer(1), kConjunctionNone), line(kL, kQueryLessOrEqual, Long(20), kConjunctionOr),
       line(kL, kQueryGreaterOrEqual, Long(10), kConjunctionAnd)},
      {line(kL, kQueryGreaterOrEqual, Long(0), kConjunctionNone), line(kL, kQueryLess, Long(20), kConjunctionExcept),
       line(kL, kQueryGreater, Long(0), kConjunctionAnd)},
      {line(kL, kQueryGreaterOrEqual, Long(10), kConjunctionNone), line(kL, kQueryLessOrEqual, Long(20), kConjunctionAnd),
       line(kB, kQueryEqual, Integer(1), kConjunctionOr)},
  };
  // In the third case "except l < 20" leaves 20 and 30, and "l > 0" keeps both; joined into the
  // range 0 to 20, the exception would take out just 10 and leave 0 in. In the fourth the bounds
  // are neighbours under "and", so they may be joined: 10 and 20, then 0 through b.
  for (const auto& lines : cases) ExpectAgree(lines);
}

TEST_F(IndexedQueryOracleTest, NotEqualAndDoesNotContainLeaveDeletedRecordsOut) {
  for (int32_t i = 0; i < 6; ++i) {
    Row row;
    row.l = i;
    row.a = "alpha";
    Add(row);
  }
  // Record 0 freed after record 1: its free entry links to record 1, which is stored as ~1 = -2.
  Remove(1);
  Remove(0);
  CriterionLine notEqual;
  notEqual.table = 1;
  notEqual.field = kL;
  notEqual.kind = kFieldLong;
  notEqual.op = kQueryNotEqual;
  // No row holds 100, nor the text "zz" below, so every live record matches and the expected
  // answer is the four that remain. A freed number taken for a record would show up as an extra
  // one.
  notEqual.value = Long(100);
  ExpectAgree({notEqual});
  CriterionLine notContains;
  notContains.table = 1;
  notContains.field = kA;
  notContains.kind = kFieldAlpha;
  notContains.op = kQueryNotContains;
  notContains.value = Alpha("zz");
  ExpectAgree({notContains});
}

TEST_F(IndexedQueryOracleTest, RandomCriteriaOverRandomTablesAgree) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    // The rows are not cleared between rounds, so each seed goes on from the table the one before
    // left, with its freed numbers.
    random.seed(seed);
    RandomOperations(150);
    for (int32_t q = 0; q < 150; ++q) {
      std::vector<CriterionLine> lines;
      const size_t count = 1 + random() % 4;
      for (size_t i = 0; i < count; ++i) lines.push_back(RandomLine(i == 0));
      // Every other query bounds one field by its first line and by another somewhere after it.
      if (q % 2 == 0 && count >= 2) {
        lines[0] = RangeLine(random() % 2 == 0, kConjunctionNone);
        lines[1 + random() % (count - 1)] = RangeLine(random() % 2 == 0, uint8_t(kConjunctionAnd + random() % 3));
      }
      ExpectAgree(lines);
      // Stops at the first query that disagrees, so that the report holds one described criterion
      // rather than hundreds that follow from it.
      if (HasFailure()) return;
    }
  }
}

}  // namespace
