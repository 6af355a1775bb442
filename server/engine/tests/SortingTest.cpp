// Sorting a selection against std::stable_sort of the same records: one field of each key type in
// both directions (equal keys by record number), two fields, the index's shortcut, the selections
// of none or one record, and a sort that stops for lack of stack in a process of a small stack.
#include <algorithm>
#include <functional>

#include "server/engine/Selections.h"
#include "server/engine/Sorting.h"
#include "server/index/IndexKeys.h"
#include "server/index/tests/ServerProcesses.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/system/ProcessStackFactor.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// Sorts selections with the engine and compares the order with one worked out in memory from the
// fixture's own rows. Compare orders two rows by one field, Expected applies the criteria over it,
// and Selection reads the engine's result back by position. Shuffle puts the records out of order
// first, so that a sort that did nothing would show. One sort uses up the criteria, so they are
// set before each sort that is meant to do work.
int Compare(const TypedRow& a, const TypedRow& b, int16_t field) {
  // Using only < serves every numeric field type here and cannot overflow as a subtraction could.
  auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  // Builds a length byte followed by the characters, the form CompareKeyTexts reads. A text may
  // have at most 255 bytes, the room left in the buffer.
  auto text = [](const std::string& s) {
    unsigned char p[256];
    p[0] = uint8_t(s.size());
    std::memcpy(p + 1, s.data(), s.size());
    return std::vector<unsigned char>(p, p + 1 + s.size());
  };
  switch (field) {
    case kNumber: return order(a.number, b.number);
    case kAmount: return order(a.amount, b.amount);
    case kBig: return order(a.big, b.big);
    case kSmall: return order(a.small, b.small);
    case kPlain: return order(a.plain, b.plain);
    // Year, month and day become one number that sorts by date: 31 December 1999 gives 19991231,
    // below 20000101 for the next day.
    case kDay: return order(a.year * 10000 + a.month * 100 + a.day, b.year * 10000 + b.month * 100 + b.day);
    // Texts are compared with the index's own function, so the expected order follows its rules
    // and not plain byte order. The temporary vectors live until the call has returned.
    default: return CompareKeyTexts(text(field == kName ? a.name : a.code).data(), text(field == kName ? b.name : b.code).data(), 0);
  }
}

class SortingTest : public TypedTableFixture {
 protected:
  std::vector<int32_t> Selection() const {
    std::vector<int32_t> out;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) out.push_back(SelectionGetRecord(p, 1));
    return out;
  }
  // The selection's records sorted by std::stable_sort on the criteria (equal ones keep their order).
  std::vector<int32_t> Expected(std::vector<int32_t> records, const std::vector<SortCriterion>& criteria) {
    std::stable_sort(records.begin(), records.end(), [&](int32_t x, int32_t y) {
      // The first criterion that tells two rows apart decides. If none does, false is returned
      // both ways round, which makes the rows equal to stable_sort and leaves them in their given
      // order.
      for (const SortCriterion& c : criteria) {
        const int order = Compare(rows[x], rows[y], c.field);
        if (order != 0) return c.ascending ? order < 0 : order > 0;
      }
      return false;
    });
    return records;
  }
  void Shuffle(uint32_t seed) {
    std::vector<int32_t> records = Selection();
    std::shuffle(records.begin(), records.end(), std::mt19937(seed));
    ArrayToSelection(1, P(""), 0, int32_t(records.size()), records.data());
  }
};

TEST_F(SortingTest, OneFieldSortsAsStableSortOfTheRecordsInNumberOrder) {
  AddRows(700, 21);
  for (int16_t field : {kNumber, kAmount, kName, kDay, kBig, kPlain, kCode, kSmall}) {
    for (uint8_t ascending : {uint8_t(1), uint8_t(0)}) {
      SelectAllRecords(1);
      std::vector<int32_t> inOrder = Selection();
      std::sort(inOrder.begin(), inOrder.end());
      // Ties come out by ascending record number, whatever the order before; a descending sort is
      // the reverse of the ascending one.
      std::vector<int32_t> expected = Expected(inOrder, {SortCriterion{1, 1, field, 0, nullptr}});
      // The reversal turns ties round too. If records 3 and 8 have equal keys, ascending gives 3,
      // 8 and descending 8, 3; a descending criterion passed to Expected would have left them as
      // 3, 8.
      if (!ascending) std::reverse(expected.begin(), expected.end());
      Shuffle(field);
      SetSortCriteria(1, {SortCriterion{ascending, 1, field, 0, nullptr}});
      ASSERT_TRUE(EngineSortSelection(1, false, false));
      EXPECT_EQ(Selection(), expected) << "field " << field << (ascending ? " ascending" : " descending");
    }
  }
}

TEST_F(SortingTest, TwoFieldsSortAsStableSortOfTheSelection) {
  AddRows(900, 22);
  SelectAllRecords(1);
  Shuffle(5);
  const std::vector<SortCriterion> criteria{SortCriterion{1, 1, kPlain, 0, nullptr}, SortCriterion{0, 1, kName, 0, nullptr}};
  // The expectation starts from the shuffled selection, not from number order: with two fields,
  // rows equal in both keep the order they had before the sort. With one field, ties go by record
  // number instead.
  const std::vector<int32_t> expected = Expected(Selection(), criteria);
  SetSortCriteria(1, criteria);
  ASSERT_TRUE(EngineSortSelection(1, false, false));
  EXPECT_EQ(Selection(), expected);
  ExpectAgrees();
}

TEST_F(SortingTest, AnIndexedFieldSortsThroughItsIndexWithTheSameResult) {
  AddRows(500, 23);
  SelectAllRecords(1);
  std::vector<int32_t> inOrder = Selection();
  std::sort(inOrder.begin(), inOrder.end());
  // Built just as for a field without an index, ties by record number included, so the route taken
  // must not show in the result.
  const std::vector<int32_t> expected = Expected(inOrder, {SortCriterion{1, 1, kNumber, 0, nullptr}});
  Shuffle(9);
  SetSortCriteria(1, {SortCriterion{1, 1, kNumber, 0, nullptr}});
  ASSERT_TRUE(EngineSortSelection(1, false, false));
  EXPECT_EQ(Selection(), expected);
}

TEST_F(SortingTest, NoneOrOneRecordIsLeftAndTheOrderIsUsedOnce) {
  AddRows(3, 24);
  SelectOneRecord(1, 2);
  SetSortCriteria(1, {SortCriterion{1, 1, kNumber, 0, nullptr}});
  ASSERT_TRUE(EngineSortSelection(1, false, false));
  EXPECT_EQ(Selection(), std::vector<int32_t>{2});
  // The order counts as used even though a single record left nothing to sort.
  EXPECT_EQ(TableState(1)->sortUsed, 1);
  SelectAllRecords(1);
  const std::vector<int32_t> before = Selection();
  ASSERT_TRUE(EngineSortSelection(1, false, false));
  EXPECT_EQ(Selection(), before) << "a used order sorts nothing again";
}

TEST_F(SortingTest, ASortWithoutRoomOnTheStackStopsWithItsError) {
  AddRows(400, 25);
  ServerProcesses processes;
  // The process function captures nothing, so it reports through statics. Starting sorted at true
  // means a false must come from the sort.
  static bool done = false;
  static bool sorted = true;
  done = false;
  // A process whose stack leaves less than the sort's reserve.
  const int16_t process = CreateProcessFiber([] {
    SelectAllRecords(1);
    SetSortCriteria(1, {SortCriterion{1, 1, kPlain, 0, nullptr}, SortCriterion{1, 1, kName, 0, nullptr}});
    sorted = EngineSortSelection(1, false, false);
    // Set after the result, so whoever sees done can read sorted. The process then keeps yielding
    // instead of returning, so its state is still there for the checks below.
    done = true;
    while (true) YieldToScheduler();
  }, 4, 12000 / kSanitizerStackFactor, true);  // the limit is measured against the size given
  ASSERT_GT(process, 0);
  ASSERT_TRUE(ServerProcesses::PassUntil([] { return done; }));
  EXPECT_FALSE(sorted);
  // The pending error, the ok flag and the selection belong to the process, so its context must be
  // current before they are read.
  SetCurrentProcessForContext(process);
  EXPECT_EQ(PendingEngineError(), kEngineStackExhausted);
  EXPECT_FALSE(CurrentEngineProcess().okFlag);
  std::vector<int32_t> records = Selection();
  // A sort that stopped promises no order, so only the membership is compared.
  std::sort(records.begin(), records.end());
  std::vector<int32_t> all;
  for (const auto& entry : rows) all.push_back(entry.first);
  EXPECT_EQ(records, all) << "the selection keeps its records";
  ReleaseEngineProcess(process);
  SetCurrentProcessForContext(0);
}

}  // namespace
