// ServerShellHooks: what the server shell installs in the folders below it, from the server
// program's entry: the server's main loop's shell (the server window process, the opening of the
// database, the publication, the quit), the cache's language processes and messages, the engine's
// error reports.
#pragma once

void InstallServerShellHooks();
