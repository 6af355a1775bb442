// ApplicationServices: what the language core needs of the application shell above it: its users
// and groups (group membership, the right to debug, the current user), the application's debugger
// switch, and its folders. The shell installs them; without it there are no users, so every group
// admits the caller, nobody may debug, the user number is 1, and no folder is known.
#pragma once

#include <cstdint>

class VPath;

struct ApplicationServices {
  bool (*isUserInGroup)(int16_t group);
  bool (*mayUseDebugger)();
  int16_t (*currentUserId)();
  bool (*debuggerDisabled)();
  // A new path of the folder of that kind (6 the extensions folder, 5 the preferences folder), null
  // when it cannot be found; the caller deletes it.
  VPath* (*applicationFolder)(int16_t kind);
};

constexpr int16_t kPreferencesFolderKind = 5;
constexpr int16_t kExtensionsFolderKind = 6;

void InstallApplicationServices(const ApplicationServices& services);
const ApplicationServices& CurrentApplicationServices();
