// DataChangeMark: the engine's data-change mark, which a process that journals its changes holds
// for the time of a data operation (the journal gives it back), and the wait while the journal is
// being switched to another file.
#pragma once

void TakeDataChangeMark();
void GiveBackDataChangeMark();
// Waits in steps of 10 ticks while another process switches the journal, unless inside or ending
// a transaction.
void WaitWhileJournalSwitches();
