// The record, selection and set selectors in the server program, over a real data file: each
// step's block in, its answer and the engine's state out, through the one entry.
#include <gtest/gtest.h>

#include "language/callback/EngineCallBack.h"
#include "language/callback/PluginNotifiers.h"
#include "toolbox/system/ProcessTable.h"
#include "language/core/LanguageTask.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

// The fixture gives table 1 five records, numbered 0 to 4, all of them selected. The expected
// positions and counts below rest on that start.
class ServerRecordSelectors : public ServerProcessEngineFixture {
 protected:
  void SetUp() override {
    ServerProcessEngineFixture::SetUp();
    for (int i = 0; i < kRecords; ++i) ASSERT_GE(SaveNew(1, Bytes("record")), 0);
    SelectAllRecords(1);
  }
  void TearDown() override {
    // The busy count is global; a value left by a test must not reach the base fixture's clean-up
    // or the next test.
    EngineBusyCount = 0;
    ServerProcessEngineFixture::TearDown();
  }

  // One call as a plug-in makes it: the table, the position and the flags in, the block out.
  EngineBlock Call(int16_t selector, int16_t table, int32_t position = 0) {
    EngineBlock block;
    block.table = table;
    block.record = position;
    block.first = -77;  // a result field set to a known value, to see whether it was written
    DispatchEngineCallBack(selector, &block);
    // Checked in this helper so that each call made through it, refused ones included, shows the
    // marker in its block.
    EXPECT_EQ(block.formMarker, 1) << selector;
    return block;
  }

  static constexpr int kRecords = 5;
};

TEST_F(ServerRecordSelectors, MovesThroughTheSelectionAsTheStepsSay) {
  // The steps form one walk and cannot be reordered. Positions count from 0: 4 is the last record,
  // and a step past it gives position 5 with current record -1, which is the end. A goto to 5 is
  // refused and leaves 4 in place. Going back from 0 gives BeforeSelectionPosition, again without
  // a current record.
  const struct {
    int16_t selector;
    int32_t position;  // in the block at 4
    int16_t error;
    intptr_t answer;   // at 272, -77 when the selector writes nothing there
    int32_t positionAfter;
    int32_t recordAfter;
  } steps[] = {
      {kSelRecordsInSelection, 0, 0, kRecords, 0, 0},
      {kSelFirstRecord, 0, 0, -77, 0, 0},
      {kSelNextRecord, 0, 0, -77, 1, 1},
      {int16_t(-kSelNextRecord), 0, 0, -77, 2, 2},
      {kSelGotoSelectedRecord, 4, 0, -77, 4, 4},
      {kSelGotoSelectedRecord, kRecords, kEngineBadPosition, -77, 4, 4},  // the position stays
      {kSelSelectedRecordNumber, 0, 0, 4, 4, 4},
      {kSelEndSelection, 0, 0, 0, 4, 4},
      {kSelNextRecord, 0, 0, -77, kRecords, -1},
      {kSelEndSelection, 0, 0, 1, kRecords, -1},
      {kSelFirstRecord, 0, 0, -77, 0, 0},
      {kSelPreviousRecord, 0, 0, -77, BeforeSelectionPosition, -1},
      {kSelBeforeSelection, 0, 0, 1, BeforeSelectionPosition, -1},
      {kSelGotoRecord, 3, 0, -77, 0, 3},  // the selection becomes that record alone
      {kSelRecordsInSelection, 0, 0, 1, 0, 3},
      {kSelGotoRecord, 99, kEngineBadPosition, -77, 0, 3},
  };
  int step = 0;
  for (const auto& s : steps) {
    const EngineBlock block = Call(s.selector, 1, s.position);
    EXPECT_EQ(block.error, s.error) << "step " << step;
    EXPECT_EQ(block.first, s.answer) << "step " << step;
    // The position and record are read from the engine's own table state, not from the block, so a
    // selector that answers well but moves nothing is caught.
    EXPECT_EQ(TableState(1)->position, s.positionAfter) << "step " << step;
    EXPECT_EQ(TableState(1)->currentRecord, s.recordAfter) << "step " << step;
    ++step;
  }
}

TEST_F(ServerRecordSelectors, TheGuardAnswersBeforeAnythingIsDone) {
  // The cases fix the order of the tests: a refusing process is turned away first, silently, even
  // with table 0. Tables 0 and kTables + 1 are the numbers just outside the range. A busy count
  // stops only process 1.
  const struct {
    int16_t table;
    bool refuses;
    int16_t process;
    int16_t busy;
    int16_t error;
    bool written;
  } cases[] = {
      {0, false, kProcess, 0, kEngineBadTable, false},
      {kTables + 1, false, kProcess, 0, kEngineBadTable, false},
      {1, true, kProcess, 0, 0, false},   // a refusing process: nothing done, nothing said
      {0, true, kProcess, 0, 0, false},   // the refusal comes before the table test
      {1, false, 1, 1, kEngineBusy, false},  // busy in process 1: a code of its own, not success
      {1, false, kProcess, 1, 0, true},   // busy matters only in process 1
      {1, false, kProcess, 0, 0, true},
  };
  for (const auto& c : cases) {
    task.Task()->refusesEngineCalls = c.refuses ? 1 : 0;
    SetCurrentProcessForContext(c.process);
    EngineBusyCount = c.busy;
    const EngineBlock block = Call(kSelRecordsInSelection, c.table);
    EXPECT_EQ(block.error, c.error) << c.table << " " << c.refuses << " " << c.process << " " << c.busy;
    // The -77 put in by Call tells a silent refusal from a success, since both answer error 0.
    EXPECT_EQ(block.first != -77, c.written) << c.table << " " << c.refuses << " " << c.process << " " << c.busy;
    EXPECT_EQ(EngineBusyCount, c.busy) << "the entry puts the busy count back";
  }
  // The task and the current process are put back as the fixture set them, because its TearDown
  // still runs on them.
  task.Task()->refusesEngineCalls = 0;
  EngineBusyCount = 0;
  SetCurrentProcessForContext(kProcess);
}

TEST_F(ServerRecordSelectors, ANewRecordSavedBecomesTheSelectionAndIsCounted) {
  EXPECT_EQ(Call(kSelCreateRecord, 1).error, 0);
  // Until it is saved the record has no number of its own, only the kNewRecord mark.
  EXPECT_EQ(TableState(1)->currentRecord, kNewRecord);
  EXPECT_EQ(Call(kSelSaveRecord, 1).error, 0);
  // Records 0 to 4 exist, so the new one is number 5. The selection shrinks from five records to
  // this single one.
  EXPECT_EQ(TableState(1)->currentRecord, kRecords) << "the next record number";
  EXPECT_EQ(Call(kSelRecordsInSelection, 1).first, 1);
  EXPECT_EQ(Call(kSelRecordNumber, 1).record, kRecords);
}

// The notification procedure is passed as a plain pointer and can only collect into a global. Ids
// add up over several checks, so the test clears the list between them.
std::vector<int32_t> gFired;
void RecordFired(int32_t, int32_t* ids, int32_t count) { gFired.insert(gFired.end(), ids, ids + count); }

// A form's plug-in area told of its table's current record and selection as they change.
TEST_F(ServerRecordSelectors, FieldAndSelectionNotifiersFireWhenTheRecordOrTheSelectionChanges) {
  constexpr int32_t kArea = 555;
  AddFormPluginArea(kArea, 0, CurrentProcessNumber());
  auto add = [&](int16_t selector, int32_t id, int16_t field) {
    EngineBlock b;
    b.handle = kArea;
    b.first = reinterpret_cast<intptr_t>(RecordFired);
    b.second = id;
    b.third = CurrentProcessNumber();
    b.table = 1;
    b.field = field;
    DispatchEngineCallBack(selector, &b);
    EXPECT_EQ(b.error, 0) << selector;
  };
  // The field notifier, id 2, is added before the selection notifier, id 1. The last expectation,
  // 2 then 1, depends on this order.
  add(501, 2, 1);
  add(502, 1, 0);
  gFired.clear();
  CheckPluginWindowNotifiers();
  EXPECT_EQ(gFired, (std::vector<int32_t>{})) << "nothing changed";
  // The current record changes while the selection stays the same five records, so only the field
  // notifier may fire.
  Call(kSelNextRecord, 1);
  CheckPluginWindowNotifiers();
  EXPECT_EQ(gFired, (std::vector<int32_t>{2})) << "another record";
  gFired.clear();
  // Creating and saving changes both the current record and the selection before a single check,
  // so each notifier fires once.
  EXPECT_EQ(Call(kSelCreateRecord, 1).error, 0);
  EXPECT_EQ(Call(kSelSaveRecord, 1).error, 0);
  CheckPluginWindowNotifiers();
  EXPECT_EQ(gFired, (std::vector<int32_t>{2, 1})) << "the saved record became the selection";
  RemoveFormPluginArea(kArea);
  EXPECT_EQ(FindAreaNotifierList(kArea), nullptr) << "the list goes with its area";
}

TEST_F(ServerRecordSelectors, NamedSelectionsAnswerAnErrorOnlyWhenTheyFail) {
  EXPECT_EQ(CopyNamedSelection(P("Kept"), 1), 0);
  // The selection is cut down to one record first; otherwise a count of five after the use would
  // not show that the named selection was restored.
  SelectOneRecord(1, 2);
  EngineBlock use;
  // Five bytes: the length and the four characters of the name.
  std::memcpy(use.text, P("Kept"), 5);
  DispatchEngineCallBack(kSelUseNamedSelection, &use);
  EXPECT_EQ(use.error, 0) << "a use that worked answers 0";
  EXPECT_EQ(TableState(1)->selectionCount, kRecords);
  EngineBlock missing;
  std::memcpy(missing.text, P("Gone"), 5);
  DispatchEngineCallBack(kSelUseNamedSelection, &missing);
  EXPECT_EQ(missing.error, kEngineNamedSelectionMissing);
  // The block from the first use is sent again, since its text still holds the name to clear.
  DispatchEngineCallBack(kSelClearNamedSelection, &use);
  EXPECT_EQ(use.error, 0);
}

TEST_F(ServerRecordSelectors, TheBridgeMovesThroughTheSelectionWithPositionsFromOne) {
  EXPECT_EQ(VEngine::RecordsInSelection(1), kRecords);
  // The bridge counts positions from 1 while record numbers start at 0, so position 3 is record 2.
  // One step on reaches record 3, two steps back reach record 1, which is position 2.
  EXPECT_EQ(VEngine::GotoSelectedRecord(1, 3, false, false), 0);
  EXPECT_EQ(VEngine::GetSelectedRecordPosition(1), 3);
  EXPECT_EQ(VEngine::GetCurrentRecordNumber(1), 2);
  VEngine::NextRecord(1, false, false);
  EXPECT_EQ(VEngine::GetCurrentRecordNumber(1), 3);
  VEngine::PreviousRecord(1, false, false);
  VEngine::PreviousRecord(1, false, false);
  EXPECT_EQ(VEngine::GetSelectedRecordPosition(1), 2);
  EXPECT_EQ(VEngine::GotoSelectedRecord(1, kRecords + 1, false, false), kEngineBadPosition);
  EXPECT_EQ(VEngine::GetSelectedRecordPosition(1), 2) << "the position stays";
  EXPECT_EQ(VEngine::GetSelectedRecordPosition(9), 0) << "0 on error";
  EXPECT_EQ(VEngine::CurrentProcess(), kProcess);
}

// The engine's record form keeps records as bytes here and no database access reads their fields:
// a read answers that, never a value of nothing with success.
TEST_F(ServerRecordSelectors, AFieldNoAccessReadsIsNotAnsweredAsSuccess) {
  // A record must be loaded first, or the reads could fail for want of one and the test would not
  // reach the case it is about.
  EXPECT_EQ(Call(kSelFirstRecord, 1).error, 0);
  for (int16_t selector : {kSelGetFieldValue, kSelSetFieldValue}) {
    EngineBlock block;
    block.table = 1;
    block.field = 1;
    DispatchEngineCallBack(selector, &block);
    EXPECT_NE(block.error, 0) << selector;
    // The error must also be a different one from the missing record's, so a caller is not sent
    // looking for a record that is there.
    EXPECT_NE(block.error, kEngineNoCurrentRecord) << selector << ": the record is loaded";
  }
}

TEST_F(ServerRecordSelectors, ClientOnlyServicesAnswerMinusOneInTheServer) {
  // The answers differ by selector: 21 gives kEngineNotAvailable, 402, 415 and 601 come back with
  // error 0, and only kSelRunMethodInEnvironment answers -1. A caller cannot test for one common
  // code.
  const struct {
    int16_t selector;
    int16_t error;
  } cases[] = {{21, kEngineNotAvailable}, {402, 0}, {415, 0}, {601, 0}, {kSelRunMethodInEnvironment, -1}};
  for (const auto& c : cases) {
    EngineBlock block;
    DispatchEngineCallBack(c.selector, &block);
    EXPECT_EQ(block.error, c.error) << c.selector;
  }
}

}  // namespace
