#include "language/commands/DefaultFolderScope.h"

#include <filesystem>

#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"

namespace {

// The folder that holds the structure file, empty when no structure is open.
std::string StructureFolder() {
  if (!gStructurePseudoResFile) return {};
  const TbFileSpec& spec = gStructurePseudoResFile->GetSpec();
  char path[4096];
  if (TbFileSpecToPath(&spec, path, int32_t(sizeof path)) != 0) return {};
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

DefaultFolderScope::DefaultFolderScope() {
  const std::string folder = StructureFolder();
  if (folder.empty() || HostGetCurrentFolder(&fSaved) != 0) return;
  fChanged = HostSetCurrentFolder(folder) == 0;
}

DefaultFolderScope::~DefaultFolderScope() {
  if (fChanged) HostSetCurrentFolder(fSaved);
}
