// xBackupLogCutter: the journal handled as a whole file: a journal cut back after an operation, a
// fresh journal started in the place of one that is set aside, and records appended with the
// header brought up to date after each. The cutter has no state: it works on the file it is given,
// which no one else writes meanwhile.
#pragma once

#include <cstdint>
#include <string>

#include "server/index/JournalFile.h"
#include "toolbox/values/VObject.h"

class xBackupLogCutter : public VObject {
 public:
  // Cuts the journal after `operation`: the file ends there, its header counts the records left and
  // names that operation as its last. 0, or the code of the first step that failed.
  static int16_t CutJournalAt(const std::string& path, int64_t operation);
  // The journal moves to `newName` (none: its own name with ".old", deleted once done) and a fresh
  // one takes its path, numbered from `currentOperation`; its sequence one more than the old one's
  // with a new name, else 1. 0 also when there is no journal; the old journal comes back on a failure.
  static int16_t StartNewJournal(const std::string& path, const std::string& newName, int64_t currentOperation);
  // Appends the record to the journal open on `fd` whose header `header` holds, and writes the
  // header at offset 0: one record more, the last record where the file ended, `currentOperation`
  // as the last operation. 0 or -36.
  static int16_t AppendJournalRecord(int fd, JournalHeader* header, const JournalRecordHead& head, const uint8_t* data,
                                     int64_t currentOperation);
  // A cancel mark closing `transaction` (kind 6, the transaction in its first value and its two bytes
  // of data), time-stamped now: what closes a transaction the journal left open.
  static int16_t AppendCancelMark(int fd, JournalHeader* header, int16_t transaction, int64_t currentOperation);
};
