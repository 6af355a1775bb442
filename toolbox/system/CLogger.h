// CLogger: the program's door to the system's event log. It binds the three reporting calls of
// "advapi32.dll" by name when it is made, so that a system without them leaves the logger in place
// but not ready, and every report is then ignored. One logger is made at application start-up
// (CreateEventLogger, EventLog.h) and deleted at quit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/host/HostEventLog.h"
#include "platform/host/HostLibraries.h"
#include "toolbox/values/VObject.h"

// An insertion text of a report: a number, written in decimal, or a length-prefixed text in the
// Macintosh character set.
struct EventLogItem {
  EventLogItem(int32_t value) : number(value) {}
  EventLogItem(const unsigned char* pascalText) : text(pascalText) {}
  int32_t number = 0;
  const unsigned char* text = nullptr;
};

// The bytes of a length-prefixed text, unconverted.
std::string PStringBytes(const unsigned char* pascalText);

class CLogger : public VObject {
 public:
  CLogger();  // binds the calls; no source
  explicit CLogger(const unsigned char* sourceName);  // binds, then registers the source
  ~CLogger() override;
  CLogger(const CLogger&) = delete;
  CLogger& operator=(const CLogger&) = delete;

  bool IsReady() const { return fReady != 0; }
  bool HasSource() const { return fSource != nullptr; }
  // 0, or -1 when the logger is not ready or the system refuses the source.
  int16_t RegisterSource(const unsigned char* sourceName);
  void DeregisterSource();
  // 0 when reported; -1 when the logger is not ready or has no source.
  int16_t Report(uint16_t eventType, uint32_t eventId, uint32_t rawDataSize, const void* rawData,
                 std::initializer_list<EventLogItem> items);

 private:
  using ReportEventProc = decltype(&ReportEventA);
  using RegisterEventSourceProc = decltype(&RegisterEventSourceA);
  using DeregisterEventSourceProc = decltype(&DeregisterEventSource);

  HMODULE fLibrary = nullptr;
  HANDLE fSource = nullptr;
  int32_t fReady = 0;
  ReportEventProc fReportEvent = nullptr;
  RegisterEventSourceProc fRegisterEventSource = nullptr;
  DeregisterEventSourceProc fDeregisterEventSource = nullptr;
};
