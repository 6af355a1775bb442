// ResourceFileFuzz: the toolbox's resource files over outside data, through the one interface the
// toolbox reads them by: a plug-in's memory image (read-only over the bytes, then writable over a
// handle, which converts a foreign image and writes it anew), and a porting-layer file read through
// VMacResFile, whose resources pass the conversion by type. Every resource is looked up by index,
// id and name, and the string lists are read.
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzHandles.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResourceFork.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/streams/VMemResFile.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"

namespace {

void ReleaseIfOwned(VResourceFile& file, TbHandle resource, bool owned) {
  if (resource && owned) file.ReleaseResourceHandle(resource);
}

void ReadType(VResourceFile& file, TbTypeCode type) {
  std::unique_ptr<VArrayWord> ids(file.GetResourceIDs(type));
  std::unique_ptr<VArrayString> names(file.GetResourceNames(type));
  const int16_t count = file.CountResources(type);
  for (int16_t index = 1; index <= count; ++index) {
    bool owned = false;
    TbHandle resource = file.GetIndexedResource(type, index, &owned);
    if (resource) {
      file.GetResourceSize(resource);
      VStr<255> name;
      file.GetResourceNameOfHandle(name, resource);
      ReleaseIfOwned(file, resource, owned);
      bool namedOwned = false;
      ReleaseIfOwned(file, file.GetResourceByText(type, name, &namedOwned), namedOwned);
    }
    const int16_t id = file.GetIndexedResourceID(type, index);
    file.GetResourceDataSize(type, id);
    if (type == kTbTypeStringList) {
      VStr<255> text;
      for (int16_t item = 1; item <= 3; ++item) file.GetIndString(text, id, item);
      std::unique_ptr<VArrayString> list(file.NewStringList(id));
    }
  }
}

void ReadEveryResource(VResourceFile& file) {
  if (!file.IsOpen()) return;
  std::unique_ptr<VArrayLong> types(file.GetResourceTypes());
  if (!types) return;
  for (int32_t i = 1; i <= types->GetCount(); ++i) ReadType(file, TbTypeCode(types->GetLong(i)));
}

// A memory image as a plug-in keeps it, written by VMemResFile itself.
FuzzSeed MemoryImageSeed() {
  TbHandle block = TbNewHandle(0);
  {
    VMemResFile file(block, true);
    VStr<255> name;
    name.FromCString("First", kCharSetMac);
    file.AddResourceData(TbFourCC("DATA"), 5, &name, "hello", 5);
    file.AddResourceData(TbFourCC("DATA"), 2, nullptr, "ab", 2);
    file.AddResourceData(TbFourCC("vers"), 1, nullptr, "\1\0\0\0\0\0\1" "1\1" "1", 11);
    VArrayString strings(2);
    VStr<255> text;
    text.FromCString("one", kCharSetMac);
    strings.FromString(text, 1);
    text.FromCString("two", kCharSetMac);
    strings.FromString(text, 2);
    file.SetStringList(strings, 128, nullptr, kTbTypeStringList);
  }
  FuzzSeed seed{"memory-image", BytesOfHandle(block)};
  TbDisposeHandle(block);
  return seed;
}

// A resource file with the types the conversion by type knows, in their stored (big-endian) form.
FuzzSeed ForkSeed() {
  const std::string list = std::string("\0\2", 2) + "\3one" + "\3two";
  const std::string version = std::string("\1\0\0\0\0\0", 6) + "\0031.0" + "\0031.0";
  const std::string menu = std::string(14, '\0') + "\4File" + "\4Open" + std::string(4, '\0') + '\0';
  std::vector<TbForkResource> resources(3);
  const std::string* data[] = {&list, &version, &menu};
  const TbTypeCode types[] = {kTbTypeStringList, TbFourCC("vers"), kTbTypeMenu};
  for (size_t i = 0; i < resources.size(); ++i) {
    resources[i].type = types[i];
    resources[i].id = int16_t(128 + i);
    resources[i].data = reinterpret_cast<const uint8_t*>(data[i]->data());
    resources[i].size = uint32_t(data[i]->size());
  }
  FuzzSeed seed{"resource-fork", {}};
  std::vector<uint32_t> offsets;
  TbBuildResourceFork(resources, 0, &seed.bytes, &offsets);
  return seed;
}

}  // namespace

void FuzzStartUp() { StartStreamsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() { return {MemoryImageSeed(), ForkSeed()}; }

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  {
    VMemResFile plain(data, int32_t(size));
    ReadEveryResource(plain);
  }
  if (TbHandle block = HandleOfBytes(data, size)) {
    {
      VMemResFile file(block, false);
      ReadEveryResource(file);
      file.AddResourceData(TbFourCC("fzAd"), -1, nullptr, "fuzz", 4);
      file.UpdateFile();
    }
    TbDisposeHandle(block);
  }

  const std::string path = WriteFuzzScratchFile("file.rsr", data, size);
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  if (refNum == -1) return;
  {
    VMacResFile file(refNum);
    ReadEveryResource(file);
  }
  TbCloseResFile(refNum);
}
