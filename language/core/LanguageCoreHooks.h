// LanguageCoreHooks: what the language core installs in the folders below it at start-up: the
// language's side of the error reports of the window framework (the running process's error
// method, whether it may show alerts, its pending runtime error).
#pragma once

void InstallLanguageCoreHooks();
