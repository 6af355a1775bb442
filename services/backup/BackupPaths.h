// BackupPaths: the host paths the backup works with, as the archive and settings layers take them
// (UTF-8 text), and whether an item is there.
#pragma once

#include <sys/stat.h>

#include <string>

#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

// The backup log's name where the program's texts give none, and its place in earlier versions:
// beside the structure file.
constexpr char kBackupLogFileName[] = "Backup Journal.txt";

inline VText BackupPathText(const std::string& path) {
  VText text;
  text.FromCString(path.c_str(), kCharSetUtf8);
  return text;
}

inline bool BackupItemExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}
