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

// Twice a chunk's length. FastCompress gets all of it as output room, so a result longer than its
// input can still be held there before CompressBlock turns it down.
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

// A code that matches neither coder gives kBlobNotCompressed, which ExpandBlobHandle then answers
// as kBlobUnknownMethod.
int32_t MethodOfCode(uint32_t code) {
  if (code == kBlobMethodLZSS) return kBlobLZSS;
  if (code == kBlobMethodLZ3a) return kBlobLZ3a;
  return kBlobNotCompressed;
}

// Whether the chunks that follow the head are there for every 32,000 bytes of the length it
// announces, each head's stored length within the blob: checked before the handle grows for it.
bool ChunksCoverLength(const uint8_t* container, int32_t size, uint32_t expanded) {
  // Counted in 64 bits because the announced length and the stored lengths are full 32-bit values
  // taken from the blob. A length of 70,000 asks for three heads, for the output at 0, 32,000 and
  // 64,000; a length of 0 asks for none.
  int64_t at = kBlobHeadSize;
  for (int64_t out = 0; out < int64_t(expanded); out += kBlobChunkSize) {
    if (size - at < kBlobChunkHeadSize) return false;
    uint32_t stored = GetBig32(container + at);
    // The test above keeps this difference from being negative, so the cast cannot turn it into a
    // huge limit.
    if (stored > uint64_t(size - at - kBlobChunkHeadSize)) return false;
    at += kBlobChunkHeadSize + stored;
  }
  return true;
}

// The size a handle needs while its data and its container share it.
int64_t WorkingSize(int64_t length) {
  // For 70,000 bytes this is 2 * 16 + 70,000 + 28 = 70,060, exactly the head of 12 and three raw
  // chunks with 16 bytes of head each. The division drops the last, partial chunk, whose head is
  // in the 28 already. A whole multiple such as 64,000 gets 16 bytes more than it can use.
  return (length / kBlobChunkSize) * kBlobChunkHeadSize + length + kSmallestContainer;
}

}  // namespace

void SwapCompressionHeader(CompressionHeader* header) {
  // Reading a word's bytes as big-endian reverses them on a little-endian host and changes nothing
  // on a big-endian one, so doing it twice restores the word.
  for (uint32_t* word : {&header->tag, &header->method, &header->length}) {
    uint8_t bytes[4];
    std::memcpy(bytes, word, 4);
    *word = GetBig32(bytes);
  }
}

namespace {

CompressionHeader ReadHeader(const uint8_t* at) {
  CompressionHeader header;
  // Copied out because the bytes need not be aligned for 32-bit words, and so that the swap leaves
  // the container itself as stored.
  std::memcpy(&header, at, sizeof header);
  SwapCompressionHeader(&header);
  return header;
}

void WriteHeader(uint8_t* at, CompressionHeader header) {
  SwapCompressionHeader(&header);
  std::memcpy(at, &header, sizeof header);
}

}  // namespace

void GetCompressionInfo(TbHandle handle, int32_t* method, int32_t* currentLength, int32_t* expandedLength) {
  *method = kBlobNotCompressed;
  *currentLength = *expandedLength = handle ? TbGetHandleSize(handle) : 0;
  if (!handle || *currentLength <= kSmallestContainer) return;
  CompressionHeader header = ReadHeader(reinterpret_cast<const uint8_t*>(*handle));
  if (header.tag != kBlobTag) return;
  *method = MethodOfCode(header.method);
  *expandedLength = int32_t(header.length);
}

int32_t BlockCoderOpen(BlockCoder* coder, int32_t method) {
  // Any other number becomes LZSS here, so the later tests of coder->method have only two cases to
  // tell apart.
  coder->method = method == kBlobLZ3a ? kBlobLZ3a : kBlobLZSS;
  if (coder->method == kBlobLZSS) return CompactCoderOpen(&coder->compact);
  coder->fast = reinterpret_cast<FastCoderWork*>(gDefaultMemoryMgr->NewPtr(int32_t(sizeof(FastCoderWork))));
  if (!coder->fast) return kTbMemFullErr;
  std::memset(coder->fast, 0, sizeof(FastCoderWork));
  return 0;
}

void BlockCoderClose(BlockCoder* coder) {
  // Runs for an LZ3a coder too, whose compact part was never opened and is still in its default
  // state. Clearing the pointer below keeps a second close from disposing the same memory again.
  CompactCoderClose(&coder->compact);
  if (coder->fast) gDefaultMemoryMgr->DisposePtr(coder->fast);
  coder->fast = nullptr;
}

void CompressBlock(BlockCoder* coder, uint8_t** source, uint8_t** destination, uint8_t* work, int32_t length,
                   int32_t* left) {
  const uint8_t* chunk = *source;
  uint8_t* out = *destination;
  // Taken before anything is written, since output in the same block may go over the chunk's own
  // bytes.
  uint32_t plainSum = ComputeBlockChecksum(0, chunk, length);
  int32_t coded = kCoderCannotFit;
  if (coder->method == kBlobLZ3a) {
    if (FastCompress(coder->fast, chunk, length, work, kPackWorkSize, &coded) < 0) coded = kCoderCannotFit;
  } else if (length > kBlobChunkHeadSize) {
    // The limit leaves room for the chunk head, so a full chunk may code to at most 31,984 bytes.
    // A chunk of 16 bytes or fewer could not gain and goes straight to raw storage.
    coded = CompressChunkLZSS(&coder->compact, chunk, length, work, length - kBlobChunkHeadSize);
  }
  int32_t written = 0;
  // A compressed chunk with its head never exceeds its input: 31,984 coded bytes make 32,000 and
  // pass, 31,985 would make 32,001 and are stored raw. In-place writing relies on this to keep its
  // distance from the reading.
  if (coded > 0 && coded + kBlobChunkHeadSize <= length) {
    PutBig32(out, uint32_t(coded));
    PutBig32(out + 4, plainSum);
    // A second sum over the coded bytes lets ExpandBlock notice damaged storage before it runs the
    // coder.
    PutBig32(out + 8, ComputeBlockChecksum(0, work, coded));
    PutBig32(out + 12, 1);
    std::memcpy(out + kBlobChunkHeadSize, work, size_t(coded));
    written = kBlobChunkHeadSize + coded;
  } else {
    // In place, a head that would reach unread input first pushes all of it on.
    if (out <= chunk && out + kBlobChunkHeadSize > chunk) {
      // Everything still unread moves, not just this chunk, so the following chunks stay in one
      // run behind the source. The slack CompressBlobHandle leaves is at least 16 bytes before
      // each chunk, so its own calls do not come here.
      std::memmove(*source + kBlobChunkHeadSize, chunk, size_t(*left));
      chunk += kBlobChunkHeadSize;
      *source += kBlobChunkHeadSize;
    }
    // The bytes go before the head, because the head may cover the place they are read from.
    // memmove, as the two ranges can overlap.
    std::memmove(out + kBlobChunkHeadSize, chunk, size_t(length));
    PutBig32(out, uint32_t(length));
    PutBig32(out + 4, plainSum);
    // No separate sum for a raw chunk: its stored bytes are the plain ones, and the sum above
    // covers them.
    PutBig32(out + 8, 0);
    PutBig32(out + 12, 0);
    written = kBlobChunkHeadSize + length;
  }
  *source += length;
  *destination += written;
  *left -= length;
}

int32_t ExpandBlock(BlockCoder* coder, const uint8_t** block, int32_t available, uint8_t** destination,
                    uint8_t* work, int32_t expected) {
  const uint8_t* chunk = *block;
  uint8_t* out = *destination;
  if (available < kBlobChunkHeadSize) return kBlobNotAContainer;
  uint32_t stored = GetBig32(chunk);
  uint32_t plainSum = GetBig32(chunk + 4);
  uint32_t storedSum = GetBig32(chunk + 8);
  bool compressed = GetBig32(chunk + 12) != 0;
  // Only after this test does the length fit an int32_t and the pointer step below stay within the
  // data.
  if (stored > uint32_t(available - kBlobChunkHeadSize)) return kBlobNotAContainer;
  auto length = int32_t(stored);
  const uint8_t* bytes = chunk + kBlobChunkHeadSize;
  *block += kBlobChunkHeadSize + length;
  *destination += expected;
  if (!compressed) {
    if (ComputeBlockChecksum(0, bytes, length) != plainSum) return kBlobStoredChecksumWrong;
    // A raw chunk must have exactly the expected length, or the chunks after it would land at the
    // wrong place.
    if (length != expected) return kBlobExpandedChunkWrong;
    std::memmove(out, bytes, size_t(length));
    return 0;
  }
  if (ComputeBlockChecksum(0, bytes, length) != storedSum) return kBlobStoredChecksumWrong;
  int32_t produced = kCoderCannotFit;
  if (coder->method == kBlobLZ3a) {
    if (FastExpand(coder->fast, bytes, length, work, expected, &produced) < 0) produced = kCoderCannotFit;
  } else {
    produced = ExpandChunkLZSS(&coder->compact, bytes, length, work, expected);
  }
  // The expanded bytes go out even when they prove wrong, as far as they reach.
  if (produced > 0) std::memcpy(out, work, size_t(produced));
  // The length is compared first, so the sum is taken only over bytes the coder really produced.
  if (produced != expected || ComputeBlockChecksum(0, work, expected) != plainSum) return kBlobExpandedChunkWrong;
  return 0;
}

namespace {

// A blob's coder, closed on every road out.
struct OpenedBlockCoder {
  // The coder is declared before the result and so is constructed first; with the two members
  // swapped, the open would write into an object not yet built.
  explicit OpenedBlockCoder(int32_t method) : opened(BlockCoderOpen(&coder, method)) {}
  ~OpenedBlockCoder() { BlockCoderClose(&coder); }
  // A copy would close the same work memory a second time.
  OpenedBlockCoder(const OpenedBlockCoder&) = delete;
  OpenedBlockCoder& operator=(const OpenedBlockCoder&) = delete;
  BlockCoder coder;
  int32_t opened;
};

}  // namespace

int32_t CompressBlobHandle(int32_t method, TbHandle handle) {
  if (method != kBlobLZ3a) method = kBlobLZSS;
  int32_t length = handle ? TbGetHandleSize(handle) : 0;
  if (length < kBlobSmallestCompressed) return kBlobTooShortToCompress;
  auto* work = reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(kPackWorkSize));
  if (!work) return kTbMemFullErr;
  VAutoDispose workGuard(work, gDefaultMemoryMgr);
  OpenedBlockCoder coder(method);
  const int32_t opened = coder.opened;
  if (opened < 0) return opened;
  int64_t working = WorkingSize(length);
  // Near 2 GB the chunk heads alone take over a million bytes, so the sum can pass the 32-bit
  // range though the length does not. Up to here the handle is unchanged.
  if (working > INT32_MAX) return kTbMemFullErr;
  TbSetHandleSize(handle, int32_t(working));
  if (TbOSErr error = TbMemError()) return error;

  int32_t written = 0;
  {
    // The pointers below come from the handle after its resize, and this scope ends before the
    // next one, which may move the block.
    HandleStateSaver locked(handle);
    auto* base = reinterpret_cast<uint8_t*>(*handle);
    // For 70,000 bytes the data starts at 60 and the output at 12, which leaves 48 bytes between
    // them: 16 for each of three raw chunks.
    int32_t in = int32_t(working) - length;
    std::memmove(base + in, base, size_t(length));
    WriteHeader(base, {kBlobTag, method == kBlobLZ3a ? kBlobMethodLZ3a : kBlobMethodLZSS, uint32_t(length)});
    uint8_t* source = base + in;
    uint8_t* destination = base + kBlobHeadSize;
    for (int32_t left = length; left > 0;)
      CompressBlock(&coder.coder, &source, &destination, work, std::min(kBlobChunkSize, left), &left);
    written = int32_t(destination - base);
  }
  TbSetHandleSize(handle, written);
  return written;
}

int32_t ExpandBlobHandle(TbHandle handle) {
  if (!handle) return kBlobNoHandle;
  int32_t size = TbGetHandleSize(handle);
  if (size < kSmallestContainer) return kBlobNotAContainer;
  const auto* head = reinterpret_cast<const uint8_t*>(*handle);
  CompressionHeader header = ReadHeader(head);
  if (header.tag != kBlobTag) return kBlobNotAContainer;
  int32_t method = MethodOfCode(header.method);
  if (method == kBlobNotCompressed) return kBlobUnknownMethod;
  uint32_t expanded = header.length;
  if (!ChunksCoverLength(head, size, expanded)) return kBlobNotAContainer;

  auto* work = reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(kUnpackWorkSize));
  if (!work) return kTbMemFullErr;
  VAutoDispose workGuard(work, gDefaultMemoryMgr);
  OpenedBlockCoder coder(method);
  const int32_t opened = coder.opened;
  if (opened < 0) return kTbMemFullErr;
  // The container can be larger than the working size, for instance with bytes after its last
  // chunk, so the handle never shrinks here.
  int64_t working = std::max<int64_t>(WorkingSize(expanded), size);
  // The limit also keeps the casts of the expanded length below in range, and the loop's last step
  // of 32,000 from overflowing.
  if (working > INT32_MAX) return kTbMemFullErr;
  TbSetHandleSize(handle, int32_t(working));
  if (TbMemError()) return kTbMemFullErr;

  int32_t result = 0;
  {
    HandleStateSaver locked(handle);
    auto* base = reinterpret_cast<uint8_t*>(*handle);
    int32_t in = int32_t(working) - size;
    std::memmove(base + in, base, size_t(size));
    const uint8_t* block = base + in + kBlobHeadSize;
    const uint8_t* end = base + working;
    uint8_t* destination = base;
    for (int32_t out = 0; out < int32_t(expanded) && result == 0; out += kBlobChunkSize) {
      // A length of 70,000 gives chunks of 32,000, 32,000 and 6,000.
      int32_t chunk = std::min<int32_t>(kBlobChunkSize, int32_t(expanded) - out);
      result = ExpandBlock(&coder.coder, &block, int32_t(end - block), &destination, work, chunk);
    }
  }
  // Done after a failed chunk as well, so the handle then has the announced length but not the
  // announced content.
  TbSetHandleSize(handle, int32_t(expanded));
  return result == 0 ? int32_t(expanded) : result;
}
