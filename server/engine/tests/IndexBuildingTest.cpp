// Building indexes from the records: a field's index made over records already stored, a rebuild
// of a damaged tree, the indexes the structure asks for built by the index-building process, and
// an index queued for deletion.
#include "server/engine/IndexBuilding.h"
#include "server/engine/Queries.h"
#include "server/engine/Selections.h"
#include "server/index/tests/ServerProcesses.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

using namespace test_records;

// One equality line on table 1. The value's kind is read from the field's descriptor at the call,
// so the data file must be open.
CriterionLine Equal(int16_t field, const LangValue& value) {
  CriterionLine line;
  line.field = field;
  line.table = 1;
  line.op = kQueryEqual;
  line.value = value;
  line.kind = FieldType(GetTableDescriptor(1), field);
  return line;
}

class IndexBuildingTest : public TypedTableFixture {
 protected:
  // The expected answer, counted from the fixture's own rows without any index: each match adds 1,
  // and a value no row holds gives 0.
  int32_t CountWithPlain(int32_t value) {
    int32_t n = 0;
    for (const auto& [record, row] : rows) n += row.plain == value;
    return n;
  }
};

TEST_F(IndexBuildingTest, AFieldsIndexIsBuiltOverTheRecordsStored) {
  AddRows(3000, 31);
  ASSERT_EQ(BuildFieldIndex(1, kPlain), 0);
  TbHandle d = GetTableDescriptor(1);
  // BuildFieldIndex answers an error code, not a number, so the new index is found through the
  // field's entry.
  const int16_t index = FieldWord(d, kPlain, kFieldEntryIndex);
  EXPECT_GT(index, 0);
  EXPECT_EQ(UsableFieldIndex(d, kPlain), index) << "built and no longer marked missing";
  for (int32_t value : {0, 17, 500, 999}) {
    EXPECT_EQ(RunQuery(1, {Equal(kPlain, Long(value))}, false), CountWithPlain(value)) << value;
  }
  // This row is stored after the build, so its key can only come from the save itself. The
  // expected count for 17 rises by one with it.
  TypedRow later;
  later.plain = 17;
  Add(later);
  EXPECT_EQ(RunQuery(1, {Equal(kPlain, Long(17))}, false), CountWithPlain(17)) << "keys follow new records";
  // Once opened again, the answer has to come from what the file holds, not from pages left in
  // memory.
  Reopen();
  EXPECT_EQ(RunQuery(1, {Equal(kPlain, Long(17))}, false), CountWithPlain(17));
  ExpectAgrees();
}

TEST_F(IndexBuildingTest, ARebuildGivesBackEveryKey) {
  AddRows(1000, 32);
  const int16_t index = indexes[kNumber];
  const int32_t before = RunQuery(1, {Equal(kNumber, Long(12))}, false);
  ASSERT_EQ(RebuildIndex(index), 0);
  EXPECT_EQ(RunQuery(1, {Equal(kNumber, Long(12))}, false), before);
  ExpectAgrees();
}

TEST_F(IndexBuildingTest, TheBuildingProcessBuildsWhatTheStructureAsksFor) {
  AddRows(500, 33);
  TbHandle d = GetTableDescriptor(1);
  // Indexed and missing, with no number (-1), is how a field looks while its index is still to be
  // built. UsableFieldIndex answers 0 for it, so a query cannot take a half-built index.
  SetFieldWord(d, kPlain, kFieldEntryFlags, int16_t(kFieldFlagIndexed | kFieldFlagIndexMissing));
  SetFieldWord(d, kPlain, kFieldEntryIndex, -1);
  EXPECT_EQ(UsableFieldIndex(d, kPlain), 0);
  ServerProcesses processes;
  ASSERT_GT(StartIndexBuildingProcess(), 0);
  IndexBuildMissing(d);
  // Waits for the field's own state to change rather than for a fixed number of passes, since how
  // many the build takes is not the test's concern.
  ASSERT_TRUE(ServerProcesses::PassUntil([&] { return UsableFieldIndex(d, kPlain) > 0; }));
  EXPECT_EQ(RunQuery(1, {Equal(kPlain, Long(400))}, false), CountWithPlain(400));
  StopIndexBuildingProcess();
  // These passes give the stopped process turns to end before the processes object goes out of
  // scope.
  ServerProcesses::Passes(3);
}

TEST_F(IndexBuildingTest, AnIndexQueuedForDeletionGivesItsPagesBack) {
  AddRows(2000, 34);
  const int16_t index = indexes[kAmount];
  // The field lets go of the index first. Otherwise its entry would go on naming an index whose
  // pages have been given back.
  SetFieldWord(GetTableDescriptor(1), kAmount, kFieldEntryIndex, -1);
  IndexQueueDeletion(index);
  // The result counts indexes built. The deletion is carried out in this run but adds nothing,
  // hence 0.
  EXPECT_EQ(RunIndexBuilds(), 0);
  EXPECT_EQ(IndexRecordOf(index)->keyType, kRemovedIndexType);
  ExpectAgrees();
}

// A dropped field index leaves no other field naming it: a copied definition's field and a
// subtable's lose it, a field naming another index keeps its own; the field itself is dropped.
TEST_F(IndexBuildingTest, DroppingAFieldIndexDropsEveryOtherReferenceToIt) {
  AddRows(200, 35);
  ASSERT_EQ(BuildFieldIndex(1, kPlain), 0);
  TbHandle d = GetTableDescriptor(1);
  const int16_t index = FieldWord(d, kPlain, kFieldEntryIndex);
  ASSERT_GT(index, 0);
  const int16_t other = indexes[kAmount];
  TbHandle copy = NewTableDescriptor(2, 3);
  TbHandle lines = NewTableDescriptor(0, 1);
  // The extra bit 0x0040 shows that the drop clears the index flags and not the whole word: field
  // 1 of the copy must end with exactly 0x0040.
  const int16_t indexed = int16_t(kFieldFlagIndexed | 0x0040);
  for (int16_t f : {1, 2}) {
    SetFieldType(copy, f, kFieldLong);
    // Field 1 names the index to be dropped and field 2 the amount field's, so one descriptor
    // holds both a reference to clear and one to keep.
    SetFieldWord(copy, f, kFieldEntryIndex, f == 1 ? index : other);
    SetFieldWord(copy, f, kFieldEntryFlags, indexed);
  }
  SetFieldType(copy, 3, kFieldSubtable);
  // The lines descriptor is not entered in the array itself. The drop can reach it only through
  // this subtable field of table 2.
  SetDescriptorSubtable(copy, 3, lines);
  SetFieldType(lines, 1, kFieldLong);
  SetFieldWord(lines, 1, kFieldEntryIndex, index);
  SetFieldWord(lines, 1, kFieldEntryFlags, int16_t(kFieldFlagIndexed | kFieldFlagIndexMissing));
  // The array needs a place for table 2 before the copy can be set in it.
  ASSERT_TRUE(ExtendDescriptorArray(2));
  SetTableDescriptor(2, copy);

  EXPECT_EQ(DropFieldIndex(1, kPlain), 0);

  EXPECT_EQ(FieldWord(copy, 1, kFieldEntryIndex), -1) << "the copy's reference dropped";
  EXPECT_EQ(FieldWord(copy, 1, kFieldEntryFlags), 0x0040) << "no longer indexed, its other flags kept";
  EXPECT_EQ(FieldWord(lines, 1, kFieldEntryIndex), -1) << "through the subtable";
  EXPECT_EQ(FieldWord(lines, 1, kFieldEntryFlags), 0) << "nor marked for building";
  EXPECT_EQ(FieldWord(copy, 2, kFieldEntryIndex), other) << "another index is kept";
  EXPECT_EQ(FieldWord(copy, 2, kFieldEntryFlags), indexed);
  EXPECT_EQ(FieldWord(d, kPlain, kFieldEntryIndex), -1);
  EXPECT_EQ(UsableFieldIndex(d, kPlain), 0);
  EXPECT_EQ(UsableFieldIndex(d, kAmount), other) << "the table's other index stands";
  // The place in the array is emptied before the handles are disposed, so the check below does not
  // follow a descriptor that has been freed.
  SetTableDescriptor(2, nullptr);
  TbDisposeHandle(lines);
  TbDisposeHandle(copy);
  ExpectAgrees();
}

}  // namespace
