// CommandsHooks: what the command library installs below it at start-up: its dispatcher as the
// language core's road from a command call to the command, the built-in commands' routines in the
// language core's command table, and the server's access to the fields of current records.
#pragma once

void InstallCommandsHooks();
