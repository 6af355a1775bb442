// ApplicationFolders: the folders of the application that other subsystems ask the shell for: the
// extensions folder, where the byte-order templates and the language support files lie.
#pragma once

#include <cstdint>

#include "toolbox/streams/ApplicationFileServices.h"

// A new path of the folder of that kind, null when it cannot be found; the caller deletes it.
VPath* GetApplicationFolder(int16_t kind, int16_t flag);
