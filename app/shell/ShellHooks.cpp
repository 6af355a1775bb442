#include "app/shell/ShellHooks.h"

#include "app/shell/ApplicationActivity.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/ApplicationQuit.h"
#include "app/shell/SwapApplicationResource.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/ApplicationServices.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/system/ShellServices.h"

void InstallShellHooks() {
  InstallShellServices(
      ShellServices{PrepareShellQuit, CleanUpShell, NoteShellEvent, NoteApplicationActive, SuspendShell});
  InstallApplicationFileServices({GetApplicationFolder, SwapApplicationResource});
  ApplicationServices users;
  users.isUserInGroup = [](int16_t group) { return VSecurityManager::IsUserInGroup(group, nullptr); };
  users.currentUserId = VSecurityManager::GetCurrentUserID;
  InstallApplicationServices(users);
}
