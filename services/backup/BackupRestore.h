// BackupRestore: a backup archive unpacked into a folder of the user's choice. The archive is read
// through and checked before anything is written, so a damaged or cut archive is refused (220, or 208
// when it is missing) with the destination untouched; then it is unpacked into a passing folder
// beside the destination, the settings file that came with it put aside there as "Backup_.XML" (so
// the restored database does not take over the settings of the one that was backed up), and only
// then does it take the destination's place. Every restore is written to the server's log, a
// failure with its reason (`Backup().restoreProblem`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a restore's code means, for a person.
std::string RestoreProblemText(int16_t code);
// The folder proposed for an archive: its path followed by "-Restore".
std::string DefaultRestoreFolder(const std::string& archive);
// 0, 208, 220, 218 (cancelled) or the archive's error.
int16_t RestoreArchive(const std::string& archive, const std::string& destination);
// The same, with the paths it gave the data file's segments (the entries the backup tagged as
// such): segment n's at element n - 1, empty when the archive holds no such segment.
int16_t RestoreArchive(const std::string& archive, const std::string& destination, std::vector<std::string>* segments);
