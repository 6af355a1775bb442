// LanguageCoreHooks: what the language core installs in the toolbox at start-up: the hand-over of
// inter-process resource messages and language notifications before a process waits for events.
#pragma once

void InstallLanguageCoreHooks();
