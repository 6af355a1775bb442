#include "HostFolders.h"

#include <cstdlib>

namespace {

std::string& ChosenWindowsFolder() {
  static std::string folder;
  return folder;
}

std::string DefaultWindowsFolder() {
  if (const char* set = std::getenv("Q9_WINDOWS_FOLDER"); set && *set) return set;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/q9";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/q9";
  return ".";
}

}  // namespace

std::string HostWindowsFolder() {
  const std::string& chosen = ChosenWindowsFolder();
  return chosen.empty() ? DefaultWindowsFolder() : chosen;
}

void HostSetWindowsFolder(const std::string& folder) { ChosenWindowsFolder() = folder; }
