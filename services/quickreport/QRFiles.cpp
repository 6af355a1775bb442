/*
 * Moves whole files between strings and disk through POSIX calls. In the writer the first error
 * stops the later steps and becomes the result, though an opened descriptor is still closed; the
 * reader gives back either the complete file or an empty string. Neither of them resolves a bare
 * name.
 */
#include "services/quickreport/QRFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>



int32_t WriteFileDurably(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".saving";
  struct stat old {};
  // The rename puts a new file under the name, so the old one's permission bits are passed on,
  // less the umask.
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  size_t done = 0;
  int32_t error = 0;
  while (done < bytes.size() && !error) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += size_t(n);
  }
  // Synced before the rename, or the final name could point to data not yet on disk.
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error) ::unlink(temporary.c_str());
  return error;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, int64_t most) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && info.st_size >= 0 && info.st_size <= most;
  if (ok) {
    bytes.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // Zero here means the file shrank after fstat; the short count then gives false.
      if (n <= 0) break;
      done += size_t(n);
    }
    ok = done == bytes.size();
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

std::string QRResolvePath(const std::string& path) {
  if (path.empty() || path.find('/') != std::string::npos) return path;
  char folder[4096] = {0};
  if (!::getcwd(folder, sizeof folder)) return path;
  return std::string(folder) + "/" + path;
}
