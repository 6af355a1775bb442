// HostStationSettings: the integer settings of the program's "Q9.INI" (a bare name, so the file of
// the Windows folder): section "Q9_Station" holds this machine's scheduler settings, section "All"
// the drawing and printing switches the frame reads as it opens.
#pragma once

#include <cstdint>
#include <string>

constexpr char kStationSettingsFile[] = "Q9.INI";

// The key's integer, or the default when the file, the section or the key is missing.
int32_t ReadStationSetting(const char* key, int32_t defaultValue);
int32_t ReadAllSetting(const char* key, int32_t defaultValue);
// The key's text in [Q9_Station], or the default.
std::string ReadStationText(const char* key, const char* defaultValue);
