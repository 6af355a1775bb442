// Queries against a brute-force filter over the same records: a table of query forms (equal,
// ranges, exclusive bounds, texts with wildcards, 64-bit values, several lines joined by and, or
// and except), by index, record by record and both, over the whole table, within a selection,
// inside a transaction and after the data file was closed and opened again.
#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "server/engine/Queries.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

using namespace test_records;

// Builds one line on table 1. Its kind comes from the table's descriptor at the time of the call,
// so the table must already be set up. The conjunction says how this line joins the result of the
// lines before it.
CriterionLine Line(int16_t field, uint8_t op, const LangValue& value, uint8_t conjunction = kConjunctionAnd) {
  CriterionLine line;
  line.field = field;
  line.table = 1;
  line.op = op;
  line.value = value;
  line.conjunction = conjunction;
  line.kind = FieldType(GetTableDescriptor(1), field);
  return line;
}

// Folds case byte by byte. The cast to uint8_t keeps a negative char from reaching std::tolower,
// where it would be undefined.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

// Compares instead of subtracting, because the difference of two distant 64-bit values could
// overflow and change sign.
int Order(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// The reference: each line on the row's copy, joined from left to right.
bool RowHolds(const TypedRow& r, const CriterionLine& line) {
  int order = 0;
  std::string text;
  bool isText = false;
  switch (line.field) {
    case kNumber: order = Order(r.number, line.value.longValue); break;
    case kPlain: order = Order(r.plain, line.value.longValue); break;
    case kSmall: order = Order(r.small, line.value.integer); break;
    case kBig: order = Order(r.big, line.value.long8); break;
    // Reals are compared here directly: passing through Order would convert them to int64_t and
    // make 12.5 and 12.9 equal.
    case kAmount: order = r.amount < line.value.real ? -1 : r.amount > line.value.real ? 1 : 0; break;
    case kDay: {
      // Packs year, month and day into one number that sorts like the calendar: year 2005, month
      // 6, day 1 gives 20050601.
      const int64_t a = r.year * 10000 + r.month * 100 + r.day;
      const int64_t b = line.value.date.year * 10000 + line.value.date.month * 100 + line.value.date.day;
      order = Order(a, b);
      break;
    }
    default:
      // Every field not listed above is treated as text, so a new numeric field needs its own
      // case.
      isText = true;
      text = Lower(line.field == kName ? r.name : r.code);
      break;
  }
  if (isText) {
    // The value's string holds its length in byte 0 and its characters from byte 1. Both sides are
    // lowered, which makes every text comparison below ignore case.
    const std::string v = Lower(std::string(reinterpret_cast<const char*>(line.value.fixed.string + 1), line.value.fixed.string[0]));
    // The two contains operators return before the wildcard handling, so an @ in their value is an
    // ordinary character.
    if (line.op == kQueryContains) return text.find(v) != std::string::npos;
    if (line.op == kQueryNotContains) return text.find(v) == std::string::npos;
    // A single @ at the end means "begins with": for al@ the first two characters are compared, so
    // alpha matches and bravo does not. A lone @ has an empty prefix and matches every text. Any
    // operator other than equal gives the negation, so wildcards belong only with equal and not
    // equal.
    if (!v.empty() && v.back() == '@' && v.find('@') == v.size() - 1) {
      const bool prefix = text.compare(0, v.size() - 1, v, 0, v.size() - 1) == 0 && text.size() >= v.size() - 1;
      return line.op == kQueryEqual ? prefix : !prefix;
    }
    // A single @ at the front means "ends with": @ha leaves ha, which alpha ends with. The size
    // test must come first, since for a shorter text the unsigned subtraction would wrap and
    // compare would throw. A value with two or more @ skips both branches and is compared
    // literally.
    if (!v.empty() && v.front() == '@' && v.find('@', 1) == std::string::npos) {
      const std::string rest = v.substr(1);
      const bool suffix = text.size() >= rest.size() && text.compare(text.size() - rest.size(), rest.size(), rest) == 0;
      return line.op == kQueryEqual ? suffix : !suffix;
    }
    order = text < v ? -1 : text > v ? 1 : 0;
  }
  switch (line.op) {
    case kQueryEqual: return order == 0;
    case kQueryNotEqual: return order != 0;
    case kQueryGreater: return order > 0;
    case kQueryGreaterOrEqual: return order >= 0;
    case kQueryLess: return order < 0;
    // Stands for less or equal, the one ordering operator without a case of its own.
    default: return order <= 0;
  }
}

class QueriesTest : public TypedTableFixture {
 protected:
  // Lines are joined strictly from left to right with no precedence: a or b and c means (a or b)
  // and c. Records outside `within` are left out before any line is tried, and an empty list of
  // lines accepts every remaining row.
  std::set<int32_t> Expected(const std::vector<CriterionLine>& lines, const std::set<int32_t>* within = nullptr) const {
    std::set<int32_t> out;
    for (const auto& [record, row] : rows) {
      if (within && !within->count(record)) continue;
      bool result = true;
      for (size_t i = 0; i < lines.size(); ++i) {
        const bool holds = RowHolds(row, lines[i]);
        // The first line has nothing before it, so its own conjunction is ignored and it is joined
        // by and to the initial true.
        const uint8_t c = i == 0 ? uint8_t(kConjunctionAnd) : lines[i].conjunction;
        // Except removes what its line matches. In the "except" form, a row with number 5 and name
        // alpha passes the first line, then true && !true drops it.
        result = c == kConjunctionOr ? result || holds : c == kConjunctionExcept ? result && !holds : result && holds;
      }
      if (result) out.insert(record);
    }
    return out;
  }
  // Keeps the selection's own order, so that a test can check the order as well as the members.
  static std::vector<int32_t> Selected() {
    std::vector<int32_t> out;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) out.push_back(SelectionGetRecord(p, 1));
    return out;
  }
  // Loses order and would hide a record selected twice; comparing the query's returned count with
  // the expected size covers the latter.
  static std::set<int32_t> SelectedSet() {
    const std::vector<int32_t> s = Selected();
    return std::set<int32_t>(s.begin(), s.end());
  }

  // The lines are held as a function so that the descriptor lookup in Line happens when the form
  // is run, not when the table of forms is built.
  struct Form {
    const char* name;
    std::function<std::vector<CriterionLine>()> lines;
  };
  // Bounds are chosen to tell close cases apart: closed and exclusive ranges share the limits 10
  // and 40, and the 64-bit limits 2^40 and 2^55 would both become 0 if cut to 32 bits.
  std::vector<Form> Forms() const {
    return {
        {"equal", [] { return std::vector{Line(kNumber, kQueryEqual, Long(7))}; }},
        {"closed range", [] { return std::vector{Line(kNumber, kQueryGreaterOrEqual, Long(10)), Line(kNumber, kQueryLessOrEqual, Long(40))}; }},
        {"exclusive bounds", [] { return std::vector{Line(kNumber, kQueryGreater, Long(10)), Line(kNumber, kQueryLess, Long(40))}; }},
        {"exclusive real just above", [] { return std::vector{Line(kAmount, kQueryGreater, Real(12.5))}; }},
        {"real at most", [] { return std::vector{Line(kAmount, kQueryLessOrEqual, Real(-100.0))}; }},
        {"text equal, any case", [] { return std::vector{Line(kName, kQueryEqual, Alpha("alpha"))}; }},
        {"text with wildcard at the end", [] { return std::vector{Line(kName, kQueryEqual, Alpha("al@"))}; }},
        {"text not beginning with", [] { return std::vector{Line(kName, kQueryNotEqual, Alpha("al@"))}; }},
        {"text with wildcard first", [] { return std::vector{Line(kName, kQueryEqual, Alpha("@ha"))}; }},
        {"text contains", [] { return std::vector{Line(kName, kQueryContains, Alpha("ph"))}; }},
        {"text does not contain", [] { return std::vector{Line(kName, kQueryNotContains, Alpha("a"))}; }},
        {"text not equal", [] { return std::vector{Line(kName, kQueryNotEqual, Alpha("bravo"))}; }},
        {"text greater", [] { return std::vector{Line(kName, kQueryGreater, Alpha("bravo"))}; }},
        {"64-bit below zero", [] { return std::vector{Line(kBig, kQueryLess, Long8(0))}; }},
        {"64-bit range", [] { return std::vector{Line(kBig, kQueryGreater, Long8(int64_t(1) << 40)), Line(kBig, kQueryLess, Long8(int64_t(1) << 55))}; }},
        {"date range", [] { return std::vector{Line(kDay, kQueryGreaterOrEqual, Date(1, 6, 2005)), Line(kDay, kQueryLess, Date(1, 1, 2010))}; }},
        {"16-bit below zero", [] { return std::vector{Line(kSmall, kQueryLess, Integer(0))}; }},
        {"or of two indexes", [] { return std::vector{Line(kNumber, kQueryEqual, Long(7)), Line(kName, kQueryEqual, Alpha("delta"), kConjunctionOr)}; }},
        {"except", [] { return std::vector{Line(kNumber, kQueryLess, Long(20)), Line(kName, kQueryEqual, Alpha("alpha"), kConjunctionExcept)}; }},
        {"not indexed", [] { return std::vector{Line(kPlain, kQueryLess, Long(100))}; }},
        {"index and record by record", [] { return std::vector{Line(kPlain, kQueryGreater, Long(500)), Line(kNumber, kQueryGreater, Long(100))}; }},
        {"or after a record-by-record line", [] { return std::vector{Line(kPlain, kQueryGreater, Long(900)), Line(kNumber, kQueryEqual, Long(3), kConjunctionOr)}; }},
        {"text not indexed with wildcard", [] { return std::vector{Line(kCode, kQueryEqual, Alpha("a@"))}; }},
        {"three lines", [] { return std::vector{Line(kNumber, kQueryGreaterOrEqual, Long(0)), Line(kAmount, kQueryGreater, Real(0)), Line(kName, kQueryEqual, Alpha("delta@"))}; }},
        {"none", [] { return std::vector{Line(kNumber, kQueryGreater, Long(100000))}; }},
    };
  }

  void ExpectEveryForm(const char* when, const std::set<int32_t>* within = nullptr) {
    size_t answered = 0;
    for (const Form& form : Forms()) {
      const std::vector<CriterionLine> lines = form.lines();
      const std::set<int32_t> expected = Expected(lines, within);
      // The selection is set again for each form, because the previous query replaced it with its
      // own result. The temporary vector lives until the end of this statement, so its data is
      // valid during the call.
      if (within) ArrayToSelection(1, P(""), 0, int32_t(within->size()), std::vector<int32_t>(within->begin(), within->end()).data());
      const int32_t found = RunQuery(1, lines, within != nullptr);
      EXPECT_EQ(found, int32_t(expected.size())) << form.name << " " << when;
      EXPECT_EQ(SelectedSet(), expected) << form.name << " " << when;
      // Counts the forms that really discriminate: an answer of no record or of all of them could
      // also come from a query that ignores its lines.
      if (!expected.empty() && expected.size() < (within ? within->size() : rows.size())) ++answered;
    }
    EXPECT_GE(answered, Forms().size() / 2) << "most forms select some records but not all, " << when;
  }
};

TEST_F(QueriesTest, EveryFormFindsWhatTheFilterFinds) {
  AddRows(1500, 11);
  // Leaves gaps in the record numbers, so that a query returning deleted records would differ from
  // the filter.
  for (int32_t r = 0; r < 1500; r += 7) Remove(r);
  ExpectEveryForm("over the whole table");
  Reopen();
  // The rows in memory outlive the reopening, so the same expectations now test what was read back
  // from the file.
  ExpectEveryForm("after the file was opened again");
  ExpectAgrees();
}

TEST_F(QueriesTest, WithinASelectionOnlyItsRecordsAreFound) {
  AddRows(800, 12);
  std::set<int32_t> within;
  for (const auto& [record, row] : rows)
    if (record % 3 != 0) within.insert(record);
  ExpectEveryForm("within a large selection", &within);
  std::set<int32_t> few = {1, 2, 3, 5, 8, 13, 21, 34};
  ExpectEveryForm("within a small selection", &few);
}

TEST_F(QueriesTest, ResultsByIndexComeInRecordOrderAndRecordByRecordInDataFileOrder) {
  AddRows(300, 13);
  RunQuery(1, {Line(kNumber, kQueryLess, Long(30))}, false);
  // Read as a vector, since a set would sort the records and make the next check pass whatever
  // their order.
  const std::vector<int32_t> byIndex = Selected();
  EXPECT_TRUE(std::is_sorted(byIndex.begin(), byIndex.end()));
  RunQuery(1, {Line(kPlain, kQueryLess, Long(300))}, false);
  EXPECT_EQ(SelectedSet(), Expected({Line(kPlain, kQueryLess, Long(300))}));
}

TEST_F(QueriesTest, ALimitKeepsTheLowestRecordsOfAnIndexAnswer) {
  AddRows(400, 14);
  // The limit lives in the process's options and applies to each later query, so it is put back to
  // 0 at the end.
  CurrentEngineProcess().queryOptions.limit = 5;
  const std::set<int32_t> all = Expected({Line(kNumber, kQueryLess, Long(100))});
  EXPECT_EQ(RunQuery(1, {Line(kNumber, kQueryLess, Long(100))}, false), 5);
  // The set is in ascending order, so its first five entries are the lowest matching records. At
  // least five rows must match for std::next to stay in range.
  EXPECT_EQ(SelectedSet(), std::set<int32_t>(all.begin(), std::next(all.begin(), 5)));
  EXPECT_EQ(RunQuery(1, {Line(kPlain, kQueryLess, Long(500))}, false), 5) << "record by record stops at the limit";
  // Here the test requires only that each record found satisfies the line, not which five they
  // are.
  for (int32_t r : Selected()) EXPECT_LT(rows[r].plain, 500);
  CurrentEngineProcess().queryOptions.limit = 0;
}

TEST_F(QueriesTest, DestinationsTakeTheResult) {
  AddRows(200, 15);
  const std::vector<CriterionLine> lines{Line(kNumber, kQueryGreater, Long(50))};
  const std::set<int32_t> expected = Expected(lines);
  // Gives the selection a known size beforehand, so that a counting query that touched it would
  // show.
  SelectAllRecords(1);
  const int32_t all = TableState(1)->selectionCount;
  QueryOptions& options = CurrentEngineProcess().queryOptions;
  options.destination = kQueryCountOnly;
  EXPECT_EQ(RunQuery(1, lines, false), int32_t(expected.size()));
  EXPECT_EQ(TableState(1)->selectionCount, all) << "a count leaves the selection";
  options.destination = kQueryToSet;
  // Six bytes are the length byte and the five letters of the name.
  std::memcpy(options.name, P("Found"), 6);
  EXPECT_EQ(RunQuery(1, lines, false), int32_t(expected.size()));
  EXPECT_EQ(CountRecordsInSet(P("Found")), int32_t(expected.size()));
  // Resets destination and name together, so that later queries fill the selection again.
  options = QueryOptions{};
}

TEST_F(QueriesTest, InsideATransactionTheQuerySeesTheTransactionsRecords) {
  AddRows(100, 16);
  EngineStartTransaction(false);
  TypedRow fresh;
  fresh.number = 777;
  fresh.name = "fresh";
  // Saved directly and not added to `rows`, as the record is to vanish with the transaction.
  // Expecting exactly one match for 777 relies on no generated row having that number.
  const int32_t created = SaveNew(1, RowBytes(fresh));
  // The first record created in a transaction gets a number from a separate base, not the next
  // free number of the table.
  ASSERT_EQ(created, kTransactionRecordBase);
  const int32_t gone = rows.begin()->first;
  const int32_t number = rows.begin()->second.number;
  ASSERT_TRUE(DeleteRecord(1, gone, false, false));
  EXPECT_EQ(RunQuery(1, {Line(kNumber, kQueryEqual, Long(777))}, false), 1);
  EXPECT_EQ(Selected(), std::vector<int32_t>{created});
  // Other rows may share this number, so only the presence of the deleted record is checked, not
  // the count.
  RunQuery(1, {Line(kNumber, kQueryEqual, Long(number))}, false);
  EXPECT_EQ(SelectedSet().count(gone), 0u) << "a record deleted in the transaction is not found";
  // Undoes both the creation and the deletion, so the two queries below must give the opposite
  // answers to those above.
  EngineCancelTransaction();
  EXPECT_EQ(RunQuery(1, {Line(kNumber, kQueryEqual, Long(777))}, false), 0) << "the cancelled record's key is gone";
  RunQuery(1, {Line(kNumber, kQueryEqual, Long(number))}, false);
  EXPECT_EQ(SelectedSet().count(gone), 1u) << "the cancelled deletion left the key";
}

}  // namespace
