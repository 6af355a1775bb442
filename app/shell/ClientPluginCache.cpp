#include "app/shell/ClientPluginCache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/connection/ClientPlugins.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/WireOrder.h"
#include "app/shell/PluginLoading.h"
#include "app/shell/Utf8Texts.h"
#include "app/shell/VClientServerCache.h"
#include "platform/host/HostFileAccess.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VFileFolderUnStream.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kListHeadBytes = 66;
constexpr int32_t kListEntryBytes = 84;
constexpr int32_t kWindowsClient = 0x10;
constexpr size_t kNameLimit = 31;
constexpr uint64_t kUnpackedLimit = 256ull * 1024 * 1024;

struct CacheKinds {
  int16_t listKind;
  int16_t folder;  // scan kinds of the local plug-in folder and its cache
  int16_t cache;
};
constexpr CacheKinds kCaches[] = {{5, 5, 6}, {3, 3, 7}};

}  // namespace

bool PlainServerName(const std::string& name) {
  return !name.empty() && name.size() <= kNameLimit && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool FetchServerList(int16_t listKind, std::vector<std::string>* names) {
  const int32_t word = listKind | kWindowsClient;
  TbHandle reply = ClientSendServerRequest(kRequestClientPluginList, &word, 4, kTemplateLong, 0);
  if (!reply) return false;
  const bool reversed = ServerOrderMark() != -1;
  const int32_t size = TbGetHandleSize(reply);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*reply);
  if (size >= kListHeadBytes) {
    const int32_t count =
        std::clamp<int32_t>(ReadWire<int16_t>(bytes, reversed), 0, (size - kListHeadBytes) / kListEntryBytes);
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* entry = bytes + kListHeadBytes + i * kListEntryBytes;
      names->emplace_back(reinterpret_cast<const char*>(entry + 1), std::min<size_t>(entry[0], kNameLimit));
    }
  }
  TbDisposeHandle(reply);
  return true;
}

bool FetchServerArchive(int16_t listKind, const std::string& name, std::string* bytes) {
  uint8_t request[36] = {};
  WriteWire<int32_t>(request, listKind | kWindowsClient, ServerOrderMark() != -1);
  request[4] = uint8_t(name.size());
  std::memcpy(request + 5, name.data(), name.size());
  TbHandle reply = ClientSendServerRequest(kRequestPluginArchive, request, sizeof request, 0, 0);
  if (!reply) return false;
  bytes->assign(*reply, size_t(TbGetHandleSize(reply)));
  TbDisposeHandle(reply);
  return true;
}

namespace {

bool ConnectionLost() { return LastRequestError() == kConnectionFailed; }

// Written for this user alone to change: a plug-in another account could replace would run here.
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  return bool(out) && OpenFileAccess(path) == 0;
}

}  // namespace

bool UnpackServerItem(const std::string& archive, const std::string& folder, const ClientServerCacheRow& row) {
  VFileFolderUnStream reader;
  if (reader.SetArchivePath(Utf8Text(archive)) != 0 || reader.ReadCatalog() != 0) return false;
  const VArrayString& names = reader.GetRawNames();
  uint64_t total = 0;
  for (int32_t i = 1; i <= names.GetCount(); ++i) {
    VText text;
    names.GetString(text, nullptr, i);
    std::string name = Utf8Of(text);
    if (name.rfind("./", 0) == 0) name.erase(0, 2);
    const bool inside =
        row.kind == kCacheKindFolder ? name.rfind(row.sourceName + "/", 0) == 0 : name == row.sourceName;
    if (!inside) return false;
    total += uint32_t(reader.GetDataSizes().GetLong(i));
  }
  if (total > kUnpackedLimit) return false;
  VFileFolderUnStream restore;
  return restore.SetArchivePath(Utf8Text(archive)) == 0 && restore.SetDestinationFolder(Utf8Text(folder)) == 0 &&
         restore.ReadAll() == 0;
}

namespace {

void RemoveItem(const std::string& folder, const std::string& cache, const ClientServerCacheRow& row) {
  std::error_code ignored;
  if (PlainServerName(row.sourceName)) fs::remove_all(folder + row.sourceName, ignored);
  if (PlainServerName(row.archiveName)) fs::remove(cache + row.archiveName, ignored);
}

int16_t UpdateKind(const CacheKinds& kinds) {
  std::vector<std::string> offered;
  if (!FetchServerList(kinds.listKind, &offered)) return ConnectionLost() ? kConnectionFailed : 0;
  VClientServerCache server("");
  const bool indexed = std::any_of(offered.begin(), offered.end(), IsCacheIndexFileName);
  std::string bytes;
  if (indexed) {
    const auto index = std::find_if(offered.begin(), offered.end(), IsCacheIndexFileName);
    if (!FetchServerArchive(kinds.listKind, *index, &bytes)) return ConnectionLost() ? kConnectionFailed : 0;
    server.Parse(bytes);
  }
  const std::string folder = GetPluginFolder(kinds.folder, indexed);
  const std::string cache = GetPluginFolder(kinds.cache, indexed);
  if (folder.empty() || cache.empty()) return 0;
  VClientServerCache local(cache);
  local.Load();
  if (local.server != ClientLocalServer()) {
    for (const ClientServerCacheRow& row : local.rows) RemoveItem(folder, cache, row);
    local.rows.clear();
  }
  std::vector<ClientServerCacheRow> kept;
  for (const ClientServerCacheRow& row : server.rows) {
    if (!PlainServerName(row.sourceName) || !PlainServerName(row.archiveName) ||
        IsCacheIndexFileName(row.archiveName) ||
        std::find(offered.begin(), offered.end(), row.archiveName) == offered.end() ||
        (row.kind != kCacheKindFile && row.kind != kCacheKindFolder))
      continue;
    std::error_code ignored;
    auto mine = std::find_if(local.rows.begin(), local.rows.end(),
                             [&](const ClientServerCacheRow& r) { return r.sourceName == row.sourceName; });
    if (mine != local.rows.end() && mine->signature == row.signature && fs::exists(folder + row.sourceName, ignored)) {
      kept.push_back(row);
      continue;
    }
    if (mine != local.rows.end()) RemoveItem(folder, cache, *mine);
    fs::remove_all(folder + row.sourceName, ignored);
    if (!FetchServerArchive(kinds.listKind, row.archiveName, &bytes)) {
      if (ConnectionLost()) return kConnectionFailed;
      continue;
    }
    const std::string archive = cache + row.archiveName;
    if (WriteFile(archive, bytes) && UnpackServerItem(archive, folder, row)) {
      kept.push_back(row);
    } else {
      RemoveItem(folder, cache, row);
    }
  }
  for (const ClientServerCacheRow& row : local.rows) {
    const bool offeredStill = std::any_of(
        kept.begin(), kept.end(), [&](const ClientServerCacheRow& r) { return r.sourceName == row.sourceName; });
    if (!offeredStill) RemoveItem(folder, cache, row);
  }
  local.rows = kept;
  local.server = ClientLocalServer();
  local.Save();
  return 0;
}

}  // namespace

int16_t UpdateClientPluginCache() {
  for (const CacheKinds& kinds : kCaches)
    if (int16_t error = UpdateKind(kinds); error != 0) return error;
  return 0;
}
