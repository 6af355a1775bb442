// TbPackBits: the PackBits run-length coding of QuickDraw pictures. A flag byte n from 0 to 127
// is followed by n + 1 literal bytes; n from -127 to -1 by one byte repeated 1 - n times (-128 is
// skipped). Both calls advance the caller's pointers past what they read and wrote.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Packs count source bytes; the destination holds count + (count + 126) / 127 bytes at most.
void TbPackBits(TbPtr* source, TbPtr* destination, int16_t count);
// Unpacks until count destination bytes are written or the source ends at sourceEnd (when given).
void TbUnpackBits(TbPtr* source, TbPtr* destination, int16_t count, const char* sourceEnd = nullptr);
