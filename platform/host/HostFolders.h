// HostFolders: where the folders that the Windows build found by asking the system lie here.
// The "Windows folder" (where the INI files of the program live) is Q9_WINDOWS_FOLDER when set,
// else $XDG_CONFIG_HOME/q9, else ~/.config/q9; a program or a test may set it.
#pragma once

#include <string>

std::string HostWindowsFolder();
void HostSetWindowsFolder(const std::string& folder);  // empty: back to the default
