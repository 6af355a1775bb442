// ShellHooks: what the application shell installs in the toolbox at start-up: its quit steps and
// its handling of the fetched events, the activation and the suspension for the scheduler; the
// application's folders and the byte order of its own resource types for the streams.
#pragma once

void InstallShellHooks();
// The system selectors' users and groups, web server and folders (InstallShellHooks calls it).
void InstallShellSelectorHooks();
