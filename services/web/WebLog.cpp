#include "services/web/WebLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string_view>

#include "app/dataentry/WebValues.h"
#include "services/web/WebSettings.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr size_t kFlushBytes = 2047;
constexpr size_t kMostRequestLine = 255;
constexpr int16_t kWebTextsList = 401, kLogNameItem = 5;
constexpr char kDefaultLogName[] = "Web log.txt";
constexpr size_t kTailPiece = 4096;


WebLogState& Log() { return CurrentWebState().log; }

long ZoneHours() { return LocalTimeOffset() / 3600; }

// The length of the file up to the end of its last whole line.
off_t WholeLinesLength(int fd, off_t size) {
  char piece[kTailPiece];
  off_t end = size;
  while (end > 0) {
    const off_t from = end > off_t(sizeof piece) ? end - off_t(sizeof piece) : 0;
    const ssize_t n = pread(fd, piece, size_t(end - from), from);
    if (n != ssize_t(end - from)) return size;  // unreadable: left as it is
    for (ssize_t i = n; i > 0; --i)
      if (piece[i - 1] == '\n') return from + i;
    end = from;
  }
  return 0;
}

// A line that a killed server or a full disk left unfinished goes, so that the log holds whole lines
// only and the next line starts at the beginning of one; false when it could not go.
bool DropUnfinishedLine(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size == 0) return true;
  const off_t whole = WholeLinesLength(fd, st.st_size);
  return whole == st.st_size || ftruncate(fd, whole) == 0;
}

}  // namespace

std::string WebLogPath() {
  unsigned char name[256] = {0};
  GetIndexedString(name, kWebTextsList, kLogNameItem);
  const std::string given(reinterpret_cast<const char*>(name + 1), name[0]);
  // The name is the program's own text, but it must stay a name within the database's folder.
  const bool usable = !given.empty() && given.find('/') == std::string::npos && given != "." && given != "..";
  return GetDefaultFolder() + "/" + (usable ? given : std::string(kDefaultLogName));
}

void OpenWebLog(bool on) {
  if (!on || Log().fd >= 0) return;
  Log().fd = open(WebLogPath().c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (Log().fd >= 0) DropUnfinishedLine(Log().fd);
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

namespace {

// "[day/Mon/year:hh:mm:ss +zz00]" of that second in its zone, kept for the lines of the same second.
const std::string& LogDate(time_t when, long zoneHours) {
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  WebLogState& log = Log();
  if (log.stampSecond == when && log.stampZone == zoneHours && !log.stamp.empty()) return log.stamp;
  tm t{};
  localtime_r(&when, &t);
  char date[96];
  std::snprintf(date, sizeof date, "[%02d/%s/%d:%02d:%02d:%02d %c%02ld00]", t.tm_mday, kMonths[t.tm_mon % 12],
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, zoneHours >= 0 ? '+' : '-',
                zoneHours >= 0 ? zoneHours : -zoneHours);
  log.stampSecond = when;
  log.stampZone = zoneHours;
  log.stamp = date;
  return log.stamp;
}

}  // namespace

namespace {

// The line is put together at the end of the text it goes into: a busy server writes one a request.
void AppendLogLine(std::string& out, const WebLogEntry& e, long zoneHours) {
  out += FormatIPv4(e.client);
  out += " - ";
  out += e.user.empty() ? std::string_view("-") : std::string_view(e.user);
  out += ' ';
  out += LogDate(e.when, zoneHours);
  out += " \"";
  // The request line is the peer's: a quote or a line end in it would forge a line of its own.
  const size_t lineAt = out.size();
  out += e.requestLine;
  for (size_t i = lineAt; i < out.size(); ++i)
    if (out[i] == '"' || static_cast<unsigned char>(out[i]) < 32) out[i] = '_';
  out += "\" ";
  char number[24];
  out.append(number, size_t(std::to_chars(number, number + sizeof number, e.status).ptr - number));
  out += ' ';
  out.append(number, size_t(std::to_chars(number, number + sizeof number, e.size).ptr - number));
}

}  // namespace

std::string FormatLogLine(const WebLogEntry& e, long zoneHours) {
  std::string line;
  AppendLogLine(line, e, zoneHours);
  return line;
}

void WriteLogEntry(const WebLogEntry& entry) {
  if (Log().fd < 0 || !entry.valid) return;
  FlushWebLog(false);
  // The zone is the clock's own at that second: the same for the lines of the second.
  const long zone = Log().stampSecond == entry.when ? Log().stampZone : ZoneHours();
  AppendLogLine(Log().buffer, entry, zone);
  Log().buffer += '\n';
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
  // The buffer holds whole lines: a write cut short (a full disk) leaves a piece of one, which goes;
  // the lines that did not fit are lost, not kept to grow without bound.
  if (at < log.buffer.size()) DropUnfinishedLine(log.fd);
  log.buffer.clear();
}

void CloseWebLog() {
  if (Log().fd < 0) return;
  FlushWebLog(true);
  close(Log().fd);
  Log().fd = -1;
}
