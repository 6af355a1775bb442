// LooksHooks: the platform looks' answers to the hooks that the folders below them declare.
#pragma once

// Installs them (the making of the view look handlers, and the colours the toolbox wrappers set
// through the form looks); the programs' start-up calls it before anything draws.
void InstallLooksHooks();
