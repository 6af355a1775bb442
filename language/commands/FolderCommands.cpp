// FolderCommands: every command acts on the exact path it is given (no shell, no pattern); a folder
// deleted with its contents is walked through descriptors and never through a symbolic link, so a
// link inside it goes as a link and what it points to stays. Linux has one volume, the root; a file
// has no creation time that can be set and no hidden flag apart from its name's leading point, so
// those parts of the properties are read from what the system keeps and left alone when set.
#include "language/commands/FolderCommands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/core/CommandDispatch.h"
#include "language/core/FileTypes.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbVolumes.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/SystemFileDialogs.h"

namespace {

enum : int16_t {
  kCmdListVolumes = 471,
  kCmdGetDiskSpace = 472,
  kCmdListFolders = 473,
  kCmdListDocuments = 474,
  kCmdCreateFolder = 475,
  kCmdTestPathName = 476,
  kCmdGetDocumentProperties = 477,
  kCmdSetDocumentProperties = 478,
  kCmdGetDocumentSize = 479,
  kCmdSetDocumentSize = 480,
  kCmdGetDocumentPosition = 481,
  kCmdSetDocumentPosition = 482,
  kCmdGetDocumentType = 528,
  kCmdGetDocumentCreator = 529,
  kCmdSetDocumentType = 530,
  kCmdMoveDocument = 540,
  kCmdCopyDocument = 541,
  kCmdDeleteFolder = 693,
  kCmdShowOnDisk = 922,
  kCmdSelectFolder = 670,
};

enum : int16_t {
  kMessageProperties = 75,
  kMessageCreateFolder = 103,
  kMessageFolder = 104,
  kMessageMove = 109,
  kMessageCopyOrDelete = 110,
};

enum : int16_t {
  kVolumeUnreachable = -60,
  kVolumeFailed = -35,
};

constexpr int64_t kFileTimeUnitsPerSecond = 10000000;
constexpr int64_t kFileTimeToUnixSeconds = 11644473600LL;
constexpr int kTypeLength = 4;
constexpr int kExtensionLength = 3;
constexpr int kOldExtensionWindow = 5;

// The name is read again from parameter n, so the message shows the path as the method gave it,
// not the native path.
void ReportPath(int16_t message, int16_t error, const CommandCall& call, int16_t n) {
  unsigned char name[256];
  GetDocumentNameParam(call, n, name);
  ReportErrorWithText(message, error, name);
}

// The code a failed call on an open document leaves for the method, as a reported failure does.
void SetLastError(int16_t error) {
  // A success leaves an error that is already pending in place.
  if (error != 0) PendingRuntimeError() = error;
}

// ---- Volumes and listings --------------------------------------------------------------------

void CmdListVolumes(CommandCall& call) {
  PrepareTextArrayParameter(call, 1, 0);
  unsigned char name[256];
  int16_t volume = 0;
  // The test index > 0 ends the loop should the 16-bit index wrap past 32767.
  for (int16_t index = 1; index > 0 && TbGetIndexedVolumeInfo(index, name, &volume) == kTbNoErr; ++index)
    AppendFetchedTextArrayElement(name);
  StoreTextArrayParameter(call, 1);
}

// There are three outcomes: a volume that may not be read gives -1 in all three variables with OK
// at 0 and no message, another failure is reported, and a success fills total, used and free
// bytes.
void CmdGetDiskSpace(CommandCall& call) {
  // Read before OK is cleared, because a reported failure puts the earlier value back.
  const bool before = CurrentLanguageTask()->okFlag != 0;
  SetOK(false);
  const std::string path = GetNativePathParam(call, 1);
  uint64_t freeBytes = 0;
  uint64_t totalBytes = 0;
  // An empty path asks about the root.
  const int error = HostGetDiskSpace(path.empty() ? std::string(1, kTbPathSeparator) : path, &freeBytes, &totalBytes);
  if (error == EACCES || error == EPERM || error == EIO) {
    for (int16_t n = 2; n <= 4; ++n) SetVariableParamReal(call, n, -1);
    return;
  }
  if (error != 0) {
    ReportPath(kMessageFolder, kVolumeFailed, call, 1);
    SetOK(before);
    return;
  }
  SetVariableParamReal(call, 2, double(totalBytes));
  // Free is capped at the total so that the unsigned subtraction cannot wrap: a total of 100 with
  // 120 free gives 0 used.
  SetVariableParamReal(call, 3, double(totalBytes - std::min(freeBytes, totalBytes)));
  SetVariableParamReal(call, 4, double(freeBytes));
  SetOK(true);
}

// One routine for both listings: the flag picks the entries that are folders or those that are
// not.
void ListFolder(CommandCall& call, bool folders) {
  SetOK(false);
  const std::string path = GetNativePathParam(call, 1);
  HostFolderListing listing;
  if (path.empty() || listing.Open(path) != 0) {
    // This exit comes before the array is prepared, so a folder that cannot be opened leaves the
    // method's array as it was.
    ReportPath(kMessageFolder, kTbFnfErr, call, 1);
    return;
  }
  PrepareTextArrayParameter(call, 2, 0);
  HostFolderEntry entry;
  while (listing.Next(&entry)) {
    if (entry.name == "." || entry.name == ".." || entry.isFolder != folders) continue;
    unsigned char name[256];
    PathToLanguageText(entry.name, name);
    AppendFetchedTextArrayElement(name);
  }
  StoreTextArrayParameter(call, 2);
  // An error that is pending once the array is stored keeps OK at 0, even though the folder was
  // read to its end.
  SetOK(PendingRuntimeError() == 0);
}

void CmdListFolders(CommandCall& call) { ListFolder(call, true); }
void CmdListDocuments(CommandCall& call) { ListFolder(call, false); }

// ---- Folders and items -------------------------------------------------------------------------

void CmdCreateFolder(CommandCall& call) {
  SetOK(false);
  unsigned char path[256];
  GetDocumentNameParam(call, 1, path);
  TbFileSpec folder{};
  unsigned char name[256];
  // Only the last element of the path is created, in the folder that the rest of it names; a
  // failed split skips the creation and shares its report.
  TbOSErr error = SplitPathToFolderSpec(path, &folder, name);
  int32_t created = 0;
  if (error == kTbNoErr) error = TbDirCreate(folder.vRefNum, folder.parID, name, &created);
  if (error != kTbNoErr) {
    ReportPath(kMessageCreateFolder, error, call, 1);
    return;
  }
  SetOK(true);
}

// The folder dialog, the message as its prompt: the chosen folder's path ending with the separator,
// "" when it was cancelled or named no folder.
void CmdSelectFolder(CommandCall& call) {
  SetOK(false);
  // Set first, so that every early return below answers an empty path.
  SetResultText(call, reinterpret_cast<const unsigned char*>(""));
  if (!CheckDialogAllowed(call)) return;
  VGetFolderDialogFilter settings;
  unsigned char message[256];
  if (GetOptionalParamText(call, 1, message)) {
    VText title;
    title.FromCString(NativeOfDialogText(message).c_str(), kCharSetUtf8);
    settings.SetTitle(title);
  }
  // The dialog's folder is owned here and freed on every exit; null means that nothing was chosen.
  std::unique_ptr<VFolder> folder(ShowFolderDialog(settings));
  if (!folder) return;
  unsigned char path[256];
  PathToLanguageText(folder->GetNativePath(), path);
  SetResultText(call, path);
  SetOK(true);
}

void CmdTestPathName(CommandCall& call) {
  const std::string path = GetNativePathParam(call, 1);
  HostFileInfo info;
  const int error = path.empty() ? ENOENT : HostGetFileInfo(path, &info);
  // Answers 1 for a document, 0 for a folder and otherwise the file error's code; OK is not
  // touched and nothing is reported.
  SetResultLong(call, error != 0 ? FileErrorOfErrno(error) : info.isFolder ? 0 : 1);
}

// Removes the folder open as fd's entry name in parent with all it holds; links are removed as
// links. Answers 0 or an errno value.
int RemoveTree(int parent, const char* name) {
  // With O_NOFOLLOW a link standing at this name makes the open fail instead of leading to its
  // target, even if it took the folder's place after the caller looked. Everything inside is then
  // reached through fd, not by building longer paths.
  const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = ::fdopendir(fd);
  // fdopendir takes over fd when it succeeds, and closedir closes it; after a failure fd is still
  // ours to close. The errno value is saved first, since close may change it.
  if (!dir) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  int error = 0;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    struct stat item {};
    // Looks at the entry itself, so a link to a folder is not taken for a folder and goes to
    // unlinkat below.
    if (::fstatat(fd, entry->d_name, &item, AT_SYMLINK_NOFOLLOW) != 0) {
      error = errno;
      break;
    }
    // The first failure stops the walk at every level; what was removed before it stays removed.
    // Each level keeps one descriptor open while its subfolders are walked.
    error = S_ISDIR(item.st_mode) ? RemoveTree(fd, entry->d_name)
                                  : (::unlinkat(fd, entry->d_name, 0) == 0 ? 0 : errno);
    if (error != 0) break;
  }
  ::closedir(dir);
  // The folder goes last, because only an empty one can be removed.
  if (error == 0 && ::unlinkat(parent, name, AT_REMOVEDIR) != 0) error = errno;
  return error;
}

void CmdDeleteFolder(CommandCall& call) {
  SetOK(false);
  // Closing separators are cut because a path that ends with one makes lstat follow a link:
  // "/data/old//" becomes "/data/old".
  std::string path = GetNativePathParam(call, 1);
  while (path.size() > 1 && path.back() == kTbPathSeparator) path.pop_back();
  struct stat item {};
  int16_t error = 0;
  // A missing item is reported as not found. Anything that is not a folder, a link to one
  // included, is refused with the same code as a removal that failed part way.
  if (path.empty() || ::lstat(path.c_str(), &item) != 0) error = kTbFnfErr;
  else if (!S_ISDIR(item.st_mode) || RemoveTree(AT_FDCWD, path.c_str()) != 0) error = kTbFBsyErr;
  if (error != 0) {
    ReportPath(kMessageCopyOrDelete, error, call, 1);
    return;
  }
  SetOK(true);
}

void CmdMoveDocument(CommandCall& call) {
  SetOK(false);
  const std::string from = GetNativePathParam(call, 1);
  const std::string to = GetNativePathParam(call, 2);
  // Whatever stopped the move, the report names the source path and says not found.
  if (from.empty() || to.empty() || HostMoveFile(from, to) != 0) {
    ReportPath(kMessageMove, kTbFnfErr, call, 1);
    return;
  }
  SetOK(true);
}

void CmdCopyDocument(CommandCall& call) {
  SetOK(false);
  const std::string from = GetNativePathParam(call, 1);
  const std::string to = GetNativePathParam(call, 2);
  // Without the star a destination that already exists makes the copy fail.
  const bool replace = call.paramCount >= 3 && IsStarParameter(call, 3);
  // Passing an error code makes copy_file report a failure through it rather than throw out of the
  // command.
  std::error_code error;
  struct stat item {};
  bool copied = false;
  // Only documents are copied; replacing writes into the existing destination, which keeps its
  // identity.
  if (!from.empty() && !to.empty() && ::stat(from.c_str(), &item) == 0 && S_ISREG(item.st_mode)) {
    const auto options = replace ? std::filesystem::copy_options::overwrite_existing
                                 : std::filesystem::copy_options::none;
    copied = std::filesystem::copy_file(from, to, options, error) && !error;
  }
  if (!copied) {
    ReportPath(kMessageCopyOrDelete, kTbFnfErr, call, 1);
    return;
  }
  SetOK(true);
}

void CmdShowOnDisk(CommandCall& call) {
  SetOK(false);
  const std::string path = GetNativePathParam(call, 1);
  HostFileInfo info;
  // A path that names nothing leaves OK at 0 without a message.
  if (path.empty() || HostGetFileInfo(path, &info) != 0) return;
  const bool openFolder = info.isFolder && call.paramCount >= 2 && IsStarParameter(call, 2);
  const std::filesystem::path item(path);
  // The star shows a folder's own contents; otherwise the folder around the item is shown.
  // "/docs/a.txt" gives "/docs", and a bare name gives the current folder.
  const std::string shown = openFolder ? path : item.has_parent_path() ? item.parent_path().string() : ".";
  HostShowInFileManager(shown);
  SetOK(true);
}

// ---- Properties ---------------------------------------------------------------------------------

void FileTimeToLocal(int64_t fileTime, DateTimeRec* date, DateTimeRec* time) {
  // File times count 10000000 units a second from a start 11644473600 seconds before Unix time, so
  // 116444736000000000 becomes 0.
  const std::time_t seconds = std::time_t(fileTime / kFileTimeUnitsPerSecond - kFileTimeToUnixSeconds);
  std::tm local {};
  localtime_r(&seconds, &local);
  // The C library counts years from 1900 and months from 0: 124 and 0 stand for January 2024.
  date->year = int16_t(local.tm_year + 1900);
  date->month = int16_t(local.tm_mon + 1);
  date->day = int16_t(local.tm_mday);
  time->hour = int16_t(local.tm_hour);
  time->minute = int16_t(local.tm_min);
  time->second = int16_t(local.tm_sec);
}

void CmdGetDocumentProperties(CommandCall& call) {
  SetOK(false);
  const std::string path = GetNativePathParam(call, 1);
  HostFileInfo info;
  const int error = path.empty() ? ENOENT : HostGetFileInfo(path, &info);
  if (error != 0) {
    ReportPath(kMessageProperties, FileErrorOfErrno(error), call, 1);
    return;
  }
  // Locked is the read-only attribute: the owner's write right taken away, whoever asks.
  struct stat item {};
  SetVariableParamBoolean(call, 2, ::stat(path.c_str(), &item) == 0 && (item.st_mode & S_IWUSR) == 0);
  SetVariableParamBoolean(call, 3, info.hidden);
  DateTimeRec date;
  DateTimeRec time;
  FileTimeToLocal(info.created, &date, &time);
  SetVariableParamDate(call, 4, date);
  SetVariableParamTime(call, 5, time);
  FileTimeToLocal(info.modified, &date, &time);
  SetVariableParamDate(call, 6, date);
  SetVariableParamTime(call, 7, time);
  // Storing into the variables can leave an error pending, and OK then stays at 0.
  SetOK(PendingRuntimeError() == 0);
}

// Locking takes the write right from everyone, but unlocking gives it back to the owner alone:
// 0664 becomes 0444 and then 0644. The mask 07777 drops the file type bits that stat returns with
// the mode.
int SetLocked(const std::string& path, bool locked) {
  struct stat item {};
  if (::stat(path.c_str(), &item) != 0) return errno;
  const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
  const mode_t mode = locked ? (item.st_mode & ~writable) : (item.st_mode | S_IWUSR);
  return ::chmod(path.c_str(), mode & 07777) == 0 ? 0 : errno;
}

// A missing parameter counts as false, and a value that is not a boolean is true when its number
// is not 0.
bool ParamIsTrue(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v) return false;
  return v->tag == kLangBoolean ? v->boolean != 0 : GetParamLong(call, n) != 0;
}

void CmdSetDocumentProperties(CommandCall& call) {
  SetOK(false);
  const std::string path = GetNativePathParam(call, 1);
  HostFileInfo info;
  int error = path.empty() ? ENOENT : HostGetFileInfo(path, &info);
  // Without a value for the second parameter the write rights are left as they are.
  const bool hasLocked = call.paramCount >= 2 && ParamValueAt(call, 2);
  // Unlocking comes before the change of times and locking after it, so a document is locked only
  // once its times were set without error.
  if (error == 0 && hasLocked && !ParamIsTrue(call, 2)) error = SetLocked(path, false);
  if (error == 0 && call.paramCount >= 7) {
    DateTimeRec date;
    DateTimeRec time;
    // The modification time changes only when both its date and its time are given.
    if (GetOptionalParamDate(call, 6, &date) && GetOptionalParamTime(call, 7, &time)) {
      std::tm local {};
      local.tm_year = date.year - 1900;
      local.tm_mon = date.month - 1;
      local.tm_mday = date.day;
      local.tm_hour = time.hour;
      local.tm_min = time.minute;
      local.tm_sec = time.second;
      // Lets mktime work out whether daylight saving applies on that date.
      local.tm_isdst = -1;
      // The first entry is the access time, which UTIME_OMIT leaves unchanged; the second is the
      // modification time.
      const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&local), 0}};
      if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) error = errno;
    }
  }
  if (error == 0 && hasLocked && ParamIsTrue(call, 2)) error = SetLocked(path, true);
  if (error != 0) {
    ReportPath(kMessageProperties, FileErrorOfErrno(error), call, 1);
    return;
  }
  SetOK(true);
}

// ---- Open documents -----------------------------------------------------------------------------

bool IsDocumentReference(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v && v->tag == kLangTime;
}

int16_t ReferenceParam(const CommandCall& call, int16_t n) { return int16_t(GetParamLong(call, n)); }

void CmdGetDocumentSize(CommandCall& call) {
  SetOK(false);
  double size = 0;
  int16_t error = 0;
  if (IsDocumentReference(call, 1)) {
    int32_t end = 0;
    error = TbGetEOF(ReferenceParam(call, 1), &end);
    size = end;
  } else {
    const std::string path = GetNativePathParam(call, 1);
    HostFileInfo info;
    const int failure = path.empty() ? ENOENT : HostGetFileInfo(path, &info);
    error = FileErrorOfErrno(failure);
    size = double(info.size);
  }
  if (error != 0) {
    ReportPath(kMessageProperties, error, call, 1);
    size = 0;
  } else {
    SetOK(true);
  }
  // A long result is held to its largest value, so 3000000000 bytes answer 2147483647; any other
  // result gets the size as a real.
  if (call.result && call.result->tag == kLangLong) SetResultLong(call, int32_t(std::min<double>(size, INT32_MAX)));
  else SetResultReal(call, size);
}

void CmdSetDocumentSize(CommandCall& call) {
  const int32_t size = GetParamLong(call, 2);
  // A negative size is refused before the document is touched.
  const int16_t error = size < 0 ? kTbParamErr : TbSetEOF(ReferenceParam(call, 1), size);
  SetLastError(error);
  SetOK(error == 0);
}

void CmdGetDocumentPosition(CommandCall& call) {
  int32_t position = -1;
  const int16_t error = TbGetFPos(ReferenceParam(call, 1), &position);
  if (error != 0) {
    // Set again after a failure, so the answer is -1 whatever the call left in the variable.
    position = -1;
    SetLastError(error);
  }
  SetResultLong(call, position);
}

void CmdSetDocumentPosition(CommandCall& call) {
  const int16_t reference = ReferenceParam(call, 1);
  int32_t offset = GetParamLong(call, 2);
  int32_t mode = kTbFsFromStart;
  if (call.paramCount >= 3) GetOptionalParamLong(call, 3, &mode);
  // Any other mode, or none, counts from the start.
  if (mode != kTbFsFromLEOF && mode != kTbFsFromMark) mode = kTbFsFromStart;
  // The offset is raised so that the position does not fall below the start.
  int32_t base = 0;
  if (mode == kTbFsFromLEOF) TbGetEOF(reference, &base);
  if (mode == kTbFsFromMark) TbGetFPos(reference, &base);
  // From a mark at 10 an offset of -25 would reach -15, so it becomes -10 and the position 0. The
  // sum is taken in 64 bits so that it cannot overflow.
  if (int64_t(base) + offset < 0) offset = -base;
  SetLastError(TbSetFPos(reference, int16_t(mode), offset));
}

// ---- Types ----------------------------------------------------------------------------------------

// The extension of the path's last element, upper case, at most four characters.
std::string ExtensionOf(const std::string& path) {
  // Separators are searched along with the point, so a point in a folder's name does not count:
  // "/a.b/c" has no extension, while "x.document" gives "DOCU".
  const size_t cut = path.find_last_of("./\\");
  if (cut == std::string::npos || path[cut] != '.') return {};
  std::string extension = path.substr(cut + 1, kTypeLength);
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return extension;
}

void CmdGetDocumentType(CommandCall& call) {
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  const std::string extension = ExtensionOf(std::string(reinterpret_cast<char*>(name + 1), name[0]));
  // The extension itself is the answer when no table entry matches it.
  std::string type = extension;
  if (TbHandle table = GetFileTypeTable(); table && !extension.empty()) {
    const auto* entries = reinterpret_cast<const TbFileTypeEntry*>(*table);
    const std::string first = extension.substr(0, kExtensionLength);
    // An entry with type 0 ends the table. Only three characters are compared, so "JPEG" is looked
    // up as "JPE", and strnlen allows for an extension that fills them without a closing zero.
    for (const TbFileTypeEntry* e = entries; e->type != 0; ++e) {
      std::string own(e->extension, strnlen(e->extension, kExtensionLength));
      for (char& c : own)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      if (own == first) {
        type.clear();
        // The code is unpacked from its highest byte down: 0x54455854 gives "TEXT".
        for (int i = 0; i < kTypeLength; ++i) type += char((e->type >> (24 - 8 * i)) & 0xFF);
        break;
      }
    }
  }
  unsigned char text[256];
  text[0] = uint8_t(type.size());
  std::memcpy(text + 1, type.data(), type.size());
  SetResultText(call, text);
}

void CmdGetDocumentCreator(CommandCall& call) { SetResultText(call, reinterpret_cast<const unsigned char*>("")); }

void CmdSetDocumentType(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  unsigned char typeText[256];
  GetDocumentNameParam(call, 1, name);
  GetParamText(call, 2, typeText);
  // A type shorter than four characters is padded with spaces, and a longer one is cut.
  char type[kTypeLength] = {' ', ' ', ' ', ' '};
  std::memcpy(type, typeText + 1, std::min<int>(typeText[0], kTypeLength));
  TbTypeCode code = 0;
  for (char c : type) code = (code << 8) | uint8_t(c);
  // Starts as the type's first three characters, which stand as the extension if FindFileType
  // leaves the buffer alone.
  char extension[kExtensionLength + 1] = {type[0], type[1], type[2], 0};
  FindFileType(code, extension, nullptr);
  std::string path(reinterpret_cast<char*>(name + 1), name[0]);
  const std::string old = path;
  // The old extension is looked for in the last five characters only: "report.html" loses ".html",
  // while "notes.backup" keeps its ending and has the new one added.
  const size_t window = path.size() > kOldExtensionWindow ? path.size() - kOldExtensionWindow : 0;
  const size_t point = path.find('.', window);
  // A separator after the point means that it belongs to a folder's name, so nothing is cut.
  if (point != std::string::npos && path.find_first_of("/\\", point) == std::string::npos) path.resize(point);
  std::string added(extension, strnlen(extension, kExtensionLength));
  while (!added.empty() && added.back() == ' ') added.pop_back();
  // A type of spaces adds nothing, so the name just loses its old extension. The cut to 255 below
  // keeps the length within its single byte.
  if (!added.empty() && path.size() < 255) path += "." + added;
  if (path.size() > 255) path.resize(255);
  unsigned char to[256];
  to[0] = uint8_t(path.size());
  std::memcpy(to + 1, path.data(), path.size());
  // A name that comes out unchanged needs no rename and counts as done; an empty one is reported
  // as not found.
  const TbOSErr error =
      old.empty() ? kTbFnfErr
      : old == path ? kTbNoErr
                    : TbRenameFile(NativePathOfText(name).c_str(), NativePathOfText(to).c_str());
  if (error != kTbNoErr) {
    ReportErrorWithText(kMessageProperties, error, name);
    return;
  }
  SetOK(true);
}

}  // namespace

// Every number of the command enum is bound here; one added there needs its line here too.
void RegisterFolderCommands() {
  RegisterCommandRoutine(kCmdListVolumes, CmdListVolumes);
  RegisterCommandRoutine(kCmdGetDiskSpace, CmdGetDiskSpace);
  RegisterCommandRoutine(kCmdListFolders, CmdListFolders);
  RegisterCommandRoutine(kCmdListDocuments, CmdListDocuments);
  RegisterCommandRoutine(kCmdCreateFolder, CmdCreateFolder);
  RegisterCommandRoutine(kCmdTestPathName, CmdTestPathName);
  RegisterCommandRoutine(kCmdSelectFolder, CmdSelectFolder);
  RegisterCommandRoutine(kCmdGetDocumentProperties, CmdGetDocumentProperties);
  RegisterCommandRoutine(kCmdSetDocumentProperties, CmdSetDocumentProperties);
  RegisterCommandRoutine(kCmdGetDocumentSize, CmdGetDocumentSize);
  RegisterCommandRoutine(kCmdSetDocumentSize, CmdSetDocumentSize);
  RegisterCommandRoutine(kCmdGetDocumentPosition, CmdGetDocumentPosition);
  RegisterCommandRoutine(kCmdSetDocumentPosition, CmdSetDocumentPosition);
  RegisterCommandRoutine(kCmdGetDocumentType, CmdGetDocumentType);
  RegisterCommandRoutine(kCmdGetDocumentCreator, CmdGetDocumentCreator);
  RegisterCommandRoutine(kCmdSetDocumentType, CmdSetDocumentType);
  RegisterCommandRoutine(kCmdMoveDocument, CmdMoveDocument);
  RegisterCommandRoutine(kCmdCopyDocument, CmdCopyDocument);
  RegisterCommandRoutine(kCmdDeleteFolder, CmdDeleteFolder);
  RegisterCommandRoutine(kCmdShowOnDisk, CmdShowOnDisk);
}
