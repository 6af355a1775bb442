// ViewsHooks: the view toolbox's answers to the hooks that the folders below it declare.
#pragma once

// Installs them; the programs' start-up calls it before anything runs.
void InstallViewsHooks();
