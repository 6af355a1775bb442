// WebReplyHead: an extra field is compared with the standard lines' names in any case of their
// letters, so that a reply never carries one of them twice.
#include "services/web/WebReplyHead.h"

#include <ctime>

#include "services/web/HttpHeader.h"
#include "services/web/WebServer.h"
#include "services/web/WebText.h"

namespace {

// Builds the head of an HTTP reply by appending to the caller's string, which is never cleared
// here. The status line has to be written before the fields, and WriteReplyHead runs both steps in
// that order. Standard lines come first, then the extra fields in their given order. The optional
// reply record only receives the status and length; no text is read back from it.
constexpr char kLineEnd[] = "\r\n";
constexpr char kServerLine[] = "Server: Q9_Ostrell_D/2004";

// Equal length plus a matching prefix means the whole name matches: "date" matches "Date",
// "Date-X" does not. A null list names nothing.
bool Named(const std::vector<std::string>* names, const char* name) {
  if (!names) return false;
  const std::string wanted = name;
  for (const std::string& n : *names)
    if (n.size() == wanted.size() && StartsWithNoCase(n, wanted)) return true;
  return false;
}

// A value as one line: a line end in it would begin a field of its own.
std::string OneLine(const std::string& value) {
  std::string line;
  for (const char c : value)
    if (c != '\r' && c != '\n') line += c;
  return line;
}

}  // namespace

const char* StatusLineText(int32_t status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Contents";
    case 301: return "Moved Permanently.";
    case 302: return "Redirect.";
    case 400: return "Bad Request.";
    case 401: return "Authorization Required.";
    case 403: return "Forbidden.";
    case 404: return "Not Found";
    case 500: return "Server Internal Error.";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Arg.";
  }
}

// Version 256, status 404 and a null text append "HTTP/1.0 404 Not Found"; an empty text is kept
// as given, not replaced from the table.
void WriteStatusLine(std::string& out, int16_t version, int32_t status, const char* text, VHTTPHeader* reply) {
  if (reply) reply->SetStatus(status);
  out += version == kReplyVersion09 ? "HTTP/0.9 " : version == kReplyVersion10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  out += std::to_string(status) + " " + (text ? text : StatusLineText(status)) + kLineEnd;
}

void WriteReplyHeaders(std::string& out, int32_t status, int64_t length, const std::vector<std::string>* names,
                       const std::vector<std::string>* values, VHTTPHeader* reply) {
  // A negative length is recorded as 0.
  if (reply) reply->SetContentLength(length > 0 ? length : 0);
  // Lists of unequal size are both dropped, which keeps the values index below in range; every
  // standard line that applies is then written.
  if (!names || !values || names->size() != values->size()) names = values = nullptr;
  if (!Named(names, "Server")) out += std::string(kServerLine) + kLineEnd;
  if (!Named(names, "Date")) out += "Date: " + FormatHttpDate(std::time(nullptr)) + kLineEnd;
  if (status == 401 && !Named(names, "WWW-Authenticate"))
    out += "WWW-Authenticate: Basic realm=\"" + OneLine(CurrentWebSettings().databaseName) + "\"" + kLineEnd;
  // With a length of 0 or less, neither line is written unless an extra field supplies it.
  if (length > 0) {
    if (!Named(names, "Content-Length")) out += "Content-Length: " + std::to_string(length) + kLineEnd;
    if (!Named(names, "Content-type")) out += std::string("Content-type: text/xml") + kLineEnd;
  }
  if (names)
    for (size_t i = 0; i < names->size(); ++i)
      if (!(*names)[i].empty()) out += OneLine((*names)[i]) + ": " + OneLine((*values)[i]) + kLineEnd;
  out += kLineEnd;
}

void WriteReplyHead(std::string& out, int16_t version, int32_t status, const char* text, int64_t length,
                    const std::vector<std::string>* names, const std::vector<std::string>* values, VHTTPHeader* reply) {
  WriteStatusLine(out, version, status, text, reply);
  WriteReplyHeaders(out, status, length, names, values, reply);
}
