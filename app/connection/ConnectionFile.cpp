/*
 * Turns a server address, a login and a component number into a block of 148 bytes on disk and
 * back, and looks server names up in an INI file. Writing puts each text into its place in a
 * zeroed block and hands the block to ReplaceOwnerOnlyFile, which swaps the whole file by a
 * rename. Reading checks the size and each length before it touches the caller's struct. Failures
 * come back as negative codes.
 */
#include "app/connection/ConnectionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/host/HostIniFile.h"

namespace {

constexpr int32_t kAddressField = 82;
constexpr int32_t kNameField = 32;
// The fields lie end to end: 82 + 32 + 32 + 2 = 148, the size ReadConnectionFile insists on.
constexpr int32_t kUserAt = 82;
constexpr int32_t kPasswordAt = 114;
constexpr int32_t kComponentAt = 146;
constexpr int16_t kEndOfFile = -39;
constexpr int16_t kBadField = -50;
constexpr int16_t kFileMissing = -43;
constexpr int16_t kFileWriteFailed = -36;
constexpr mode_t kOwnerOnly = 0600;
constexpr char kServersSection[] = "Servers";
constexpr uint32_t kServerListBytes = 32768;

// A length-prefixed string in a field; false when its length runs past the field.
bool FieldText(const std::vector<uint8_t>& bytes, int32_t at, int32_t field, std::string* out) {
  const uint8_t n = bytes[size_t(at)];
  if (n > field - 1) return false;
  out->assign(reinterpret_cast<const char*>(bytes.data() + at + 1), n);
  return true;
}

bool PutField(std::vector<uint8_t>& bytes, int32_t at, int32_t field, const std::string& text) {
  // One byte goes to the length, so a 32-byte field takes 31 characters; a longer text is refused,
  // not cut.
  if (text.size() > size_t(field - 1)) return false;
  bytes[size_t(at)] = uint8_t(text.size());
  std::memcpy(bytes.data() + at + 1, text.data(), text.size());
  return true;
}

}  // namespace

// Into "<path>.new" (made afresh, never through a link), flushed, then renamed over the path.
int16_t ReplaceOwnerOnlyFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".new";
  // A leftover of an interrupted run would make the exclusive open fail.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
  if (fd < 0) return errno == ENOENT ? kFileMissing : kFileWriteFailed;
  // The umask may have narrowed the mode given to open, so it is set again exactly.
  bool written = fchmod(fd, kOwnerOnly) == 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    written = n > 0;
    if (written) done += size_t(n);
  }
  // fsync and close stand first in their conditions so that both run even after a failed write;
  // the data must be on disk before the rename makes it visible.
  written = fsync(fd) == 0 && written;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return kFileWriteFailed;
  }
  const size_t slash = path.rfind('/');
  // Flushing the folder makes the rename itself last. Its failure is passed over, since the new
  // file is already in place. The folder of "/x" is "/", that of "x" is ".".
  const int folder = open(slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1).c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return 0;
}

int16_t WriteConnectionFile(const std::string& path, const ConnectionFileContents& contents) {
  std::vector<uint8_t> bytes(kConnectionFileBytes, 0);
  // The mark takes one of the 81 characters, so an encrypted address has at most 80.
  const std::string address = contents.encrypted ? "^" + contents.address : contents.address;
  if (!PutField(bytes, 0, kAddressField, address) || !PutField(bytes, kUserAt, kNameField, contents.user) ||
      !PutField(bytes, kPasswordAt, kNameField, contents.scrambledPassword))
    return kBadField;
  bytes[kComponentAt] = uint8_t(contents.component);
  bytes[kComponentAt + 1] = uint8_t(uint16_t(contents.component) >> 8);
  return ReplaceOwnerOnlyFile(path, bytes);
}

int16_t ReadConnectionFile(const std::string& path, ConnectionFileContents* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return kFileMissing;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() != size_t(kConnectionFileBytes)) return kEndOfFile;
  ConnectionFileContents c;
  if (!FieldText(bytes, 0, kAddressField, &c.address) || !FieldText(bytes, kUserAt, kNameField, &c.user) ||
      !FieldText(bytes, kPasswordAt, kNameField, &c.scrambledPassword))
    return kBadField;
  if (!c.address.empty() && c.address[0] == '^') {
    c.encrypted = true;
    c.address.erase(0, 1);
  }
  // Low byte first, as written: bytes 2 and 1 give 2 + 256 = 258.
  c.component = int16_t(bytes[kComponentAt] | (bytes[kComponentAt + 1] << 8));
  *out = c;
  return 0;
}

std::string ResolveServerName(const std::string& nameOrAddress) {
  if (nameOrAddress.empty()) return nameOrAddress;
  char address[256] = {};
  GetPrivateProfileStringA(kServersSection, nameOrAddress.c_str(), "", address, sizeof address, kNamedServersFile);
  return address[0] ? std::string(address) : nameOrAddress;
}

std::vector<NamedServer> NamedServers() {
  std::vector<char> keys(kServerListBytes);
  const uint32_t length = GetPrivateProfileStringA(kServersSection, nullptr, "", keys.data(), kServerListBytes,
                                                   kNamedServersFile);
  std::vector<NamedServer> servers;
  // The keys come as zero-terminated names in a row: for "a" and "bc" the length is 5 and the walk
  // goes from 0 to 2 to 5.
  for (uint32_t at = 0; at < length;) {
    const std::string name(keys.data() + at);
    at += uint32_t(name.size() + 1);
    char address[256] = {};
    GetPrivateProfileStringA(kServersSection, name.c_str(), "", address, sizeof address, kNamedServersFile);
    if (!name.empty() && address[0]) servers.push_back({name, address});
  }
  return servers;
}
