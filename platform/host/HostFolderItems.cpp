// HostFolderItems: POSIX calls. The file manager is started by a child that starts it in turn and
// ends at once, so the program waits for nothing and leaves no process behind to reap.
#include "platform/host/HostFolderItems.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/host/HostPaths.h"

namespace {

// The look-up's result is dropped; callers that report errors take them from the system call they
// make with the path.
std::string Resolved(const std::string& path) {
  std::string actual;
  HostResolvePath(path, &actual);
  return actual;
}

// An attribute read through get (getxattr or fgetxattr of the item): its size, then its bytes.
template <typename Get>
int ReadAttributeWith(Get get, std::vector<uint8_t>* value) {
  // A call with size 0 only asks for the length. The attribute can change before the second call:
  // if it shrank, the last resize trims the value; if it grew past the buffer, the call fails with
  // ERANGE.
  const ssize_t size = get(nullptr, 0);
  if (size < 0) return errno;
  value->resize(size_t(size));
  const ssize_t read = get(value->data(), value->size());
  if (read < 0) return errno;
  value->resize(size_t(read));
  return 0;
}

}  // namespace

int HostCreateFolder(const std::string& path) { return HostCreateFolder(path, 0777); }

int HostCreateFolder(const std::string& path, unsigned mode) {
  return mkdir(HostItemPath(path).c_str(), mode_t(mode)) == 0 ? 0 : errno;
}

int HostRemoveFolder(const std::string& path) {
  if (rmdir(HostItemPath(path).c_str()) == 0) return 0;
  // POSIX lets rmdir report a folder with items in it by either code; callers see just one.
  return errno == EEXIST ? ENOTEMPTY : errno;
}

int HostGetCurrentFolder(std::string* path) {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return errno;
  *path = buffer;
  return 0;
}

int HostSetCurrentFolder(const std::string& path) {
  std::string actual;
  if (!HostResolvePath(path, &actual)) return ENOENT;
  return chdir(actual.c_str()) == 0 ? 0 : errno;
}

int HostGetDiskSpace(const std::string& path, uint64_t* freeBytes, uint64_t* totalBytes) {
  struct statvfs info;
  // Both counts are in units of f_frsize, and f_bavail leaves out blocks reserved for the
  // superuser. With 1000 available blocks of 4096 bytes, freeBytes is 4096000.
  if (statvfs(Resolved(path).c_str(), &info) != 0) return errno;
  *freeBytes = uint64_t(info.f_bavail) * info.f_frsize;
  *totalBytes = uint64_t(info.f_blocks) * info.f_frsize;
  return 0;
}

HostFolderListing::~HostFolderListing() { Close(); }

int HostFolderListing::Open(const std::string& folder) {
  // Lets one object be opened again without leaking the earlier stream; a failed Open leaves the
  // listing closed.
  Close();
  std::string actual;
  if (!HostResolvePath(folder, &actual)) return ENOENT;
  DIR* dir = opendir(actual.c_str());
  if (!dir) return errno;
  fDir = dir;
  fFolder = actual;
  // Next appends bare entry names to this folder, so it must end in a separator. opendir has
  // succeeded by now, so the string is not empty and back() is valid.
  if (fFolder.back() != kHostPathSeparator) fFolder += kHostPathSeparator;
  return 0;
}

bool HostFolderListing::Next(HostFolderEntry* entry) {
  if (!fDir) return false;
  dirent* found = readdir(static_cast<DIR*>(fDir));
  // A null ends the listing, whether readdir met the end or an error.
  if (!found) return false;
  entry->name = found->d_name;
  entry->hidden = entry->name[0] == '.';
  entry->isLink = found->d_type == DT_LNK;
  // Some file systems do not give the type in the entry, so the item itself has to be asked.
  if (found->d_type == DT_UNKNOWN) {
    struct stat own;
    entry->isLink = lstat((fFolder + entry->name).c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  }
  if (found->d_type == DT_DIR) {
    entry->isFolder = true;
  } else if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
    // stat follows the link, so a link to a folder counts as one and a link with a missing target
    // does not.
    struct stat info;
    entry->isFolder = stat((fFolder + entry->name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  } else {
    entry->isFolder = false;
  }
  return true;
}

void HostFolderListing::Close() {
  if (fDir) closedir(static_cast<DIR*>(fDir));
  fDir = nullptr;
}

int HostReadAttribute(const std::string& path, const char* name, std::vector<uint8_t>* value) {
  const std::string actual = Resolved(path);
  return ReadAttributeWith([&](void* bytes, size_t size) { return getxattr(actual.c_str(), name, bytes, size); },
                           value);
}

int HostWriteAttribute(const std::string& path, const char* name, const std::vector<uint8_t>& value) {
  // Flags of 0 create the attribute or replace the one already there.
  return setxattr(Resolved(path).c_str(), name, value.data(), value.size(), 0) == 0 ? 0 : errno;
}

int HostReadAttributeOf(int fd, const char* name, std::vector<uint8_t>* value) {
  return ReadAttributeWith([&](void* bytes, size_t size) { return fgetxattr(fd, name, bytes, size); }, value);
}

int HostWriteAttributeOf(int fd, const char* name, const std::vector<uint8_t>& value) {
  return fsetxattr(fd, name, value.data(), value.size(), 0) == 0 ? 0 : errno;
}

int HostReadLink(const std::string& path, std::string* target) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink(Resolved(path).c_str(), buffer, sizeof buffer);
  if (length < 0) return errno;
  // readlink cuts a long target without an error and adds no terminator. A completely filled
  // buffer may therefore hold a cut target and is refused.
  if (size_t(length) == sizeof buffer) return ENAMETOOLONG;
  target->assign(buffer, size_t(length));
  return 0;
}

bool HostIsWritableByUser(const std::string& path) {
  std::string actual;
  if (!HostResolvePath(path, &actual)) return false;
  return faccessat(AT_FDCWD, actual.c_str(), W_OK, AT_EACCESS) == 0;
}

int HostGrantOwnerAccess(const std::string& path) {
  std::string actual;
  if (!HostResolvePath(path, &actual)) return ENOENT;
  struct stat info;
  if (stat(actual.c_str(), &info) != 0) return errno;
  // A file with 0440 becomes 0640, a folder with 0555 becomes 0755. st_mode also carries the
  // item's type, which the mask below removes before chmod.
  mode_t mode = info.st_mode | S_IRUSR | S_IWUSR;
  if (S_ISDIR(info.st_mode)) mode |= S_IXUSR;
  return chmod(actual.c_str(), mode & 07777) == 0 ? 0 : errno;
}

namespace {

// The command with one argument, in a grandchild of its own session, so that nothing waits for it
// and no child is left to reap.
int LaunchDetached(const char* command, const std::string& argument) {
  const pid_t child = fork();
  if (child < 0) return errno;
  if (child == 0) {
    // The middle process ends at once, so the grandchild passes to another parent that will reap
    // it.
    if (fork() == 0) {
      setsid();
      execlp(command, command, argument.c_str(), static_cast<char*>(nullptr));
      // Reached only when the command could not be started. _exit skips the exit handlers and
      // stream buffers copied from the program, which would otherwise run or be written a second
      // time.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Waits just for the short-lived middle process. The 0 below therefore does not tell whether the
  // command itself started.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

const char* ConfiguredCommand(const char* variable) {
  const char* configured = std::getenv(variable);
  // A variable set to nothing counts as unset. The value is used whole as the program's name, so
  // options written after it are not split off.
  return configured && *configured ? configured : "xdg-open";
}

}  // namespace

int HostShowInFileManager(const std::string& folder) {
  return LaunchDetached(ConfiguredCommand("Q9_FILE_MANAGER"), Resolved(folder));
}

int HostOpenURL(const std::string& url) {
  if (url.empty() || url[0] == '-') return EINVAL;
  // Unsigned, so that UTF-8 bytes pass: 0xC3 is 195 here, but as a signed char it would be -61 and
  // fall under 32.
  for (unsigned char c : url)
    if (c < 32 || c == 127) return EINVAL;
  return LaunchDetached(ConfiguredCommand("Q9_BROWSER"), url);
}
