#include "services/web/WebLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/dataentry/WebValues.h"
#include "services/web/WebSettings.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"

namespace {

constexpr size_t kFlushBytes = 2047;
constexpr size_t kMostRequestLine = 255;
constexpr char kLogName[] = "Web log.txt";


WebLogState& Log() { return CurrentWebState().log; }

long ZoneHours() { return LocalTimeOffset() / 3600; }

}  // namespace

std::string WebLogPath() { return GetDefaultFolder() + "/" + kLogName; }

void OpenWebLog(bool on) {
  if (!on || Log().fd >= 0) return;
  Log().fd = open(WebLogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Log().buffer.clear();
}

void BeginLogEntry(WebLogEntry& entry, uint32_t client, const std::string& head) {
  entry = WebLogEntry{};
  entry.valid = true;
  entry.client = client;
  entry.when = time(nullptr);
  entry.requestLine = head.substr(0, std::min(head.find_first_of("\r\n"), kMostRequestLine));
}

void EndLogEntry(WebLogEntry& entry, int32_t status, int64_t size, const std::string& user) {
  if (!entry.valid) return;
  entry.status = status;
  entry.size = size;
  entry.user = user;
  for (char& c : entry.user)
    if (c == ' ' || c == '\r' || c == '\n') c = '_';
}

std::string FormatLogLine(const WebLogEntry& e, long zoneHours) {
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  tm t{};
  localtime_r(&e.when, &t);
  char date[64];
  std::snprintf(date, sizeof date, "[%02d/%s/%04d:%02d:%02d:%02d %c%02ld00]", t.tm_mday, kMonths[t.tm_mon % 12],
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, zoneHours >= 0 ? '+' : '-',
                zoneHours >= 0 ? zoneHours : -zoneHours);
  std::string requestLine = e.requestLine;
  for (char& c : requestLine)
    if (c == '"' || static_cast<unsigned char>(c) < 32) c = '_';
  return FormatIPv4(e.client) + " - " + (e.user.empty() ? "-" : e.user) + " " + date + " \"" + requestLine + "\" " +
         std::to_string(e.status) + " " + std::to_string(e.size);
}

void WriteLogEntry(const WebLogEntry& entry) {
  if (Log().fd < 0 || !entry.valid) return;
  FlushWebLog(false);
  Log().buffer += FormatLogLine(entry, ZoneHours()) + "\n";
}

void FlushWebLog(bool force) {
  WebLogState& log = Log();
  if (log.fd < 0 || log.buffer.empty() || (!force && log.buffer.size() <= kFlushBytes)) return;
  size_t at = 0;
  while (at < log.buffer.size()) {
    const ssize_t n = write(log.fd, log.buffer.data() + at, log.buffer.size() - at);
    if (n <= 0) break;
    at += size_t(n);
  }
  log.buffer.clear();
}

void CloseWebLog() {
  if (Log().fd < 0) return;
  FlushWebLog(true);
  close(Log().fd);
  Log().fd = -1;
}
