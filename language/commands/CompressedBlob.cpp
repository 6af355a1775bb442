// CompressedBlob: compression moves the data once to the end of the grown handle and writes the
// container from the start; every chunk stored raw costs 16 bytes of the slack the growth left,
// every compressed one costs nothing, so the writing never overtakes the reading. Expansion does
// the mirror image: the container moves to the end and the expanded bytes fill from the start, once
// the chain of chunk heads is known to cover the length the head announces.
#include "language/commands/CompressedBlob.h"

#include <algorithm>
#include <cstring>

#include "language/commands/BlockChecksum.h"
#include "language/commands/ChunkCoderLZ3a.h"
#include "language/commands/ChunkCoderLZSS.h"
#include "language/commands/CommandLibraryCodes.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VAutoDispose.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

constexpr int32_t kPackWorkSize = 64000;
constexpr int32_t kUnpackWorkSize = kBlobChunkSize;
constexpr int32_t kSmallestContainer = kBlobHeadSize + kBlobChunkHeadSize;  // 28

uint32_t GetBig32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void PutBig32(uint8_t* p, uint32_t value) {
  p[0] = uint8_t(value >> 24);
  p[1] = uint8_t(value >> 16);
  p[2] = uint8_t(value >> 8);
  p[3] = uint8_t(value);
}

int32_t MethodOfCode(uint32_t code) {
  if (code == kBlobMethodLZSS) return kBlobLZSS;
  if (code == kBlobMethodLZ3a) return kBlobLZ3a;
  return kBlobNotCompressed;
}

// Whether the chunks that follow the head are there for every 32,000 bytes of the length it
// announces, each head's stored length within the blob: checked before the handle grows for it.
bool ChunksCoverLength(const uint8_t* container, int32_t size, uint32_t expanded) {
  int64_t at = kBlobHeadSize;
  for (int64_t out = 0; out < int64_t(expanded); out += kBlobChunkSize) {
    if (size - at < kBlobChunkHeadSize) return false;
    uint32_t stored = GetBig32(container + at);
    if (stored > uint64_t(size - at - kBlobChunkHeadSize)) return false;
    at += kBlobChunkHeadSize + stored;
  }
  return true;
}

// The size a handle needs while its data and its container share it.
int64_t WorkingSize(int64_t length) {
  return (length / kBlobChunkSize) * kBlobChunkHeadSize + length + kSmallestContainer;
}

}  // namespace

void GetCompressionInfo(TbHandle handle, int32_t* method, int32_t* currentLength, int32_t* expandedLength) {
  *method = kBlobNotCompressed;
  *currentLength = *expandedLength = handle ? TbGetHandleSize(handle) : 0;
  if (!handle || *currentLength <= kSmallestContainer) return;
  const auto* head = reinterpret_cast<const uint8_t*>(*handle);
  if (GetBig32(head) != kBlobTag) return;
  *method = MethodOfCode(GetBig32(head + 4));
  *expandedLength = int32_t(GetBig32(head + 8));
}

int32_t PackChunk(int32_t method, const uint8_t* chunk, int32_t length, uint8_t* destination, uint8_t* work) {
  uint32_t plainSum = BlockChecksum(0, chunk, length);
  int32_t coded = kCoderCannotFit;
  if (method == kBlobLZ3a)
    coded = CompressChunkLZ3a(chunk, length, work, kPackWorkSize);
  else if (length > kBlobChunkHeadSize)
    coded = CompressChunkLZSS(chunk, length, work, length - kBlobChunkHeadSize);
  bool compressed = coded > 0 && coded + kBlobChunkHeadSize <= length;
  if (compressed) {
    PutBig32(destination, uint32_t(coded));
    PutBig32(destination + 4, plainSum);
    PutBig32(destination + 8, BlockChecksum(0, work, coded));
    PutBig32(destination + 12, 1);
    std::memcpy(destination + kBlobChunkHeadSize, work, size_t(coded));
    return kBlobChunkHeadSize + coded;
  }
  std::memmove(destination + kBlobChunkHeadSize, chunk, size_t(length));
  PutBig32(destination, uint32_t(length));
  PutBig32(destination + 4, plainSum);
  PutBig32(destination + 8, 0);
  PutBig32(destination + 12, 0);
  return kBlobChunkHeadSize + length;
}

int32_t UnpackChunk(int32_t method, const uint8_t* chunk, int32_t available, uint8_t* destination, int32_t expected,
                    uint8_t* work, int32_t* consumed) {
  *consumed = 0;
  if (available < kBlobChunkHeadSize) return kBlobNotAContainer;
  uint32_t stored = GetBig32(chunk);
  uint32_t plainSum = GetBig32(chunk + 4);
  uint32_t storedSum = GetBig32(chunk + 8);
  bool compressed = GetBig32(chunk + 12) != 0;
  if (stored > uint32_t(available - kBlobChunkHeadSize)) return kBlobNotAContainer;
  auto length = int32_t(stored);
  const uint8_t* bytes = chunk + kBlobChunkHeadSize;
  *consumed = kBlobChunkHeadSize + length;
  if (!compressed) {
    if (BlockChecksum(0, bytes, length) != plainSum) return kBlobStoredChecksumWrong;
    if (length != expected) return kBlobExpandedChunkWrong;
    std::memmove(destination, bytes, size_t(length));
    return 0;
  }
  if (BlockChecksum(0, bytes, length) != storedSum) return kBlobStoredChecksumWrong;
  int32_t produced = method == kBlobLZ3a ? ExpandChunkLZ3a(bytes, length, work, expected)
                                         : ExpandChunkLZSS(bytes, length, work, expected);
  if (produced != expected || BlockChecksum(0, work, expected) != plainSum) return kBlobExpandedChunkWrong;
  std::memcpy(destination, work, size_t(expected));
  return 0;
}

int32_t CompressBlobHandle(int32_t method, TbHandle handle) {
  if (method != kBlobLZ3a) method = kBlobLZSS;
  int32_t length = handle ? TbGetHandleSize(handle) : 0;
  if (length < kBlobSmallestCompressed) return kBlobTooShortToCompress;
  auto* work = reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(kPackWorkSize));
  if (!work) return kTbMemFullErr;
  VAutoDispose workGuard(work, gDefaultMemoryMgr);
  int64_t working = WorkingSize(length);
  if (working > INT32_MAX) return kTbMemFullErr;
  TbSetHandleSize(handle, int32_t(working));
  if (TbOSErr error = TbMemError()) return error;

  int32_t written = 0;
  {
    HandleStateSaver locked(handle);
    auto* base = reinterpret_cast<uint8_t*>(*handle);
    int32_t in = int32_t(working) - length;
    std::memmove(base + in, base, size_t(length));
    PutBig32(base, kBlobTag);
    PutBig32(base + 4, method == kBlobLZ3a ? kBlobMethodLZ3a : kBlobMethodLZSS);
    PutBig32(base + 8, uint32_t(length));
    written = kBlobHeadSize;
    for (int32_t done = 0; done < length;) {
      int32_t chunk = std::min(kBlobChunkSize, length - done);
      written += PackChunk(method, base + in + done, chunk, base + written, work);
      done += chunk;
    }
  }
  TbSetHandleSize(handle, written);
  return written;
}

int32_t ExpandBlobHandle(TbHandle handle) {
  if (!handle) return kBlobNoHandle;
  int32_t size = TbGetHandleSize(handle);
  if (size < kSmallestContainer) return kBlobNotAContainer;
  const auto* head = reinterpret_cast<const uint8_t*>(*handle);
  if (GetBig32(head) != kBlobTag) return kBlobNotAContainer;
  int32_t method = MethodOfCode(GetBig32(head + 4));
  if (method == kBlobNotCompressed) return kBlobUnknownMethod;
  uint32_t expanded = GetBig32(head + 8);
  if (!ChunksCoverLength(head, size, expanded)) return kBlobNotAContainer;

  auto* work = reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(kUnpackWorkSize));
  if (!work) return kTbMemFullErr;
  VAutoDispose workGuard(work, gDefaultMemoryMgr);
  int64_t working = std::max<int64_t>(WorkingSize(expanded), size);
  if (working > INT32_MAX) return kTbMemFullErr;
  TbSetHandleSize(handle, int32_t(working));
  if (TbMemError()) return kTbMemFullErr;

  int32_t result = 0;
  {
    HandleStateSaver locked(handle);
    auto* base = reinterpret_cast<uint8_t*>(*handle);
    int32_t in = int32_t(working) - size;
    std::memmove(base + in, base, size_t(size));
    in += kBlobHeadSize;
    for (int32_t out = 0; out < int32_t(expanded) && result == 0;) {
      int32_t chunk = std::min<int32_t>(kBlobChunkSize, int32_t(expanded) - out);
      int32_t consumed = 0;
      result = UnpackChunk(method, base + in, int32_t(working) - in, base + out, chunk, work, &consumed);
      in += consumed;
      out += chunk;
    }
  }
  TbSetHandleSize(handle, int32_t(expanded));
  return result == 0 ? int32_t(expanded) : result;
}
