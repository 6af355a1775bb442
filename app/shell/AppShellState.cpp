/*
 * Holds the shell's single state record and puts it back to its first values, first releasing what
 * the record merely refers to.
 */
#include "app/shell/AppShellState.h"

#include "app/shell/ToolBarManager.h"

#include <utility>

#include "app/shell/ClientPassCodeModule.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/SealedServerFile.h"
#include "app/shell/StartupConstants.h"
#include "platform/state/ProgramState.h"

AppShellState& CurrentAppShellState() {
  static AppShellState state;
  return state;
}

void ResetAppShellState() {
  AppShellState& state = CurrentAppShellState();
  // The releases must precede the assignment below, which would overwrite the descriptors and
  // pointers they need.
  if (state.instance.lockFd >= 0 || state.instance.listenFd >= 0) ReleaseProgramInstance();
  if (state.passCode.module.library) UnloadPassCodeModule();
  if (!state.menuBars.menus.empty() || state.menuBars.applicationMenu || state.menuBars.editMenu)
    FreeUserMenuTables();
  if (state.sealedServer.file || state.sealedServer.prefs) ForgetSealedServerFile();
  if (state.constantTable) ReleaseConstants();
  // Moved aside because the assignment replaces the whole record.
  AppShellStartedState started = std::move(state.started);
  state = AppShellState{};
  state.started = std::move(started);
}

namespace {
const bool kResetRegistered = RegisterStateReset("app/shell", ResetAppShellState);
}  // namespace
