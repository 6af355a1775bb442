// PseudoResFormat: field-by-field copies between the records and their bytes, and the new file.
#include "toolbox/streams/PseudoResFormat.h"

#include <cstring>

#include "toolbox/streams/FileCodes.h"

namespace {

// Turns pseudo-resource records into bytes and back, and lays out a new, empty file in a buffer.
// Put and Take copy one field through memcpy, so the buffer needs no alignment, and move the
// caller's pointer past it. The order of calls in a routine is therefore the layout itself, and
// each encoder must name its fields in the same order as its decoder.
template <typename T>
void Put(uint8_t*& at, T value) {
  std::memcpy(at, &value, sizeof value);
  at += sizeof value;
}

template <typename T>
void Take(const uint8_t*& at, T* value) {
  std::memcpy(value, at, sizeof *value);
  at += sizeof *value;
}

// Marks units [first, end) in use in a bitmap block: bit (u mod 8) of byte (u div 8).
void MarkUnits(uint8_t* bitmap, int32_t first, int32_t end) {
  for (int32_t u = first; u < end; ++u) bitmap[u / 8] = uint8_t(bitmap[u / 8] | (1u << (u % 8)));
}

}  // namespace

// The pointer is a copy, so the caller's own does not advance; 36 bytes are written.
void EncodePseudoResHeader(const PseudoResFileHeader& header, uint8_t* bytes) {
  Put(bytes, header.signature);
  Put(bytes, header.allocationEnd);
  Put(bytes, header.mapPosition);
  Put(bytes, header.regionTablePosition);
  Put(bytes, header.mapLength);
  Put(bytes, header.flags);
  Put(bytes, header.magic);
  std::memcpy(bytes, header.zero, sizeof header.zero);
}

void DecodePseudoResHeader(const uint8_t* bytes, PseudoResFileHeader* header) {
  Take(bytes, &header->signature);
  Take(bytes, &header->allocationEnd);
  Take(bytes, &header->mapPosition);
  Take(bytes, &header->regionTablePosition);
  Take(bytes, &header->mapLength);
  Take(bytes, &header->flags);
  Take(bytes, &header->magic);
  std::memcpy(header->zero, bytes, sizeof header->zero);
}

void EncodePseudoResEntry(const PseudoResMapEntry& entry, uint8_t* bytes) {
  Put(bytes, entry.blockSlot);
  Put(bytes, entry.position);
  Put(bytes, entry.length);
  Put(bytes, entry.attributes);
  Put(bytes, entry.id);
  Put(bytes, entry.stamp);
}

void DecodePseudoResEntry(const uint8_t* bytes, PseudoResMapEntry* entry) {
  Take(bytes, &entry->blockSlot);
  Take(bytes, &entry->position);
  Take(bytes, &entry->length);
  Take(bytes, &entry->attributes);
  Take(bytes, &entry->id);
  Take(bytes, &entry->stamp);
}

// Reads just 16 bytes. The stamp is set to 0, which differs from kPseudoResUnknownStamp.
void DecodePseudoResOldEntry(const uint8_t* bytes, PseudoResMapEntry* entry) {
  Take(bytes, &entry->blockSlot);
  Take(bytes, &entry->position);
  Take(bytes, &entry->length);
  Take(bytes, &entry->attributes);
  Take(bytes, &entry->id);
  entry->stamp = 0;
}

void EncodePseudoResDataHead(const PseudoResDataHead& head, uint8_t* bytes) {
  Put(bytes, head.mark);
  Put(bytes, head.type);
  Put(bytes, head.id);
}

// The signature must already be in host order, as a byte-swapped one falls outside the range.
bool IsPseudoResVersion(TbTypeCode signature) {
  return signature >= kPseudoResVersionFirst && signature <= kPseudoResVersionComponent;
}

void BuildNewPseudoResFile(uint8_t* bytes) {
  // Everything not written below relies on these zeros, including the region table entries after
  // the first.
  std::memset(bytes, 0, kPseudoResNewFileSize);
  PseudoResFileHeader header{};
  header.signature = kPseudoResVersionCurrent;
  header.allocationEnd = kPseudoResNewFileSize;
  header.mapPosition = kPseudoResNewMapStart;
  header.regionTablePosition = kPseudoResRegionTableStart;
  header.mapLength = 2;  // the type-list count alone
  header.flags = 0;
  header.magic = kPseudoResMagic;
  EncodePseudoResHeader(header, bytes);

  const int32_t firstBitmap = kPseudoResFirstBitmap;
  std::memcpy(bytes + kPseudoResRegionTableStart, &firstBitmap, sizeof firstBitmap);
  // 5,696 / 64 gives 89 units, covering header, table, bitmap and map room: bytes 0 to 10 become
  // 0xFF and byte 11 becomes 0x01.
  MarkUnits(bytes + kPseudoResFirstBitmap, 0, kPseudoResNewFileSize / kPseudoResUnitSize);
  // The map: a type-list count of 0, already there among the zeros.
}
