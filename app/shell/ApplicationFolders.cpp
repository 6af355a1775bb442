#include "app/shell/ApplicationFolders.h"

#include <cstdlib>
#include <string>

#include "toolbox/streams/ExtensionsFolder.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

constexpr char kDataFolderName[] = "q9";

std::string DataFolderPath() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return std::string(data) + "/" + kDataFolderName + "/";
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.local/share/" + kDataFolderName + "/";
}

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

}  // namespace

VPath* GetApplicationFolder(int16_t kind, int16_t flag) {
  switch (kind) {
    case kApplicationExtensionsFolder:
      return NewExtensionsFolderBesideProgram();
    case kApplicationDataFolder:
      return DataFolder(flag != 0);
    default:
      return nullptr;
  }
}
