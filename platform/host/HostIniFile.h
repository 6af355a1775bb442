// HostIniFile: the profile calls of Windows over INI files ("[section]" lines, then "key=value"
// lines; ';' starts a comment; sections and keys match without regard to case). A file name
// without a folder is looked for in the Windows folder, as Windows does; like Windows, the file's
// name matches exactly first, then without regard to case.
#pragma once

#include <cstdint>
#include <string>

// The file's bytes replaced whole: written beside it, flushed and renamed over it, so that a crash or a
// full disk leaves the old file or the new one; an existing file keeps its permissions.
bool HostReplaceFile(const std::string& path, const std::string& bytes);

// The value's leading decimal number (sign allowed), 0 when it has none; the default when the
// file, the section or the key is missing.
uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue,
                               const char* fileName);
// Copies the value (or the default) into the buffer, cut to size - 1 bytes; answers its length.
// Without a key, the section's keys in the file's order, each ending with a zero byte and the list
// with another (keys that do not fit whole left out); answers the bytes before the last zero.
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, uint32_t size, const char* fileName);

// The user's profile, "win.ini" in the Windows folder. Its [windows] "device" entry, when the file
// does not set it, is the system's default printer ("name,driver,port", HostPrinters).
constexpr const char* kUserProfile = "win.ini";
uint32_t GetProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                           uint32_t size);

// Sets the key's value in its section (the first line of the key is replaced, a missing section or
// key is added at its end); a null value removes the key. The file is replaced whole, so that a
// crash leaves the old or the new file; false when it cannot be written.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName);
bool WriteProfileStringA(const char* section, const char* key, const char* value);

std::string HostProfilePath(const char* fileName);
