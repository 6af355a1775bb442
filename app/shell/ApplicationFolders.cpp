/*
 * Maps a folder kind to a place on the disk, as a folder object or as a UTF-8 path with a final
 * "/". GetApplicationFolder answers itself for kinds such as the program and data folders and
 * passes the plug-in kinds to PluginFolderPath, which builds nested folders from parent to child.
 * An empty path or a null object means no such folder, and that result is carried through the
 * further steps. The last functions keep small values per user in pseudo-resources.
 */
#include "app/shell/ApplicationFolders.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/connection/ClientPlugins.h"
#include "language/core/ApplicationServices.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/host/HostProgramFolder.h"
#include "toolbox/streams/ExtensionsFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/PreferenceStartUp.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

constexpr char kDataFolderName[] = "q9";
constexpr char kPluginsFolderName[] = "Plugins";
constexpr int16_t kPluginFolderItem = 2;  // of list 10135: the Windows form of plug-ins
constexpr char kDefaultPluginFolder[] = "WinQ9X";
constexpr char kCacheFolderName[] = "Cache";
constexpr char kClientLocalName[] = "ClientLocal";
constexpr int16_t kComponentPluginsItem = 13;  // of list 10135: the folder of the component plug-ins
constexpr char kDefaultComponentPlugins[] = "Q9";
constexpr int16_t kUpgradeFolderItem = 15;     // of list 10135: no default, no folder without it
constexpr char kClientTemporaryName[] = "$TempoQ9Client";
constexpr int16_t kOtherPlatformItem = 1;     // of list 10135: the other platform's plug-ins
constexpr char kDefaultOtherPlatform[] = "MacQ9X";
constexpr int16_t kNetworkItem = 11;
constexpr char kDefaultNetwork[] = "Network";
constexpr int16_t kComponentsItem = 12;
constexpr char kDefaultComponents[] = "Components";
constexpr int16_t kDataSubfolderItem = 14;    // no default, no folder without it
constexpr char kClientUpgradeName[] = "UpgradeQ9Client";

// Without create, a folder that is not there gives null. The object belongs to the caller;
// GetSubfolder passes it on to FolderPathOf, which deletes it.
VPath* DataFolder(bool create) {
  const std::string path = DataFolderPath();
  if (path.empty()) return nullptr;
  VText text;
  text.FromCString(path.c_str(), kCharSetUtf8);
  if (create) return CreateFolderPath(text);
  VFolder* folder = new VFolder(text);
  if (folder && !folder->Exists()) {
    delete folder;
    return nullptr;
  }
  return folder;
}

std::string FolderName(int16_t item, const char* fallback) {
  unsigned char name[256];
  GetIndexedString(name, kPluginFolderNamesList, item);
  // The name is a length byte and then the text. A zero length picks the fallback, and an empty
  // fallback makes SubfolderPath answer with no folder.
  return name[0] ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string(fallback);
}

std::string PluginFolderName() { return FolderName(kPluginFolderItem, kDefaultPluginFolder); }

// The client-local folder: "ClientLocal" beside the program when it is there, else the folder the
// opening made for the server; the server's is its program's folder.
std::string ClientLocalFolderPath() {
  const std::string program = HostGetProgramFolder();
  if (ProgramIsServer()) return program;
  if (!program.empty()) {
    const std::string local = HostFindFolderEntry(program, kClientLocalName);
    std::error_code ignored;
    if (std::filesystem::is_directory(local, ignored)) return local + "/";
  }
  const std::string opened = ClientLocalFolder();
  // An empty answer stays empty; adding the "/" to it would name the root of the disk.
  return opened.empty() ? opened : opened + "/";
}

// The folder at path with a final "/", made when create is set; empty when it is not there.
std::string FolderPathAt(const std::string& path, int16_t create) {
  if (path.empty()) return {};
  std::error_code ignored;
  // The creation's error is not needed, since the test below decides: a file of that name, or a
  // folder that could not be made, gives an empty path.
  if (create) std::filesystem::create_directories(path, ignored);
  if (!std::filesystem::is_directory(path, ignored)) return {};
  return path.back() == '/' ? path : path + "/";
}

// The folder at path, made when create is set; null when it is not there.
VPath* FolderAt(const std::string& path, int16_t create) {
  const std::string folder = FolderPathAt(path, create);
  if (folder.empty()) return nullptr;
  VText text;
  text.FromCString(folder.c_str(), kCharSetUtf8);
  return new VFolder(text);
}

// The entry of that name in the parent folder (found in any case), as FolderPathAt has it.
std::string SubfolderPath(const std::string& parent, const std::string& name, int16_t create) {
  // Empty names or parents end here, so nested calls need no checks of their own: a missing
  // plug-in folder leaves its cache without a path too.
  if (parent.empty() || name.empty()) return {};
  return FolderPathAt(HostFindFolderEntry(parent, name), create);
}

// The folder's path with a final "/"; the folder is deleted.
std::string FolderPathOf(VPath* folder) {
  if (!folder) return {};
  VText text;
  folder->GetFullPath(text);
  delete folder;
  // UTF-8 takes at most four bytes for a character, and two more leave room for the final zero: 10
  // characters give 42 bytes.
  std::vector<char> bytes(size_t(text.GetLength()) * 4 + 2);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  std::string path = bytes.data();
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// The plug-in folders and their caches, of the client-local folder (the program's on the server);
// the component plug-ins' "Plugins" lies in the program's folder on the server. Empty: none.
std::string PluginFolderPath(int16_t kind, int16_t create) {
  // Made only for the kinds that lie in it.
  auto local = [create] { return FolderPathAt(ClientLocalFolderPath(), create); };
  switch (kind) {
    case kApplicationClientLocalFolder:
      return local();
    case kApplicationClientTemporaryFolder: {
      if (ProgramIsServer()) return {};
      // When the program folder's path ends in "/", parent_path only drops it: "/opt/client/"
      // gives "/opt/client", and the temporary folder lies beside that one, in "/opt".
      const std::filesystem::path program = std::filesystem::path(HostGetProgramFolder()).parent_path();
      return program.empty() ? std::string() : FolderPathAt((program.parent_path() / kClientTemporaryName).string(), create);
    }
    case kApplicationPlatformPluginsFolder:
      return SubfolderPath(local(), PluginFolderName(), create);
    case kApplicationLocalPluginsFolder:
    case kApplicationLocalPluginsFolder + 1:
      return SubfolderPath(local(), kPluginsFolderName, create);
    case kApplicationPluginsFolder:
    case kApplicationPluginsFolder + 1:
      // The server keeps these directly in its own folder; the client has one folder more between,
      // "Q9" unless the list names another.
      if (ProgramIsServer()) return SubfolderPath(local(), kPluginsFolderName, create);
      return SubfolderPath(SubfolderPath(local(), FolderName(kComponentPluginsItem, kDefaultComponentPlugins), create),
                           kPluginsFolderName, create);
    case kApplicationUpgradeFolder:
      return SubfolderPath(local(), FolderName(kUpgradeFolderItem, ""), create);
    case kApplicationLocalPluginsCache:
      // The parent kind is resolved by the same function with the same create, so the plug-in
      // folder is made before its cache.
      return SubfolderPath(PluginFolderPath(kApplicationLocalPluginsFolder, create), kCacheFolderName, create);
    case kApplicationPluginsCache:
      return SubfolderPath(PluginFolderPath(kApplicationPluginsFolder, create), kCacheFolderName, create);
    case kApplicationUpgradeCache:
      return SubfolderPath(PluginFolderPath(kApplicationUpgradeFolder, create), kCacheFolderName, create);
    default:
      return {};
  }
}

// Has to list the same kinds as PluginFolderPath: one missing here is never passed on to it, and
// both public lookups then answer with no folder.
bool IsPluginFolderKind(int16_t kind) {
  switch (kind) {
    case kApplicationClientLocalFolder:
    case kApplicationClientTemporaryFolder:
    case kApplicationPlatformPluginsFolder:
    case kApplicationLocalPluginsFolder:
    case kApplicationLocalPluginsFolder + 1:
    case kApplicationPluginsFolder:
    case kApplicationPluginsFolder + 1:
    case kApplicationUpgradeFolder:
    case kApplicationLocalPluginsCache:
    case kApplicationPluginsCache:
    case kApplicationUpgradeCache:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Takes the parent over: FolderPathOf deletes it, so the caller must not use it again.
// SubfolderPath has already made the folder when asked, which is why FolderAt gets 0.
VPath* GetSubfolder(VPath* parent, const std::string& name, int16_t create) {
  return FolderAt(SubfolderPath(FolderPathOf(parent), name, create), 0);
}

std::string DataFolderPath() {
  // Only an absolute path counts: "/data" gives "/data/q9/", while a relative or unset value falls
  // back to the home folder.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return std::string(data) + "/" + kDataFolderName + "/";
  return HomeDataFolderPath();
}

std::string HomeDataFolderPath() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.local/share/" + kDataFolderName + "/";
}

// The object returned is the caller's to delete; null means the kind is unknown or its folder is
// not there. A non-zero flag asks for missing folders to be made, which the program and extensions
// kinds ignore.
VPath* GetApplicationFolder(int16_t kind, int16_t flag) {
  switch (kind) {
    case kApplicationProgramFolder:
    case kApplicationProgramFolder + 1:
      return FolderAt(std::filesystem::path(HostGetProgramFolder()).parent_path().string(), 0);
    case kApplicationExtensionsFolder:
      return NewExtensionsFolderBesideProgram();
    case kApplicationDataFolder:
      return DataFolder(flag != 0);
    case kApplicationOtherPlatformPluginsFolder:
      return FolderAt(SubfolderPath(FolderPathAt(ClientLocalFolderPath(), flag), FolderName(kOtherPlatformItem, kDefaultOtherPlatform), flag), 0);
    case kApplicationComponentsFolder:
      return GetSubfolder(NewExtensionsFolderBesideProgram(), FolderName(kComponentsItem, kDefaultComponents),
                       flag);
    case kApplicationNetworkFolder:
      return GetSubfolder(DataFolder(flag != 0), FolderName(kNetworkItem, kDefaultNetwork), flag);
    case kApplicationDataSubfolder:
      return GetSubfolder(DataFolder(flag != 0), FolderName(kDataSubfolderItem, ""), flag);
    case kApplicationClientUpgradeFolder:
      // Only the server has this folder; a client gets null whatever the flag.
      return ProgramIsServer() ? FolderAt(SubfolderPath(FolderPathAt(HostGetProgramFolder(), flag), kClientUpgradeName, flag), 0) : nullptr;
    default:
      return IsPluginFolderKind(kind) ? FolderAt(PluginFolderPath(kind, flag), 0) : nullptr;
  }
}

std::string GetApplicationFolderPath(int16_t kind, int16_t flag) {
  // The plug-in folders are found as paths: no folder object made only to be read back.
  if (IsPluginFolderKind(kind)) return PluginFolderPath(kind, flag);
  return FolderPathOf(GetApplicationFolder(kind, flag));
}

void GetPathBaseFolder(const unsigned char* path, int16_t* volume, int32_t* folder) {
  *volume = 0;
  *folder = 0;
  // The path begins with its length byte, so i = 2 is its second character. A ":" there or later
  // leaves both results at 0, as in "Disk:Notes"; "Notes" or ":Notes" goes on to the program
  // folder, and so does a null path.
  for (int i = 2; path && i <= path[0]; ++i)
    if (path[i] == ':') return;
  TbFileSpec spec{};
  if (TbPathToFileSpec(HostGetProgramFolder().c_str(), &spec) != 0) return;
  *volume = spec.vRefNum;
  *folder = spec.parID;
}

namespace {

// User 0 is stored under id 1, the same one as user 1.
int16_t UserResourceId() {
  const int16_t user = Installed<ApplicationServices>().currentUserId();
  return user == 0 ? 1 : user;
}

}  // namespace

TbHandle GetUserResource(TbTypeCode type) { return GetPseudoResource(type, UserResourceId(), true); }

void SetUserResourceValue(TbTypeCode type, const uint8_t value[8]) {
  TbHandle h = GetUserResource(type);
  // With no resource yet, the eight bytes are written as a new one and there is no handle to
  // release.
  if (!h) {
    WriteNewPseudoResource(value, 8, type, UserResourceId(), 0);
    return;
  }
  // The block is only ever grown, so bytes after the first eight of a longer resource are kept.
  // The size is tested again because growing can fail, and the value is then left as it was.
  if (TbGetHandleSize(h) < 8) TbSetHandleSize(h, 8);
  if (TbGetHandleSize(h) >= 8) {
    // The handle is dereferenced only after the resize, which can move the block.
    std::memcpy(*h, value, 8);
    ChangedPseudoResource(h);
  }
  ReleasePseudoResource(h);
}
