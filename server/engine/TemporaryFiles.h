// TemporaryFiles: the engine's temporary files (paged selections, named selections moved to disk,
// transaction files). They live in a private folder made for the server (mode 0700) inside the
// temporary folder of the database's preferences or the system's; their names on disk are
// numbers, and a table maps the names the engine gives them (which may come from clients, as
// named-selection names do) to those numbers. Files are created exclusively and never followed
// through a link, so nothing outside the folder can be reached or replaced.
#pragma once

#include <cstdint>
#include <string>

// A file descriptor of the named file, created empty (an existing one is replaced) or opened when
// it exists; -1 on failure.
int CreateTemporaryFile(const std::string& name);
int OpenTemporaryFile(const std::string& name);
bool TemporaryFileExists(const std::string& name);
// The file of `from` becomes the file of `to` (an existing `to` is deleted first).
int16_t RenameTemporaryFile(const std::string& from, const std::string& to);
void DeleteTemporaryFile(const std::string& name);
std::string TemporaryFolderPath();  // empty when it cannot be made
// Deletes every file and the folder (the database closes).
void RemoveTemporaryFolder();
