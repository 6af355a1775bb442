// HandleStreams: a handle kept in a record stream (breakpoint conditions, catch expressions): a
// 32-bit size and the bytes. A tokenised line read from a stream of the other byte order is put
// into this machine's order, its head and every token.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VStreamVIT;

// The size (0 for none) and the bytes.
int32_t WriteHandleToStream(VStreamVIT& stream, TbHandle handle);
// A new handle the caller owns (null for size 0); -108 when it cannot be allocated, the stream's
// error when it ends first. A line from a swapped stream that does not convert is refused (-1).
int32_t ReadHandleFromStream(VStreamVIT& stream, TbHandle* handle);
// A tokenised line's head and tokens in place, to (kSwapToHost) or from this machine's order;
// false when the bytes are not a whole line.
bool SwapCodeLine(uint8_t direction, void* line, int32_t size);
