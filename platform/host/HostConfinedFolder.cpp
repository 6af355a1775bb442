// HostConfinedFolder: the descriptor of the folder of the last file begun is kept, so that the files
// of one folder, which an archive holds together, cost one walk. A file is made without a name
// (O_TMPFILE) and linked under its own once whole, which costs one directory entry, where a passing
// name costs two and a rename; a crash leaves nothing behind. Only a name already taken goes
// through a passing name, renamed over it. The syncs wait for the end, all at once: syncing while
// files are still being made writes the inode tables the allocator is reading, and costs more. For
// the same reason no write-back is started file by file: it made the restore's own thread allocate
// and submit each file's blocks, work the syncs at the end leave to the kernel's workers.
#include "platform/host/HostConfinedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/host/HostBatchSync.h"
#include "platform/host/HostPaths.h"

namespace {

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos;
}

std::vector<std::string> ComponentsOf(const std::string& folder) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < folder.size()) {
    size_t next = folder.find(kHostPathSeparator, at);
    if (next == std::string::npos) next = folder.size();
    parts.push_back(folder.substr(at, next - at));
    at = next + 1;
  }
  return parts;
}

// The folder named in the one below, made when missing, never through a link: ELOOP for a link,
// ENOTDIR for anything else that is no folder.
int OpenOrMakeFolder(int parent, const std::string& name, int* fd) {
  for (int tries = 0; tries < 2; ++tries) {
    *fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (*fd >= 0) return 0;
    if (errno == ENOTDIR || errno == ELOOP) {
      struct stat info;
      const bool link = fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
      return link ? ELOOP : ENOTDIR;
    }
    if (errno != ENOENT) return errno;
    if (mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  return ENOENT;
}

using Linking = HostUnnamedLinking;

int LinkUnnamed(Linking how, int fd, int folder, const std::string& name) {
  if (how == Linking::kDescriptor) return linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, path, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int OpenUnnamed(int folder) { return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }

// Whether files can be made without a name under folder and named later, and how.
Linking LinkingUnder(int folder, const std::string& probeName) {
  const int fd = OpenUnnamed(folder);
  if (fd < 0) return Linking::kNone;
  Linking found = Linking::kNone;
  for (Linking how : {Linking::kDescriptor, Linking::kProcEntry}) {
    if (LinkUnnamed(how, fd, folder, probeName) == 0) {
      unlinkat(folder, probeName.c_str(), 0);
      found = how;
      break;
    }
  }
  close(fd);
  return found;
}

}  // namespace

HostConfinedFolder::~HostConfinedFolder() {
  if (fFolder >= 0 && fFolder != fRoot) close(fFolder);
  if (fRoot >= 0) close(fRoot);
}

int HostConfinedFolder::Open(const std::string& folder) {
  std::string actual;
  HostResolvePath(folder, &actual);
  const int fd = open(actual.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  if (fFolder >= 0 && fFolder != fRoot) close(fFolder);
  if (fRoot >= 0) close(fRoot);
  fRoot = fd;
  fFolder = fd;
  fFolderPath.clear();
  fPassingStem = ".q9restore-" + std::to_string(getpid()) + "-";
  fLinking = LinkingUnder(fRoot, fPassingStem + "probe");
  return 0;
}

int HostConfinedFolder::WalkTo(const std::string& folder) {
  if (fRoot < 0) return EBADF;
  if (fFolder >= 0 && folder == fFolderPath) return 0;
  if (fFolder >= 0 && fFolder != fRoot) close(fFolder);
  fFolder = -1;
  int at = fRoot;
  for (const std::string& name : ComponentsOf(folder)) {
    if (!PlainName(name)) {
      if (at != fRoot) close(at);
      return EINVAL;
    }
    int next = -1;
    const int error = OpenOrMakeFolder(at, name, &next);
    if (at != fRoot) close(at);
    if (error) return error;
    at = next;
  }
  fFolder = at;
  fFolderPath = folder;
  return 0;
}

int HostConfinedFolder::BeginFile(const std::string& relative, int* fd) {
  *fd = -1;
  const size_t slash = relative.rfind(kHostPathSeparator);
  const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
  const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
  if (!PlainName(name)) return EINVAL;
  if (int error = WalkTo(folder)) return error;
  fName = name;
  fPassing.clear();
  if (fLinking != Linking::kNone) {
    *fd = OpenUnnamed(fFolder);
    if (*fd >= 0) return 0;
    // A folder on another file system, which cannot: this file takes a passing name.
    if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
  }
  return BeginNamed(fd);
}

int HostConfinedFolder::BeginNamed(int* fd) {
  int error = EEXIST;
  for (int tries = 0; error == EEXIST && tries < 100; ++tries) {
    fPassing = fPassingStem + std::to_string(++fPassingNumber);
    *fd = openat(fFolder, fPassing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (*fd >= 0) return 0;
    error = errno;
  }
  fPassing.clear();
  return error;
}

// The file takes its own name, or a passing one when its own is taken (by a file to be replaced,
// or a link that must not be followed).
int HostConfinedFolder::NameUnnamed(int fd) {
  int error = LinkUnnamed(fLinking, fd, fFolder, fName);
  for (int tries = 0; error == EEXIST && tries < 100; ++tries) {
    fPassing = fPassingStem + std::to_string(++fPassingNumber);
    error = LinkUnnamed(fLinking, fd, fFolder, fPassing);
    if (error == 0) return 0;
  }
  fPassing.clear();
  return error;
}

int HostConfinedFolder::RenamePassing() {
  if (renameat(fFolder, fPassing.c_str(), fFolder, fName.c_str()) == 0) return 0;
  const int error = errno;
  unlinkat(fFolder, fPassing.c_str(), 0);
  return error;
}

int HostConfinedFolder::FinishFile(int fd) {
  int error = fPassing.empty() ? NameUnnamed(fd) : 0;
  const int closed = close(fd) == 0 ? 0 : errno;
  if (error == 0 && closed != 0) error = closed;
  if (error == 0 && !fPassing.empty()) error = RenamePassing();
  else if (error != 0 && !fPassing.empty()) unlinkat(fFolder, fPassing.c_str(), 0);
  if (error == 0) fNamed.push_back({fFolderPath, fName});
  return error;
}

void HostConfinedFolder::AbandonFile(int fd) {
  close(fd);
  if (!fPassing.empty()) unlinkat(fFolder, fPassing.c_str(), 0);
}

int HostConfinedFolder::Sync() {
  if (fRoot < 0) return EBADF;
  HostBatchSync batch;
  int error = 0;
  std::stable_sort(fNamed.begin(), fNamed.end(),
                   [](const Named& a, const Named& b) { return a.folder < b.folder; });
  std::set<std::string> folders{std::string()};
  for (const Named& named : fNamed) {
    if (int walked = WalkTo(named.folder)) {
      if (error == 0) error = walked;
      continue;
    }
    const int fd = openat(fFolder, named.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (error == 0) error = errno;
      continue;
    }
    batch.Add(fd, true);
    // The folder itself and each one above it: a name made or replaced there, or a folder made.
    for (size_t at = named.folder.size(); at != 0 && at != std::string::npos;
         at = named.folder.rfind(kHostPathSeparator, at - 1)) {
      if (!folders.insert(named.folder.substr(0, at)).second) break;
    }
  }
  fNamed.clear();
  for (const std::string& folder : folders) {
    if (int walked = WalkTo(folder)) {
      if (error == 0) error = walked;
      continue;
    }
    const int fd = dup(fFolder);
    if (fd < 0) {
      if (error == 0) error = errno;
      continue;
    }
    batch.Add(fd, false);
  }
  const int synced = batch.Finish();
  return error != 0 ? error : synced;
}
