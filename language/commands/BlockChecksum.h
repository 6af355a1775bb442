// BlockChecksum: the checksum that guards each chunk of a compressed blob: whole big-endian words,
// then the last bytes, each folded in by exclusive-or and a left rotation by one bit.
#pragma once

#include <cstdint>

uint32_t ComputeBlockChecksum(uint32_t seed, const uint8_t* bytes, int32_t length);
