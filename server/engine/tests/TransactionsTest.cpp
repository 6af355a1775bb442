// Transactions: started once, validated at once after every record was checked, or cancelled.
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TestIndex.h"

namespace {

class TransactionsTest : public EngineFixture {
 protected:
  int32_t Live(int16_t table) { return CountLiveRecords(table); }
};

// A second start while a transaction is open neither nests nor resets it: the record saved before
// that start survives, and a single validation closes the transaction.
TEST_F(TransactionsTest, StartingTwiceKeepsTheFirstAndOneValidationEndsIt) {
  EngineStartTransaction(false);
  const int32_t n = SaveNew(1, Bytes("one"));
  EngineStartTransaction(false);
  EXPECT_TRUE(InTransaction());
  EXPECT_EQ(EngineValidateTransaction(true), 0);
  EXPECT_FALSE(InTransaction());
  EXPECT_EQ(Live(1), 1);
  // n was taken before validation, so it still holds the provisional number; the first record
  // created in a transaction gets kTransactionRecordBase itself.
  EXPECT_EQ(n, kTransactionRecordBase);
}

TEST_F(TransactionsTest, ARecordCreatedAndDeletedInATransactionLeavesNoTrace) {
  // Taken before the transaction starts, so the last checks can show that neither the segment's
  // end moved nor a directory slot was used for the record.
  const int32_t end = Segment(1)->end;
  EngineStartTransaction(false);
  const int32_t n = SaveNew(1, Bytes("short-lived"));
  ASSERT_TRUE(DeleteRecord(1, n, true, false));
  EXPECT_EQ(EngineValidateTransaction(true), 0);
  EXPECT_EQ(Live(1), 0);
  EXPECT_EQ(DirectoryEntry(1)->slots, 0);
  EXPECT_EQ(Segment(1)->end, end);
  ExpectAgrees();
}

TEST_F(TransactionsTest, AfterValidationTheNewCurrentRecordHasItsRealNumber) {
  // This record takes number 0, so the one created in the transaction goes from
  // kTransactionRecordBase to 1 when validated.
  SaveNew(1, Bytes("before"));
  EngineStartTransaction(false);
  ASSERT_EQ(SaveNew(1, Bytes("during")), kTransactionRecordBase);
  ASSERT_EQ(EngineValidateTransaction(true), 0);
  EXPECT_EQ(TableState(1)->currentRecord, 1) << "the same record under its real number";
  EXPECT_EQ(Load(1, 1), Bytes("during"));
  Reopen();
  EXPECT_EQ(Load(1, 1), Bytes("during"));
  ExpectAgrees();
}

TEST_F(TransactionsTest, ChangesAndDeletionsAreAppliedTogether) {
  // Records 0 to 4 hold "v1 0" to "v1 4"; one is changed and one deleted below, which leaves four
  // live.
  for (int i = 0; i < 5; ++i) SaveNew(1, Bytes("v1 " + std::to_string(i)));
  EngineStartTransaction(false);
  ASSERT_EQ(Modify(1, 1, Bytes("v2 one")), 0);
  ASSERT_TRUE(DeleteRecord(1, 3, true, false));
  SetCurrentProcessForContext(6);
  EXPECT_EQ(Load(1, 1), Bytes("v1 1")) << "other processes do not see the change";
  bool loaded = false;
  Load(1, 3, &loaded);
  EXPECT_TRUE(loaded);
  // The call names no process, so it has to come before the switch back to 0 to act on process 6's
  // current record.
  EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
  SetCurrentProcessForContext(0);
  ASSERT_EQ(EngineValidateTransaction(false), 0);
  EXPECT_EQ(Load(1, 1), Bytes("v2 one"));
  // loaded is still true from process 6's read, so the check below holds only if this call sets it
  // to false.
  Load(1, 3, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(Live(1), 4);
  ExpectAgrees();
}

TEST_F(TransactionsTest, CancellingEmptiesTheSelectionThatHeldNewRecords) {
  SaveNew(1, Bytes("kept"));
  EngineStartTransaction(false);
  SaveNew(1, Bytes("dropped"));
  SelectAllRecords(1);
  EXPECT_EQ(TableState(1)->selectionCount, 2);
  // Makes the provisional record current, so that cancelling has to replace a current record whose
  // number is about to vanish.
  EngineLoadCurrentRecord(kTransactionRecordBase, 1, false, false);
  EngineCancelTransaction();
  // The whole selection goes, including the stored record, which itself stays live.
  EXPECT_EQ(TableState(1)->selectionCount, 0);
  EXPECT_EQ(TableState(1)->currentRecord, kNewRecord) << "a provisional current record becomes new";
  EXPECT_EQ(Live(1), 1);
}

TEST_F(TransactionsTest, AValidationWithAFailingRecordWritesNothing) {
  // Declared before the first save because its constructor sets up the indexed, unique field and
  // the record form that the saves rely on.
  TestIndex index;
  SaveNew(1, TestIndex::RecordWithKey(1, 0));
  SaveNew(1, TestIndex::RecordWithKey(2, 0));
  EngineStartTransaction(false);
  ASSERT_EQ(Modify(1, 0, TestIndex::RecordWithKey(10, 0)), 0);
  ASSERT_EQ(SaveNew(1, TestIndex::RecordWithKey(7, 0)), kTransactionRecordBase) << "7 is free when saved";
  // Meanwhile another process takes the value 7.
  SetCurrentProcessForContext(6);
  // Process 6 is outside the transaction, so its record gets a real number at once: 2, after
  // records 0 and 1.
  ASSERT_EQ(SaveNew(1, TestIndex::RecordWithKey(7, 1)), 2);
  EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
  SetCurrentProcessForContext(0);
  EXPECT_EQ(EngineValidateTransaction(false), kEngineDuplicateUniqueValue);
  EXPECT_EQ(PendingEngineError(), kEngineDuplicateUniqueValue);
  EXPECT_FALSE(CurrentEngineProcess().okFlag);
  EXPECT_FALSE(InTransaction());
  EXPECT_EQ(Load(1, 0), TestIndex::RecordWithKey(1, 0)) << "check all, then write: the change was not applied either";
  // The live records are those with keys 1 and 2 and process 6's 7; the transaction's own 7 was
  // never added.
  EXPECT_EQ(Live(1), 3);
  EXPECT_TRUE(TestIndex::RecordsWithKey(10).empty());
  ExpectAgrees();
}

TEST_F(TransactionsTest, PushAndPopKeepTheCurrentRecords) {
  SaveNew(1, Bytes("a"));
  SaveNew(2, Bytes("b"));
  PushCurrentRecords(true);
  EXPECT_EQ(TableState(1)->currentRecord, kNoRecord);
  // Table 1 gets a current record again between push and pop while table 2 is left alone, so the
  // pop is checked in both situations.
  EngineLoadCurrentRecord(0, 1, false, false);
  PopCurrentRecords(true);
  EXPECT_EQ(TableState(1)->currentRecord, 0);
  EXPECT_EQ(TableState(2)->currentRecord, 0);
  EXPECT_TRUE(TableState(2)->loaded);
}

}  // namespace
