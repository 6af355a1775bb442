// FormulaSelection: a formula run on every record of a table's selection, each record it changed
// saved, and the entries that first ask the user for the formula. The loop is the toolbox's; the
// records, the formula's execution, the progress window and the formula editor belong to folders
// built above it and are reached through FormulaSelectionServices. On the server the same loop
// neither syncs the table-state set nor loads a record the engine cannot locate.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

// The formula editor's document types of a query formula and of a formula to apply.
constexpr uint32_t kQueryFormulaKind = 0x5446524D;  // 'TFRM'
constexpr uint32_t kApplyFormulaKind = 0x4546524D;  // 'EFRM'

enum : int16_t { kFormulaDialogQuery = 1, kFormulaDialogApply = 2 };

struct FormulaSelectionServices {
  // The program is the server: records are the engine's, no table-state set is sent.
  bool (*onServer)();
  // The client's copy of the structure fetched again when another client may have changed it.
  void (*refreshStructureIfStale)();
  // The table's bit of the process's table-state set, and the bit changed, the set then sent to
  // the server when it differs from what it last received.
  bool (*tableStateBit)(int16_t table);
  void (*setTableStateBit)(int16_t table, bool on);
  // The process's table context of the table.
  int32_t (*selectionSize)(int16_t table);
  int32_t (*selectionPosition)(int16_t table);
  void (*setSelectionPosition)(int16_t table, int32_t position);
  int32_t (*currentRecord)(int16_t table);
  int32_t (*selectionRecord)(int32_t position, int16_t table);
  // On the server: the data engine can find the record (a transaction's record always counts).
  bool (*canLocateRecord)(int16_t table, int32_t record);
  // The record made current, locked (read-only when another process holds it); false when it could not be.
  bool (*loadRecord)(int32_t record, int16_t table);
  bool (*recordLoaded)(int16_t table);
  bool (*loadedReadOnly)(int16_t table);
  bool (*recordModified)(int16_t table);
  // The current record saved with its subrecords.
  void (*saveRecord)(int16_t table);
  void (*unloadRecord)(int16_t table);
  // The records become the table's set "LockedSet" (none: the set emptied).
  void (*storeLockedSet)(int16_t table, const int32_t* records, int32_t count);
  // The formula run once on the table's current record, the evaluation nesting raised meanwhile.
  void (*executeFormula)(TbHandle formula, int16_t table);
  // A runtime error is pending and no error-handling method is installed for the process.
  bool (*errorStops)();
  bool (*errorPending)();
  void (*clearPendingError)();
  // The process's interruption flag (the progress window's stop, a cancelled editor).
  bool (*interrupted)();
  void (*setInterrupted)(bool on);
  void (*beginProgress)(const unsigned char* title);
  void (*updateProgress)(int32_t current, int32_t total);
  void (*endProgress)();
  // The first part of the progress title; the table's name.
  void (*progressTitle)(unsigned char* text);
  void (*tableName)(int16_t table, unsigned char* name);
  // OK set and copied into the variable "OK".
  void (*setOK)(bool ok);
  void (*closePendingDebugWindow)();
  // The program's current window redrawn whole.
  void (*redrawCurrentWindow)();
  // The dialogs' side: the process's current table; the formula editor on it (true when confirmed,
  // the tokens then in the handle; a formula to apply may assign); the query by formula.
  int16_t (*currentTable)();
  bool (*runFormulaEditor)(int16_t table, TbHandle formula, bool apply, uint32_t kind);
  void (*queryByFormula)(TbHandle formula, int16_t table);
};

// Without the language and the records there is no selection: the loop finds no record, and the
// dialogs no editor.
template <>
const FormulaSelectionServices ServiceHook<FormulaSelectionServices>::kStandard;

// Runs the formula on every record of the table's selection; OK is 1 unless the run was interrupted.
// With firstDone the current record at position 0 is taken as done already (saved when changed).
void ApplyFormulaToSelection(TbHandle formula, int16_t table, bool firstDone);
// Asks for a formula on the process's current table (0) or the table given, then runs the query by
// formula (kind 1) or applies it to the selection (kind 2).
void RunFormulaDialog(int16_t kind, int16_t table = 0);
void QueryByFormulaDialog(int16_t table = 0);
void ApplyFormulaDialog(int16_t table = 0);
