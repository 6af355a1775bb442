// VPath: the text operations and the questions asked of the file system. A relative path is only
// ever looked for in the current folder, never along the system's search path, so that a name
// cannot be answered by a file of some other folder.
#include "toolbox/streams/VPath.h"

#include <ctime>

#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostPaths.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileStream.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"

namespace {

constexpr char16_t kDot = u'.';
constexpr TbTypeCode kAnyType = TbFourCC("????");
constexpr int32_t kCopyBufferSize = 32768;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kEpochOffsetSeconds = 11644473600LL;  // 1601 to 1970

void AppendExtensionCode(VString& text, TbTypeCode code) {
  text.AppendUniChar(kDot);
  // Goes from the highest byte to the lowest and leaves out zero bytes, so a code of 't', 'x',
  // 't', 0 gives ".txt".
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((code >> shift) & 0xFF);
    if (c != 0) text.AppendUniChar(char16_t(uint8_t(c)));
  }
}

// Date and time of day of a file time (100 ns since 1601), in universal or local time.
void SplitFileTime(int64_t fileTime, bool local, DateRec* date, int32_t* time) {
  // A file time of 116444736000000000 is 11644473600 seconds, which gives 0, the start of 1970.
  const time_t seconds = time_t(fileTime / kTicksPerSecond - kEpochOffsetSeconds);
  struct tm parts {};
  if (local) {
    localtime_r(&seconds, &parts);
  } else {
    gmtime_r(&seconds, &parts);
  }
  // tm counts months from 0 and years from 1900, hence the additions. The time is in seconds since
  // midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
  if (date) *date = DateRec{int16_t(parts.tm_mday), int16_t(parts.tm_mon + 1), int16_t(parts.tm_year + 1900)};
  if (time) *time = parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
}

}  // namespace

VPath::~VPath() { delete fExtensionText; }

void VPath::TakePathText(const VString& text) {
  fPathText.AssignString(text);
  ConvertStoredPath(fPathText);
}

void VPath::SplitExtension() {
  if (KeepsExtensionText()) {
    if (!fExtensionText) fExtensionText = new VText();
    fExtensionText->Empty();
  }
  // Searches backwards from the end and stops at a separator, so a dot in a folder's name is not
  // taken for an extension. Positions count from 1.
  int32_t at = fPathText.GetLength();
  while (at >= 1 && fPathText.GetUniChar(at) != kDot && fPathText.GetUniChar(at) != kPathSeparator) --at;
  if (at >= 1 && fPathText.GetUniChar(at) == kDot) {
    if (fExtensionText) {
      VText extension(fPathText);
      // In "report.txt" the dot is at 7 of 10, so 3 characters from position 8 are kept and the
      // path is cut to 6.
      extension.SubString(at + 1, fPathText.GetLength() - at);
      fExtensionText->AssignString(extension);
    }
    fPathText.Truncate(at - 1);
  } else if (fExtensionText) {
    fExtensionText->Empty();
  }
}

void VPath::GetExtensionText(VString& text) const {
  text.Empty();
  text.SetNull(false);
  if (IsFolder()) return;
  // An extension text of the path's own wins over the type code. Even when it is empty it decides:
  // the path then has no extension, and the code is not consulted.
  if (fExtensionText) {
    if (fExtensionText->GetLength() == 0) return;
    text.AppendUniChar(kDot);
    text.AppendString(*fExtensionText);
    return;
  }
  const TbTypeCode code = GetTypeExtension();
  if (code != 0 && code != kAnyType) AppendExtensionCode(text, code);
}

void VPath::GetPathText(VString& text) const {
  VText suffix;
  GetExtensionText(suffix);
  text.AssignString(fPathText);
  text.AppendString(suffix);
}

std::string VPath::GetNativePath() const {
  VText text;
  GetPathText(text);
  return NativePathOf(text);
}

void VPath::GetName(VString& name) const { GetPathName(fPathText, name, false, false); }

void VPath::GetFullName(VString& name) const {
  GetName(name);
  if (fExtensionText && fExtensionText->GetLength() > 0) {
    name.AppendUniChar(kDot);
    name.AppendString(*fExtensionText);
  }
}

void VPath::GetPathInBuffer(char* buffer, int32_t size, int32_t charSet) const {
  if (!buffer || size <= 0) return;
  VText text(fPathText);
  VText suffix;
  GetExtensionText(suffix);
  // The type's extension is added only when it fits whole; the file's own always is, as far as it goes.
  if (fExtensionText || text.GetLength() + suffix.GetLength() < size) text.AppendString(suffix);
  text.ToCString(buffer, size, charSet);
}

void VPath::GetPathInUniBuffer(char16_t* buffer, int32_t size) const {
  if (!buffer || size <= 0) return;
  VText text(fPathText);
  VText suffix;
  GetExtensionText(suffix);
  if (fExtensionText || text.GetLength() + suffix.GetLength() < size) text.AppendString(suffix);
  text.ToUniCString(buffer, size);
}

bool VPath::LooksUp(const std::string& native) {
  // A folder's separator at the end must not hide a file of that name.
  std::string item = native;
  while (item.size() > 1 && item.back() == kHostPathSeparator) item.pop_back();
  HostFileInfo info;
  if (HostGetFileInfo(item, &info) != 0) return false;
  fState = info.isFolder == IsFolder() ? kPathExists : kPathOtherKind;
  return true;
}

bool VPath::Exists() {
  // The file system is asked once and the answer is kept in fState. States above kPathOtherKind
  // mean that an item of the right kind is there.
  if (fState != kPathNotAsked) return fState > kPathOtherKind;
  const std::string native = GetNativePath();
  if (!native.empty() && native[0] != kHostPathSeparator) {
    // The item of the current folder that the relative path names, by its full name.
    std::string found;
    if (HostResolvePath(HostAbsolutePath(native), &found) && LooksUp(found)) {
      // A relative path that is found is replaced by its full name, so asking changes the stored
      // text. The separator keeps a folder's text in folder form. The old extension is emptied
      // because the full name brings its own, which SplitExtension then takes off again.
      if (IsFolder()) found += kHostPathSeparator;
      VText full;
      PathTextFromNative(full, found);
      fPathText.AssignString(full);
      if (fExtensionText) fExtensionText->Empty();
      SplitExtension();
      return fState > kPathOtherKind;
    }
    fState = kPathMissing;
    return false;
  }
  if (!LooksUp(native)) fState = kPathMissing;
  return fState > kPathOtherKind;
}

bool VPath::ExistsByExactName() const { return HostItemExists(GetNativePath()); }

bool VPath::IsOtherKind() {
  // Called for its effect on fState; the answer itself is not needed.
  Exists();
  return fState == kPathOtherKind;
}

int16_t VPath::GrantAllAccess() { return HostGrantOwnerAccess(GetNativePath()) == 0 ? 0 : kFileSystemError; }

bool VPath::IsWritableByUser() { return Exists() && HostIsWritableByUser(GetNativePath()); }

int16_t VPath::GetDate(int16_t which, DateRec* date, int32_t* time) const {
  // Cleared first, so a failed look-up leaves zeros and not old values. Either pointer may be
  // null.
  if (date) *date = DateRec{0, 0, 0};
  if (time) *time = 0;
  HostFileInfo info;
  if (HostGetFileInfo(GetNativePath(), &info) != 0) return kStreamNoData;
  // A selector that is neither created nor accessed gives the modification date. The result is in
  // universal time.
  const int64_t chosen = which == kPathDateCreated ? info.created : which == kPathDateAccessed ? info.accessed : info.modified;
  SplitFileTime(chosen, false, date, time);
  return 0;
}

bool VPath::ShowInShell(bool descend) {
  if (!Exists()) return false;
  const std::string native = GetNativePath();
  if (IsFolder() && descend) {
    HostFolderListing listing;
    HostFolderEntry entry;
    if (listing.Open(native) == 0) {
      while (listing.Next(&entry)) {
        // These two entries stand in every listing, so true is returned only when the folder holds
        // an item of its own.
        if (entry.name == "." || entry.name == "..") continue;
        HostShowInFileManager(native);
        return true;
      }
    }
  }
  std::string folder = native;
  if (!IsFolder()) {
    const size_t slash = folder.rfind(kHostPathSeparator);
    // A file is shown through its folder: "/a/b.txt" gives "/a/", and a bare name gives the
    // current folder.
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash + 1);
  }
  HostShowInFileManager(folder);
  return false;
}

bool VPath::RevealInShell() {
  if (!Exists()) return false;
  std::string item = GetNativePath();
  while (item.size() > 1 && item.back() == kHostPathSeparator) item.pop_back();
  const size_t slash = item.rfind(kHostPathSeparator);
  // "/a/b" gives "/a". For "/a" the separator is at 0, and cutting there would leave nothing, so
  // the root is kept.
  HostShowInFileManager(slash == std::string::npos ? std::string(".") : slash == 0 ? item.substr(0, 1) : item.substr(0, slash));
  return true;
}

int16_t VPath::CopyTo(VFile& destination, bool overwrite, bool resourceFork) {
  if (!Exists() || IsFolder()) return kStreamNoData;
  // The cast holds only because folders were turned away just above.
  VFile& source = static_cast<VFile&>(*this);
  if (resourceFork) {
    // A resource fork is added to a file that must exist already, and it is emptied first so that
    // no tail of a longer old fork remains.
    if (!destination.Exists()) return kStreamNoData;
    if (int16_t error = destination.OpenFile(kFileOpenWrite, 1)) return error;
    if (int16_t error = destination.SetEndOfFile(0)) {
      destination.CloseFile(false);
      return error;
    }
  } else if (int16_t error = destination.CreateFile(overwrite)) {
    return error;
  }
  const int8_t fork = resourceFork ? 1 : 0;
  VFileStream reader(&source, fork);
  VFileStream writer(&destination, fork);
  int16_t result = reader.OpenReading();
  if (result == 0) result = writer.OpenWriting();
  int32_t remaining = reader.GetSize();
  // The buffer is no larger than the file needs. A file of 70000 bytes goes through in rounds of
  // 32768, 32768 and 4464.
  const int32_t size = remaining < kCopyBufferSize ? remaining : kCopyBufferSize;
  char* buffer = size > 0 && result == 0 ? gDefaultMemoryMgr->NewPtr(size) : nullptr;
  if (size > 0 && result == 0 && !buffer) result = kStreamNoMemory;
  // Reaching the end of the data is no error here, because the read that reports it can still have
  // delivered bytes to be written.
  while (buffer && remaining > 0 && result <= kStreamEndOfData) {
    int32_t count = remaining < size ? remaining : size;
    result = reader.GetData(buffer, &count);
    if (result > kStreamEndOfData || count == 0) break;
    result = writer.PutData(buffer, count);
    remaining -= count;
  }
  if (buffer) gDefaultMemoryMgr->DisposePtr(buffer);
  // Both streams and the destination are closed even after a failure. The copy's own error is
  // reported ahead of those from closing, and of these the writer's comes first.
  const int16_t written = writer.CloseWriting(true);
  int16_t read = reader.CloseReading();
  if (read == kStreamEndOfData) read = 0;
  const int16_t closed = destination.CloseFile(false);
  if (result > kStreamEndOfData || result < 0) return result;
  return written ? written : read ? read : closed;
}

int16_t VPath::CopyToPath(const VString& text, bool overwrite, bool resourceFork) {
  if (!Exists()) return kStreamNoData;
  // The copy takes over the file's type and creator. For a folder both are 0, and CopyTo then
  // refuses it.
  const VFile* self = IsFolder() ? nullptr : static_cast<const VFile*>(this);
  VFile destination(text, self ? self->GetFileType() : 0, self ? self->GetCreator() : 0, 0);
  return CopyTo(destination, overwrite, resourceFork);
}
