// PseudoResourceFuzz: a pseudo-resource file (a structure's design objects) opened from outside
// bytes, forced past its open mark, in the current format or the old one: the consistency check,
// every resource read with its name, stamp and size, the duplicate list; then opened for writing, a
// resource added and one changed, updated, and opened and checked again.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

constexpr TbTypeCode kAddedType = TbFourCC("fzAd");

TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// The file object open on the path, or null; the old format is tried when the current one fails.
CPseudoResFile* OpenFile(const std::string& path, bool readOnly) {
  auto* file = new CPseudoResFile(SpecOf(path), readOnly);
  if (file->Open(true)) return file;
  delete file;
  if (readOnly) return nullptr;
  file = new CPseudoResFile(SpecOf(path), false);
  if (file->OpenOldFormat()) return file;
  delete file;
  return nullptr;
}

void ReadEveryResource(CPseudoResFile* file) {
  file->Verify(nullptr, nullptr);
  const int16_t types = file->CountTypes();
  for (int16_t t = 1; t <= types; ++t) {
    const TbTypeCode type = file->GetIndexedType(t);
    TbHandle names = file->GetResourceNames(type);
    if (names) TbDisposeHandle(names);
    const int16_t count = file->CountResources(type, true);
    for (int16_t i = 1; i <= count; ++i) {
      uint16_t attributes = 0;
      int16_t id = 0;
      if (!file->GetIndexedInfo(&attributes, type, i, &id)) continue;
      unsigned char name[32];
      file->GetResourceName(type, id, name);
      file->GetStamp(type, id, true);
      file->GetResourceSize(type, id);
      file->GetResource(type, id, true);
      uint32_t stamp = 0;
      TbHandle copy = file->ReadResourceCopy(type, id, &stamp);
      if (copy) TbDisposeHandle(copy);
    }
  }
  TbHandle duplicates = file->ListDuplicateIDs(nullptr, nullptr);
  if (duplicates) TbDisposeHandle(duplicates);
  TbHandle list = file->ListResources();
  if (list) TbDisposeHandle(list);
}

void ChangeAndUpdate(CPseudoResFile* file) {
  file->WriteNewResource("fuzz", 4, kAddedType, 1, 0);
  if (file->CountTypes() > 0) {
    const TbTypeCode type = file->GetIndexedType(1);
    TbHandle first = file->GetIndexedResource(type, 1);
    if (first) {
      TbSetHandleSize(first, TbGetHandleSize(first) + 1);
      file->ChangedResource(first);
    }
  }
  file->UpdateFile();
}

void CloseEveryFile() {
  while (gAllPseudoResFiles && gAllPseudoResFiles->GetCount() > 0) {
    static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(gAllPseudoResFiles->GetCount() - 1))->Close(false);
  }
}

TbHandle HandleOf(const std::string& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// A structure file written by the pseudo-resource files themselves.
FuzzSeed WrittenSeed(const char* name, int count) {
  const std::string path = FuzzScratchFolder() + "/seed.pres";
  std::remove(path.c_str());
  auto* file = new CPseudoResFile(SpecOf(path), false);
  if (!file->Create(TbFourCC("Q9Q9"), kPseudoResFileTypeStructure)) {
    delete file;
    return {name, {}};
  }
  for (int i = 1; i <= count; ++i) {
    const TbTypeCode type = i % 2 ? TbFourCC("TEXT") : TbFourCC("DATA");
    file->AddResource(HandleOf("resource " + std::to_string(i) + std::string(size_t(i) * 7, 'x')), type,
                      int16_t(i), false);
    const unsigned char resourceName[] = "\x04Name";
    if (i == 1) file->SetResourceName(type, int16_t(i), resourceName);
  }
  file->Close(true);
  return {name, ReadFuzzScratchFile(path)};
}

}  // namespace

void FuzzStartUp() {
  StartStreamsForFuzzing();
  InitPseudoResources();
}

std::vector<FuzzSeed> FuzzSeeds() { return {WrittenSeed("empty", 0), WrittenSeed("five", 5)}; }

void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzScratchFile("file.pres", data, size);
  if (CPseudoResFile* file = OpenFile(path, true)) {
    ReadEveryResource(file);
    file->Close(false);
  }
  if (CPseudoResFile* file = OpenFile(path, false)) {
    ReadEveryResource(file);
    ChangeAndUpdate(file);
    file->Close(true);
    if (CPseudoResFile* again = OpenFile(path, true)) {
      ReadEveryResource(again);
      again->Close(false);
    }
  }
  CloseEveryFile();
}
