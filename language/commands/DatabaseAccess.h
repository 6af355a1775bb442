// DatabaseAccess: the commands' one road to records, selections and fields. On the server it is
// the data engine, reached directly on the running process's table states; on a client it is the
// client database access, which talks to the server: while a client has no connection every
// command that needs the server raises the runtime error of a lost connection instead of
// answering as if it had done its work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/core/CommandCall.h"
#include "server/records/QueryCriteria.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/LangValue.h"

struct TableSelectionState;

constexpr int32_t kLocalRecordBase = 18000000;

enum : int16_t {
  kErrorNoTable = 1,
  kErrorNoSuchTable = 2,
  kErrorNoDefaultTable = 5,
  kErrorNotSubtable = 6,
};

// True on the server; on a client the lost-connection error is raised and the answer is false:
// for what only the server program does.
bool ServerReachable(CommandCall& call);
// True when the records can be reached: on the server, or on a client whose process has its
// connection; a client that lost it raises the lost-connection error and the answer is false.
bool DatabaseReachable(CommandCall& call);
// True in a client program: the records are the server's, reached through requests.
bool RecordsOnClient();
// The table's next sequence number as the server tells it (the last taken plus one), without taking
// it; 0x80000002 when the request fails.
int32_t AskNextSequenceNumber(int16_t table);
// The process's default table: the running call's, else the process's; 0 when none.
int16_t DefaultTableOf(const CommandCall& call);
// The command's table: parameter n when it is a table reference (n then moves past it), else the
// default table; without one the error is raised (0: none raised) and the answer is 0.
int16_t TakeTableParameter(CommandCall& call, int16_t& n, int16_t noTableError = kErrorNoDefaultTable);
// The table and form of a form command: the optional table (as TakeTableParameter), then the
// form's name into name; n moves past both. 0 without a table, the name then left unread.
int16_t TakeTableAndFormName(CommandCall& call, int16_t& n, unsigned char* name);
int16_t TableCountOfStructure();
bool IsValidTable(int16_t table);
// The running process's state of the table on the server; null outside the tables, without a
// data file, and on a client (whose state the primitives below reach).
TableSelectionState* StateOf(int16_t table);
TbHandle DescriptorOf(int16_t table);

// The table is one of the structure's and its records can be reached in this program.
bool TableReachable(int16_t table);
// The running process's current record of the table: its number, kNewRecord, or kNoRecord.
int32_t CurrentRecordOf(int16_t table);
// A record is current: one loaded, or a new one.
bool HasCurrentRecord(int16_t table);
// The current record was loaded without write access: another process holds it, or the table is
// read-only for the process.
bool CurrentRecordReadOnly(int16_t table);
// The current record was loaded read-only because another process holds it.
bool CurrentRecordLockedElsewhere(int16_t table);
// The current record's values changed since it was loaded or saved.
bool CurrentRecordModified(int16_t table);
// The selection: its size, the position (-1 or BeforeSelectionPosition before the first record,
// the size after the last), and the record at a position (kNoRecord outside the selection; the
// client fetches the selection's numbers by pages when needed).
int32_t SelectionSizeOf(int16_t table);
int32_t SelectionPositionOf(int16_t table);
void SetSelectionPosition(int16_t table, int32_t position);
int32_t GetSelectionRecordNumber(int32_t position, int16_t table);
// Where the record stands in the table's selection, -1 when it is not in it.
int32_t SelectionPositionOfRecord(int16_t table, int32_t record);
// The selection becomes every record of the table (its size, -1 when it could not), the one record,
// none, or its first count records. The current record and position are left to the caller.
int32_t SelectEveryRecord(int16_t table);
void SelectOnlyRecord(int16_t table, int32_t record);
void EmptySelection(int16_t table);
void ReduceSelectionTo(int16_t table, int32_t count);
// Deletes a record of the table; 0, or the error (the engine's, or the server's on a client).
int16_t DeleteRecordNumber(int16_t table, int32_t record);
// Record numbers of the table lie below this bound (on a client the server checks them).
int32_t RecordNumberBound(int16_t table);
// The process's records of the table load read-only, or read-write again.
void SetTableReadOnlyAccess(int16_t table, bool readOnly);
// The process that holds the record's lock: 0 none (on the server a negative number for a
// process's stacked record).
int16_t RecordLockHolder(int16_t table, int32_t record);
// The current record's buffer of the record form (null when none is current) and the mark that
// it changed, for what works on the record as a whole (subrecords, copies).
TbHandle CurrentRecordBuffer(int16_t table);
void MarkCurrentRecordChanged(int16_t table);
// A number that changes whenever the client loads or releases the table's current record (its
// buffer is then another); 0 on the server, whose buffers stay with their record.
int32_t RecordBufferStamp(int16_t table);
// A number that moves at least whenever the table's selection is made anew (on a client also when
// the current record is loaded or released).
int32_t SelectionStampOf(int16_t table);
// A copy of the current record's buffer (null when none is current), given back with
// DisposeRecordBuffer unless it is handed to RestoreClientRecord.
TbHandle DuplicateCurrentRecord(int16_t table);
// The current record becomes a new record holding the same values (its lock given back).
void CopyAsNewRecord(int16_t table);
// On a client: the record (a number, or kNewRecord) becomes current again with the buffer's
// values, as a copy made by DuplicateCurrentRecord left it; the buffer is used up either way.
void RestoreClientRecord(int16_t table, int32_t record, TbHandle buffer);

// Records at positions of the selection: the record at the table's position becomes current, or
// none when the position lies outside the selection.
void LoadRecordAtPosition(int16_t table);
// The current record released: its buffer and subrecords dropped, its lock given back; nothing saved.
void UnloadCurrentRecord(int16_t table);
// The record becomes the table's current one (no relations), kNewRecord making a new record;
// without the lock, or read-only, it loads as the table's read-only access would, for this load
// only. False when it could not be.
bool LoadCurrentRecord(int32_t recordOrMode, int16_t table, bool lock = true, bool readOnly = false);
// The table's current record unloaded and the record (-1: none) made current in its place, as the
// table's access allows; with refreshPosition the selection position becomes the record's (-1 when
// the selection does not hold it). False when a record was asked for and could not be loaded.
bool LoadTableRecord(int32_t record, int16_t table, bool refreshPosition);
// On a client: the record (-1 none) becomes current as a list's prefetched row holds it, read-only
// and without a request, its fields then answered from the row; false on the server.
bool InstallCachedRecord(int16_t table, int32_t record);
void MakeNewRecord(int16_t table);
// On a client: those records of the table become the set of that name (the client keeps "UserSet"
// and the local sets itself), one bit per record number below bound; 0 or the error.
int16_t StoreClientRecordSet(int16_t table, const std::string& name, const std::vector<int32_t>& records, int32_t bound);
// The running process's transaction, on a client as in the server program: whether it is open,
// started, validated and cancelled; 0 or the error.
bool ProcessInTransaction();
int16_t StartProcessTransaction();
int16_t ValidateProcessTransaction();
int16_t CancelProcessTransaction();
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
