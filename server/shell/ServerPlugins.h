// ServerPlugins: the server's plug-ins, loaded once a structure is open and before clients are
// served, by the loading both programs share (PluginLoading): the folders of kinds 5, 0 and 3 of the
// program's folder ("Plugins", "WinQ9X" and "Plugins" again, the second skipped when the structure
// lies in the program's folder). The server asks nobody for a plug-in table and has no plug-in menu.
#pragma once

#include <cstdint>

// True when every step succeeded; false stops the server.
bool LoadServerPlugins();
// True for a scan kind the server leaves out: "WinQ9X" when the structure lies in the program's folder.
bool PluginKindSkippedOnServer(int16_t kind);
