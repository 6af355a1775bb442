// CallBackHooks: what the call-back installs below it at start-up: its dispatcher as the entry
// through which the toolbox's engine bridge reaches the engine.
#pragma once

void InstallCallBackHooks();
