// CallBackHooks: what the call-back installs below it at start-up: its dispatcher as the entry
// through which the toolbox's engine bridge reaches the engine, and the language's plug-in services
// over the commands of the loaded plug-ins.
#pragma once

void InstallCallBackHooks();
