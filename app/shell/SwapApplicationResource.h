// SwapApplicationResource: the byte order of the application's own resource types, each by the
// numbered byte-order template of its records; 'CUST' is a list of such records and 'SYNT' has a
// layout of its own. The conversion by type calls it for the types it leaves to the application.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// direction: 1 into host order, 0 out of it. Types it does not know are left as they are; the
// answer is 1 for a known type, 0 otherwise. Nothing beyond size bytes is touched.
int32_t SwapApplicationResource(uint8_t direction, TbTypeCode type, int32_t size, void* data);
