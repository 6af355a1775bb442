// HostServiceManager: the system's service manager in Linux form, for a program that installs
// itself as a per-user service: unit files in the user's unit folder, written owner-only and
// atomically, and the manager's control program (systemctl --user) run with an argument vector,
// never through a shell. Two settings move both, for installations and tests that must not touch
// the user's own manager: Q9_SERVICE_UNIT_FOLDER names the unit folder, Q9_SYSTEMCTL the control
// program.
#pragma once

#include <string>
#include <vector>

// The folder the unit files go to, ending in '/': the setting, else $XDG_CONFIG_HOME/systemd/user/,
// else ~/.config/systemd/user/; empty when none can be named.
std::string HostServiceUnitFolder();

// The control program: the setting, else "systemctl" looked up in PATH.
std::string HostServiceControlProgram();

// Runs the control program with "--user" and the arguments, waiting at most timeoutMilliseconds
// for its end. Answers its exit status (0 success), or -1 when it cannot be started or is too long.
int HostRunServiceControl(const std::vector<std::string>& arguments, int timeoutMilliseconds = 30000);

// The unit file made or replaced whole, mode 0600, surviving a kill at any moment (a temporary file
// synced, then renamed over the old one, then the folder synced); the folder is made when missing.
// 0 or an errno value.
int HostWriteServiceUnit(const std::string& unitName, const std::string& text);
// The unit's text; false when there is no such file or it is over 64 KB (no unit of ours is).
bool HostReadServiceUnit(const std::string& unitName, std::string* text);
// 0, ENOENT when there is none, or another errno value.
int HostDeleteServiceUnit(const std::string& unitName);
// The names of the unit files in the folder that begin with prefix.
std::vector<std::string> HostListServiceUnits(const std::string& prefix);

// True when the manager says the unit is active (running, starting or stopping).
bool HostServiceUnitActive(const std::string& unitName);
// The manager reads the unit files again.
int HostReloadServiceUnits();

// True when this program was started by a service manager (it gave the program its notify socket
// or its invocation id).
bool HostStartedByServiceManager();
// A state notice to the service manager that started the program ("READY=1", "STOPPING=1",
// "STATUS=..."); nothing when none did.
void HostNotifyServiceManager(const std::string& state);
