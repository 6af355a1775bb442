// ProgramState: the registry of the folders' state resets. The registry itself is built on first use, since
// the folders register from their own static initialisers, in an order nobody controls.
#include "platform/state/ProgramState.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The folders in the order of cmake/Layers.cmake, lowest first, written by the build.
const char* const kFolderOrder[] = {
#include "FolderOrder.inc"
};

struct Registration {
  std::string folder;
  program_state::Reset reset;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

int LayerRank(const std::string& folder) {
  const int count = static_cast<int>(sizeof kFolderOrder / sizeof kFolderOrder[0]);
  for (int n = 0; n < count; ++n)
    if (folder == kFolderOrder[n]) return n;
  return -1;
}

// Highest folder first; one the layers do not know after every known one.
void SortForReset(std::vector<Registration>& registrations) {
  std::stable_sort(registrations.begin(), registrations.end(), [](const Registration& a, const Registration& b) {
    return LayerRank(a.folder) > LayerRank(b.folder);
  });
}

}  // namespace

bool RegisterStateReset(const char* folder, program_state::Reset reset) {
  auto& registrations = Registrations();
  for (auto& registration : registrations) {
    if (registration.folder == folder) {
      registration.reset = reset;
      return true;
    }
  }
  registrations.push_back({folder, reset});
  SortForReset(registrations);
  return true;
}

void ResetProgramState() {
  // A copy: a reset may register a folder it reaches for the first time.
  const std::vector<Registration> registrations = Registrations();
  for (const auto& registration : registrations) registration.reset();
}

int RegisteredStateResetCount() { return static_cast<int>(Registrations().size()); }

const char* RegisteredStateResetFolder(int index) {
  const auto& registrations = Registrations();
  if (index < 0 || index >= static_cast<int>(registrations.size())) return nullptr;
  return registrations[static_cast<size_t>(index)].folder.c_str();
}
