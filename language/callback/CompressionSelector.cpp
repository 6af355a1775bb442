/*
 * Passes one block of bytes to one of four coder routines, picked by direction and coder, and
 * returns the outcome in the same parameter block.
 */
#include "language/callback/CompressionSelector.h"

#include "toolbox/values/CallBackCodes.h"
#include "language/commands/ChunkCoderLZ3a.h"
#include "language/commands/ChunkCoderLZSS.h"
#include "language/commands/CommandLibraryCodes.h"

void CompressBlockSelector(EngineBlock& block) {
  const auto* source = reinterpret_cast<const uint8_t*>(block.first);
  auto* destination = reinterpret_cast<uint8_t*>(block.second);
  auto length = int32_t(block.fourth);
  auto room = int32_t(block.fifth);
  // Only the low byte of handle is compared.
  bool fast = uint8_t(block.handle) == kEngineCoderFast;
  int32_t produced = 0;
  if (block.flag == 1)
    produced = fast ? CompressChunkLZ3a(source, length, destination, room)
                    : CompressChunkLZSS(source, length, destination, room);
  else
    produced = fast ? ExpandChunkLZ3a(source, length, destination, room)
                    : ExpandChunkLZSS(source, length, destination, room);
  if (produced == kCoderNoMemory) block.error = kCallBackNoMemory;
  // Replaces the room read above. Any result of zero or below becomes length 0, and only a memory
  // shortage also sets the error.
  block.fifth = produced > 0 ? produced : 0;
}
