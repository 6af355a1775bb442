// VChecksumMD5: MD5 digests (RFC 1321) of data given in pieces. The archive streams seal their
// blocks with it; other subsystems print its digests as lowercase hexadecimal. It allocates nothing.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VChecksumMD5 : public VObject {
 public:
  static constexpr int32_t kDigestSize = 16;

  VChecksumMD5() { Reset(); }

  void Reset();
  // Nothing happens for a null pointer or a length of 0. The length is a full 32-bit count.
  void Update(const void* data, uint32_t length);
  // Pads and writes the digest; the context stays as it is, so a new digest needs Reset.
  void Final(uint8_t* digest);
  void Digest(const void* data, uint32_t length, uint8_t* digest);
  static bool SameDigest(const uint8_t* a, const uint8_t* b);

 private:
  void Transform(const uint8_t* block);

  uint32_t fCount[2];  // bits hashed so far, low half first
  uint32_t fState[4];
  uint8_t fBuffer[64];
};
