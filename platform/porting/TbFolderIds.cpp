// TbFolderIds: the folder-id table and the turning of file specs, names and paths into one
// another. A folder gets its id the first time a file spec names something in it and keeps it
// for the run; ids are kept by the folder's real path, so two ways to the same folder share one id.
// Names are matched exactly, then without regard to case, to find an item; what a create or a
// delete acts on is the item of exactly the name (TbItemPathOfSpec).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostPaths.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbOpenFiles.h"

namespace {

// Ids from the table start above the fixed ones: 0 for the current folder, 1 for the root's parent
// and 2 for the root.
constexpr int32_t kFirstFolderID = 16;

TbFileState& Folders() { return CurrentPortingState().files; }

// The root already ends in a separator; without its own case the result would start with two.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder == "/") return "/" + name;
  return folder + kTbPathSeparator + name;
}

// Follows links to the one real path of a folder, which is what the id table is keyed by. When it
// fails, real is left as it was.
bool RealFolder(const std::string& path, std::string* real) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return false;
  struct stat info;
  if (stat(buffer, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  *real = buffer;
  return true;
}

// Expects a path from RealFolder, or one folder could get two ids. An id is 16 plus the folder's
// position in folderPaths, so the third folder gets 18. FolderOf turns it back by that position,
// so entries must never be removed or reordered.
int32_t FolderIdOf(const std::string& realFolder) {
  if (realFolder == "/") return kTbRootFolderID;
  TbFileState& table = Folders();
  auto found = table.folderIds.find(realFolder);
  if (found != table.folderIds.end()) return found->second;
  const int32_t id = kFirstFolderID + int32_t(table.folderPaths.size());
  table.folderIds.emplace(realFolder, id);
  table.folderPaths.push_back(realFolder);
  return id;
}

// The folder id a working-folder reference stands for, 0 when it stands for none.
int32_t WorkingFolderId(int16_t wdRefNum) {
  const std::vector<int32_t>& open = Folders().workingFolders;
  // References count downwards from -4096, so -4098 is position 2 in the list.
  const int32_t index = int32_t(kTbFirstWorkingFolderRefNum) - wdRefNum;
  return index >= 0 && index < int32_t(open.size()) ? open[size_t(index)] : 0;
}

// Gives the folder for a volume or working-folder reference and a folder id. A folder id other
// than 0 wins over the working folder's own. Id 1, the root's parent, is no real folder and ends
// in kTbDirNFErr.
TbOSErr FolderOf(int16_t vRefNum, int32_t dirID, std::string* folder) {
  if (const int32_t working = WorkingFolderId(vRefNum)) {
    vRefNum = kTbVolumeRefNum;
    if (dirID == 0) dirID = working;
  }
  if (vRefNum != 0 && vRefNum != kTbVolumeRefNum) return kTbNsvErr;
  // The current folder is asked of the process each time, so a change made elsewhere is seen at
  // once.
  if (dirID == 0) {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return kTbDirNFErr;
    return RealFolder(buffer, folder) ? kTbNoErr : kTbDirNFErr;
  }
  if (dirID == kTbRootFolderID) {
    *folder = "/";
    return kTbNoErr;
  }
  const TbFileState& table = Folders();
  // The subtraction is done in 64 bits so that a very negative id cannot overflow.
  const int64_t index = int64_t(dirID) - kFirstFolderID;
  if (index < 0 || index >= int64_t(table.folderPaths.size())) return kTbDirNFErr;
  *folder = table.folderPaths[size_t(index)];
  return kTbNoErr;
}

// The name as it stands in the folder: the same name when it exists, else the first one (in byte
// order) that differs from it only by case.
bool MatchName(const std::string& folder, const std::string& name, std::string* actual) {
  return HostMatchFolderEntry(folder, name, actual);
}

// The parent of the root is the root itself, so going up too often stops there.
std::string ParentOf(const std::string& realFolder) {
  const size_t slash = realFolder.rfind(kTbPathSeparator);
  return slash == 0 || slash == std::string::npos ? "/" : realFolder.substr(0, slash);
}

// Where a path leads from a folder: the folder that holds the last item, and the item's name as it
// stands there. An empty leaf means the root folder itself.
struct Place {
  std::string folder;
  std::string leaf;
  bool exists = false;
};

// Walks the path one folder at a time, matching each name without regard to case if need be. A
// full path starts at the root instead of base. Only the last item may be missing: place then
// holds its name as given, with exists false and kTbNoErr as the answer.
TbOSErr Resolve(const std::string& base, const std::string& path, Place* place) {
  std::string folder = base;
  size_t at = 0;
  if (!path.empty() && path[0] == kTbPathSeparator) folder = "/";
  std::vector<std::string> parts;
  while (at <= path.size()) {
    size_t next = path.find(kTbPathSeparator, at);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(at, next - at);
    // Doubled or trailing separators and single dots add nothing, so "a//./b/" gives just a and b.
    if (!part.empty() && part != ".") parts.push_back(part);
    at = next + 1;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    // The last name is left for after the loop, as it may be a file or not exist yet.
    if (i + 1 == parts.size() && parts[i] != "..") break;
    // The folder is a real path at this point, so after a link this goes to the parent of the
    // link's target, not back to where the link stands.
    if (parts[i] == "..") {
      folder = ParentOf(folder);
      continue;
    }
    std::string actual;
    if (!MatchName(folder, parts[i], &actual) || !RealFolder(Join(folder, actual), &folder)) return kTbDirNFErr;
  }
  // A path that ends at a folder is told as that folder's name within its parent: from "/a/b", the
  // path "c/.." gives the folder "/a" and the leaf "b", provided c exists.
  if (parts.empty() || parts.back() == "..") {  // the folder itself
    place->exists = true;
    if (folder == "/") {
      place->folder = "/";
      place->leaf.clear();
    } else {
      place->folder = ParentOf(folder);
      // Skips the parent and its separator; the root is its own separator, so there only one
      // character goes.
      place->leaf = folder.substr(place->folder.size() == 1 ? 1 : place->folder.size() + 1);
    }
    return kTbNoErr;
  }
  place->folder = folder;
  place->exists = MatchName(folder, parts.back(), &place->leaf);
  if (!place->exists) place->leaf = parts.back();
  return kTbNoErr;
}

// Fills the spec also when the item is missing and answers kTbFnfErr, so that the caller can
// create it. A name without a Mac Roman form, or longer than its length byte can tell, leaves the
// spec untouched.
TbOSErr SpecOfPlace(const Place& place, TbFileSpec* spec) {
  TbFileSpec out{};
  out.vRefNum = kTbVolumeRefNum;
  // The root has no name within a folder; it is told by the parent id 1 and an empty name, which
  // SpecPath recognises.
  if (place.leaf.empty()) {
    out.parID = kTbRootParentID;
  } else {
    std::string macName;
    if (!TbUtf8ToMacRoman(place.leaf, &macName) || macName.size() > 255) return kTbBdNamErr;
    // This is where a folder first gets its id, even if the item in it does not exist.
    out.parID = FolderIdOf(place.folder);
    out.name[0] = uint8_t(macName.size());
    std::memcpy(out.name + 1, macName.data(), macName.size());
  }
  *spec = out;
  return place.exists ? kTbNoErr : kTbFnfErr;
}

// A null name counts as an empty one, which Resolve takes as the folder itself.
std::string MacText(const unsigned char* pstring) {
  if (!pstring) return std::string();
  return TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]));
}

// The terminating zero must fit too: a path of 10 bytes needs a size of 11. Otherwise nothing is
// written.
TbOSErr CopyOut(const std::string& path, char* out, int32_t size) {
  if (!out || size <= 0 || path.size() >= size_t(size)) return kTbParamErr;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return kTbNoErr;
}

// The name must be a single item in its folder: no separator, no dot names. A zero byte is refused
// because c_str would end the name there and another item would be meant.
bool ValidName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find(kTbPathSeparator) == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The item a create or a delete acts on: the name exactly as given, in the folder.
TbOSErr ItemIn(const std::string& folder, const std::string& name, std::string* path) {
  if (!ValidName(name)) return kTbBdNamErr;
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kTbDirNFErr;
  *path = Join(folder, name);
  // lstat makes a link whose target is gone count as existing. The path is filled in either way,
  // which the create calls rely on after kTbFnfErr.
  return lstat(path->c_str(), &info) == 0 ? kTbNoErr : kTbFnfErr;
}

// The counterpart of ItemIn for finding things: if "Notes" is asked for and only "notes" is there,
// the path gets "notes". A missing item keeps the name as given.
TbOSErr PathIn(const std::string& folder, const std::string& name, std::string* path) {
  if (!ValidName(name)) return kTbBdNamErr;
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kTbDirNFErr;
  std::string actual;
  const bool exists = MatchName(folder, name, &actual);
  *path = Join(folder, exists ? actual : name);
  return exists ? kTbNoErr : kTbFnfErr;
}

// The path of what a file spec names: the root, or its name placed in its folder by `in`.
TbOSErr SpecPath(const TbFileSpec* spec, std::string* path,
                 TbOSErr (*in)(const std::string& folder, const std::string& name, std::string* path)) {
  if (!spec) return kTbParamErr;
  if (spec->parID == kTbRootParentID && spec->name[0] == 0) {
    *path = "/";
    return kTbNoErr;
  }
  std::string folder;
  if (TbOSErr err = FolderOf(spec->vRefNum, spec->parID, &folder)) return err;
  return in(folder, MacText(spec->name), path);
}

}  // namespace

TbOSErr TbPathOfSpec(const TbFileSpec* spec, std::string* path) { return SpecPath(spec, path, PathIn); }

TbOSErr TbItemPathOfSpec(const TbFileSpec* spec, std::string* path) { return SpecPath(spec, path, ItemIn); }

// The folders on the way are matched loosely, but the last name is kept as given. For "docs/Note"
// with only "Docs/note" on disk, the answer is kTbFnfErr with a path ending in "Docs/Note", so a
// delete cannot hit the other file.
TbOSErr TbItemPathOfMacName(const unsigned char* name, std::string* path) {
  const std::string text = MacText(name);
  const size_t slash = text.rfind(kTbPathSeparator);
  const std::string leaf = slash == std::string::npos ? text : text.substr(slash + 1);
  if (!ValidName(leaf)) return TbPathOfMacName(name, path);  // the folder itself
  std::string base;
  if (TbOSErr err = FolderOf(0, 0, &base)) return err;
  Place place;
  if (TbOSErr err = Resolve(base, text, &place)) return err;
  return ItemIn(place.folder, leaf, path);
}

TbOSErr TbPathOfMacName(const unsigned char* name, std::string* path) {
  const std::string text = MacText(name);
  if (text.empty()) return kTbBdNamErr;
  std::string base;
  if (TbOSErr err = FolderOf(0, 0, &base)) return err;
  Place place;
  if (TbOSErr err = Resolve(base, text, &place)) return err;
  *path = place.leaf.empty() ? "/" : Join(place.folder, place.leaf);
  return place.exists ? kTbNoErr : kTbFnfErr;
}

TbOSErr TbSpecOfPath(const std::string& path, TbFileSpec* spec) {
  std::string base;
  if (TbOSErr err = FolderOf(0, 0, &base)) return err;
  Place place;
  if (TbOSErr err = Resolve(base, path, &place)) return err;
  return SpecOfPlace(place, spec);
}

// An empty or null name makes a spec for the folder itself, told by its parent and its name.
TbOSErr TbMakeFileSpec(int16_t vRefNum, int32_t dirID, const unsigned char* name, TbFileSpec* spec) {
  if (!spec) return kTbParamErr;
  std::string base;
  if (TbOSErr err = FolderOf(vRefNum, dirID, &base)) return err;
  Place place;
  if (TbOSErr err = Resolve(base, MacText(name), &place)) return err;
  return SpecOfPlace(place, spec);
}

TbOSErr TbPathToFileSpec(const char* nativePath, TbFileSpec* spec) {
  if (!nativePath || !spec) return kTbParamErr;
  return TbSpecOfPath(nativePath, spec);
}

TbOSErr TbFileSpecToPath(const TbFileSpec* spec, char* nativePath, int32_t size) {
  std::string path;
  TbOSErr err = TbPathOfSpec(spec, &path);
  // A missing item is no failure here: the caller gets the path where it would stand, and
  // kTbNoErr.
  if (err != kTbNoErr && err != kTbFnfErr) return err;
  return CopyOut(path, nativePath, size);
}

TbOSErr TbFileSpecToNativePath(int32_t dirID, int16_t vRefNum, const char* nativeName, char* nativePath,
                               int32_t size) {
  std::string folder;
  if (TbOSErr err = FolderOf(vRefNum, dirID, &folder)) return err;
  std::string path;
  // The name is already UTF-8 and is not converted. A null name becomes an empty one, which PathIn
  // refuses with kTbBdNamErr.
  TbOSErr err = PathIn(folder, nativeName ? nativeName : "", &path);
  if (err != kTbNoErr && err != kTbFnfErr) return err;
  return CopyOut(path, nativePath, size);
}

TbOSErr TbDirCreate(int16_t vRefNum, int32_t parentDirID, const unsigned char* name, int32_t* createdDirID) {
  std::string folder;
  if (TbOSErr err = FolderOf(vRefNum, parentDirID, &folder)) return err;
  std::string path;
  // Only exactly the same name is in the way; a folder that differs by case does not stop the
  // creation.
  TbOSErr err = ItemIn(folder, MacText(name), &path);
  if (err == kTbNoErr) return kTbDupFNErr;
  if (err != kTbFnfErr) return err;
  if (mkdir(path.c_str(), 0777) != 0) return TbErrorFromErrno(errno);
  std::string real;
  // The id is looked up by the real path, so later specs that reach this folder another way share
  // it.
  if (!RealFolder(path, &real)) return kTbIoErr;
  if (createdDirID) *createdDirID = FolderIdOf(real);
  return kTbNoErr;
}

TbOSErr TbRenameFile(const char* fromNativePath, const char* toNativePath) {
  if (!fromNativePath || !toNativePath || !*fromNativePath || !*toNativePath) return kTbBdNamErr;
  const int error = HostMoveFile(fromNativePath, toNativePath);
  if (error == EEXIST) return kTbDupFNErr;
  return error == 0 ? kTbNoErr : TbErrorFromErrno(error);
}

// A folder that is already in the list gets its old reference back. Nothing here takes entries
// out, so references stay good and 1024 different folders are the limit.
TbOSErr TbOpenWorkingFolder(int16_t vRefNum, int32_t dirID, int16_t* wdRefNum) {
  if (!wdRefNum) return kTbParamErr;
  std::string folder;
  if (TbOSErr err = FolderOf(vRefNum, dirID, &folder)) return err;
  const int32_t id = FolderIdOf(folder);
  std::vector<int32_t>& open = Folders().workingFolders;
  auto found = std::find(open.begin(), open.end(), id);
  if (found == open.end()) {
    if (open.size() >= size_t(kTbMaxWorkingFolders)) return kTbTmwdoErr;
    found = open.insert(open.end(), id);
  }
  *wdRefNum = int16_t(kTbFirstWorkingFolderRefNum - (found - open.begin()));
  return kTbNoErr;
}

TbOSErr TbGetVol(unsigned char* name, int16_t* vRefNum) {
  std::string folder;
  if (TbOSErr err = FolderOf(0, 0, &folder)) return err;
  if (name) {
    const std::string leaf = folder == "/" ? folder : folder.substr(folder.rfind(kTbPathSeparator) + 1);
    name[0] = uint8_t(std::min<size_t>(leaf.size(), 255));
    std::memcpy(name + 1, leaf.data(), name[0]);
  }
  int16_t current = kTbVolumeRefNum;
  // The current folder is entered as a working folder even when only the name is asked, so a full
  // list can fail this call.
  if (TbOSErr err = TbOpenWorkingFolder(kTbVolumeRefNum, FolderIdOf(folder), &current)) return err;
  if (vRefNum) *vRefNum = current;
  return kTbNoErr;
}

TbOSErr TbSetVol(const unsigned char*, int16_t vRefNum) {
  std::string folder;
  // With folder id 0 a working-folder reference leads to its own folder; for the volume itself, or
  // 0, the root is named outright, since 0 would mean the current folder.
  if (TbOSErr err = FolderOf(vRefNum, WorkingFolderId(vRefNum) ? 0 : kTbRootFolderID, &folder)) return err;
  return HostSetCurrentFolder(folder) == 0 ? kTbNoErr : kTbDirNFErr;
}
