#include "services/web/WebRequests.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "services/web/TemplateTags.h"
#include "services/web/WebCgi.h"
#include "services/web/WebContextLinks.h"
#include "services/web/WebContextRequests.h"
#include "services/web/WebContexts.h"
#include "services/web/WebMethods.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebPaths.h"
#include "services/web/WebPictures.h"
#include "services/web/WebSoap.h"
#include "services/web/WebText.h"
#include "toolbox/system/IndexedStrings.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/PseudoResRemote.h"

namespace {

// Files above this size are sent as they are read, and a page with template tags is read whole up
// to the larger one.
constexpr int64_t kStreamedFileBytes = 1 << 20;
constexpr int64_t kMostReadFileBytes = 64 << 20;
// The body of the reply to a request line that cannot be understood.
constexpr char kBadRequestBody[] = "HTTP/1.0 400 Bad request";
constexpr char kBlankPage[] =
    "<HTML>\r\n<HEAD>\r\n<TITLE>\r\n&nbsp;\r\n</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";
// The database's name, as the settings read it when the server started.
const std::string& DatabaseName() { return CurrentWebSettings().databaseName; }

std::string ErrorBody(int32_t status) {
  return std::string("<HTML><HEAD><TITLE>") + std::to_string(status) + " " + HttpReasonText(status) +
         "</TITLE></HEAD><BODY><H1>" + std::to_string(status) + " " + HttpReasonText(status) + "</H1></BODY></HTML>";
}

struct ErrorPage {
  int16_t page;
  int32_t status;
};
constexpr ErrorPage kErrorPages[] = {{44, 200}, {45, 404}, {46, 500}, {48, 500}, {49, 200}, {50, 500},
                                 {51, 500}, {53, 500}, {54, 403}, {55, 502}, {56, 503}};

void SendError(WebRequestState& r, int32_t status) {
  if (r.replySent) return;
  r.keepAlive = r.keepAlive && status != 401 && status < 500;
  ComposeReply(r, status, "text/html", ErrorBody(status));
}

}  // namespace

void SendErrorPage(WebRequestState& r, int16_t page) {
  if (r.replySent) return;
  int32_t status = 500;
  for (const ErrorPage& e : kErrorPages)
    if (e.page == page) status = e.status;
  // A missing file leaves the connection as it was: the requests sent after it are still answered.
  if (status != 404) r.keepAlive = false;
  ComposeReply(r, status, HtmlContentType(), ConvertToWebCharset(WebErrorPage(page)));
}

namespace {

// The statistics page: the counters, the page cache's use and its pages (only the HTML ones when
// asked), in plain text.
void SendStatisticsText(WebRequestState& r, bool htmlOnly) {
  auto label = [](int16_t item) {
    unsigned char text[256] = {0};
    GetIndexedString(text, kWebTextList, item);
    return ConvertToWebCharset(std::string(reinterpret_cast<char*>(text + 1), text[0]));
  };
  int32_t percent = 0, count = 0;
  GetPageCacheStatistics(&percent, &count);
  std::vector<std::pair<std::string, int32_t>> pages;
  std::string name;
  uint16_t kinds = 0;
  int32_t hits = 0;
  for (int32_t n = 1; GetCachedPageInfo(n, &name, &kinds, &hits); ++n)
    if (!htmlOnly || (kinds & kKindTemplate)) pages.emplace_back(name, hits);
  const std::string end = "\r\n";
  std::string text = label(12) + end + end;
  text += label(13) + std::to_string(WebRequestCount()) + end + end;
  text += label(14) + std::to_string(CountContextProcesses()) + end;
  text += label(15) + std::to_string(ContextRequestCount()) + end + end;
  text += label(18) + std::to_string(RefusedWebAuthentications()) + end + end;
  text += label(19) + std::to_string(percent) + end;
  text += label(20) + std::to_string(pages.size()) + end + end;
  text += label(22) + "\t" + label(23) + end;
  for (const auto& [page, pageHits] : pages) text += ConvertToWebCharset(page) + "\t" + std::to_string(pageHits) + end;
  r.context.reply.SetField("Pragma", "no-cache", true);
  r.context.reply.SetExpires(-1, true);
  ComposeReply(r, 200, "text/plain", text);
}

// The statistics URLs, under the database's passwords when they are in force: a name with a wrong
// password is refused (401), a request without a name is served and counted as refused.
int16_t HandleStatistics(WebRequestState& r, const std::string& path) {
  const WebSettings& s = CurrentWebSettings();
  if (s.checkPasswords) {
    const std::string& user = r.context.GetUserName();
    if (user.empty()) {
      CountRefusedWebAuthentication();
    } else if (int16_t known = 0; !CheckWebCredentials(user, r.context.GetPassword(), &known)) {
      CountRefusedWebAuthentication();
      r.authenticationFailed = true;
      return 0;
    }
  }
  if (StartsWithNoCase(path, "/Q9CACHECLEAR")) ResetPageCache(s.pageCacheOn ? s.pageCacheSize : 0);
  SendStatisticsText(r, StartsWithNoCase(path, "/Q9HTMLSTATS"));
  return 0;
}

// A file of the web folder: its type, its date and a 304 when the request's date is not earlier (a
// date still to come is no validator: the file is sent).
int16_t ServeStaticFile(WebRequestState& r, const std::string& data, time_t modified, const std::string& mime,
                        bool headOnly) {
  time_t sinceTime = 0;
  if (r.context.ParseIfModifiedSince(&sinceTime) && sinceTime >= modified && sinceTime <= time(nullptr)) {
    r.context.reply.SetStatus(304);
    r.context.reply.SetField("Last-Modified", FormatHttpDate(modified), true);
    r.context.reply.SetField("Connection", r.keepAlive ? "Keep-Alive" : "close", true);
    r.out.clear();
    r.context.reply.Write(r.out, DatabaseName());
    r.replySent = true;
    return 0;
  }
  r.context.reply.SetField("Last-Modified", FormatHttpDate(modified), true);
  ComposeReply(r, 200, mime.empty() ? "application/octet-stream" : mime, headOnly ? std::string() : data);
  if (headOnly) {
    // The head of the GET reply: the length the body would have.
    r.context.reply.SetContentLength(int64_t(data.size()));
    r.out.clear();
    r.context.reply.Write(r.out, DatabaseName());
  }
  return 0;
}

enum class ByteRange { kWhole, kPart, kOutside };

// One range of "bytes=first-last", "bytes=first-" or "bytes=-suffix" over a file of that size, as the
// half-open [*from, *to); several ranges, or a text not understood, ask for the whole file.
ByteRange ParseByteRange(const std::string& text, int64_t size, int64_t* from, int64_t* to) {
  if (text.compare(0, 6, "bytes=") != 0) return ByteRange::kWhole;
  const std::string spec = text.substr(6);
  const size_t dash = spec.find('-');
  if (dash == std::string::npos || spec.find_first_not_of("0123456789-") != std::string::npos ||
      spec.find('-', dash + 1) != std::string::npos)
    return ByteRange::kWhole;
  const std::string first = spec.substr(0, dash), last = spec.substr(dash + 1);
  if ((first.empty() && last.empty()) || first.size() > 18 || last.size() > 18) return ByteRange::kWhole;
  if (first.empty()) {
    const int64_t suffix = int64_t(std::stoll(last));
    if (suffix == 0 || size == 0) return ByteRange::kOutside;
    *from = size - std::min(suffix, size);
    *to = size;
    return ByteRange::kPart;
  }
  const int64_t start = int64_t(std::stoll(first));
  if (!last.empty() && std::stoll(last) < start) return ByteRange::kWhole;
  if (start >= size) return ByteRange::kOutside;
  *from = start;
  *to = last.empty() ? size : std::min<int64_t>(std::stoll(last) + 1, size);
  return ByteRange::kPart;
}

// A file sent from its descriptor: the head now, the body after it. A request for one range of it
// (without an If-Range, which would need its validator compared) gets that part (206), or 416 when
// the range lies outside the file.
int16_t ServeStreamedFile(WebRequestState& r, StreamedWebFile file, time_t modified, const std::string& mime,
                          bool headOnly) {
  const int16_t result = ServeStaticFile(r, std::string(), modified, mime, true);
  if (r.context.reply.GetStatus() != 200) return result;
  // The file goes with its length, never in chunks.
  VHTTPHeader& h = r.context.reply;
  h.RemoveField("Transfer-Encoding");
  h.SetField("Accept-Ranges", "bytes", true);
  int64_t from = 0, to = file.Size();
  std::string range, ifRange;
  const ByteRange part = r.context.GetRequestField("Range", &range) && !r.context.GetRequestField("If-Range", &ifRange)
                             ? ParseByteRange(range, file.Size(), &from, &to)
                             : ByteRange::kWhole;
  const std::string size = std::to_string(file.Size());
  if (part == ByteRange::kOutside) {
    h.SetStatus(416);
    h.SetField("Content-Range", "bytes */" + size, true);
    h.SetContentLength(0);
  } else {
    if (part == ByteRange::kPart) {
      h.SetStatus(206);
      h.SetField("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to - 1) + "/" + size, true);
    }
    h.SetContentLength(to - from);
  }
  r.out.clear();
  h.Write(r.out, DatabaseName());
  if (!headOnly && part != ByteRange::kOutside) {
    r.streamed = std::move(file);
    r.streamedFrom = from;
    r.streamedEnd = to;
  }
  return result;
}

// A page with template tags: expanded in the program's characters, sent back in the web set.
int16_t ServeTemplatePage(WebRequestState& r, const std::string& data, const std::string& real,
                          const std::string& mime, bool headOnly) {
  std::string page = ConvertIncoming(data);
  RunTemplateTags(page, PageContext{false, real});
  if (r.replySent) return 0;
  if (!r.contextMarker.empty() && mime == "text/html") {
    // A context's page keeps its links inside the context.
    const std::string& root = CurrentWebSettings().folder;
    const std::string inside = real.compare(0, root.size(), root) == 0 ? real.substr(root.size()) : "/";
    const size_t slash = inside.rfind('/');
    page = RewriteContextLinks(page, inside.substr(0, slash), inside.substr(slash + 1), r.contextMarker);
  }
  r.context.reply.SetExpires(2, false);
  r.context.reply.SetNotCacheable();
  r.context.reply.SetLastModified(false);
  const std::string body = ConvertToWebCharset(page);
  ComposeReply(r, 200, mime == "text/html" ? HtmlContentType() : mime, headOnly ? std::string() : body);
  if (headOnly) {
    r.context.reply.SetContentLength(int64_t(body.size()));
    r.out.clear();
    r.context.reply.Write(r.out, DatabaseName());
  }
  return 0;
}

int16_t ServeFileData(WebRequestState& r, const std::string& data, const std::string& real, const std::string& mime,
                      uint16_t kinds, time_t modified, bool headOnly) {
  if (kinds & kKindTemplate) return ServeTemplatePage(r, data, real, mime, headOnly);
  return ServeStaticFile(r, data, modified, mime, headOnly);
}

// The cached copy of the URL path, looked at again against its file once a minute: a file that
// changed is read again, one that went away (or now leads out of the folder) is not found.
const CachedPage* CheckedCachedPage(const std::string& path, int16_t* error) {
  *error = 0;
  CachedPage* page = FindCachedPage(path);
  if (!page) return nullptr;
  const time_t now = time(nullptr);
  if (now - page->lastCheck <= kPageCheckSeconds) return page;
  const std::string key = page->key;
  const std::string real = ResolveWebPath(CurrentWebSettings().folder, path, error);
  struct stat st{};
  if (real.empty() || stat(real.c_str(), &st) != 0) {
    if (*error == 0) *error = kWebNotFound;
    RemoveCachedPage(key);
    return nullptr;
  }
  if (real == page->real && st.st_mtime == page->modified) {
    page->lastCheck = now;
    return page;
  }
  // A file that changed: its entry takes the new bytes and keeps its hits.
  std::string fresh, data;
  time_t modified = 0;
  if (!ReadWebFile(CurrentWebSettings().folder, path, &fresh, &data, &modified, error) ||
      GetSuffixKind(fresh, nullptr) != page->kinds) {
    // Gone, or now a file of another kind (a link that leads elsewhere): it is read as a new one.
    RemoveCachedPage(key);
    return nullptr;
  }
  return UpdateCachedPage(key, fresh, modified, data, now);
}

// What no file answers goes to the database's web connection method, once: a file that method names
// and that does not exist either is not found.
int16_t ConnectionRequestOr(WebRequestState& r, int16_t error, bool mayRunConnection) {
  if (error != kWebNotFound || !mayRunConnection) return error;
  const int16_t result = PrepareUrlAction(r, kConnectionRequestMode);
  if (result != 0 || r.authenticationFailed) return result;
  // The method may have handed the request to a script.
  if (!r.scriptPath.empty() && !r.replySent) return RunCgiUrl(r, r.context.Method() == kHttpPost ? "POST" : "GET");
  return SendContextlessResult(r);
}

}  // namespace

namespace {

// A file of the web folder; raw: as it is, its template tags too.
int16_t SendWebFile(WebRequestState& r, std::string path, bool headOnly, bool mayRunConnection, bool raw) {
  const WebSettings& s = CurrentWebSettings();
  if (!path.empty() && path.back() == '/') {
    const std::string home = CurrentHomePage();
    if (home.empty()) return ConnectionRequestOr(r, kWebNotFound, mayRunConnection);
    path += home;
  }
  int16_t error = 0;
  if (const CachedPage* page = CheckedCachedPage(path, &error))
    return ServeFileData(r, page->data, page->real, page->mime, raw ? page->kinds & ~kKindTemplate : page->kinds,
                         page->modified, headOnly);
  if (error != 0) return ConnectionRequestOr(r, error, mayRunConnection);
  std::string real, data;
  time_t modified = 0;
  StreamedWebFile file;
  if (!OpenStreamedWebFile(s.folder, path, &file, &real, &modified, &error)) {
    // The URL of a folder without its last "/" leads to the folder's own URL, where its home page and
    // its relative links are found.
    if (r.contextMarker.empty() && path == r.context.Path() && IsWebSubFolder(s.folder, path)) {
      const std::string query = r.context.HasQuery() ? "?" + r.context.Query() : "";
      r.context.reply.SetField("Location", r.context.RawPath() + "/" + query, true);
      ComposeReply(r, 301, "text/html", "");
      return 0;
    }
    return ConnectionRequestOr(r, error, mayRunConnection);
  }
  std::string mime;
  const uint16_t suffixKinds = GetSuffixKind(real, &mime);
  const uint16_t kinds = raw ? suffixKinds & ~kKindTemplate : suffixKinds;
  if (kinds & (kKindPhp | kKindExecutable | kKindExtension | kKindScript)) return kWebNotFound;
  // A file that is neither expanded nor kept in the page cache goes from its descriptor to the
  // socket, whatever its size.
  if (!(kinds & kKindTemplate) && (file.Size() > kStreamedFileBytes || !PageMayBeCached(suffixKinds, file.Size())))
    return ServeStreamedFile(r, std::move(file), modified, mime, headOnly);
  if (file.Size() > kMostReadFileBytes) return kWebNoMemory;
  data.resize(size_t(file.Size()));
  size_t at = 0;
  while (at < data.size()) {
    const int64_t n = file.Read(int64_t(at), data.data() + at, data.size() - at);
    if (n <= 0) break;
    at += size_t(n);
  }
  data.resize(at);  // a file that shrank meanwhile is sent as it is now
  file.Close();
  if (PageMayBeCached(suffixKinds, int64_t(data.size())))
    CachePageFile(path, real, mime, suffixKinds, modified, data, time(nullptr));
  return ServeFileData(r, data, real, mime, kinds, modified, headOnly);
}

}  // namespace

int16_t SendPageReply(WebRequestState& r, const std::string& path, size_t offset, bool headOnly,
                      bool mayRunConnection) {
  return SendWebFile(r, "/" + path.substr(std::min(offset, path.size())), headOnly, mayRunConnection, false);
}

int16_t SendRawWebFile(WebRequestState& r, const std::string& page) {
  if (page.empty()) return kWebNotFound;
  return SendWebFile(r, "/" + page, false, false, true);
}

int16_t SendTextReply(WebRequestState& r, std::string text, const std::string& type) {
  const bool markup =
      StartsWithNoCase(type, "text/html") || StartsWithNoCase(type, "text/xml") || StartsWithNoCase(type, "text/xsl");
  if (markup) RunTemplateTags(text, PageContext{});
  r.context.reply.SetExpires(2, false);
  r.context.reply.SetNotCacheable();
  ComposeReply(r, 200, type == "text/html" ? HtmlContentType() : type, markup ? ConvertToWebCharset(text) : text);
  return 0;
}

int16_t SendContextlessResult(WebRequestState& r) {
  if (r.replySent) return 0;
  if (!r.pendingRedirect.empty()) {
    r.keepAlive = false;
    r.context.reply.SetField("Location", r.pendingRedirect, true);
    ComposeReply(r, 302, "text/html", "");
    return 0;
  }
  if (r.hasPendingText && r.pendingIsBlob && !r.pendingBlobTags) {
    r.context.reply.SetExpires(2, false);
    r.context.reply.SetNotCacheable();
    ComposeReply(r, 200, r.pendingType, r.pendingText);
    return 0;
  }
  if (r.hasPendingText) return SendTextReply(r, r.pendingText, r.pendingType);
  if (!r.pendingPage.empty()) return SendPageReply(r, r.pendingPage, 0, false, false);
  return kWebNotFound;
}

namespace {

int16_t HandleGetRequest(WebRequestState& r, bool headOnly) {
  const std::string& path = r.context.Path();
  if (path.empty()) return kWebMissingName;
  if (StartsWithNoCase(path, "/Q9SSI")) return kWebForbidden;
  if (IsCgiUrl(path)) return RunCgiUrl(r, "GET");
  if (StartsWithNoCase(path, "/Q9BLANK")) {
    ComposeReply(r, 200, HtmlContentType(), kBlankPage);
    return 0;
  }
  if (StartsWithNoCase(path, "/Q9WEBTEST")) {
    const std::string agent = r.context.GetUserAgent();
    r.context.reply.SetField("Pragma", "no-cache", true);
    ComposeReply(r, 200, "text/plain",
                 "Date: " + FormatHttpDate(time(nullptr)) + "\r\n" + GetServerToken(true) + "\r\nUser-Agent:" + agent +
                     " @ " + FormatIPv4(r.context.peer) + "\r\n");
    return 0;
  }
  if (StartsWithNoCase(path, "/Q9ImgField/")) return SendFieldPictureUrl(r);
  if (IsWsdlRequest(r)) return ServeWsdlRequest(r);
  // Always the connection method's, whatever file the folder holds.
  if (StartsWithNoCase(path, "/Q9CGI/") || StartsWithNoCase(r.context.GetFullUrl(), "/Q9CGI?"))
    return ConnectionRequestOr(r, kWebNotFound, true);
  if (StartsWithNoCase(path, "/Q9ACTION/") || StartsWithNoCase(path, "/Q9METHOD/")) {
    const int16_t result = PrepareUrlAction(r, kUrlActionMode);
    if (result == 0 && !r.scriptPath.empty() && !r.replySent) return RunCgiUrl(r, "GET");
    return result != 0 ? result : SendContextlessResult(r);
  }
  if (StartsWithNoCase(path, "/Q9STATS") || StartsWithNoCase(path, "/Q9HTMLSTATS") ||
      StartsWithNoCase(path, "/Q9CACHECLEAR"))
    return HandleStatistics(r, path);
  // A page of the kind the connection method stands behind: the method answers when no such file
  // is there.
  const std::string page = path.substr(0, path.find('$'));
  if (GetSuffixKind(page, nullptr) & kKindConnectionPage) {
    if (!FileExistsInWebFolder(CurrentWebSettings().folder, page)) return ConnectionRequestOr(r, kWebNotFound, true);
    r.pendingPage = page.substr(1);
    return SendContextlessResult(r);
  }
  return SendPageReply(r, path, 1, headOnly, true);
}

int16_t HandlePostRequest(WebRequestState& r) {
  const std::string& path = r.context.Path();
  if (IsSoapRequest(r)) return ServeSoapRequest(r);
  if (IsWsdlRequest(r)) return ServeWsdlRequest(r);
  if (StartsWithNoCase(path, "/Q9SSI")) return kWebNotFound;
  if (IsCgiUrl(path)) return RunCgiUrl(r, "POST");
  // Any other URL is posted to the database's web connection method.
  const bool action = StartsWithNoCase(path, "/Q9ACTION/") || StartsWithNoCase(path, "/Q9METHOD/");
  const int16_t result = PrepareUrlAction(r, action ? kUrlActionMode : kConnectionRequestMode);
  if (result == 0 && !r.scriptPath.empty() && !r.replySent) return RunCgiUrl(r, "POST");
  return result != 0 || r.authenticationFailed ? result : SendContextlessResult(r);
}

}  // namespace

std::string WebErrorPage(int16_t page) {
  TbHandle h = TbGetResource(kErrorPageType, page);
  if (!h || !*h) return {};
  const std::string text(*h, size_t(std::max<int32_t>(0, TbGetHandleSize(h))));
  TbReleaseResource(h);
  return text;
}

void ComposeReply(WebRequestState& r, int32_t status, const std::string& contentType, const std::string& body) {
  VHTTPHeader& h = r.context.reply;
  h.SetStatus(status);
  if (!contentType.empty()) h.SetField("Content-Type", contentType, false);
  h.SetContentLength(int64_t(body.size()));
  h.SetField("Connection", r.keepAlive ? "Keep-Alive" : "close", true);
  if (!r.extraHead.empty()) h.Parse(r.extraHead + "\r\n\r\n");
  r.out.clear();
  r.replyHeadWritten = false;
  r.collectedBody.clear();
  // A method may ask for a chunked reply through the fields it sets.
  WriteReplyData(r, body, h.IsChunked());
  EndReply(r);
}

void WriteNoCacheReplyHeader(WebRequestState& r, int64_t length) {
  VHTTPHeader& h = r.context.reply;
  h.SetLastModified(true);
  h.SetExpires(2, true);
  h.SetNotCacheable();
  if (length >= 0) h.SetContentLength(length);
  h.SetField("Content-Type", HtmlContentType(), true);
}

void SendHeader(WebRequestState& r) { r.context.reply.Write(r.out, DatabaseName()); }

namespace {

// A reply marked chunked whose coding field was taken off (its client is older than HTTP/1.1) is
// collected and sent whole with its length.
bool ReplyCollected(const VHTTPHeader& h) { return h.IsChunked() && !h.HasField("Transfer-Encoding"); }

}  // namespace

void WriteReplyData(WebRequestState& r, const std::string& data, bool forceChunked) {
  VHTTPHeader& h = r.context.reply;
  r.replySent = true;
  if (!r.replyHeadWritten) {
    r.replyHeadWritten = true;
    if (forceChunked) h.SetChunked();
    h.UnchunkForOldClient(r.context.Version());
    // A body with a length never goes out chunked as well.
    if (h.IsChunked() && !ReplyCollected(h)) h.RemoveField("Content-Length");
    if (!ReplyCollected(h)) SendHeader(r);
  }
  if (data.empty()) return;
  if (ReplyCollected(h)) {
    r.collectedBody += data;
  } else if (h.IsChunked()) {
    char size[20];
    std::snprintf(size, sizeof size, "%zX\r\n", data.size());
    r.out += size;
    r.out += data;
    r.out += "\r\n";
  } else {
    r.out += data;
  }
}

void EndReply(WebRequestState& r) {
  VHTTPHeader& h = r.context.reply;
  if (!r.replyHeadWritten) WriteReplyData(r, std::string(), false);
  if (ReplyCollected(h)) {
    h.SetContentLength(int64_t(r.collectedBody.size()));
    SendHeader(r);
    r.out += r.collectedBody;
    r.collectedBody.clear();
  } else if (h.IsChunked()) {
    r.out += "0\r\n\r\n";
  }
}

void SendComposedReply(WebRequestState& r, const std::string& text) {
  const size_t taken = r.context.reply.Parse(text);
  const std::string body = text.substr(std::min(taken, text.size()));
  std::string type;
  r.context.reply.GetField("Content-Type", &type);
  ComposeReply(r, r.context.reply.GetStatus(), type, body);
}

void ServeRequest(WebRequestState& r, bool understood, int32_t* status, int64_t* bodyBytes) {
  *bodyBytes = 0;
  if (!understood) {
    r.keepAlive = false;
    r.context.reply.SetVersion(kHttp10);
    ComposeReply(r, 400, "text/html", kBadRequestBody);
  } else {
    int16_t result = 0;
    const int16_t method = r.context.Method();
    if (ServeContextRequest(r, &result)) {
    } else if (method == kHttpGet || method == kHttpHead) {
      result = HandleGetRequest(r, method == kHttpHead);
    } else {
      result = HandlePostRequest(r);
    }
    if (r.rawReplyOpen) {
      r.rawReplyOpen = false;
      EndReply(r);
    }
    if (r.authenticationFailed) {
      r.replySent = false;
      r.keepAlive = false;
      r.context.reply.SetField("WWW-Authenticate", "Basic realm=\"" + DatabaseName() + "\"", true);
      SendError(r, 401);
    } else if (result == kWebForbidden) {
      SendErrorPage(r, 54);
    } else if (result == kWebNotFound || result == kWebMissingName || result == kWebFileNotOpen ||
               result == kWebNoSuchVolume || (result == 0 && !r.replySent)) {
      SendErrorPage(r, 45);
    } else if (result == kWebNoMemory) {
      SendErrorPage(r, 46);
    } else if (result == kWebResourceFileNotOpen) {
      SendErrorPage(r, 48);
    } else if (result != 0) {
      SendErrorPage(r, 51);
    }
    if (method == kHttpHead) {
      // Nothing after the head.
      const size_t end = r.out.find("\r\n\r\n");
      if (end != std::string::npos) r.out.resize(end + 4);
      r.streamed.Close();
    }
  }
  *status = r.context.reply.GetStatus();
  const size_t end = r.out.find("\r\n\r\n");
  const int64_t streamed = r.streamed.IsOpen() ? r.streamedEnd - r.streamedFrom : 0;
  *bodyBytes = (end == std::string::npos ? 0 : int64_t(r.out.size() - end - 4)) + streamed;
}
