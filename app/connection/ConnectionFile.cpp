#include "app/connection/ConnectionFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/host/HostIniFile.h"

namespace {

constexpr int32_t kAddressField = 82;
constexpr int32_t kNameField = 32;
constexpr int32_t kUserAt = 82;
constexpr int32_t kPasswordAt = 114;
constexpr int32_t kComponentAt = 146;
constexpr int16_t kEndOfFile = -39;
constexpr int16_t kBadField = -50;
constexpr int16_t kFileMissing = -43;
constexpr char kServersSection[] = "Servers";
constexpr uint32_t kServerListBytes = 32768;

// A length-prefixed string in a field; false when its length runs past the field.
bool FieldText(const std::vector<uint8_t>& bytes, int32_t at, int32_t field, std::string* out) {
  const uint8_t n = bytes[size_t(at)];
  if (n > field - 1) return false;
  out->assign(reinterpret_cast<const char*>(bytes.data() + at + 1), n);
  return true;
}

}  // namespace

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
  for (uint32_t at = 0; at < length;) {
    const std::string name(keys.data() + at);
    at += uint32_t(name.size() + 1);
    char address[256] = {};
    GetPrivateProfileStringA(kServersSection, name.c_str(), "", address, sizeof address, kNamedServersFile);
    if (!name.empty() && address[0]) servers.push_back({name, address});
  }
  return servers;
}
