// ApplicationServices: what the language core needs of the application shell above it: its users
// and groups (group membership, the right to debug, the current user and the names the user lists
// hold), the application's debugger switch and runtime configuration, its folders and settings file,
// the database parameters the file dialogs set, and the program's version. The shell installs them;
// a field left null keeps its default. Without the shell there are no users, so every group admits
// the caller (a table's read group is asked of that), nobody may debug, the user number is 1 and has no name, no folder or settings file is
// known, and the program is no development version.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VPath;

struct ApplicationServices {
  bool (*isUserInGroup)(int16_t group) = nullptr;
  bool (*mayUseDebugger)() = nullptr;
  int16_t (*currentUserId)() = nullptr;
  bool (*debuggerDisabled)() = nullptr;
  // A new path of the folder of that kind (6 the extensions folder, 5 the preferences folder), null
  // when it cannot be found; the caller deletes it.
  VPath* (*applicationFolder)(int16_t kind) = nullptr;
  // The runtime configuration that the shell marks at start-up (no design environment).
  bool (*isRuntimeConfiguration)() = nullptr;
  // Sets one of the database parameters (the selector and its value).
  void (*setDatabaseParameter)(int16_t selector, double value) = nullptr;
  // The file spec of the program's settings resource file; false when none is set.
  bool (*settingsFileSpec)(TbFileSpec* spec) = nullptr;
  // The name (at most 80 characters) that the user lists hold for a user number (1 and up in the
  // first list, -11 and below in the second); false when neither has it.
  bool (*userName)(int16_t user, unsigned char* name) = nullptr;
  // The current user's name when an outside security module supplies the users; false otherwise.
  bool (*securityModuleUserName)(unsigned char* name) = nullptr;
  // The program's version number (0xB in its top four bits: a development version).
  uint32_t (*programVersion)() = nullptr;
  // The program's resource files whose changes a flush writes (its own file, the structure's resource
  // file, the extensions file; on the server also the plug-ins' files not excluded and its own
  // further file), at most capacity of them; answers their count.
  int16_t (*programResourceFiles)(int16_t* files, int16_t capacity) = nullptr;
  // The program's 256-colour palette, null when it has none.
  const TbRGBColor* (*programPalette)() = nullptr;
  // Whether the current user may read the table; the alert of a refused command (which leaves
  // -9991 pending on a client).
  bool (*checkTableAccess)(int16_t table) = nullptr;
  void (*showAccessDeniedAlert)() = nullptr;
  // The user may use the design environment; the preferences dialog opened at a page (0: its first),
  // whether it was applied.
  bool (*hasDesignAccess)() = nullptr;
  bool (*showPreferencesPage)(int16_t page) = nullptr;
};
template <>
const ApplicationServices ServiceHook<ApplicationServices>::kStandard;

constexpr int16_t kPreferencesFolderKind = 5;
constexpr int16_t kExtensionsFolderKind = 6;
