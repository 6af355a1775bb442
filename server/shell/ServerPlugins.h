// ServerPlugins: the server's plug-ins, loaded once a structure is open and before clients are
// served: the plug-in files and bundles of three folders (folder kinds 18, 9 and 21 of the
// application's folders, asked for in that order).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// True when every step succeeded; false stops the server.
bool LoadServerPlugins();
// False only when a plug-in met there was refused as a duplicate.
bool LoadPluginsOfFolder(int16_t kind);
