// VSecuredBlock and VSecuredChecksumBlock: a block of payload sealed with an MD5 digest over the
// payload and its fill, and the parity block that is the exclusive-or of a group of them. Both
// are written as 'SCB2', the fill, the payload and the digest. "Secured" means sealed: nothing is
// enciphered.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/streams/VChecksumMD5.h"
#include "toolbox/values/VObject.h"

class VStream;

// A sealed block as stored; the longs are in the stream's byte order. The older 'SCBK' layout
// holds a 16-bit counter and a 16-bit fill where this one holds the 32-bit fill.
struct SecuredBlockLayout {
  int32_t marker;
  int32_t fill;
  uint8_t payload[2024];
  uint8_t digest[16];
};
static_assert(sizeof(SecuredBlockLayout) == 2048);

class VSecuredBlock : public VObject {
 public:
  static constexpr int32_t kOverhead = 24;  // marker, fill, digest

  explicit VSecuredBlock(int32_t capacity);
  ~VSecuredBlock() override;
  VSecuredBlock(const VSecuredBlock&) = delete;
  VSecuredBlock& operator=(const VSecuredBlock&) = delete;

  // Reads what remains of the source (its size minus its position), at most the room left,
  // behind the fill; an empty block is zeroed first and counts one more filling.
  int16_t FillFrom(VStream* source);
  // Seals and writes the block; the fill returns to 0.
  int16_t WriteTo(VStream& stream);
  // The digest of the layout for the marker: 'SCBK' in either order covers the payload, the
  // counter and a 16-bit fill; any other marker the payload and the 32-bit fill.
  void ComputeDigest(uint8_t* digest, int32_t marker);
  void ClearPayload();

  const uint8_t* GetPayload() const { return fPayload; }
  int32_t GetPayloadLength() const { return fPayloadLength; }
  int32_t GetFill() const { return fFill; }
  void SetFill(int32_t fill) { fFill = fill; }
  uint16_t GetCounter() const { return fCounter; }
  void SetCounter(uint16_t counter) { fCounter = counter; }
  uint8_t* Payload() { return fPayload; }

 private:
  uint8_t* fPayload = nullptr;
  int32_t fFill = 0;
  int32_t fPayloadLength;
  uint8_t fDigest[VChecksumMD5::kDigestSize] = {};
  uint16_t fCounter = 0;
  VChecksumMD5 fMD5;
};

class VSecuredChecksumBlock : public VObject {
 public:
  explicit VSecuredChecksumBlock(int32_t capacity);
  ~VSecuredChecksumBlock() override;
  VSecuredChecksumBlock(const VSecuredChecksumBlock&) = delete;
  VSecuredChecksumBlock& operator=(const VSecuredChecksumBlock&) = delete;

  void XorIn(const VSecuredBlock& block);
  void Clear();
  int16_t WriteTo(VStream& stream);

  int32_t GetCount() const { return fCount; }
  int32_t GetFill() const { return fFill; }
  const uint8_t* GetPayload() const { return fPayload; }

 private:
  uint8_t* fPayload = nullptr;
  int32_t fPayloadLength;
  int32_t fCount = 0;
  int32_t fFill = 0;
};

// The digest of a sealed block's payload followed by the bytes of its fill as held in memory.
void SecuredDigest(const uint8_t* payload, int32_t payloadLength, const void* fill, int32_t fillBytes,
                   uint8_t* digest);
