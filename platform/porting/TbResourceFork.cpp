// TbResourceFork: reading and writing the classic resource-fork layout, field by field.
#include "platform/porting/TbResourceFork.h"

#include <map>

#include "platform/porting/TbErrors.h"

namespace {

// Converts between the bytes of a resource fork and the TbFork structures. A reader calls
// TbReadForkHeader first, passes the lengths it checked to TbReadForkMap, and checks each
// resource's own length with TbReadForkDataLength once its length word is read.
// TbBuildResourceFork goes the other way: it works out every offset and limit first, then
// allocates the image and fills it. The byte helpers make the result independent of the host's
// byte order and alignment, and no state is kept between calls.
uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

uint32_t Get24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }

uint32_t Get32(const uint8_t* p) {
  // The casts come before the shifts: a plain byte would be promoted to int, and a top byte of
  // 0x80 or more would reach the sign bit.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

void Put24(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 16);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v);
}

void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// A stored count less one: 0xFFFF stands for none.
uint32_t CountOf(uint16_t stored) { return (uint32_t(stored) + 1) & 0xFFFF; }

}  // namespace

void TbWriteForkHeader(uint8_t* bytes, const TbForkHeader& header) {
  Put32(bytes, header.dataOffset);
  Put32(bytes + 4, header.mapOffset);
  Put32(bytes + 8, header.dataLength);
  Put32(bytes + 12, header.mapLength);
}

TbOSErr TbReadForkHeader(const uint8_t* bytes, uint64_t fileSize, TbForkHeader* header) {
  if (fileSize < kTbForkHeaderSize) return kTbMapReadErr;
  TbForkHeader h;
  h.dataOffset = Get32(bytes);
  h.mapOffset = Get32(bytes + 4);
  h.dataLength = Get32(bytes + 8);
  h.mapLength = Get32(bytes + 12);
  // Added in 64 bits, because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would become 0x10 and
  // pass.
  if (uint64_t(h.dataOffset) + h.dataLength > fileSize) return kTbMapReadErr;
  if (uint64_t(h.mapOffset) + h.mapLength > fileSize) return kTbMapReadErr;
  // The smallest map is its 28-byte header and the 2-byte type count, 30 bytes in all.
  if (h.mapLength < kTbForkMapHeaderSize + 2) return kTbMapReadErr;
  *header = h;
  return kTbNoErr;
}

// Builds the answer in a local and moves it out at the end, so on an error result is unchanged.
TbOSErr TbReadForkMap(const uint8_t* map, uint32_t mapLength, uint32_t dataLength, TbForkMap* result) {
  if (mapLength < kTbForkMapHeaderSize + 2) return kTbMapReadErr;
  const uint32_t typeList = Get16(map + 24);
  const uint32_t nameList = Get16(map + 26);
  if (typeList < kTbForkMapHeaderSize || uint64_t(typeList) + 2 > mapLength) return kTbMapReadErr;
  if (nameList > mapLength) return kTbMapReadErr;
  const uint32_t typeCount = CountOf(Get16(map + typeList));
  // Checks the whole type list at once, so the loop below can read each type entry without a
  // further test.
  if (uint64_t(typeList) + 2 + uint64_t(typeCount) * kTbForkTypeEntrySize > mapLength) return kTbMapReadErr;

  TbForkMap out;
  out.fileAttributes = Get16(map + 22);
  for (uint32_t t = 0; t < typeCount; ++t) {
    const uint8_t* typeEntry = map + typeList + 2 + t * kTbForkTypeEntrySize;
    const TbTypeCode type = Get32(typeEntry);
    const uint32_t refCount = CountOf(Get16(typeEntry + 4));
    // Reference lists are located from the start of the type list, at its count word, not from the
    // start of the map.
    const uint64_t refList = uint64_t(typeList) + Get16(typeEntry + 6);
    if (refList + uint64_t(refCount) * kTbForkRefEntrySize > mapLength) return kTbMapReadErr;
    for (uint32_t r = 0; r < refCount; ++r) {
      const uint8_t* ref = map + refList + r * kTbForkRefEntrySize;
      TbForkEntry entry;
      entry.type = type;
      // Ids are signed: a stored 0xFFFF is -1.
      entry.id = int16_t(Get16(ref));
      entry.attributes = ref[4];
      entry.dataOffset = Get24(ref + 5);
      // Guarantees room for the length word alone. The length it holds is not known from the map
      // and is left to TbReadForkDataLength.
      if (uint64_t(entry.dataOffset) + 4 > dataLength) return kTbMapReadErr;
      const uint16_t nameOffset = Get16(ref + 2);
      if (nameOffset != kTbForkNoName) {
        const uint64_t at = uint64_t(nameList) + nameOffset;
        // The first test must come first, as it makes map[at] readable. With names at 100 and an
        // offset of 5, the length byte is at 105; a length of 3 needs a map of at least 109 bytes.
        if (at + 1 > mapLength || at + 1 + map[at] > mapLength) return kTbMapReadErr;
        entry.named = true;
        entry.name.assign(reinterpret_cast<const char*>(map + at + 1), map[at]);
      }
      out.entries.push_back(std::move(entry));
    }
  }
  *result = std::move(out);
  return kTbNoErr;
}

TbOSErr TbReadForkDataLength(const uint8_t* lengthWord, uint32_t dataOffset, uint32_t dataLength,
                             uint32_t* length) {
  if (uint64_t(dataOffset) + 4 > dataLength) return kTbMapReadErr;
  const uint32_t n = Get32(lengthWord);
  if (uint64_t(dataOffset) + 4 + n > dataLength) return kTbMapReadErr;
  *length = n;
  return kTbNoErr;
}

TbOSErr TbBuildResourceFork(const std::vector<TbForkResource>& resources, uint16_t fileAttributes,
                            std::vector<uint8_t>* image, std::vector<uint32_t>* dataOffsets) {
  // Data area, in the order given.
  std::vector<uint32_t> offsets(resources.size());
  uint64_t dataLength = 0;
  for (size_t i = 0; i < resources.size(); ++i) {
    // The limit applies to where a resource starts, so the last one may run past it.
    if (dataLength > kTbForkMaxDataOffset) return kTbAddResFailed;
    offsets[i] = uint32_t(dataLength);
    // Each resource takes its length word and its data, without padding: sizes 10 and 3 give
    // offsets 0 and 14 and a data length of 21.
    dataLength += 4 + uint64_t(resources[i].size);
  }
  if (kTbForkDataStart + dataLength > 0xFFFFFFFFull - 0x10000) return kTbAddResFailed;

  // Types in the order they first appear, each with its resources in the order given.
  std::vector<TbTypeCode> typeOrder;
  // The std::map iterates in order of type code, so typeOrder keeps the order of first appearance
  // separately.
  std::map<TbTypeCode, std::vector<size_t>> byType;
  for (size_t i = 0; i < resources.size(); ++i) {
    auto& list = byType[resources[i].type];
    if (list.empty()) typeOrder.push_back(resources[i].type);
    list.push_back(i);
  }
  if (typeOrder.size() > 0x10000) return kTbAddResFailed;

  const uint64_t typeListSize = 2 + uint64_t(typeOrder.size()) * kTbForkTypeEntrySize;
  const uint64_t refListsSize = uint64_t(resources.size()) * kTbForkRefEntrySize;
  const uint64_t nameListStart = kTbForkMapHeaderSize + typeListSize + refListsSize;
  // The name list's place is stored in 16 bits. Two resources of one type put it at 28 + 10 + 24 =
  // 62. Reference lists lie before it, so their offsets fit as well.
  if (nameListStart > 0xFFFF) return kTbAddResFailed;
  std::vector<uint8_t> names;
  std::vector<uint16_t> nameOffsets(resources.size(), kTbForkNoName);
  for (size_t i = 0; i < resources.size(); ++i) {
    if (!resources[i].named) continue;
    // An offset of 0xFFFF would read back as no name, so names must start below it; the length has
    // a single byte.
    if (names.size() >= kTbForkNoName || resources[i].name.size() > 255) return kTbAddResFailed;
    nameOffsets[i] = uint16_t(names.size());
    names.push_back(uint8_t(resources[i].name.size()));
    names.insert(names.end(), resources[i].name.begin(), resources[i].name.end());
  }
  const uint64_t mapLength = nameListStart + names.size();

  TbForkHeader header;
  header.dataOffset = kTbForkDataStart;
  header.dataLength = uint32_t(dataLength);
  header.mapOffset = uint32_t(kTbForkDataStart + dataLength);
  header.mapLength = uint32_t(mapLength);

  // Zero-filled, so the gap between header and data and the map and reference fields not set below
  // are 0.
  std::vector<uint8_t> out(size_t(header.mapOffset + mapLength), 0);
  TbWriteForkHeader(out.data(), header);
  for (size_t i = 0; i < resources.size(); ++i) {
    uint8_t* at = out.data() + kTbForkDataStart + offsets[i];
    Put32(at, resources[i].size);
    if (resources[i].size) std::copy(resources[i].data, resources[i].data + resources[i].size, at + 4);
  }

  uint8_t* map = out.data() + header.mapOffset;
  TbWriteForkHeader(map, header);
  Put16(map + 22, fileAttributes);
  Put16(map + 24, kTbForkMapHeaderSize);
  Put16(map + 26, uint32_t(nameListStart));
  uint8_t* typeList = map + kTbForkMapHeaderSize;
  // Counts are stored less one. Without types, 0 - 1 wraps and Put16 keeps 0xFFFF, which CountOf
  // turns back into 0.
  Put16(typeList, uint32_t(typeOrder.size()) - 1);
  // The first reference list follows the type entries. With two types it starts at 2 + 16 = 18; if
  // the first type has 3 resources, the second list starts at 18 + 36 = 54.
  uint32_t refOffset = uint32_t(typeListSize);
  for (size_t t = 0; t < typeOrder.size(); ++t) {
    const auto& members = byType[typeOrder[t]];
    uint8_t* typeEntry = typeList + 2 + t * kTbForkTypeEntrySize;
    Put32(typeEntry, typeOrder[t]);
    Put16(typeEntry + 4, uint32_t(members.size()) - 1);
    Put16(typeEntry + 6, refOffset);
    for (size_t r = 0; r < members.size(); ++r) {
      const size_t i = members[r];
      uint8_t* ref = typeList + refOffset + r * kTbForkRefEntrySize;
      Put16(ref, uint16_t(resources[i].id));
      Put16(ref + 2, nameOffsets[i]);
      ref[4] = resources[i].attributes;
      Put24(ref + 5, offsets[i]);
    }
    refOffset += uint32_t(members.size()) * kTbForkRefEntrySize;
  }
  std::copy(names.begin(), names.end(), map + nameListStart);

  *image = std::move(out);
  if (dataOffsets) *dataOffsets = std::move(offsets);
  return kTbNoErr;
}
