/*
 * Unpacks an index block into a vector of entries, limiting the stored count and each name's
 * length to what fits; a null or empty block gives an empty vector.
 */
#include "design/methods/PictureIndexEntries.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"

namespace {

constexpr int32_t kEntryBytes = 34, kNameBytes = 32;

}  // namespace

std::vector<PictureIndexEntry> PictureIndexEntries(TbHandle index) {
  std::vector<PictureIndexEntry> entries;
  const int32_t size = index && *index ? TbGetHandleSize(index) : 0;
  int16_t count = 0;
  if (size >= 2) std::memcpy(&count, *index, 2);
  // A block of 70 bytes has room for (70 - 2) / 34 = 2 entries, so a count of 5 becomes 2 and a
  // negative one 0.
  count = int16_t(std::clamp<int32_t>(count, 0, std::max(0, size - 2) / kEntryBytes));
  entries.resize(size_t(count));
  for (int16_t i = 0; i < count; ++i) {
    const char* at = *index + 2 + int32_t(i) * kEntryBytes;
    PictureIndexEntry& e = entries[size_t(i)];
    e.name[0] = uint8_t(std::min<int32_t>(uint8_t(at[0]), kNameBytes - 1));
    std::memcpy(e.name + 1, at + 1, e.name[0]);
    std::memcpy(&e.number, at + kNameBytes, 2);
  }
  return entries;
}
