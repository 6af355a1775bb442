// ApplicationFolders: the folders of the application that other subsystems ask the shell for. So
// far the extensions folder ("Q9 Extensions" beside the program), where the byte-order templates
// and the language support files lie.
#pragma once

#include <cstdint>

class VPath;

enum : int16_t {
  kApplicationExtensionsFolder = 6,
};

constexpr char kExtensionsFolderName[] = "Q9 Extensions";

// A new path of the folder of that kind, null when it cannot be found; the caller deletes it.
VPath* GetApplicationFolder(int16_t kind, int16_t flag);
