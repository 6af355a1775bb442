/*
 * Keeps one stretch of text in the data file, found through the address and length in the
 * in-memory header. Reading copies it into a new handle; writing queues the text for newly
 * allocated blocks, points the header at them and flushes both together.
 */
#include "server/engine/DatabasePreferences.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineCodes.h"
#include "server/index/CacheWriter.h"

// An absent text gives an empty handle; nullptr means failure. The caller owns the handle.
TbHandle ReadDatabasePreferences() {
  const DataFileHeader& header = DataFileHeaderInMemory();
  const int32_t length = header.preferencesAddress == kNoAddress || header.preferencesLength < 0 ? 0
                                                                                                 : header.preferencesLength;
  const SegmentInfo* segment = Segment(AddressSegment(header.preferencesAddress));
  // Summed in 64 bits so a damaged length cannot wrap. With end 1000 and offset 900, length 100
  // passes and 101 fails.
  if (length > 0 && (!segment || int64_t(AddressOffset(header.preferencesAddress)) + length > segment->end))
    return nullptr;
  TbHandle text = TbNewHandle(length);
  if (!text) return nullptr;
  if (length > 0 && ReadDataFileAt(*text, length, header.preferencesAddress, 0) != 0) {
    TbDisposeHandle(text);
    return nullptr;
  }
  return text;
}

int16_t WriteDatabasePreferences(const void* text, int32_t length) {
  if (length < 0) return kEngineAddressOutOfRange;
  DataFileHeader& header = DataFileHeaderInMemory();
  int32_t address = kNoAddress;
  if (length > 0) {
    // Allocated before the old blocks are freed, so the new text cannot overwrite the one the
    // header still names.
    address = AllocateDataBlocksOrAddSegment(length, kSystemRequest);
    if (address < 0) return kEngineDiskFull;
    if (int16_t err = QueueDataFileWrite(address, text, length)) {
      FreeDataBlocks(address, length);
      return err;
    }
  }
  if (header.preferencesAddress != kNoAddress && header.preferencesLength > 0)
    FreeDataBlocks(header.preferencesAddress, header.preferencesLength);
  // Length 0 stores kNoAddress, which reads back as empty.
  header.preferencesAddress = address;
  header.preferencesLength = length;
  ChangedParts().header = true;
  MarkDataChanged();
  return FlushCacheNow(true);
}
