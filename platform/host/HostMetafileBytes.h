// HostMetafileBytes: little-endian bytes as the metafile formats store them, written and read field
// by field. The reader never reads outside its bytes: a field that does not fit reads as zero and
// marks the reader failed, so a damaged record can only be skipped, never overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class HostBytesOut {
 public:
  void U8(uint8_t v) { fBytes.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void I16(int32_t v) { U16(uint16_t(int16_t(v))); }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void Bytes(const void* data, size_t size);
  void Zeros(size_t count) { fBytes.resize(fBytes.size() + count, 0); }
  void PadTo(size_t multiple);  // zeros up to the next multiple of the size
  void PatchU16(size_t at, uint16_t v);
  void PatchU32(size_t at, uint32_t v);

  size_t Size() const { return fBytes.size(); }
  std::vector<uint8_t>& Vector() { return fBytes; }
  const std::vector<uint8_t>& Vector() const { return fBytes; }

 private:
  std::vector<uint8_t> fBytes;
};

class HostBytesIn {
 public:
  HostBytesIn(const uint8_t* data, size_t size) : fData(data), fSize(size) {}

  uint8_t U8(size_t at);
  uint16_t U16(size_t at);
  uint32_t U32(size_t at);
  int16_t I16(size_t at) { return int16_t(U16(at)); }
  int32_t I32(size_t at) { return int32_t(U32(at)); }
  float F32(size_t at);
  // The bytes [at, at + count) when they lie inside, else null (and the reader failed).
  const uint8_t* Span(size_t at, size_t count);
  bool Has(size_t at, size_t count) const { return at <= fSize && count <= fSize - at; }

  size_t Size() const { return fSize; }
  const uint8_t* Data() const { return fData; }
  bool Failed() const { return fFailed; }

 private:
  const uint8_t* fData;
  size_t fSize;
  bool fFailed = false;
};
