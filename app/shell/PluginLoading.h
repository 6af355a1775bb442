// PluginLoading: the plug-ins both programs load at a database's opening: the plug-in files and
// bundles of the folders of scan kinds 5, 0 and 3 in that order ("Plugins", "WinQ9X" and the
// component plug-ins' "Plugins", as the application folders give them), the resource file current
// before the loading current again after it. A plug-in is a library (type 'Q9PX', 'Q9PY' or 'Q9CB';
// ".Q9X") with a resource file beside it (".RSR"), or a bundle folder whose "Contents/Windows"
// holds both. Its 'QBNX' resource gives its number, its name and the list of its commands, which are
// registered for the language; one met again in a folder of the same group (kinds 0 and 3, or 1
// and 5) is refused as a duplicate (-9983), which stops the loading; met in the other group it is
// skipped. Below number 15000 the structure's 'grac' of its number names the group that may call it.
// The plug-ins built into the program come first: the chart component ("Q9 Chart", its area from the
// program's list 14500), the OLE tools ("Ole Tools", its commands from the program's list 14950) and
// the quick report ("Q9 Quick Report", whose commands are the language's own). A plug-in is native code run inside the program: only what lies in a plug-in folder is
// loaded, by names the folder's own listing gives, and a library or resource file whose real place
// (links followed) is outside that folder is refused.
#pragma once

#include <cstdint>
#include <string>

#include "language/callback/PluginCalls.h"

// The folder of a scan kind (0 "WinQ9X", 3, 5 the plug-in folders; 6, 7, 9 the caches of the folders
// of kinds 5, 3 and 8; 8 the upgrade files), ending in '/'; empty when there is none. With create
// set a missing one is made.
std::string GetPluginFolder(int16_t kind, bool create = false);

// The loading at a database's opening: the structure's plug-in list read, then the folders scanned;
// true when every folder loaded. skipped, when given, answers true for a kind the program leaves out.
bool LoadPlugins(bool (*skipped)(int16_t kind) = nullptr);
// False only when a plug-in met there was refused as a duplicate.
bool ScanPluginFolder(int16_t kind);
// A new entry of the plug-in table (enabled, its commands to follow the ones registered so far); its
// number, 0 when the table cannot grow.
int16_t RegisterPlugin(const unsigned char* name, int16_t resFile, int16_t id, int16_t commandList, int16_t folderKind,
                       void* library, PluginPackEntry entry);
// True when a plug-in of that id (below 15000) came first from a folder kind below folderKind: a
// later copy is skipped without a word.
bool IsPluginAlreadyLoaded(int16_t id, int16_t folderKind);
// The built-in plug-ins, in their order; false when one that must have its command list lacks it.
// Nothing while the shell's state leaves them out.
bool RegisterBuiltInPlugins();
// One plug-in file or bundle; false when it was not loaded (*conflict when it was a duplicate).
bool LoadPluginBundle(const std::string& path, bool bundle, int16_t kind, bool* conflict);

// The client's steps after request 60: the plug-in menu lists made, the command table cut to its
// count; and its plug-ins released with their lists.
void FinishClientPluginLoading();
void UnloadClientPluginTables();
