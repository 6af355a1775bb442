// EventLog: the registration writes the source's entry under the event log's key of the registry.
// The Windows build also entered the program among the exceptions of a mouse driver's settings, a
// key that has nothing to do with the event log; that step is left out.
#include "toolbox/system/EventLog.h"

#include <cstring>
#include <string>

#include "platform/host/HostLibraries.h"
#include "platform/host/HostRegistry.h"

namespace {

constexpr const char* kEventLogKey = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application";
constexpr uint32_t kAllEventTypes = 7;  // error, warning and information

// The source name with its extension replaced by "dll", in the system's library folder.
std::string DefaultMessageFile(const std::string& source) {
  std::string name = source;
  size_t dot = name.rfind('.');
  name = dot == std::string::npos ? name + ".dll" : name.substr(0, dot + 1) + "dll";
  return HostSystemLibraryFolder() + name;
}

bool SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueExA(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const uint8_t*>(text.c_str()),
                        uint32_t(text.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace

uint16_t EventTypeOfCode(uint32_t code) {
  switch (code >> 30) {
    case 1: return EVENTLOG_INFORMATION_TYPE;
    case 2: return EVENTLOG_WARNING_TYPE;
    case 3: return EVENTLOG_ERROR_TYPE;
    default: return EVENTLOG_SUCCESS;
  }
}

int16_t RegisterEventLogSource(const unsigned char* sourceName, const unsigned char* messageFile) {
  HKEY log;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEventLogKey, 0, KEY_READ, &log) != ERROR_SUCCESS) return -1;
  RegCloseKey(log);
  const std::string source = PStringBytes(sourceName);
  const std::string path = std::string(kEventLogKey) + "\\" + source;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS &&
      RegCreateKeyA(HKEY_LOCAL_MACHINE, path.c_str(), &key) != ERROR_SUCCESS) {
    return -1;
  }
  bool written;
  if (messageFile) {
    written = SetText(key, "EventMessageFile", PStringBytes(messageFile));
  } else {
    const uint32_t types = kAllEventTypes;
    written = SetText(key, "EventMessageFile", DefaultMessageFile(source)) &&
              RegSetValueExA(key, "TypesSupported", 0, REG_DWORD, reinterpret_cast<const uint8_t*>(&types), 4) ==
                  ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return written ? 0 : -1;
}

int16_t CreateEventLogger(const unsigned char* sourceName, const unsigned char* messageFile) {
  DisposeEventLogger();
  gEventLogger = new CLogger;
  RegisterEventLogSource(sourceName, messageFile);
  return gEventLogger->RegisterSource(sourceName);
}

void DisposeEventLogger() {
  delete gEventLogger;
  gEventLogger = nullptr;
}

void LogSystemEvent(uint32_t code, std::initializer_list<EventLogItem> items) {
  if (!gEventLogger) return;
  gEventLogger->Report(EventTypeOfCode(code), code, 0, nullptr, items);
}
