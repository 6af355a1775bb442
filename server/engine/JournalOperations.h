// JournalOperations: the engine's side of integrating a journal: applying its operations to the
// open data file. An operation states what a record became (its contents, or deleted), so applying
// one again, or over a file that already holds it, leaves the same record: the replay of a journal
// after a crash may start over a file that holds part of what it lists. The operations of a
// transaction apply only when the journal holds its validation.
#pragma once

#include <cstdint>
#include <string>

#include "server/index/JournalFile.h"

// Whether a journal is being applied (records are then stored without unique checks, deletion
// control or triggers: their effects are in the journal themselves).
bool IntegratingJournal();

// Applies one record operation (kinds 1 to 3; the others are nothing to apply); 0 when applied.
int16_t ApplyJournalOperation(const JournalRecordHead& head, const uint8_t* data, int32_t length);

// A journal record the replay refuses: where it begins, the operation it carries, and why.
struct JournalFault {
  int64_t offset = 0;
  int64_t operation = 0;
  std::string reason;
};

// Checks every record of the journal at `path` up to operation `last` (0: to its end) before
// anything of it is applied, with the checks its layout allows: each record whole with the head's
// signature and a known kind (only the last may be cut short, by a crash); a transaction mark
// carrying its own process number; a record operation naming a table of the open data file and a
// record number below the table's slots and the records the journal created before it; the
// contents of a save that read as a record of its table. True when every record passes; otherwise
// the first that fails is in `fault`.
bool CheckJournalOperations(const std::string& path, int64_t last, JournalFault* fault);

// Applies the operations of the journal at `path` numbered after the data file's last operation,
// up to `last` (0: to the journal's end), writing the cache after each 100,000 operations or
// 10,485,760 bytes. The journal must not be open meanwhile (nothing applied is journaled again).
// The journal is checked first (CheckJournalOperations): one that fails is refused whole, and the
// data file is left as it was. 0; the journal's read error; or 220 when a record fails the check
// (`fault`, when given, says which) or an operation could not be applied.
int16_t ReplayJournalOperations(const std::string& path, int64_t last, JournalFault* fault = nullptr);
