// HostEventLog: syslog receives "<priority>timestamp tag[pid]: message" (the form of the local log
// socket), sent without waiting, so that a stalled log daemon never stops the program; the file
// receives a line of tab-separated fields: local time, source, type, identifier, then each text.
#include "platform/host/HostEventLog.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host/HostFolders.h"
#include "platform/host/HostState.h"
#include "platform/host/HostText.h"

// Turns each reported event into two records, a syslog datagram and a line in a text file, and
// reports success if at least one of them was taken. A source handle holds just the name that
// labels both records; it comes from registration and stays valid until it is deregistered. The
// destinations are read from the current host state at each report, so a change of outputs also
// affects sources registered earlier.
struct HostEventSource {
  std::string name;
};

namespace {

constexpr const char* kDefaultSyslogSocket = "/dev/log";
constexpr const char* kEventLogFileName = "EventLog.txt";

HostEventLogOutputs& CurrentOutputs() { return CurrentHostState().settings.eventLog; }

std::string SyslogSocket() { return CurrentOutputs().custom ? CurrentOutputs().syslogSocket : kDefaultSyslogSocket; }

// Encodes one UTF-16 unit by itself, which is enough for code page 1252, as it has no surrogates.
// The euro sign, 0x20AC, takes the last branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char16_t unit) {
  if (unit < 0x80) {
    out += char(unit);
  } else if (unit < 0x800) {
    out += char(0xC0 | (unit >> 6));
    out += char(0x80 | (unit & 0x3F));
  } else {
    out += char(0xE0 | (unit >> 12));
    out += char(0x80 | ((unit >> 6) & 0x3F));
    out += char(0x80 | (unit & 0x3F));
  }
}

// Code page 1252 to UTF-8, every control character written as an escape.
std::string Readable(const char* text) {
  std::string out;
  // A null text reads as empty. The bytes are taken as unsigned, since a signed char above 0x7F
  // would be negative and pass for a control character.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text ? text : ""); *c; ++c) {
    if (*c == '\r') out += "\\r";
    else if (*c == '\n') out += "\\n";
    else if (*c == '\t') out += "\\t";
    else if (*c == '\\') out += "\\\\";
    else if (*c < 0x20 || *c == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", *c);
      out += hex;
    } else {
      AppendUtf8(out, HostAnsiToUnicode(*c));
    }
  }
  return out;
}

const char* TypeName(uint16_t type) {
  switch (type) {
    case EVENTLOG_ERROR_TYPE: return "error";
    case EVENTLOG_WARNING_TYPE: return "warning";
    case EVENTLOG_INFORMATION_TYPE: return "information";
    default: return "success";
  }
}

int Severity(uint16_t type) {
  switch (type) {
    case EVENTLOG_ERROR_TYPE: return LOG_ERR;
    case EVENTLOG_WARNING_TYPE: return LOG_WARNING;
    case EVENTLOG_INFORMATION_TYPE: return LOG_INFO;
    default: return LOG_NOTICE;
  }
}

// The source as a syslog tag: no blanks, at most 32 characters.
std::string Tag(const std::string& source) {
  std::string tag;
  for (char c : source) {
    if (tag.size() == 32) break;
    // A colon or bracket would end the tag early for a reader of the "tag[pid]:" form.
    tag += std::isspace(static_cast<unsigned char>(c)) || c == ':' || c == '[' ? '_' : c;
  }
  return tag.empty() ? "Q9" : tag;
}

bool SendToSyslog(const std::string& datagram) {
  const std::string path = SyslogSocket();
  // An empty path turns syslog off; the size check leaves room for the terminating null in
  // sun_path.
  if (path.empty() || path.size() >= sizeof(sockaddr_un::sun_path)) return false;
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // With MSG_DONTWAIT a full queue makes the send fail at once, and the event is then missing from
  // syslog.
  ssize_t sent = sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(fd);
  return sent == ssize_t(datagram.size());
}

bool AppendToFile(const std::string& line) {
  const std::string path = HostEventLogFile();
  if (path.empty()) return false;
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The whole line goes out in one write under O_APPEND, so that lines from several processes each
  // land at the end of the file. A partial write counts as failure.
  bool written = write(fd, line.data(), line.size()) == ssize_t(line.size());
  close(fd);
  return written;
}

std::string LocalTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

HANDLE RegisterEventSourceA(const char* server, const char* sourceName) {
  // Only the local machine is served: a server name that isn't empty is refused.
  if ((server && *server) || !sourceName || !*sourceName) return nullptr;
  // The caller owns the handle and must release it once with DeregisterEventSource.
  return new HostEventSource{sourceName};
}

bool DeregisterEventSource(HANDLE source) {
  if (!source) return false;
  delete static_cast<HostEventSource*>(source);
  return true;
}

// The unnamed parameters are ignored. Error 5 with the texts "a" and "b" gives the message "error
// 0x00000005: a; b" and the fields "\ta\tb".
bool ReportEventA(HANDLE source, uint16_t type, uint16_t, uint32_t eventId, void*, uint16_t stringCount, uint32_t,
                  const char** strings, void*) {
  if (!source) return false;
  const auto* eventSource = static_cast<const HostEventSource*>(source);
  char identifier[16];
  std::snprintf(identifier, sizeof identifier, "0x%08X", eventId);
  std::string message = std::string(TypeName(type)) + " " + identifier;
  std::string fields;
  for (uint16_t i = 0; strings && i < stringCount; ++i) {
    std::string text = Readable(strings[i]);
    message += (i == 0 ? ": " : "; ") + text;
    fields += "\t" + text;
  }
  char priority[8];
  // The facility sits above the three severity bits, so OR joins them: LOG_USER (8) with LOG_ERR
  // (3) gives "<11>".
  std::snprintf(priority, sizeof priority, "<%d>", LOG_USER | Severity(type));
  std::string datagram = priority + LocalTime("%b %e %H:%M:%S ") + Tag(eventSource->name) + "[" +
                         std::to_string(getpid()) + "]: " + message;
  std::string line = LocalTime("%Y-%m-%d %H:%M:%S") + "\t" + Readable(eventSource->name.c_str()) + "\t" +
                     TypeName(type) + "\t" + identifier + fields + "\n";
  bool logged = SendToSyslog(datagram);
  // Syslog has already been tried, and the file comes first in the OR, so neither success skips
  // the other output.
  return AppendToFile(line) || logged;
}

void HostSetEventLogOutputs(const std::string& syslogSocket, const std::string& file) {
  // Replaces both outputs together; an empty string turns its output off rather than restoring the
  // default.
  CurrentOutputs() = HostEventLogOutputs{true, syslogSocket, file};
}


std::string HostEventLogFile() {
  return CurrentOutputs().custom ? CurrentOutputs().file : HostWindowsFolder() + "/" + kEventLogFileName;
}
