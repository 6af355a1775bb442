// WebRequestFuzz: a request head from a browser as the web server takes it apart: the request line
// and fields, the Basic credentials, the keep-alive wish, the If-Modified-Since date, the path's
// decoding and its kind by suffix, and the header record a method's own head lines are read into.
#include <ctime>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "services/web/HttpHeader.h"
#include "services/web/WebContext.h"
#include "services/web/WebPaths.h"
#include "services/web/WebText.h"

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  auto seed = [](const char* name, const std::string& text) {
    return FuzzSeed{name, std::vector<uint8_t>(text.begin(), text.end())};
  };
  return {
      seed("get", "GET /index.html?a=1&b=%41+c HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n"),
      seed("post-basic", "POST /Q9ACTION/Greet HTTP/1.0\r\nAuthorization: Basic YWRhOnNlY3JldA==\r\n"
                         "Content-Length: 9\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n"),
      seed("since", "HEAD /a.gif HTTP/1.1\r\nIf-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n"),
  };
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string head(reinterpret_cast<const char*>(data), size);
  VWebContext context;
  if (context.ParseRequest(head)) {
    (void)context.GetUserName();
    (void)context.GetPassword();
    (void)context.KeepAliveAsked();
    std::string since;
    time_t when = 0;
    if (context.GetRequestField("If-Modified-Since", &since)) ParseHttpDate(since, &when);
    std::string mime;
    (void)GetSuffixKind(context.Path(), &mime);
    (void)UrlDecode(context.Query());
  }
  VHTTPHeader reply;
  reply.Parse(head);
  std::string written;
  reply.Write(written, "Fuzz");
}
