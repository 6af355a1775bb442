// Deleting records: the free chain, the deletion control of relations (refused while related records
// exist, or the related records deleted too, a cycle refused), a selection with locked records,
// and the table trigger for deletion.
#include "platform/porting/TbResources.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/TableCreation.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

using namespace test_records;

// Deletes records alone, through relations and as a selection, then checks what is left, which
// error is pending and where the freed number goes. The relation tests first make a structure file
// that switches deletion control on, then tie a field of one table to a field of another with
// these flags, which are bits and can be combined. Control alone makes the related records go too;
// with the refusing bit added, a record that has related ones is kept. The trigger tests install a
// function as a hook, which TearDown takes out again.
enum : uint16_t {
  kRelationRefuses = 2,
  kRelationControl = 4,
};

class DeletionTest : public TypedTableFixture {
 protected:
  // The empty hook replaces a trigger function that a test installed, so that it does not run in
  // later tests. A structure of 0 means that the test opened no structure file.
  void TearDown() override {
    InstallHook<EngineLanguageServices>(EngineLanguageServices{});
    if (structure != 0) ClosePseudoResFile(structure, false);
    TypedTableFixture::TearDown();
  }
  // A structure whose header switches deletion control on.
  void DeletionControlOption() {
    InitPseudoResources();
    const TbFileSpec spec = SpecOf("Base.Q9B");
    structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(structure, 0);
    // With three tables this is 78 + 14 * 4 = 134 bytes. They are cleared, so that only the two
    // words set below differ from zero.
    TbHandle head = TbNewHandleClear(78 + 14 * (kTables + 1));
    const int16_t tables = kTables, options = 64;
    std::memcpy(*head, &tables, 2);
    std::memcpy(*head + 2, &options, 2);
    ASSERT_TRUE(AddPseudoResource(head, kStructureHeadType, 0));
  }
  // Field `field` of table `many` relates to the number of table 1, with the relation's flags.
  void Relate(int16_t many, int16_t field, int16_t one, int16_t oneField, uint16_t flags) {
    TbHandle d = GetTableDescriptor(many);
    // The type is set before the layout is made, as the layout has to follow from it. This changes
    // the many side only; the field on the one side must already have a fitting type.
    SetFieldType(d, field, kFieldLong);
    LayOut(d);
    SetFieldWord(d, field, kFieldEntryRelatedTable, one);
    SetFieldWord(d, field, kFieldEntryRelatedField, oneField);
    SetFieldWord(d, field, kFieldEntryFlags, int16_t(flags));
    MakeIndex(many, field);
  }
  // The value goes into the table's first field, so this serves relations made on field 1.
  int32_t AddRelated(int16_t many, int32_t value) { return SaveNew(many, Make(many, {Long(value)})); }
  int32_t AddOne(int32_t number) {
    TypedRow row;
    row.number = number;
    return Add(row);
  }
  int16_t structure = 0;
};

TEST_F(DeletionTest, TheOnlyRecordsNumberIsTakenAgain) {
  const int32_t n = AddOne(1);
  ASSERT_TRUE(DeleteRecord(1, n, false, false));
  // The deleted record becomes the head of the table's free chain, and the next new record takes
  // its number from there.
  EXPECT_EQ(GetFreeRecordHead(1), n);
  EXPECT_EQ(AddOne(2), n);
  ExpectAgrees();
}

TEST_F(DeletionTest, ARefusingRelationKeepsARecordThatHasRelatedRecords) {
  DeletionControlOption();
  Relate(2, 1, 1, kNumber, kRelationControl | kRelationRefuses);
  // Only number 10 gets a related record below, so the same relation is seen once refusing and
  // once letting the deletion through.
  const int32_t kept = AddOne(10), free = AddOne(20);
  ASSERT_GE(AddRelated(2, 10), 0);
  EXPECT_FALSE(DeleteRecord(1, kept, true, false));
  EXPECT_EQ(PendingEngineError(), kEngineDeletionRefused);
  EXPECT_TRUE(Load(1, kept).size() > 0);
  EXPECT_TRUE(DeleteRecord(1, free, true, false)) << "no related record: deleted";
}

TEST_F(DeletionTest, WithoutTheRefusalTheRelatedRecordsGoToo) {
  DeletionControlOption();
  Relate(2, 1, 1, kNumber, kRelationControl);
  const int32_t one = AddOne(10);
  // The third record has 11 in its field, which is no number of the deleted record, so it must
  // stay.
  const int32_t a = AddRelated(2, 10), b = AddRelated(2, 10), other = AddRelated(2, 11);
  ASSERT_TRUE(DeleteRecord(1, one, true, false));
  bool loaded = true;
  for (int32_t r : {a, b}) {
    Load(2, r, &loaded);
    EXPECT_FALSE(loaded) << "related record " << r << " deleted with it";
  }
  Load(2, other, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TableState(2)->selectionCount, 0) << "the related table's selection is emptied";
  ExpectAgrees();
}

TEST_F(DeletionTest, ACascadeThatComesBackIsRefusedAsACycle) {
  DeletionControlOption();
  Relate(2, 1, 1, kNumber, kRelationControl);  // table 2 field 1 -> table 1 number
  Relate(1, kPlain, 2, 2, kRelationControl);   // table 1 plain -> table 2 field 2
  TbHandle d2 = GetTableDescriptor(2);
  // Field 2 is the target of the second relation. Relate has typed only the many side, so this
  // field is made a long here, before the record holding 9 is saved.
  SetFieldType(d2, 2, kFieldLong);
  LayOut(d2);
  TypedRow row;
  row.number = 5;
  row.plain = 9;
  const int32_t first = Add(row);
  // Another record of table 1 with 9 in its plain field, so the way back from table 2 leads to
  // more than the record being deleted.
  TypedRow second;
  second.number = 6;
  second.plain = 9;
  Add(second);
  ASSERT_GE(SaveNew(2, Make(2, {Long(5), Long(9)})), 0);
  // Deleting number 5 leads to the table 2 record (5, 9), and its 9 leads back to the records of
  // table 1 whose plain field is 9. Table 1 is already being deleted from, so the cascade is
  // refused.
  EXPECT_FALSE(DeleteRecord(1, first, true, true));
  EXPECT_EQ(PendingEngineError(), kEngineCascadeCycle);
  bool loaded = false;
  Load(1, first, &loaded);
  EXPECT_TRUE(loaded) << "a failed cascade deletes nothing";
}

TEST_F(DeletionTest, LockedRecordsOfASelectionStayInLockedSet) {
  std::vector<int32_t> records;
  for (int32_t i = 0; i < 10; ++i) records.push_back(AddOne(i));
  // Two other processes each load a record for writing and keep it as their current one, which
  // locks it against process 3.
  SetCurrentProcessForContext(4);
  ASSERT_TRUE(EngineLoadCurrentRecord(records[2], 1, false, false));
  SetCurrentProcessForContext(5);
  ASSERT_TRUE(EngineLoadCurrentRecord(records[7], 1, false, false));
  SetCurrentProcessForContext(3);
  SelectAllRecords(1);
  // The answer is the number of records left behind by their locks, 2, and not the 8 that were
  // deleted.
  EXPECT_EQ(DeleteSelection(1, false), 2);
  EXPECT_EQ(TableState(1)->selectionCount, 0);
  EXPECT_EQ(CountRecordsInSet(P("LockedSet")), 2);
  int16_t error = 0;
  EXPECT_EQ(IsRecordInSet(P("LockedSet"), records[2], &error), 1);
  EXPECT_EQ(IsRecordInSet(P("LockedSet"), records[7], &error), 1);
  EXPECT_EQ(CountLiveRecords(1), 2);
  // The locks belong to the processes, so each one has to be made current to let go of its record
  // before the fixture closes the file.
  for (int16_t p : {3, 4, 5}) {
    SetCurrentProcessForContext(p);
    ReleaseCurrentRecord(1);
  }
  SetCurrentProcessForContext(0);
}

// Any result other than 0 refuses. The test below finds this 1 again as the pending error.
int32_t RefuseDeletions(int16_t, int16_t event) { return event == kTriggerDelete ? 1 : 0; }

// Makes the first selected record current in place of the one being deleted. It answers 0, so a
// refusal can come only from the record having moved.
int32_t MoveTheRecord(int16_t table, int16_t) {
  EngineLoadCurrentRecord(SelectionGetRecord(0, table), table, false, false);
  return 0;
}

TEST_F(DeletionTest, ATriggerThatRefusesKeepsTheRecordUntilTheDeletionEnds) {
  const int32_t n = AddOne(1);
  (*GetTableDescriptor(1))[kDescriptorTriggers + kTriggerDelete - 1] = 1;
  InstallHook<EngineLanguageServices>(EngineLanguageServices{.runTableTrigger = RefuseDeletions});
  EXPECT_FALSE(DeleteRecord(1, n, false, false));
  // The trigger's own result is reported as the error, although the process no longer holds it as
  // a pending trigger result.
  EXPECT_EQ(PendingEngineError(), 1);
  EXPECT_EQ(CurrentEngineProcess().pendingTriggerResult, 0) << "the result is dropped when the deletion ends";
  bool loaded = false;
  Load(1, n, &loaded);
  EXPECT_TRUE(loaded);
}

TEST_F(DeletionTest, ATriggerThatMovesItsRecordIsRefused) {
  const int32_t n = AddOne(1), other = AddOne(2);
  // The selection holds only the other record, so the trigger, which loads the selection's first
  // one, is sure to move away from the record being deleted.
  ArrayToSelection(1, P(""), 0, 1, &other);
  (*GetTableDescriptor(1))[kDescriptorTriggers + kTriggerDelete - 1] = 1;
  InstallHook<EngineLanguageServices>(EngineLanguageServices{.runTableTrigger = MoveTheRecord});
  EXPECT_FALSE(DeleteRecord(1, n, false, false));
  EXPECT_EQ(PendingEngineError(), kEngineTriggerMovedRecord);
  bool loaded = false;
  Load(1, n, &loaded);
  EXPECT_TRUE(loaded);
}

}  // namespace
