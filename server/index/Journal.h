// Journal: the server's journal of data operations. While a journal is open every record the data
// file gains, changes or loses is written to it as it happens, in the data engine's calling
// process, straight to the file (nothing waits in memory, so an operation the engine answered is
// in the file even when the server is killed the next moment). A transaction's operations wait on
// its process's stack from its start (kind 4) and go to the file in one write when it is validated
// (kind 5); a cancellation or a failed validation drops them. The cache writer makes the journal
// durable before each write of the data file, whose head then names the last operation it holds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "server/index/JournalFile.h"

// Opens the journal at the file spec, creating it when it does not exist (first and last
// operation number the current one); a null file spec stops journaling. 0 or the file error.
// Opening an existing journal cuts a record that a crash left unfinished and closes, with a cancel
// mark, a transaction left open. The shell records the journal in use in the data file; when it
// cannot, journaling stops and its error is the answer.
int16_t OpenJournal(const TbFileSpec* spec);
void CloseJournal();
bool JournalIsOn();
bool JournalIsBusy();       // writing or switching files
bool JournalIsSwitching();  // the file is being switched, or a hold keeps the caller's changes back
// A server-wide hold a plug-in sets and clears around work on the journal's file: the other
// processes' data changes wait as while the file is switched. The holder's own changes go on, and
// a hold ends with its process, so that a plug-in that forgets the release stops nothing for good.
void SetJournalHold(bool on);

// Logs one operation (kinds 1 to 6): the table and record number of a record operation and its
// data (the packed record of kinds 1 and 3); the transaction marks carry the process number as
// two big-endian bytes. 0, or the file error (the journal then stops at its last whole record and
// refuses every later change until a journal is opened again).
int16_t JournalWrite(uint8_t kind, int16_t table, int32_t record, const void* data, int32_t length);
// Writes the current process's pending actions (its transaction's, once validated) in one write,
// or drops them (a failed validation); 0 or the file error.
int16_t JournalFlushProcessActions(bool drop);
// The end of a data operation: the header is brought up to date.
void JournalEndOfOperation();
void JournalDropProcess(int16_t process);
// Makes what was written durable (before the data file names it as contained); 0 or the error.
int16_t FlushJournal();
// Makes the records written since the last call durable, before the server answers for them: one
// fdatasync covers every process's records written meanwhile, and none is made when nothing was
// written. 0, or, when the calling process changed data since its last call, the error that keeps
// the change from the disk: the journal's (it then stops), or without a journal the cache writer's
// last one.
int16_t SyncJournalWrites();

// The number of the last operation written (the engine's current operation number); the data file
// sets it at its opening from the last operation it contains.
int64_t JournalCurrentOperation();
void SetJournalCurrentOperation(int64_t operation);

// A backup's cut: the journal's records so far stay under `setAside` (a second name of the same
// file), and journaling goes on in a fresh file under the journal's name, numbered from the
// current operation, its sequence number one more. The journal's name holds a whole journal at
// every moment. 0 (also without a journal) or the file error, the journal then unchanged.
int16_t SwitchJournalFile(const std::string& setAside);
// Undoes a cut whose backup failed: the records written since are appended to the file set aside,
// which takes the journal's name back. 0 or the file error.
int16_t RejoinJournalFile(const std::string& setAside);

struct JournalState {
  bool inUse = false;
  std::string path;
  int64_t currentOperation = 0;
  int32_t sequence = 0;
};
JournalState CurrentJournalState();
