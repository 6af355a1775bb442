// WebHooks: the web commands reach the request that the running web process serves.
#include "services/web/WebHooks.h"

#include <algorithm>

#include "app/dataentry/BrowserEntryServices.h"
#include "language/commands/WebCommands.h"
#include "language/core/MemoryShortage.h"
#include "platform/host/HostPaths.h"
#include "services/debugger/WebWatchServices.h"
#include "services/web/TemplateTags.h"
#include "services/web/WebCodes.h"
#include "services/web/WebDisplaySelection.h"
#include "services/web/WebEntryPages.h"
#include "services/web/WebMethods.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebPaths.h"
#include "services/web/WebRequests.h"
#include "services/web/WebServer.h"
#include "services/web/WebText.h"

namespace {

bool StartFromLanguage() { return StartWebServer(false); }
void StopFromLanguage() { StopWebServer(); }
bool Serving() { return CurrentWebRequest() != nullptr; }

// Both 0 while the cache is smaller than a kilobyte.
void CacheUse(int32_t* entries, int32_t* percent) {
  const WebSettings& s = CurrentWebSettings();
  *entries = *percent = 0;
  if (s.pageCacheOn && s.pageCacheSize >= 1024) GetPageCacheStatistics(percent, entries);
}

bool FileToSend(std::string* path) {
  const WebRequestState* r = CurrentWebRequest();
  *path = r ? r->pendingPage : std::string();
  return !path->empty();
}

// The reply a method leaves: its bytes and their type, at most 63 characters; a type holding a "."
// is a file name whose suffix gives the type.
bool SendWebData(const std::string& type, const std::string& data) {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return false;
  std::string given = type.substr(0, 63);
  if (given.find('.') != std::string::npos) {
    std::string mime;
    GetSuffixKind(given, &mime);
    if (!mime.empty()) given = mime;
  }
  r->hasPendingText = true;
  r->pendingText = data;
  r->pendingType = given;
  return true;
}

bool SendText(const std::string& text, const std::string& type) {
  if (!SendWebData(type, text)) return false;
  CurrentWebRequest()->pendingIsBlob = false;
  return true;
}

// A blob goes out as its bytes; with the flag a markup type has its template tags expanded as a
// text's would be.
bool SendBlob(const std::string& type, const std::string& bytes, bool expandTags) {
  if (!SendWebData(type, bytes)) return false;
  WebRequestState* r = CurrentWebRequest();
  r->pendingIsBlob = true;
  r->pendingBlobTags = expandTags;
  return true;
}

bool RequestBody(std::string* body) {
  WebRequestState* r = CurrentWebRequest();
  if (!r || r->context.body.empty()) return false;
  *body = r->context.body;
  return true;
}

// The first piece begins with the method's head; a reply that is neither chunked nor of a known
// length ends when the connection closes.
bool SendRawData(const std::string& bytes, bool isText, bool chunked) {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return false;
  const std::string data = isText ? ConvertToWebCharset(bytes) : bytes;
  if (r->rawReplyOpen) {
    WriteReplyData(*r, data, false);
    return true;
  }
  VHTTPHeader& h = r->context.reply;
  const size_t taken = std::min(h.Parse(data), data.size());
  if (!chunked && !h.IsChunked() && !h.HasField("Content-Length")) r->keepAlive = false;
  h.SetField("Connection", r->keepAlive ? "Keep-Alive" : "close", true);
  r->out.clear();
  r->replyHeadWritten = false;
  r->collectedBody.clear();
  r->rawReplyOpen = true;
  WriteReplyData(*r, data.substr(taken), chunked);
  return true;
}

std::string ProcessTags(const std::string& text) {
  std::string page = text;
  RunTemplateTags(page, PageContext{});
  return page;
}

// The folder the settings name, resolved as the server resolves it; the running server's own.
bool WebRootFolder(std::string* path) {
  std::string folder = WebServerRuns() ? CurrentWebSettings().folder : LoadWebSettings(false).folder;
  if (folder.empty()) return false;
  if (folder.back() != kHostPathSeparator) folder += kHostPathSeparator;
  *path = folder;
  return true;
}

// A name without a leading "/" is taken in the process's current folder.
bool SendFile(const std::string& name) {
  WebRequestState* r = CurrentWebRequest();
  if (!r || name.empty()) return false;
  r->pendingPage = MakeRelativeWebPath(name, CurrentWebFields().folder);
  return true;
}

bool Redirect(const std::string& url) {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return false;
  // A redirection is one line of the head: line ends in it would add fields of the caller's choosing.
  if (url.find_first_of("\r\n") != std::string::npos) return false;
  r->pendingRedirect = ConvertToWebCharset(url);
  return true;
}

bool SetReplyHead(const std::string& lines) {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return false;
  r->extraHead += lines;
  return true;
}

std::vector<std::pair<std::string, std::string>> FormVariables() {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return {};
  auto pairs = DecodeFormData(r->context.Query());
  std::string type;
  r->context.GetRequestField("Content-Type", &type);
  if (StartsWithNoCase(type, "application/x-www-form-urlencoded"))
    for (auto& p : DecodeFormData(r->context.body)) pairs.push_back(p);
  else if (const std::string boundary = GetMultipartBoundary(r->context); !boundary.empty())
    DecodeRequestData(r->context.body, boundary,
                      [&pairs](const std::string& name, const std::string& value, bool) { pairs.emplace_back(name, value); });
  return pairs;
}

std::string RequestText() {
  WebRequestState* r = CurrentWebRequest();
  return r ? r->context.GetHeadAndBody() : std::string();
}

std::vector<std::pair<std::string, std::string>> RequestFields() {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return {};
  const VWebContext& c = r->context;
  std::vector<std::pair<std::string, std::string>> fields{
      {"X-METHOD", c.MethodWord()},
      {"X-URL", c.GetFullUrl()},
      {"X-VERSION", c.Version() == kHttp09 ? "HTTP/0.9" : c.Version() == kHttp11 ? "HTTP/1.1" : "HTTP/1.0"}};
  std::string name, value;
  for (int32_t i = 1; c.GetRequestFieldAt(i, &name, &value); ++i) fields.emplace_back(name, value);
  return fields;
}

int32_t CacheStatistics(std::vector<std::pair<std::string, int32_t>>* pages) {
  int32_t percent = 0, count = 0;
  GetPageCacheStatistics(&percent, &count);
  std::string name;
  uint16_t kinds = 0;
  int32_t hits = 0;
  for (int32_t n = 1; GetCachedPageInfo(n, &name, &kinds, &hits); ++n) pages->emplace_back(name, hits);
  return percent;
}

std::string PrepareUrl(const std::string& url, bool asIs) {
  if (asIs) return ConvertToWebCharset(url);
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const size_t path = url.find('/', scheme + 3);
  if (path == std::string::npos) return ConvertToWebCharset(url);
  return ConvertToWebCharset(url.substr(0, path + 1)) + UrlEncodeBlock(url.substr(path + 1));
}

void SetListPaging(int32_t recordsPerPage, int32_t pageLinks, int16_t linkPicture) {
  WebProcessFields& f = CurrentWebFields();
  f.recordsPerPage = recordsPerPage;
  f.pageLinks = pageLinks;
  f.linkPicture = linkPicture;
}

void SetTimeOut(int32_t ticks) { CurrentWebFields().timeOut = ticks; }

// Segments taken one by one from the current folder (or the web folder's root after a leading
// "/"): ".." and "__" go up, but never above the root; any other must name a folder inside it.
int16_t SetFolderFromPath(const std::string& path) {
  WebProcessFields& f = CurrentWebFields();
  const std::string& root = CurrentWebSettings().folder;
  if (root.empty()) return kWebNoSuchVolume;
  std::string folder = path.compare(0, 1, "/") == 0 ? std::string() : f.folder;
  size_t at = 0;
  while (at <= path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string segment = path.substr(at, end - at);
    at = end + 1;
    if (segment.empty()) continue;
    if (segment == ".." || segment == "__") {
      const size_t slash = folder.rfind('/');
      folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
      continue;
    }
    const std::string next = folder.empty() ? segment : folder + "/" + segment;
    if (!IsWebSubFolder(root, "/" + next)) return kWebNotFound;
    folder = next;
  }
  f.folder = folder;
  return 0;
}

bool SetRequestTexts(const std::string& first, const std::string* second) {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return false;
  r->scriptPath = first;
  r->scriptArgument = second ? *second : std::string();
  return true;
}

bool SecureConnection() {
  WebRequestState* r = CurrentWebRequest();
  return r && r->context.IsSecure();
}

}  // namespace

void InstallWebHooks() {
  InstallHook<WebCommandServices>(WebCommandServices{
      .start = StartFromLanguage,
      .stop = StopFromLanguage,
      .serving = Serving,
      .sendText = SendText,
      .sendFile = SendFile,
      .redirect = Redirect,
      .setReplyHead = SetReplyHead,
      .formVariables = FormVariables,
      .requestText = RequestText,
      .requestFields = RequestFields,
      .cacheStatistics = CacheStatistics,
      .secureConnection = SecureConnection,
      .prepareUrl = PrepareUrl,
      .setHomePage = SetHomePage,
      .setListPaging = SetListPaging,
      .setTimeOut = SetTimeOut,
      .setFolder = SetFolderFromPath,
      .setRequestTexts = SetRequestTexts,
      .sendBlob = SendBlob,
      .requestBody = RequestBody,
      .sendRawData = SendRawData,
      .processTemplateTags = ProcessTags,
      .webRootFolder = WebRootFolder,
  });
  InstallHook<BrowserEntryServices>({
      .servesBrowser = ContextServesBrowser,
      .enterInBrowser = EnterRecordInBrowser,
      .listInBrowser = ShowListInBrowser,
  });
  InstallHook<WebWatchServices>({
      .runs = WebServerRuns,
      .hits = WebRequestCount,
      .secondsRunning = WebServerSecondsRunning,
      .cacheUse = CacheUse,
      .processCounts = GetWebProcessCounts,
      .fileToSend = FileToSend,
  });
  // A shortage of memory ends the web processes that wait for a request; the pool makes them again.
  MemoryShortageServices shortage = Installed<MemoryShortageServices>();
  shortage.webCaches = [] { EndIdleWebProcesses(); };
  InstallHook<MemoryShortageServices>(shortage);
}
