#include "toolbox/system/VLibrary.h"

#include "toolbox/streams/PathTexts.h"
#include "toolbox/values/VString.h"

VLibrary::VLibrary(const VFile& path) { Load(path); }

VLibrary::~VLibrary() {
  if (IsLoaded()) Unload();
}

void VLibrary::Load(const VFile& path) {
  Unload();
  auto file = std::make_unique<VFile>(path);
  if (!file->Exists()) return;
  fModule = LoadLibraryA(file->GetNativePath().c_str());
  fFile = std::move(file);
}

void VLibrary::Unload() {
  if (fModule) FreeLibrary(fModule);
  fModule = nullptr;
  fFile.reset();
}

void* VLibrary::GetEntry(const char* name) const { return fModule ? GetProcAddress(fModule, name) : nullptr; }

void* VLibrary::GetEntryByName(const VString& name) const {
  if (!fModule) return nullptr;
  return GetEntry(NativePathOf(name).c_str());
}

bool VLibrary::IsSameFile(const VPath& file) const {
  if (!IsLoaded() || !fFile || file.IsFolder() != fFile->IsFolder()) return false;
  return NativePathOf(fFile->GetPathString()) == NativePathOf(file.GetPathString());
}
