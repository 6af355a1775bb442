// KeyboardMappingFile: "KeyboardMapping.xml" in the extensions folder, the keyboard mappings of the
// user's dialects: read into the call-back's settings object, written from the toolbox's settings.
#pragma once

#include <string>

class VKeyboardSettings;
class VKeyboardSettingsV2;

// Each value the file holds replaces the one in settings, its mappings are appended; false when
// there is no such file.
bool ReadKeyboardMappingFile(const std::string& path, VKeyboardSettings* settings);
// The file written anew (through a fresh file renamed into place).
bool WriteKeyboardMappingFile(const std::string& path, const VKeyboardSettingsV2& settings);
// The file's place: the extensions folder's; empty when that folder cannot be found.
std::string KeyboardMappingFilePath();
// The call-back's keyboard mapping services over the file at its place.
void InstallKeyboardMappingHooks();
