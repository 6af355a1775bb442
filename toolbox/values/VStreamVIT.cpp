/*
 * Turns words, longs, rectangles, strings and memory blocks into little-endian bytes and back, on
 * top of the ReadBytes and WriteBytes that a derived class supplies. ReadHeader has to run before
 * other items are read, because it sets fSwap, which the number methods consult; WriteHeader
 * clears it for writing. Strings and blocks carry their length through the same number methods, so
 * they follow the byte order too. Results are error codes with 0 for success, and a length that
 * has been read is checked against GetRemaining where that is known.
 */
#include "toolbox/values/VStreamVIT.h"

#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ValueCodes.h"

namespace {
// The numbers are stored little-endian; a stream marked otherwise holds them swapped.
uint16_t FromStored(const uint8_t* b, bool swap) {
  // Built by shifts, so the result does not depend on the host's byte order: bytes 0x34, 0x12 give
  // 0x1234, and 0x3412 with swap set.
  uint16_t v = uint16_t(b[0] | (b[1] << 8));
  return swap ? uint16_t((v >> 8) | (v << 8)) : v;
}
}  // namespace

int32_t VStreamVIT::GetStatus() { return 0; }

int32_t VStreamVIT::ReadHeader() {
  uint8_t mark = 0;
  uint8_t reserved = 0;
  if (int32_t err = ReadBytes(&mark, 1)) return err;
  // Stored before the version is read, because GetWord already needs it to convert that word.
  fSwap = mark;
  if (int32_t err = ReadBytes(&reserved, 1)) return err;
  return GetWord(&fVersion);
}

int32_t VStreamVIT::WriteHeader() {
  // Has to come before PutWord: a value left from reading a swapped stream would swap the version
  // under a mark of 0.
  fSwap = 0;
  const uint8_t zero = 0;
  if (int32_t err = WriteBytes(&zero, 1)) return err;
  if (int32_t err = WriteBytes(&zero, 1)) return err;
  return PutWord(fVersion);
}

int32_t VStreamVIT::EndReading() { return 0; }

int32_t VStreamVIT::EndWriting() { return 0; }

// A derived class that knows its size overrides this; with the unknown value, GetString and
// GetBlock skip their length checks.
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
  // On an error the caller's variable keeps its old value; GetLong does the same.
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

int32_t VStreamVIT::PutRect(const TbRect& rect) {
  PutWord(rect.top);
  PutWord(rect.left);
  PutWord(rect.bottom);
  return PutWord(rect.right);
}

// Collected in a local rectangle, so the caller gets all four sides or, after any error, an empty
// rectangle, never a mix.
int32_t VStreamVIT::GetRect(TbRect* rect) {
  TbRect r{};
  int32_t err = GetWord(&r.top);
  if (err == 0) err = GetWord(&r.left);
  if (err == 0) err = GetWord(&r.bottom);
  if (err == 0) err = GetWord(&r.right);
  *rect = err == 0 ? r : TbRect{};
  return err;
}

int32_t VStreamVIT::PutString(const unsigned char* text) {
  const uint8_t length = text ? text[0] : 0;
  if (int32_t err = PutWord(length)) return err;
  return length ? WriteBytes(text + 1, length) : 0;
}

// A length that is negative or runs past the stream's data is a damaged stream: nothing is read
// into the text, which stays empty.
int32_t VStreamVIT::GetString(unsigned char* text, int16_t room) {
  // The text's first byte is its length, which limits it to 255 characters. The buffer therefore
  // needs room + 1 bytes.
  if (room > 255) room = 255;
  if (room < 0) room = 0;
  text[0] = 0;
  int16_t length = 0;
  if (int32_t err = GetWord(&length)) return err;
  const int64_t remaining = GetRemaining();
  if (length < 0 || (remaining != kRemainingUnknown && length > remaining)) return fError = kStreamVITEndOfData;
  const int16_t kept = length <= room ? length : room;
  if (kept > 0) {
    if (int32_t err = ReadBytes(text + 1, kept)) return err;
    // Set after the characters have arrived, so that a failed read leaves the text empty.
    text[0] = uint8_t(kept);
  }
  // A length of 200 with room for 63 keeps 63 and discards the other 137 in pieces of 64, 64 and
  // 9.
  for (int16_t skipped = kept; skipped < length;) {
    uint8_t scrap[64];
    const int16_t n = int16_t(length - skipped < int16_t(sizeof scrap) ? length - skipped : int16_t(sizeof scrap));
    if (int32_t err = ReadBytes(scrap, n)) return err;
    skipped = int16_t(skipped + n);
  }
  return 0;
}

int32_t VStreamVIT::PutBlock(TbHandle block) {
  const int32_t size = block ? TbGetHandleSize(block) : 0;
  if (int32_t err = PutLong(size)) return err;
  return size > 0 ? WriteBytes(*block, size) : 0;
}

int32_t VStreamVIT::GetBlock(TbHandle* block) {
  *block = nullptr;
  int32_t size = 0;
  if (int32_t err = GetLong(&size)) return err;
  // A size of 0 or below counts as no block: the answer is success with a null handle.
  if (size < 1) return 0;
  // The size sizes an allocation: it must fit in what the stream still holds.
  const int64_t remaining = GetRemaining();
  if (remaining != kRemainingUnknown && size > remaining) return fError = kStreamVITEndOfData;
  TbHandle h = TbNewHandle(size);
  if (!h) return fError = kStreamVITNoMemory;
  const int32_t err = ReadBytes(*h, size);
  if (err != 0) {
    // The caller's handle is still null here, so the new one has to be released on the spot.
    TbDisposeHandle(h);
    return err;
  }
  *block = h;
  return 0;
}
