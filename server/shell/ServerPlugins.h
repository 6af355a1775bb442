// ServerPlugins: the server's plug-ins, loaded once a structure is open and before clients are
// served: the plug-in files and bundles of three folders of the program's, in the order of their
// kinds 5, 0 and 3 (the folders "Plugins", "WinQ9X" and "Plugins" again, of which the second is
// skipped when the structure lies in the program's folder). A plug-in is a library (type 'Q9PX',
// 'Q9PY' or 'Q9CB'; ".Q9X") with a resource file beside it (".RSR"), or a bundle folder whose
// "Contents/Windows" holds both. Its 'QBNX' resource gives its number, its name and the list of its
// commands, which are registered for the language; one met again in a folder of the same group
// (kinds 0 and 3, or 1 and 5) is refused as a duplicate, which stops the loading. Below number
// 15000 the structure's 'grac' of its number names the group that may call it.
#pragma once

#include <cstdint>
#include <string>

// True when every step succeeded; false stops the server.
bool LoadServerPlugins();
// False only when a plug-in met there was refused as a duplicate.
bool LoadPluginsOfFolder(int16_t kind);
// One plug-in file or bundle; false when it was not loaded (*duplicate says why it matters).
bool LoadServerPlugin(const std::string& path, bool bundle, int16_t kind, bool* duplicate);
