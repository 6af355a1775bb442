// The indexed fields matched with the index table: numbers put right, a field whose index is gone
// marked and built again, and an index no field uses deleted; also at the opening of the file.
#include "server/engine/IndexAttachments.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexBuilding.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/Queries.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

using namespace test_records;

// The tests break the link between a field's entry and its index, by changing the entry's words or
// deleting the index, then run the matching and read the entry back.
class IndexAttachmentsTest : public TypedTableFixture {};

TEST_F(IndexAttachmentsTest, WrongNumbersAreTakenFromTheIndexTable) {
  AddRows(300, 41);
  TbHandle d = GetTableDescriptor(1);
  const int16_t number = indexes[kNumber], amount = indexes[kAmount];
  ASSERT_GT(number, 0);
  ASSERT_GT(amount, 0);
  // The number field is given an index that exists but belongs to another field, the amount field
  // no index at all (-1). Both cases must end with the numbers read above.
  SetFieldWord(d, kNumber, kFieldEntryIndex, amount);
  SetFieldWord(d, kAmount, kFieldEntryIndex, -1);
  CheckIndexAttachments(false, false);
  EXPECT_EQ(FieldWord(d, kNumber, kFieldEntryIndex), number);
  EXPECT_EQ(FieldWord(d, kAmount, kFieldEntryIndex), amount);
  EXPECT_EQ(UsableFieldIndex(d, kNumber), number);
  EXPECT_EQ(UsableFieldIndex(d, kAmount), amount);
  ExpectAgrees();
}

TEST_F(IndexAttachmentsTest, AFieldWhoseIndexIsGoneIsMarkedAndBuiltAgain) {
  AddRows(400, 42);
  TbHandle d = GetTableDescriptor(1);
  const int16_t amount = indexes[kAmount];
  // The test leaves the field's entry as it is, so the field still asks for an index whose record
  // is now marked removed.
  IndexQueueDeletion(amount);
  RunIndexBuilds();
  ASSERT_EQ(IndexRecordOf(amount)->keyType, kRemovedIndexType);
  CheckIndexAttachments(true, false);
  EXPECT_EQ(UsableFieldIndex(d, kAmount), 0) << "marked missing until it is built";
  EXPECT_NE(uint16_t(FieldWord(d, kAmount, kFieldEntryFlags)) & kFieldFlagIndexMissing, 0);
  EXPECT_EQ(RunIndexBuilds(), 1);
  // The number is read again from the entry, because the new index need not have the old one's
  // number.
  const int16_t rebuilt = UsableFieldIndex(d, kAmount);
  EXPECT_GT(rebuilt, 0);
  EXPECT_EQ(IndexRecordOf(rebuilt)->keyType, kFieldReal) << "a new index of the field's type, in a free place";
  ExpectAgrees();
}

TEST_F(IndexAttachmentsTest, AnIndexNoFieldUsesIsDeletedOnlyWhenAsked) {
  AddRows(200, 43);
  TbHandle d = GetTableDescriptor(1);
  const int16_t number = indexes[kNumber];
  // Clears the indexed bit alone. The entry keeps its index number, so the matching has to go by
  // the flag.
  SetFieldWord(d, kNumber, kFieldEntryFlags,
               int16_t(uint16_t(FieldWord(d, kNumber, kFieldEntryFlags)) & ~uint16_t(kFieldFlagIndexed)));
  CheckIndexAttachments(false, false);
  // A deletion would be queued first and carried out here, so the type is tested after this run.
  RunIndexBuilds();
  EXPECT_NE(IndexRecordOf(number)->keyType, kRemovedIndexType) << "kept without the delete flag";
  CheckIndexAttachments(true, false);
  RunIndexBuilds();
  EXPECT_EQ(IndexRecordOf(number)->keyType, kRemovedIndexType);
}

TEST_F(IndexAttachmentsTest, TheOpeningOfTheDataFileAttachesTheIndexes) {
  AddRows(250, 44);
  TbHandle d = GetTableDescriptor(1);
  const int16_t amount = indexes[kAmount];
  SetFieldWord(d, kAmount, kFieldEntryIndex, -1);
  Reopen();
  // The handle fetched before belongs to the earlier opening, so the descriptor is asked for
  // again.
  d = GetTableDescriptor(1);
  EXPECT_EQ(UsableFieldIndex(d, kAmount), amount);
  ExpectAgrees();
}

}  // namespace
