// DataFile: the data engine's part of the server's open, create and close sequences for the data
// file: the header (signature and byte order), the segments with their stamps and block sizes, the
// completion of a write of changes that a crash cut short (DataFileWrites), the table directory
// and the index table. The shell's sequences around them ask the user, convert older files and
// report the operation state.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "server/engine/DataFileWrites.h"

// Creates a new, empty data file (segment 1, block size 128) at the file spec; an existing
// file of that name is replaced. Then it is opened.
int16_t CreateNewDataFile(const TbFileSpec& spec);
// What the open found: the header's operation state (whether it refuses the open is the shell's
// decision), whether the open mark had to be set again, and whether a write of changes that a
// crash had cut short was completed from the flush journal.
struct DataFileOpening {
  uint8_t state = 0;
  bool openMarkFixed = false;
  bool writeCompleted = false;
  // A sealed flush journal found and not applied (it is overwritten by the next write).
  FlushJournalVerdict flushJournalLeft = FlushJournalVerdict::kNone;
  TbFileSpec problemFile{};  // on failure, the file it concerns (a segment, the flush journal)
};

// A read-only opening of a file whose last write was cut short: completing it would write.
constexpr int16_t kEngineWriteToComplete = -61;

// 0, or 3 (no data file, a format this system does not read, a segment without 128-byte blocks),
// -9950 (a segment's stamp), -9952 (segment 1's block size), -39 (a segment shorter than what it
// holds: cut short), -61 (read-only, with a write to complete), -108, or a file error.
int16_t OpenDataFile(const TbFileSpec& spec, bool readOnly, DataFileOpening* opening = nullptr);
bool DataFileIsOpen();
// Writes what changed and frees every in-memory structure of the data file.
int16_t CloseDataFile();
// Gives the tables that the structure has beyond the directory their entries.
int16_t SynchronizeTablesWithStructure();
