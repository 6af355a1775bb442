// HostEventLog: the Windows event log's reporting calls, in Linux form. A report goes to syslog
// (one datagram to the system's log socket, /dev/log unless set otherwise) and, as one line, to the
// event log file in the Windows folder ("EventLog.txt"); either may be missing, the other still
// receives it. The texts arrive in code page 1252 and leave in UTF-8, control characters escaped,
// so that no text can begin a line of its own. The calls are reached by name through the loader's
// "advapi32.dll", as the programs bind them.
#pragma once

#include <cstdint>
#include <string>

struct HostEventSource;
using HANDLE = void*;

enum : uint16_t {
  EVENTLOG_SUCCESS = 0,
  EVENTLOG_ERROR_TYPE = 1,
  EVENTLOG_WARNING_TYPE = 2,
  EVENTLOG_INFORMATION_TYPE = 4,
};

// server must be null (the local computer); null when the source cannot be registered.
HANDLE RegisterEventSourceA(const char* server, const char* sourceName);
bool DeregisterEventSource(HANDLE source);
bool ReportEventA(HANDLE source, uint16_t type, uint16_t category, uint32_t eventId, void* userSid,
                  uint16_t stringCount, uint32_t dataSize, const char** strings, void* rawData);

// Where reports go: the syslog socket and the file; an empty path turns that output off. The
// defaults come back with the host's state reset.
void HostSetEventLogOutputs(const std::string& syslogSocket, const std::string& file);
std::string HostEventLogFile();  // the file reports go to now
