// GridsHooks: the grids' answers to the hooks that the folders below them declare.
#pragma once

// Installs them; the programs' start-up calls it before anything runs.
void InstallGridsHooks();
