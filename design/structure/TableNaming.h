// TableNaming: the rules every place that names a table shares: a name not taken by another visible
// table and one the language reads as a name; the rename of a table under the structure head's lock.
#pragma once

#include <cstdint>

// True when the name (length-prefixed) may be given to the table (0: a new one); a refusal is shown.
bool CheckTableName(const unsigned char* name, int16_t table);
// The table renamed (trimmed, cut to 31 characters) in the table names; false when refused.
bool RenameTable(int16_t table, const unsigned char* name);
// The name (at most 31 characters) written into the table names under the head's lock, unchecked: the
// trash's names in parentheses go this way.
bool StoreTableName(int16_t table, const unsigned char* name);
