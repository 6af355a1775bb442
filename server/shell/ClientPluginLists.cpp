/*
 * Keeps archive caches of plug-in folders in step with their sources and answers client requests
 * for the listing, one archive and the upgrade version. A listing request first refreshes the
 * cache of its kind unless the shared state already marks it refreshed, then describes the files
 * found on disk; fetching an archive reads the same folder without refreshing it. The index file
 * carries signatures from one refresh to the next, which is how unchanged items avoid being
 * archived again. The handlers answer requests once InstallClientPluginListHandlers has registered
 * them.
 */
#include "server/shell/ClientPluginLists.h"
#include "server/shell/ServerShellState.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/network/NetworkOptions.h"
#include "app/shell/BuiltClient.h"
#include "app/shell/FileSignatures.h"
#include "app/shell/PluginLoading.h"
#include "app/shell/Utf8Texts.h"
#include "app/shell/VClientServerCache.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerPlugins.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "app/network/ClientServerProtocol.h"

namespace fs = std::filesystem;

namespace {

constexpr int kServerNameLimit = 63;
constexpr int kFileNameLimit = 31;
constexpr int16_t kFileNotFound = -43;
constexpr char kUpgradeSettingsName[] = "info.xml";

struct CacheKinds {
  int16_t listKind;
  int16_t source;  // scan kinds of the plug-in folders
  int16_t cache;
};
// A row's position is also its index into refreshedCaches, so the loops over k pair a cache with
// its own mark.
constexpr CacheKinds kCaches[] = {{5, 5, 6}, {3, 3, 7}, {8, 8, 9}};
constexpr TbTypeCode kClientResourcesStampType = TbFourCC("Q9Q9");
constexpr int16_t kClientResourcesStampId = 0;

static_assert(std::size(kCaches) == kClientPluginCacheCount);

const CacheKinds* CacheOf(int16_t listKind) {
  for (const CacheKinds& c : kCaches)
    if (c.listKind == listKind) return &c;
  return nullptr;
}

bool Contains(const std::vector<ClientServerCacheRow>& rows, const std::string& archive) {
  return std::any_of(rows.begin(), rows.end(), [&](const ClientServerCacheRow& r) { return r.archiveName == archive; });
}

// A name in neither column.
std::string NewArchiveName(const std::vector<ClientServerCacheRow>& old,
                           const std::vector<ClientServerCacheRow>& made) {
  // Searching both lists keeps a new archive from overwriting one that an item not yet visited
  // still owns: with Archive1.Q9A in old and Archive2.Q9A in made, the result is Archive3.Q9A.
  for (int n = 1;; ++n) {
    const std::string name = "Archive" + std::to_string(n) + ".Q9A";
    if (!Contains(old, name) && !Contains(made, name)) return name;
  }
}

int16_t WriteArchive(const std::string& archive, const std::string& item, bool folder) {
  VFileFolderStream writer;
  if (int16_t error = writer.SetArchiveFile(Utf8Text(archive)); error != 0) return error;
  const int16_t added = folder ? writer.AddFolder(Utf8Text(item)) : writer.AddPath(Utf8Text(item));
  if (added != 0) return added;
  return writer.Write();
}

// Works in two passes: the first drops cached files with no matching source item, the second
// builds a new row list in made, carrying over or rewriting archives. Names are appended directly
// to both folder strings, so these must end in a slash.
void Refresh(const CacheKinds& kinds) {
  const std::string source = GetPluginFolder(kinds.source), cache = GetPluginFolder(kinds.cache);
  if (source.empty() || cache.empty()) return;
  VClientServerCache index(cache);
  index.Load();
  std::error_code error;
  // The cache cleaned: strangers and the archives of items that are gone.
  for (const auto& entry : fs::directory_iterator(cache, error)) {
    const std::string name = entry.path().filename().string();
    if (IsCacheIndexFileName(name)) continue;
    auto row = std::find_if(index.rows.begin(), index.rows.end(),
                            [&](const ClientServerCacheRow& r) { return r.archiveName == name; });
    if (row == index.rows.end()) {
      fs::remove_all(entry.path(), error);
      continue;
    }
    // The link itself is examined, so an item replaced by a symbolic link counts as gone, as does
    // a file that became a folder of the same name.
    const fs::file_status item = fs::symlink_status(source + row->sourceName, error);
    if (row->kind == kCacheKindFolder ? !fs::is_directory(item) : !fs::is_regular_file(item)) {
      fs::remove_all(entry.path(), error);
      index.rows.erase(row);
    }
  }
  std::vector<std::string> folders, files;
  for (const auto& entry : fs::directory_iterator(source, error)) {
    const fs::file_status status = entry.symlink_status(error);
    const std::string name = entry.path().filename().string();
    // The cache may lie inside its source folder; without this comparison it would be archived
    // into itself.
    if (fs::is_directory(status) && source + name + "/" != cache) folders.push_back(name);
    if (fs::is_regular_file(status)) files.push_back(name);
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  if (folders.empty() && files.empty()) return;
  std::vector<ClientServerCacheRow> made;
  auto take = [&](const std::string& name, bool folder) {
    const std::string path = source + name;
    const std::string signature = folder ? MakeFolderSignature(path) : MakeFileSignature(path);
    const std::string sourceName = RemoveBackslashes(name);
    auto old = std::find_if(index.rows.begin(), index.rows.end(),
                            [&](const ClientServerCacheRow& r) { return r.sourceName == sourceName; });
    // An unchanged signature is not enough: the archive must still exist, since it may have been
    // deleted while its row stayed in the index. An empty signature does not count as a match.
    if (old != index.rows.end() && old->signature == signature && !signature.empty() &&
        fs::exists(cache + old->archiveName, error)) {
      made.push_back(*old);
      return;
    }
    const std::string archive = old != index.rows.end() ? old->archiveName : NewArchiveName(index.rows, made);
    // A failed item leaves neither archive nor row, so the next refresh treats it as new.
    if (signature.empty() || WriteArchive(cache + archive, path, folder) != 0) {
      fs::remove(cache + archive, error);
      return;
    }
    made.push_back({archive, sourceName, folder ? kCacheKindFolder : kCacheKindFile, signature});
  };
  // Going backwards fixes the row order and numbering: for new folders A and B in an empty cache,
  // B becomes Archive1.Q9A and A Archive2.Q9A, with files following.
  for (auto f = folders.rbegin(); f != folders.rend(); ++f) take(*f, true);
  for (auto f = files.rbegin(); f != files.rend(); ++f) take(*f, false);
  index.rows = made;
  index.Save();
}

// Writes a length byte followed by at most limit bytes, so the field takes limit + 1: a 40-byte
// file name is cut to 31 and fills 32 bytes.
void PutName(uint8_t* at, const std::string& name, int limit) {
  at[0] = uint8_t(std::min<size_t>(name.size(), size_t(limit)));
  std::memcpy(at + 1, name.data(), at[0]);
}

template <typename T>
void Put(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// Converts through local time; tm counts years from 1900 and months and weekdays from 0, hence the
// additions: year 100, month 0, weekday 6 become 2000, 1, 7.
uint32_t ClockSeconds(time_t when) {
  tm local{};
  localtime_r(&when, &local);
  TbDateTimeRec date{int16_t(local.tm_year + 1900), int16_t(local.tm_mon + 1), int16_t(local.tm_mday),
                     int16_t(local.tm_hour), int16_t(local.tm_min), int16_t(local.tm_sec),
                     int16_t(local.tm_wday + 1)};
  uint32_t seconds = 0;
  TbDateToSeconds(&date, &seconds);
  return seconds;
}

bool MatchesRsr(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".rsr") == 0;
}

// The folder of the list's entries.
std::string ListedFolder(int16_t listKind) {
  if (const CacheKinds* kinds = CacheOf(listKind)) return GetPluginFolder(kinds->cache);
  if (listKind == 0 && PluginKindSkippedOnServer(0)) return {};
  return GetPluginFolder(listKind);
}

void ServeClientPluginList(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t word = in.Take<int32_t>();
  if (in.Short()) {
    ServerReplyStatus(kBadRequestData);
    return;
  }
  // The low four bits are the kind and the next one the client's platform: 0x15 asks for kind 5
  // from a Windows client.
  const int16_t listKind = int16_t(word & kPluginListKindMask);
  const bool windows = (word & kPluginListWindowsClient) != 0;
  for (size_t k = 0; k < std::size(kCaches); ++k) {
    if (kCaches[k].listKind != listKind || TheServerShellState().refreshedCaches[k]) continue;
    Refresh(kCaches[k]);
    // Marked even if Refresh returned early for a missing folder, so later requests do not retry
    // until ForgetPluginCacheRefreshes clears the marks.
    TheServerShellState().refreshedCaches[k] = true;
  }
  struct Listed {
    std::string name, target;
    TbTypeCode type = 0, creator = 0;
    uint32_t date = 0;
    int32_t length = 0;
  };
  std::vector<Listed> listed;
  const std::string folder = ListedFolder(listKind);
  std::error_code error;
  if (!folder.empty()) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string path = folder + name;
      struct stat info {};
      // stat follows links, so a link to a regular file is listed with the size and date of the
      // file it leads to; l.target then takes the last component of the link's text.
      if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (!windows && !MatchesRsr(name))) continue;
      Listed l;
      l.name = name;
      if (fs::is_symlink(path, error)) l.target = fs::read_symlink(path, error).filename().string();
      TbReadTypeAndCreator(path, &l.type, &l.creator);
      l.date = ClockSeconds(info.st_mtime);
      l.length = int32_t(std::min<off_t>(info.st_size, INT32_MAX));
      listed.push_back(l);
    }
  }
  // The count travels in 16 bits, so entries past 32767 are dropped. Two entries give a reply of
  // 66 + 2 * 84 = 234 bytes, zeroed so that unused name bytes are zero.
  const size_t count = std::min<size_t>(listed.size(), INT16_MAX);
  std::vector<uint8_t> reply(size_t(kPluginListHeadBytes) + count * size_t(kPluginListEntryBytes), 0);
  Put<int16_t>(reply.data(), int16_t(count));
  PutName(reply.data() + 2, GetNetworkBlockOption(kNetOptionPublicationName), kServerNameLimit);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* entry = reply.data() + kPluginListHeadBytes + i * size_t(kPluginListEntryBytes);
    PutName(entry, listed[i].name, kFileNameLimit);
    PutName(entry + 32, listed[i].target, kFileNameLimit);
    Put<uint32_t>(entry + 64, listed[i].type);
    Put<uint32_t>(entry + 68, listed[i].creator);
    Put<uint32_t>(entry + 72, listed[i].date);
    Put<int32_t>(entry + 76, listed[i].length);
    Put<int32_t>(entry + 80, -1);
  }
  ServerReply(reply.data(), int32_t(reply.size()), kReplyFinal);
}

// A name the listing could give: no separator, not "." or "..", nothing that cannot be a file name.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void ServePluginArchive(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t word = in.Take<int32_t>();
  const std::string name = in.TakeName(32);
  const CacheKinds* kinds = CacheOf(int16_t(word & kPluginListKindMask));
  if (in.Short() || !kinds || !PlainName(name)) {
    ServerReplyStatus(kBadRequestData);
    return;
  }
  // Both paths are resolved first so that a link inside the cache folder is judged by where it
  // leads.
  const std::string folder = RealPathOf(GetPluginFolder(kinds->cache));
  const std::string path = RealPathOf(GetPluginFolder(kinds->cache) + name);
  struct stat info {};
  // Comparing with the added slash rejects a sibling: for /p/Cache, the path /p/Cache2/a fails,
  // and a further slash after the prefix rejects subfolders.
  if (folder.empty() || path.empty() || path.compare(0, folder.size() + 1, folder + "/") != 0 ||
      path.find('/', folder.size() + 1) != std::string::npos || stat(path.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    ServerReplyStatus(kFileNotFound);
    return;
  }
  if (info.st_size > kMaxReplyBytes) {
    ServerReplyStatus(kRequestTooLong);
    return;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  // The iterators read the buffer directly and leave the stream's flags alone, so the fail bit
  // here comes from a failed opening.
  if (!file.eof() && file.fail()) {
    ServerReplyStatus(kFileNotFound);
    return;
  }
  ServerReply(bytes.data(), int32_t(std::min<size_t>(bytes.size(), size_t(kMaxReplyBytes))), kReplyFinal);
}

// The version of the client offered for upgrades: its settings file's, among the upgrade files
// (list kind 8); 0 without it.
void ServeUpgradedClientVersion(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  in.Take<int32_t>();
  if (in.Short()) {
    ServerReplyStatus(kBadRequestData);
    return;
  }
  const std::string folder = GetPluginFolder(8);
  BuildSettings settings;
  ServerReplyLong(!folder.empty() && ReadBuildSettings(folder + kUpgradeSettingsName, &settings)
                      ? settings.currentVersion
                      : 0);
}

}  // namespace

// Leaves the refreshed mark as it was, so a first listing request still refreshes the kind again.
void RefreshPluginCache(int16_t listKind) {
  if (const CacheKinds* kinds = CacheOf(listKind)) Refresh(*kinds);
}

void ForgetPluginCacheRefreshes() { TheServerShellState().refreshedCaches.fill(false); }

void RebuildClientResources() {
  for (size_t k = 0; k < std::size(kCaches); ++k) {
    Refresh(kCaches[k]);
    TheServerShellState().refreshedCaches[k] = true;
  }
  StampClientResources();
}

// Reads the stamp from the structure's own resource file, adds one and writes the file at once;
// the current resource file is restored after the update.
bool StampClientResources() {
  if (gDatabase.structureResRef == -1) return false;
  const int16_t saved = TbCurResFile();
  TbUseResFile(gDatabase.structureResRef);
  int32_t stamp = 0;
  TbHandle h = TbGet1Resource(kClientResourcesStampType, kClientResourcesStampId);
  if (h && *h && TbGetHandleSize(h) >= int32_t(sizeof stamp)) {
    std::memcpy(&stamp, *h, sizeof stamp);
  } else {
    // A resource too short to hold the stamp is replaced by a new one; stamp is still 0, so the
    // first value written is 1.
    if (h) TbRemoveResource(h);
    h = TbNewHandle(int32_t(sizeof stamp));
    if (h) TbAddResource(h, kClientResourcesStampType, kClientResourcesStampId, reinterpret_cast<const unsigned char*>(""));
  }
  bool written = false;
  if (h && *h) {
    ++stamp;
    std::memcpy(*h, &stamp, sizeof stamp);
    TbChangedResource(h);
    TbUpdateResFile(gDatabase.structureResRef);
    written = TbResError() == 0;
  }
  TbUseResFile(saved);
  return written;
}

void InstallClientPluginListHandlers() {
  SetServerRequestHandler(kRequestClientPluginList, ServeClientPluginList);
  SetServerRequestHandler(kRequestPluginArchive, ServePluginArchive);
  SetServerRequestHandler(kRequestUpgradedClient, ServeUpgradedClientVersion);
}
