// Sets: built from selections and arrays, combined, used, and the records created in a
// transaction kept apart in a set's transaction part.
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/Transactions.h"
#include "server/engine/VUserSet.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

// Checks that sets hold the right records however they are made, and that using a set turns it
// back into a table's selection. Each test starts with ten records in table 1, numbered from 0,
// and four in table 2, with no current record in either. Sets are reached by name, so a test makes
// them, then asks for counts and membership, or uses them and reads the selection by position.
class SetsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    for (int i = 0; i < 10; ++i) SaveNew(1, Bytes("r"));
    for (int i = 0; i < 4; ++i) SaveNew(2, Bytes("s"));
    EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
    EngineLoadCurrentRecord(kUnloadRecord, 2, false, false);
  }
  void TearDown() override {
    // The sets go first, while the engine they were made in is still up.
    ClearProcessSets();
    EngineFixture::TearDown();
  }
  std::vector<int32_t> Selected(int16_t table) {
    std::vector<int32_t> numbers;
    for (int32_t p = 0; p < TableState(table)->selectionCount; ++p) numbers.push_back(SelectionGetRecord(p, table));
    return numbers;
  }
  // ASSERT_EQ returns only from the function it stands in, so a failure here is reported but the
  // calling test goes on.
  void MakeSet(const char* name, std::vector<int32_t> records, int16_t table = 1) {
    ASSERT_EQ(CreateSetFromArray(table, P(name), int32_t(records.size()), records.data()), 0);
  }
};

TEST_F(SetsTest, ASetFromTheSelectionHoldsItsRecordsAndItsPosition) {
  const int32_t chosen[] = {7, 2, 5};
  ArrayToSelection(1, nullptr, 0, 3, chosen);
  // Position 1 of 7, 2, 5 holds record 2, which the set saves. Using the set gives 2, 5, 7, where
  // record 2 comes first, so the position comes back as 0.
  ASSERT_EQ(CreateSetFromSelection(P("A"), 1, 1), 0);
  EXPECT_EQ(CountRecordsInSet(P("A")), 3);
  EXPECT_EQ(SetSavedRecord(FindNamedSet(P("A"))), 2) << "the record at the position";
  int16_t err = 0;
  EXPECT_EQ(IsRecordInSet(P("A"), 5, &err), 1);
  EXPECT_EQ(IsRecordInSet(P("A"), 6, &err), 0);
  EXPECT_EQ(IsRecordInSet(P("A"), 999, &err), 0) << "outside the bitmap";
  // A missing set and a record outside the set both give 0; only err tells them apart.
  EXPECT_EQ(IsRecordInSet(P("none"), 1, &err), 0);
  EXPECT_EQ(err, kEngineSetMissing);
  int16_t table = 0;
  int32_t position = -1;
  ASSERT_EQ(UseSet(P("A"), &table, &position), 0);
  EXPECT_EQ(table, 1);
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{2, 5, 7})) << "ascending record order";
  EXPECT_EQ(position, 0) << "the position of the saved record";
}

TEST_F(SetsTest, CombiningGivesIntersectionUnionAndDifference) {
  MakeSet("A", {1, 2, 3, 4});
  MakeSet("B", {3, 4, 5});
  struct Case {
    int16_t operation;
    int32_t count;
  };
  // With {1, 2, 3, 4} and {3, 4, 5} the intersection is {3, 4}, the union {1, 2, 3, 4, 5} and the
  // difference {1, 2}. Each pass makes C again over the last result.
  const Case cases[] = {{kSetIntersection, 2}, {kSetUnion, 5}, {kSetDifference, 2}};
  for (const Case& c : cases) {
    ASSERT_EQ(CombineSets(c.operation, P("A"), P("B"), P("C")), 0);
    EXPECT_EQ(CountRecordsInSet(P("C")), c.count) << "operation " << c.operation;
  }
  // Both operands and the result share one name, so the result must not overwrite A before it has
  // been read.
  ASSERT_EQ(CombineSets(kSetDifference, P("A"), P("A"), P("A")), 0);
  EXPECT_EQ(CountRecordsInSet(P("A")), 0) << "a set without itself is empty, and replaced the first";
  MakeSet("T2", {1}, 2);
  EXPECT_EQ(CombineSets(kSetUnion, P("B"), P("T2"), P("D")), kEngineSetsOfDifferentTables);
  EXPECT_EQ(CombineSets(kSetUnion, P("B"), P("missing"), P("D")), kEngineSetMissing);
}

TEST_F(SetsTest, AnEmptySetSelectsNothingAndDeletedRecordsLeaveAUsedSet) {
  ASSERT_EQ(CreateEmptySet(P("E"), 1), 0);
  int16_t table = 0;
  // Starting at -1 shows that the 0 expected below was written by UseSet, even for an empty set.
  int32_t position = -1;
  ASSERT_EQ(UseSet(P("E"), &table, &position), 0);
  EXPECT_TRUE(Selected(1).empty());
  EXPECT_EQ(position, 0);
  MakeSet("F", {1, 2, 3});
  ASSERT_TRUE(DeleteRecord(1, 2, true, false));
  ASSERT_EQ(UseSet(P("F"), &table, &position), 0);
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{1, 3}));
}

TEST_F(SetsTest, TheCurrentRecordGoesInAndOutOfASetOfItsTable) {
  ASSERT_EQ(CreateEmptySet(P("S"), 1), 0);
  // SetRecordInSet takes a table, not a record number, and acts on that table's current record, so
  // record 4 has to be loaded first.
  EngineLoadCurrentRecord(4, 1, false, false);
  ASSERT_EQ(SetRecordInSet(P("S"), 1, true), 0);
  int16_t err = 0;
  EXPECT_EQ(IsRecordInSet(P("S"), 4, &err), 1);
  EXPECT_EQ(SetRecordInSet(P("S"), 2, true), 0) << "a set of another table: nothing, no error";
  EXPECT_EQ(CountRecordsInSet(P("S")), 1);
  ASSERT_EQ(SetRecordInSet(P("S"), 1, false), 0);
  EXPECT_EQ(CountRecordsInSet(P("S")), 0);
  EXPECT_EQ(SetRecordInSet(P("missing"), 1, true), kEngineSetMissing);
}

TEST_F(SetsTest, TheCurrentPositionPastTheEndIsInNoSet) {
  MakeSet("A", {0, 1});
  SelectOneRecord(1, 0);
  // The selection has one record, so position 5 is past its end. Record 0 is both selected and in
  // A, so a result of 1 would mean the position had been ignored. The number -1 asks for the
  // record at the current position, and finding none is no error.
  TableState(1)->position = 5;
  int16_t err = 0;
  EXPECT_EQ(IsRecordInSet(P("A"), -1, &err), 0);
  EXPECT_EQ(err, 0);
}

TEST_F(SetsTest, RecordsOfTheTransactionsRangeGoToTheTransactionPart) {
  const int32_t outside[] = {1, kTransactionRecordBase};
  ASSERT_EQ(CreateSetFromArray(1, P("O"), 2, outside), 0);
  EXPECT_EQ(CountRecordsInSet(P("O")), 1) << "outside a transaction such numbers are ignored";
  EngineStartTransaction(false);
  // The first record saved in a transaction takes the base number itself, the same number that was
  // dropped from O before the transaction began.
  const int32_t n = SaveNew(1, Bytes("new"));
  ASSERT_EQ(n, kTransactionRecordBase);
  const int32_t inside[] = {2, n};
  ASSERT_EQ(CreateSetFromArray(1, P("T"), 2, inside), 0);
  EXPECT_EQ(CountRecordsInSet(P("T")), 2);
  // Without the second argument the lookup gives the main part; with true, as at the end of the
  // test, it gives the transaction part.
  TbHandle main = FindNamedSet(P("T"));
  EXPECT_FALSE(n < SetBitCount(main)) << "never stored in the main bitmap";
  int16_t table = 0;
  int32_t position = 0;
  ASSERT_EQ(UseSet(P("T"), &table, &position), 0);
  // Using the set joins both parts, the main part's record first.
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{2, n}));
  EngineCancelTransaction();
  EXPECT_EQ(FindNamedSet(P("T"), true), nullptr) << "the transaction's parts end with it";
}

TEST_F(SetsTest, CopyingAndClearing) {
  MakeSet("A", {3});
  EXPECT_EQ(CopySet(P("missing"), P("B")), kEngineSetMissing);
  ASSERT_EQ(CopySet(P("A"), P("B")), 0);
  EXPECT_EQ(CountRecordsInSet(P("B")), 1);
  // B must outlive A, so a copy cannot lean on the original's data. For a name that no longer
  // exists the table is 0.
  EXPECT_EQ(ClearSet(P("A")), 0);
  EXPECT_EQ(GetSetTable(P("A")), 0);
  EXPECT_EQ(GetSetTable(P("B")), 1);
}

TEST_F(SetsTest, TheLockedSetHoldsWhatCouldNotBeTaken) {
  const int32_t locked[] = {2, 8};
  SetLockedSet(1, 2, locked);
  EXPECT_EQ(CountRecordsInSet(P("LockedSet")), 2);
  // A count of 0 takes a null array and must also remove records 2 and 8 left by the first call.
  SetLockedSet(1, 0, nullptr);
  EXPECT_EQ(GetSetTable(P("LockedSet")), 1) << "made again empty for the table";
  EXPECT_EQ(CountRecordsInSet(P("LockedSet")), 0);
}

TEST_F(SetsTest, AUserSetAddsARangeOfTheSelectionAndSavesItAsANamedSet) {
  SelectAllRecords(1);
  VUserSet user(1);
  // All ten records are selected, so positions equal record numbers. The bounds come high end
  // first and still cover 3 to 6, four records, which is why 5 is in and 7 is not.
  EXPECT_EQ(user.AddSelectionRange(6, 3), 3);
  EXPECT_EQ(user.Count(), 4);
  EXPECT_TRUE(user.Contains(5));
  EXPECT_FALSE(user.Contains(7));
  user.SaveAsNamedSet(P("U"));
  EXPECT_EQ(CountRecordsInSet(P("U")), 4);
  EXPECT_TRUE(IsUserSetName(P("UserSet")));
  EXPECT_FALSE(IsUserSetName(P("U")));
}

}  // namespace
