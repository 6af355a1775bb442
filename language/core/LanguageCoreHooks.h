// LanguageCoreHooks: what the language core installs in the folders below it at start-up: the
// hand-over of inter-process resource messages and language notifications before a process waits
// for events, the end of a language process; the values' real texts and display formats; the check
// whether a file can be written; the language's order of names; the language's side of the error
// reports of the window framework (the running process's error method, whether it may show alerts,
// its pending runtime error).
#pragma once

void InstallLanguageCoreHooks();
