// EngineProcess: what the engine keeps per language process: for every table its current
// selection and record (TableSelectionState), the transaction state, the pending engine error and
// the process's named selections and sets. The array of the current process is found from the
// running process's number, so that every process switch changes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/system/ProcessTable.h"

struct NamedSelection;

// One per table and per process (stored field order; the record state of the current record next).
struct TableSelectionState {
  TbHandle selection = nullptr;  // array, bitmap or page directory, after the flags below
  uint8_t paged = 0;
  uint8_t bitmap = 0;
  int16_t fileVolume = 0;        // where the paged selection's file lies
  int32_t fileFolder = 0;
  int32_t leadingFullBits = -1;
  int32_t currentRecord = -1;    // -1 none, -3 new, not saved
  TbHandle recordData = nullptr; // the current record's contents
  uint8_t loaded = 0;
  uint8_t readOnly = 0;          // could not be locked, or the table is read-only for the process
  uint8_t tableReadOnly = 0;
  uint8_t newRecord = 0;
  uint8_t deleted = 0;           // found deleted when loaded
  int32_t recordAddress = -1;    // as last stored or read
  int32_t modificationStamp = 0;
  int32_t recordStateCounter = 0;
  int32_t selectionCount = 0;
  int32_t position = 0;
  uint8_t resizing = 0;
  int32_t changeCounter = 0;
  int32_t transactionCreated = 0;  // records created in the transaction: 18,000,000 + n
  int32_t transactionCounter = 0;  // the second per-table counter of the transaction
  TbHandle savedStates = nullptr;  // the transaction's push and pop of current records
  int16_t savedDepth = 0;
  int16_t sortCriteriaCount = 0;
  TbHandle sortCriteria = nullptr;
  uint8_t sortUsed = 0;
  uint8_t directReading = 1;          // records may be read straight from the data file in bulk
  TbHandle changedRecords = nullptr;  // the transaction's maps, three levels of 256
  TbHandle newRecords = nullptr;
  TbHandle previousData = nullptr;    // the contents before the changes, for the index updates
  int32_t storedLength = 0;           // the packed length as last stored
  uint8_t changed = 0;
  uint8_t sequenceTaken = 0;
  int32_t lockCount = 0;              // records of the table this process locks
  // Where the last look-up of a bitmap selection ended, so that walking it in order stays linear.
  int32_t bitmapCursorPosition = -1;
  int32_t bitmapCursorRecord = -1;
};

// The tree of an index's key changes inside a transaction (its pages in indexPages).
struct TransactionIndexTree {
  int32_t root = -1;
  int32_t pages = 0;
};

struct TransactionState {
  uint8_t inTransaction = 0;
  uint8_t ending = 0;                 // validating or cancelling
  int32_t fileState = -1;             // -1 no transaction file, 0 created
  TbHandle tableCounters = nullptr;   // 12 bytes per table
  std::vector<TbHandle> indexPages;   // per index the two-level map of changed pages (or null)
  std::vector<TransactionIndexTree> indexTrees;  // index i at i - 1
  int32_t writeSectionMark = -1;
  int16_t fileVolume = 0;
  int32_t fileFolder = 0;
  int64_t heldBytes = 0;              // what the transaction's records will take when validated
  int16_t exclusiveDepth = 0;
};

// How the process's next queries deliver: destination 0 the current selection, 1 a set, 2 a named
// selection, 3 only the count; the name of the set or named selection; a record limit (0 none);
// whether matching records are locked, and how long a locked one is waited for (ticks).
struct QueryOptions {
  int16_t destination = 0;
  unsigned char name[81] = {};
  int32_t limit = 0;
  bool lockMode = false;
  int32_t lockTimeout = 0;
  int32_t indexScanLimit = 0;  // kept for the process as its command sets it
};

// An entry of the process's trigger stack: the record, table and event of a running trigger.
struct TriggerFrame {
  int32_t record;
  int16_t table;
  int16_t event;
};
static_assert(sizeof(TriggerFrame) == 8);

struct EngineProcess {
  int16_t number = 0;
  std::vector<TableSelectionState> tables;  // table t at t - 1
  TransactionState transaction;
  int16_t pendingError = 0;
  bool errorDisplay = true;
  bool reportRunning = false;
  bool interrupted = false;
  int16_t dataChangeMarks = 0;
  std::vector<NamedSelection*> namedSelections;  // newest first
  std::vector<TbHandle> sets;                    // newest first
  std::vector<TbHandle> transactionSets;
  TbHandle workArea = nullptr;
  uint8_t tableMask[32] = {};
  int16_t currentIndex = 0;                      // the index the process works on (damage register)
  uint8_t deletingTables[32] = {};               // tables being deleted from in the running chain
  bool okFlag = true;                            // the language's OK, set by the transaction's end
  QueryOptions queryOptions;
  std::vector<TriggerFrame> triggerStack;
  size_t triggerHighWater = 0;
  int16_t triggerEvent = 0;                      // the event of the running trigger, for the language
  int32_t pendingTriggerResult = 0;              // a refusal, kept until the operation that ran it ends
  int16_t dataOperationDepth = 0;                // saves and deletions running (they nest through triggers)
  // The process's automatic relation switches: every many-to-one (one-to-many) relation of the
  // structure is followed as an automatic one while it is set.
  uint8_t manyToOneAutomatic = 0;
  uint8_t oneToManyAutomatic = 0;
};

// Raised while the engine is inside a record operation that other code of the same process may
// interrupt (a deletion run for the call-back); the call-back refuses record work meanwhile.
extern int16_t& EngineBusyCount;

// The last process asked for, kept because most calls come from the same process in a row.
extern int16_t& gLastEngineProcessNumber;
extern EngineProcess*& gLastEngineProcess;
EngineProcess& FindCurrentEngineProcess();
inline EngineProcess& CurrentEngineProcess() {
  return CurrentProcessNumber() == gLastEngineProcessNumber ? *gLastEngineProcess : FindCurrentEngineProcess();
}
EngineProcess* EngineProcessOf(int16_t process);  // null when the process has no engine state
int16_t CurrentEngineProcessNumber();
// The current process's state of a table, null outside 1 .. the number of tables.
TableSelectionState* TableState(int16_t table);
// Every process's tables grow to the count (new tables start empty).
void ExtendProcessTables(int32_t tableCount);
// Frees what a process kept and forgets it (its end, or the database's close for every process).
void ReleaseEngineProcess(int16_t process);
void ReleaseAllEngineProcesses();
void ForgetLastEngineProcess();  // after a process's state was released
template <typename Visit>
void ForEachEngineProcess(Visit visit);

bool InTransaction();       // the calling process
bool EndingTransaction();   // validating or cancelling
void SetPendingEngineError(int16_t code);
int16_t PendingEngineError();

// Implementation of the template above.
std::vector<std::unique_ptr<EngineProcess>>& EngineProcessTable();
template <typename Visit>
void ForEachEngineProcess(Visit visit) {
  for (auto& p : EngineProcessTable())
    if (p) visit(*p);
}
