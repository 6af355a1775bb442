// Current records: where a record's contents come from, deleted and damaged records, positions in
// the selection, the deletion of a set's records, and the waits that let other processes run.
#include "server/engine/EngineWaits.h"
#include "server/engine/RecordCache.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/engine/VUserSet.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/index/tests/ServerProcesses.h"

namespace {

class CurrentRecordsTest : public EngineFixture {};

TEST_F(CurrentRecordsTest, ARecordAnotherProcessDeletedLoadsEmptyAndReadOnly) {
  SaveNew(1, Bytes("one"));
  const int32_t n = SaveNew(1, Bytes("two"));
  // Lets go of the record the saves left loaded, so process 4's deletion does not meet it as the
  // current record here and the later load has to fetch it anew.
  EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
  SetCurrentProcessForContext(4);
  ASSERT_TRUE(DeleteRecord(1, n, true, false));
  SetCurrentProcessForContext(0);
  // Starts true, so the false expected below can only have been set by the load.
  bool loaded = true;
  EXPECT_TRUE(Load(1, n, &loaded).empty());
  EXPECT_FALSE(loaded);
  const TableSelectionState* s = TableState(1);
  EXPECT_TRUE(s->deleted);
  EXPECT_TRUE(s->readOnly);
  // The state still names the record asked for; only its contents are empty, and `deleted` tells
  // this apart from a record saved without data.
  EXPECT_EQ(s->currentRecord, n);
}

TEST_F(CurrentRecordsTest, ARecordCreatedInTheTransactionLoadsItsTransactionCopy) {
  EngineStartTransaction(false);
  const int32_t n = SaveNew(1, Bytes("provisional"));
  EXPECT_EQ(n, kTransactionRecordBase);
  // Unloaded first, so the bytes compared next are brought back by the load, from the transaction
  // since it has not been validated.
  EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
  EXPECT_EQ(Load(1, n), Bytes("provisional"));
  EngineCancelTransaction();
}

TEST_F(CurrentRecordsTest, ARecordComesFromTheCacheOrFromTheFile) {
  const int32_t n = SaveNew(1, Bytes("cached"));
  EXPECT_NE(GetCachedRecord(n, 1), nullptr);
  // Reopening empties the record cache, which leaves the file as the only source for the load that
  // follows.
  Reopen();
  EXPECT_EQ(GetCachedRecord(n, 1), nullptr) << "a fresh open starts with an empty record cache";
  EXPECT_EQ(Load(1, n), Bytes("cached"));
  EXPECT_NE(GetCachedRecord(n, 1), nullptr) << "read from the file into the cache";
  EXPECT_FALSE(TableState(1)->readOnly);
  EXPECT_EQ(TableState(1)->recordStateCounter, 1);
}

TEST_F(CurrentRecordsTest, APositionIsFoundOnlyForARecordOfTheSelection) {
  for (int i = 0; i < 5; ++i) SaveNew(1, Bytes("r"));
  SelectAllRecords(1);
  // Nothing was deleted, so records 0 to 4 stand at positions 0 to 4 and the position equals the
  // number.
  EXPECT_EQ(PositionOfRecord(1, 3), 3);
  SelectOneRecord(1, 2);
  EXPECT_EQ(PositionOfRecord(1, 2), 0);
  // Absence is -1 because 0 is a valid position, as record 2 has just shown.
  EXPECT_EQ(PositionOfRecord(1, 3), -1);
  // Appending puts the record at the end: record 2 keeps position 0 and record 4 gets position 1,
  // though numbers 3 and 4 both exist in the table.
  EXPECT_TRUE(AppendRecordToSelection(1, 4));
  EXPECT_EQ(PositionOfRecord(1, 4), 1);
}

TEST_F(CurrentRecordsTest, DeletingASetsRecordsLeavesThoseOutsideTheSelection) {
  for (int i = 0; i < 6; ++i) SaveNew(1, Bytes("r" + std::to_string(i)));
  EngineLoadCurrentRecord(kUnloadRecord, 1, false, false);
  const int32_t chosen[] = {0, 1, 2};
  ArrayToSelection(1, nullptr, 0, 3, chosen);
  VUserSet set(1);
  // The selection is {0, 1, 2} and the set {1, 2, 4}. Only 1 and 2 are in both, so they are
  // deleted; 0 stays selected because the set lacks it, and 4 stays alive because the selection
  // does.
  for (int32_t n : {1, 2, 4}) set.Add(n);
  EXPECT_TRUE(DeleteSetRecordsFromSelection(1, set));
  EXPECT_EQ(TableState(1)->selectionCount, 1);
  EXPECT_EQ(SelectionGetRecord(0, 1), 0);
  bool loaded = false;
  Load(1, 4, &loaded);
  EXPECT_TRUE(loaded) << "record 4 lies outside the selection";
  Load(1, 2, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(set.Count(), 0) << "the set's bitmaps are cleared";
  ExpectAgrees();
}

TEST_F(CurrentRecordsTest, AWaitOfTicksLetsTheOtherProcessesRun) {
  ServerProcesses processes;
  // The order of events: `w` before the wait, `W` after it, and an `o` for each turn of the other
  // process.
  std::string trace;
  ServerProcesses::Spawn([&] {
    trace += "w";
    WaitTicks(10);
    trace += "W";
  });
  ServerProcesses::Spawn([&] {
    for (int i = 0; i < 3; ++i) {
      trace += "o";
      YieldToScheduler();
    }
  });
  // The tick count is not advanced here, so passes alone must not end the wait, while they do give
  // the other process its three turns.
  ServerProcesses::Passes(3);
  EXPECT_EQ(trace.find('W'), std::string::npos) << "the waiting process is not back before 10 ticks";
  EXPECT_GE(std::count(trace.begin(), trace.end(), 'o'), 3) << "the other process ran meanwhile: " << trace;
  // Eleven ticks go past the ten waited for; the process still needs a pass before it can add its
  // `W`.
  ServerProcesses::AdvanceTicks(11);
  EXPECT_TRUE(ServerProcesses::PassUntil([&] { return trace.find('W') != std::string::npos; })) << trace;
}

}  // namespace
