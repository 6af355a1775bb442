// ClientSubrecords: the subrecords of one subtable field of a record the client has not loaded,
// fetched from the server as it stores them, as a chain of subrecord buffers of the subtable.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The first subrecord of the chain (null for none); each links to the next as the record form
// links a field's subrecords. The caller releases them. *error: 0, or why there are none.
TbHandle ClientFetchSubrecords(int16_t table, int32_t record, int16_t field, int16_t* error);
// A chain of such subrecords given back.
void DisposeSubrecordChain(TbHandle subtable, TbHandle first);
