// HttpClient: the HTTP/1.1 client of the web-service client: one request per connection over the
// built-in TCP/IP component (secure through its layer for "https://"), through the proxy of the
// settings unless the host is local or exempt, with redirects followed, bodies sized by their length
// or sent in chunks, and answers refused past kMostHttpAnswerBytes. Failures name the host.
// The answer's reader works on any byte source, so that it can be driven from memory as well.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int64_t kMostHttpAnswerBytes = int64_t(64) << 20;
constexpr int32_t kMostHttpLineBytes = 16384;
constexpr int32_t kMostHttpHeadBytes = 65536;
constexpr int32_t kMostHttpRedirects = 5;

enum : int32_t {
  kHttpDone = 0,
  kHttpNoComponent = 1,
  kHttpNoBody = -1,
  kHttpConnectionFailed = -10002,
  kHttpHostUnknown = -10021,
  kHttpAnswerTooLarge = -10100,
  kHttpBadAnswer = -10101,
  kHttpTooManyRedirects = -10102,
};

enum : int32_t {
  kHttpMethodPost = 1,
  kHttpMethodGet = 2,
};

// The program-wide proxy: read once from the user's settings.
struct HttpProxySettings {
  bool use = true;
  std::string host;  // empty: no proxy
  int32_t port = 80;
  std::vector<std::string> exceptions;
};

// A source of the answer's bytes: some of them (> 0), 0 at the end, < 0 a failure.
using HttpByteSource = std::function<int32_t(uint8_t* data, int32_t most)>;

struct HttpAnswer {
  std::string head;  // status line and header lines as received
  std::string body;
};

// Reads an answer (a status 100 passed over) within the limit: kHttpDone, or the failure. With
// headOnly the body is left unread (a proxy's answer to CONNECT).
int32_t ReadHttpAnswer(const HttpByteSource& source, int64_t limit, HttpAnswer* answer, bool headOnly = false);
int32_t HttpStatusCode(const std::string& head);
// The value of the first header line naming it (letter case ignored); false when there is none.
bool HttpHeaderValue(const std::string& head, const std::string& name, std::string* value);
int64_t ParseHexNumber(const std::string& text);

// Reads the proxy of the user's settings (the Internet settings key of the registry store).
HttpProxySettings ReadSystemProxySettings();
// The program's proxy, read from the settings on first use; the web preferences show it.
const HttpProxySettings& ProgramHttpProxy();

class HTTP {
 public:
  HTTP(const std::string& address, const std::string& contentType, bool withDate, bool keepAlive, bool withHost);
  void AddHeader(const std::string& name, const std::string& value);
  void SetBasicAuthorization(const std::string& user, const std::string& password);
  void SetTimeOut(int32_t seconds) { fTimeOut = seconds; }
  // Sends the request with the body and reads the answer, following redirects: kHttpDone or a failure.
  int32_t SendRequest(int32_t method, const std::string& body);

  int32_t GetStatusCode() const { return HttpStatusCode(fAnswer.head); }
  std::string GetStatusLine() const;
  bool GetResponseHeader(const std::string& name, std::string* value) const {
    return HttpHeaderValue(fAnswer.head, name, value);
  }
  const std::string& ResponseBody() const { return fAnswer.body; }
  const std::string& Host() const { return fHost; }
  const std::string& Path() const { return fPath; }
  int32_t Port() const { return fPort; }
  bool Secure() const { return fSecure; }
  bool Proxied() const { return !fProxyHost.empty(); }
  // The failure in words, naming the host.
  std::string ErrorText(int32_t code) const;

 private:
  bool SetURL(const std::string& address);
  void DecideProxy();
  std::string RequestHead(int32_t method, size_t bodyLength) const;
  int32_t Exchange(const std::string& request, const std::string& body);

  std::string fAuthorization, fHeaders, fExtraHeaders;  // the credentials, those of the address, the caller's
  HttpAnswer fAnswer;
  bool fSecure = false;
  std::string fHost, fPath, fProxyHost;
  std::string fSecureFault;  // why the secure layer refused the host, for ErrorText
  int32_t fProxyPort = 80;
  int32_t fPort = 80;
  int32_t fTimeOut = 120;
  std::string fContentType;
  bool fWithDate, fKeepAlive, fWithHost;
};
