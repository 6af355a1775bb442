// DebugLogFile: the debug log switched on for one test, its file in a temporary folder that stands
// for the program's local folder, and the lines written after its start-up line read back. The
// log, the open-database flag and the folder services are put back at the end.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/TempFolder.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/DebugLog.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/VDebugLogger.h"

class DebugLogFile {
 public:
  explicit DebugLogFile(int32_t level) {
    Folder() = fFolder.Path();
    fSaved = Installed<ApplicationFileServices>();
    InstallHook<ApplicationFileServices>({
        .getApplicationFolder = LocalFolder,
        .swapApplicationResource = fSaved.swapApplicationResource,
    });
    ResetSystemState();
    DatabaseOpenFlag = 1;
    SetDebugLogLevel(level);
  }
  ~DebugLogFile() {
    CloseDebugLog();
    ResetSystemState();
    InstallHook<ApplicationFileServices>(fSaved);
  }
  DebugLogFile(const DebugLogFile&) = delete;
  DebugLogFile& operator=(const DebugLogFile&) = delete;

  // The log after its start-up line (and the level's line).
  std::string Lines() const {
    std::ifstream file(fFolder / "Q9DebugLog.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string log = text.str();
    const size_t start = log.find("Log level");
    return start == std::string::npos ? std::string() : log.substr(log.find('\n', start) + 1);
  }
  // How often the text occurs in the lines.
  int Count(const std::string& text) const {
    const std::string lines = Lines();
    int n = 0;
    for (size_t at = lines.find(text); at != std::string::npos; at = lines.find(text, at + 1)) ++n;
    return n;
  }

 private:
  static std::string& Folder() {
    static std::string folder;
    return folder;
  }
  static VPath* LocalFolder(int16_t kind, int16_t) {
    return kind == 3 ? new VFolder((Folder() + "/").c_str(), kCharSetUtf8) : nullptr;
  }

  TempFolder fFolder;
  ApplicationFileServices fSaved{};
};
