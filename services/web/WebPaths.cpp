/*
 * Turns URL paths into open descriptors of regular files in the web folder, and suffixes into
 * types. A path goes through RelativeWebPath, which checks its text, then OpenBeneath, which opens
 * it from the folder's descriptor, then a status check in OpenWebFile. The functions that read,
 * stream, resolve or test a file all start there, so they agree on what exists. The folder's
 * descriptor is kept in the current web state between calls.
 */
#include "services/web/WebPaths.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <cstring>

#include "services/web/HeldPipeSignal.h"
#include "services/web/WebCodes.h"
#include "services/web/WebServer.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"
#include "toolbox/streams/PseudoResRemote.h"

namespace {

// A row may have an empty type and still match: ".php" returns its kinds with the type left empty.
struct SuffixRow {
  const char* suffix;
  const char* mime;
  uint16_t kinds;
};

// In the order of the lookup: the first row whose suffix ends the path counts.
const SuffixRow kSuffixes[] = {
    {".htm", "text/html", 0x10},        {".html", "text/html", 0x10},
    {".shtml", "text/html", 0x90},      {".shtm", "text/html", 0x90},
    {".xml", "text/xml", 0xD0},         {".dtd", "text/xml", 0xD0},
    {".xsl", "application/xml", 0xD0},  {".css", "text/css", 0},
    {".wml", "text/vnd.wap.wml", 0xD0}, {".js", "application/x-javascript", 0},
    {".asp", "text/html", 0},           {".exe", "application/octet-stream", 0x100},
    {".dll", "", 0x200},                {".pl", "", 0x400},
    {".cgi", "", 0x400},                {".acgi", "", 0x400},
    {".php", "", 0x800},                {".php3", "", 0x800},
    {".gif", "image/gif", 0x20},        {".jpg", "image/jpeg", 0x20},
    {".jpeg", "image/jpeg", 0x20},      {".jpe", "image/jpeg", 0x20},
    {".jfif", "image/jpeg", 0},         {".pic", "image/pict", 0},
    {".pict", "image/pict", 0},         {".tif", "image/tiff", 0},
    {".tiff", "image/tiff", 0},         {".wbmp", "image/vnd.wap.wbmp", 0},
    {".pdf", "application/pdf", 0},     {".rtf", "application/rtf", 0},
    {".ps", "application/postscript", 0}, {".eps", "application/postscript", 0},
    {".txt", "text/plain", 0},          {".text", "text/plain", 0},
    {".hqx", "application/mac-binhex40", 0}, {".sit", "application/x-stuffit", 0},
    {".bin", "application/x-stuffit", 0}, {".z", "application/x-zip", 0},
    {".zip", "application/x-zip", 0},   {".gz", "application/x-gzip", 0},
    {".tar", "application/x-tar", 0},   {".mpeg", "video/mpeg", 0},
    {".mpg", "video/mpeg", 0},          {".mov", "video/quicktime", 0},
    {".moov", "video/quicktime", 0},    {".wmlc", "application/vnd.wap.wmlc", 0},
    {".wmlsc", "application/vnd.wap.wmlscriptc", 0}, {".xls", "application/vnd.ms-excel", 0},
    {".doc", "application/msword", 0},  {".ppt", "application/ms-powerpoint", 0},
    {".pps", "application/ms-powerpoint", 0}, {".swf", "application/x-shockwave-flash", 0},
    {".png", "image/png", 0x20},        {".svg", "image/svg+xml", 0},
};

// Names beginning with "." are hidden files (a folder's own settings, a checkout's history): never
// served, as "." and ".." themselves are never taken.
bool ElementAllowed(const std::string& e) { return !e.empty() && e[0] != '.' && e != "__"; }

}  // namespace

uint16_t GetSuffixKind(const std::string& path, std::string* mimeType) {
  // A row counts when the first place of its suffix in the path is the path's end; every suffix
  // starts with its only ".", so only rows that end the path from its last "." are searched.
  const size_t dot = path.rfind('.');
  // The suffix's length with its dot: 5 for "/a/page.html", so the ".html" row is compared and
  // ".htm" is not. Without a dot it is 0, which no row has.
  const size_t tail = dot == std::string::npos ? 0 : path.size() - dot;
  for (const SuffixRow& row : kSuffixes) {
    if (std::strlen(row.suffix) != tail || !StartsWithNoCase(path, row.suffix, dot)) continue;
    // "/a.gif/b.gif" ends in ".gif" but has it first at 2, and 2 + 4 is not 12, so the row does
    // not count and the result is 0 with an empty type.
    const size_t at = FindNoCase(path, row.suffix);
    if (at != std::string::npos && at + std::strlen(row.suffix) == path.size()) {
      if (mimeType) *mimeType = row.mime;
      return row.kinds;
    }
  }
  if (mimeType) mimeType->clear();
  return 0;
}

namespace {

constexpr int64_t kMostFileBytes = 64 * 1024 * 1024;


WebFolderHandle& Folder() { return CurrentWebState().folder; }

int WebFolderDescriptor(const std::string& webFolder) {
  WebFolderHandle& h = Folder();
  // The kept descriptor is reused while the folder's name stays the same. After a failed open it
  // is -1, so the next call tries again.
  if (h.fd >= 0 && h.folder == webFolder) return h.fd;
  if (h.fd >= 0) close(h.fd);
  h.fd = open(webFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  h.folder = webFolder;
  return h.fd;
}

// The path's elements checked and joined without the leading "/"; empty when one is refused.
std::string RelativeWebPath(const std::string& path) {
  // The path later goes to the system as a C string, which ends at the first NUL: what was checked
  // and what is opened would differ.
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return {};
  std::string relative;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string element = path.substr(at, slash - at);
    at = slash + 1;
    // "/a//b.htm" gives "a/b.htm". An empty element at the very end only ends the loop, so "/a/"
    // gives "a", while "/" gives the same empty text as a refused path.
    if (element.empty() && slash != path.size()) continue;  // "//" and the leading "/"
    if (element.empty()) break;
    if (!ElementAllowed(element) || element.find(':') != std::string::npos) return {};
    if (!relative.empty()) relative += "/";
    relative += element;
  }
  return relative;
}

// Opens the file beneath the folder: the kernel follows the links and refuses any step (a "..",
// an absolute link, a link that leads out) that leaves it. Where the kernel cannot, the real path
// is compared with the folder's instead.
int OpenBeneath(const std::string& webFolder, const std::string& relative, std::string* real) {
  const int folder = WebFolderDescriptor(webFolder);
  if (folder < 0) return -1;
  open_how how{};
  // O_NONBLOCK keeps the open of a named pipe from waiting for a writer, and O_NOCTTY keeps a
  // terminal from becoming the process's own; the callers' status check comes only after the open.
  how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Most paths hold no link: their real path is the folder's and theirs.
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  long fd = syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
  if (fd >= 0) {
    *real = webFolder + "/" + relative;
    return int(fd);
  }
  // ELOOP here means that a link was met. The second try follows links but still stays beneath the
  // folder, and the real path must then be asked of the kernel, since it may differ from the
  // requested one.
  if (errno == ELOOP) {
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    fd = syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    if (fd < 0) return -1;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%ld", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target);
    // readlink adds no NUL and cuts a long path without an error, so a completely filled buffer
    // counts as a failure.
    if (n <= 0 || size_t(n) >= sizeof target) {
      close(int(fd));
      return -1;
    }
    real->assign(target, size_t(n));
    return int(fd);
  }
  // Only a kernel without the call goes on to the comparison. Any other error is final, among them
  // the refusal of a path that leaves the folder.
  if (errno != ENOSYS) return -1;
  *real = RealPathOf(webFolder + "/" + relative);
  // The character after the prefix must be a slash: with the folder "/srv/web", the path
  // "/srv/website/a.htm" has the same beginning but lies outside.
  if (real->empty() || real->size() <= webFolder.size() || real->compare(0, webFolder.size(), webFolder) != 0 ||
      (*real)[webFolder.size()] != '/')
    return -1;
  return open(real->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// The file of the path, opened when it is a regular file of the web folder; its real path and
// status. -1 when there is none.
int OpenWebFile(const std::string& webFolder, const std::string& path, std::string* real, struct stat* st) {
  if (webFolder.empty()) return -1;
  const std::string relative = RelativeWebPath(path);
  if (relative.empty()) return -1;
  const int fd = OpenBeneath(webFolder, HostFileName(relative), real);
  if (fd < 0) return -1;
  // The status is taken from the descriptor, so it describes the very file that was opened even if
  // the name is given to another one meanwhile.
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// The web folder itself is not a subfolder: "/" has no elements left and gives false.
bool IsWebSubFolder(const std::string& webFolder, const std::string& path) {
  if (webFolder.empty()) return false;
  const std::string relative = RelativeWebPath(path);
  if (relative.empty()) return false;
  std::string real;
  const int fd = OpenBeneath(webFolder, HostFileName(relative), &real);
  if (fd < 0) return false;
  struct stat st{};
  const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  close(fd);
  return folder;
}

std::string ResolveWebPath(const std::string& webFolder, const std::string& path, int16_t* error) {
  *error = kWebNotFound;
  std::string real;
  struct stat st{};
  const int fd = OpenWebFile(webFolder, path, &real, &st);
  if (fd < 0) return {};
  close(fd);
  *error = 0;
  return real;
}

bool ReadWebFile(const std::string& webFolder, const std::string& path, std::string* real, std::string* data,
                 time_t* modified, int16_t* error) {
  *error = kWebNotFound;
  data->clear();
  struct stat st{};
  const int fd = OpenWebFile(webFolder, path, real, &st);
  if (fd < 0) return false;
  *modified = st.st_mtime;
  *error = kWebNoMemory;
  // Exactly 64 MB is still read. Above that the call fails, with the real path and the date
  // already filled in.
  if (st.st_size > kMostFileBytes) {
    close(fd);
    return false;
  }
  data->resize(size_t(st.st_size));
  size_t at = 0;
  // One read may bring fewer bytes than asked for, so it goes on at the new offset. Bytes added to
  // the file after its size was taken are left out.
  while (at < data->size()) {
    const ssize_t n = read(fd, data->data() + at, data->size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += size_t(n);
  }
  close(fd);
  data->resize(at);  // a file that shrank meanwhile is sent as it is now
  *error = 0;
  return true;
}

bool FileExistsInWebFolder(const std::string& webFolder, const std::string& path) {
  std::string real;
  struct stat st{};
  const int fd = OpenWebFile(webFolder, path, &real, &st);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Only joins text: "/img/a.gif" gives "img/a.gif", and "a.gif" in "docs" gives "docs/a.gif".
std::string MakeRelativeWebPath(const std::string& name, const std::string& currentFolder) {
  if (!name.empty() && name[0] == '/') return name.substr(1);
  return currentFolder.empty() ? name : currentFolder + "/" + name;
}

std::string GetWebFolderPath() {
  // The loop stops at one character, so the root folder "/" keeps its slash.
  std::string folder = CurrentWebSettings().folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string MakeLocalPath(const std::string& path) {
  const std::string folder = GetWebFolderPath();
  if (path.empty()) return folder;
  return path[0] == '/' ? folder + path : folder + "/" + path;
}

bool OpenStreamedWebFile(const std::string& webFolder, const std::string& path, StreamedWebFile* file,
                         std::string* real, time_t* modified, int16_t* error) {
  // A file still open from an earlier use is released first, and after a failure the object is
  // closed rather than left on the old file.
  file->Close();
  *error = kWebNotFound;
  struct stat st{};
  const int fd = OpenWebFile(webFolder, path, real, &st);
  if (fd < 0) return false;
  *modified = st.st_mtime;
  *error = 0;
  // From here the object owns the descriptor and closes it. The size is the one at opening and
  // does not follow later changes.
  file->fFd = fd;
  file->fSize = int64_t(st.st_size);
  return true;
}

int64_t StreamedWebFile::Read(int64_t offset, char* data, size_t length) const {
  if (fFd < 0) return -1;
  for (;;) {
    // pread leaves the descriptor's own position alone, so pieces can be read in any order and
    // repeated.
    const ssize_t n = pread(fFd, data, length, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    return int64_t(n);
  }
}

int64_t StreamedWebFile::SendTo(int socket, int64_t offset, size_t length) const {
  if (fFd < 0) return -1;
  // Writing to a socket whose other end is gone raises SIGPIPE, and sendfile takes no flag against
  // it as send does. The object must live through every retry.
  const HeldPipeSignal held;
  for (;;) {
    // sendfile moves this offset on, so each try starts from a fresh copy. The count may be below
    // the length; the caller continues from there.
    off_t at = off_t(offset);
    const ssize_t n = sendfile(socket, fFd, &at, length);
    if (n < 0 && errno == EINTR) continue;
    return int64_t(n);
  }
}

void StreamedWebFile::Close() {
  if (fFd >= 0) close(fFd);
  // With -1 set here, a second Close, such as the destructor's, does nothing.
  fFd = -1;
  fSize = 0;
}

StreamedWebFile& StreamedWebFile::operator=(StreamedWebFile&& other) noexcept {
  if (this != &other) {
    // Close leaves this object at -1 and 0, and the swap hands those to the other one, so a single
    // owner remains. Moving an object to itself would otherwise close its file.
    Close();
    std::swap(fFd, other.fFd);
    std::swap(fSize, other.fSize);
  }
  return *this;
}
