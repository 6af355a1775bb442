#include "app/shell/ShellHooks.h"

#include "app/shell/ApplicationActivity.h"
#include "app/shell/ApplicationQuit.h"
#include "toolbox/system/ShellServices.h"

void InstallShellHooks() {
  InstallShellServices(
      ShellServices{PrepareShellQuit, CleanUpShell, NoteShellEvent, NoteApplicationActive, SuspendShell});
}
