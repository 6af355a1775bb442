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

// Applies the operations of the journal at `path` numbered after the data file's last operation,
// up to `last` (0: to the journal's end), writing the cache after each 100,000 operations or
// 10,485,760 bytes. The journal must not be open meanwhile (nothing applied is journaled again).
// 0; the journal's read error; or 220 when an operation could not be applied.
int16_t ReplayJournalOperations(const std::string& path, int64_t last);
