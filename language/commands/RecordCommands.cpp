// The current record and selection commands on the data engine. The position moves on its own,
// separately from the current record: loading another record always releases the previous one
// first without saving; only the store command (and the entry forms) save. A stacked record keeps
// its lock as the pushed-record lock of the process, so that loading other records while it is
// stacked does not give it away.
#include "language/commands/RecordCommands.h"

#include <initializer_list>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Selections.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProgramKind.h"

namespace {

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
constexpr int32_t kListStackNeed = 12000;

// The table of a command taking only [table]; 0 when none (error raised) or without the server.
int16_t RecordTable(CommandCall& call, int16_t noTableError = kErrorNoDefaultTable) {
  int16_t n = 1;
  int16_t table = TakeTableParameter(call, n, noTableError);
  if (table == 0 || !ServerReachable(call)) return 0;
  return StateOf(table) ? table : 0;
}

// A record loaded while the process keeps the table in read-only access gives its lock back.
void ApplyReadOnlyAccess(int16_t table) {
  TableSelectionState* s = StateOf(table);
  if (!s || !s->loaded || s->readOnly || !CommandState().Table(table).readOnly) return;
  UnlockRecord(s->currentRecord, table);
  s->readOnly = 1;
}

void LoadAtPosition(int16_t table) {
  LoadRecordAtPosition(table);
  ApplyReadOnlyAccess(table);
}

void SelectWholeTable(int16_t table) {
  SelectAllRecords(table);
  FinishSelectionChange(table);
  ApplyReadOnlyAccess(table);
}

void CmdNewCurrentRecord(CommandCall& call) {
  if (int16_t table = RecordTable(call)) MakeNewRecord(table);
}

void CmdStoreCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  const bool isNew = s->currentRecord == kNewRecord;
  if (!s->loaded && !isNew) return;
  int16_t error = SaveRecord(table);
  if (error == kErrorRefusedAccess)
    ReportDatabaseError(isNew ? kMessageNewRecordRefused : kMessageUpdateRefused, error, table, -1, false);
}

void CmdReloadCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  if (s->position >= 0 && s->position < s->selectionCount) LoadAtPosition(table);
}

void CmdSelectionMove(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  switch (call.command) {
    case kCmdSelectionStepForward:
      if (s->position == kBeforeSelectionPosition) s->position = -1;
      if (s->position < s->selectionCount) ++s->position;
      break;
    case kCmdSelectionStepBack:
      s->position = s->position < 1 || s->position == kBeforeSelectionPosition ? kBeforeSelectionPosition
                                                                                : s->position - 1;
      break;
    case kCmdSelectionToFirst: s->position = 0; break;
    default: s->position = s->selectionCount > 0 ? s->selectionCount - 1 : 0; break;
  }
  LoadAtPosition(table);
}

void CmdSelectWholeTable(CommandCall& call) {
  if (int16_t table = RecordTable(call)) SelectWholeTable(table);
}

void DeleteOne(int16_t table, int32_t record) {
  if (!DeleteRecord(table, record, true, false)) {
    int16_t error = PendingEngineError();
    ReportDatabaseError(kMessageDeleteFailed, error != 0 ? error : int16_t(kErrorBadRecordNumber), table, -1, false);
    CurrentEngineProcess().interrupted = true;
  }
}

void CmdRemoveCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  int32_t record = kNoRecord;
  if (s->loaded) record = s->currentRecord;
  else if (s->position >= 0 && s->position < s->selectionCount) record = SelectionGetRecord(s->position, table);
  ReleaseRecord(table);
  if (record >= 0) DeleteOne(table, record);
  ReleaseRecord(table);
}

void CmdReleaseCurrentRecord(CommandCall& call) {
  if (int16_t table = RecordTable(call)) ReleaseRecord(table);
}

// The records of the selection are deleted last first; the selection is empty afterwards.
void CmdRemoveSelectionRecords(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  ReleaseRecord(table);
  for (int32_t p = s->selectionCount - 1; p >= 0; --p) {
    int32_t record = SelectionGetRecord(p, table);
    if (record >= 0) DeleteOne(table, record);
  }
  SelectionSetCount(table, 0);
  s->position = 0;
  ReleaseRecord(table);
}

void CmdNarrowSelectionToCurrent(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  s->position = 0;
  if (s->currentRecord == kNoRecord || s->currentRecord == kNewRecord) SelectionSetCount(table, 0);
  else SelectOneRecord(table, s->currentRecord);
}

void CmdTruncateSelection(CommandCall& call) {
  int16_t n = 1;
  int16_t table = TakeTableParameter(call, n, kErrorNoTable);
  if (table == 0 || !ServerReachable(call) || !StateOf(table)) return;
  int32_t count = GetParamLong(call, n);
  ReduceSelection(table, count);
  FinishSelectionChange(table);
  ApplyReadOnlyAccess(table);
}

void CmdJumpToRecordNumber(CommandCall& call) {
  int16_t n = 1;
  int16_t table = TakeTableParameter(call, n);
  if (table == 0 || !ServerReachable(call) || !StateOf(table)) return;
  TableSelectionState* s = StateOf(table);
  int32_t record = GetParamLong(call, n);
  s->position = 0;
  if (record < 0 || record >= BitmapBound(table)) {
    ReportDatabaseError(kMessageBadRecordNumber, kErrorBadRecordNumber, table, record, true);
    return;
  }
  if (!LoadRecordNumber(table, record)) {
    SelectionSetCount(table, 0);
    ReleaseRecord(table);
    return;
  }
  ApplyReadOnlyAccess(table);
  SelectOneRecord(table, record);
}

void CmdJumpToSelectionPosition(CommandCall& call) {
  int16_t n = 1;
  int16_t table = TakeTableParameter(call, n);
  if (table == 0 || !ServerReachable(call) || !StateOf(table)) return;
  TableSelectionState* s = StateOf(table);
  int32_t position = GetParamLong(call, n);
  ReleaseRecord(table);
  if (position == 0) s->position = -1;
  else if (position >= 1 && position <= s->selectionCount) s->position = position - 1;
  LoadAtPosition(table);
}

void CmdStackCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  if (!s->loaded && s->currentRecord != kNewRecord) {
    RaiseCommandError(kErrorNoRecordToStack, call);
    return;
  }
  StackedRecord entry;
  entry.record = s->currentRecord;
  entry.data = GetRecordFormServices().duplicateRecord(table, s->recordData);
  entry.changed = s->changed;
  entry.readOnly = s->readOnly;
  entry.newRecord = s->newRecord;
  if (s->currentRecord >= 0 && s->currentRecord < kLocalRecordBase && s->loaded && !s->readOnly) {
    UnlockRecord(s->currentRecord, table);
    entry.kept = LockRecord(table, ~s->currentRecord) == kLockTaken;
  }
  CommandState().Table(table).recordStack.push_back(entry);
  ++s->changeCounter;
}

void CmdUnstackCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  std::vector<StackedRecord>& stack = CommandState().Table(table).recordStack;
  if (stack.empty()) return;
  StackedRecord entry = stack.back();
  stack.pop_back();
  TableSelectionState* s = StateOf(table);
  ReleaseRecord(table);
  const RecordFormServices& form = GetRecordFormServices();
  if (s->recordData) form.disposeRecord(table, s->recordData);
  s->recordData = entry.data;
  s->currentRecord = entry.record;
  s->loaded = entry.data ? 1 : 0;
  s->changed = entry.changed;
  s->newRecord = entry.newRecord;
  s->readOnly = entry.readOnly;
  if (entry.kept) {
    UnlockRecord(~entry.record, table);
    s->readOnly = LockRecord(table, entry.record) == kLockTaken ? 0 : 1;
  }
  ++s->recordStateCounter;
  ++s->changeCounter;
}

void CmdCopyAsNewRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table) return;
  TableSelectionState* s = StateOf(table);
  if (!s->loaded) return;
  if (s->currentRecord >= 0 && !s->readOnly) UnlockRecord(s->currentRecord, table);
  s->currentRecord = kNewRecord;
  s->newRecord = 1;
  s->readOnly = 0;
  s->changed = 1;
  s->recordAddress = -1;
}

void CmdTableAccess(CommandCall& call) {
  if (!ServerReachable(call)) return;
  const bool readOnly = call.command == kCmdTableAccessReadOnly;
  CommandProcessState& state = CommandState();
  auto apply = [&](int16_t table) {
    state.Table(table).readOnly = readOnly ? 1 : 0;
    if (TableSelectionState* s = StateOf(table)) s->tableReadOnly = readOnly ? 1 : 0;
  };
  if (IsStarParameter(call, 1)) {
    for (int16_t t = 1; t <= TableCountOfStructure(); ++t) apply(t);
    return;
  }
  int16_t n = 1;
  if (int16_t table = TakeTableParameter(call, n)) apply(table);
}

// The entry and list forms need a process that shows an interface; on the server none does.
bool EntryFormsAvailable(CommandCall& call) {
  if (!CurrentLanguageTask()->interfaceFlag || ProgramIsServer()) {
    RaiseCommandError(kErrorNotAvailable, call);
    return false;
  }
  return ServerReachable(call);
}

void CmdEnterOrEditRecord(CommandCall& call) {
  if (!CheckDialogAllowed(call)) return;
  int16_t n = 1;
  const bool edit = call.command == kCmdEditCurrentRecord;
  if (edit) SetOK(false);
  int16_t table = TakeTableParameter(call, n, edit ? 0 : kErrorNoDefaultTable);
  if (table == 0) return;
  EntryFormsAvailable(call);
}

void CmdSelectionList(CommandCall& call) {
  if (!CheckDialogAllowed(call)) return;
  int16_t n = 1;
  int16_t table = IsTableParameter(call, 1) ? ParamReference(call, 0)->field.table : 0;
  if (table) ++n;
  int32_t mode = 2;
  if (ParamValueAt(call, n) && IsNumberKind(ParamValueAt(call, n)->tag)) {
    mode = GetParamLong(call, n);
    if (mode < 0 || mode > 2) {
      RaiseCommandError(kErrorBadListParameter, call);
      return;
    }
    ++n;
  }
  if (ParamValueAt(call, n) && ParamValueAt(call, n)->tag == kLangBoolean) ++n;
  bool firstStar = IsStarParameter(call, n);
  if (firstStar) ++n;
  if (IsStarParameter(call, n)) ++n;
  if (n <= call.paramCount) {
    RaiseCommandError(kErrorBadListParameter, call);
    return;
  }
  if (table == 0) table = DefaultTableOf(call);
  if (table == 0 && firstStar) table = 1;
  if (table == 0) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  if (StackSpaceLeft() < kListStackNeed) {
    ReportError(kMessageStackTooSmall, kErrorStackFull);
    return;
  }
  EntryFormsAvailable(call);
}

void CmdDrawCurrentRecord(CommandCall& call) {
  int16_t table = RecordTable(call);
  if (!table || !StateOf(table)->loaded) return;
  RaiseCommandError(kErrorNotAvailable, call);
}

}  // namespace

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
