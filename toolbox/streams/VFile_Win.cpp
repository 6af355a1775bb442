// VFile_Win: the file calls over platform/host. Shortcuts are symbolic links; a link longer than the
// 260 characters of a Windows path is refused, as it was; resolving follows each link in turn, at
// most as many times as the system itself would.
#include "toolbox/streams/VFile_Win.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "toolbox/values/ByteSwap.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostPaths.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VFileError.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/StreamCodes.h"

namespace {

constexpr int32_t kMaxLinkSteps = 40;
constexpr int32_t kMaxPath = 260;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kEpochOffsetSeconds = 11644473600LL;

void PutBig32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (24 - 8 * i));
}

void PutBig16(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value >> 8);
  p[1] = uint8_t(value);
}

// The folder part of a path, with its separator; "" when there is none.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind(kHostPathSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Relative(const std::string& target, const std::string& link) {
  if (!target.empty() && target[0] == kHostPathSeparator) return target;
  return FolderOf(link) + target;
}

}  // namespace

VFile_Win::~VFile_Win() {
  if (fHandle >= 0) HostCloseFile(fHandle);
}

int16_t VFile_Win::ReportError(int error) {
  if (error == 0) return 0;
  int16_t code = kFileSystemError;
  if (error == ENOSPC || error == EDQUOT) code = kFileDiskFull;
  if (error == ENOENT) code = kStreamNoData;  // a link whose end is missing: no file to open or write
  VText path, message;
  fOwner.GetPathText(path);
  PathTextFromNative(message, HostErrorMessage(error));
  fErrors.Push(new VFileError(path, message, error, code));
  return code;
}

int16_t VFile_Win::OpenHandle(int16_t mode) {
  uint32_t access = 0, share = kHostShareRead;
  switch (mode) {
    case kFileOpenRead: access = kHostAccessRead; break;
    case kFileOpenWrite: access = kHostAccessWrite; break;
    case kFileOpenReadWrite: access = kHostAccessRead | kHostAccessWrite; break;
    case kFileOpenShared:
      access = kHostAccessRead | kHostAccessWrite;
      share = kHostShareRead | kHostShareWrite;
      break;
    default: return kFileBadOpenMode;
  }
  int handle = -1;
  const int error = HostOpenFile(fOwner.GetNativePath(), access, share, kHostOpenExisting, &handle);
  if (error != 0) {
    const int16_t code = ReportError(error);
    return code != 0 ? code : int16_t(kFileSystemError);
  }
  fHandle = handle;
  return 0;
}

TbTypeCode RecordedMacType(TbTypeCode type, TbTypeCode creator) {
  if (type == 0 || creator == 0) return 0;
  return Installed<FileTypeServices>().getSecondCodeForType(type);
}

int16_t VFile_Win::CreateHandle() {
  int handle = -1;
  const int error = HostOpenFile(fOwner.GetNativePath(), kHostAccessRead | kHostAccessWrite, kHostShareRead,
                                 kHostCreateNew, &handle);
  if (error != 0) return ReportError(error);
  fHandle = handle;
  if (const TbTypeCode macType = RecordedMacType(fOwner.GetFileType(), fOwner.GetCreator())) {
    bool written = false;
    WriteAfpInfo(macType, fOwner.GetCreator(), &written);
  }
  return 0;
}

int16_t VFile_Win::WriteAfpInfo(TbTypeCode type, TbTypeCode creator, bool* written) {
  return TbWriteTypeAndCreator(fOwner.GetNativePath(), type, creator, written) == kTbNoErr ? 0 : kFileSystemError;
}

int16_t VFile_Win::Close() {
  const int handle = fHandle;
  fHandle = -1;
  return ReportError(HostCloseFile(handle));
}

int16_t VFile_Win::Flush() { return ReportError(HostFlushFile(fHandle)); }

int16_t VFile_Win::ReadBytes(void* buffer, int32_t* count) {
  const int32_t asked = *count;
  if (int error = HostReadFile(fHandle, buffer, count)) return ReportError(error);
  return *count < asked ? kStreamEndOfData : 0;
}

int16_t VFile_Win::WriteBytes(const void* data, int32_t count) {
  int32_t done = count;
  return ReportError(HostWriteFile(fHandle, data, &done));
}

int16_t VFile_Win::SetPos(int32_t position, bool fromStart) {
  HostSeekFile(fHandle, position, fromStart ? SEEK_SET : SEEK_CUR, nullptr);
  return 0;
}

int32_t VFile_Win::GetPos() const {
  int64_t position = 0;
  if (HostSeekFile(fHandle, 0, SEEK_CUR, &position) != 0) return -1;
  return int32_t(position);
}

int16_t VFile_Win::SetEndOfFile(int32_t size) { return ReportError(HostSetFileEnd(fHandle, size)); }

int16_t VFile_Win::Delete() {
  const int16_t code = ReportError(HostDeleteFile(fOwner.GetNativePath()));
  return code;
}

int16_t VFile_Win::Rename(const VString& newName, VString* pathText) {
  const std::string from = fOwner.GetNativePath();
  const std::string to = FolderOf(from) + NativePathOf(newName);
  if (int error = HostMoveFile(from, to)) return ReportError(error);
  if (pathText) PathTextFromNative(*pathText, to);
  return 0;
}

int32_t VFile_Win::GetSize(int8_t fork) {
  const int64_t size = GetSize64(fork);
  return size > INT32_MAX ? -1 : int32_t(size);
}

int64_t VFile_Win::GetSize64(int8_t fork) {
  if (fork == 1) return 0;
  int64_t size = 0;
  if (fHandle >= 0) return HostGetOpenFileSize(fHandle, &size) == 0 ? size : -1;
  HostFileInfo info;
  if (HostGetFileInfo(fOwner.GetNativePath(), &info) != 0) return -1;
  return info.size;
}

int64_t VFile_Win::FileTime(bool creation, DateRec* date, int32_t* time) {
  if (date) *date = DateRec{0, 0, 0};
  if (time) *time = 0;
  HostFileInfo info;
  if (HostGetFileInfo(fOwner.GetNativePath(), &info) != 0) return 0;
  const int64_t fileTime = creation ? info.created : info.modified;
  const time_t seconds = time_t(fileTime / kTicksPerSecond - kEpochOffsetSeconds);
  struct tm parts {};
  localtime_r(&seconds, &parts);
  if (date) *date = DateRec{int16_t(parts.tm_mday), int16_t(parts.tm_mon + 1), int16_t(parts.tm_year + 1900)};
  if (time) *time = parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
  return fileTime;
}

int64_t VFile_Win::GetCreationTime(DateRec* date, int32_t* time) { return FileTime(true, date, time); }

int64_t VFile_Win::GetModificationTime(DateRec* date, int32_t* time) { return FileTime(false, date, time); }

int16_t VFile_Win::GetDiskSpace(int64_t* freeBytes, int64_t* totalBytes) {
  uint64_t available = 0, total = 0;
  std::string folder = FolderOf(HostAbsolutePath(fOwner.GetNativePath()));
  if (int error = HostGetDiskSpace(folder, &available, &total)) return ReportError(error);
  *freeBytes = int64_t(available);
  *totalBytes = int64_t(total);
  return 0;
}

bool VFile_Win::CreateShortcut(const VString& linkFile, const VString& targetPath) {
  if (linkFile.GetLength() == 0 || linkFile.GetLength() > kMaxPath || targetPath.GetLength() > kMaxPath) return false;
  std::string link = NativePathOf(linkFile);
  std::string target = NativePathOf(targetPath);
  // Made beside the link under a passing name, then moved over it, so that a failure leaves the
  // link file as it was.
  std::string passing = link + ".q9link-" + std::to_string(getpid());
  if (symlink(target.c_str(), passing.c_str()) != 0) return false;
  if (std::rename(passing.c_str(), link.c_str()) != 0) {
    unlink(passing.c_str());
    return false;
  }
  return true;
}

VPath* VFile_Win::ResolveShortcut() {
  const std::string link = fOwner.GetNativePath();
  std::string target;
  if (HostReadLink(link, &target) != 0 || target.empty()) {
    VText itself;
    fOwner.GetPathText(itself);
    return new VFile(itself, 0, 0, 0);
  }
  target = Relative(target, link);
  for (int32_t step = 0; step < kMaxLinkSteps; ++step) {
    std::string next;
    if (HostReadLink(target, &next) != 0 || next.empty()) break;
    target = Relative(next, target);
  }
  HostFileInfo info;
  if (HostGetFileInfo(target, &info) != 0 || info.isLink) return nullptr;
  VText text;
  PathTextFromNative(text, info.isFolder ? target + kHostPathSeparator : target);
  if (info.isFolder) return new VFolder(text);
  return new VFile(text, 0, 0, 0);
}

int16_t VFile_Win::CreateResourceFile(bool keepOpen) {
  int handle = -1;
  const std::string path = fOwner.GetNativePath();
  int error = HostOpenFile(path, kHostAccessRead | kHostAccessWrite, kHostShareRead, kHostCreateNew, &handle);
  if (error != 0) return ReportError(error);
  uint8_t image[kEmptyResourceFileSize] = {};
  PutBig32(image, 256);       // data offset
  PutBig32(image + 4, 256);   // map offset
  PutBig32(image + 8, 0);     // data length
  PutBig32(image + 12, 30);   // map length
  std::memcpy(image + 256, image, 16);
  PutBig16(image + 280, 28);  // type list offset within the map
  PutBig16(image + 282, 30);  // name list offset
  PutBig16(image + 284, 0xFFFF);  // number of types minus one
  int32_t count = kEmptyResourceFileSize;
  error = HostWriteFile(handle, image, &count);
  if (error == 0) error = HostSetFileEnd(handle, kEmptyResourceFileSize);
  if (error == 0) error = HostSeekFile(handle, 0, SEEK_SET, nullptr);
  if (error != 0 || !keepOpen) {
    HostCloseFile(handle);
    fOwner.fState = error == 0 ? kPathExists : kPathNotAsked;
    return ReportError(error);
  }
  fHandle = handle;
  fOwner.fState = kPathOpenReadWrite;
  return 0;
}
