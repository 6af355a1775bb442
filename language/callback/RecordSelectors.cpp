// RecordSelectors: the plug-ins' and the toolbox's hold on records: each table's current record,
// its current selection and the position in it, sets and named selections, through the guard of
// the record selectors and the current program's database side.
#include "language/callback/SelectorDatabase.h"
#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// Asked anew on each use, so a call goes to whichever database side is current at that moment;
// nothing here holds on to one.
const SelectorDatabase& Db() { return CurrentSelectorDatabase(); }

// A copy taken at the moment of the call. A later setPosition or load does not show in it, so a
// handler that moves first must ask for a new view.
TableView ViewOf(int16_t table) {
  TableView v;
  Db().view(table, &v);
  return v;
}

// Positions count from 0: with a count of 3, positions 0 to 2 are inside, 3 and negative ones are
// not. In an empty selection no position is inside.
bool Inside(const TableView& v, int32_t position) { return position >= 0 && position < v.count; }

// The flags of the block ask for one more load, locked for writing or read-only.
void LoadWithFlags(const EngineBlock& block, int16_t table) {
  // With both flags 0 the record stays as the load before left it; otherwise both are handed on as
  // they came, the first for writing, the second for read-only.
  if (block.flag != 0 || block.secondFlag != 0) Db().reload(table, block.flag != 0, block.secondFlag != 0);
}

// The current record released, the record at the position made current (none outside the selection).
void LoadAtPosition(const EngineBlock& block, int16_t table, int32_t position) {
  // The position is stored before the view is taken, so the test below uses the selection's state
  // after the move.
  Db().setPosition(table, position);
  const TableView v = ViewOf(table);
  // recordAt is asked only for a position inside the selection; any other position still goes
  // through load, which then gets the value for no current record.
  Db().load(table, Inside(v, position) ? Db().recordAt(table, position) : kNoCurrentRecord);
  LoadWithFlags(block, table);
}

// The guard, then the operation with the engine's last error copied into the block.
template <typename Work>
void Guarded(EngineBlock& block, GuardMode mode, Work work) {
  // A refused block leaves here before the work runs and before the engine's last error is
  // touched.
  if (!PassSelectorGuard(block, mode)) return;
  // Cleared first, so that an error read after the work does not stem from an earlier operation.
  Db().clearLastError();
  const int16_t error = work(block.table);
  // The work's own error wins. A work that answers 0 can still end in an error: 0 with a last
  // error of 5 puts 5 into the block.
  block.error = error ? error : Db().lastError();
}

// The table check for handlers that do not go through Guarded. It sets the block's error itself,
// so a caller only has to return on false.
bool TableInStructure(EngineBlock& block) {
  if (block.table >= 1 && block.table <= StructureTables()) return true;
  block.error = kEngineBadTable;
  return false;
}

void SelCreateRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    // Only makes a new record the current one; no save is made here, that is the save selector's
    // work.
    Db().load(t, kNewCurrentRecord);
    LoadWithFlags(block, t);
    return int16_t(0);
  });
}

void SelSaveRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    // The answer is kept in a local because the change counter is raised afterwards, whether or
    // not the save succeeded.
    const int16_t error = Db().save(t);
    Db().raiseChangeCounter(t);
    return error;
  });
}

void SelNextRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    const TableView v = ViewOf(t);
    // The position may go one past the last record and no further: with a count of 3, 2 becomes 3,
    // where no record is loaded, and 3 stays 3.
    LoadAtPosition(block, t, v.position < v.count ? v.position + 1 : v.position);
    return int16_t(0);
  });
}

void SelPreviousRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    const TableView v = ViewOf(t);
    // From one past the end this returns to the last record (3 becomes 2). From 0 it goes to the
    // position before the selection, where no record is current.
    LoadAtPosition(block, t, v.position > 0 ? v.position - 1 : BeforeSelectionPosition);
    return int16_t(0);
  });
}

void SelGotoSelectedRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    // Here the block's record field is a position in the selection, not a record number of the
    // table. It is tested before anything moves, so a bad one leaves position and current record
    // as they were.
    if (!Inside(ViewOf(t), block.record)) return int16_t(kEngineBadPosition);
    LoadAtPosition(block, t, block.record);
    return int16_t(0);
  });
}

void SelRecordsInSelection(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    block.first = ViewOf(t).count;
    return int16_t(0);
  });
}

void SelDeleteSelection(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [](int16_t t) { return Db().deleteSelection(t); });
}

void SelFirstRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    // In an empty selection position 0 is not inside, so this ends with no current record rather
    // than with a bad-position error.
    LoadAtPosition(block, t, 0);
    return int16_t(0);
  });
}

void SelBeforeSelection(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    const TableView v = ViewOf(t);
    // An empty selection answers 1 whatever its position is.
    block.first = v.position == BeforeSelectionPosition || v.count == 0 ? 1 : 0;
    return int16_t(0);
  });
}

void SelEndSelection(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    const TableView v = ViewOf(t);
    // With a count of 3, position 3 answers 1 and positions 0 to 2 answer 0. An empty selection at
    // position 0 answers 1 here as well as to the before-selection question.
    block.first = Inside(v, v.position) || v.position == BeforeSelectionPosition ? 0 : 1;
    return int16_t(0);
  });
}

void SelGetRecordBlock(int16_t, EngineBlock& block) {
  // Emptied first, so a bad table or a table without a loaded record does not hand the caller's
  // old value back as a result.
  block.handle = 0;
  if (!TableInStructure(block)) return;
  int16_t error = 0;
  if (ViewOf(block.table).loaded) block.handle = reinterpret_cast<intptr_t>(Db().packCurrent(block.table, &error));
  block.error = error;
}

void SelSetRecordBlock(int16_t, EngineBlock& block) {
  TbHandle packed = reinterpret_cast<TbHandle>(block.handle);
  // A null handle returns with the block's error unchanged; a bad table returns with the error set
  // by the check.
  if (!packed || !TableInStructure(block)) return;
  Db().clearLastError();
  const int16_t error = Db().unpackIntoCurrent(block.table, packed);
  block.error = error ? error : Db().lastError();
}

void SelCreateSetFromSelection(int16_t, EngineBlock& block) {
  if (TableInStructure(block)) block.error = Db().createSetFromSelection(block.text, block.table);
}

void SelUseSet(int16_t, EngineBlock& block) {
  int16_t table = 0;
  int32_t position = 0;
  Db().clearLastError();
  // The table comes from the set, not from the block, so the block's table is not checked. On an
  // error neither position nor current record is moved from here.
  if (int16_t error = Db().useSet(block.text, &table, &position)) {
    block.error = error;
    return;
  }
  LoadAtPosition(block, table, position);
  block.error = Db().lastError();
}

void SelIsRecordLocked(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    block.first = ViewOf(t).locked ? 1 : 0;
    return int16_t(0);
  });
}

void SelSetReadOnlyState(int16_t, EngineBlock& block) {
  // Only the value 1 turns the read-only state on; any other, such as 2, turns it off.
  Guarded(block, GuardMode::kFull, [&](int16_t t) { return Db().setReadOnly(t, block.first == 1); });
}

void SelLoadRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    const TableView v = ViewOf(t);
    // Outside the selection the current record is left alone, unlike LoadAtPosition, which would
    // release it. The block's load flags are not used.
    if (Inside(v, v.position)) Db().load(t, Db().recordAt(t, v.position));
    return int16_t(0);
  });
}

void SelLoadRecordForWriting(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    // Works on the record already loaded; with none loaded nothing is done and no error is raised
    // here.
    if (ViewOf(t).loaded) Db().reload(t, true, false);
    return int16_t(0);
  });
}

void SelLoadRecordReadOnly(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    if (ViewOf(t).loaded) Db().reload(t, false, true);
    return int16_t(0);
  });
}

void SelSelectedRecordNumber(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    // The raw position from 0, which can also be the count or the value for before the selection.
    block.first = ViewOf(t).position;
    return int16_t(0);
  });
}

void SelRecordNumber(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    block.record = ViewOf(t).record;
    return int16_t(0);
  });
}

void SelAddToSet(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kFull, [&](int16_t t) {
    // A negative number means there is no stored record to add; the set stays as it is and the
    // work answers 0.
    return ViewOf(t).record >= 0 ? Db().addToSet(block.text, t) : int16_t(0);
  });
}

void SelCreateEmptySet(int16_t, EngineBlock& block) {
  if (TableInStructure(block)) block.error = Db().createEmptySet(block.text, block.table);
}

void SelClearSet(int16_t, EngineBlock& block) { block.error = Db().clearSet(block.text); }

void SelGotoRecord(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kNoRefusal, [&](int16_t t) {
    // Here the number is the record's own in the table, from 0: with a record count of 10, 0 to 9
    // pass.
    if (block.record < 0 || block.record >= Db().recordCount(t)) return int16_t(kEngineBadPosition);
    // The selection is changed before the load; when that fails the current record is not replaced
    // from here.
    if (int16_t error = Db().selectRecord(t, block.record)) return error;
    Db().load(t, block.record);
    return int16_t(0);
  });
}

void SelRefreshRecordCounts(int16_t, EngineBlock& block) {
  Guarded(block, GuardMode::kBusyAndTable, [](int16_t t) { return Db().refreshCounts(t); });
}

// The use answers an error only when the name is unknown or the request failed; the original
// answered -9977 after a successful use too.
void SelUseNamedSelection(int16_t, EngineBlock& block) {
  int16_t table = 0;
  int32_t position = 0;
  Db().clearLastError();
  // As with a set, the table and the position come from the stored selection, and an error leaves
  // before anything is loaded.
  if (int16_t error = Db().useNamedSelection(block.text, &table, &position)) {
    block.error = error;
    return;
  }
  LoadAtPosition(block, table, position);
  block.error = Db().lastError();
}

void SelClearNamedSelection(int16_t, EngineBlock& block) { block.error = Db().clearNamedSelection(block.text); }

const SelectorRow kRows[] = {
    {kSelCreateRecord, SelCreateRecord},
    {kSelSaveRecord, SelSaveRecord},
    {kSelNextRecord, SelNextRecord},
    {kSelPreviousRecord, SelPreviousRecord},
    {kSelGotoSelectedRecord, SelGotoSelectedRecord},
    {kSelRecordsInSelection, SelRecordsInSelection},
    {kSelDeleteSelection, SelDeleteSelection},
    {kSelFirstRecord, SelFirstRecord},
    {kSelBeforeSelection, SelBeforeSelection},
    {kSelEndSelection, SelEndSelection},
    {kSelGetRecordBlock, SelGetRecordBlock},
    {kSelSetRecordBlock, SelSetRecordBlock},
    {kSelCreateSetFromSelection, SelCreateSetFromSelection},
    {kSelUseSet, SelUseSet},
    {kSelIsRecordLocked, SelIsRecordLocked},
    {kSelSetReadOnlyState, SelSetReadOnlyState},
    {kSelLoadRecord, SelLoadRecord},
    {kSelLoadRecordForWriting, SelLoadRecordForWriting},
    {kSelLoadRecordReadOnly, SelLoadRecordReadOnly},
    {kSelSelectedRecordNumber, SelSelectedRecordNumber},
    {kSelRecordNumber, SelRecordNumber},
    {kSelAddToSet, SelAddToSet},
    {kSelCreateEmptySet, SelCreateEmptySet},
    {kSelClearSet, SelClearSet},
    {kSelGotoRecord, SelGotoRecord},
    {kSelRefreshRecordCounts, SelRefreshRecordCounts},
    {kSelUseNamedSelection, SelUseNamedSelection},
    {kSelClearNamedSelection, SelClearNamedSelection},
};

}  // namespace

// The rows are a constant of static lifetime, so the span stays valid for as long as the program
// runs.
std::span<const SelectorRow> RecordSelectorRows() { return kRows; }
