/*
 * Loads the server's plug-ins through the shared loader, passing a filter that drops scan kind 0
 * while the structure sits in the program's own folder, then cuts the command table.
 */
#include "server/shell/ServerPlugins.h"

#include <string>

#include "app/shell/PluginLoading.h"
#include "language/callback/PluginCommands.h"
#include "platform/host/HostProgramFolder.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseFiles.h"
#include "toolbox/streams/PseudoResRemote.h"

namespace {

bool StructureInProgramFolder() {
  const std::string structure = NativePathOf(gDatabase.structureSpec);
  const std::string program = HostGetProgramFolder();
  const size_t slash = structure.rfind('/');
  // An unknown program folder or a structure path without a slash counts as different, so kind 0
  // is loaded.
  return !program.empty() && slash != std::string::npos && RealPathOf(structure.substr(0, slash)) == RealPathOf(program);
}

}  // namespace

bool PluginKindSkippedOnServer(int16_t kind) { return kind == 0 && StructureInProgramFolder(); }

bool LoadServerPlugins() {
  const bool loaded = LoadPlugins(PluginKindSkippedOnServer);
  // Runs even after a failed load; only the load's result is returned.
  CutPluginCommandTable();
  return loaded;
}
