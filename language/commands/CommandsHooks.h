// CommandsHooks: what the command library installs below it at start-up: its dispatcher as the
// language core's road from a command call to the command.
#pragma once

void InstallCommandsHooks();
