// ResourceSwapFuzz: the byte-order conversion of resources by type, as the porting layer's files,
// the structure's pseudo-resources and the toolbox's own resources run it over data from outside.
// An input is a four-character type, a direction byte (0 from host order, 1 to it) and the data.
// The seeds are the program's own resources in their stored form.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapToolboxResource.h"
#include "toolbox/streams/SwapWalker.h"

namespace {

constexpr size_t kHeadSize = 5;
constexpr int16_t kSeedsPerType = 2;

std::string TypeName(TbTypeCode type) {
  std::string name;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char(type >> shift);
    name += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-';
  }
  return name;
}

// The module's resource as the program keeps it (host order), turned back to its stored form.
FuzzSeed StoredForm(TbTypeCode type, TbHandle resource, int16_t index) {
  FuzzSeed seed{TypeName(type) + "-" + std::to_string(index), {}};
  for (int shift = 24; shift >= 0; shift -= 8) seed.bytes.push_back(uint8_t(type >> shift));
  seed.bytes.push_back(kSwapToHost);
  const int32_t size = TbGetHandleSize(resource);
  std::vector<uint8_t> data(reinterpret_cast<const uint8_t*>(*resource),
                            reinterpret_cast<const uint8_t*>(*resource) + size);
  SwapResourceByType(kSwapFromHost, type, size, data.data());
  seed.bytes.insert(seed.bytes.end(), data.begin(), data.end());
  return seed;
}

// Converts a copy of exactly the data's size, so that a step past its end is seen.
template <typename Conversion>
void OnCopy(const uint8_t* data, size_t size, Conversion conversion) {
  std::vector<uint8_t> copy(data, data + size);
  conversion(int32_t(size), copy.data());
}

}  // namespace

void FuzzStartUp() { StartStreamsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  const int16_t types = TbCountTypes();
  for (int16_t t = 1; t <= types; ++t) {
    TbTypeCode type = 0;
    TbGetIndType(&type, t);
    const int16_t count = std::min(TbCountResources(type), kSeedsPerType);
    for (int16_t i = 1; i <= count; ++i) {
      if (TbHandle resource = TbGetIndResource(type, i)) seeds.push_back(StoredForm(type, resource, i));
    }
  }
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < kHeadSize || size > size_t(INT32_MAX)) return;
  const TbTypeCode type = TbTypeCode(data[0]) << 24 | TbTypeCode(data[1]) << 16 | TbTypeCode(data[2]) << 8 | data[3];
  const uint8_t direction = data[4] & 1;
  data += kHeadSize;
  size -= kHeadSize;
  OnCopy(data, size, [&](int32_t n, void* p) { SwapResourceByType(direction, type, n, p); });
  OnCopy(data, size, [&](int32_t n, void* p) { SwapToolboxResource(direction, type, n, p); });
  OnCopy(data, size, [&](int32_t n, void* p) {
    if (direction == kSwapToHost) {
      SwapPseudoResourceToHost(1, type, n, p);
    } else {
      SwapPseudoResourceFromHost(1, type, n, p);
    }
  });
}
