// CommandsHooks: what the command library installs below it at start-up: its dispatcher as the
// language core's road from a command call to the command, the built-in commands' routines in the
// language core's command table, the server's access to the fields of current records, and the
// engine's language services (triggers, sort formulas, runtime errors).
#pragma once

void InstallCommandsHooks();
