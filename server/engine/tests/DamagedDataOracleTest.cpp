// A data file damaged at random places (bits flipped, runs of bytes overwritten; fixed seeds) either
// refuses to open or, opened, answers each record and each query on the indexed fields with the
// data saved or with an error: never with other data and never silently without a record.
#include <random>
#include <set>
#include <sstream>

#include "server/engine/Queries.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/FileBytes.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

using namespace test_records;

// Builds one criterion on table 1. The kind is read from the table's descriptor, so the data file
// must be open when this is called.
CriterionLine Line(int16_t field, uint8_t op, const LangValue& value) {
  CriterionLine line;
  line.table = 1;
  line.field = field;
  line.kind = FieldType(GetTableDescriptor(1), field);
  line.op = op;
  line.value = value;
  return line;
}

// Compares a damaged file with `rows`, the fixture's copy in memory, which damage on disk cannot
// reach. The checks collect wrong answers in `silent` instead of failing at once, so one run
// reports on all trials.
class DamagedDataOracleTest : public TypedTableFixture {
 protected:
  // What a trial found answered wrongly without an error, for the failure's text.
  std::vector<std::string> silent;

  void Silent(int trial, const std::string& what) {
    std::ostringstream s;
    s << "trial " << trial << ": " << what;
    silent.push_back(s.str());
  }

  static bool Clean() { return PendingEngineError() == 0; }
  // A pending error stays until it is cleared, so the checks clear it before each step they judge;
  // otherwise an earlier error would excuse a later silent answer.
  static void ClearError() { CurrentEngineProcess().pendingError = 0; }

  // `slots` is the count taken before the damage, because the directory of the damaged file may
  // claim another.
  void CheckRecords(int trial, int32_t slots) {
    for (int32_t record = 0; record < slots; ++record) {
      ClearError();
      bool loaded = false;
      const std::vector<uint8_t> bytes = Load(1, record, &loaded);
      const auto row = rows.find(record);
      // Wrong contents and a deleted record read as live are reported even with an error pending;
      // a saved record that does not load is reported only without one. A deleted record that does
      // not load is the right answer.
      if (loaded && row != rows.end() && bytes != RowBytes(row->second))
        Silent(trial, "record " + std::to_string(record) + " read with other data");
      else if (loaded && row == rows.end())
        Silent(trial, "deleted record " + std::to_string(record) + " read as live");
      else if (!loaded && row != rows.end() && Clean())
        Silent(trial, "record " + std::to_string(record) + " missing without an error");
    }
    ReleaseCurrentRecord(1);
  }

  void CheckQueries(int trial) {
    const std::vector<std::vector<CriterionLine>> queries = {
        {Line(kNumber, kQueryGreaterOrEqual, Long(20)), Line(kNumber, kQueryLess, Long(90))},
        {Line(kName, kQueryEqual, Alpha("alpha"))},
        {Line(kNumber, kQueryNotEqual, Long(7))},
        {Line(kAmount, kQueryLess, Real(0))},
    };
    for (const auto& lines : queries) {
      ClearError();
      RunQuery(1, lines, false);
      // An error announces the damage, so whatever the query selected is not judged.
      if (!Clean()) continue;
      std::set<int32_t> found;
      for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) found.insert(SelectionGetRecord(p, 1));
      std::set<int32_t> expected;
      for (const auto& [record, row] : rows) {
        ClearError();
        // EvaluateCriteria works on the table's current record, so each saved row is loaded first.
        // Rows that cannot be loaded are left out of `expected`.
        if (!EngineLoadCurrentRecord(record, 1, false, false)) continue;
        if (EvaluateCriteria(1, lines, 0)) expected.insert(record);
      }
      ReleaseCurrentRecord(1);
      ClearError();
      std::set<int32_t> wrong;
      // Keeps the records that are in just one of the sets: found {3, 5} and expected {5, 8} give
      // {3, 8}, 3 answered wrongly and 8 missing. Both inputs must be sorted, which std::set
      // ensures.
      std::set_symmetric_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                                    std::inserter(wrong, wrong.begin()));
      // A record that cannot be read may be found or not; any other difference is silent damage.
      for (int32_t record : wrong) {
        ClearError();
        // Only a saved row can be excused as unreadable; a deleted record among those found is
        // always reported.
        if (rows.count(record) && !EngineLoadCurrentRecord(record, 1, false, false)) continue;
        Silent(trial, "query on field " + std::to_string(lines[0].field) + " answered record " + std::to_string(record) +
                          (found.count(record) ? " wrongly" : " missing"));
        // One report per query is enough, as a single damaged page can make many records differ.
        break;
      }
      ReleaseCurrentRecord(1);
    }
  }
};

TEST_F(DamagedDataOracleTest, DamageAnywhereAnswersAnErrorOrTheSavedData) {
  AddRows(700, 31);
  // Removes records 0, 9, 18 and so on up to 693: 78 of the 700, so that deleted numbers are
  // spread among the live ones.
  for (int32_t r = 0; r < 700; r += 9) Remove(r);
  const int32_t slots = DirectoryEntry(1)->slots;
  ASSERT_EQ(CloseDataFile(), 0);
  const std::string data = folder / "Data.Q9D";
  const std::vector<char> sound = ReadFileBytes(data);
  int refused = 0, opened = 0;
  for (int trial = 0; trial < 200; ++trial) {
    // Each trial has its own seed, so trial 37 damages the file in the same way whatever the
    // trials before it drew.
    std::mt19937 random(uint32_t(1000 + trial));
    std::vector<char> d = sound;
    if (random() % 3 == 0) {
      // The start is at most size - 257, so the run of 256 bytes ends inside the file.
      const size_t at = random() % (d.size() - 256);
      for (size_t i = 0; i < 256; ++i) d[at + i] = char(random());
    } else {
      const int flips = 1 + int(random() % 8);
      // The file keeps its length here; two flips may hit the same bit and cancel each other.
      for (int i = 0; i < flips; ++i) d[random() % d.size()] ^= char(1 << (random() % 8));
    }
    WriteFileBytes(data, d);
    ClearError();
    if (OpenDataFile(spec, false) != 0) {
      ++refused;
      continue;
    }
    ++opened;
    CheckRecords(trial, slots);
    CheckQueries(trial);
    // Keeps an error left by the checks from being carried into the closing.
    ClearError();
    CloseDataFile();
  }
  std::string listed;
  for (size_t i = 0; i < silent.size() && i < 12; ++i) listed += "\n  " + silent[i];
  EXPECT_TRUE(silent.empty()) << silent.size() << " silent answers over " << opened << " opened files (" << refused
                              << " refused):" << listed;
  // If every damaged file were refused, `silent` would be empty without a single answer having
  // been checked.
  EXPECT_GT(opened, 0);
}

}  // namespace
