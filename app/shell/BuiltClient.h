// BuiltClient: a freshly unpacked client folder made into the application's own client with the
// build settings of its settings file ("info.xml", the "/BuildInfo/" keys): the connection file that
// binds it to its server ("Q9 Extensions/SealedServer.xml", "/Connection/IPAdress") when the
// settings give an address, the first ".exe" of the folder and the first ".rsr" renamed after the
// application ("<name> Client"), and in that resource file the link name ('STR ' 100), the
// application's name ('STR ' 101) and its current, oldest and newest versions ('Q9Q9' 10, 11, 12).
// With an extensions-folder name, the folder "Q9 Extensions" beside the program takes it and the
// resource file keeps it as item 5 of 'STR#' 10135, where the client looks for its folder; a name
// that could lead outside the client's folder leaves the folder as it is. The executable's version
// block and icon are a Windows program's: nothing is patched here.
#pragma once

#include <cstdint>
#include <string>

struct BuildSettings {
  std::string name;
  std::string address;
  std::string port;
  std::string link;
  std::string extensionsFolder;  // the name the extensions folder takes, at most 31 characters; empty: kept
  int32_t currentVersion = 1;
  int32_t oldestVersion = 1;
  int32_t newestVersion = 1;
};

// False when the file cannot be read as settings.
bool ReadBuildSettings(const std::string& settingsFile, BuildSettings* settings);

// Whether the application's name can name the built files: not empty, no folder in it, no control
// character, not hidden, short enough for a file name with " Client.rsr" and more.
bool IsBuildApplicationName(const std::string& name);

constexpr int16_t kBuildSettingsUnreadable = 70;
constexpr int16_t kBuildApplicationNameInvalid = 33;
// 0, 70 when the settings file cannot be read, 33 when its name cannot name the client's files, or
// the file system's error (-43 without the folder).
int16_t CustomiseBuiltClient(const std::string& settingsFile, const std::string& clientFolder, const char* icon);
