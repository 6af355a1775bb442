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
  const int16_t index = FieldWord(d, kPlain, kFieldEntryIndex);
  EXPECT_GT(index, 0);
  EXPECT_EQ(UsableFieldIndex(d, kPlain), index) << "built and no longer marked missing";
  for (int32_t value : {0, 17, 500, 999}) {
    EXPECT_EQ(RunQuery(1, {Equal(kPlain, Long(value))}, false), CountWithPlain(value)) << value;
  }
  TypedRow later;
  later.plain = 17;
  Add(later);
  EXPECT_EQ(RunQuery(1, {Equal(kPlain, Long(17))}, false), CountWithPlain(17)) << "keys follow new records";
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
  SetFieldWord(d, kPlain, kFieldEntryFlags, int16_t(kFieldFlagIndexed | kFieldFlagIndexMissing));
  SetFieldWord(d, kPlain, kFieldEntryIndex, -1);
  EXPECT_EQ(UsableFieldIndex(d, kPlain), 0);
  ServerProcesses processes;
  ASSERT_GT(StartIndexBuildingProcess(), 0);
  IndexBuildMissing(d);
  ASSERT_TRUE(ServerProcesses::PassUntil([&] { return UsableFieldIndex(d, kPlain) > 0; }));
  EXPECT_EQ(RunQuery(1, {Equal(kPlain, Long(400))}, false), CountWithPlain(400));
  StopIndexBuildingProcess();
  ServerProcesses::Passes(3);
}

TEST_F(IndexBuildingTest, AnIndexQueuedForDeletionGivesItsPagesBack) {
  AddRows(2000, 34);
  const int16_t index = indexes[kAmount];
  SetFieldWord(GetTableDescriptor(1), kAmount, kFieldEntryIndex, -1);
  IndexQueueDeletion(index);
  EXPECT_EQ(RunIndexBuilds(), 0);
  EXPECT_EQ(IndexRecordOf(index)->keyType, kRemovedIndexType);
  ExpectAgrees();
}

}  // namespace
