/*
 * Keeps the plug-in's one state object behind an accessor and registers its reset when the
 * program's static objects are made.
 */
#include "services/oletools/OleToolsState.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/state/ProgramState.h"

namespace {

OleToolsState gState;
const bool kRegistered = RegisterStateReset("services/oletools", ResetOleToolsState);

}  // namespace

OleToolsState& CurrentOleToolsState() { return gState; }

void ResetOleToolsState() {
  // The descriptor and the folder go first, because the assignment below forgets both.
  if (gState.inotify >= 0) close(gState.inotify);
  if (!gState.privateFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(gState.privateFolder, ignored);
  }
  gState = OleToolsState();
}
