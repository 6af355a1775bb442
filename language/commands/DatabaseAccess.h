// DatabaseAccess: the commands' one road to records, selections and fields. On the server it is
// the data engine, reached directly on the running process's table states; on a client it is the
// client database access, which talks to the server: while a client has no connection every
// command that needs the server raises the runtime error of a lost connection instead of
// answering as if it had done its work.
#pragma once

#include <cstdint>
#include <vector>

#include "language/core/CommandCall.h"
#include "server/engine/QueryCriteria.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

struct TableSelectionState;

constexpr int32_t kBeforeSelectionPosition = 17000000;
constexpr int32_t kLocalRecordBase = 18000000;

enum : int16_t {
  kErrorNoTable = 1,
  kErrorNoSuchTable = 2,
  kErrorNoDefaultTable = 5,
  kErrorNotSubtable = 6,
};

// True on the server; on a client the lost-connection error is raised and the answer is false.
bool ServerReachable(CommandCall& call);
// The process's default table: the running call's, else the process's; 0 when none.
int16_t DefaultTableOf(const CommandCall& call);
// The command's table: parameter n when it is a table reference (n then moves past it), else the
// default table; without one the error is raised (0: none raised) and the answer is 0.
int16_t TakeTableParameter(CommandCall& call, int16_t& n, int16_t noTableError = kErrorNoDefaultTable);
int16_t TableCountOfStructure();
bool IsValidTable(int16_t table);
// The running process's state of the table; null outside the tables (or without a data file).
TableSelectionState* StateOf(int16_t table);
TbHandle DescriptorOf(int16_t table);

// Records at positions of the selection: the record at the table's position becomes current, or
// none when the position lies outside the selection.
void LoadRecordAtPosition(int16_t table);
void ReleaseRecord(int16_t table);
// Loads the record (no relations); false when it could not be.
bool LoadRecordNumber(int16_t table, int32_t record);
void MakeNewRecord(int16_t table);
// 0, or the engine's error; a saved new record becomes the selection (empty when the save failed).
int16_t SaveRecord(int16_t table);
int32_t RecordCountOf(int16_t table);
// After the selection changed: position 0 and its first record current, or none.
void FinishSelectionChange(int16_t table);

// Fields of the current record (or of a subrecord buffer) in the raw forms of the record form.
bool ReadFieldOf(TbHandle descriptor, TbHandle record, int16_t field, LangValue& raw);
bool WriteFieldOf(TbHandle descriptor, TbHandle record, int16_t field, const LangValue& raw);
bool ReadCurrentField(int16_t table, int16_t field, LangValue& raw);
bool WriteCurrentField(int16_t table, int16_t field, const LangValue& raw);
// The numbers of every record of the table, ascending (the process's selection is left as it was).
std::vector<int32_t> AllRecordNumbers(int16_t table);
// Which record numbers below the table's bitmap bound hold a record.
std::vector<bool> LiveRecords(int16_t table);
// A stored record unpacked into a buffer of the record form (null when it cannot be read), to be
// given back with DisposeRecordBuffer.
TbHandle UnpackStoredRecord(int16_t table, int32_t record);
void DisposeRecordBuffer(int16_t table, TbHandle buffer);
// The table's selection becomes the records whose field holds the value (the engine's query of one
// line, answered by the field's index when it has one), in record order: their count, -1 when the
// query could not run. The process's query destination and limit are not used.
int32_t SelectRecordsWithValue(int16_t table, int16_t field, const LangValue& value);
// The same for one line of the engine's query (a field inside a subtable: its path).
int32_t SelectRecordsByLine(int16_t table, const CriterionLine& line);
// The first record whose field holds the key: through the field's index (in key order), or read one
// by one while its index is being built; -1 when none.
int32_t FindKeyRecord(int16_t table, int16_t field, const LangValue& key);
// The field's value as the record was last loaded or saved (read from the data file).
bool ReadStoredField(int16_t table, int32_t record, int16_t field, LangValue& raw);
