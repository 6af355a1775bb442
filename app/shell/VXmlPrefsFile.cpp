/*
 * Binds the in-memory settings tree to a file on disk through POSIX calls. Both directions first
 * turn the VFile into a native path; an empty path means there is none. Load gathers the bytes and
 * hands them to the inherited parser, while Save has the base class serialise into its handle and
 * passes those bytes to ReplaceContents.
 */
#include "app/shell/VXmlPrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VFile.h"

namespace {

constexpr int32_t kPathCapacity = 4096;

std::string NativePathOf(const VFile& file) {
  TbFileSpec spec{};
  // An error alone does not stop here: a spec that still carries a name is used.
  if (file.GetFileSpec(&spec) != 0 && spec.name[0] == 0) return {};
  char path[kPathCapacity];
  if (TbFileSpecToPath(&spec, path, sizeof path) != 0) return {};
  return path;
}

// The bytes into "<path>.new", flushed, then renamed over the path (whose mode it takes).
bool ReplaceContents(const std::string& path, const void* bytes, size_t length) {
  std::vector<char> target(kPathCapacity);
  // Symbolic links are resolved first, since rename would otherwise replace the link itself; a
  // path that cannot be resolved, such as a new file's, is used as given.
  const std::string final = realpath(path.c_str(), target.data()) ? std::string(target.data()) : path;
  const std::string temporary = final + ".new";
  mode_t mode = 0644;
  struct stat old {};
  if (stat(final.c_str(), &old) == 0) mode = old.st_mode & 07777;
  const int fd = open(temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool written = true;
  for (size_t done = 0; written && done < length;) {
    const ssize_t n = write(fd, static_cast<const char*>(bytes) + done, length - done);
    written = n > 0;
    if (written) done += size_t(n);
  }
  // open's mode is cut by the umask and ignored for a leftover ".new", hence fchmod; fsync must
  // precede the rename.
  written = written && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  // close stands first so that the descriptor is released even after a failed write.
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), final.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

VXmlPrefsFile::VXmlPrefsFile(VFile* file, const char* namespaceURI) : fFile(file) { SetNamespace(namespaceURI); }

bool VXmlPrefsFile::Load() {
  if (!fFile) return false;
  const std::string path = NativePathOf(*fFile);
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    Release();
    return true;  // no such file: an empty tree
  }
  std::string text;
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT32_MAX) {
    text.resize(size_t(info.st_size));
    size_t done = 0;
    // read may deliver less than asked, so it repeats until the size is reached, the file ends or
    // an error comes.
    for (ssize_t n = 1; done < text.size() && n > 0; done += size_t(n > 0 ? n : 0))
      n = read(fd, text.data() + done, text.size() - done);
    text.resize(done);
  }
  if (fd >= 0) close(fd);
  if (text.empty()) {
    ParseBuffer(" ", 1);  // empty or unreadable: the parser says why
    return false;
  }
  return ParseText(text.c_str());
}

bool VXmlPrefsFile::Save() {
  if (!fFile || !Serialize(true, nullptr)) return false;
  const std::string path = NativePathOf(*fFile);
  if (path.empty()) return false;
  TbHandle bytes = GetSerialized();
  const int32_t length = bytes ? TbGetHandleSize(bytes) : 0;
  return ReplaceContents(path, length > 0 ? *bytes : "", size_t(length));
}
