// Index keys follow the changes the engine applies itself: a transaction's validation and a
// journal's replay store records whose buffers came from packed contents, which no client marked,
// yet the ID index must find each record by its new value only, on disk too, and a deletion must
// leave no key behind. The records are changed a field at a time, as a client changes them.
#include "server/engine/JournalOperations.h"
#include "server/engine/Transactions.h"
#include "server/index/JournalFile.h"
#include "server/shell/tests/RecordFormTableFixture.h"

namespace {

class IndexesFollowChanges : public RecordFormTableFixture {
 protected:
  void SetUp() override {
    RecordFormTableFixture::SetUp();
    MakeItems();
    for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(Add(ItemRow{i * 10, i * 1.5, "item " + std::to_string(i)}), i);
  }

  void ExpectKeyed(int32_t id, std::set<int32_t> records, const char* when) {
    EXPECT_EQ(Keyed(id), records) << when << ": ID " << id;
  }
};

TEST_F(IndexesFollowChanges, AValidatedTransactionsChangesMoveTheirKeys) {
  EngineStartTransaction(false);
  ASSERT_EQ(Change(3, ItemRow{1030, 4.5, "item 3"}), 0);
  ASSERT_EQ(Change(5, ItemRow{50, 7.5, "renamed"}), 0);  // no indexed field changed
  ASSERT_TRUE(Remove(7));
  const int32_t created = Add(ItemRow{5000, 1, "new"});
  rows.erase(created);  // a transaction's number until the validation gives the real one
  ASSERT_EQ(EngineValidateTransaction(false), 0);
  rows[3] = ItemRow{1030, 4.5, "item 3"};
  rows[5] = ItemRow{50, 7.5, "renamed"};
  rows.erase(7);
  const std::set<int32_t> made = Keyed(5000);
  ASSERT_EQ(made.size(), 1u);
  rows[*made.begin()] = ItemRow{5000, 1, "new"};
  for (const char* when : {"validated", "reopened"}) {
    ExpectKeyed(1030, {3}, when);
    ExpectKeyed(30, {}, when);
    ExpectKeyed(50, {5}, when);
    ExpectKeyed(70, {}, when);
    ExpectRecordsAsKept(when);
    ExpectFileAgrees(when);
    Reopen();
  }
}

TEST_F(IndexesFollowChanges, ADeletionAfterAValidatedChangeLeavesNoStaleKey) {
  EngineStartTransaction(false);
  ASSERT_EQ(Change(4, ItemRow{444, 6, "item 4"}), 0);
  ASSERT_EQ(EngineValidateTransaction(false), 0);
  rows[4] = ItemRow{444, 6, "item 4"};
  ASSERT_TRUE(Remove(4));
  const int32_t reused = Add(ItemRow{77, 2, "takes the number"});
  ASSERT_GE(reused, 0);
  ExpectKeyed(40, {}, "the old value");
  ExpectKeyed(444, {}, "the deleted value");
  ExpectKeyed(77, {reused}, "the new record");
  ExpectRecordsAsKept("after the deletion");
}

TEST_F(IndexesFollowChanges, AReplayedChangeMovesItsKeys) {
  // The journal's operation holds the record's packed contents with the new value.
  ASSERT_TRUE(EngineLoadCurrentRecord(2, kItems, false, false));
  const RecordFormServices& form = Installed<RecordFormServices>();
  TableSelectionState* state = TableState(kItems);
  ASSERT_TRUE(form.setFieldValue(Fields(), state->recordData, kId, Long(222)));
  std::vector<uint8_t> packed(size_t(form.packedLength(kItems, state->recordData)));
  ASSERT_TRUE(form.packRecord(kItems, state->recordData, packed.data(), int32_t(packed.size())));
  ReleaseCurrentRecord(kItems);
  JournalRecordHead head;
  head.kind = kJournalModifiedRecord;
  head.first = kItems;
  head.record = 2;
  head.length = int32_t(packed.size());
  ASSERT_EQ(ApplyJournalOperation(head, packed.data(), int32_t(packed.size())), 0);
  rows[2].id = 222;
  ExpectKeyed(222, {2}, "replayed");
  ExpectKeyed(20, {}, "replayed");
  ExpectRecordsAsKept("replayed");
  ExpectFileAgrees("replayed");
  Reopen();
  ExpectKeyed(222, {2}, "reopened");
  ExpectKeyed(20, {}, "reopened");
}

}  // namespace
