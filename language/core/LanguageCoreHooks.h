// LanguageCoreHooks: what the language core installs in the toolbox at start-up: the hand-over of
// inter-process resource messages and language notifications before a process waits for events,
// and the end of a language process.
#pragma once

void InstallLanguageCoreHooks();
