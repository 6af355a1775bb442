// VLibrary: a dynamic library loaded from a path, and its entries by name. The features that use
// one (the spell checker, the bridge to the compiler) test IsLoaded and every entry, and switch
// themselves off when the library or one of its entries is missing.
#pragma once

#include <memory>

#include "platform/host/HostLibraries.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VObject.h"

class VString;

class VLibrary : public VObject {
 public:
  VLibrary() = default;
  explicit VLibrary(const VFile& path);
  ~VLibrary() override;
  VLibrary(const VLibrary&) = delete;
  VLibrary& operator=(const VLibrary&) = delete;

  // Unloads first. A path that does not exist leaves nothing loaded and keeps no file; an existing
  // file that cannot be loaded as a library is kept, unloaded.
  void Load(const VFile& path);
  void Unload();
  bool IsLoaded() const { return fModule != nullptr; }
  // Null when nothing is loaded or the library has no such entry.
  void* GetEntry(const char* name) const;
  void* GetEntryByName(const VString& name) const;
  // Loaded, and from a path of the same text and kind.
  bool IsSameFile(const VPath& file) const;

 private:
  HMODULE fModule = nullptr;
  std::unique_ptr<VFile> fFile;
};
