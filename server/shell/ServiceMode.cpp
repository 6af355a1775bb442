#include "server/shell/ServiceMode.h"
#include "server/shell/ServerShellState.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>

#include "platform/host/HostProgramFolder.h"
#include "platform/host/HostServiceManager.h"
#include "platform/host/HostStopSignals.h"
#include "app/shell/ApplicationFolders.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/ServerLog.h"
#include "server/shell/ServerWindowProcess.h"

ServiceModeState& gServiceMode = TheServerShellState().serviceMode;

namespace {

constexpr size_t kPathLimit = 251;      // the path's length plus its number of "/" stays below it
constexpr size_t kMostUnitName = 255;   // a file name's limit
constexpr int16_t kStopGraceMinutes = 1;

struct Accent {
  uint8_t latin1;
  char mark;
  char base;
};
constexpr Accent kAccents[] = {
    {0xE0, '`', 'a'}, {0xE2, '@', 'a'}, {0xE4, '#', 'a'}, {0xE9, '\'', 'e'}, {0xE8, '`', 'e'},
    {0xEA, '@', 'e'}, {0xEB, '#', 'e'}, {0xEE, '@', 'i'}, {0xEF, '#', 'i'}, {0xF4, '@', 'o'},
    {0xF6, '#', 'o'}, {0xF9, '`', 'u'}, {0xFB, '@', 'u'}, {0xFC, '#', 'u'}, {0xE7, '#', 'c'},
};

bool WithinLimits(const std::string& path) {
  size_t slashes = 0;
  for (char c : path) {
    if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) return false;
    if (c == '/') ++slashes;
  }
  return !path.empty() && path.size() + slashes < kPathLimit;
}

// The Latin-1 code of the UTF-8 letter at `at` (two bytes, U+00C0 to U+00FF), else 0.
uint8_t Latin1LetterAt(const std::string& text, size_t at) {
  if (at + 1 >= text.size() || uint8_t(text[at]) != 0xC3) return 0;
  const uint8_t next = uint8_t(text[at + 1]);
  return next >= 0x80 && next <= 0xBF ? uint8_t(next + 0x40) : 0;
}

bool UnitNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '_' ||
         c == '.' || c == '-';
}

void AppendEscaped(std::string* out, char c) {
  if (UnitNameCharacter(c)) {
    *out += c;
    return;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(uint8_t(c)));
  *out += hex;
}

// Inside double quotes the manager takes C escapes, "%" specifiers and "$" variables.
std::string QuotedForManager(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '%') out += '%';
    if (c == '$') out += '$';
    out += c;
  }
  return out + "\"";
}

// The first word of a command line, quoted as QuotedForManager writes it, or up to a blank.
std::string FirstWord(const std::string& line, size_t* end) {
  std::string word;
  size_t at = 0;
  if (!line.empty() && line[0] == '"') {
    for (at = 1; at < line.size() && line[at] != '"'; ++at) {
      if (line[at] == '\\' && at + 1 < line.size()) ++at;
      else if ((line[at] == '%' || line[at] == '$') && at + 1 < line.size() && line[at + 1] == line[at]) ++at;
      word += line[at];
    }
    *end = at < line.size() ? at + 1 : at;
    return word;
  }
  at = line.find(' ');
  *end = at == std::string::npos ? line.size() : at;
  return line.substr(0, *end);
}

std::string UnitCommandLine(const std::string& unitText) {
  size_t at = 0;
  while (at < unitText.size()) {
    size_t end = unitText.find('\n', at);
    if (end == std::string::npos) end = unitText.size();
    if (unitText.compare(at, 10, "ExecStart=") == 0) return unitText.substr(at + 10, end - at - 10);
    at = end + 1;
  }
  return {};
}

std::string UnitText(const std::string& displayName, const std::string& commandLine) {
  std::string description;
  for (char c : displayName) {
    if (c == '%') description += '%';
    description += c;
  }
  return "# A database of Q9Server served as a user service; the server's File menu removes it.\n"
         "# Start it with: systemctl --user start <this file's name>\n"
         "[Unit]\n"
         "Description=" + description + "\n"
         "\n"
         "[Service]\n"
         "Type=notify\n"
         "NotifyAccess=main\n"
         "ExecStart=" + commandLine + "\n"
         "KillSignal=SIGTERM\n"
         // The stop gives the clients a minute before the cache is written and the database closed.
         "TimeoutStopSec=180\n";
}

void AnswerPendingRequest() {
  const int32_t request = gServiceMode.requestCode;
  int16_t state = gServiceMode.stateToReport;
  switch (request) {
    case kServiceRequestStarted:
      state = kServiceStartPending;
      break;
    case kServiceRequestStop:
      RequestServerQuit(kStopGraceMinutes);
      state = kServiceStopPending;
      break;
    case kServiceRequestShutDown:
      RequestServerQuit(0);
      state = kServiceStopPending;
      break;
    default:  // pause and continue keep the state
      break;
  }
  gServiceMode.stateToReport = state;
  gServiceMode.requestPending = false;
  // No control thread waits here: the answer goes to the manager at once.
  ReportServiceState(gServiceMode.resultCode, state);
}

}  // namespace

std::string MakeServiceName(const std::string& structurePath) {
  if (!WithinLimits(structurePath)) return {};
  std::string name = kServiceNamePrefix;
  for (size_t at = 0; at < structurePath.size(); ++at) {
    const char c = structurePath[at];
    if (c == '/') {
      name += "..";
      continue;
    }
    const uint8_t letter = Latin1LetterAt(structurePath, at);
    const Accent* accent = nullptr;
    for (const Accent& a : kAccents)
      if (letter && a.latin1 == letter) accent = &a;
    if (accent) {
      name += ':';
      AppendEscaped(&name, accent->mark);
      name += accent->base;
      ++at;
      continue;
    }
    AppendEscaped(&name, c);
  }
  name += ".service";
  return name.size() <= kMostUnitName ? name : std::string();
}

std::string MakeServiceDisplayName(const std::string& structurePath) {
  if (!WithinLimits(structurePath)) return {};
  const size_t dot = structurePath.rfind('.');
  std::string name = "Q9 Server: ";
  for (char c : structurePath.substr(0, dot)) {
    if (c == '/') name += "..";
    else name += c;
  }
  return name;
}

std::string MakeServiceCommandLine(const std::string& programPath, const std::string& structurePath) {
  return QuotedForManager(programPath) + " -s " + QuotedForManager(structurePath);
}

std::string ExtractProgramPath(const std::string& commandLine) {
  size_t end = 0;
  return FirstWord(commandLine, &end);
}

int StartServiceMode(const std::string& structurePath) {
  gServiceMode.serviceName.clear();
  gServiceMode.runningAsService = false;
  // Without any installed service of this kind, or when no service manager started the program,
  // the switch is ignored.
  if (!gServiceMode.serviceSwitch || HostListServiceUnits(kServiceNamePrefix).empty() ||
      !HostStartedByServiceManager())
    return 0;
  ServiceMainEntry(structurePath);
  return 0;
}

void ServiceMainEntry(const std::string& structurePath) {
  gServiceMode.serviceInteractive = CanShowDialogs();
  gServiceMode.runningAsService = true;
  gServiceMode.serviceName = MakeServiceName(structurePath);
  HostCatchStopSignals(ServiceControlHandler);
  LogServerLine("running as the service " + gServiceMode.serviceName);
  PostServiceRequest(kServiceRequestStarted);
}

void ServiceControlHandler(int signalNumber) {
  const int32_t request = signalNumber == SIGTERM ? kServiceRequestStop : kServiceRequestShutDown;
  // A second stop while the first is not taken yet quits at once.
  if (!PostServiceRequest(request)) {
    gServiceMode.requestCode = kServiceRequestShutDown;
  }
  RequestServerWindowRefresh();
}

bool PostServiceRequest(int32_t request) {
  if (gServiceMode.requestPending) return false;
  gServiceMode.resultCode = 0;
  if (request == kServiceRequestInterrogate) {
    gServiceMode.stateToReport = gServiceMode.lastReportedState;
    gServiceMode.requestCode = request;
    return true;
  }
  gServiceMode.requestCode = request;
  gServiceMode.requestPending = true;
  return true;
}

void PollServiceRequest() {
  if (gServiceMode.requestPending) AnswerPendingRequest();
}

void ReportServiceState(int32_t resultCode, int16_t state) {
  if (!gServiceMode.runningAsService) return;
  if (state == kServiceStartPending && gServiceMode.lastReportedState == kServiceRunning) return;
  gServiceMode.lastReportedState = state;
  std::string notice;
  switch (state) {
    case kServiceRunning: notice = "READY=1\nSTATUS=serving"; break;
    case kServiceStopped: notice = "STATUS=stopped"; break;
    case kServiceStartPending: notice = "STATUS=starting"; break;
    case kServiceStopPending: notice = "STOPPING=1\nSTATUS=stopping"; break;
    default: notice = "STATUS=paused"; break;
  }
  if (resultCode) notice += "\nERRNO=" + std::to_string(resultCode);
  HostNotifyServiceManager(notice);
}

bool ReportServiceRunning() {
  if (gServiceMode.runningAsService) gServiceMode.lastReportedState = kServiceRunning;
  gServiceMode.installedState = kInstalledNotKnown;
  return false;
}

void EndServiceMode() {
  if (gServiceMode.runningAsService) ReportServiceState(0, kServiceStopped);
}

bool IsRunningAsService() { return gServiceMode.runningAsService; }

bool CanShowServiceDialogs() { return gServiceMode.runningAsService ? gServiceMode.serviceInteractive : true; }

bool IsDatabaseInstalledAsService(const TbFileSpec& structure) {
  if (gServiceMode.runningAsService) return true;
  if (gServiceMode.installedState != kInstalledNotKnown) return gServiceMode.installedState == kInstalledYes;
  const std::string name = MakeServiceName(NativePathOf(structure));
  if (name.empty()) return false;
  std::string text;
  gServiceMode.installedState = HostReadServiceUnit(name, &text) ? kInstalledYes : kInstalledNo;
  return gServiceMode.installedState == kInstalledYes;
}

int InstallDatabaseServiceResult(const TbFileSpec& structure) {
  if (gServiceMode.runningAsService) return 0;
  const std::string path = NativePathOf(structure);
  const std::string name = MakeServiceName(path);
  const std::string display = MakeServiceDisplayName(path);
  const std::string program = HostGetProgramFile();
  if (name.empty() || display.empty() || program.empty()) return -1;
  // One database per program file: its other services are replaced, unless one runs.
  for (const std::string& unit : HostListServiceUnits(kServiceNamePrefix)) {
    std::string text;
    if (!HostReadServiceUnit(unit, &text) || ExtractProgramPath(UnitCommandLine(text)) != program) continue;
    if (HostServiceUnitActive(unit)) return kServiceOfThisProgramRuns;
    if (int error = HostDeleteServiceUnit(unit); error && error != ENOENT) return error;
  }
  gServiceMode.installedState = kInstalledNotKnown;
  if (int error = HostWriteServiceUnit(name, UnitText(display, MakeServiceCommandLine(program, path)))) return error;
  if (HostReloadServiceUnits() != 0) LogServerLine("the service manager did not read the units again");
  LogServerLine("installed as the user service " + name + " (systemctl --user start " + name + ")");
  return 0;
}

bool ServiceReadsDataFolderInUse() {
  const std::string serviceFolder = HomeDataFolderPath();
  return serviceFolder.empty() || serviceFolder == DataFolderPath();
}

bool InstallDatabaseAsService(const TbFileSpec& structure) { return InstallDatabaseServiceResult(structure) == 0; }

bool UninstallDatabaseService(const TbFileSpec& structure) {
  if (gServiceMode.runningAsService) return false;
  const std::string name = MakeServiceName(NativePathOf(structure));
  if (name.empty()) return false;
  gServiceMode.installedState = kInstalledNotKnown;
  const int error = HostDeleteServiceUnit(name);
  if (error && error != ENOENT) return false;
  HostReloadServiceUnits();
  return true;
}

bool RemoveInactiveServerServices() {
  if (HostServiceUnitFolder().empty()) return false;
  bool removed = false;
  for (const std::string& unit : HostListServiceUnits(kServiceNamePrefix))
    if (!HostServiceUnitActive(unit) && HostDeleteServiceUnit(unit) == 0) removed = true;
  gServiceMode.installedState = kInstalledNotKnown;
  if (removed) HostReloadServiceUnits();
  return true;
}

void NotifyServiceReady(uint16_t port) {
  ReportServiceRunning();
  HostNotifyServiceManager("READY=1\nSTATUS=serving on port " + std::to_string(port));
}

void NotifyServiceStopping() {
  if (gServiceMode.runningAsService) {
    if (gServiceMode.lastReportedState == kServiceStopPending) return;  // the stop request said so already
    gServiceMode.lastReportedState = kServiceStopPending;
  }
  HostNotifyServiceManager("STOPPING=1\nSTATUS=stopping");
}
