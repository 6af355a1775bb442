// ClientRelatedSelections: the client's road of the selections the server relates. The request goes
// to the server, which changes the selection of the client's process there while the client follows
// its work with a progress display (which the user may stop); the changed table's state here then
// takes the selection size, record count and change counter the server gives after it (the record
// numbers kept from its old selection dropped), and starts at its first record, or at none when the
// selection is empty.
#pragma once

#include <cstdint>

// 0, or the request's error (the table's state left as it was; kOperationStopped when the user
// stopped the server's work).
int16_t ClientSelectionChange(int16_t code, const void* data, int32_t size, int16_t changed);
