// VCompressStream: block layout: 'Comp', method, stored size c, original size n, the digest of the
// n original bytes, the digest of the c stored bytes, then the c bytes (c = n when stored). The
// header's byte order is detected anew for every block; a block that claims more than the buffers
// hold counts as damage.
#include "toolbox/streams/VCompressStream.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VChecksumMD5.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/streams/FileCodes.h"

VCompressStream::VCompressStream(VStream* inner, int32_t method) : VFilterStream(inner), fMethod(method) {}

VCompressStream::~VCompressStream() {
  if (fState == kWriting && fBlock && fCompressed) WriteBlock(fOffset);
  FreeBuffers();
}

bool VCompressStream::AllocateBuffers() {
  if (!fCompressed) fCompressed = reinterpret_cast<uint8_t*>(TbNewPtrClear(kCompressedSize));
  if (!fBlock) fBlock = reinterpret_cast<uint8_t*>(TbNewPtrClear(kBlockSize));
  return fCompressed && fBlock;
}

void VCompressStream::FreeBuffers() {
  if (fCompressed) TbDisposePtr(reinterpret_cast<TbPtr>(fCompressed));
  if (fBlock) TbDisposePtr(reinterpret_cast<TbPtr>(fBlock));
  fCompressed = fBlock = nullptr;
}

int16_t VCompressStream::Open(State state) {
  if (fState != kClosed) return kStreamAlreadyOpen;
  fError = 0;
  if (!fInner) return fError = kStreamNoData;
  if (!AllocateBuffers()) {
    FreeBuffers();
    return fError = kStreamNoMemory;
  }
  fError = state == kReading ? fInner->OpenReading() : fInner->OpenWriting();
  if (fError != 0) {
    FreeBuffers();
    return fError;
  }
  fOffset = fCompressedRead = fStoredSize = fHeld = fDelivered = 0;
  fHeaderReceived = 0;
  fState = state;
  return 0;
}

int16_t VCompressStream::OpenReading() { return Open(kReading); }

int16_t VCompressStream::OpenWriting() { return Open(kWriting); }

int16_t VCompressStream::Flush() {
  if (fError == 0) WriteBlock(fOffset);
  return fError;
}

int16_t VCompressStream::PutRawData(const void* data, int32_t count) {
  if (fState == kReading) return kStreamNotOpenForWriting;
  if (fState == kClosed || !fBlock || !fCompressed) return kStreamNotOpen;
  fError = 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0 && fError == 0) {
    int32_t piece = fBlockSize - fOffset < count ? fBlockSize - fOffset : count;
    std::memcpy(fBlock + fOffset, bytes, size_t(piece));
    fOffset += piece;
    bytes += piece;
    count -= piece;
    if (fOffset == fBlockSize) fError = WriteBlock(fOffset);
  }
  return fError;
}

int16_t VCompressStream::WriteBlock(int32_t length) {
  uint8_t original[VChecksumMD5::kDigestSize];
  uint8_t stored[VChecksumMD5::kDigestSize];
  VChecksumMD5 md5;
  md5.Digest(fBlock, uint32_t(length), original);
  // A stored block's method is never read; the one a reader knows is written for it.
  const bool storeOnly = fMethod == kStoreOnly;
  const int32_t compressed = storeOnly ? 0 : VEngine::Compress(fMethod, fBlock, length, fCompressed);
  fInner->PutLong(kCompressBlockMarker).PutLong(storeOnly ? 0 : fMethod);
  if (compressed > 0 && compressed < length) {
    md5.Digest(fCompressed, uint32_t(compressed), stored);
    fInner->PutLong(compressed).PutLong(length);
    fInner->PutData(original, VChecksumMD5::kDigestSize);
    fInner->PutData(stored, VChecksumMD5::kDigestSize);
    fInner->PutData(fCompressed, compressed);
  } else {
    fInner->PutLong(length).PutLong(length);
    fInner->PutData(original, VChecksumMD5::kDigestSize);
    fInner->PutData(original, VChecksumMD5::kDigestSize);
    fInner->PutData(fBlock, length);
  }
  fOffset = 0;
  return fInner->GetError();
}

int16_t VCompressStream::ReadNext() {
  fDelivered = fHeld = 0;
  int32_t want = kHeaderSize - fHeaderReceived;
  int16_t error = fInner->GetData(fHeader + fHeaderReceived, &want);
  fHeaderReceived = uint8_t(fHeaderReceived + want);
  if (fHeaderReceived < kHeaderSize) return error != 0 ? error : int16_t(kStreamEndOfData);
  fHeaderReceived = 0;

  VPtrStream header(fHeader, kHeaderSize);
  header.OpenReading();
  int32_t marker = header.GetLong();
  if (marker != kCompressBlockMarker) {
    if (marker != int32_t(__builtin_bswap32(uint32_t(kCompressBlockMarker)))) return kStreamDamaged;
    header.SetByteOrder(kByteOrderBigEndian, kByteOrderLittleEndian);
  }
  fMethod = header.GetLong();
  fStoredSize = header.GetLong();
  int32_t original = header.GetLong();
  const uint8_t* originalDigest = fHeader + 16;
  const uint8_t* storedDigest = fHeader + 32;
  if (fStoredSize < 0 || fStoredSize > kCompressedSize || original < 0 || original > kBlockSize)
    return kStreamDamaged;

  // A stored block goes straight to the block buffer.
  bool stored = fStoredSize == original;
  int32_t got = fStoredSize;
  error = fInner->GetData(stored ? fBlock : fCompressed, &got);
  fCompressedRead = got;
  if (got < fStoredSize) return error != 0 ? error : int16_t(kStreamEndOfData);

  uint8_t digest[VChecksumMD5::kDigestSize];
  VChecksumMD5 md5;
  if (stored) {
    // A stored block carries its digest twice and one of the two methods: a change there is damage
    // as much as one in the bytes.
    if (fMethod != 0 && fMethod != 1) return kStreamDamaged;
    if (!VChecksumMD5::SameDigest(storedDigest, originalDigest)) return kStreamDamaged;
    md5.Digest(fBlock, uint32_t(original), digest);
    if (!VChecksumMD5::SameDigest(digest, originalDigest)) return kStreamDamaged;
  } else {
    md5.Digest(fCompressed, uint32_t(fStoredSize), digest);
    if (!VChecksumMD5::SameDigest(digest, storedDigest)) return kStreamDamaged;
    if (VEngine::Expand(fMethod, fCompressed, fStoredSize, fBlock, original) != original) return kStreamDamaged;
    md5.Digest(fBlock, uint32_t(original), digest);
    if (!VChecksumMD5::SameDigest(digest, originalDigest)) return kStreamDamaged;
  }
  fCompressedRead = 0;
  fHeld = original;
  return 0;
}
