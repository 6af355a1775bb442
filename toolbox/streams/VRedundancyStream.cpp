// VRedundancyStream: a group is 'RDCY', N sealed data blocks and their parity block. A reader
// rebuilds one damaged data block from the parity, but only when the parity's own seal is sound:
// a damaged parity would otherwise turn the rebuilt block into garbage delivered as data.
#include "toolbox/streams/VRedundancyStream.h"

#include <cstddef>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/streams/FileCodes.h"

namespace {

constexpr int32_t kMarkerSize = 4;
constexpr int32_t kFillOffset = offsetof(SecuredBlockLayout, fill);
constexpr int32_t kPayloadOffset = offsetof(SecuredBlockLayout, payload);
constexpr int32_t kDigestOffset = offsetof(SecuredBlockLayout, digest);

// Markers are compared as read in host order, so a match with the swapped value tells that the
// writer used the other byte order.
uint32_t Swapped(int32_t marker) { return __builtin_bswap32(uint32_t(marker)); }

int32_t ReadLong(const uint8_t* p, bool bigEndian) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return int32_t(bigEndian ? __builtin_bswap32(v) : v);
}

uint16_t ReadWord(const uint8_t* p, bool bigEndian) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return bigEndian ? __builtin_bswap16(v) : v;
}

bool IsOldMarker(uint32_t marker) {
  return marker == uint32_t(kOldSecuredBlockMarker) || marker == Swapped(kOldSecuredBlockMarker);
}

bool IsKnownMarker(uint32_t marker) {
  return marker == uint32_t(kSecuredBlockMarker) || marker == Swapped(kSecuredBlockMarker) || IsOldMarker(marker);
}

// The fill as the block's layout holds it: 32 bits, or 16 bits behind the counter of 'SCBK'.
int32_t RawFill(const uint8_t* block, bool bigEndian) {
  return IsOldMarker(uint32_t(ReadLong(block, false))) ? ReadWord(block + kFillOffset + 2, bigEndian)
                                                       : ReadLong(block + kFillOffset, bigEndian);
}

// The fill of a data block with a known marker, or -1 for an unknown marker or a fill out of range.
int32_t FillOf(const uint8_t* block, bool bigEndian) {
  if (!IsKnownMarker(uint32_t(ReadLong(block, false)))) return -1;
  int32_t fill = RawFill(block, bigEndian);
  return fill >= 0 && fill <= VRedundancyStream::kPayloadSize ? fill : -1;
}

// Whether the seal over the payload and the fill (with the counter of 'SCBK') is broken.
bool SealBroken(const uint8_t* block, bool bigEndian) {
  const uint8_t* payload = block + kPayloadOffset;
  uint8_t digest[VChecksumMD5::kDigestSize];
  int32_t fill = RawFill(block, bigEndian);
  if (IsOldMarker(uint32_t(ReadLong(block, false)))) {
    uint16_t counterAndFill[2] = {ReadWord(block + kFillOffset, bigEndian), uint16_t(fill)};
    SecuredDigest(payload, VRedundancyStream::kPayloadSize, counterAndFill, 4, digest);
  } else {
    SecuredDigest(payload, VRedundancyStream::kPayloadSize, &fill, 4, digest);
  }
  return !VChecksumMD5::SameDigest(digest, block + kDigestOffset);
}

// A data block is damaged when its marker is unknown, its fill out of range or its seal broken.
bool IsDamaged(const uint8_t* block, bool bigEndian) {
  return FillOf(block, bigEndian) < 0 || SealBroken(block, bigEndian);
}

// The parity's fill is an exclusive-or of fills and may lie beyond a data block's range.
bool IsParityDamaged(const uint8_t* block, bool bigEndian) {
  // Fills of 2,024 and 23, for example, combine to 2,047, which FillOf would reject; so only the
  // marker and the seal are tested here.
  return !IsKnownMarker(uint32_t(ReadLong(block, false))) || SealBroken(block, bigEndian);
}

}  // namespace

// The group size is computed from fN, after n has been raised to at least 1, and relies on fN
// being declared first. With blocks of 2,048 bytes, N = 4 makes a group of 4 + 5 * 2,048 = 10,244
// bytes.
VRedundancyStream::VRedundancyStream(VStream* inner, int32_t n)
    : VFilterStream(inner),
      fN(n < 1 ? 1 : n),
      fGroupSize(RedundancyGroupSize(fN)),
      fDataBlock(kBlockSize),
      fParityBlock(kBlockSize) {}

// The call belongs here because a base destructor no longer reaches this class's override.
VRedundancyStream::~VRedundancyStream() { FreeBuffers(); }

void VRedundancyStream::FreeBuffers() {
  if (fWork) TbDisposePtr(reinterpret_cast<TbPtr>(fWork));
  if (fDelivery) TbDisposePtr(reinterpret_cast<TbPtr>(fDelivery));
  // Null pointers make a second call harmless, as when a failed open is followed by the
  // destructor.
  fWork = fDelivery = nullptr;
}

// The buffer is obtained before the inner stream is opened, so a lack of memory leaves the inner
// stream untouched. The state changes last; after a failure the stream still counts as closed and
// can be opened again.
int16_t VRedundancyStream::OpenWriting() {
  if (fState != kClosed) return kStreamAlreadyOpen;
  if (!fInner) return kStreamNoData;
  fBufferSize = kPayloadSize;
  fWork = reinterpret_cast<uint8_t*>(TbNewPtrClear(fBufferSize));
  if (!fWork || !fDataBlock.GetPayload()) {
    FreeBuffers();
    return fError = kStreamNoMemory;
  }
  fError = fInner->OpenWriting();
  if (fError != 0) {
    FreeBuffers();
    return fError;
  }
  fBuffered = 0;
  fParityBlock.Clear();
  fDataBlock.SetFill(0);
  fState = kWriting;
  return 0;
}

int16_t VRedundancyStream::OpenReading() {
  if (fState != kClosed) return kStreamAlreadyOpen;
  if (!fInner) return kStreamNoData;
  fBufferSize = fGroupSize;
  fWork = reinterpret_cast<uint8_t*>(TbNewPtrClear(fGroupSize));
  // Room for N full payloads, the most that one group can deliver.
  fDelivery = reinterpret_cast<uint8_t*>(TbNewPtrClear(kPayloadSize * fN));
  if (!fWork || !fDelivery) {
    FreeBuffers();
    return fError = kStreamNoMemory;
  }
  fError = fInner->OpenReading();
  if (fError != 0) {
    FreeBuffers();
    return fError;
  }
  fHeld = fDelivered = 0;
  fState = kReading;
  return 0;
}

// The parity block's count drives the group's layout: at 0 the group marker goes out first, at N
// the parity follows and the count starts over. For N = 3 the inner stream gets marker, data,
// data, data, parity. Errors are not returned from here; the callers ask the inner stream for
// them.
void VRedundancyStream::WriteDataBlock(const uint8_t* bytes, int32_t count) {
  if (fParityBlock.GetCount() == 0) fInner->PutLong(kRedundancyGroupMarker);
  VPtrStream source(bytes, count);
  source.OpenReading();
  fDataBlock.FillFrom(&source);
  fParityBlock.XorIn(fDataBlock);
  fDataBlock.WriteTo(*fInner);
  if (fParityBlock.GetCount() == fN) {
    fParityBlock.WriteTo(*fInner);
    fParityBlock.Clear();
  }
}

int16_t VRedundancyStream::PutRawData(const void* data, int32_t count) {
  if (fState == kReading) return kStreamNotOpenForWriting;
  if (fState == kClosed) return kStreamNotOpen;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0 && fInner->GetError() == 0) {
    // With 2,000 bytes gathered and 100 coming in, 24 complete the block and 76 start the next
    // one.
    int32_t piece = kPayloadSize - fBuffered < count ? kPayloadSize - fBuffered : count;
    std::memcpy(fWork + fBuffered, bytes, size_t(piece));
    fBuffered += piece;
    bytes += piece;
    count -= piece;
    // A full payload is written at once, so fWork has room for at least one byte whenever the loop
    // goes round.
    if (fBuffered == kPayloadSize) {
      WriteDataBlock(fWork, kPayloadSize);
      fBuffered = 0;
    }
  }
  return fInner->GetError();
}

int16_t VRedundancyStream::Flush() {
  // This block is written even when nothing is gathered, then with fill 0. For N = 4 and 5,000
  // bytes, two full blocks are already out, the third carries the remaining 952 bytes, and the
  // loop adds one empty block before the parity.
  WriteDataBlock(fWork, fBuffered);
  while (fParityBlock.GetCount() != 0) {
    // An empty block still counts towards N, which is what ends the loop, while its zero bytes
    // leave the exclusive-or unchanged.
    fDataBlock.ClearPayload();
    fDataBlock.SetFill(0);
    fParityBlock.XorIn(fDataBlock);
    fDataBlock.WriteTo(*fInner);
    if (fParityBlock.GetCount() == fN) {
      fParityBlock.WriteTo(*fInner);
      fParityBlock.Clear();
    }
  }
  return fInner->GetError();
}

int16_t VRedundancyStream::ReadNext() {
  fHeld = fDelivered = 0;
  int32_t got = fGroupSize;
  int16_t error = fInner->GetData(fWork, &got);
  // A group is used whole or not at all, because its parity comes last; a cut-off group delivers
  // nothing.
  if (got < fGroupSize) return error != 0 ? error : int16_t(kStreamEndOfData);
  auto marker = uint32_t(ReadLong(fWork, false));
  bool bigEndian = marker == Swapped(kRedundancyGroupMarker);
  if (marker != uint32_t(kRedundancyGroupMarker) && !bigEndian) return kStreamDamaged;

  // Data blocks are 0 to fN - 1; k = fN gives the parity block.
  auto blockAt = [this](int32_t k) { return fWork + kMarkerSize + k * kBlockSize; };
  int32_t damaged = -1;
  int32_t intact = -1;
  for (int32_t k = 0; k < fN; ++k) {
    if (!IsDamaged(blockAt(k), bigEndian)) {
      if (intact < 0) intact = k;
    } else if (damaged >= 0) {
      // One parity block can restore one data block, so a second damaged one gives up the whole
      // group.
      return kStreamDamaged;
    } else {
      damaged = k;
    }
  }
  if (damaged >= 0) {
    if (IsParityDamaged(blockAt(fN), bigEndian)) return kStreamDamaged;
    uint8_t* target = blockAt(damaged);
    // The parity is the exclusive-or of all data blocks, so taking the intact ones out of it again
    // leaves the missing one: with P = A ^ B ^ C, P ^ A ^ C is B. The loop covers the bytes from
    // the fill up to the digest. The digest left in the target is still the parity's, so the
    // rebuilt block must not be put through SealBroken again.
    std::memcpy(target, blockAt(fN), kBlockSize);
    for (int32_t k = 0; k < fN; ++k) {
      if (k == damaged) continue;
      const uint8_t* other = blockAt(k);
      for (int32_t i = kFillOffset; i < kDigestOffset; ++i) target[i] ^= other[i];
    }
    // FillOf picks the fill's layout by the marker, so the rebuilt block takes its marker from an
    // intact data block. Only with N = 1 is there none, and the parity's own marker serves.
    std::memcpy(target, blockAt(intact >= 0 ? intact : fN), kMarkerSize);
  }
  for (int32_t k = 0; k < fN; ++k) {
    const uint8_t* block = blockAt(k);
    int32_t fill = FillOf(block, bigEndian);
    if (fill < 0) continue;
    // Payloads are packed end to end, so short and empty blocks leave no gaps in the delivered
    // data.
    std::memcpy(fDelivery + fHeld, block + kPayloadOffset, size_t(fill));
    fHeld += fill;
  }
  return 0;
}
