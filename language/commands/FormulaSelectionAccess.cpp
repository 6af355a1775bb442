// FormulaSelectionAccess: what the toolbox's loop of a formula over a selection needs of the
// records and the language: the same road to records as the commands (the engine on the server,
// the server's requests on a client), the formula run as a statement on the current record, the
// process's gauge and its stop button, and the query by formula of the formula editor's tokens.
#include "language/commands/FormulaSelectionAccess.h"

#include <string>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/QueryCommands.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbWindows.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Sets.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/FormulaSelection.h"
#include "toolbox/views/ProgressCalls.h"

namespace {

constexpr int16_t kProgressTitleList = 103;
constexpr int16_t kProgressTitleItem = 4;
constexpr int32_t kFormulaProgressKind = 9;
constexpr uint32_t kFormulaProgressFlags = 64;
constexpr uint8_t kThermometerStyle = 255;

bool OnServer() { return !RecordsOnClient(); }

bool TableStateBit(int16_t table) {
  if (RecordsOnClient()) return Installed<ClientSearchServices>().tableUnderEntry(table);
  if (table < 1 || table > 255) return false;
  return (CurrentEngineProcess().tableMask[table >> 3] >> (table & 7)) & 1;
}

// The server keeps the set for its own process: nothing is sent.
void SetTableStateBit(int16_t table, bool on) {
  if (RecordsOnClient()) return Installed<ClientSearchServices>().setTableUnderEntry(table, on);
  if (table < 1 || table > 255) return;
  uint8_t& byte = CurrentEngineProcess().tableMask[table >> 3];
  byte = on ? uint8_t(byte | (1 << (table & 7))) : uint8_t(byte & ~(1 << (table & 7)));
}

bool CanLocateRecord(int16_t table, int32_t record) {
  if (record < 0 || record >= RecordNumberBound(table)) return false;
  int32_t size = 0;
  return GetRecordAddress(record, table, &size) >= 0;
}

bool LoadLocked(int32_t record, int16_t table) { return record >= 0 && LoadCurrentRecord(record, table, true); }

void SaveChanged(int16_t table) { SaveRecord(table); }

void StoreLockedSet(int16_t table, const int32_t* records, int32_t count) {
  if (!RecordsOnClient()) return SetLockedSet(table, count, records);
  Installed<ClientSearchServices>().selectionFromRecords(table, "LockedSet", 2,
                                                         std::vector<int32_t>(records, records + count));
}

void ExecuteFormula(TbHandle formula, int16_t table) {
  LangValue result;
  // Named in the debugger's call chain as the table's formula, under the methods it calls.
  const bool described = DebuggerPushTableFormula(table);
  EvaluateLine(formula, nullptr, nullptr, kStatementMode, &result, table, 0, nullptr, 0, nullptr, nullptr);
  if (described) DebuggerPopTraceList();
  DisposeValue(result);
}

bool ErrorStops() { return PendingRuntimeError() != 0 && CurrentLanguageTask()->errorMethodArmed == 0; }
bool ErrorPending() { return PendingRuntimeError() != 0; }
void ClearPendingError() { PendingRuntimeError() = 0; }
bool Interrupted() { return InterruptRequested != 0; }
void SetInterrupted(bool on) { InterruptRequested = on ? 1 : 0; }

void BeginFormulaProgress(const unsigned char* title) {
  BeginProgress(title, kFormulaProgressKind, kFormulaProgressFlags, kThermometerStyle);
}
void UpdateFormulaProgress(int32_t current, int32_t total) { UpdateProgress(current, total); }
void EndFormulaProgress() { EndProgress(); }
void ProgressTitleStart(unsigned char* text) { GetIndexedString(text, kProgressTitleList, kProgressTitleItem); }

void RedrawCurrentWindow() {
  TbWindowPtr window = CurrentLanguageTask()->currentWindow;
  InvalidateWholeWindow(window ? window : TbFrontWindow());
}

int16_t CurrentTable() { return CurrentLanguageTask()->defaultTable; }

void QueryByFormulaTokens(TbHandle formula, int16_t table) { QueryByFormulaLine(table, formula, false); }

}  // namespace

FormulaSelectionServices FormulaSelectionServicesOfCommands() {
  // The formula editor is the method editors' and stays as they installed it.
  FormulaSelectionServices s = Installed<FormulaSelectionServices>();
  s.onServer = OnServer;
  s.refreshStructureIfStale = RefreshStructureIfStale;
  s.tableStateBit = TableStateBit;
  s.setTableStateBit = SetTableStateBit;
  s.selectionSize = SelectionSizeOf;
  s.selectionPosition = SelectionPositionOf;
  s.setSelectionPosition = SetSelectionPosition;
  s.currentRecord = CurrentRecordOf;
  s.selectionRecord = GetSelectionRecordNumber;
  s.canLocateRecord = CanLocateRecord;
  s.loadRecord = LoadLocked;
  s.recordLoaded = HasCurrentRecord;
  s.loadedReadOnly = CurrentRecordLockedElsewhere;
  s.recordModified = CurrentRecordModified;
  s.saveRecord = SaveChanged;
  s.unloadRecord = UnloadCurrentRecord;
  s.storeLockedSet = StoreLockedSet;
  s.executeFormula = ExecuteFormula;
  s.errorStops = ErrorStops;
  s.errorPending = ErrorPending;
  s.clearPendingError = ClearPendingError;
  s.interrupted = Interrupted;
  s.setInterrupted = SetInterrupted;
  s.beginProgress = BeginFormulaProgress;
  s.updateProgress = UpdateFormulaProgress;
  s.endProgress = EndFormulaProgress;
  s.progressTitle = ProgressTitleStart;
  s.tableName = StructureTableName;
  s.setOK = SetOK;
  s.closePendingDebugWindow = ClosePendingDebugWindow;
  s.redrawCurrentWindow = RedrawCurrentWindow;
  s.currentTable = CurrentTable;
  s.queryByFormula = QueryByFormulaTokens;
  return s;
}
