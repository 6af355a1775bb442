/*
 * Fills a fixed-size payload from a stream, in one call or several, and writes it out sealed with
 * marker, fill and digest. A parity block gathers the exclusive-or of payloads and fills and is
 * written in the same shape. XorIn has to see a block before that block's WriteTo, because writing
 * returns the fill to 0 while the payload stays until the next filling.
 */
#include "toolbox/streams/VSecuredBlock.h"

#include <cstring>

#include "toolbox/values/StreamCodes.h"
#include "toolbox/streams/FileCodes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VStream.h"

namespace {

uint8_t* NewPayload(int32_t length) {
  // A capacity of 24 or less leaves no payload; FillFrom then answers kStreamNoMemory.
  return length > 0 ? reinterpret_cast<uint8_t*>(TbNewPtrClear(length)) : nullptr;
}

bool IsOldMarker(int32_t marker) {
  return marker == kOldSecuredBlockMarker ||
         marker == int32_t(__builtin_bswap32(uint32_t(kOldSecuredBlockMarker)));
}

int16_t WriteSealed(VStream& stream, const uint8_t* payload, int32_t length, int32_t fill) {
  uint8_t digest[VChecksumMD5::kDigestSize];
  SecuredDigest(payload, length, &fill, 4, digest);
  stream.PutLong(kSecuredBlockMarker).PutLong(fill);
  stream.PutData(payload, length);
  return stream.PutData(digest, VChecksumMD5::kDigestSize);
}

}  // namespace

void SecuredDigest(const uint8_t* payload, int32_t payloadLength, const void* fill, int32_t fillBytes,
                   uint8_t* digest) {
  VChecksumMD5 md5;
  md5.Update(payload, uint32_t(payloadLength));
  md5.Update(fill, uint32_t(fillBytes));
  md5.Final(digest);
}

VSecuredBlock::VSecuredBlock(int32_t capacity)
    : fPayload(NewPayload(capacity - kOverhead)), fPayloadLength(capacity - kOverhead) {}

VSecuredBlock::~VSecuredBlock() {
  if (fPayload) TbDisposePtr(reinterpret_cast<TbPtr>(fPayload));
}

int16_t VSecuredBlock::FillFrom(VStream* source) {
  if (!source) return kStreamNoData;
  if (!fPayload) return kStreamNoMemory;
  if (fFill == 0) {
    ClearPayload();
    ++fCounter;
  }
  // With a payload of 2024 and a fill of 2000, a source with 100 bytes left gives 24; the other 76
  // stay in it for the next block.
  int32_t remaining = source->GetSize() - source->GetPos();
  int32_t room = fPayloadLength - fFill;
  int32_t count = remaining < room ? remaining : room;
  if (count <= 0) return source->GetError();
  int16_t result = source->GetData(fPayload + fFill, &count);
  fFill += count;
  return result;
}

int16_t VSecuredBlock::WriteTo(VStream& stream) {
  ComputeDigest(fDigest, kSecuredBlockMarker);
  stream.PutLong(kSecuredBlockMarker).PutLong(fFill);
  // The whole payload is written whatever the fill, so the blocks of one capacity have one size in
  // the stream.
  stream.PutData(fPayload, fPayloadLength);
  int16_t result = stream.PutData(fDigest, VChecksumMD5::kDigestSize);
  fFill = 0;
  return result;
}

void VSecuredBlock::ComputeDigest(uint8_t* digest, int32_t marker) {
  if (IsOldMarker(marker)) {
    // Both layouts digest four bytes after the payload; here they are two 16-bit halves, the
    // counter first.
    uint16_t counterAndFill[2] = {fCounter, uint16_t(fFill)};
    SecuredDigest(fPayload, fPayloadLength, counterAndFill, 4, digest);
  } else {
    SecuredDigest(fPayload, fPayloadLength, &fFill, 4, digest);
  }
}

void VSecuredBlock::ClearPayload() {
  if (fPayload) std::memset(fPayload, 0, size_t(fPayloadLength));
}

VSecuredChecksumBlock::VSecuredChecksumBlock(int32_t capacity)
    : fPayload(NewPayload(capacity - VSecuredBlock::kOverhead)),
      fPayloadLength(capacity - VSecuredBlock::kOverhead) {}

VSecuredChecksumBlock::~VSecuredChecksumBlock() {
  if (fPayload) TbDisposePtr(reinterpret_cast<TbPtr>(fPayload));
}

void VSecuredChecksumBlock::XorIn(const VSecuredBlock& block) {
  const uint8_t* other = block.GetPayload();
  if (fPayload && other)
    for (int32_t i = 0; i < fPayloadLength; ++i) fPayload[i] ^= other[i];
  // Fills 2024 and 500 combine to 1564, and 1564 ^ 500 gives 2024 back, so a lost block's fill can
  // be recovered like its payload.
  fFill ^= block.GetFill();
  ++fCount;
}

void VSecuredChecksumBlock::Clear() {
  fCount = fFill = 0;
  if (fPayload) std::memset(fPayload, 0, size_t(fPayloadLength));
}

int16_t VSecuredChecksumBlock::WriteTo(VStream& stream) {
  int16_t result = WriteSealed(stream, fPayload, fPayloadLength, fFill);
  // Payload and count stay as they are; Clear starts the next group.
  fFill = 0;
  return result;
}
