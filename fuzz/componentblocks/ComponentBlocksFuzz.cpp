// ComponentBlocksFuzz: a component's description ('MODQ') and id map ('MAPQ') as a structure holds
// them, read as a database's opening reads them. An input is a head byte (bit 0: an id map), then
// the block's bytes. The seeds are descriptions of both list forms and both byte orders (texts left
// empty, lists scrambled from version 768 on) and a map.
#include <cstring>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "language/callback/ComponentModule.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VText.h"

namespace {

struct SeedWriter {
  bool big;
  std::vector<uint8_t> bytes;
  void Put(uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(uint8_t(value >> (8 * (big ? width - 1 - i : i))));
  }
};

std::vector<uint8_t> Description(int16_t version, bool big) {
  SeedWriter w{big, {uint8_t(big ? kModuleBigEndian : 0)}};
  w.Put(uint16_t(version), 2);
  for (int text = 0; text < 4; ++text) w.Put(0, 4);
  w.Put(42, 4);
  for (int text = 0; text < 2; ++text) w.Put(0, 4);
  if (version >= kScrambledModuleVersion)
    for (int word = 0; word < 10; ++word) w.Put(0, 4);
  const size_t listsAt = w.bytes.size();
  for (int list = 0; list < kModuleObjectLists; ++list) {
    w.Put(list < 2 ? 1 : 0, 4);
    if (list < 2) {
      w.Put(uint16_t(7 + list), 2);
      w.Put(uint16_t(2 + list), 2);
      w.Put(0xC0FFEE, 4);
    }
  }
  if (version >= kScrambledModuleVersion) {
    const VText empty;
    ScrambleModuleWords(w.bytes.data() + listsAt, int64_t(w.bytes.size() - listsAt), ModuleScrambleValue(empty, empty));
  }
  return w.bytes;
}

std::vector<uint8_t> Map() {
  SeedWriter w{true, {kModuleBigEndian}};
  w.Put(1, 2);
  w.Put(2, 4);
  for (const char* type : {"FOQ9", "CCQ9"}) {
    w.bytes.insert(w.bytes.end(), type, type + 4);
    w.Put(3, 2);
    w.Put(1003, 2);
  }
  return w.bytes;
}

FuzzSeed SeedOf(const std::string& name, uint8_t head, const std::vector<uint8_t>& block) {
  FuzzSeed seed{name, {head}};
  seed.bytes.insert(seed.bytes.end(), block.begin(), block.end());
  return seed;
}

}  // namespace

void FuzzStartUp() { StartStreamsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  for (int16_t version : {600, 769})
    for (bool big : {false, true})
      seeds.push_back(SeedOf("description-" + std::to_string(version) + (big ? "-big" : "-little"), 0,
                             Description(version, big)));
  seeds.push_back(SeedOf("map", 1, Map()));
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  TbHandle block = TbNewHandle(int32_t(size - 1));
  if (!block) return;
  if (size > 1) std::memcpy(*block, data + 1, size - 1);
  Module module;
  if (data[0] & 1) module.ReadIdMap(block);
  else module.ReadDescription(block);
  module.FindObject(TbFourCC("CCQ9"), 7);
  module.TranslateID(TbFourCC("FOQ9"), 3);
  TbDisposeHandle(block);
}
