// SystemHooks: the services of the system that the folders below it call through the hooks they
// declare, installed at start-up before anything else runs.
#pragma once

void InstallSystemHooks();
