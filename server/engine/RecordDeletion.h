// RecordDeletion: deleting records. The table's trigger for deletion runs first, then the deletion
// control of the relations that point at the table (refused while related records exist, or the
// related records deleted too, inside one transaction so that a failed cascade deletes nothing);
// then the record's keys leave the indexes, its number goes back on the table's free chain and its
// blocks are freed, or, inside a transaction, the transaction marks it deleted.
#pragma once

#include <cstdint>

bool DeleteRecord(int16_t table, int32_t record, bool reportLocked, bool checkCycle);
// Deletes every record of the table's selection, from the last position to the first; answers how
// many could not be deleted because another process held them (they become "LockedSet").
int32_t DeleteSelection(int16_t table, bool reportLocked);
// Whether the structure switches the relations' deletion control on (its header's option).
bool DeletionControlOn();
// Appends a freed record address to the table's list (the secured deletion of the table).
void RememberFreedAddress(int32_t address, int16_t table);
