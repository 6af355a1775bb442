// RelationLinks: how a table's records point at another table's: the first field whose relation
// leads there, with the other table's key field it names. Subforms find their rows by it, on the
// screen and when printed.
#pragma once

#include <cstdint>

// The link field of table towards other, and other's key field; 0 when there is none.
int16_t LinkFieldTo(int16_t table, int16_t other, int16_t* keyField);
