// BackupHooks: the backup subsystem's start-up: the server's periodic pass and the requests of the
// clients (112 back up now, 197 the settings and state of the backups, 198 the last journal
// integration), and the backup command of methods run on the server.
#pragma once

void InstallBackupHooks();
