// HostFiles: POSIX descriptors, with the sharing of Windows kept by the locks described in the
// header. Writes are made durable with fdatasync, which is what FlushFileBuffers promised.
#include "platform/host/HostFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/host/HostPaths.h"

namespace {

// The bytes of the sharing locks: who reads, who writes, who refuses to share reading, writing.
constexpr off_t kLockBase = INT64_MAX - 16;
// Offsets from kLockBase. The highest locked byte is INT64_MAX - 13, so the range still fits
// off_t.
enum : off_t { kReadsByte = 0, kWritesByte = 1, kRefusesReadByte = 2, kRefusesWriteByte = 3 };

// Seconds from 1601 to 1970.
constexpr int64_t kEpochOffset = 11644473600LL;

// Asks whether a write lock could be placed on the byte. A write lock conflicts with read locks,
// so one held through any other open description shows up, while this descriptor's own locks do
// not. The kernel sets l_type to F_UNLCK when nothing stands in the way. A query that fails counts
// as not held.
bool HeldByAnother(int fd, off_t byte) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockBase + byte;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

// Takes a read lock, so several openers can mark the same byte at once. The descriptor must be
// open for reading. Nothing here releases the lock: it goes when the last descriptor of this open
// description is closed.
int Hold(int fd, off_t byte) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockBase + byte;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

// Checks the other openers of the file and records this one; EBUSY when their sharing or this
// opener's refuses the access. readable: the descriptor can hold read locks.
int TakeSharing(int fd, uint32_t access, uint32_t share, bool readable) {
  // Testing and marking must be one step among openers. Without the exclusive flock, two could
  // both test before either had set its marks, and both would get in.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return errno;
  }
  int result = 0;
  // The first two tests ask whether others refuse this access, the last two whether others already
  // have an access this opener refuses. For example, access read with share read, while another
  // opener writes, passes the first three tests and fails the fourth, which finds kWritesByte
  // held.
  if (((access & kHostAccessRead) && HeldByAnother(fd, kRefusesReadByte)) ||
      ((access & kHostAccessWrite) && HeldByAnother(fd, kRefusesWriteByte)) ||
      (!(share & kHostShareRead) && HeldByAnother(fd, kReadsByte)) ||
      (!(share & kHostShareWrite) && HeldByAnother(fd, kWritesByte))) {
    result = EBUSY;
  } else if (readable) {
    // A failure part way leaves the earlier marks in place; the caller closes the descriptor,
    // which drops them.
    if (access & kHostAccessRead) result = Hold(fd, kReadsByte);
    if (!result && (access & kHostAccessWrite)) result = Hold(fd, kWritesByte);
    if (!result && !(share & kHostShareRead)) result = Hold(fd, kRefusesReadByte);
    if (!result && !(share & kHostShareWrite)) result = Hold(fd, kRefusesWriteByte);
  }
  // Ends only the flock. The byte locks are of another kind and stay.
  flock(fd, LOCK_UN);
  return result;
}

// For example, 0 s and 250 ns after the start of 1970 gives 116444736000000000 + 2; the remaining
// 50 ns are dropped.
int64_t FileTime(const struct statx_timestamp& t) {
  return (int64_t(t.tv_sec) + kEpochOffset) * 10000000 + int64_t(t.tv_nsec) / 100;
}

}  // namespace

int HostOpenFile(const std::string& path, uint32_t access, uint32_t share, HostDisposition disposition, int* fd) {
  *fd = -1;
  std::string actual;
  int descriptor = -1;
  bool readable = true;
  if (disposition == kHostCreateNew) {
    actual = HostItemPath(path);
    // Opened for reading too, whatever access was asked, because the sharing marks are read locks.
    descriptor = open(actual.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
  } else {
    if (!HostResolvePath(path, &actual)) return ENOENT;
    // Write access alone also opens with O_RDWR first, so that the descriptor can carry the marks.
    const int flags = (access & kHostAccessWrite) ? O_RDWR : O_RDONLY;
    descriptor = open(actual.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0 && errno == EACCES && access == kHostAccessWrite) {
      // A file that may be written but not read: written without sharing locks of its own.
      descriptor = open(actual.c_str(), O_WRONLY | O_CLOEXEC);
      readable = false;
    }
  }
  if (descriptor < 0) return errno;
  struct stat info;
  // A read-only open succeeds on a folder, so folders are turned away here.
  if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(descriptor);
    return error;
  }
  if (int error = TakeSharing(descriptor, access, share, readable)) {
    close(descriptor);
    // O_EXCL means this call made the file, so a refused creation removes it again.
    if (disposition == kHostCreateNew) unlink(actual.c_str());
    return error;
  }
  *fd = descriptor;
  return 0;
}

int HostCloseFile(int fd) { return close(fd) == 0 ? 0 : errno; }

// Repeats short reads until the count is met, the file ends or an error comes. After an error,
// count still tells how many bytes arrived before it, and the position has moved by as many. A
// count of zero or less reads nothing and comes back as 0.
int HostReadFile(int fd, void* buffer, int32_t* count) {
  int32_t done = 0;
  while (done < *count) {
    const ssize_t n = read(fd, static_cast<char*>(buffer) + done, size_t(*count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      *count = done;
      return error;
    }
    if (n == 0) break;
    done += int32_t(n);
  }
  *count = done;
  return 0;
}

int HostWriteFile(int fd, const void* data, int32_t* count) {
  int32_t done = 0;
  while (done < *count) {
    const ssize_t n = write(fd, static_cast<const char*>(data) + done, size_t(*count - done));
    if (n < 0 && errno == EINTR) continue;
    // A write that moves nothing sets no errno; it is answered as EIO so that the loop cannot
    // spin.
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      *count = done;
      return error;
    }
    done += int32_t(n);
  }
  *count = done;
  return 0;
}

int HostSeekFile(int fd, int64_t offset, int whence, int64_t* position) {
  const off_t at = lseek(fd, off_t(offset), whence);
  if (at < 0) return errno;
  if (position) *position = at;
  return 0;
}

int HostSetFileEnd(int fd, int64_t size) { return ftruncate(fd, off_t(size)) == 0 ? 0 : errno; }

int HostFlushFile(int fd) { return fdatasync(fd) == 0 ? 0 : errno; }

int HostGetOpenFileSize(int fd, int64_t* size) {
  struct stat info;
  if (fstat(fd, &info) != 0) return errno;
  *size = info.st_size;
  return 0;
}

int HostGetFileInfo(const std::string& path, HostFileInfo* info) {
  std::string actual;
  if (!HostResolvePath(path, &actual)) return ENOENT;
  struct statx x {};
  const unsigned mask = STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;
  bool dangling = false;
  if (statx(AT_FDCWD, actual.c_str(), 0, mask, &x) != 0) {
    // The first call follows links. When it finds nothing but the name itself can be looked up,
    // the name is a link without a target, and the values below describe the link.
    if (errno != ENOENT || statx(AT_FDCWD, actual.c_str(), AT_SYMLINK_NOFOLLOW, mask, &x) != 0) return errno;
    dangling = true;
  }
  struct stat own;
  *info = HostFileInfo{};
  info->isLink = dangling || (lstat(actual.c_str(), &own) == 0 && S_ISLNK(own.st_mode));
  info->isFolder = S_ISDIR(x.stx_mode);
  // The search starts before the last character, so a closing separator is not taken for the one
  // ahead of the name: in "/a/.b/" it starts at index 4, finds the slash at 2, and the name begins
  // at the dot.
  const size_t slash = actual.find_last_of(kHostPathSeparator, actual.size() > 1 ? actual.size() - 2 : 0);
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  info->hidden = nameStart < actual.size() && actual[nameStart] == '.';
  info->size = int64_t(x.stx_size);
  info->created = FileTime((x.stx_mask & STATX_BTIME) ? x.stx_btime : x.stx_ctime);
  info->modified = FileTime(x.stx_mtime);
  info->accessed = FileTime(x.stx_atime);
  return 0;
}

int HostDeleteFile(const std::string& path) { return unlink(HostItemPath(path).c_str()) == 0 ? 0 : errno; }

int HostMoveFile(const std::string& from, const std::string& to) {
  std::string source;
  if (!HostResolvePath(from, &source)) return ENOENT;
  const std::string target = HostItemPath(to);
  struct stat a, b;
  // lstat, so that a link with a missing target also counts as an item in the way.
  if (lstat(target.c_str(), &b) == 0) {
    // Only the item itself may stand under the new name: a change of case on a file system that
    // ignores case.
    if (lstat(source.c_str(), &a) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino) return EEXIST;
    return rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
  }
  // An item that appears under the new name after the look-up above gives EEXIST here instead of
  // being replaced.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  return rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;  // a file system without no-replace
}

std::string HostErrorMessage(int error) {
  char buffer[256];
  // Relies on the GNU form of strerror_r, which returns the text's address; that text need not be
  // in buffer.
  return strerror_r(error, buffer, sizeof buffer);
}
