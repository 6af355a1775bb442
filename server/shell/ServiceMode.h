// ServiceMode: the server run as a per-user service of the system's service manager, serving one
// database. The server's menu installs the open database as a service (a unit that starts this
// program with "-s" and the structure's path), removes it, or removes every inactive service of
// this kind. Started that way, the manager's stop request (SIGTERM) is posted into a one-slot
// mailbox that the server window takes at its next event fetch: a stop quits after a minute's grace
// for the connected clients, any other stop signal quits at once. The states reported back are
// starting, serving (once the database is open and its port listens), stopping and stopped.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbFiles.h"

enum : int16_t {  // the program's numbering of the states reported
  kServiceRunning = 0,
  kServiceStopped = 1,
  kServiceStartPending = 2,
  kServiceStopPending = 3,
  kServicePaused = 4,
};

enum : int32_t {  // the requests of the mailbox
  kServiceRequestStarted = 1,
  kServiceRequestStop = 2,
  kServiceRequestPause = 3,
  kServiceRequestContinue = 4,
  kServiceRequestInterrogate = 5,
  kServiceRequestShutDown = 6,
};

enum : uint8_t {  // installedState
  kInstalledNotKnown = 0,
  kInstalledYes = 1,
  kInstalledNo = 2,
};

// An installation of a second database by the same program while the first one's service runs.
constexpr int kServiceOfThisProgramRuns = -2;

constexpr char kServiceNamePrefix[] = "Q9S-";

struct ServiceModeState {
  bool serviceSwitch = false;       // "-s" was on the command line
  std::string switchStructure;      // the structure named after it
  bool runningAsService = false;
  bool serviceInteractive = false;  // the service has a desktop to show dialogs on
  std::string serviceName;          // the unit the manager started
  int16_t lastReportedState = kServiceStartPending;
  uint8_t installedState = kInstalledNotKnown;
  // The mailbox.
  int32_t requestCode = 0;
  int16_t stateToReport = kServiceStartPending;
  int32_t resultCode = 0;
  bool requestPending = false;
};

extern ServiceModeState& gServiceMode;  // a member of the server shell's state record

// The unit name of a structure: the prefix, the path with every "/" made "..", the accented
// letters of Latin-1 as ':', a mark and their base letter, every other byte a unit name cannot hold
// as "\xNN", and ".service". Empty when the path's length plus its number of "/" reaches 251, the
// name does not fit in 255 bytes, or the path holds a control character.
std::string MakeServiceName(const std::string& structurePath);
// "Q9 Server: " and the path up to its last ".", every "/" made ".."; empty on the same limits.
std::string MakeServiceDisplayName(const std::string& structurePath);
// The unit's command line: the program, " -s " and the structure, each quoted for the manager.
std::string MakeServiceCommandLine(const std::string& programPath, const std::string& structurePath);
// The program of a unit's command line (as MakeServiceCommandLine writes it).
std::string ExtractProgramPath(const std::string& commandLine);

// At start-up: service mode when "-s" was given, a unit of this kind is installed and the service
// manager started the program. Answers 0.
int StartServiceMode(const std::string& structurePath);
// The service's registration once in service mode: the stop signals posted into the mailbox, the
// start reported through it.
void ServiceMainEntry(const std::string& structurePath);
// A stop signal of the manager: SIGTERM asks a stop, any other signal a shut-down.
void ServiceControlHandler(int signalNumber);
// False while another request is pending (one at a time); an interrogation is answered at once
// from the last state reported.
bool PostServiceRequest(int32_t request);
// At every event fetch of the server window: a pending request answered.
void PollServiceRequest();
// The state told to the service manager; never back from serving to starting.
void ReportServiceState(int32_t resultCode, int16_t state);
// The server serves: always answers false.
bool ReportServiceRunning();
// At quit: stopped reported.
void EndServiceMode();
bool IsRunningAsService();
bool CanShowServiceDialogs();

bool IsDatabaseInstalledAsService(const TbFileSpec& structure);
// 0, kServiceOfThisProgramRuns, -1 without a service name or program path, or an errno value.
int InstallDatabaseServiceResult(const TbFileSpec& structure);
bool InstallDatabaseAsService(const TbFileSpec& structure);
// Whether a user service reads the data folder this server uses: the service manager starts it
// with the user's home and none of this session's own XDG_DATA_HOME, so a folder moved by that
// variable is not the one the service will find its databases and settings in.
bool ServiceReadsDataFolderInUse();
bool UninstallDatabaseService(const TbFileSpec& structure);
bool RemoveInactiveServerServices();

// The server's own readiness and stop notices (also when the system unit of the project runs it).
void NotifyServiceReady(uint16_t port);
void NotifyServiceStopping();
