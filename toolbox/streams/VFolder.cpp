// VFolder: the portable rules of folders over VFolder_Win. Deleting contents never follows a
// symbolic link: a link is removed as the file it is, whatever it points at.
#include "toolbox/streams/VFolder.h"

#include <cerrno>

#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostPaths.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PathTexts.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/StreamCodes.h"

VFolder::VFolder() = default;

VFolder::VFolder(const VFolder& other) : VPath() {
  fPathText.AssignString(other.fPathText);
  fState = other.fState;
  fWin.SetUpFromFolder();
  EnsureTrailingSeparator();
}

VFolder::VFolder(const VString& text) {
  TakePathText(text);
  fWin.SetUpFromText();
  EnsureTrailingSeparator();
}

VFolder::VFolder(const unsigned char* macName) {
  VText text;
  if (macName) text.FromPString(macName, kCharSetMac);
  TakePathText(text);
  fWin.SetUpFromText();
  EnsureTrailingSeparator();
}

VFolder::VFolder(const char* text, int32_t charSet) {
  VText value;
  if (text) value.FromCString(text, charSet);
  TakePathText(value);
  fWin.SetUpFromText();
  EnsureTrailingSeparator();
}

VFolder::VFolder(const void* chars, int32_t count, int32_t charSet) {
  VText value;
  if (chars && count > 0) value.FromChars(chars, 0, count, charSet);
  TakePathText(value);
  fWin.SetUpFromText();
  EnsureTrailingSeparator();
}

VFolder::VFolder(const VFolder& parent, const VString& name) {
  VText text(parent.fPathText);
  text.AppendString(name);
  TakePathText(text);
  fWin.SetUpFromParent();
  EnsureTrailingSeparator();
}

VFolder::VFolder(const TbFileSpec& spec) {
  char native[4096];
  VText text;
  if (TbFileSpecToPath(&spec, native, sizeof native) == 0) PathTextFromNative(text, native);
  TakePathText(text);
  fWin.SetUpFromText();
  EnsureTrailingSeparator();
}

VFolder::VFolder(SpecialFolder kind) {
  fWin.SetSpecialFolder(int32_t(kind));
  EnsureTrailingSeparator();
  if (fPathText.GetLength() > 0) {
    VText absolute;
    fWin.GetAbsolutePath(absolute);
    fPathText.AssignString(absolute);
    EnsureTrailingSeparator();
  }
}

VFolder::~VFolder() { delete fSavedDirectory; }

void VFolder::EnsureTrailingSeparator() {
  const int32_t length = fPathText.GetLength();
  if (length > 0 && fPathText.GetUniChar(length) != kPathSeparator) fPathText.AppendUniChar(kPathSeparator);
}

void VFolder::SetPathText(const VString& text) {
  TakePathText(text);
  fState = kPathNotAsked;
  EnsureTrailingSeparator();
}

void VFolder::GetName(VString& name) const { fWin.GetName(name); }

void VFolder::GetFullPath(VString& path) { fWin.GetAbsolutePath(path); }

VFolder* VFolder::GetParentFolder() const { return fWin.GetParent(); }

int16_t VFolder::Create(bool overwrite) {
  fState = kPathNotAsked;
  if (ExistsByExactName() && Exists()) {
    if (!overwrite) return kFileExistsOrBusy;
    if (int16_t error = Delete()) return error;
  }
  fState = kPathNotAsked;
  if (int16_t error = fWin.CreateFolder()) return error;
  fState = kPathExists;
  return 0;
}

int16_t VFolder::MakeFolder(int32_t option) {
  fState = kPathNotAsked;
  const int error = HostCreateFolder(GetNativePath(), unsigned(option));
  if (error == EEXIST) return kFileExistsOrBusy;
  if (error != 0) return kFileCannotCreateFolder;
  fState = kPathExists;
  return 0;
}

int16_t VFolder::Delete() {
  if (!ExistsByExactName() || !Exists()) return kStreamNoData;
  if (int16_t error = fWin.Remove()) return error;
  fState = kPathMissing;
  return 0;
}

int16_t VFolder::DeleteContents(bool recursive) {
  if (!Exists()) return kStreamNoData;
  HostFolderListing listing;
  if (listing.Open(GetNativePath()) != 0) return kStreamNoData;
  HostFolderEntry entry;
  while (listing.Next(&entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    VText name;
    PathTextFromNative(name, entry.name);
    int16_t error = 0;
    if (entry.isLink) {
      error = HostDeleteFile(GetNativePath() + entry.name) == 0 ? 0 : kFileCannotDelete;
    } else if (entry.isFolder) {
      VFolder folder(*this, name);
      if (recursive) error = folder.DeleteContents(true);
      if (error == 0) error = folder.Delete();
    } else {
      VText path(fPathText);
      path.AppendString(name);
      VFile file(path, TbFourCC("????"), 0, 0);
      error = file.DeleteFile();
    }
    if (error != 0) return error;
  }
  return 0;
}

int16_t VFolder::DeleteTree(bool keep) {
  if (!Exists()) return kStreamNoData;
  const int16_t error = DeleteContents(true);
  if (error != 0 || keep) return error;
  return Delete();
}

bool VFolder::IsEmpty() {
  if (!Exists()) return false;
  HostFolderListing listing;
  if (listing.Open(GetNativePath()) != 0) return false;
  HostFolderEntry entry;
  int32_t entries = 0;
  while (listing.Next(&entry)) {
    if (entry.name != "." && entry.name != "..") return false;
    ++entries;
  }
  return entries == 2;
}

int16_t VFolder::Rename(const VString& newName) {
  if (!Exists()) return kStreamNoData;
  if (NameHoldsSeparator(newName)) return kFileNameHasSeparator;
  fState = kPathNotAsked;
  VText path;
  if (int16_t error = fWin.Rename(newName, &path)) return error;
  fPathText.AssignString(path);
  EnsureTrailingSeparator();
  return 0;
}

VArrayString* VFolder::GetFileNames(const VArrayLong* types, int16_t kind) {
  if (!Exists()) return nullptr;
  VArrayListPtrOf<VPath*> items;
  if (fWin.ListItems(types, kind, items) != 0 || items.GetCount() == 0) return nullptr;
  auto* names = new VArrayString(0);
  for (int32_t i = 1; i <= items.GetCount(); ++i) {
    VPath* item = items.GetNth(i);
    VText name;
    item->GetName(name);
    if (item->IsFolder()) name.AppendUniChar(kPathSeparator);
    names->AppendString(name, false);
  }
  return names;
}

int16_t VFolder::MakeCurrent() {
  if (!Exists()) return kFileSystemError;
  return SetCurrentFolder(fPathText);
}

int16_t VFolder::MakeCurrentSavingPrevious() {
  delete fSavedDirectory;
  fSavedDirectory = NewCurrentFolder();
  return MakeCurrent();
}

int16_t VFolder::RestorePrevious() {
  if (!fSavedDirectory) return kFileSystemError;
  const int16_t error = fSavedDirectory->MakeCurrent();
  delete fSavedDirectory;
  fSavedDirectory = nullptr;
  return error;
}

void VFolder::SetToCurrentDirectory() {
  std::string current;
  if (HostGetCurrentFolder(&current) != 0) return;
  VText text;
  PathTextFromNative(text, current);
  SetPathText(text);
}

int16_t VFolder::GetFolderIds(int32_t* dirID, int16_t* vRefNum) {
  TbFileSpec spec{};
  TbPathToFileSpec((GetNativePath() + "a").c_str(), &spec);
  if (dirID) *dirID = spec.parID;
  if (vRefNum) *vRefNum = spec.vRefNum;
  return spec.parID == 0 ? kFileNoFolderId : 0;
}

VFolder* NewVFolderFromText(const VFolder& parent, const VString& name) { return new VFolder(parent, name); }

VFolder* CreateFolderPath(const VString& text) {
  VText path(text);
  ConvertStoredPath(path);  // the walk below goes by the host's separator
  if (path.GetLength() == 0 || path.GetUniChar(path.GetLength()) != kPathSeparator) path.AppendUniChar(kPathSeparator);
  VFolder* last = nullptr;
  for (int32_t at = 1; at <= path.GetLength(); ++at) {
    if (path.GetUniChar(at) != kPathSeparator) continue;
    VText prefix(path);
    prefix.Truncate(at);
    delete last;
    last = new VFolder(prefix);
    if (last->IsOtherKind() || (!last->Exists() && last->Create(false) != 0)) {
      delete last;
      return nullptr;
    }
  }
  return last;
}
