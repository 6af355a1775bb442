// RecordEntryLoop: what an entry does when its context ended: a cancel drops the record (the delete
// action deletes it from a modifiable entry), an accept saves it and, for the accept-and-move
// actions, goes on with the next, previous, first or last record of the selection. A refused save
// keeps the entry open on the record as typed.
#pragma once

#include "app/dataentry/RecordEntryContext.h"

// Acts on the ended context; true when the entry is over, false when it goes on (a refused save, a
// move to another record, a delete refused in an entry that only displays).
bool FinishEntryStep(RecordEntryContext& context);

// The transaction data entry starts itself when a linked record is created and the database asks
// for automatic transactions: it belongs to the entry running then, validated when that entry's
// record is saved and cancelled when it is dropped, so that the linked record and the record that
// needed it are kept or lost together. An entry begun while one is pending keeps it for the entry
// around it; a transaction a method started is never ended here.
bool AutomaticTransactionsOn();
// Started when none is open; false when it could not be.
bool StartAutomaticTransaction();
bool AutomaticTransactionPending();
// Both forget the pending mark; 0 or the server's error (nothing to do answers 0).
int16_t EndChildTransaction(RecordEntryContext& context);
int16_t CancelChildTransaction(RecordEntryContext& context);
