// ExtensionResourceFiles: resource files a site adds to the program by dropping them into the
// extensions folder: "ResQ9", then every file whose name ends in ".q9xr". They lie in the search
// chain before the program's own resources, the first name in order searched first.
#pragma once

#include <cstdint>
#include <string>

// Opens a built client's companion resource file ("<program>.rsr" beside it, searched after the
// extension files) and the files of the program's extensions folder; the last opened (searched first) becomes the
// current resource file. Nothing changes when there are none.
void OpenExtensionResourceFiles();
void OpenExtensionResourceFilesIn(const std::string& folder);
// Closes them, the program's previous current file current again.
void CloseExtensionResourceFiles();
// The extension resource file searched first; -1 when none is open.
int16_t ExtensionResourceFile();
