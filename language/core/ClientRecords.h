// ClientRecords: the client-side record helpers that talk to the server about records and their
// locks (the 6-byte record block of a record number and a table number), the record-in-use alert
// and dialog, a table's sort criteria, the subrecord contexts of a record context brought in line
// with a changed table, and the process information sent when it changed.
#pragma once

#include <cstdint>

#include "language/core/ClientRecordServices.h"
#include "platform/porting/TbTypes.h"
#include "app/network/ClientServerProtocol.h"


#pragma pack(push, 2)
struct RecordBlock {
  int32_t record;
  int16_t table;
};
// One sort criterion: its direction (non-zero ascending) and a field of a table or a formula.
struct SortCriterion {
  uint8_t direction;
  uint8_t isField;
  union {
    struct {
      int16_t field;
      int16_t table;
    } field;
    TbHandle formula;
  };
};
#pragma pack(pop)
static_assert(sizeof(RecordBlock) == 6);

// Request 8; a failure reports message 65 with the code and table. The table's current record is
// released and its selection information refreshed in every case; true when the server accepted.
bool DeleteServerRecord(int16_t table, int32_t record, bool negateTable);
// Saves the table's loaded record: an existing one by the update road, a new one by the creation
// road, after which the selection is that one record (or empty when it is still new).
void SaveCurrentRecord(int16_t table);
// Releases the current record and loads the given one (kNoRecord: none); with narrow the selection
// becomes that record, or empty.
void LoadRecordAndSelect(int32_t record, int16_t table, bool narrow);
// The table's selection count asked of the server (0 when the request fails), its selection
// information refreshed, the position 0 and its first record loaded when it has records.
void RefreshTableSelection(int16_t table);
void ReleaseRecordOnServer(int16_t table);
void ReleaseRecordLock(int32_t record, int16_t table);
// The process that holds the record's lock, -1 when the server knows none, 0 when the request fails.
int16_t AskLockHolder(int16_t table, int32_t record);
void ShowRecordInUseAlert(int16_t table);
// The dialog "messdejaoccupe" (run by the shell through LanguageDialogServices): the message, and the
// holder's user, station and process name asked of the server.
void ShowRecordInUseDialog(const unsigned char* message, int16_t holder);
// The user's text the dialog shows for a user number (mess1).
void RecordHolderUserText(int16_t user, unsigned char* text);
// The user's text, station and process name of a server process that holds something, as the server
// tells them (request 46; each length-prefixed, at most 31 characters); all empty without an answer.
void HolderDetails(int16_t holder, unsigned char* user, unsigned char* station, unsigned char* process);

void ClearSortCriteria(int16_t table);
// A field entry needs a field other than 0 (of the table when its table is 0) that holds values to
// compare: not a picture, a subtable or a BLOB; a formula entry needs a formula. False when nothing
// was added.
bool AddSortCriterion(int16_t table, bool isField, uint8_t direction, int16_t field, int16_t fieldTable,
                      TbHandle formula);
// Appends an entry to a list as it stands; false without memory.
bool AppendSortCriterion(SortCriteriaList* list, const SortCriterion& c);

// The client's record context: a head, then one 24-byte entry per field, each holding the handle of
// the field's subrecord context when it is a subtable field.
constexpr int32_t kRecordContextHead = 154;
constexpr int32_t kRecordContextEntry = 24;
constexpr int32_t kRecordContextTableName = 0;     // 32 bytes: length and 31 characters
constexpr int32_t kRecordContextTableNumber = 32;  // 16-bit
// After a structure change: the context's subtable entries follow the table's fields (contexts made
// for subtable fields, released for others, the block resized to the field count), the name and
// number stored unless the number is -1, and the same done for each subrecord context.
void RebuildSubrecordContexts(TbHandle recordContext, TbHandle descriptor, const unsigned char* tableName,
                              int16_t tableNumber);

// Sends the process's 32-byte information block (request 130) when it differs from the copy sent last.
void SendProcessInfo();
