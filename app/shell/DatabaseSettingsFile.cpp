// DatabaseSettingsFile: a file cut short by a kill while it was made is empty, and making it again
// fills it; later updates go through the resource file's own update, which replaces it whole.
#include "app/shell/DatabaseSettingsFile.h"

#include <filesystem>
#include <system_error>

#include "app/shell/AppShellState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbProcesses.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr char kPreferencesFolder[] = "Preferences";
constexpr char kExtension[] = ".RSR";

std::string& SettingsPath() { return CurrentAppShellState().databaseSettingsPath; }

}  // namespace

void SetDatabaseSettingsFile(const std::string& structurePath) {
  if (structurePath.empty()) {
    SettingsPath().clear();
    return;
  }
  const std::filesystem::path structure(structurePath);
  SettingsPath() = (structure.parent_path() / kPreferencesFolder / structure.stem()).string() + kExtension;
}

std::string DatabaseSettingsFilePath() { return SettingsPath(); }

bool DatabaseSettingsFileSpec(TbFileSpec* spec) {
  if (SettingsPath().empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path(), error);
  if (error) return false;
  TbFileSpec found{};
  const TbOSErr located = TbPathToFileSpec(SettingsPath().c_str(), &found);
  if (located != kTbNoErr && located != kTbFnfErr) return false;
  if (located == kTbFnfErr || std::filesystem::file_size(SettingsPath(), error) == 0) {
    TbCreateResFileSpec(&found, ProgramIsServer() ? kTbServerCreator : kTbClientCreator, TbFourCC("pref"), -1);
    if (TbResError() != kTbNoErr) return false;
  }
  *spec = found;
  return true;
}
