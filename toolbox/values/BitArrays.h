// BitArrays: counting, finding and listing the set bits of bit arrays, and the free-run searches
// over the 4096-bit allocation pages of the data file. Bit i is bit (i mod 8) of byte i / 8,
// counting from the least significant bit; a set bit of a page is a used unit.
#pragma once

#include <cstdint>

constexpr int32_t kAllocationPageBits = 4096;

int32_t CountSetBits(const void* bits, int32_t bitCount);

// The first set bit with start <= number < end, -1 when none.
int32_t FindNextSetBit(const void* bits, int32_t start, int32_t end);

// Writes the numbers of the set bits among the first bitCount in ascending order; answers how many.
int32_t ListSetBits(const void* bits, int32_t* numbers, int32_t bitCount);

// The number of the n-th set bit (from 0); the caller knows that there are more than n.
int32_t NthSetBit(const void* bits, int32_t n);

// The number of the next bit a walk of ContinueSetBits examines, shared by all walks: the caller
// starts a walk by setting it.
extern int32_t& SetBitWalkNumber;

// Goes on from the byte at *cursor and the bit *bitPosition within it (8: that byte is done) until
// wanted set-bit numbers are written; leaves the cursor, the bit position and the number there.
void ContinueSetBits(const uint8_t** cursor, int16_t* bitPosition, int32_t* numbers, int32_t wanted);

// The longest run of clear bits of a page, 0 to 4096.
int16_t LongestClearRun(const void* page);

// Looks for a run of at least wanted clear bits. *runLength carries in the clear bits that ended
// the previous page and comes out as the length of the run found (or of the run open at the end of
// the page). Answers the run's first bit, or -1 when the run began in an earlier page.
int32_t FindClearRun(const void* page, int32_t* runLength, int32_t wanted);
