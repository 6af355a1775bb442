// ShellHooks: what the application shell installs in the toolbox at start-up: its quit steps and
// its handling of the fetched events, the activation and the suspension for the scheduler.
#pragma once

void InstallShellHooks();
