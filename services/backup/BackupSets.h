// BackupSets: the names of a backup set's files in the destination folder, and the deletion of
// sets by number. Set n is the archive N[n].Q9BK (N: the data file's name without extension) with
// the journal backup of the same cut, N[n-1].Q9BL (or N[n-1-J].Q9BL for the journal's sequence J
// above 1). A file still being written bears a hidden name of its own until it was verified.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VString;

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

// The names of a set's files when its archive is cut into segments: segment k of N[0004].Q9BK is
// N[0004-000k].Q9BK, the first one too once a second follows it. The archive streams call it for
// each segment (`base`: the first file's path without extension, `altBase` its name alone, with
// `firstFlag` when the first file takes its segment name); segment 0 is the call made when a
// segment file is opened for reading, which takes the segment's number out of both bases.
void SegmentFileName(VString& base, VString& altBase, VString& extension, VString& name, int32_t segment,
                     bool firstFlag);
// The path of segment k of an archive or journal backup written under `path` (its first file while
// it is alone).
std::string SegmentPath(const std::string& path, int32_t segment);
