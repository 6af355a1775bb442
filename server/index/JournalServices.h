// JournalServices: the journal of data operations (".Q9L") as the data engine reaches it: whether it
// is on, its busy and switch marks (data changes wait while the file is being switched), the
// writing of one operation and of the process's pending actions, and the data-change mark given
// back at the end of an operation. The journal installs itself over these defaults when a database
// opens one; the defaults are those of a database without a journal: off, never busy.
#pragma once

#include <cstdint>

// Operation codes of the journal.
enum : int16_t {
  kJournalNewRecord = 1,
  kJournalDeletedRecord = 2,
  kJournalModifiedRecord = 3,
  kJournalStartTransaction = 4,
  kJournalValidateTransaction = 5,
  kJournalCancelTransaction = 6,
};

struct JournalServices {
  bool (*isOn)();
  bool (*isBusy)();       // writing or switching files
  bool (*isSwitching)();  // the file is being switched by another process
  // Logs one operation: table (0 for the transaction marks), record number, data.
  int16_t (*writeOperation)(int16_t operation, int16_t table, int32_t record, const void* data, int32_t length);
  // Writes the current process's pending actions, or drops them after a failed validation.
  void (*flushProcessActions)(bool drop);
  void (*releaseDataChangeMark)();
};

void InstallJournalServices(const JournalServices& services);
const JournalServices& GetJournalServices();
