// HostFolders: where the folders that the Windows build found by asking the system lie here.
// The "Windows folder" (where the INI files of the program live) is Q9_WINDOWS_FOLDER when set,
// else $XDG_CONFIG_HOME/q9, else ~/.config/q9; a program or a test may set it. The shell's folders
// by identifier: the application data (26) is $XDG_CONFIG_HOME (~/.config), the documents (5)
// $XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the home folder, and the common
// start-up folder (24) /etc/xdg/autostart.
#pragma once

#include <cstdint>
#include <string>

std::string HostWindowsFolder();
void HostSetWindowsFolder(const std::string& folder);  // empty: back to the default

enum : int32_t {
  kHostFolderDocuments = 5,
  kHostFolderCommonStartup = 24,
  kHostFolderAppData = 26,
};

// The folder of a shell identifier, without a separator at the end; empty for other identifiers.
std::string HostShellFolder(int32_t identifier);
