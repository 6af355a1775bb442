// ACVCritArray: the transfer lines between a table's selection and array variables: 64-byte lines,
// each naming a field (table, field; field 0 the record number) and the array variable it fills,
// and a list of extra objects the array owns (released first, then the lines). A line that names
// no table takes the owner table's. The selection-to-arrays commands use one variable line per
// pair (the lines read the variables and store them back, so that a variable named twice is one
// array), and in the server program set aside the record being edited of each table a line names (RecordSavers).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "language/commands/RecordSavers.h"
#include "language/core/VariableRef.h"
#include "toolbox/values/LangValue.h"

struct CritArrayLine {
  int16_t table;
  int16_t field;
  uint8_t arrayKind;    // the array's tag
  uint8_t subtablePath; // the field reference leads into a subtable's records (its path length)
  int16_t stringWidth;  // for a fixed-width string array: the element width less one
  LangValue* array;     // the array the line fills: the variable's value once read, or a value given
  VariableRef variable; // the array variable of a variable line; its first byte 0 for a value line
  uint8_t loaded;       // the line's array holds the variable's value (or was given as a value)
  uint8_t unused;
};
static_assert(sizeof(CritArrayLine) == 64);

// A failure of the fetch to show: message 87 and the engine's error; message 0 when none.
struct CritArrayReport {
  int16_t message = 0;
  int32_t code = 0;
};

class ACVCritArray {
 public:
  explicit ACVCritArray(int16_t ownerTable = 0) : fOwnerTable(ownerTable) {}
  ACVCritArray(const ACVCritArray&) = delete;
  ACVCritArray& operator=(const ACVCritArray&) = delete;
  ~ACVCritArray();

  // A line whose array is given as a value, loaded already: filled from the field of the table
  // (0: the owner table's); with the set-aside switch on, the table's current record is set aside
  // first.
  void AddValueLineByNumber(LangValue* value, int16_t table, int16_t field);
  // A line pairing the field (a reference naming no table: the owner table's) with an array
  // variable, not read yet: ReadVariables fetches it, WriteVariables stores it back.
  void AddVariableLine(const VariableRef& variable, const ValueReference& field);
  // The same from the variable's parsed reference, as a command's parameter gives it: the whole
  // variable, whatever element the parameter named.
  void AddVariableLineFromToken(const ValueReference& variable, const ValueReference& field);
  // Every variable line's array read into a value the array owns, a variable named by several
  // lines read once and shared; false (nothing kept for that line) when one holds no array.
  bool ReadVariables();
  // The arrays the variable lines filled stored back, each variable once.
  void WriteVariables();
  // While on, every table a line names has its current record set aside until the transfer ends,
  // so that the transfer's loading does not disturb a record being edited.
  void SetSetAside(bool on) { fSetAside = on; }
  void SetAsideEditedRecord(int16_t table);
  void RestoreEditedRecords();
  int32_t CountLines() const { return int32_t(fLines.size()); }
  const CritArrayLine& Line(int32_t n) const { return fLines[size_t(n)]; }
  // An object the array keeps until it is destroyed.
  void Keep(std::shared_ptr<void> extra) { fExtras.push_back(std::move(extra)); }

  // When set (not 0), the transfer's table whatever the lines name.
  void SetTableOverride(int16_t table) { fTableOverride = table; }
  // The transfer's table: the override, else the first line's, else the owner table.
  int16_t TransferTable() const {
    return fTableOverride != 0 ? fTableOverride : fLines.empty() ? fOwnerTable : fLines.front().table;
  }
  // Positions first to last (from 0) of the table's selection copied into the lines' arrays in
  // this program's own data; an engine error is kept for Report() unless quiet. False on an error.
  bool CopyRangeToArrays(int16_t table, int32_t first, int32_t last, bool quiet);
  // The whole transfer of positions first to last of the transfer table's selection into the
  // arrays: on a client the server reads them. 0 or the error (with no line, 0 and nothing done).
  int16_t SelectionToArrays(int32_t first, int32_t last, bool quiet);
  const CritArrayReport& Report() const { return fReport; }
  // The engine's error of the last copy in this program's own data, reported or not; 0 none.
  int16_t LastCopyError() const { return fCopyError; }

 private:
  int16_t fOwnerTable;
  int16_t fTableOverride = 0;
  CritArrayReport fReport;
  int16_t fCopyError = 0;
  std::vector<CritArrayLine> fLines;
  // The values read from the variable lines' variables, at fixed places as the lines point to them.
  std::deque<LangValue> fVariableValues;
  std::vector<std::shared_ptr<void>> fExtras;
  bool fSetAside = false;
  std::vector<std::unique_ptr<EditedRecordSaver>> fSavers;
};
