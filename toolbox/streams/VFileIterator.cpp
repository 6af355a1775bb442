// VFileIterator: the listing of the host (readdir order), read one entry per step.
#include "toolbox/streams/VFileIterator.h"

#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFilter.h"
#include "toolbox/streams/VFolder.h"

// Walks a host folder and hands out a new path object for each entry that the flags and the type
// filter let through. First resets the counters, Next opens the listing, MakeItem turns an entry
// into an object or null, and Passes decides whether it is handed out or deleted. fIndex holds the
// state of the walk: -1 is not started or finished, 0 is about to open, and above 0 it counts the
// entries read.
VFileIterator_Root::VFileIterator_Root(int32_t flags, TbTypeCode type)
    : fFolders((flags & kIterateFolders) != 0),
      fFiles((flags & kIterateFiles) != 0),
      fHidden((flags & kIterateHidden) != 0),
      fResolveShortcuts((flags & kIterateResolveShortcuts) != 0),
      fKept((flags & kIterateKept) != 0) {
  if (type != 0) fFilter = new VFileFilter("", type, 0);
}

VFileIterator_Root::~VFileIterator_Root() { delete fFilter; }

void VFileIterator_Root::SetFilter(VFileFilter* filter) {
  // Setting the filter already held must not delete it, or fFilter would dangle.
  if (filter == fFilter) return;
  delete fFilter;
  fFilter = filter;
}

bool VFileIterator_Root::Passes(VPath* item) const {
  if (!fFilter || fFilter->CountTypes() == 0) return true;
  // A folder is looked up as type 0, since only a VFile has a file type to ask for.
  const TbTypeCode type = item->IsFolder() ? 0 : static_cast<VFile*>(item)->GetFileType();
  return fFilter->HoldsType(type);
}

VFileIterator::VFileIterator(VFolder& folder, int32_t flags, TbTypeCode type)
    : VFileIterator_Root(flags, type), fFolderPath(folder.GetPathString()), fPattern(folder.GetNativePath()) {}

VPath* VFileIterator::First() {
  fIndex = 0;
  fCount = 0;
  return Next();
}

VPath* VFileIterator::MakeItem(const HostFolderEntry& entry) {
  // A dot-named item is an ordinary hidden one: only the folder itself and its parent are no items.
  if (entry.name.empty() || entry.name == "." || entry.name == "..") return nullptr;
  if (entry.hidden && !fHidden) return nullptr;
  if (entry.isFolder ? !fFolders : !fFiles) return nullptr;
  VText path(fFolderPath);
  VText name;
  PathTextFromNative(name, entry.name);
  path.AppendString(name);
  if (entry.isFolder) return new VFolder(path);
  auto* file = new VFile(path, 0, 0, 0);
  if (fResolveShortcuts && file->IsShortcut()) {
    VPath* target = file->ResolveShortcut();
    delete file;
    return target;
  }
  return file;
}

VPath* VFileIterator::Next() {
  if (fIndex < 0) return nullptr;
  if (fIndex == 0) {
    fFind.Close();
    if (fFind.Open(fPattern) != 0) {
      fIndex = -1;
      return nullptr;
    }
  }
  HostFolderEntry entry;
  while (fFind.Next(&entry)) {
    // fIndex counts entries read and fCount items handed out: when "." and ".." come before
    // "a.txt", they are 3 and 1, and GetIndex answers 1.
    ++fIndex;
    VPath* item = MakeItem(entry);
    if (!item) continue;
    if (Passes(item)) {
      ++fCount;
      return item;
    }
    delete item;
  }
  fFind.Close();
  fIndex = -1;
  return nullptr;
}

int32_t VFileIterator::GetIndex() const { return fIndex <= 0 ? 0 : fCount; }
