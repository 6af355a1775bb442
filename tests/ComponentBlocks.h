// ComponentBlocks: a component's description and id map as an installer stores them, for the tests
// of the folders that read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/callback/ComponentModule.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/StreamCodes.h"

// Builds, in newly made handles, the two blocks that tests feed to the readers. DescriptionBlock
// turns a Component's fields into a byte-order flag, version, texts and object lists, and
// scrambles the lists from a certain version on; MapBlock writes an id map independently of it.
// Neither disposes the handle it returns, so that is left to the caller.
struct Component {
  int16_t version = 769;
  std::string name = "Tools";
  std::string third = "Maker";
  bool bigEndian = true;
  // Per list: (id, level, key).
  std::vector<std::vector<ObjetQ9>> lists = std::vector<std::vector<ObjetQ9>>(kModuleObjectLists);
};

inline void PutText(VStream& stream, const std::string& text) {
  VText t;
  t.FromAnsiCString(text.c_str());
  t.WriteToStream(stream, 0);
}

// The description as a component's installer stores it.
inline TbHandle DescriptionBlock(const Component& c) {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  stream.OpenWriting();
  // This byte comes before SetByteOrder because it tells the reader the order of everything after
  // it.
  stream.PutByte(c.bigEndian ? kModuleBigEndian : 0);
  stream.SetByteOrder(c.bigEndian ? kByteOrderBigEndian : kByteOrderLittleEndian, kByteOrderLittleEndian);
  stream.PutWord(c.version);
  PutText(stream, c.name);
  PutText(stream, "second");
  PutText(stream, c.third);
  PutText(stream, "fourth");
  stream.PutLong(42);
  PutText(stream, "a long description");
  PutText(stream, "seventh");
  if (c.version >= kScrambledModuleVersion)
    for (int i = 0; i < 10; ++i) stream.PutLong(0);
  // Marks where scrambling starts: the texts before it stay plain.
  const int32_t listsAt = stream.GetPos();
  for (const auto& list : c.lists) {
    // Each list is a count and 8 bytes per entry, so two entries take 4 + 2 * 8 = 20 bytes; an
    // empty list still writes its zero count.
    stream.PutLong(int32_t(list.size()));
    for (const ObjetQ9& o : list) stream.PutWord(o.id).PutWord(o.level).PutLong(int32_t(o.key));
  }
  stream.CloseWriting(true);
  if (c.version >= kScrambledModuleVersion) {
    VText name, third;
    name.FromAnsiCString(c.name.c_str());
    third.FromAnsiCString(c.third.c_str());
    // The scramble value comes from the same name and third text stored above, so changing one
    // without the other would garble the lists.
    ScrambleModuleWords(reinterpret_cast<uint8_t*>(*h) + listsAt, TbGetHandleSize(h) - listsAt,
                        ModuleScrambleValue(name, third));
  }
  return h;
}

inline TbHandle MapBlock(const std::vector<ResIDMap>& entries) {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  stream.OpenWriting();
  stream.PutByte(kModuleBigEndian);
  stream.SetByteOrder(kByteOrderBigEndian, kByteOrderLittleEndian);
  stream.PutWord(1).PutLong(int32_t(entries.size()));
  for (const ResIDMap& e : entries) {
    // Split by hand, high byte first, so the type's bytes don't depend on the stream's order:
    // 0x41424344 goes out as 41 42 43 44.
    const uint8_t type[4] = {uint8_t(e.type >> 24), uint8_t(e.type >> 16), uint8_t(e.type >> 8), uint8_t(e.type)};
    stream.PutData(type, 4);
    stream.PutWord(e.componentId).PutWord(e.databaseId);
  }
  stream.CloseWriting(true);
  return h;
}

