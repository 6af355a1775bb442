// The current record and selection commands, on the data engine in the server program and on the
// server's records through the client database access in a client. The position moves on its own,
// separately from the current record: loading another record always releases the previous one
// first without saving; only the store command (and the entry forms) save. A stacked record keeps
// its lock as the pushed-record lock of the process (on a client the server keeps it so), so that
// loading other records while it is stacked does not give it away.
#include "language/commands/RecordCommands.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/RecordEntryServices.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RecordDeletion.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Selections.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Command numbers as the dispatcher knows them. Handlers that serve several commands compare
// call.command with these to tell them apart.
enum : int16_t {
  kCmdSelectWholeTable = 47,
  kCmdSelectionToFirst = 50,
  kCmdSelectionStepForward = 51,
  kCmdReloadCurrentRecord = 52,
  kCmdStoreCurrentRecord = 53,
  kCmdEnterNewRecord = 56,
  kCmdEditCurrentRecord = 57,
  kCmdRemoveCurrentRecord = 58,
  kCmdShowSelectionList = 59,
  kCmdRemoveSelectionRecords = 66,
  kCmdNewCurrentRecord = 68,
  kCmdDrawCurrentRecord = 105,
  kCmdSelectionStepBack = 110,
  kCmdTableAccessReadOnly = 145,
  kCmdTableAccessReadWrite = 146,
  kCmdStackCurrentRecord = 176,
  kCmdUnstackCurrentRecord = 177,
  kCmdNarrowSelectionToCurrent = 189,
  kCmdSelectionToLast = 200,
  kCmdEditSelectionList = 204,
  kCmdReleaseCurrentRecord = 212,
  kCmdCopyAsNewRecord = 225,
  kCmdJumpToRecordNumber = 242,
  kCmdJumpToSelectionPosition = 245,
  kCmdTruncateSelection = 351,
};

// The message numbers go to ReportDatabaseError or ReportError together with an error code, as
// kErrorBadRecordNumber does; the first two errors are raised through RaiseCommandError instead.
enum : int16_t {
  kErrorNoRecordToStack = 42,
  kErrorBadListParameter = 48,
  kMessageNewRecordRefused = 64,
  kMessageDeleteFailed = 65,
  kMessageUpdateRefused = 67,
  kMessageBadRecordNumber = 22,
  kMessageStackTooSmall = 43,
  kErrorBadRecordNumber = -10503,
};
// Compared with StackSpaceLeft before a selection list opens, so that too little stack ends in a
// reported error.
constexpr int32_t kListStackNeed = 12000;

// The table of a command taking only [table]; 0 when none (error raised) or without the records.
int16_t RecordTable(CommandCall& call, int16_t noTableError = kErrorNoDefaultTable) {
  int16_t n = 1;
  int16_t table = TakeTableParameter(call, n, noTableError);
  if (table == 0 || !DatabaseReachable(call)) return 0;
  // An unreachable table gives 0 as well, so handlers need only the one test for zero before they
  // touch records.
  return TableReachable(table) ? table : 0;
}

// The table of a command taking [table] and more parameters (n moves past it); 0 as above.
int16_t LeadingTable(CommandCall& call, int16_t& n, int16_t noTableError = kErrorNoDefaultTable) {
  int16_t table = TakeTableParameter(call, n, noTableError);
  if (table == 0 || !DatabaseReachable(call)) return 0;
  return TableReachable(table) ? table : 0;
}

// A record loaded while the process keeps the table in read-only access gives its lock back (on a
// client the server loads it so, told by the table access command).
void ApplyReadOnlyAccess(int16_t table) {
  TableSelectionState* s = StateOf(table);
  // The readOnly test keeps a lock from being given back twice. Once the flag is set, stacking the
  // record does not try to keep a lock that is gone.
  if (!s || !s->loaded || s->readOnly || !CommandState().Table(table).readOnly) return;
  UnlockRecord(s->currentRecord, table);
  s->readOnly = 1;
}

// Loading by position goes through here so that the process's read-only access is applied to
// whatever record came in.
void LoadAtPosition(int16_t table) {
  LoadRecordAtPosition(table);
  ApplyReadOnlyAccess(table);
}

void SelectWholeTable(int16_t table) {
  SelectEveryRecord(table);
  FinishSelectionChange(table);
  // Comes last, so that a record loaded by the steps above does not hold its lock in a read-only
  // table.
  ApplyReadOnlyAccess(table);
}

void CmdNewCurrentRecord(CommandCall& call) {
  if (int16_t table = RecordTable(call)) MakeNewRecord(table);
}

void CmdStoreCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table || !HasCurrentRecord(table)) return;
  // Read before the save, because the message depends on whether the record was new when the
  // command began.
  const bool isNew = CurrentRecordOf(table) == kNewRecord;
  int16_t error = SaveRecord(table);
  // Only a refused access is reported here; other results of SaveRecord pass without a message
  // from this command.
  if (error == kErrorRefusedAccess)
    ReportDatabaseError(isNew ? kMessageNewRecordRefused : kMessageUpdateRefused, error, table, -1, false);
}

void CmdReloadCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  const int32_t position = SelectionPositionOf(table);
  // Positions run from 0 to size - 1. Before the first or past the last record nothing is loaded,
  // and the current record stays as it is.
  if (position >= 0 && position < SelectionSizeOf(table)) LoadAtPosition(table);
}

// Works out the new position for the four moves, then loads there. With 3 records, stepping
// forward from 2 gives 3, just past the end, and a further step stays at 3.
void CmdSelectionMove(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  int32_t position = SelectionPositionOf(table);
  const int32_t size = SelectionSizeOf(table);
  switch (call.command) {
    case kCmdSelectionStepForward:
      // Treated as -1 so that the increment below lands on position 0, the first record.
      if (position == BeforeSelectionPosition) position = -1;
      if (position < size) ++position;
      break;
    case kCmdSelectionStepBack:
      // Stepping back from the first record, or from before it, ends at BeforeSelectionPosition;
      // from 2 it goes to 1.
      position = position < 1 || position == BeforeSelectionPosition ? BeforeSelectionPosition : position - 1;
      break;
    case kCmdSelectionToFirst: position = 0; break;
    // The move to the last record; an empty selection gives position 0 rather than -1.
    default: position = size > 0 ? size - 1 : 0; break;
  }
  SetSelectionPosition(table, position);
  LoadAtPosition(table);
}

void CmdSelectWholeTable(CommandCall& call) {
  if (int16_t table = RecordTable(call)) SelectWholeTable(table);
}

void DeleteOne(int16_t table, int32_t record) {
  // A failed delete is reported and also marks the process as interrupted; a successful one leaves
  // that flag alone.
  if (const int16_t error = DeleteRecordNumber(table, record); error != 0) {
    ReportDatabaseError(kMessageDeleteFailed, error, table, -1, false);
    CurrentEngineProcess().interrupted = true;
  }
}

void CmdRemoveCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  int32_t record = CurrentRecordOf(table);
  // With no current record, or a new one not yet saved, the number is negative and the record at
  // the selection position is taken instead. Both reads must precede the unload, which gives up
  // the current record.
  if (record < 0) record = GetSelectionRecordNumber(SelectionPositionOf(table), table);
  UnloadCurrentRecord(table);
  if (record >= 0) DeleteOne(table, record);
  UnloadCurrentRecord(table);
}

void CmdReleaseCurrentRecord(CommandCall& call) {
  if (int16_t table = RecordTable(call)) UnloadCurrentRecord(table);
}

// The records of the selection are deleted last first; the selection is empty afterwards.
void CmdRemoveSelectionRecords(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  UnloadCurrentRecord(table);
  std::vector<int32_t> records;
  // The numbers are copied out before anything is deleted, so the deletions cannot disturb this
  // walk by position.
  for (int32_t p = 0, size = SelectionSizeOf(table); p < size; ++p) records.push_back(GetSelectionRecordNumber(p, table));
  // Records 4, 9 and 7 are deleted as 7, 9, 4. Negative numbers stand for no record and are
  // skipped.
  for (auto record = records.rbegin(); record != records.rend(); ++record)
    if (*record >= 0) DeleteOne(table, *record);
  // Done whatever the single deletions answered, so a record that could not be deleted leaves the
  // selection but stays in the table.
  EmptySelection(table);
  SetSelectionPosition(table, 0);
  UnloadCurrentRecord(table);
}

void CmdNarrowSelectionToCurrent(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  const int32_t record = CurrentRecordOf(table);
  // A negative number means either no current record or a new unsaved one; neither can be in a
  // selection, so the result is empty.
  if (record < 0) EmptySelection(table);
  else SelectOnlyRecord(table, record);
  SetSelectionPosition(table, 0);
}

void CmdTruncateSelection(CommandCall& call) {
  int16_t n = 1;
  int16_t table = LeadingTable(call, n, kErrorNoTable);
  if (table == 0) return;
  int32_t count = GetParamLong(call, n);
  ReduceSelectionTo(table, count);
  FinishSelectionChange(table);
  ApplyReadOnlyAccess(table);
}

void CmdJumpToRecordNumber(CommandCall& call) {
  int16_t n = 1;
  int16_t table = LeadingTable(call, n);
  if (table == 0) return;
  int32_t record = GetParamLong(call, n);
  SetSelectionPosition(table, 0);
  // The bound is exclusive: with a bound of 10, numbers 0 to 9 pass. A refused number leaves the
  // selection as it was, but the position has already moved to 0.
  if (record < 0 || record >= RecordNumberBound(table)) {
    ReportDatabaseError(kMessageBadRecordNumber, kErrorBadRecordNumber, table, record, true);
    return;
  }
  // A number within the bound may still have no loadable record. The table then ends with an empty
  // selection and no current record.
  if (!LoadCurrentRecord(record, table)) {
    EmptySelection(table);
    UnloadCurrentRecord(table);
    SetSelectionPosition(table, 0);
    return;
  }
  ApplyReadOnlyAccess(table);
  // Done only after the load has succeeded, so the selection is narrowed to a record that is
  // really there.
  SelectOnlyRecord(table, record);
  SetSelectionPosition(table, 0);
}

void CmdJumpToSelectionPosition(CommandCall& call) {
  int16_t n = 1;
  int16_t table = LeadingTable(call, n);
  if (table == 0) return;
  int32_t position = GetParamLong(call, n);
  UnloadCurrentRecord(table);
  // The command counts from 1, the engine from 0: with 5 records, 3 becomes position 2 and 0
  // becomes -1, before the first. A value such as 6 or -2 leaves the position alone, and the
  // record there is loaded again.
  if (position == 0) SetSelectionPosition(table, -1);
  else if (position >= 1 && position <= SelectionSizeOf(table)) SetSelectionPosition(table, position - 1);
  LoadAtPosition(table);
}

// Whether a lower entry of the stack already keeps the record's lock.
bool KeptBelow(const std::vector<StackedRecord>& stack, int32_t record) {
  // Only the lowest entry of a record holds its lock. If record 12 is stacked twice, the second
  // entry has kept false, so unstacking it leaves the lock to the first.
  return std::any_of(stack.begin(), stack.end(), [&](const StackedRecord& e) { return e.kept && e.record == record; });
}

// A record of the table's records (not a new one, not one of the transaction's) keeps its lock while
// it is stacked, unless a lower entry keeps it already.
void StackOnClient(int16_t table, std::vector<StackedRecord>& stack) {
  StackedRecord entry;
  entry.record = CurrentRecordOf(table);
  // The entry gets its own copy, since the current record stays in place after stacking and is
  // released separately.
  entry.data = DuplicateCurrentRecord(table);
  entry.changed = CurrentRecordModified(table) ? 1 : 0;
  entry.readOnly = CurrentRecordLockedElsewhere(table) ? 1 : 0;
  entry.newRecord = entry.record == kNewRecord ? 1 : 0;
  // Numbers from kLocalRecordBase up belong to the transaction and a negative one is a new record,
  // so neither has a lock to keep. An answer of 0 from keepStackedLock means the lock is kept.
  if (entry.record >= 0 && entry.record < kLocalRecordBase && !CurrentRecordReadOnly(table) &&
      !KeptBelow(stack, entry.record))
    entry.kept = Installed<ClientRecordServices>().keepStackedLock(table, entry.record, true) == 0;
  stack.push_back(entry);
}

void CmdStackCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  if (!HasCurrentRecord(table)) {
    RaiseCommandError(kErrorNoRecordToStack, call);
    return;
  }
  std::vector<StackedRecord>& stack = CommandState().Table(table).recordStack;
  // A client has no engine state to read here, so it fills the entry through the client's access
  // functions instead.
  if (RecordsOnClient()) return StackOnClient(table, stack);
  TableSelectionState* s = StateOf(table);
  StackedRecord entry;
  entry.record = s->currentRecord;
  // A copy, because recordData still belongs to the current record and will be disposed of with
  // it.
  entry.data = Installed<RecordFormServices>().duplicateRecord(table, s->recordData);
  entry.changed = s->changed;
  entry.readOnly = s->readOnly;
  entry.newRecord = s->newRecord;
  if (s->currentRecord >= 0 && s->currentRecord < kLocalRecordBase && s->loaded && !s->readOnly &&
      !KeptBelow(stack, s->currentRecord)) {
    // The lock moves from the record's number to its complement: for record 12, 12 is unlocked and
    // -13 locked. Loading another record then releases 12 without touching the stacked lock. If
    // the second lock is not taken, kept stays false and unstacking has nothing to convert.
    UnlockRecord(s->currentRecord, table);
    entry.kept = LockRecord(table, ~s->currentRecord) == kLockTaken;
  }
  stack.push_back(entry);
  ++s->changeCounter;
}

// The record comes back as it was stacked, without a reload; the lock its entry kept is a plain
// lock again.
void UnstackOnClient(int16_t table, StackedRecord& entry) {
  // The current record must go first, since the stacked one takes its place.
  UnloadCurrentRecord(table);
  if (entry.kept) Installed<ClientRecordServices>().keepStackedLock(table, entry.record, false);
  // When the restore succeeds the client owns the data; when it fails the buffer is still ours and
  // has to be disposed of here.
  if (!Installed<ClientRecordServices>().restoreStackedRecord(table, entry.record, entry.data, entry.readOnly != 0,
                                                              entry.changed != 0))
    DisposeRecordBuffer(table, entry.data);
}

void CmdUnstackCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  std::vector<StackedRecord>& stack = CommandState().Table(table).recordStack;
  // Unstacking from an empty stack does nothing and raises no error.
  if (stack.empty()) return;
  StackedRecord entry = stack.back();
  stack.pop_back();
  if (RecordsOnClient()) return UnstackOnClient(table, entry);
  TableSelectionState* s = StateOf(table);
  UnloadCurrentRecord(table);
  const RecordFormServices& form = Installed<RecordFormServices>();
  // A buffer left after the unload is freed before its pointer is overwritten, or it would leak.
  if (s->recordData) form.disposeRecord(table, s->recordData);
  // The entry's buffer passes to the table state without a copy; the entry is already off the
  // stack, so there is one owner.
  s->recordData = entry.data;
  s->currentRecord = entry.record;
  s->loaded = entry.data ? 1 : 0;
  s->changed = entry.changed;
  s->newRecord = entry.newRecord;
  s->readOnly = entry.readOnly;
  // Reverses the move made when stacking: the complement is unlocked and the plain number locked.
  // Should another process get the lock in between, the record comes back read-only. An entry that
  // kept no lock retains the readOnly value it was stacked with.
  if (entry.kept) {
    UnlockRecord(~entry.record, table);
    s->readOnly = LockRecord(table, entry.record) == kLockTaken ? 0 : 1;
  }
  ++s->recordStateCounter;
  ++s->changeCounter;
}

void CmdCopyAsNewRecord(CommandCall& call) {
  // Only a record that already has a number can be copied; a new or missing one is ignored
  // silently.
  if (int16_t table = RecordTable(call); table && CurrentRecordOf(table) >= 0) CopyAsNewRecord(table);
}

void CmdTableAccess(CommandCall& call) {
  if (!DatabaseReachable(call)) return;
  const bool readOnly = call.command == kCmdTableAccessReadOnly;
  CommandProcessState& state = CommandState();
  // The mode is stored in the process state, where ApplyReadOnlyAccess looks it up after each
  // load, and is passed on through SetTableReadOnlyAccess.
  auto apply = [&](int16_t table) {
    state.Table(table).readOnly = readOnly ? 1 : 0;
    SetTableReadOnlyAccess(table, readOnly);
  };
  // A star applies the mode to the whole structure, whose tables are numbered from 1.
  if (IsStarParameter(call, 1)) {
    for (int16_t t = 1; t <= TableCountOfStructure(); ++t) apply(t);
    return;
  }
  int16_t n = 1;
  if (int16_t table = TakeTableParameter(call, n)) apply(table);
}

// The entry and list forms need a process that shows an interface (on the server none does), or
// one that shows them to a browser.
bool EntryFormsAvailable(CommandCall& call) {
  // Serving a browser overrides both other conditions, so the forms can run on the server or
  // without an interface.
  if ((!CurrentLanguageTask()->interfaceFlag || ProgramIsServer()) && !Installed<RecordEntryServices>().entriesForBrowser()) {
    RaiseCommandError(kErrorNotAvailable, call);
    return false;
  }
  return DatabaseReachable(call);
}

void CmdEnterOrEditRecord(CommandCall& call) {
  if (!CheckDialogAllowed(call)) return;
  int16_t n = 1;
  const bool edit = call.command == kCmdEditCurrentRecord;
  // Cleared before the checks, so that each early return of an edit leaves OK false. Entering a
  // new record leaves OK untouched until the form has answered.
  if (edit) SetOK(false);
  int16_t table = TakeTableParameter(call, n, edit ? 0 : kErrorNoDefaultTable);
  if (table == 0 || !EntryFormsAvailable(call)) return;
  const int32_t record = edit ? CurrentRecordOf(table) : kNewRecord;
  if (record < 0 && record != kNewRecord) return;  // no current record to change: OK stays false
  const int16_t answer = Installed<RecordEntryServices>().enterRecord(table, record, true);
  // A negative answer means no form could be shown and raises an error; otherwise 1 sets OK and
  // other answers clear it.
  if (answer < 0) {
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  SetOK(answer == 1);
}

// Reads optional parameters in a fixed order: table, mode, boolean, star, star. n moves only past
// one that matches, so table, 1, * takes n from 1 to 4, beyond the 3 given, and is accepted.
void CmdSelectionList(CommandCall& call) {
  if (!CheckDialogAllowed(call)) return;
  int16_t n = 1;
  int16_t table = IsTableParameter(call, 1) ? ParamReference(call, 0)->field.table : 0;
  if (table) ++n;
  // 2 is used when no number is given; a given one must be from 0 to 2.
  int32_t mode = 2;
  if (ParamValueAt(call, n) && IsNumberKind(ParamValueAt(call, n)->tag)) {
    mode = GetParamLong(call, n);
    if (mode < 0 || mode > 2) {
      RaiseCommandError(kErrorBadListParameter, call);
      return;
    }
    ++n;
  }
  bool option = false;
  if (ParamValueAt(call, n) && ParamValueAt(call, n)->tag == kLangBoolean) option = ParamValueAt(call, n++)->boolean != 0;
  bool firstStar = IsStarParameter(call, n);
  if (firstStar) ++n;
  const bool secondStar = IsStarParameter(call, n);
  if (secondStar) ++n;
  // A parameter still unread is of the wrong kind, out of order or one too many.
  if (n <= call.paramCount) {
    RaiseCommandError(kErrorBadListParameter, call);
    return;
  }
  if (table == 0) table = DefaultTableOf(call);
  // With a star and no default table, the list falls back to the first table instead of raising an
  // error.
  if (table == 0 && firstStar) table = 1;
  if (table == 0) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  if (StackSpaceLeft() < kListStackNeed) {
    ReportError(kMessageStackTooSmall, kErrorStackFull);
    return;
  }
  if (!EntryFormsAvailable(call)) return;
  const auto list = Installed<RecordEntryServices>().listSelection;
  // The fourth argument is false only for exactly one star; with none or two it is true. Where no
  // list service is installed the answer becomes -1, which is raised below as not available.
  const int16_t answer = list ? list(table, call.command == kCmdEditSelectionList, firstStar, !firstStar || secondStar,
                                     mode, uint8_t(option))
                              : int16_t(-1);
  if (answer < 0) {
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  SetOK(answer == 1);
}

void CmdDrawCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table || CurrentRecordOf(table) < 0) return;
  RaiseCommandError(kErrorNotAvailable, call);
}

}  // namespace

// Binds each command number to its handler. The moves, the two access modes, the two entry
// commands and the two lists share handlers, so a new number there also needs its case inside the
// handler.
void RegisterRecordCommands() {
  RegisterCommandRoutine(kCmdNewCurrentRecord, CmdNewCurrentRecord);
  RegisterCommandRoutine(kCmdStoreCurrentRecord, CmdStoreCurrentRecord);
  RegisterCommandRoutine(kCmdReloadCurrentRecord, CmdReloadCurrentRecord);
  for (int16_t c : {kCmdSelectionStepForward, kCmdSelectionStepBack, kCmdSelectionToFirst, kCmdSelectionToLast})
    RegisterCommandRoutine(c, CmdSelectionMove);
  RegisterCommandRoutine(kCmdSelectWholeTable, CmdSelectWholeTable);
  RegisterCommandRoutine(kCmdRemoveCurrentRecord, CmdRemoveCurrentRecord);
  RegisterCommandRoutine(kCmdReleaseCurrentRecord, CmdReleaseCurrentRecord);
  RegisterCommandRoutine(kCmdRemoveSelectionRecords, CmdRemoveSelectionRecords);
  RegisterCommandRoutine(kCmdNarrowSelectionToCurrent, CmdNarrowSelectionToCurrent);
  RegisterCommandRoutine(kCmdTruncateSelection, CmdTruncateSelection);
  RegisterCommandRoutine(kCmdJumpToRecordNumber, CmdJumpToRecordNumber);
  RegisterCommandRoutine(kCmdJumpToSelectionPosition, CmdJumpToSelectionPosition);
  RegisterCommandRoutine(kCmdStackCurrentRecord, CmdStackCurrentRecord);
  RegisterCommandRoutine(kCmdUnstackCurrentRecord, CmdUnstackCurrentRecord);
  RegisterCommandRoutine(kCmdCopyAsNewRecord, CmdCopyAsNewRecord);
  RegisterCommandRoutine(kCmdTableAccessReadOnly, CmdTableAccess);
  RegisterCommandRoutine(kCmdTableAccessReadWrite, CmdTableAccess);
  RegisterCommandRoutine(kCmdDrawCurrentRecord, CmdDrawCurrentRecord);
  RegisterCommandRoutine(kCmdEnterNewRecord, CmdEnterOrEditRecord);
  RegisterCommandRoutine(kCmdEditCurrentRecord, CmdEnterOrEditRecord);
  RegisterCommandRoutine(kCmdShowSelectionList, CmdSelectionList);
  RegisterCommandRoutine(kCmdEditSelectionList, CmdSelectionList);
}
