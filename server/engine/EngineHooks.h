// EngineHooks: what the data engine installs in the folders below it: its writer of changed blocks,
// which the cache's writer process and the cache's purge call.
#pragma once

// Installs the engine's hooks; the server's start calls it, and so does the opening of a data file
// in a program that has no engine start of its own.
void InstallEngineHooks();
