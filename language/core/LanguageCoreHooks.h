// LanguageCoreHooks: what the language core installs in the toolbox at start-up: the hand-over of
// inter-process resource messages and language notifications before a process waits for events,
// the end of a language process; the values' real texts and display formats; the check whether a
// file can be written.
#pragma once

void InstallLanguageCoreHooks();
