// TransactionFile: where a process's transaction keeps record copies that memory cannot hold: a
// temporary file "$<process>$.trs" (TemporaryFiles) of copies, each a 32-bit length and that many
// bytes of the record, at even offsets. One transaction file is open in the server at a time.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// 0 or the file error; creates the calling process's file on first use.
int16_t OpenTransactionFile();
// Appends a packed record; answers its offset, or -1.
int32_t WriteTransactionCopy(const void* packed, int32_t length);
// A copy read back into a new block of the record cache's form (its place word holds the offset).
TbHandle ReadTransactionCopy(int32_t offset);
void DeleteTransactionFile(int16_t process);
