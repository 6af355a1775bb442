// HostFileAccess: the mode is changed only when it differs, so that a file already right keeps its
// change time.
#include "platform/host/HostFileAccess.h"

#include <sys/stat.h>

#include <cerrno>

int OpenFileAccess(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  const mode_t mode = info.st_mode & 07777;
  const mode_t wanted = (mode | S_IRUSR | S_IWUSR) & ~mode_t(S_IWGRP | S_IWOTH);
  if (wanted != mode && ::chmod(path.c_str(), wanted) != 0) return errno;
  return 0;
}
