// DataChangeMark: the engine's data-change mark, which a process that journals its changes holds
// for the time of a data operation (the journal gives it back), and the wait while the journal is
// being switched to another file.
#pragma once

void TakeDataChangeMark();
void GiveBackDataChangeMark();

// Holds the mark for the time of a scope, so that every way out of an operation gives it back.
class DataChangeMarkHolder {
 public:
  DataChangeMarkHolder() { TakeDataChangeMark(); }
  ~DataChangeMarkHolder() { GiveBackDataChangeMark(); }
  DataChangeMarkHolder(const DataChangeMarkHolder&) = delete;
  DataChangeMarkHolder& operator=(const DataChangeMarkHolder&) = delete;
};
// Waits in steps of 10 ticks while another process switches the journal, unless inside or ending
// a transaction.
void WaitWhileJournalSwitches();
