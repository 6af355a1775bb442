// Record numbers, the free chain, reservations and address pages.
#include "server/engine/DataFileBytes.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

class AddressTablesTest : public EngineFixture {};

TEST_F(AddressTablesTest, NumbersCountUpAndADeletedNumberIsTakenAgain) {
  for (int32_t n = 0; n < 8; ++n) EXPECT_EQ(SaveNew(1, Bytes("r" + std::to_string(n))), n);
  ASSERT_TRUE(DeleteRecord(1, 5, true, false));
  EXPECT_EQ(GetFreeRecordHead(1), 5);
  EXPECT_EQ(CountLiveRecords(1), 7);
  EXPECT_EQ(SaveNew(1, Bytes("again")), 5);
  EXPECT_EQ(CountLiveRecords(1), 8);
  ExpectAgrees();
}

// Deleted last first, the chain runs 0, 1, 2, ...: the link to record 1 is the entry -2, which is
// a link like any other, so every number is taken again and none comes back as a record.
TEST_F(AddressTablesTest, EveryDeletedNumberStaysOnTheChainThroughRecordOne) {
  for (int32_t n = 0; n < 5; ++n) SaveNew(1, Bytes("r" + std::to_string(n)));
  for (int32_t n = 4; n >= 0; --n) ASSERT_TRUE(DeleteRecord(1, n, true, false)) << n;
  SelectAllRecords(1);
  EXPECT_EQ(TableState(1)->selectionCount, 0) << "no deleted record is selected";
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(SaveNew(1, Bytes("again")), n);
  EXPECT_EQ(CountLiveRecords(1), 5);
  SelectAllRecords(1);
  EXPECT_EQ(TableState(1)->selectionCount, 5);
  ExpectAgrees();
}

TEST_F(AddressTablesTest, ANumberReservedByOneProcessIsSkippedByAnother) {
  for (int32_t n = 0; n < 6; ++n) SaveNew(1, Bytes("x"));
  ASSERT_TRUE(DeleteRecord(1, 5, true, false));
  SetCurrentProcessForContext(3);
  EXPECT_EQ(AssignRecordNumber(1, -1), 5) << "process A takes 5";
  EXPECT_EQ(GetFreeRecordHead(1), 5) << "still on the chain while reserved";
  SetCurrentProcessForContext(4);
  EXPECT_EQ(AssignRecordNumber(1, -1), 6) << "process B gets another number";
  SetCurrentProcessForContext(3);
  ReleaseReservedRecord(1, 5);
  EXPECT_EQ(CountLiveRecords(1), 5) << "cancelled creations are not counted";
  SetCurrentProcessForContext(4);
  ReleaseReservedRecord(1, 6);
  SetCurrentProcessForContext(0);
  EXPECT_EQ(SaveNew(1, Bytes("y")), 6) << "the chain's head";
}

TEST_F(AddressTablesTest, LookingUpOnePastTheLastFailsInsideATransactionsRangeAnswersZero) {
  SaveNew(1, Bytes("only"));
  int32_t size = 0;
  EXPECT_EQ(GetRecordAddress(1, 1, &size), kRecordAddressUnreadable);
  EXPECT_EQ(PendingEngineError(), kEngineRecordNumberOutOfRange);
  SetPendingEngineError(0);  // a transaction starts only without a pending error
  EngineStartTransaction(false);
  EXPECT_EQ(SaveNew(1, Bytes("in transaction")), kTransactionRecordBase);
  EXPECT_EQ(GetRecordAddress(kTransactionRecordBase, 1, &size), 0);
  EngineCancelTransaction();
}

TEST_F(AddressTablesTest, The4097thRecordAddsASecondAddressPage) {
  for (int32_t n = 0; n < 4097; ++n) ASSERT_EQ(SaveNew(2, Bytes("p")), n);
  const TableDirectoryEntry* e = DirectoryEntry(2);
  EXPECT_EQ(e->pageCount, 2);
  EXPECT_EQ(AddressPageEntries(*e, 0), 4096);
  EXPECT_EQ(AddressPageEntries(*e, 1), 1);
  Reopen();
  EXPECT_EQ(Load(2, 4096), Bytes("p"));
  ExpectAgrees();
}

TEST_F(AddressTablesTest, NumbersEndAtTheLastOfSixteenMillion) {
  // The slot count is set near the limit; the numbers are given out inside a transaction, which
  // counts them against the slots without writing address pages.
  TableDirectoryEntry* e = DirectoryEntry(3);
  e->slots = kMaxRecordSlots - 1;
  EngineStartTransaction(false);
  EXPECT_EQ(AssignRecordNumber(3, -1), kTransactionRecordBase) << "the 16,777,215th number";
  EXPECT_EQ(AssignRecordNumber(3, -1), kNewRecord);
  EXPECT_EQ(PendingEngineError(), kEngineNoMoreNumbers);
  EngineCancelTransaction();
  e->slots = kMaxRecordSlots;
  EXPECT_EQ(AssignRecordNumber(3, -1), kNewRecord) << "outside a transaction too";
  e->slots = 0;
}

}  // namespace
