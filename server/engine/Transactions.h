// Transactions: a process's record work held back until it is validated (applied to the data file
// at once) or cancelled (dropped). Meanwhile new and changed records wait in the process's
// per-table maps (or its transaction file), new records carry numbers from 18,000,000 up, and no
// other process sees any of it. A validation first checks every record (the copies can be read,
// the changed records are still the transaction's, unique values, room), writes nothing when one
// fails, and then applies all of them as one step; a failure while applying undoes what was applied.
#pragma once

#include <cstdint>

void EngineStartTransaction(bool exclusive);
// 0, or the first record error (the pending error takes it, or 9444 when records failed without
// one; the process's OK flag is false).
int16_t EngineValidateTransaction(bool keepCurrentRecords);
void EngineCancelTransaction();
void PushCurrentRecords(bool withData);
void PopCurrentRecords(bool withData);
void FreeTransactionData();
// The records of a table that import and export work with: inside a transaction with those
// created in it.
int32_t TransactionAwareRecordCount(int16_t table);
int16_t ExclusiveTransactionOwner();
