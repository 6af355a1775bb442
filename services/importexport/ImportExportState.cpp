/*
 * Keeps the single state object that the import and export code shares, hands out a reference to
 * it and replaces it whole on a reset.
 */
#include "services/importexport/ImportExportState.h"

#include <filesystem>

#include "platform/state/ProgramState.h"

namespace {

ImportExportState gState;
const bool kRegistered = RegisterStateReset("services/importexport", ResetImportExportState);

}  // namespace

ImportExportState& CurrentImportExportState() { return gState; }

void ResetImportExportState() { gState = ImportExportState(); }

std::string RememberedFolder(uint32_t key) {
  const auto& folders = gState.rememberedFolders;
  const auto found = key ? folders.find(key) : folders.end();
  // With an error code is_directory does not throw; a folder that cannot be examined counts as
  // gone.
  std::error_code error;
  return found == folders.end() || !std::filesystem::is_directory(found->second, error) ? std::string() : found->second;
}

// A chosen /data/in/a.txt is remembered as /data/in.
void RememberFolder(uint32_t key, const std::string& chosen) {
  if (key && !chosen.empty()) gState.rememberedFolders[key] = std::filesystem::path(chosen).parent_path().string();
}
