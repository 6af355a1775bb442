// MachineFiles: the machine's names, volumes and file facts in their Linux form. A volume is the
// mount point that holds a path (found by climbing while the device stays the same); locked is the
// owner's write right taken away and invisible a name that begins with a dot, as the file layer
// reads them everywhere else.
#include "toolbox/system/MachineFiles.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostIniFile.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/SystemState.h"

namespace {

// UTF-8 -> length-prefixed Mac Roman, cut at 255 characters.
void ToText(const std::string& native, unsigned char* text) {
  // The cut comes after the conversion, so it counts Mac Roman characters and not UTF-8 bytes. The
  // caller's buffer needs up to 256 bytes: the length byte and 255 characters.
  const std::string mac = TbUtf8ToMacRomanApproximately(native);
  const size_t length = std::min<size_t>(mac.size(), 255);
  text[0] = uint8_t(length);
  std::memcpy(text + 1, mac.data(), length);
}

// A text that cannot be converted gives an empty string, which the callers take as a failure. Even
// four UTF-8 bytes for each of 255 characters make 1,020, which fits the buffer with its zero.
std::string ToNative(const unsigned char* text) {
  char native[1024];
  return TbTextToNativeEx(text, native, sizeof native) ? std::string(native) : std::string();
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string ProgramPath() {
  std::error_code error;
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return error ? std::string() : path;
}

// The mount point holding the path: the highest folder above it still on the same device. A path
// that does not exist yet is measured from its nearest existing folder.
std::string VolumeRoot(const std::string& path) {
  // The climb works on the text of the path, so "." and ".." must be folded away first or a parent
  // would not be the folder above.
  std::filesystem::path at = std::filesystem::path(path).lexically_normal();
  struct stat item {};
  while (::stat(at.c_str(), &item) != 0) {
    // Nothing of the path exists: the root is its own parent, and a relative name such as
    // "new.txt" has none. The empty answer also keeps the loop from running forever.
    if (!at.has_parent_path() || at.parent_path() == at) return std::string();
    at = at.parent_path();
  }
  const dev_t device = item.st_dev;
  // A change of device between a folder and its parent marks the mount point. With a disk mounted
  // at /mnt/disk, /mnt/disk/a/b climbs to /mnt/disk and stops there, since /mnt lies on another
  // device.
  for (std::filesystem::path parent = at.parent_path(); parent != at; parent = at.parent_path()) {
    struct stat above {};
    if (::stat(parent.c_str(), &above) != 0 || above.st_dev != device) break;
    at = parent;
  }
  return at.string();
}

// Sorts a statvfs error into three answers: an absent or unknown medium is no failure, so the
// caller sees sizes of zero; a refused or unreachable volume has its own code; the rest is a plain
// volume error.
int16_t VolumeCodeOf(int error) {
  switch (error) {
    case ENOMEDIUM:
    case EMEDIUMTYPE: return kMachineDone;  // a drive without a volume it knows
    case EACCES:
    case EPERM:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ESTALE:
    case ETIMEDOUT: return kMachineVolumeUnreachable;
    default: return kMachineVolumeError;
  }
}

// The C library counts years from 1900 and months from 0, while the record holds them as people
// write them: tm_year 124 and tm_mon 0 become 2024 and 1.
void ToDateRecord(std::time_t seconds, FileDateRecord* record) {
  std::tm local {};
  localtime_r(&seconds, &local);
  record->year = int16_t(local.tm_year + 1900);
  record->month = int16_t(local.tm_mon + 1);
  record->day = int16_t(local.tm_mday);
  record->hour = int16_t(local.tm_hour);
  record->minute = int16_t(local.tm_min);
  record->second = int16_t(local.tm_sec);
}

std::time_t FromDateRecord(const FileDateRecord& record) {
  std::tm local {};
  local.tm_year = record.year - 1900;
  local.tm_mon = record.month - 1;
  local.tm_mday = record.day;
  local.tm_hour = record.hour;
  local.tm_min = record.minute;
  local.tm_sec = record.second;
  // A negative value has mktime work out itself whether daylight saving time applies on that date;
  // 0 would shift summer times by an hour in zones that use it.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Windows counts file times in 100-nanosecond units from 1601.
constexpr int64_t kUnitsPerSecond = 10000000;
// The years 1601 to 1969 have 134,774 days of 86,400 seconds. A file time of
// 116,444,736,000,000,000 units is thus 11,644,473,600 seconds, which gives Unix time 0.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
std::time_t UnixSecondsOf(int64_t fileTime) { return std::time_t(fileTime / kUnitsPerSecond - kSecondsFrom1601To1970); }

}  // namespace

void GetComputerNameText(unsigned char* text) {
  char name[HOST_NAME_MAX + 1] = {0};
  // The call gets one byte less than the buffer has, so the last byte stays zero even if a long
  // name is cut without a terminator.
  if (gethostname(name, sizeof name - 1) != 0) name[0] = 0;
  ToText(name, text);
}

void GetUserNameText(unsigned char* text) {
  // The effective user counts, the one whose rights the process runs with. An id without an entry
  // in the user database gives an empty text.
  const passwd* user = getpwuid(geteuid());
  ToText(user && user->pw_name ? user->pw_name : "", text);
}

void GetWindowsFolderText(unsigned char* text) { ToText(HostWindowsFolder(), text); }

void GetTempFolderText(unsigned char* text) {
  std::error_code error;
  const std::string folder = std::filesystem::temp_directory_path(error).string();
  ToText(error ? std::string() : WithSeparator(folder), text);
}

void GetProgramPathText(unsigned char* text) { ToText(ProgramPath(), text); }

const unsigned char* GetProgramFileName() {
  unsigned char* name = CurrentSystemState().started.ProgramFileName;
  // An empty name means not yet worked out, so a failed attempt is tried again at the next call.
  // The pointer answered leads into the system state and is not the caller's to free.
  if (name[0] == 0) ToText(std::filesystem::path(ProgramPath()).filename().string(), name);
  return name;
}

void CStringToMacPString(const char* native, unsigned char* text) { ToText(native, text); }

void MacPStringToCString(const unsigned char* text, char* native, int32_t size) {
  // With no room not even the terminating zero can be written, so the buffer stays untouched; with
  // room, a failed conversion leaves an empty text.
  if (size <= 0) return;
  if (!TbTextToNativeEx(text, native, size)) native[0] = 0;
}

void MovePStringToC(unsigned char* text) {
  // The length is saved first because the move overwrites its byte. Both forms take length + 1
  // bytes, so the text fits where it was, and memmove allows the overlap.
  const uint8_t length = text[0];
  std::memmove(text, text + 1, length);
  text[length] = 0;
}

void MoveCStringToP(unsigned char* text) {
  // The length must be measured before the move covers the terminating zero. The length byte takes
  // the room of that zero: "abc" and its zero become 3, a, b, c.
  const size_t length = std::min<size_t>(std::strlen(reinterpret_cast<char*>(text)), 255);
  std::memmove(text + 1, text, length);
  text[0] = uint8_t(length);
}

void GetIndexedCString(char* native, int32_t size, int16_t list, int16_t index) {
  TbStr255 text;
  GetIndexedString(text, list, index);
  MacPStringToCString(text, native, size);
}

bool IsVolumeAvailable(unsigned char* path) {
  const std::string root = VolumeRoot(ToNative(path));
  if (root.empty()) return false;
  // The path is replaced only once a root is found; on failure the caller still has what it passed
  // in.
  ToText(root, path);
  return true;
}

// Both sizes are zero on any answer but a full success. The products are formed as doubles, since
// 1,000,000 blocks of 4,096 bytes already exceed 32 bits. Free is what ordinary users may fill,
// without the blocks kept for the superuser.
int16_t GetVolumeSpace(const unsigned char* path, double* total, double* free) {
  *total = 0;
  *free = 0;
  const std::string root = VolumeRoot(ToNative(path));
  struct statvfs info {};
  if (root.empty()) return kMachineVolumeError;
  if (statvfs(root.c_str(), &info) != 0) return VolumeCodeOf(errno);
  *total = double(info.f_blocks) * double(info.f_frsize);
  *free = double(info.f_bavail) * double(info.f_frsize);
  return kMachineDone;
}

int16_t GetFileSizeValue(const unsigned char* path, double* size) {
  *size = 0;
  HostFileInfo info;
  const int error = HostGetFileInfo(ToNative(path), &info);
  if (error != 0) return int16_t(error);
  *size = double(info.size);
  return kMachineDone;
}

int16_t GetFileDates(const unsigned char* path, FileDateRecord* creation, FileDateRecord* modification) {
  HostFileInfo info;
  const int error = HostGetFileInfo(ToNative(path), &info);
  // On an error neither record is written, so the caller must look at the code before it reads
  // them.
  if (error != 0) return int16_t(error);
  ToDateRecord(UnixSecondsOf(info.created), creation);
  ToDateRecord(UnixSecondsOf(info.modified), modification);
  return kMachineDone;
}

int16_t SetFileDates(const unsigned char* path, const FileDateRecord&, const FileDateRecord& modification) {
  // The file is opened for writing, so one that refuses this keeps its dates and answers
  // kMachineNotFound. Close-on-exec keeps the descriptor out of programs started meanwhile, and
  // O_NOCTTY keeps a terminal device from becoming the controlling one.
  const int fd = ::open(ToNative(path).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return kMachineNotFound;
  const std::time_t when = FromDateRecord(modification);
  const timespec times[2] = {{when, 0}, {when, 0}};
  const int done = ::futimens(fd, times);
  ::close(fd);
  return done == 0 ? kMachineDone : kMachineNotFound;
}

int16_t GetFileLockedInvisible(const unsigned char* path, bool* locked, bool* invisible) {
  const std::string native = ToNative(path);
  HostFileInfo info;
  struct stat item {};
  if (native.empty() || HostGetFileInfo(native, &info) != 0 || ::stat(native.c_str(), &item) != 0)
    return kMachineNotFound;
  *locked = (item.st_mode & S_IWUSR) == 0;
  *invisible = info.hidden;
  return kMachineDone;
}

// Invisible is the name itself: setting it puts a dot before the name, clearing takes it away.
int16_t SetFileAttributeBit(const unsigned char* path, uint32_t bit, bool set) {
  const std::string native = ToNative(path);
  struct stat item {};
  if (native.empty() || ::stat(native.c_str(), &item) != 0) return kMachineNotFound;
  // The lock is handled before the name, because after a rename the old path no longer leads to
  // the item.
  if (bit & kFileAttributeLocked) {
    const bool locked = (item.st_mode & S_IWUSR) == 0;
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    // Locking takes the write right from owner, group and others, but unlocking returns it to the
    // owner alone: 0664 becomes 0444, then 0644. The mask 07777 drops the file type bits that stat
    // puts in the mode.
    if (set != locked) ::chmod(native.c_str(), (set ? item.st_mode & ~writable : item.st_mode | S_IWUSR) & 07777);
  }
  if (bit & kFileAttributeInvisible) {
    const std::filesystem::path item(native);
    const std::string name = item.filename().string();
    const bool invisible = !name.empty() && name[0] == '.';
    if (set != invisible && !name.empty()) {
      // The caller's path is not updated: once /a/b has become /a/.b, later calls must use the new
      // name. A name of a single dot would become empty and is left alone.
      const std::string renamed = set ? "." + name : name.substr(1);
      if (!renamed.empty()) HostMoveFile(native, (item.parent_path() / renamed).string());
    }
  }
  return kMachineDone;
}

int16_t SetFileInvisible(const unsigned char* path, bool set) {
  return SetFileAttributeBit(path, kFileAttributeInvisible, set);
}

int16_t SetFileLocked(const unsigned char* path, bool set) { return SetFileAttributeBit(path, kFileAttributeLocked, set); }

int16_t CopyFileTo(const unsigned char* source, const unsigned char* destination, bool overwrite) {
  const std::string from = ToNative(source);
  const std::string to = ToNative(destination);
  struct stat item {};
  // Only regular files are copied; a folder or device answers kMachineNotFound like a missing
  // file.
  if (from.empty() || to.empty() || ::stat(from.c_str(), &item) != 0 || !S_ISREG(item.st_mode))
    return kMachineNotFound;
  std::error_code error;
  const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
  // Without overwrite an existing destination is an error to copy_file, so the old file stays and
  // the answer is kMachineNotFound.
  return std::filesystem::copy_file(from, to, options, error) && !error ? kMachineDone : kMachineNotFound;
}

int16_t MoveFileTo(const unsigned char* source, const unsigned char* destination) {
  const std::string from = ToNative(source);
  const std::string to = ToNative(destination);
  return !from.empty() && !to.empty() && HostMoveFile(from, to) == 0 ? kMachineDone : kMachineNotFound;
}

// What a search keeps between calls: the open listing with its position, and the pattern to test
// names against.
class ItemSearch {
 public:
  HostFolderListing listing;
  std::string folder;
  std::string pattern;
};

// The deletion stands here because the header only declares ItemSearch, and a complete type is
// needed to run its destructor.
void ItemSearchCloser::operator()(ItemSearch* search) const { delete search; }

namespace {

// Entries passed over are used up, so the listing only moves forward. The kind is asked for on
// each call and is not stored in the search.
bool NextMatch(ItemSearch& search, unsigned char* name, bool folders) {
  HostFolderEntry entry;
  while (search.listing.Next(&entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    // With FNM_PERIOD a leading dot must be matched by a dot in the pattern: "*" passes over
    // ".profile", while ".*" finds it. Invisible items therefore stay out of ordinary searches.
    if (fnmatch(search.pattern.c_str(), entry.name.c_str(), FNM_PERIOD) != 0) continue;
    if (entry.isFolder != folders) continue;
    ToText(entry.name, name);
    return true;
  }
  return false;
}

}  // namespace

int16_t FindFirstItem(const unsigned char* pattern, unsigned char* name, bool folders, ItemSearchHandle* search,
                      bool* found) {
  *found = false;
  // An earlier search in the same handle is closed first, so the handle is empty on each path that
  // finds nothing.
  search->reset();
  name[0] = 0;
  const std::filesystem::path full(ToNative(pattern));
  ItemSearchHandle opened(new ItemSearch);
  opened->folder = full.has_parent_path() ? full.parent_path().string() : ".";
  opened->pattern = full.filename().string();
  if (opened->pattern.empty() || opened->listing.Open(opened->folder) != 0) return kMachineNotFound;
  // The search is handed over only with a first match. A folder that opens but has no match
  // answers kMachineDone with found false.
  if (NextMatch(*opened, name, folders)) {
    *found = true;
    *search = std::move(opened);
  }
  return kMachineDone;
}

bool FindNextItem(ItemSearchHandle* search, unsigned char* name, bool folders) {
  if (!*search) return false;
  if (NextMatch(**search, name, folders)) return true;
  search->reset();
  return false;
}

// Cuts at the last separator and drops it too: "/usr/lib" becomes "/usr", and "/usr/" also becomes
// "/usr". Without a separator the text and its length stay as they are.
int16_t TrimToParentFolder(unsigned char* path) {
  for (int16_t at = path[0]; at >= 1; --at) {
    if (path[at] == '/' || path[at] == '\\') {
      path[0] = uint8_t(at - 1);
      return path[0];
    }
  }
  return path[0];
}

void StripShortExtension(char* name) {
  const size_t length = std::strlen(name);
  // Looks for a dot among the last four characters, so up to three letters count as an extension:
  // "a.txt" becomes "a", "a.jpeg" stays whole.
  for (size_t back = 1; back <= 4 && back <= length; ++back) {
    if (name[length - back] == '.') {
      name[length - back] = 0;
      return;
    }
  }
}

// At most three letters are taken: "report.txt" with "html" becomes "report.htm".
void SetExtension(char* name, const char* letters) {
  StripShortExtension(name);
  std::strcat(name, ".");
  std::strncat(name, letters, 3);
}

void ReplaceChar(char* text, char character, char replacement) {
  for (; *text; ++text)
    if (*text == character) *text = replacement;
}

void ReplaceBarsWithZeros(char* text) {
  // The text's end is found first: the zeros put in would end it early.
  const size_t length = std::strlen(text);
  // "Open|Save" becomes two zero-terminated texts in a row, the last ended by the original zero.
  for (size_t i = 0; i < length; ++i)
    if (text[i] == '|') text[i] = 0;
}

// Bytes outside a to z stay as they are, so multi-byte UTF-8 characters are not broken.
void UpperCaseAscii(char* text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = char(*text - 'a' + 'A');
}

int32_t GetPathFromDisplayName(const char* displayName, char* path, int32_t size) {
  if (size > 0) path[0] = 0;
  std::string name = displayName ? displayName : "";
  if (name.rfind("file://", 0) == 0) name = name.substr(7);
  if (name.rfind("~/", 0) == 0 || name == "~") {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return 0;
    // Only the tilde is dropped, so with HOME at /home/u "~/a" becomes "/home/u/a". "~name/a" is
    // not expanded and fails as a relative path.
    name = home + name.substr(1);
  }
  struct stat item {};
  if (name.empty() || name[0] != '/' || ::stat(name.c_str(), &item) != 0) return 0;
  if (S_ISDIR(item.st_mode)) name = WithSeparator(name);
  // The zero needs room too: the folder "/tmp" becomes "/tmp/", five characters that need a size
  // of at least 6. A path that does not fit is never cut; the answer is 0.
  if (int32_t(name.size()) + 1 > size) return 0;
  std::memcpy(path, name.c_str(), name.size() + 1);
  return int32_t(name.size());
}

bool RectanglesTouch(const TbRect& a, const TbRect& b) {
  // The strict comparisons make shared edges count: a right edge of 10 touches a left edge of 10,
  // but not one of 11.
  return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

HostModule* LoadLibraryQuietly(const char* fileName) { return LoadLibraryA(fileName); }

HostModule* LoadLibraryFromPString(const unsigned char* name) {
  const std::string native = ToNative(name);
  // An empty or unconvertible name answers null without asking the loader.
  return native.empty() ? nullptr : LoadLibraryA(native.c_str());
}

int32_t ReadIniInt(const char* section, const char* key, int32_t defaultValue, const char* fileName) {
  return int32_t(GetPrivateProfileIntA(section, key, defaultValue, fileName));
}

void ReadIniString(const char* section, const char* key, const char* defaultValue, char* buffer, int32_t size,
                   const char* fileName) {
  // Tested before the cast, since a size of -1 would become 4,294,967,295 and let the call write
  // past the buffer.
  if (size <= 0) return;
  GetPrivateProfileStringA(section, key, defaultValue, buffer, uint32_t(size), fileName);
}
