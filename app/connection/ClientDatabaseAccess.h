// ClientDatabaseAccess: records and selections of the server as a client's process works on them.
// Each process keeps per table its current record (number, contents, locked elsewhere, modified,
// change counter), its selection's size and position and the pages of 64 record numbers it fetched;
// every change goes to the server through the process's connection, and the error the server
// answered is left in LastRequestError. Records travel packed, in the server's byte order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/core/ClientRecordServices.h"
#include "server/records/QueryCriteria.h"

// The shared part (ClientTableState of the language core) is what the call-back's selectors read
// and write: the current record (-1 none, -3 new), the selection's size and position (17,000,000
// before the first), locked elsewhere (loaded read-only: another process holds it), the table
// read-only, the change counter (+ 1 at every load and unload).
struct ClientTableContext {
  ClientTableState shared;
  int16_t table = 0;
  std::vector<uint8_t> record;  // the current record's packed contents, as loaded or set
  TbHandle buffer = nullptr;    // the same unpacked for its fields, once they were asked for
  bool loaded = false;
  bool modified = false;
  int32_t modificationStamp = 0;
  std::vector<std::vector<int32_t>> pages;  // page p: positions 64p .. 64p + 63, empty when not fetched
  std::vector<CriterionLine> criteria;      // the query being built
  SortCriteriaList sortCriteria;            // the sort being built, the language core's entries
  bool serverState = false;                 // the server holds state of the table for the process
  // The record was installed from a list's prefetched rows: its fields are answered from them, and
  // it is loaded (read-only) only when its buffer is asked for.
  bool cached = false;
  // The process was told the table's selection (a selection made or asked for, a list's rows): until
  // then the table has no selection of its own yet.
  bool selectionKnown = false;
};

// The calling process's state of a table; null outside 1..32767.
ClientTableContext* ClientTable(int16_t table);
void ForgetClientTables(int16_t process);
// A language process ended (on its own fiber or killed from another): a connection of its own is
// closed, so that the server's process serving it ends and gives back everything; on the shared
// connection its open transaction is cancelled and its records unlocked (unless the connection was
// left in the middle of a request). Its tables are forgotten, so that a new process of that number
// starts with none.
void ReleaseClientProcess(int16_t process);
// The server lost the sessions (the connection was opened again): every process's tables have no
// current record and keep no page of record numbers.
void ForgetServerStateOfTables();

// Whether the calling process holds a selection of the table yet.
bool ClientHoldsSelection(int16_t table);
// The table's selection as the server keeps it for the process taken in (its size, the position
// before its first record) and its current record released; false when the server did not answer.
bool ClientTakeServerSelection(int16_t table);

// A record number loads that record (locked unless another process holds it: then read-only);
// -1 releases the current one; -3 makes a new empty record. True when a record is current.
bool ClientLoadCurrentRecord(int32_t recordOrMode, int16_t table, bool readOnly = false);
// Gives the lock back (unless the record was locked elsewhere); the record is -1 afterwards.
void ClientUnloadCurrentRecord(int16_t table);
// The record (-1 none) becomes the current one as a list's prefetched row holds it, without asking
// the server: read-only and unmodified. False outside the tables.
bool ClientInstallCachedRecord(int16_t table, int32_t record);
// The contents of the current record become `contents` (marked modified).
void ClientSetCurrentRecordContents(int16_t table, const std::vector<uint8_t>& contents);
// The current record unpacked into a buffer of the record form, which the client keeps until the
// record is released or replaced; null when none is current or its contents do not read.
TbHandle ClientCurrentRecordBuffer(int16_t table);
// The buffer becomes the current record's contents (the client owns it from then on); false when
// no record is current.
bool ClientTakeRecordBuffer(int16_t table, TbHandle buffer);
// 0 or the server's error; a new record gets its number (and stays -3 when the save failed). The
// buffer's contents are what is sent, when it was asked for.
int16_t ClientSaveCurrentRecord(int16_t table);
int16_t ClientDeleteCurrentRecord(int16_t table);
// A record of the table deleted by its number (the current record released first when it is that
// one); 0 or the server's error.
int16_t ClientDeleteRecord(int16_t table, int32_t record);
// The record as the server's data file holds it, packed in our order (request 4, which neither
// loads nor locks it); empty when it cannot be read.
std::vector<uint8_t> ClientSavedRecord(int16_t table, int32_t record);
// Whether the calling process has a connection to the server that was not lost.
bool ClientIsConnected();

// A stacked record's lock kept on the server while it is stacked (loading other records then does
// not give it back), or a plain lock again when it is unstacked; 0 or the server's error (-9986 when
// the process does not hold it).
int16_t ClientKeepStackedLock(int16_t table, int32_t record, bool keep);
// An unstacked record becomes current again with the buffer's values (the client owns it from then
// on), without asking the server: a number, or kNewRecordMark. False (the buffer given back) outside
// the tables.
bool ClientRestoreCurrentRecord(int16_t table, int32_t record, TbHandle buffer, bool lockedElsewhere, bool modified);
// The process's automatic relation switches, for the methods the server runs for it; 0 or the error.
int16_t ClientSetAutomaticRelations(bool manyToOne, bool oneToMany);

// The selection: the record at a position (-1 past the end), pages fetched as needed.
int32_t ClientSelectionRecordNumber(int32_t position, int16_t table);
int32_t ClientSelectAllRecords(int16_t table);      // the new size, -1 on failure
bool ClientSelectSingleRecord(int16_t table, int32_t record);
bool ClientSetSelectionSize(int16_t table, int32_t size);
int32_t ClientRecordsInTable(int16_t table);        // -1 on failure
// The selection keeps its first count records (request 123); false when the server refused.
bool ClientReduceSelection(int16_t table, int32_t count);
// The numbers of every record of the table, ascending; the selection and its position are kept
// (saved under a named selection of the process meanwhile). Empty when the server cannot be asked.
std::vector<int32_t> ClientAllRecordNumbers(int16_t table, bool* ok = nullptr);
// The process's records of the table (-1 every table) load read-only, or read-write again.
int16_t ClientSetTableReadOnly(int16_t table, bool readOnly);
// A sort the client runs: the server keeps the selection as an ordered list (request 129), then the
// client puts a record at a position (request 6); 0 or the server's error.
int16_t ClientKeepSelectionOrdered(int16_t table);
int16_t ClientSetSelectionRecordNumber(int16_t table, int32_t position, int32_t record);
// The record at the position leaves the server's selection (the table keeps it), the sizes asked
// again; 0 or the server's error.
int16_t ClientRemoveSelectionPosition(int16_t table, int32_t position);
// The table's record count asked again after arrays made its records (kept in the table's state);
// -1 on failure.
int32_t ClientRecordCountAfterArrays(int16_t table);
// Sizes of every table's selection as the server has them; pages of a table whose size changed
// are dropped.
bool ClientRefreshSelectionInfo();
// Moves to a position of the selection and loads its record; false outside it.
bool ClientGoToSelectedRecord(int16_t table, int32_t position);
// The process serving the record's lock, -1 none.
int16_t ClientRecordLockHolder(int16_t table, int32_t record);

// Queries: lines are added to the table's pending criteria and sent at once; the server's selection
// becomes the records found (among the selection's with inSelection) and the pending criteria are
// cleared. The number found, or -1 with the error in LastRequestError.
void ClientClearQueryCriteria(int16_t table);
void ClientAddQueryCriterion(int16_t table, const CriterionLine& line);
int32_t ClientRunQuery(int16_t table, bool inSelection = false);
// Sorts: field criteria added (by the language core's rule: false for a field that holds nothing to
// compare), then the server sorts the selection and the criteria are used up; 0 or the server's
// error. Formulas do not travel: refused.
bool ClientAddSortCriterion(int16_t table, int16_t field, int16_t fieldTable, bool ascending);
int16_t ClientSortSelection(int16_t table);

// How the process's next queries deliver (request 151): 0 the selection, 1 a set, 2 a named
// selection, 3 only the count; a limit of records found (0 none). With a destination other than 0
// the selection stays as it was. 0 or the server's error.
int16_t ClientSetQuerySettings(int16_t destination, const std::string& name, int32_t limit);
// A query by formula: the records of the table (or of its selection) loaded one by one and kept
// when `matches` answers true for the current record; the result delivered by the query settings
// (a local set destination stays in the client). The number found, -1 when the walk could not run.
int32_t QueryByFormula(int16_t table, bool inSelection, bool (*matches)(int16_t table, void* context),
                             void* context);
// The sum, average, minimum or maximum (1 to 4) of a numeric field over the table's selection, the
// server's (requests 103 to 106); the current record (-1 none) counts with the given value. 0 or
// the error.
int16_t ClientComputeColumn(int16_t kind, int16_t table, int16_t field, double value, int32_t record, double* result);
// How many record numbers the table has used, deleted ones among them (-1 on failure).
int32_t ClientRecordNumberBound(int16_t table);
// The process's tables under entry (request 130, sent when the mask changed), one bit per table.
void ClientSetTableUnderEntry(int16_t table, bool under);
void ClientTableMask(uint8_t mask[32]);

// Named selections and sets under names of at most 80 characters; 0 or the error (the engine's
// positive codes: 39 no such set, 35 sets of different tables). "UserSet" and names with the local
// prefix are sets the client keeps (ClientLocalSets): their selections come from the server's bitmap
// (request 20) and go back as one (request 21); the others are the server's. Using one answers its
// table (-1 when it failed) and makes it the selection.
int16_t ClientCopyNamedSelection(const std::string& name, int16_t table);
int16_t ClientCutNamedSelection(const std::string& name, int16_t table);
int16_t ClientUseNamedSelection(const std::string& name);
int16_t ClientClearNamedSelection(const std::string& name);
int16_t ClientCreateSetFromSelection(const std::string& name, int16_t table);
int16_t ClientCreateEmptySet(const std::string& name, int16_t table);
int16_t ClientDeleteSet(const std::string& name);
int16_t ClientUseSet(const std::string& name);
int16_t ClientCombineSets(int16_t operation, const std::string& first, const std::string& second,
                          const std::string& result);
int16_t ClientCopySet(const std::string& source, const std::string& destination);
int32_t ClientCountSetRecords(const std::string& name);  // -1 on failure
// 0 or 1, -1 on failure; record -1 asks about the record at the set's table's position.
int16_t ClientIsRecordInSet(const std::string& name, int32_t record);
// The table's current record (or the one at the position when none is loaded) joins or leaves the
// set; a set of another table is left as it is.
int16_t ClientSetRecordMembership(const std::string& name, int16_t table, bool add);
// A set record in this machine's order, local or fetched (request 158); empty when there is none.
std::vector<uint8_t> ClientFetchSet(const std::string& name);
// A set record kept under its own name: locally for a local name, else on the server (157).
int16_t ClientStoreSet(const std::vector<uint8_t>& set);

// Every record of a set of the table deleted on the server (bit n in byte n / 8 at weight
// 1 << (n mod 8)), those of the selection leaving it; the sizes asked again. 0 or the first error.
int16_t ClientDeleteSetRecords(int16_t table, const std::vector<uint8_t>& bits, int32_t bitCount);
// The server's sets and named selections the process reaches (its own, then the interprocess ones):
// name, table, record count. Empty with ok false when the server could not be asked.
struct ClientListedSelection {
  std::string name;
  int16_t table = 0;
  int32_t count = 0;
};
std::vector<ClientListedSelection> ClientServerSets(bool* ok = nullptr);
std::vector<ClientListedSelection> ClientServerNamedSelections(bool* ok = nullptr);

// The process's transaction on the server: started (exclusive or not), validated (0 or the
// server's error; each table's current record is the number the server gave it) or cancelled
// (every table's current record released).
int16_t ClientStartTransaction(bool exclusive);
int16_t ClientValidateTransaction();
int16_t ClientCancelTransaction();
bool ClientTransactionOpen();
