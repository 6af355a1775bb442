// BlobExpandFuzz: compressed blobs from outside, as the expand command and the engine read them
// from records: the container's information, its expansion in place, and the two chunk coders'
// expanders over a raw chunk. The seeds are blobs compressed by the command library with each
// method, and a raw chunk of each coder.
#include <vector>

#include "fuzz/FuzzHandles.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartValues.h"
#include "language/commands/ChunkCoderLZ3a.h"
#include "language/commands/ChunkCoderLZSS.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CompressedBlob.h"
#include "platform/porting/TbMemory.h"

namespace {

// The compact coder that opens its own work memory.
constexpr int32_t (*kOwnMemoryLZSS)(const uint8_t*, int32_t, uint8_t*, int32_t) = CompressChunkLZSS;

constexpr int32_t kExpandedLengths[] = {1000, kBlobChunkSize};

FuzzSeed BlobSeed(const char* name, int32_t method, const std::vector<uint8_t>& data) {
  TbHandle handle = HandleOfBytes(data.data(), data.size());
  CompressBlobHandle(method, handle);
  FuzzSeed seed{name, BytesOfHandle(handle)};
  TbDisposeHandle(handle);
  return seed;
}

template <typename Coder>
FuzzSeed ChunkSeed(const char* name, Coder compress, const std::vector<uint8_t>& data) {
  const int32_t length = 5000;
  std::vector<uint8_t> out(size_t(length) * 2);
  const int32_t written = compress(data.data(), length, out.data(), int32_t(out.size()));
  out.resize(size_t(written > 0 ? written : 0));
  return {name, out};
}

}  // namespace

void FuzzStartUp() { StartValuesForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::vector<uint8_t> data = TextLikeBytes(40000, 11);
  return {BlobSeed("blob-lzss", kBlobLZSS, data), BlobSeed("blob-lz3a", kBlobLZ3a, data),
          ChunkSeed("chunk-lzss", kOwnMemoryLZSS, data),
          ChunkSeed("chunk-lz3a", CompressChunkLZ3a, data)};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  TbHandle handle = HandleOfBytes(data, size);
  if (!handle) return;
  int32_t method = 0;
  int32_t current = 0;
  int32_t expanded = 0;
  GetCompressionInfo(handle, &method, &current, &expanded);
  ExpandBlobHandle(handle);
  TbDisposeHandle(handle);

  // Buffers of exactly the size given, so that a write past it is seen.
  for (int32_t length : kExpandedLengths) {
    std::vector<uint8_t> out(static_cast<size_t>(length));
    ExpandChunkLZ3a(data, int32_t(size), out.data(), length);
    ExpandChunkLZSS(data, int32_t(size), out.data(), length);
  }
  std::vector<uint8_t> out(kBlobChunkSize);
  std::vector<uint8_t> work(kBlobChunkSize);
  for (int32_t each : {kBlobLZSS, kBlobLZ3a}) {
    BlockCoder coder;
    if (BlockCoderOpen(&coder, each) == 0) {
      const uint8_t* block = data;
      uint8_t* destination = out.data();
      ExpandBlock(&coder, &block, int32_t(size), &destination, work.data(), kBlobChunkSize);
    }
    BlockCoderClose(&coder);
  }
}
