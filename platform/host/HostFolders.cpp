/*
 * Answers folder questions from the environment at each call, so a variable changed while running
 * takes effect at once. The one stored value is the folder a program sets; it lives in the current
 * host state and wins while it is not empty. A variable that is set but empty counts as unset.
 */
#include "platform/host/HostFolders.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/host/HostState.h"

namespace {

std::string& ChosenWindowsFolder() { return CurrentHostState().started.windowsFolder; }

std::string DefaultWindowsFolder() {
  if (const char* set = std::getenv("Q9_WINDOWS_FOLDER"); set && *set) return set;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/q9";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/q9";
  // Without any of the variables the current directory serves, so the result is not empty.
  return ".";
}

}  // namespace

std::string HostWindowsFolder() {
  const std::string& chosen = ChosenWindowsFolder();
  return chosen.empty() ? DefaultWindowsFolder() : chosen;
}

void HostSetWindowsFolder(const std::string& folder) { ChosenWindowsFolder() = folder; }

std::string HostShellFolder(int32_t identifier) {
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home && *home ? home : "";
  switch (identifier) {
    case kHostFolderAppData:
      if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return config;
      return homeFolder.empty() ? std::string() : homeFolder + "/.config";
    case kHostFolderDocuments: {
      if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents) return documents;
      struct stat info;
      const std::string documents = homeFolder + "/Documents";
      // The home test comes first: with no home folder the path would be "/Documents", at the
      // root.
      if (!homeFolder.empty() && stat(documents.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return documents;
      return homeFolder;
    }
    case kHostFolderCommonStartup: return "/etc/xdg/autostart";
    default: return std::string();
  }
}
