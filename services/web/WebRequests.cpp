#include "services/web/WebRequests.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "services/web/TemplateTags.h"
#include "services/web/WebMethods.h"
#include "services/web/WebPaths.h"
#include "services/web/WebText.h"
#include "toolbox/streams/PseudoResRemote.h"

namespace {

constexpr char kBlankPage[] =
    "<HTML>\r\n<HEAD>\r\n<TITLE>\r\n&nbsp;\r\n</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";
constexpr int64_t kMostFileBytes = 64 * 1024 * 1024;

bool ReadWholeFile(const std::string& path, std::string* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  char piece[65536];
  size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, f)) > 0) {
    out->append(piece, n);
    if (int64_t(out->size()) > kMostFileBytes) break;
  }
  const bool ok = !std::ferror(f) && int64_t(out->size()) <= kMostFileBytes;
  std::fclose(f);
  return ok;
}

std::string DatabaseName() {
  const std::string folder = ServedDatabaseFolder();
  const size_t slash = folder.rfind('/');
  return slash == std::string::npos ? std::string("Q9") : folder.substr(slash + 1);
}

std::string ErrorBody(int32_t status) {
  return std::string("<HTML><HEAD><TITLE>") + std::to_string(status) + " " + HttpReasonText(status) +
         "</TITLE></HEAD><BODY><H1>" + std::to_string(status) + " " + HttpReasonText(status) + "</H1></BODY></HTML>";
}

void SendError(WebRequestState& r, int32_t status) {
  if (r.replySent) return;
  r.keepAlive = r.keepAlive && status != 401 && status < 500;
  ComposeReply(r, status, "text/html", ErrorBody(status));
}

// A file of the web folder: its type, its date and a 304 when the request's date is not earlier.
int16_t ServeStaticFile(WebRequestState& r, const std::string& real, const std::string& mime, bool headOnly) {
  struct stat st{};
  if (stat(real.c_str(), &st) != 0) return kWebNotFound;
  std::string since;
  time_t sinceTime = 0;
  if (r.context.GetRequestField("If-Modified-Since", &since) && ParseHttpDate(since, &sinceTime) &&
      sinceTime >= st.st_mtime) {
    r.context.reply.SetStatus(304);
    r.context.reply.SetField("Last-Modified", FormatHttpDate(st.st_mtime), true);
    r.context.reply.SetField("Connection", r.keepAlive ? "Keep-Alive" : "close", true);
    r.out.clear();
    r.context.reply.Write(r.out, DatabaseName());
    r.replySent = true;
    return 0;
  }
  std::string data;
  if (!ReadWholeFile(real, &data)) return kWebNoMemory;
  r.context.reply.SetField("Last-Modified", FormatHttpDate(st.st_mtime), true);
  ComposeReply(r, 200, mime.empty() ? "application/octet-stream" : mime, headOnly ? std::string() : data);
  if (headOnly) {
    // The head of the GET reply: the length the body would have.
    r.context.reply.SetContentLength(int64_t(data.size()));
    r.out.clear();
    r.context.reply.Write(r.out, DatabaseName());
  }
  return 0;
}

// A page with template tags: read in the web set, expanded in the program's characters, sent back
// in the web set.
int16_t ServeTemplatePage(WebRequestState& r, const std::string& real, const std::string& mime, bool headOnly) {
  std::string data;
  if (!ReadWholeFile(real, &data)) return kWebNoMemory;
  std::string page = ConvertIncoming(data);
  if (CurrentWebSettings().tags) ExpandPageTags(page, real);
  if (r.replySent) return 0;
  r.context.reply.SetField("Expires", FormatHttpDate(time(nullptr) + 86400), false);
  r.context.reply.SetField("Last-Modified", FormatHttpDate(time(nullptr)), false);
  const std::string body = ConvertToWebCharset(page);
  ComposeReply(r, 200, mime == "text/html" ? "text/html;Charset=ISO-8859-1" : mime, headOnly ? std::string() : body);
  if (headOnly) {
    r.context.reply.SetContentLength(int64_t(body.size()));
    r.out.clear();
    r.context.reply.Write(r.out, DatabaseName());
  }
  return 0;
}

int16_t ServePage(WebRequestState& r, std::string path, bool headOnly) {
  const WebSettings& s = CurrentWebSettings();
  if (!path.empty() && path.back() == '/') {
    if (s.homePage.empty()) return kWebNotFound;
    path += s.homePage;
  }
  int16_t error = 0;
  const std::string real = ResolveWebPath(s.folder, path, &error);
  if (real.empty()) return error;
  std::string mime;
  const uint16_t kinds = GetSuffixKind(real, &mime);
  if (kinds & (kKindPhp | kKindExecutable | kKindExtension | kKindScript)) return kWebNotFound;
  if (kinds & kKindTemplate) return ServeTemplatePage(r, real, mime, headOnly);
  return ServeStaticFile(r, real, mime, headOnly);
}

// What a method left to send: a redirect, a text or a file.
int16_t SendMethodResult(WebRequestState& r) {
  if (r.replySent) return 0;
  if (!r.pendingRedirect.empty()) {
    r.keepAlive = false;
    r.context.reply.SetField("Location", r.pendingRedirect, true);
    ComposeReply(r, 302, "text/html", "");
    return 0;
  }
  if (r.hasPendingText) {
    std::string text = r.pendingText;
    const bool markup = StartsWithNoCase(r.pendingType, "text/html") || StartsWithNoCase(r.pendingType, "text/xml");
    if (markup && CurrentWebSettings().tags) ExpandPageTags(text, "");
    r.context.reply.SetField("Expires", FormatHttpDate(time(nullptr) + 86400), false);
    ComposeReply(r, 200, r.pendingType == "text/html" ? "text/html;Charset=ISO-8859-1" : r.pendingType,
                 markup ? ConvertToWebCharset(text) : text);
    return 0;
  }
  if (!r.pendingPage.empty()) return ServePage(r, "/" + r.pendingPage, false);
  return kWebNotFound;
}

int16_t HandleGet(WebRequestState& r, bool headOnly) {
  const std::string& path = r.context.Path();
  if (path.empty()) return kWebMissingName;
  if (StartsWithNoCase(path, "/Q9SSI")) return kWebForbidden;
  if (StartsWithNoCase(path, "/Q9BLANK")) {
    ComposeReply(r, 200, "text/html;Charset=ISO-8859-1", kBlankPage);
    return 0;
  }
  if (StartsWithNoCase(path, "/Q9WEBTEST")) {
    std::string agent;
    r.context.GetRequestField("User-Agent", &agent);
    r.context.reply.SetField("Pragma", "no-cache", true);
    ComposeReply(r, 200, "text/plain",
                 "Date: " + FormatHttpDate(time(nullptr)) + "\r\nServer: " + kServerToken + "\r\nUser-Agent:" + agent +
                     " @ " + FormatIPv4(r.context.peer) + "\r\n");
    return 0;
  }
  if (StartsWithNoCase(path, "/Q9ACTION/") || StartsWithNoCase(path, "/Q9METHOD/")) {
    const int16_t result = RunUrlAction(r);
    return result != 0 ? result : SendMethodResult(r);
  }
  return ServePage(r, path, headOnly);
}

int16_t HandlePost(WebRequestState& r) {
  const std::string& path = r.context.Path();
  if (StartsWithNoCase(path, "/Q9SSI")) return kWebNotFound;
  if (StartsWithNoCase(path, "/Q9ACTION/") || StartsWithNoCase(path, "/Q9METHOD/")) {
    const int16_t result = RunUrlAction(r);
    return result != 0 ? result : SendMethodResult(r);
  }
  return kWebNotFound;
}

}  // namespace

void ComposeReply(WebRequestState& r, int32_t status, const std::string& contentType, const std::string& body) {
  VHTTPHeader& h = r.context.reply;
  h.SetStatus(status);
  if (!contentType.empty()) h.SetField("Content-Type", contentType, false);
  h.SetContentLength(int64_t(body.size()));
  h.SetField("Connection", r.keepAlive ? "Keep-Alive" : "close", true);
  if (!r.extraHead.empty()) h.Parse(r.extraHead + "\r\n\r\n");
  r.out.clear();
  h.Write(r.out, DatabaseName());
  r.out += body;
  r.replySent = true;
}

void ServeWebRequest(WebRequestState& r, bool understood, int32_t* status, int64_t* bodyBytes) {
  *bodyBytes = 0;
  if (!understood) {
    r.keepAlive = false;
    r.context.reply.SetVersion(kHttp10);
    ComposeReply(r, 400, "text/html", ErrorBody(400));
  } else {
    int16_t result = 0;
    const int16_t method = r.context.Method();
    if (method == kHttpGet || method == kHttpHead) result = HandleGet(r, method == kHttpHead);
    else result = HandlePost(r);
    if (r.authenticationFailed) {
      r.replySent = false;
      r.keepAlive = false;
      SendError(r, 401);
    } else if (result == kWebForbidden) {
      SendError(r, 403);
    } else if (result == kWebNotFound || result == kWebMissingName || (result == 0 && !r.replySent)) {
      SendError(r, 404);
    } else if (result != 0) {
      SendError(r, 500);
    }
    if (method == kHttpHead) {
      // Nothing after the head.
      const size_t end = r.out.find("\r\n\r\n");
      if (end != std::string::npos) r.out.resize(end + 4);
    }
  }
  *status = r.context.reply.GetStatus();
  const size_t end = r.out.find("\r\n\r\n");
  *bodyBytes = end == std::string::npos ? 0 : int64_t(r.out.size() - end - 4);
}
