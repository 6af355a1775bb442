// CompressStreamFuzz: the archive layers read back over outside bytes: the compression stream (its
// blocks expanded by the engine's two methods through the call-back, and their digests checked),
// the redundancy and the interlacing layers, alone and stacked as an archive's data part stacks
// them. An input is a layout byte, then the stored bytes; the seeds are text and noise written
// through each layout by the same layers.
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzHandles.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "language/callback/CallBackHooks.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/ArchiveDataChain.h"
#include "toolbox/streams/VHandleStream.h"

namespace {

struct Layout {
  int32_t method;  // ArchiveDataChain::kNoCompression, 0 or 1
  int32_t redundancy;
  int32_t interlacing;
};

constexpr Layout kLayouts[] = {{0, 0, 0}, {1, 0, 0}, {ArchiveDataChain::kNoCompression, 4, 0},
                               {ArchiveDataChain::kNoCompression, 0, 3}, {0, 4, 3}, {1, 8, 4}};
constexpr int32_t kPiece = 1000;

std::vector<uint8_t> Written(const Layout& layout, const std::vector<uint8_t>& data) {
  TbHandle handle = nullptr;
  {
    VHandleStream inner(&handle);
    ArchiveDataChain chain(&inner, layout.method, layout.redundancy, layout.interlacing);
    VStream& outer = chain.Outer();
    outer.OpenWriting();
    outer.PutData(data.data(), int32_t(data.size()));
    outer.CloseWriting(true);
  }
  std::vector<uint8_t> bytes = BytesOfHandle(handle);
  if (handle) TbDisposeHandle(handle);
  return bytes;
}

std::vector<uint8_t> TextAndNoise() {
  std::vector<uint8_t> data = TextLikeBytes(3000, 7);
  std::mt19937 random(7);
  for (int i = 0; i < 500; ++i) data.push_back(uint8_t(random()));
  return data;
}

}  // namespace

void FuzzStartUp() {
  StartStreamsForFuzzing();
  InstallCallBackHooks();
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::vector<uint8_t> data = TextAndNoise();
  std::vector<FuzzSeed> seeds;
  for (size_t i = 0; i < std::size(kLayouts); ++i) {
    FuzzSeed seed{"layout-" + std::to_string(i), {uint8_t(i)}};
    const std::vector<uint8_t> stored = Written(kLayouts[i], data);
    seed.bytes.insert(seed.bytes.end(), stored.begin(), stored.end());
    seeds.push_back(std::move(seed));
  }
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > size_t(INT32_MAX)) return;
  const Layout& layout = kLayouts[data[0] % std::size(kLayouts)];
  TbHandle handle = HandleOfBytes(data + 1, size - 1);
  if (!handle) return;
  {
    VHandleStream inner(&handle);
    ArchiveDataChain chain(&inner, layout.method, layout.redundancy, layout.interlacing);
    VStream& outer = chain.Outer();
    if (outer.OpenReading() == 0) {
      std::vector<uint8_t> piece(kPiece);
      int16_t error = 0;
      while (error == 0) {
        int32_t count = kPiece;
        error = outer.GetData(piece.data(), &count);
      }
      outer.CloseReading();
    }
  }
  TbDisposeHandle(handle);
}
