// The files a client's plug-ins keep on the server: read one, write one (created with its type and
// creator when missing), make sure one exists. Each lies inside the database folder and is none of
// the database's own files (ServerFilePaths). Reading needs an open session; writing and creating
// need design access. A file read is at most kMaxReplyBytes long.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbAfpInfo.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerFilePaths.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/streams/VPtrStream.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kFileNotFound = -43;
constexpr int16_t kFileError = -36;
constexpr int32_t kMostNameCharacters = 255;

// Where the named file is or would be; empty (the request answered) when it cannot be served.
std::string ServedPath(const std::string& name, bool* exists) {
  const ServerFilePlace place = PlaceServerFile(name);
  *exists = place.exists;
  if (place.status != 0) ServerReplyStatus(place.status);
  return place.path;
}

// A name of the client's characters in UTF-8, as the file system takes it.
std::string Utf8Of(const std::string& mac) {
  const unsigned char n = uint8_t(mac.size());
  unsigned char pascal[256];
  pascal[0] = n;
  std::memcpy(pascal + 1, mac.data(), n);
  VText text;
  text.FromMacPString(pascal);
  char utf8[4 * 255 + 1];
  text.ToCString(utf8, sizeof utf8, kCharSetUtf8);
  return utf8;
}

struct FileHead {
  std::string name;  // from the head: at most 33 characters, in UTF-8
  TbTypeCode type = 0;
  TbTypeCode creator = 0;
};

bool TakeHead(RequestData& in, FileHead* head) {
  if (in.Remaining() < kServerFileHeadBytes || in.Rest()[0] > kServerFileNameBytes - 1) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  head->name = Utf8Of(in.TakeName(kServerFileNameBytes));
  head->type = in.Take<uint32_t>();
  head->creator = in.Take<uint32_t>();
  return true;
}

// The whole name, a text value after the head; it must begin as the head's name does.
bool TakeTextName(RequestData& in, const FileHead& head, std::string* name) {
  VPtrStream stream(in.Rest(), in.Remaining());
  VText text;
  if (stream.OpenReading() != 0 || text.ReadFromStream(stream, 0) != 0 || text.GetLength() > kMostNameCharacters) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  const int32_t used = stream.GetPos();
  stream.CloseReading();
  in.Skip(used);
  char utf8[4 * kMostNameCharacters + 1];
  text.ToCString(utf8, sizeof utf8, kCharSetUtf8);
  *name = utf8;
  if (name->compare(0, head.name.size(), head.name) != 0) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  return true;
}

bool SessionOpen() {
  const ServerProcessRecord* p = CurrentServerProcess();
  if (p && p->sessionOpen) return true;
  ServerReplyStatus(kRequestRefused);
  return false;
}

bool MayWrite() {
  if (SessionMayChangeStructure()) return true;
  ServerReplyStatus(kNoDesignAccess);
  return false;
}

void ReadServerFile(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  FileHead head;
  std::string name;
  if (!TakeHead(in, &head) || !TakeTextName(in, head, &name) || !SessionOpen()) return;
  bool exists = false;
  const std::string path = ServedPath(name, &exists);
  if (path.empty()) return;
  if (!exists) return (void)ServerReplyStatus(kFileNotFound);
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info{};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxReplyBytes) {
    if (fd >= 0) close(fd);
    return (void)ServerReplyStatus(fd < 0 ? kFileError : kRequestTooLong);
  }
  std::vector<uint8_t> bytes(size_t(info.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fd);
  if (got != bytes.size()) return (void)ServerReplyStatus(kFileError);
  ServerReply(bytes.data(), int32_t(bytes.size()), kReplyFinal);
}

// Opens the file for writing, created with its type and creator when missing; -1 on failure.
int OpenForWriting(const std::string& path, bool exists, const FileHead& head, bool truncate) {
  const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (exists ? (truncate ? O_TRUNC : 0) : O_CREAT | O_EXCL);
  const int fd = open(path.c_str(), flags, 0644);
  if (fd >= 0 && !exists) TbWriteTypeAndCreatorOf(fd, head.type, head.creator);
  return fd;
}

void WriteServerFile(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  FileHead head;
  std::string name;
  if (!TakeHead(in, &head) || !TakeTextName(in, head, &name) || !SessionOpen() || !MayWrite()) return;
  bool exists = false;
  const std::string path = ServedPath(name, &exists);
  if (path.empty()) return;
  const int fd = OpenForWriting(path, exists, head, true);
  if (fd < 0) return (void)ServerReplyStatus(kFileError);
  int32_t put = 0;
  while (put < in.Remaining()) {
    const ssize_t n = write(fd, in.Rest() + put, size_t(in.Remaining() - put));
    if (n <= 0) break;
    put += int32_t(n);
  }
  const bool whole = put == in.Remaining() && fsync(fd) == 0;
  close(fd);
  ServerReplyStatus(whole ? 0 : kFileError);
}

// The status is 1 when the file was there, 0 when it was made.
void EnsureServerFile(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  FileHead head;
  if (!TakeHead(in, &head) || !SessionOpen() || !MayWrite()) return;
  bool exists = false;
  const std::string path = ServedPath(head.name, &exists);
  if (path.empty()) return;
  if (exists) return (void)ServerReplyStatus(1);
  const int fd = OpenForWriting(path, false, head, false);
  if (fd < 0) return (void)ServerReplyStatus(kFileError);
  close(fd);
  ServerReplyStatus(0);
}

}  // namespace

void InstallServerFileRequestHandlers() {
  SetServerRequestHandler(kRequestReadServerFile, ReadServerFile);
  SetServerRequestHandler(kRequestWriteServerFile, WriteServerFile);
  SetServerRequestHandler(kRequestEnsureServerFile, EnsureServerFile);
}
