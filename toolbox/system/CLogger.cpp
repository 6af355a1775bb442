// CLogger: the insertion items are typed, a number or a text: a number of any size is written in
// decimal, and a text is never taken for a number. Texts go to the event log in the ANSI code page:
// a carriage return becomes CR LF and the Macintosh ellipsis three periods, as the Windows event
// viewer shows them; the host's log then escapes the line ends it cannot keep.
#include "toolbox/system/CLogger.h"

#include <cstdio>
#include <string>
#include <vector>

#include "toolbox/system/VIntlMgr.h"

namespace {

constexpr uint8_t kMacEllipsis = 0xC9;

std::string AnsiText(const unsigned char* text) {
  std::string out;
  for (int i = 1; i <= text[0]; ++i) {
    const uint8_t c = text[i];
    if (c == '\r') {
      out += "\r\n";
    } else if (c == kMacEllipsis) {
      out += "...";
    } else {
      const uint8_t* source = &c;
      uint8_t converted[8];
      uint8_t* destination = converted;
      MacToAnsi(&source, &destination, converted + sizeof converted, 1);
      out.append(reinterpret_cast<const char*>(converted), size_t(destination - converted));
    }
  }
  return out;
}

std::string ItemText(const EventLogItem& item) {
  return item.text ? AnsiText(item.text) : std::to_string(item.number);
}

}  // namespace

std::string PStringBytes(const unsigned char* pascalText) {
  return std::string(reinterpret_cast<const char*>(pascalText + 1), pascalText[0]);
}

CLogger::CLogger() {
  fLibrary = LoadLibraryA("advapi32.dll");
  if (!fLibrary) return;
  fReportEvent = reinterpret_cast<ReportEventProc>(GetProcAddress(fLibrary, "ReportEventA"));
  fRegisterEventSource = reinterpret_cast<RegisterEventSourceProc>(GetProcAddress(fLibrary, "RegisterEventSourceA"));
  fDeregisterEventSource =
      reinterpret_cast<DeregisterEventSourceProc>(GetProcAddress(fLibrary, "DeregisterEventSource"));
  fReady = fReportEvent && fRegisterEventSource && fDeregisterEventSource;
}

CLogger::CLogger(const unsigned char* sourceName) : CLogger() {
  if (fReady && RegisterSource(sourceName) != 0) fReady = 0;
}

CLogger::~CLogger() {
  DeregisterSource();
  if (fLibrary) FreeLibrary(fLibrary);
}

int16_t CLogger::RegisterSource(const unsigned char* sourceName) {
  if (!fReady || !sourceName) return -1;
  DeregisterSource();
  fSource = fRegisterEventSource(nullptr, PStringBytes(sourceName).c_str());
  return fSource ? 0 : -1;
}

void CLogger::DeregisterSource() {
  if (!fReady || !fSource) return;
  fDeregisterEventSource(fSource);
  fSource = nullptr;
}

int16_t CLogger::Report(uint16_t eventType, uint32_t eventId, uint32_t rawDataSize, const void* rawData,
                        std::initializer_list<EventLogItem> items) {
  if (!fReady || !fSource) return -1;
  std::vector<std::string> texts;
  for (const EventLogItem& item : items) texts.push_back(ItemText(item));
  std::vector<const char*> strings;
  for (const std::string& text : texts) strings.push_back(text.c_str());
  fReportEvent(fSource, eventType, 0, eventId, nullptr, uint16_t(strings.size()), rawDataSize, strings.data(),
               const_cast<void*>(rawData));
  return 0;
}
