// TableCreationSelector: a table made on the server from 66-byte field descriptions, as the plug-in
// selector and the import's new table both make one.
#pragma once

#include <cstdint>

// In a client: the table sent to the server (request 67) under the name (empty: the default name);
// then the structure loads it and the design lists are rebuilt. 0 and the new table's number, or
// the check's or the server's error.
int16_t CreateTableOnServer(const uint8_t* descriptions, int16_t count, const unsigned char name[32], int16_t* table);
