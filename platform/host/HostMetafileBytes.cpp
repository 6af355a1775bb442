/*
 * Appends and patches little-endian fields on the writing side; on the reading side tests the
 * bounds before touching a byte. A failure stays marked, so a caller may read several fields and
 * ask once.
 */
#include "platform/host/HostMetafileBytes.h"

#include <cstring>

void HostBytesOut::Bytes(const void* data, size_t size) {
  if (!size) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  fBytes.insert(fBytes.end(), bytes, bytes + size);
}

void HostBytesOut::PadTo(size_t multiple) {
  while (fBytes.size() % multiple) fBytes.push_back(0);
}

void HostBytesOut::PatchU16(size_t at, uint16_t v) {
  if (at + 2 > fBytes.size()) return;
  fBytes[at] = uint8_t(v);
  fBytes[at + 1] = uint8_t(v >> 8);
}

void HostBytesOut::PatchU32(size_t at, uint32_t v) {
  PatchU16(at, uint16_t(v));
  PatchU16(at + 2, uint16_t(v >> 16));
}

uint8_t HostBytesIn::U8(size_t at) {
  if (!Has(at, 1)) {
    fFailed = true;
    return 0;
  }
  return fData[at];
}

uint16_t HostBytesIn::U16(size_t at) {
  if (!Has(at, 2)) {
    fFailed = true;
    return 0;
  }
  return uint16_t(fData[at] | (fData[at + 1] << 8));
}

uint32_t HostBytesIn::U32(size_t at) {
  // Tested as a whole before the halves are read, so a field cut in two reads as zero, not as its
  // lower half.
  if (!Has(at, 4)) {
    fFailed = true;
    return 0;
  }
  return uint32_t(U16(at)) | (uint32_t(U16(at + 2)) << 16);
}

float HostBytesIn::F32(size_t at) {
  uint32_t bits = U32(at);
  float v;
  // Copying the bytes reinterprets them as a float without breaking the aliasing rules.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

const uint8_t* HostBytesIn::Span(size_t at, size_t count) {
  if (!Has(at, count)) {
    fFailed = true;
    return nullptr;
  }
  return fData + at;
}
