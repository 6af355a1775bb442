// VStreamVIT: the byte stream of interface-object records (code descriptors, breakpoints, watches).
// A 4-byte head opens every stream: a byte-order mark (0: little-endian numbers follow, anything
// else: they are swapped on reading), a reserved byte and the 16-bit format version. The kinds move
// the bytes; this class fixes the head and the numbers.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ReadBounds.h"
#include "toolbox/values/VObject.h"

constexpr int16_t kStreamVITVersion = 5;

class VStreamVIT : public VObject {
 public:
  VStreamVIT() = default;
  VStreamVIT(const VStreamVIT&) = delete;
  VStreamVIT& operator=(const VStreamVIT&) = delete;

  // A kind moves count bytes at the position, advances it and answers its error (0 = done).
  virtual int32_t ReadBytes(void* buffer, int32_t count) = 0;
  virtual int32_t WriteBytes(const void* buffer, int32_t count) = 0;
  virtual int32_t GetStatus();
  virtual int32_t ReadHeader();
  virtual int32_t WriteHeader();
  virtual int32_t EndReading();
  virtual int32_t EndWriting();
  // The bytes left to read, kRemainingUnknown when the kind cannot tell.
  virtual int64_t GetRemaining();

  int32_t PutWord(int16_t value);
  int32_t PutLong(int32_t value);
  int32_t GetWord(int16_t* value);
  int32_t GetLong(int32_t* value);
  // Four words: top, left, bottom, right; only the last one's error is answered when writing.
  int32_t PutRect(const TbRect& rect);
  int32_t GetRect(TbRect* rect);
  // A length word, then the text (at most 255 bytes written). Read into room bytes: a longer text
  // keeps its first room bytes and the rest is skipped, so that the next item starts where it should.
  int32_t PutString(const unsigned char* text);
  int32_t GetString(unsigned char* text, int16_t room);
  // A long size (0 for no handle), then the bytes. Read: a new handle the caller owns, null for size 0.
  int32_t PutBlock(TbHandle block);
  int32_t GetBlock(TbHandle* block);

  int32_t GetLastError() const { return fError; }
  int32_t GetLastCount() const { return fLastCount; }
  int32_t GetPosition() const { return fPosition; }
  int16_t GetVersion() const { return fVersion; }
  bool IsSwapped() const { return fSwap != 0; }

 protected:
  int32_t fError = 0;      // error of the last transfer
  int32_t fLastCount = 0;  // bytes moved by the last transfer
  int32_t fPosition = 0;
  int16_t fVersion = kStreamVITVersion;
  uint8_t fSwap = 0;       // the stream's numbers are in the other byte order
};
