// RecordDeletion: deleting one record: its keys leave the indexes, its number goes back on the
// table's free chain and its blocks are freed, or, inside a transaction, the transaction marks it
// deleted. The deletion control of relations belongs to the relations' own code; the table's
// trigger for deletion runs through the language.
#pragma once

#include <cstdint>

bool DeleteRecord(int16_t table, int32_t record, bool reportLocked, bool checkCycle);
