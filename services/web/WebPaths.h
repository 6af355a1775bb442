// WebPaths: a URL's path turned into a file of the web folder, and a name's kinds and type by its
// suffix. Every path is resolved inside the web folder after its links are followed: "..", empty
// and "." elements, NUL bytes, backslashes and links that lead outside are refused (not found).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The real path of the file, or an empty text with kWebNotFound in *error.
std::string ResolveWebPath(const std::string& webFolder, const std::string& path, int16_t* error);
// Whether the path names a folder beneath the web folder, by the same resolution.
bool IsWebSubFolder(const std::string& webFolder, const std::string& path);
// The file's bytes (at most 64 MB) and date, read from the one descriptor the resolution opened;
// false with kWebNotFound or kWebNoMemory in *error.
bool ReadWebFile(const std::string& webFolder, const std::string& path, std::string* real, std::string* data,
                 time_t* modified, int16_t* error);
uint16_t GetSuffixKind(const std::string& path, std::string* mimeType);
