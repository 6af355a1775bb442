/*
 * Reads the head of an HTTP message from text, keeps its fields in two parallel lists, and writes
 * a reply's head back out. Parse takes an optional status line and leaves the rest to
 * ParseHeaderFields, which appends to the lists; the setters then change them through Find, and
 * Write turns them into text. Parse does not empty the lists first, so an object used again needs
 * Clear before it. Names compare without regard to case, and the first field of a name is the one
 * found, replaced or removed.
 */
#include "services/web/HttpHeader.h"

#include <cctype>
#include <charconv>
#include <ctime>

#include "app/dataentry/WebValues.h"
#include "services/web/WebServer.h"
#include "services/web/WebText.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ','; }

// The prefix test alone would accept a longer name, so the sizes must agree as well.
bool EqualNoCase(const std::string& a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

}  // namespace

// Moves taken only on success, but fields read before a failure stay in the lists. For "A: b
// \r\n\r\n" from 0 it adds the name "A" and the value "b" and sets taken to 9.
int ParseHeaderFields(const std::string& text, size_t from, std::vector<std::string>& names,
                      std::vector<std::string>& values, size_t* taken) {
  size_t at = from;
  *taken = from;
  for (;;) {
    if (at + 1 < text.size() + 1 && at < text.size() && IsLineEnd(text[at])) {
      // An empty line ends the head: CR LF, or a lone LF.
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') at += 2;
      else if (text[at] == '\n') at += 1;
      else return 1;
      *taken = at;
      return 0;
    }
    if (at >= text.size()) return 1;
    size_t end = at;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    // The colon must follow the name at once: a line that starts with a blank, or has one before
    // the colon, fails the head.
    if (end == at || end >= text.size() || text[end] != ':') return 1;
    if (names.size() >= size_t(kMostFieldCount)) return 1;
    const std::string name = text.substr(at, end - at);
    at = end + 1;
    while (at < text.size() && IsBlank(text[at])) ++at;
    end = at;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    // A value cut off by the end of the text is not kept, since its rest may be missing.
    if (end >= text.size()) return 1;
    std::string value = text.substr(at, end - at);
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    names.push_back(name);
    values.push_back(value);
    at = end;
    // After a field a lone CR also ends the line, though it does not count as the empty line that
    // ends the head.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') at += 2;
    else ++at;
  }
}

// The index is valid in both lists. Removed fields are passed over by their empty name.
int VHTTPHeader::Find(std::string_view name) const {
  for (size_t i = 0; i < fNames.size(); ++i)
    if (!fNames[i].empty() && EqualNoCase(fNames[i], name)) return int(i);
  return -1;
}

bool VHTTPHeader::GetField(std::string_view name, std::string* value) const {
  const int i = Find(name);
  if (i < 0) return false;
  *value = fValues[size_t(i)];
  return true;
}

// Without replace, a field already there keeps its value. An empty name is refused because it
// marks a removed field.
void VHTTPHeader::SetField(const std::string& name, const std::string& value, bool replace) {
  if (name.empty()) return;
  const int i = Find(name);
  if (i < 0) {
    fNames.push_back(name);
    fValues.push_back(value);
  } else if (replace) {
    fValues[size_t(i)] = value;
  }
}

// The slot stays, so names and values keep the same indexes; setting the field again appends a new
// slot.
void VHTTPHeader::RemoveField(std::string_view name) {
  const int i = Find(name);
  if (i >= 0) fNames[size_t(i)].clear();
}

void VHTTPHeader::Clear() {
  fVersion = kHttp10;
  fStatus = 200;
  fChunked = false;
  fNames.clear();
  fValues.clear();
}

// "HTTP/1.1 404 Not Found" sets the version to 1.1 and the status to 404. With an unknown version,
// both keep their former values and the line is still skipped. If the fields fail to parse, the
// result is the position just after the status line.
size_t VHTTPHeader::Parse(const std::string& text) {
  size_t at = 0;
  if (text.size() > 8 && StartsWithNoCase(text, "HTTP/")) {
    const std::string v = text.substr(5, 3);
    bool known = true;
    if (v == "1.1") fVersion = kHttp11;
    else if (v == "1.0") fVersion = kHttp10;
    else if (v == "0.9") fVersion = kHttp09;
    else known = false;
    at = 8;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (known && at + 4 <= text.size() && std::isdigit(static_cast<unsigned char>(text[at])) &&
        std::isdigit(static_cast<unsigned char>(text[at + 1])) && std::isdigit(static_cast<unsigned char>(text[at + 2])))
      fStatus = std::stoi(text.substr(at, 3));
    while (at < text.size() && !IsLineEnd(text[at])) ++at;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  // Without a colon there can be no field, so nothing is parsed.
  if (text.find(':', at) == std::string::npos) return at;
  size_t taken = at;
  ParseHeaderFields(text, at, fNames, fValues, &taken);
  return taken;
}

// The head is written without a copy of its fields: the three that give the status line are
// skipped where they stand, and a missing content type follows the other fields.
void VHTTPHeader::Write(std::string& out, const std::string& realm) const {
  // Works on copies, as the object is const: the fields override the stored values, and X-STATUS,
  // read last, wins over Status.
  int32_t status = fStatus;
  int16_t version = fVersion;
  const int statusAt = Find("Status"), xStatusAt = Find("X-STATUS"), xVersionAt = Find("X-VERSION");
  if (statusAt >= 0) {
    // Only the leading number counts, so "404 Not Found" gives 404; text without a number gives 0
    // and so 500, as in SetStatus.
    status = std::atoi(fValues[size_t(statusAt)].c_str());
    if (status == 0) status = 500;
  }
  if (xStatusAt >= 0) {
    status = std::atoi(fValues[size_t(xStatusAt)].c_str());
    if (status == 0) status = 500;
  }
  if (xVersionAt >= 0) {
    const std::string& value = fValues[size_t(xVersionAt)];
    version = value == "HTTP/1.0" ? kHttp10 : value == "HTTP/0.9" ? kHttp09 : kHttp11;
  }
  const bool addType = GetContentLength() > 0 && !HasField("Content-Type");
  // Browsers follow Location as a redirect only with a 3xx status, so 200 becomes 302 while 301
  // stays.
  if (HasField("Location") && (status < 300 || status > 399)) status = 302;
  out += version == kHttp09 ? "HTTP/0.9 " : version == kHttp10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  char number[12];
  // to_chars writes no terminating null, so the length comes from the end pointer. Twelve
  // characters hold any 32-bit number with its sign.
  out.append(number, size_t(std::to_chars(number, number + sizeof number, status).ptr - number));
  out += ' ';
  AppendLine(out, HttpReasonText(status));
  if (!HasField("Server")) AppendLine(out, GetServerToken(true));
  if (!HasField("Date")) {
    out += "Date: ";
    AppendLine(out, FormatHttpDate(time(nullptr)));
  }
  // A 401 reply must carry a challenge, or the browser has no scheme to ask for a name and
  // password with.
  if (status == 401 && !HasField("WWW-Authenticate"))
    AppendLine(out, "WWW-Authenticate: Basic realm=\"" + realm + "\"");
  for (size_t i = 0; i < fNames.size(); ++i) {
    const int at = int(i);
    if (fNames[i].empty() || at == statusAt || at == xStatusAt || at == xVersionAt) continue;
    out += fNames[i];
    out += ": ";
    AppendLine(out, fValues[i]);
  }
  if (addType) AppendLine(out, "Content-Type: text/html");
  AppendLine(out, std::string());
}

const char* HttpReasonText(int32_t status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    // Statuses a method's own head may give.
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
  }
}

// Reads the leading digits, so "12abc" gives 12. A negative length counts as 0, which callers
// cannot tell from an absent field.
int64_t VHTTPHeader::GetContentLength() const {
  std::string value;
  if (!GetField("Content-Length", &value)) return 0;
  char* end = nullptr;
  const long long n = std::strtoll(value.c_str(), &end, 10);
  return end == value.c_str() || n < 0 ? 0 : int64_t(n);
}

void VHTTPHeader::SetLastModified(bool replace) { SetField("Last-Modified", FormatHttpDate(time(nullptr)), replace); }

void VHTTPHeader::SetExpires(int16_t kind, bool replace) {
  std::string date;
  WebDateFromNow(&date, kind, CurrentWebSettings().contextTimeOut);
  // With an empty date the field is left alone, even when replace is true.
  if (!date.empty()) SetField("Expires", date, replace);
}

void VHTTPHeader::SetNotCacheable() {
  SetField("Cache-Control", "no-store", true);
  SetField("Pragma", "no-cache", true);
}

bool VHTTPHeader::IsChunked() const {
  std::string coding;
  // The whole value must be "chunked", seven letters in any case.
  return fChunked || (GetField("Transfer-Encoding", &coding) && coding.size() == 7 && StartsWithNoCase(coding, "chunked"));
}

void VHTTPHeader::SetChunked() {
  fChunked = true;
  SetField("Transfer-Encoding", "chunked", true);
}

bool VHTTPHeader::UnchunkForOldClient(int16_t clientVersion) {
  if (!IsChunked() || clientVersion >= kHttp11) return false;
  // The mark may have come from the field alone; it is set before the field goes, so IsChunked
  // stays true.
  fChunked = true;
  RemoveField("Transfer-Encoding");
  return true;
}
