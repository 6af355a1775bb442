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

// The shared part (ClientTableState of the language core) is what the call-back's selectors read
// and write: the current record (-1 none, -3 new), the selection's size and position (17,000,000
// before the first), locked elsewhere (loaded read-only: another process holds it), the table
// read-only, the change counter (+ 1 at every load and unload).
struct ClientTableContext {
  ClientTableState shared;
  std::vector<uint8_t> record;  // the current record's packed contents
  bool loaded = false;
  bool modified = false;
  int32_t modificationStamp = 0;
  std::vector<std::vector<int32_t>> pages;  // page p: positions 64p .. 64p + 63, empty when not fetched
};

// The calling process's state of a table; null outside 1..32767.
ClientTableContext* ClientTable(int16_t table);
void ForgetClientTables(int16_t process);

// A record number loads that record (locked unless another process holds it: then read-only);
// -1 releases the current one; -3 makes a new empty record. True when a record is current.
bool ClientLoadCurrentRecord(int32_t recordOrMode, int16_t table, bool readOnly = false);
// Gives the lock back (unless the record was locked elsewhere); the record is -1 afterwards.
void ClientUnloadCurrentRecord(int16_t table);
// The contents of the current record become `contents` (marked modified).
void ClientSetCurrentRecordContents(int16_t table, const std::vector<uint8_t>& contents);
// 0 or the server's error; a new record gets its number (and stays -3 when the save failed).
int16_t ClientSaveCurrentRecord(int16_t table);
int16_t ClientDeleteCurrentRecord(int16_t table);

// The selection: the record at a position (-1 past the end), pages fetched as needed.
int32_t ClientSelectionRecordNumber(int32_t position, int16_t table);
int32_t ClientSelectAllRecords(int16_t table);      // the new size, -1 on failure
bool ClientSelectSingleRecord(int16_t table, int32_t record);
bool ClientSetSelectionSize(int16_t table, int32_t size);
int32_t ClientRecordsInTable(int16_t table);        // -1 on failure
// Sizes of every table's selection as the server has them; pages of a table whose size changed
// are dropped.
bool ClientRefreshSelectionInfo();
// Moves to a position of the selection and loads its record; false outside it.
bool ClientGoToSelectedRecord(int16_t table, int32_t position);
// The process serving the record's lock, -1 none.
int16_t ClientRecordLockHolder(int16_t table, int32_t record);
