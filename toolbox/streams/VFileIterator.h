// VFileIterator_Root and VFileIterator: a walk over the items of a folder, one new VFile or VFolder
// per step (owned by the caller), in the order the file system lists them. Names beginning with a
// dot are hidden items, answered when the flags ask for hidden items ("." and ".." never are);
// folders, files and shortcut targets as the flags ask; files by a filter of types when one is set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VListOf.h"
#include "toolbox/streams/VPath.h"

class VFileFilter;
class VFolder;

// Flags of the iterators.
enum : int32_t {
  kIterateFolders = 2,
  kIterateFiles = 4,
  kIterateHidden = 8,
  kIterateResolveShortcuts = 16,
  kIterateKept = 32,  // stored, no effect here
};

class VFileIterator_Root : public VIteratorOf<VPath*> {
 public:
  // A type becomes a filter with an empty name and that one type.
  VFileIterator_Root(int32_t flags, TbTypeCode type);
  VFileIterator_Root(const VFileIterator_Root&) = delete;
  VFileIterator_Root& operator=(const VFileIterator_Root&) = delete;
  ~VFileIterator_Root() override;

  void SetList(VListOf<VPath*>*) override {}
  VPath* Current() override { return nullptr; }
  VPath* Previous() override { return nullptr; }
  VPath* Last() override { return nullptr; }
  int32_t MoveTo(VPath* const&) override { return 0; }
  void SetIndex(int32_t) override {}
  virtual void SetFilter(VFileFilter* filter);  // takes it; the previous one is deleted
  virtual bool IsDone() const = 0;

 protected:
  // Whether an item found passes the flags' kinds and the filter.
  bool Passes(VPath* item) const;

  VFileFilter* fFilter = nullptr;
  uint8_t fFolders;
  uint8_t fFiles;
  uint8_t fHidden;
  uint8_t fResolveShortcuts;
  uint8_t fKept;
};

class VFileIterator : public VFileIterator_Root {
 public:
  VFileIterator(VFolder& folder, int32_t flags, TbTypeCode type = 0);

  VPath* Next() override;
  VPath* First() override;
  int32_t GetIndex() const override;
  bool IsDone() const override { return fIndex < 0; }

 private:
  VPath* MakeItem(const HostFolderEntry& entry);

  VText fFolderPath;   // ends with the separator
  std::string fPattern;  // the folder in the host's form
  HostFolderListing fFind;
  int32_t fIndex = -1;
  int32_t fCount = 0;
};
