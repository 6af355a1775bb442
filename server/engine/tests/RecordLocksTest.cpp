// Record locks per record and process: lock pages made and freed, pushed-record locks, counts, and
// a lock outside the page array grown on demand rather than reported taken.
#include "server/engine/RecordLocks.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

// Checks which process a record lock belongs to, how it is counted and when its page exists. Locks
// take their owner from the current process, which SetCurrentProcessForContext sets, so each
// switch decides how the following calls answer. Fill makes records numbered from 0 and unloads
// the last one, so that the locks found afterwards come from the test's own calls. LockPage looks
// into the table's runtime instead of asking the lock functions.
class RecordLocksTest : public EngineFixture {
 protected:
  void Fill(int16_t table, int32_t count) {
    for (int32_t i = 0; i < count; ++i) SaveNew(table, Bytes("r"));
    EngineLoadCurrentRecord(kUnloadRecord, table, false, false);
  }
  TbHandle LockPage(int16_t table, int32_t page) {
    TableRuntime* r = Runtime(table);
    // Null means the same whether there is no page array, the page lies past its count or its slot
    // is empty.
    if (!r->lockPages || page >= r->lockPageCount) return nullptr;
    return reinterpret_cast<TbHandle*>(*r->lockPages)[page];
  }
};

TEST_F(RecordLocksTest, ALockPageLivesWhileItHoldsLocks) {
  Fill(1, 1000);
  SetCurrentProcessForContext(5);
  EXPECT_EQ(LockRecord(1, 600), kLockTaken);
  EXPECT_NE(LockPage(1, 1), nullptr) << "record 600 lies in the second page";
  UnlockRecord(600, 1);
  EXPECT_EQ(LockRecord(1, 10), kLockTaken);
  EXPECT_EQ(LockPage(1, 1), nullptr) << "locking moved to another page: the empty one is freed";
  UnlockRecord(10, 1);
}

TEST_F(RecordLocksTest, APushedRecordsLockBlocksItsOwnProcessToo) {
  Fill(1, 10);
  SetCurrentProcessForContext(3);
  EXPECT_EQ(LockRecord(1, 5), kLockTaken);
  UnlockRecord(5, 1);
  // ~5 is -6: the complement names record 5 in its pushed state, and process 3 then owns the lock
  // as -3.
  EXPECT_EQ(LockRecord(1, ~5), kLockTaken) << "the lock of a pushed record, owner -3";
  EXPECT_EQ(LockRecord(1, 5), kLockOtherOwner);
  EXPECT_EQ(LastLockOwner(), -3);
  EXPECT_EQ(GetRecordLockOwner(1, 5), 3) << "the owner without its sign";
  EXPECT_EQ(LockRecord(1, 6), kLockTaken);
  EXPECT_EQ(CountLockedRecords(1, 3, true), 2) << "3 and -3 are both the process's";
  // From process 4 both owners, 3 and -3, are others, so the locks on records 5 and 6 count;
  // process 0 gets the same 2.
  EXPECT_EQ(CountLockedRecords(1, 4, false), 2) << "held by others, seen from process 4";
  EXPECT_EQ(CountLockedRecords(1, 0, false), 2);
  UnlockRecord(~5, 1);
  EXPECT_EQ(LockRecord(1, 5), kLockTaken);
}

TEST_F(RecordLocksTest, RecordsOfATransactionsRangeAreNeverLocked) {
  Fill(1, 3);
  // The answer is kLockTaken, yet no owner is stored, so the owner and the count both stay 0.
  EXPECT_EQ(LockRecord(1, 18000004), kLockTaken);
  EXPECT_EQ(GetRecordLockOwner(1, 18000004), 0);
  EXPECT_EQ(CountLockedRecords(1, 0, false), 0);
}

TEST_F(RecordLocksTest, ALockBeyondThePageArrayGrowsItInsteadOfAnsweringTaken) {
  Fill(2, 3);
  // The table's lock structures are gone (as before its first lock): the page array is made.
  ReleaseLockTables();
  SetCurrentProcessForContext(3);
  // Fill made records 0 to 2, so 2 is the last lockable one and 3 the first that is none.
  EXPECT_EQ(LockRecord(2, 2), kLockTaken);
  SetCurrentProcessForContext(4);
  EXPECT_EQ(LockRecord(2, 2), kLockOtherOwner) << "a second process cannot take it";
  EXPECT_EQ(LastLockOwner(), 3);
  EXPECT_EQ(LockRecord(2, 3), kLockNotLockable) << "not a record of the table: a code of its own";
  SetCurrentProcessForContext(3);
  UnlockRecord(2, 2);
}

TEST_F(RecordLocksTest, ARecordChangedInATransactionStaysLocked) {
  Fill(1, 20);
  EngineStartTransaction(false);
  ASSERT_EQ(Modify(1, 12, Bytes("changed")), 0);
  EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
  // The record is no longer current here, so only the open transaction can keep its lock, against
  // this single unlock and the unlock of all below.
  UnlockRecord(12, 1);
  EXPECT_EQ(GetRecordLockOwner(1, 12), 0 + CurrentEngineProcessNumber());
  UnlockAllRecordsOfProcess(1, CurrentEngineProcessNumber());
  EXPECT_EQ(GetRecordLockOwner(1, 12), CurrentEngineProcessNumber());
  EngineCancelTransaction();
  EXPECT_EQ(GetRecordLockOwner(1, 12), 0) << "the transaction's end gives it back";
}

TEST_F(RecordLocksTest, UnlockingAllKeepsTheCurrentRecordsLock) {
  Fill(1, 20);
  SetCurrentProcessForContext(6);
  for (int32_t n = 0; n < 5; ++n) LockRecord(1, n);
  EngineLoadCurrentRecord(3, 1, false, false);
  UnlockAllRecordsOfProcess(1, 6);
  // Of the five locks on records 0 to 4 only that of record 3, the current one, is left.
  EXPECT_EQ(CountLockedRecords(1, 6, true), 1);
  EXPECT_EQ(GetRecordLockOwner(1, 3), 6);
  EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
}

}  // namespace
