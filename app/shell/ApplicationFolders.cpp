#include "app/shell/ApplicationFolders.h"

#include <cstdlib>
#include <string>

#include "platform/host/HostProgramFolder.h"
#include "toolbox/streams/ExtensionsFolder.h"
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

// A folder of the program's folder by name; null when it is not there.
VPath* ProgramSubfolder(const std::string& name) {
  const std::string program = HostGetProgramFolder();
  if (program.empty()) return nullptr;
  VText text;
  text.FromCString((HostFindFolderEntry(program, name) + "/").c_str(), kCharSetUtf8);
  auto* folder = new VFolder(text);
  if (folder->Exists()) return folder;
  delete folder;
  return nullptr;
}

std::string PluginFolderName() {
  unsigned char name[256];
  GetIndexedString(name, kPluginFolderNamesList, kPluginFolderItem);
  return name[0] ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string(kDefaultPluginFolder);
}

}  // namespace

std::string DataFolderPath() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return std::string(data) + "/" + kDataFolderName + "/";
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.local/share/" + kDataFolderName + "/";
}

VPath* GetApplicationFolder(int16_t kind, int16_t flag) {
  switch (kind) {
    case kApplicationExtensionsFolder:
      return NewExtensionsFolderBesideProgram();
    case kApplicationDataFolder:
      return DataFolder(flag != 0);
    case kApplicationPlatformPluginsFolder:
      return ProgramIsServer() ? ProgramSubfolder(PluginFolderName()) : nullptr;
    case kApplicationLocalPluginsFolder:
    case kApplicationPluginsFolder:
      return ProgramIsServer() ? ProgramSubfolder(kPluginsFolderName) : nullptr;
    default:
      return nullptr;
  }
}
