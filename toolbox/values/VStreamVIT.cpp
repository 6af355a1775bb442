#include "toolbox/values/VStreamVIT.h"

namespace {
// The numbers are stored little-endian; a stream marked otherwise holds them swapped.
uint16_t FromStored(const uint8_t* b, bool swap) {
  uint16_t v = uint16_t(b[0] | (b[1] << 8));
  return swap ? uint16_t((v >> 8) | (v << 8)) : v;
}
}  // namespace

int32_t VStreamVIT::GetStatus() { return 0; }

int32_t VStreamVIT::ReadHeader() {
  uint8_t mark = 0;
  uint8_t reserved = 0;
  if (int32_t err = ReadBytes(&mark, 1)) return err;
  fSwap = mark;
  if (int32_t err = ReadBytes(&reserved, 1)) return err;
  return GetWord(&fVersion);
}

int32_t VStreamVIT::WriteHeader() {
  fSwap = 0;
  const uint8_t zero = 0;
  if (int32_t err = WriteBytes(&zero, 1)) return err;
  if (int32_t err = WriteBytes(&zero, 1)) return err;
  return PutWord(fVersion);
}

int32_t VStreamVIT::EndReading() { return 0; }

int32_t VStreamVIT::EndWriting() { return 0; }

int64_t VStreamVIT::GetRemaining() { return kRemainingUnknown; }

int32_t VStreamVIT::PutWord(int16_t value) {
  uint16_t v = uint16_t(value);
  if (fSwap) v = uint16_t((v >> 8) | (v << 8));
  const uint8_t bytes[2] = {uint8_t(v), uint8_t(v >> 8)};
  return WriteBytes(bytes, 2);
}

int32_t VStreamVIT::PutLong(int32_t value) {
  uint32_t v = uint32_t(value);
  if (fSwap) v = __builtin_bswap32(v);
  const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return WriteBytes(bytes, 4);
}

int32_t VStreamVIT::GetWord(int16_t* value) {
  uint8_t bytes[2] = {0, 0};
  int32_t err = ReadBytes(bytes, 2);
  if (err == 0) *value = int16_t(FromStored(bytes, fSwap != 0));
  return err;
}

int32_t VStreamVIT::GetLong(int32_t* value) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  int32_t err = ReadBytes(bytes, 4);
  if (err == 0) {
    uint32_t v = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                 (uint32_t(bytes[3]) << 24);
    *value = int32_t(fSwap ? __builtin_bswap32(v) : v);
  }
  return err;
}
