#include "app/shell/ClientUpgrade.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/BuiltClient.h"
#include "app/shell/ClientPluginCache.h"
#include "app/shell/VClientServerCache.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "app/network/ClientServerProtocol.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kUpgradeList = 8;
constexpr TbTypeCode kVersionType = TbFourCC("Q9Q9");
constexpr int16_t kCurrentVersionId = 10;
constexpr int16_t kApplicationNameId = 101;
constexpr char kSettingsName[] = "info.xml";
constexpr char kClientFolderName[] = "Client PC";
constexpr int16_t kTemplateLongReply = 66;

int32_t OfferedVersion(int32_t mine) {
  TbHandle reply = ClientSendServerRequest(kRequestUpgradedClient, &mine, 4, kTemplateLongReply, kTemplateLongReply);
  if (!reply) return 0;
  int32_t offered = 0;
  if (TbGetHandleSize(reply) >= 4) std::memcpy(&offered, *reply, 4);
  TbDisposeHandle(reply);
  return offered;
}

// The item of the index fetched into the folder; false when it is not there or not what it says.
bool FetchItem(const std::vector<std::string>& offered, const VClientServerCache& index, const std::string& source,
               const char* kind, const std::string& folder) {
  auto row = std::find_if(index.rows.begin(), index.rows.end(), [&](const ClientServerCacheRow& r) {
    return r.sourceName == source && r.kind == kind && PlainServerName(r.archiveName) &&
           std::find(offered.begin(), offered.end(), r.archiveName) != offered.end();
  });
  std::string bytes;
  if (row == index.rows.end() || !FetchServerArchive(kUpgradeList, row->archiveName, &bytes)) return false;
  const std::string archive = folder + row->archiveName;
  std::ofstream(archive, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  const bool unpacked = UnpackServerItem(archive, folder, *row);
  std::error_code ignored;
  fs::remove(archive, ignored);
  return unpacked;
}

}  // namespace

int32_t BuiltClientVersion() {
  TbHandle version = TbGetResource(kVersionType, kCurrentVersionId);
  int32_t value = 0;
  if (version && *version && TbGetHandleSize(version) >= 4) std::memcpy(&value, *version, 4);
  return value;
}

std::string BuiltApplicationName() {
  if (BuiltClientVersion() == 0) return {};
  TbHandle name = TbGetResource(TbFourCC("STR "), kApplicationNameId);
  if (!name || !*name || TbGetHandleSize(name) < 1) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(*name);
  return std::string(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], size_t(TbGetHandleSize(name) - 1)));
}

std::string PrepareClientUpgrade() {
  const int32_t mine = BuiltClientVersion();
  if (mine == 0 || OfferedVersion(mine) <= mine) return {};
  std::vector<std::string> offered;
  if (!FetchServerList(kUpgradeList, &offered)) return {};
  const auto indexName = std::find_if(offered.begin(), offered.end(), IsCacheIndexFileName);
  std::string bytes;
  VClientServerCache index("");
  if (indexName == offered.end() || !FetchServerArchive(kUpgradeList, *indexName, &bytes) || !index.Parse(bytes))
    return {};
  const std::string temporary = GetApplicationFolderPath(kApplicationClientTemporaryFolder, 1);
  if (temporary.empty()) return {};
  std::error_code ignored;
  fs::remove_all(temporary + kClientFolderName, ignored);
  fs::remove(temporary + kSettingsName, ignored);
  if (!FetchItem(offered, index, kSettingsName, kCacheKindFile, temporary) ||
      !FetchItem(offered, index, kClientFolderName, kCacheKindFolder, temporary))
    return {};
  const std::string client = temporary + kClientFolderName;
  return CustomiseBuiltClient(temporary + kSettingsName, client, nullptr) == 0 ? client : std::string();
}
