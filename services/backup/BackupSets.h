// BackupSets: the names of a backup set's files in the destination folder, and the deletion of
// sets by number. Set n is the archive N[n].Q9BK (N: the data file's name without extension) with
// the journal backup of the same cut, N[n-1].Q9BL (or N[n-1-J].Q9BL for the journal's sequence J
// above 1). A file still being written bears a hidden name of its own until it was verified.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string FourDigits(int32_t n);
std::string ArchiveName(const std::string& folder, const std::string& base, int32_t set);
std::string LogBackupName(const std::string& folder, const std::string& base, int32_t set, int32_t sequence);
// The name a file of a set bears while it is written and verified.
std::string UnfinishedName(const std::string& finalPath);
// Deletes the archives of the set and (with logs) the journal backups of set - 1; the paths deleted.
void DeleteBackupSet(const std::string& folder, const std::string& base, int32_t set, std::vector<std::string>* archives,
                     std::vector<std::string>* logBackups);
// Deletes what a backup cut short left: the unfinished files of the folder.
void DeleteUnfinishedFiles(const std::string& folder, const std::string& base);
