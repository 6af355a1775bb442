// ResourceForkFuzz: the porting layer's resource files read from a file: the header and map of the
// classic layout, every resource loaded with its name, size and attributes, and the string lists;
// then the file opened for writing takes a new resource and is updated in place, which reads the
// old data again, and is read back.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResourceFork.h"
#include "platform/porting/TbResources.h"

namespace {

// Puts each input in a scratch file and opens it three times: to read it, to add a resource and
// update it, and to read the result. An open that fails ends the run quietly. The reading pass
// takes no file argument and works on the file the toolbox has current, so it must follow directly
// on an Open, and each file is closed before the next is opened. The seeds are forks built from
// small tables of resources.
constexpr TbTypeCode kAddedType = TbFourCC("fzAd");

void ReadEveryResource() {
  const int16_t types = TbCount1Types();
  for (int16_t t = 1; t <= types; ++t) {
    TbTypeCode type = 0;
    TbGet1IndType(&type, t);
    const int16_t count = TbCount1Resources(type);
    for (int16_t i = 1; i <= count; ++i) {
      TbHandle resource = TbGet1IndResource(type, i);
      if (!resource) continue;
      int16_t id = 0;
      TbTypeCode found = 0;
      // Room for a length byte and 255 characters.
      unsigned char name[256];
      TbGetResInfo(resource, &id, &found, name);
      TbSizeResource(resource);
      TbGetResAttrs(resource);
      TbGet1NamedResource(type, name);
      if (type == kTbTypeStringList) {
        unsigned char text[256];
        // The seed lists hold three strings, so item 4 asks past their end.
        for (int16_t item = 1; item <= 4; ++item) TbGetIndString(text, id, item);
      }
    }
  }
}

// Returns the file's reference number, or -1, which callers must check before any other call.
int16_t Open(const std::string& path, int8_t permission) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return TbOpenResFileSpec(&spec, permission);
}

}  // namespace

void FuzzStartUp() {}

std::vector<FuzzSeed> FuzzSeeds() {
  // The length is given because the count starts with a zero byte, which would end a plain C
  // string. Three as a big-endian word, then strings each led by their length.
  const std::string list = std::string("\0\3", 2) + "\3one" + "\3two" + "\5three";
  const std::string text = "Some text";
  struct Layout {
    const char* name;
    std::vector<TbForkResource> resources;
  };
  // The record only points at the data, so the string must outlive the building of the fork; list
  // and text last for the whole function. A null name leaves the resource unnamed, while "" marks
  // it as named with an empty name.
  auto resource = [](TbTypeCode type, int16_t id, const char* name, const std::string& data) {
    TbForkResource r;
    r.type = type;
    r.id = id;
    r.named = name != nullptr;
    if (name) r.name = name;
    r.data = reinterpret_cast<const uint8_t*>(data.data());
    r.size = uint32_t(data.size());
    return r;
  };
  const std::vector<Layout> layouts = {
      {"empty", {}},
      {"one-text", {resource(TbFourCC("TEXT"), 128, nullptr, text)}},
      {"lists-and-names",
       {resource(TbFourCC("STR#"), 128, "Words", list), resource(TbFourCC("STR#"), 129, nullptr, list),
        resource(TbFourCC("TEXT"), 5, "Hello", text), resource(TbFourCC("Tst1"), -2, "", std::string())}},
  };
  std::vector<FuzzSeed> seeds;
  for (const Layout& layout : layouts) {
    FuzzSeed seed{layout.name, {}};
    std::vector<uint32_t> offsets;
    TbBuildResourceFork(layout.resources, 0, &seed.bytes, &offsets);
    seeds.push_back(std::move(seed));
  }
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzScratchFile("fork.rsr", data, size);
  int16_t refNum = Open(path, kTbFsRdPerm);
  if (refNum == -1) return;
  ReadEveryResource();
  TbCloseResFile(refNum);

  refNum = Open(path, kTbFsRdWrPerm);
  if (refNum == -1) return;
  TbHandle added = TbNewHandle(4);
  std::memcpy(*added, "fuzz", 4);
  TbAddResource(added, kAddedType, 1, nullptr);
  // The handle is disposed of here only when adding failed; otherwise it belongs to the open
  // resource file.
  if (TbResError() != kTbNoErr) TbDisposeHandle(added);
  // Must precede the last open, which reads what this wrote.
  TbUpdateResFile(refNum);
  TbCloseResFile(refNum);

  refNum = Open(path, kTbFsRdPerm);
  if (refNum == -1) return;
  ReadEveryResource();
  TbCloseResFile(refNum);
}
