// PictOpcodes: how far the data of a PICT opcode reach, so that a walker can step from opcode to
// opcode without drawing. Version 2 pictures: 16-bit big-endian opcodes, each followed by its data
// and padded so that the next opcode starts at an even offset.
#pragma once

#include <cstdint>

class VStream;

// The bytes to skip from the stream's position (just after the opcode) to the next opcode; reads
// what the length depends on. -1 for an opcode it does not know, a failed read, or data whose
// length would not move the walk forward.
int32_t PictOpcodeDataLength(VStream& stream, uint16_t opcode);
