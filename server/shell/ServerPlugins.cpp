#include "server/shell/ServerPlugins.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "app/shell/PluginLoading.h"
#include "language/callback/PluginCommands.h"
#include "platform/host/HostProgramFolder.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseFiles.h"

namespace {

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool StructureInProgramFolder() {
  const std::string structure = NativePathOf(gDatabase.structureSpec);
  const std::string program = HostGetProgramFolder();
  const size_t slash = structure.rfind('/');
  return !program.empty() && slash != std::string::npos && RealPath(structure.substr(0, slash)) == RealPath(program);
}

}  // namespace

bool PluginKindSkippedOnServer(int16_t kind) { return kind == 0 && StructureInProgramFolder(); }

bool LoadServerPlugins() {
  const bool loaded = LoadPluginFolders(PluginKindSkippedOnServer);
  CutPluginCommandTable();
  return loaded;
}
