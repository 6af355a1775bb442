// DatabaseTemporaryFolder: the folder for the engine's temporary files (paged selections,
// transactions) that the open database's preferences choose: with 'tmpm' -1 set, the folder whose
// path 'tmpf' -1 holds (a length-prefixed text, at least two characters). Installed as the engine's
// shell services by InstallServerShellHooks.
#pragma once

#include <string>

// The folder, or empty (the system's own) without the preference or when the path names no folder.
std::string DatabaseTemporaryFolder();
