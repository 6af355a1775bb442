// ApplicationBuilder: Design > Build Application...: a sealed client built from a build settings
// file (the "/BuildInfo/" keys). Beside the settings file, in the folder "<settings name> Build",
// it makes "<application> Client": a copy of the client program with its extensions folder, its
// companion resource file and "Q9 Extensions/SealedServer.xml" naming the server, customised as an
// upgraded client is; and "Build Log.xml", what the build did or why it was refused. The client is
// put together under a passing name and takes its own only when complete, so a build stopped midway
// or refused leaves no half client and keeps a previous one.
#pragma once

#include <cstdint>
#include <string>

struct BuildOutcome {
  int16_t error = 0;          // 0, or the build error code
  std::string buildFolder;    // where the client and the log go
  std::string clientFolder;   // the built client, once built
  std::string logPath;        // empty when no log could be written
  std::string message;        // what the user is told
};

// The client program `clientProgram` (with the "Q9 Extensions" folder beside it) built with the
// settings; a settings file that is missing, damaged or names no usable application is refused.
BuildOutcome BuildSealedClient(const std::string& settingsFile, const std::string& clientProgram);
// The settings checked as the build reads them: 0, or the build error code and why.
int16_t CheckBuildSettingsFile(const std::string& settingsFile, std::string* why);
// Design > Build Application...: the settings file chosen in a file dialog, the running client
// program built with them, the outcome told in an alert. False when nothing was built.
bool RunBuildApplicationCommand();
