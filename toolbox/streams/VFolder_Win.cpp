// VFolder_Win: the folder calls over platform/host, the current folder of the process and the
// shell's special folders (HostFolders).
#include <cerrno>

#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostPaths.h"
#include "toolbox/streams/ExtensionCodes.h"
#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFile_Win.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/StreamCodes.h"

namespace {

// The extension of a name as the file-type table keeps it: up to four characters after the last dot.
TbTypeCode ExtensionCodeOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  // A name without a dot gets code 0 straight away, before normalizing.
  if (dot == std::string::npos) return 0;
  TbTypeCode code = 0;
  // The bytes are packed with the first character highest and zeros as filler: ".c" gives
  // 0x63000000 before normalizing, while ".jpeg2" keeps only "jpeg".
  for (size_t k = 1; k <= 4; ++k) code = (code << 8) | uint8_t(dot + k < name.size() ? name[dot + k] : 0);
  NormalizeExtensionCode(&code);
  return code;
}

bool TypeListed(const VArrayLong* types, TbTypeCode type) {
  // The array counts its items from 1, so the loop runs up to and including the count.
  for (int32_t i = 1; i <= types->GetCount(); ++i) {
    if (TbTypeCode(types->GetLong(i)) == type) return true;
  }
  return false;
}

}  // namespace

int16_t VFolder_Win::SetSpecialFolder(int32_t kind) {
  // Application data is the fallback: a kind that matches neither test below keeps this
  // identifier.
  int32_t identifier = kHostFolderAppData;
  if (kind == int32_t(SpecialFolder::kDocuments)) identifier = kHostFolderDocuments;
  if (kind == int32_t(SpecialFolder::kCommonStartup)) identifier = kHostFolderCommonStartup;
  VText text;
  PathTextFromNative(text, HostShellFolder(identifier));
  fOwner.SetPathText(text);
  return 0;
}

void VFolder_Win::GetAbsolutePath(VString& path) {
  path.Empty();
  std::string absolute = HostRealPath(fOwner.GetNativePath());
  // When the host can't resolve the path, the result is the current folder of the process, not an
  // empty path.
  if (absolute.empty()) HostGetCurrentFolder(&absolute);
  PathTextFromNative(path, absolute);
}

int16_t VFolder_Win::CreateFolder() {
  // A folder that is already there counts as success, so the call can be repeated.
  if (fOwner.ExistsByExactName() && fOwner.Exists()) return 0;
  return HostCreateFolder(fOwner.GetNativePath()) == 0 ? 0 : kFileCannotCreateFolder;
}

int16_t VFolder_Win::Remove() {
  if (!fOwner.ExistsByExactName() || !fOwner.Exists()) return kStreamNoData;
  // Only an empty folder is removed; contents are never deleted along with it, and the caller gets
  // a code of its own for that case.
  if (!fOwner.IsEmpty()) return kFileFolderNotEmpty;
  return HostRemoveFolder(fOwner.GetNativePath()) == 0 ? 0 : kFileCannotDelete;
}

int16_t VFolder_Win::ListItems(const VArrayLong* types, int16_t kind, VArrayListPtrOf<VPath*>& items) {
  if (!fOwner.Exists()) return kFileSystemError;
  HostFolderListing listing;
  if (listing.Open(fOwner.GetNativePath()) != 0) return kFileSystemError;
  HostFolderEntry entry;
  while (listing.Next(&entry)) {
    // This skips the "." and ".." entries, and with them every other name that begins with a dot.
    if (entry.name.empty() || entry.name[0] == '.') continue;
    VText name;
    PathTextFromNative(name, entry.name);
    if (entry.isFolder) {
      // Each item is built from the bare entry name, without the path of this folder, and is
      // allocated here; the list is the only place that keeps the pointer.
      if (kind != kListFilesOnly) items.Add(new VFolder(name));
      continue;
    }
    if (kind == kListFoldersOnly) continue;
    // The type filter concerns files alone, since folders were dealt with above. A null list lets
    // every file through, whereas an empty one lets none through.
    if (types && !TypeListed(types, Installed<FileTypeServices>().getTypeForExtension(ExtensionCodeOf(entry.name)))) {
      continue;
    }
    items.Add(new VFile(name, 0, 0, 0));
  }
  return 0;
}

int16_t VFolder_Win::Rename(const VString& newName, VString* pathText) {
  // Trailing separators are dropped first, as otherwise the search below would stop at the end of
  // the path and not before the last name.
  std::string from = fOwner.GetNativePath();
  while (from.size() > 1 && from.back() == kHostPathSeparator) from.pop_back();
  const size_t slash = from.rfind(kHostPathSeparator);
  // The new name replaces the last component: with '/' as separator, "/a/b/" and "c" give "/a/c".
  // A path without a separator is replaced as a whole.
  const std::string to = (slash == std::string::npos ? std::string() : from.substr(0, slash + 1)) + NativePathOf(newName);
  if (HostMoveFile(from, to) != 0) return kStreamNoData;
  // The new path goes out only here; after a failed move pathText is left untouched.
  if (pathText) PathTextFromNative(*pathText, to);
  return 0;
}

void VFolder_Win::GetName(VString& name) const { GetPathName(fOwner.GetPathString(), name, false, true); }

VFolder* VFolder_Win::GetParent() const {
  VText text(fOwner.GetPathString());
  const int32_t length = text.GetLength();
  // Characters count from 1, so the index equal to the length is the last one. A path that is just
  // the separator becomes empty here and so fails the root test below.
  if (length > 0 && text.GetUniChar(length) == kPathSeparator) text.Truncate(length - 1);
  VText parent;
  GetParentPathText(text, parent);
  if (parent.GetLength() == 0 && text.GetLength() > 1 && text.GetUniChar(1) == kPathSeparator) {
    parent.AppendUniChar(kPathSeparator);  // an item of the root folder
  }
  // Null means that there is no parent; otherwise the caller receives a newly allocated folder.
  if (parent.GetLength() == 0) return nullptr;
  return new VFolder(parent);
}

// Returns a newly allocated folder for the caller to dispose of, or null when the host can't tell
// the current folder.
VFolder* NewCurrentFolder() {
  std::string current;
  if (HostGetCurrentFolder(&current) != 0) return nullptr;
  VText text;
  PathTextFromNative(text, current);
  return new VFolder(text);
}

int16_t SetCurrentFolder(const VString& path) {
  return HostSetCurrentFolder(NativePathOf(path)) == 0 ? 0 : kFileSystemError;
}
