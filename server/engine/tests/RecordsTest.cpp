// Saving records: places kept or moved with their block count, room, unique values, records saved
// inside a transaction.
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Transactions.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TestIndex.h"

namespace {

// Saves records through the fixture and checks what each save leaves behind: the address, the
// pending error, the free chain, the index entries and the contents after reopening. Most checks
// read engine state shared by the tests' steps, such as the first segment's end and limit, the
// pending error and the current process, so a test that changes one of them puts it back before
// going on. A TestIndex in scope gives table 1 a key whose values must be unique.
class RecordsTest : public EngineFixture {
 protected:
  int32_t AddressOf(int32_t record) {
    int32_t size = 0;
    return GetRecordAddress(record, 1, &size);
  }
};

TEST_F(RecordsTest, ARecordKeepsItsPlaceWhileItsBlockCountStays) {
  // A stored record is 14 bytes longer than its contents: 100 gives 114 and 110 gives 124, both
  // within 128, while 120 gives 134 and passes it.
  const int32_t n = SaveNew(1, std::vector<uint8_t>(100, 'a'));
  const int32_t place = AddressOf(n);
  ASSERT_EQ(Modify(1, n, std::vector<uint8_t>(110, 'b')), 0);
  EXPECT_EQ(AddressOf(n), place) << "114 and 124 bytes both take one block of 128";
  int32_t size = 0;
  GetRecordAddress(n, 1, &size);
  EXPECT_EQ(size, 124) << "only the size word changed";
  ASSERT_EQ(Modify(1, n, std::vector<uint8_t>(120, 'c')), 0);
  EXPECT_NE(AddressOf(n), place) << "134 bytes take two blocks: the record moves";
  // Reading after the reopening shows that the address kept in the file followed the move.
  Reopen();
  EXPECT_EQ(Load(1, n), std::vector<uint8_t>(120, 'c'));
  ExpectAgrees();
}

TEST_F(RecordsTest, WithoutRoomANewRecordStaysNewAndItsNumberStaysFree) {
  SaveNew(1, Bytes("first"));
  SegmentInfo* s = Segment(1);
  // The segment may grow by 1024 bytes only, far less than the 100000 the next record needs.
  s->sizeLimit = s->end + 1024;
  EXPECT_EQ(SaveNew(1, std::vector<uint8_t>(100000, 'x')), kNewRecord);
  EXPECT_EQ(PendingEngineError(), kEngineNoRoom);
  EXPECT_EQ(TableState(1)->currentRecord, kNewRecord) << "the record stays new";
  EXPECT_FALSE(FindReservedRecord(1, 1)) << "its number is no longer reserved";
  EXPECT_EQ(GetFreeRecordHead(1), 1) << "and stays on the free chain";
  // A limit of 0 means none; the error is cleared as well, so that the second save does not start
  // with the first one's.
  s->sizeLimit = 0;
  SetPendingEngineError(0);
  EXPECT_EQ(SaveNew(1, Bytes("second")), 1) << "the next creation takes it again";
  ExpectAgrees();
}

TEST_F(RecordsTest, ARecordSavedInATransactionTakesNoBlocks) {
  const int32_t end = Segment(1)->end;
  const int64_t held = TransactionHeldBytes();
  EngineStartTransaction(false);
  // The record gets a number from the transaction's own range, and the segment's end does not
  // move: its 500 bytes are only counted as held, with 1024 more, until the cancel takes the 1524
  // off again.
  EXPECT_EQ(SaveNew(1, std::vector<uint8_t>(500, 't')), kTransactionRecordBase);
  EXPECT_EQ(Segment(1)->end, end);
  EXPECT_EQ(TransactionHeldBytes(), held + 500 + 1024) << "counted against the room of later saves";
  EngineCancelTransaction();
  EXPECT_EQ(TransactionHeldBytes(), held);
}

TEST_F(RecordsTest, TheSecondOfTwoEqualUniqueValuesIsRefused) {
  TestIndex index;
  const std::vector<uint8_t> a = TestIndex::RecordWithKey(7, 0), b = TestIndex::RecordWithKey(7, 1);
  SetCurrentProcessForContext(3);
  EXPECT_EQ(SaveNew(1, a), 0);
  SetCurrentProcessForContext(4);
  // The refused record keeps kNewRecord as its number, and the lookup of key 7 below still leads
  // to record 0 alone.
  EXPECT_EQ(SaveNew(1, b), kNewRecord);
  EXPECT_EQ(PendingEngineError(), kEngineDuplicateUniqueValue);
  LangValue seven;
  seven.tag = kLangLong;
  seven.longValue = 7;
  EXPECT_EQ(FindRecordByKey(seven, 1, 1), 0);
  SetCurrentProcessForContext(0);
}

// A change that would move the record and is refused leaves the record's last save to be written:
// the cache's copy, not yet on disk, reaches the file all the same.
TEST_F(RecordsTest, ARefusedMoveLeavesTheLastSaveToBeWritten) {
  TestIndex index;
  ASSERT_EQ(SaveNew(1, TestIndex::RecordWithKey(5, 0)), 0);
  const std::vector<uint8_t> kept = TestIndex::RecordWithKey(6, 1);
  const int32_t n = SaveNew(1, kept);
  std::vector<uint8_t> larger = TestIndex::RecordWithKey(5, 2);
  // Key 5 belongs to the first record, so the save is refused, and 400 bytes would need at least
  // four blocks of 128, so the refusal meets a record that was about to move.
  larger.resize(400, 2);
  EXPECT_EQ(Modify(1, n, larger), kEngineDuplicateUniqueValue);
  SetPendingEngineError(0);
  // Releasing drops the refused contents; what is compared and read from here on is the earlier
  // save with key 6.
  ReleaseCurrentRecord(1);
  ExpectAgrees();
  Reopen();
  EXPECT_EQ(Load(1, n), kept);
  ExpectAgrees();
}

TEST_F(RecordsTest, AChangedKeyLeavesTheIndexForTheNewOne) {
  TestIndex index;
  const int32_t n = SaveNew(1, TestIndex::RecordWithKey(5, 0));
  ASSERT_EQ(Modify(1, n, TestIndex::RecordWithKey(6, 0)), 0);
  EXPECT_TRUE(TestIndex::RecordsWithKey(5).empty());
  EXPECT_EQ(TestIndex::RecordsWithKey(6).count(n), 1u);
}

// The keys a save replaces are those of the record as stored, whatever went before it: a second
// save of the same load, a buffer put back without its load (as a stacked record comes back), a
// save inside a transaction, and a record only read (its keys kept).
TEST_F(RecordsTest, ASaveReplacesTheKeysTheStoredRecordHolds) {
  enum class Path { kTwice, kPutBack, kInTransaction, kReadOnly };
  for (Path path : {Path::kTwice, Path::kPutBack, Path::kInTransaction, Path::kReadOnly}) {
    // Each turn has its own index, so that key 6 can be kept by both kPutBack and kInTransaction
    // without the record of the earlier turn counting as a duplicate.
    TestIndex index;
    const int32_t n = SaveNew(1, TestIndex::RecordWithKey(5, 0));
    ASSERT_GE(n, 0);
    int32_t kept = 6;
    switch (path) {
      case Path::kTwice:
        ASSERT_EQ(Modify(1, n, TestIndex::RecordWithKey(6, 0)), 0);
        // No load comes between the two saves: the second must take key 6 out of the index, not
        // the key 5 that the load found.
        SetContents(1, TestIndex::RecordWithKey(7, 0));
        ASSERT_EQ(SaveCurrentRecord(1, false), 0);
        kept = 7;
        break;
      case Path::kPutBack: {
        ASSERT_TRUE(EngineLoadCurrentRecord(n, 1, false, false));
        TableSelectionState* s = TableState(1);
        // The copy is taken before the release gives up the loaded buffer. The state is then
        // filled in by hand, and the lock is taken again because the release ended the hold on the
        // record.
        TbHandle copy = Installed<RecordFormServices>().duplicateRecord(1, s->recordData);
        ReleaseCurrentRecord(1);
        s->recordData = copy;
        s->currentRecord = n;
        s->loaded = 1;
        s->readOnly = LockRecord(1, n) == kLockTaken ? 0 : 1;
        SetContents(1, TestIndex::RecordWithKey(6, 0));
        ASSERT_EQ(SaveCurrentRecord(1, false), 0);
        break;
      }
      case Path::kInTransaction:
        EngineStartTransaction(false);
        ASSERT_EQ(Modify(1, n, TestIndex::RecordWithKey(6, 0)), 0);
        // The index is looked at only after the transaction is validated, when the change of key
        // has to show in it.
        ASSERT_EQ(EngineValidateTransaction(false), 0);
        break;
      case Path::kReadOnly:
        ASSERT_TRUE(EngineLoadCurrentRecord(n, 1, false, false));
        ReleaseCurrentRecord(1);
        kept = 5;
        break;
    }
    ReleaseCurrentRecord(1);
    // All three keys are tried, so a stale entry is found as well as a missing one: for kTwice
    // only key 7 may hold the record, and 5 and 6 must not.
    for (int32_t key : {5, 6, 7})
      EXPECT_EQ(TestIndex::RecordsWithKey(key).count(n), key == kept ? 1u : 0u) << int(path) << " key " << key;
    EXPECT_EQ(TestIndex::RecordsWithKey(kept).size(), 1u) << int(path);
  }
}

}  // namespace
