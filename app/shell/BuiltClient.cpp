#include "app/shell/BuiltClient.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/shell/Utf8Texts.h"
#include "app/shell/VXmlPrefsFile.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ExtensionsFolder.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kFolderNotFound = -43;
constexpr int16_t kLinkNameId = 100, kApplicationNameId = 101;
constexpr int16_t kCurrentVersionId = 10, kOldestVersionId = 11, kNewestVersionId = 12;
constexpr TbTypeCode kStringType = TbFourCC("STR ");
constexpr TbTypeCode kVersionType = TbFourCC("Q9Q9");
constexpr char kExtensionsFolder[] = "Q9 Extensions";
constexpr char kConnectionFile[] = "SealedServer.xml";
constexpr size_t kTextLimit = 255;
constexpr size_t kMostNameBytes = 200;  // room left in a file name for " Client.rsr" and a passing suffix

std::string TextAt(const VXmlPrefs& prefs, const char* key, size_t limit) {
  VText text;
  if (!prefs.GetText(key, text)) return {};
  std::string value = Utf8Of(text);
  if (value.size() > limit) value.resize(limit);
  return value;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The first entry of the folder (in name order) with the extension; empty without one.
std::string FindFileByExtension(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && Lower(entry.path().extension().string()) == extension)
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names.empty() ? std::string() : names.front();
}

// The first plain executable file of the folder (in name order) without an extension.
std::string FirstExecutable(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error) || entry.path().has_extension()) continue;
    if ((entry.status(error).permissions() & fs::perms::owner_exec) != fs::perms::none)
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names.empty() ? std::string() : names.front();
}

// Each write opens and closes the resource file; skipped when it does not open.
void WriteResource(const std::string& file, TbTypeCode type, int16_t id, const void* data, int32_t length) {
  TbFileSpec spec{};
  if (TbPathToFileSpec(file.c_str(), &spec) != 0) return;
  const int16_t saved = TbCurResFile();
  const int16_t ref = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  if (ref == -1) return;
  TbUseResFile(ref);
  if (TbHandle old = TbGet1Resource(type, id)) {
    TbRemoveResource(old);
    TbDisposeHandle(old);
  }
  TbHandle h = TbNewHandle(length);
  if (h) {
    std::memcpy(*h, data, size_t(length));
    TbAddResource(h, type, id, reinterpret_cast<const unsigned char*>("\0"));
  }
  TbCloseResFile(ref);
  TbUseResFile(saved);
}

void WriteStringResource(const std::string& file, int16_t id, const std::string& text) {
  unsigned char p[256];
  p[0] = uint8_t(std::min(text.size(), kTextLimit));
  std::memcpy(p + 1, text.data(), p[0]);
  WriteResource(file, kStringType, id, p, p[0] + 1);
}

void WriteVersionResource(const std::string& file, int16_t id, int32_t version) {
  WriteResource(file, kVersionType, id, &version, sizeof version);
}

// The program's own list 10135 with item 5 replaced (the items before it kept, empty ones added up
// to it), written whole into the resource file, whose list the client reads in place of its own.
void WriteExtensionsFolderName(const std::string& file, const std::string& name) {
  uint16_t listed = 0;
  if (TbHandle list = TbGetResource(kTbTypeStringList, kExtensionsFolderNameList); list && *list &&
      TbGetHandleSize(list) >= 2)
    std::memcpy(&listed, *list, sizeof listed);
  std::vector<std::string> items;
  for (int16_t n = 1; n <= std::max<int16_t>(int16_t(std::min<uint16_t>(listed, 255)), kExtensionsFolderNameItem); ++n) {
    unsigned char item[256] = {0};
    TbGetIndString(item, kExtensionsFolderNameList, n);
    items.emplace_back(reinterpret_cast<const char*>(item + 1), item[0]);
  }
  items[kExtensionsFolderNameItem - 1] = name.substr(0, 255);
  std::vector<uint8_t> bytes(2, 0);
  const uint16_t count = uint16_t(items.size());
  std::memcpy(bytes.data(), &count, sizeof count);
  for (const std::string& s : items) {
    bytes.push_back(uint8_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  WriteResource(file, kTbTypeStringList, kExtensionsFolderNameList, bytes.data(), int32_t(bytes.size()));
}

}  // namespace

bool ReadBuildSettings(const std::string& settingsFile, BuildSettings* settings) {
  std::error_code error;
  if (!fs::is_regular_file(settingsFile, error)) return false;
  VFile file(settingsFile.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  if (!prefs.Load() || !prefs.GetDocument()) return false;
  *settings = BuildSettings{};
  settings->name = TextAt(prefs, "BuildInfo/BuildName", kTextLimit);
  settings->address = TextAt(prefs, "BuildInfo/BuildIPAdress", 15);
  settings->port = TextAt(prefs, "BuildInfo/BuildIPPort", 9);
  settings->link = TextAt(prefs, "BuildInfo/BuildHardLink", kTextLimit);
  settings->extensionsFolder = TextAt(prefs, "BuildInfo/BuildExtentionFolder", 31);
  if (settings->link.empty()) settings->link = settings->name;
  int32_t n = 0;
  if (prefs.GetLong("BuildInfo/BuildCurrentVers", n)) settings->currentVersion = n;
  settings->oldestVersion = prefs.GetLong("BuildInfo/BuildRangeVersMin", n) ? n : settings->currentVersion;
  settings->newestVersion = prefs.GetLong("BuildInfo/BuildRangeVersMax", n) ? n : settings->currentVersion;
  return true;
}

bool IsBuildApplicationName(const std::string& name) {
  if (name.empty() || name.size() > kMostNameBytes || name[0] == '.' || name[0] == ' ') return false;
  for (char c : name)
    if (uint8_t(c) < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

int16_t CustomiseBuiltClient(const std::string& settingsFile, const std::string& clientFolder, const char*) {
  BuildSettings settings;
  if (!ReadBuildSettings(settingsFile, &settings)) return kBuildSettingsUnreadable;
  // The name comes with the settings (from the server, for an upgrade): it names files, never a folder.
  if (!IsBuildApplicationName(settings.name)) return kBuildApplicationNameInvalid;
  const std::string newName = settings.name + " Client";
  std::error_code error;
  if (!fs::is_directory(clientFolder, error)) return kFolderNotFound;
  const std::string folder = clientFolder.back() == '/' ? clientFolder : clientFolder + "/";
  if (!settings.address.empty()) {
    fs::create_directories(folder + kExtensionsFolder, error);
    VFile file((folder + kExtensionsFolder + "/" + kConnectionFile).c_str(), kCharSetUtf8, 0, 0, 0);
    VXmlPrefsFile connection(&file, nullptr);
    connection.Load();
    const std::string address = settings.port.empty() ? settings.address : settings.address + "," + settings.port;
    connection.SetText("Connection/IPAdress", Utf8Text(address));
    connection.Save();
  }
  // A Windows client is its ".exe"; this system's program has no extension and is the folder's
  // executable file that has no resource file's name.
  std::string executable = FindFileByExtension(folder, ".exe");
  if (!executable.empty()) fs::rename(folder + executable, folder + newName + ".exe", error);
  else if (!(executable = FirstExecutable(folder)).empty()) fs::rename(folder + executable, folder + newName, error);
  const std::string resources = FindFileByExtension(folder, ".rsr");
  if (resources.empty()) return 0;
  const std::string file = folder + newName + ".rsr";
  fs::rename(folder + resources, file, error);
  if (error) return kFolderNotFound;
  WriteStringResource(file, kLinkNameId, settings.link);
  WriteStringResource(file, kApplicationNameId, settings.name);
  WriteVersionResource(file, kCurrentVersionId, settings.currentVersion);
  WriteVersionResource(file, kOldestVersionId, settings.oldestVersion);
  WriteVersionResource(file, kNewestVersionId, settings.newestVersion);
  if (!settings.extensionsFolder.empty()) {
    const std::string standard = folder + kExtensionsFolder, renamed = folder + settings.extensionsFolder;
    // The name comes with the settings: it names one folder beside the program, never a path.
    if (IsExtensionsFolderName(settings.extensionsFolder) && fs::is_directory(standard, error) &&
        !fs::exists(renamed, error))
      fs::rename(standard, renamed, error);
    WriteExtensionsFolderName(file, settings.extensionsFolder);
  }
  return 0;
}
