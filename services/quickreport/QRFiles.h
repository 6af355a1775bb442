// QRFiles: the files the quick report writes and reads whole: a report document, a text or HTML
// output. A file is written beside its final name, synced and renamed over it, so that a crash or a
// full disk leaves the old file or the new one, never a part.
#pragma once

#include <cstdint>
#include <string>

// 0, or the errno of the failure (the temporary file then removed).
int32_t WriteFileDurably(const std::string& path, const std::string& bytes);
// False when the file cannot be read or holds more than the most bytes.
bool ReadWholeFile(const std::string& path, std::string& bytes, int64_t most);
// A name without a folder goes into the folder of the open database (the default folder).
std::string QRResolvePath(const std::string& path);
