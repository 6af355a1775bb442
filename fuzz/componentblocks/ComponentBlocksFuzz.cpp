// ComponentBlocksFuzz: a component's description ('MODQ') and id map ('MAPQ') as a structure holds
// them, read as a database's opening reads them. An input is a head byte (bit 0: an id map), then
// the block's bytes. The seeds are descriptions of both list forms and both byte orders and a map.
#include <cstring>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "language/callback/ComponentModule.h"
#include "platform/porting/TbMemory.h"
#include "tests/ComponentBlocks.h"

namespace {

FuzzSeed SeedOf(const std::string& name, uint8_t head, TbHandle block) {
  FuzzSeed seed{name, {head}};
  seed.bytes.insert(seed.bytes.end(), *block, *block + TbGetHandleSize(block));
  TbDisposeHandle(block);
  return seed;
}

}  // namespace

void FuzzStartUp() { StartStreamsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  for (int16_t version : {600, 769}) {
    for (bool big : {false, true}) {
      Component c;
      c.version = version;
      c.bigEndian = big;
      c.lists[0] = {{7, 2, 0xC0FFEE}, {8, 1, 5}};
      c.lists[1] = {{3, 3, 0x1234}};
      seeds.push_back(SeedOf("description-" + std::to_string(version) + (big ? "-big" : "-little"), 0,
                             DescriptionBlock(c)));
    }
  }
  seeds.push_back(SeedOf("map", 1, MapBlock({{TbFourCC("FOQ9"), 3, 1003}, {TbFourCC("CCQ9"), 3, 2003}})));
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
