// ClientRecordServices: what the runtime's record helpers and the structure cache need of the
// client's database access above the language core: server requests, each table's current record
// and selection in the running process's table contexts, a table's sort-criteria list, record
// contexts and their subrecord contexts, the descriptor use counters, and the walk over the processes
// that have table states (their globals switched to each in turn and restored after). The client
// installs them; a field left null keeps its default. Without it there is no server: every request
// fails, no table has a record, a list or a context, and no process has table states.
#pragma once

#include <cstdint>

#include "language/core/RecordNumberCodes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

constexpr int16_t kNoServer = -10002;

// A table's list of sort criteria (in its table context); entries of ArraySortCriterion.
struct SortCriteriaList {
  int16_t count = 0;
  TbHandle entries = nullptr;
  bool pending = false;  // the next addition starts a new list
};

// The running process's state of a table in the client: its current record (kNewRecord, or
// kNoRecord when none is loaded), the records of its current selection and the position in it
// (17000000 before the first record), whether the record was loaded without write access because
// another process holds it, whether the table is read-only for the process, the table's record
// count and its change counter.
struct ClientTableState {
  int32_t record = kNoRecord;
  int32_t count = 0;
  int32_t position = 0;
  uint8_t locked = 0;
  uint8_t readOnly = 0;
  int32_t recordCount = 0;
  int32_t changeCounter = 0;
};

// The steps of a transaction.
enum : int16_t {
  kClientStartTransaction = 1,
  kClientValidateTransaction = 2,
  kClientCancelTransaction = 3,
  kClientTransactionOpen = 4,  // asks: 1 while the process's transaction is open, else 0
};

// The set and named-selection operations a client's call-back asks of the client database access.
enum : int16_t {
  kClientSetFromSelection = 1,
  kClientEmptySet = 2,
  kClientAddToSet = 3,
  kClientDeleteSet = 4,
  kClientUseSet = 5,
  kClientUseNamedSelection = 6,
  kClientClearNamedSelection = 7,
};

struct ClientRecordServices {
  // Sends a request with its data (host order; the request layer swaps it by the request's
  // template); the reply, when there is one, in a new handle of the caller's (freed when reply is
  // null). 0 when answered.
  int16_t (*request)(int16_t number, const void* data, int32_t size, TbHandle* reply) = nullptr;
  // The table's current record: its number, kNewRecord for a new one, kNoRecord when none is loaded.
  int32_t (*currentRecord)(int16_t table) = nullptr;
  void (*releaseCurrentRecord)(int16_t table) = nullptr;
  bool (*loadRecord)(int16_t table, int32_t record) = nullptr;
  bool (*loadRecordAtPosition)(int16_t table, int32_t position) = nullptr;
  // The update road of an existing record and the creation road of a new one; 0 when done.
  int16_t (*updateRecord)(int16_t table) = nullptr;
  int16_t (*createRecord)(int16_t table) = nullptr;
  // The selection information of the table asked of the server again (request 23).
  void (*refreshSelectionInfo)(int16_t table) = nullptr;
  void (*setSelection)(int16_t table, int32_t count, int32_t position) = nullptr;
  bool (*tableIsReadOnly)(int16_t table) = nullptr;
  SortCriteriaList* (*sortCriteria)(int16_t table) = nullptr;
  // The type byte of a field of the structure; 255 for no such field.
  uint8_t (*fieldType)(int16_t table, int16_t field) = nullptr;
  // The running process's 32-byte information block.
  void (*processInformation)(uint8_t block[32]) = nullptr;
  // A new subrecord context for a subtable's descriptor, and its release.
  TbHandle (*newSubrecordContext)(TbHandle subtableDescriptor) = nullptr;
  void (*releaseSubrecordContext)(TbHandle context) = nullptr;
  // Calls visit once for each active process with table states, its globals switched to it.
  void (*forEachProcessWithTableStates)(void (*visit)(void* data), void* data) = nullptr;
  // In the visited process: its table states extended to the count, a table's record context, the
  // record context holding a subtable, and the use counter of a table's descriptor.
  void (*extendProcessTableStates)(int16_t count) = nullptr;
  TbHandle (*recordContextOfTable)(int16_t table) = nullptr;
  TbHandle (*recordContextOfSubtable)(TbHandle subtableDescriptor) = nullptr;
  int16_t* (*descriptorUseCounter)(int16_t table) = nullptr;
  // The pseudo-resource layer's last server refresh marked out of date, so that the next access
  // first asks the server for the current change stamps.
  void (*forceStructureRefresh)() = nullptr;
  // The current process is marked as not synchronising the structure.
  bool (*processSkipsStructureSync)() = nullptr;
  // The running process's state of a table; null when the table has none.
  ClientTableState* (*tableState)(int16_t table) = nullptr;
  // The record number at a position of the table's current selection, kNoRecord past its end.
  int32_t (*selectionRecord)(int16_t table, int32_t position) = nullptr;
  // The current record with its subrecords in the stream form, in a new handle (null when none is
  // loaded); and such a handle read into a new record buffer that becomes the current one.
  TbHandle (*packCurrentRecord)(int16_t table) = nullptr;
  int16_t (*unpackCurrentRecord)(int16_t table, TbHandle packed) = nullptr;
  // The table's query by criterion lines and the sort of its selection by field entries, as their
  // requests carry them in this machine's order (count lines of 96 bytes then their 12-byte
  // companions; 6-byte entries: ascending byte, field flag 1, field, its table or 0); 0 or the
  // error. The selection is then the server's result.
  int16_t (*runQuery)(int16_t table, const uint8_t* lines, int16_t count) = nullptr;
  int16_t (*sortSelection)(int16_t table, const uint8_t* entries, int16_t count) = nullptr;
  // One of the operations above on a set (local or the server's) or a named selection of the name
  // (length-prefixed) and the table; 0 or the error. A use gives the table and position it made the
  // selection of.
  int16_t (*setOperation)(int16_t operation, const unsigned char* name, int16_t table, int16_t* usedTable,
                          int32_t* position) = nullptr;
  // Whether the running process has its connection to the server (false once it was lost).
  bool (*connected)() = nullptr;
  // A new empty record becomes the table's current record (kNewRecord); false when it cannot.
  bool (*newRecord)(int16_t table) = nullptr;
  // The selection becomes every record of the table (its size, -1 when it failed), one record, or
  // its first count records.
  int32_t (*selectAll)(int16_t table) = nullptr;
  bool (*selectOne)(int16_t table, int32_t record) = nullptr;
  bool (*reduceSelection)(int16_t table, int32_t count) = nullptr;
  // The table's record count on the server, -1 when it cannot be asked.
  int32_t (*recordsInTable)(int16_t table) = nullptr;
  // A record of the table deleted on the server; 0 or the server's error.
  int16_t (*deleteRecord)(int16_t table, int32_t record) = nullptr;
  // The current record as a buffer of the record form, kept by the client until the record is
  // released (null when none is current); a save sends what the buffer then holds.
  TbHandle (*currentRecordBuffer)(int16_t table) = nullptr;
  // The process's records of the table (-1 every table) load read-only, or read-write again; 0 or
  // the server's error.
  int16_t (*setTableReadOnly)(int16_t table, bool readOnly) = nullptr;
  // The numbers of every record of the table in a new handle of longs, ascending, the selection
  // left as it was; null when they cannot be asked.
  TbHandle (*allRecordNumbers)(int16_t table) = nullptr;
  // The record as the data file holds it, packed in a new handle; null when it cannot be read.
  TbHandle (*storedRecord)(int16_t table, int32_t record) = nullptr;
  // The process serving the record's lock, -1 none, 0 when the server cannot be asked.
  int16_t (*lockHolder)(int16_t table, int32_t record) = nullptr;
  // A buffer of the record form becomes the current record's contents, the client owning it from
  // then on; false when no record is current (the buffer stays the caller's).
  bool (*takeRecordBuffer)(int16_t table, TbHandle buffer) = nullptr;
  // The current record's values changed since it was loaded or saved: marked, and asked.
  void (*markRecordChanged)(int16_t table) = nullptr;
  bool (*recordChanged)(int16_t table) = nullptr;
  // The process's transaction on the server: started, validated (every table's current record
  // then holds the number the server gave it) or cancelled; 0 or the server's error.
  int16_t (*transaction)(int16_t step) = nullptr;
  // A stacked record's lock kept on the server while the record is stacked, or a plain lock again
  // when it is unstacked; 0 or the server's error.
  int16_t (*keepStackedLock)(int16_t table, int32_t record, bool keep) = nullptr;
  // An unstacked record (a number, or kNewRecord) current again with the buffer's values, without
  // loading it; false when it cannot be (the buffer then given back).
  bool (*restoreStackedRecord)(int16_t table, int32_t record, TbHandle buffer, bool lockedElsewhere,
                               bool modified) = nullptr;
  // The process's automatic relation switches told to the server; 0 or the server's error.
  int16_t (*automaticRelations)(bool manyToOne, bool oneToMany) = nullptr;
  // A long request: the server's work followed with the progress display of the message (its number
  // in the progress texts), then exactly `count` bytes of its result read into `result` (converted
  // to this machine's order), or with `count` -1 a 32-bit length and that many bytes as they came, in
  // a new handle left at *(TbHandle*)result for the caller; 0 or the error (kOperationStopped when
  // the user stopped it).
  int16_t (*longRequest)(int16_t number, const void* data, int32_t size, int16_t message, void* result,
                         int32_t count) = nullptr;
  // The running process's own connection to the server opened and its user identified on it, so
  // that what it holds there is its own; 0 (also when there is no server) or the error.
  int16_t (*connectProcess)() = nullptr;
  // The record (-1 none) current as a list's prefetched row holds it, read-only, without a request;
  // its buffer loads it when asked for. False when it cannot be.
  bool (*installCachedRecord)(int16_t table, int32_t record) = nullptr;
};
template <>
const ClientRecordServices ServiceHook<ClientRecordServices>::kStandard;
