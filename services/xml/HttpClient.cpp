// HttpClient: the answer is read through a small buffer in front of the source: lines for the head and
// the chunk sizes (each bounded), exact counts for bodies. Every count an answer gives is held to
// what remains of the limit before anything is kept. A redirect is followed to another address for a
// GET, and for any method on 307 and 308 (which keep it); never more than kMostHttpRedirects times.
#include "services/xml/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "app/dataentry/NamePatterns.h"
#include "app/dataentry/WebValues.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/SecureSockets.h"
#include "platform/host/HostRegistry.h"
#include "services/web/WebText.h"
#include "services/xml/SoapValues.h"
#include "services/xml/XmlState.h"

namespace {

constexpr int32_t kReceivePiece = 32768;
constexpr char kUserAgent[] = "Q9 built-in SOAP Client";
constexpr char kSettingsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

std::string Lower(std::string text) {
  // The character is taken as unsigned because tolower is undefined for negative values, which
  // bytes from 0x80 up would be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// A text that goes into the request's head as one line: a line end in a caller's value would start
// a header (or a request) of the caller's making.
std::string OneLine(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

// The buffered reader of an answer.
class AnswerReader {
 public:
  explicit AnswerReader(const HttpByteSource& source) : fSource(source) {}
  // One line with its line end; false at the end, on a failure (*failure) or past the bound.
  bool Line(std::string* line, int32_t* failure) {
    line->clear();
    for (;;) {
      // The search starts at fAt, the first byte not yet handed out; bytes before it belong to
      // earlier lines or bodies.
      const size_t end = fBuffer.find('\n', fAt);
      if (end != std::string::npos) {
        line->append(fBuffer, fAt, end + 1 - fAt);
        fAt = end + 1;
        return true;
      }
      // The unfinished part moves into the line before the refill, since Fill drops everything
      // before fAt.
      line->append(fBuffer, fAt, std::string::npos);
      fAt = fBuffer.size();
      // Checked before more is asked for, so a source that sends no line end cannot make the line
      // grow without bound.
      if (int32_t(line->size()) > kMostHttpLineBytes) {
        *failure = kHttpBadAnswer;
        return false;
      }
      // When the source merely ends, *failure keeps its value. Callers start it at 0 and so tell
      // an end from a failure.
      if (!Fill(failure)) return false;
    }
  }
  // Exactly n bytes appended; false when the source ends or fails first.
  bool Exactly(int64_t n, std::string* out, int32_t* failure) {
    // Uses up what is buffered before it asks the source again, so body bytes that arrived
    // together with the head are not lost. A count of 0 succeeds without reading.
    while (n > 0) {
      if (fAt == fBuffer.size() && !Fill(failure)) return false;
      const size_t take = size_t(std::min<int64_t>(n, int64_t(fBuffer.size() - fAt)));
      out->append(fBuffer, fAt, take);
      fAt += take;
      n -= int64_t(take);
    }
    return true;
  }
  // The rest until the source ends; false past the limit.
  bool Rest(std::string* out, int64_t limit, int32_t* failure) {
    for (;;) {
      out->append(fBuffer, fAt, std::string::npos);
      fAt = fBuffer.size();
      if (int64_t(out->size()) > limit) {
        *failure = kHttpAnswerTooLarge;
        return false;
      }
      int32_t ignored = 0;
      if (!Fill(&ignored)) return true;
    }
  }

 private:
  // Drops the bytes already handed out and appends one piece from the source. True means that at
  // least one new byte came; 0 from the source is its end, and a negative count is passed on as
  // the failure.
  bool Fill(int32_t* failure) {
    fBuffer.erase(0, fAt);
    fAt = 0;
    const size_t had = fBuffer.size();
    fBuffer.resize(had + kReceivePiece);
    const int32_t n = fSource(reinterpret_cast<uint8_t*>(fBuffer.data() + had), kReceivePiece);
    // Cuts the buffer back to what really arrived. A negative count is taken as 0 here, or the
    // size would wrap around.
    fBuffer.resize(had + size_t(std::max(n, 0)));
    if (n < 0) *failure = n;
    return n > 0;
  }
  // A reference only: the source must live as long as the reader.
  const HttpByteSource& fSource;
  std::string fBuffer;
  size_t fAt = 0;
};

// -1 when chunked or without a length; a length past the limit counts as past it.
int64_t ContentLength(const std::string& head) {
  // Chunked coding is looked at first because it outranks a length given beside it.
  std::string value;
  if (HttpHeaderValue(head, "Transfer-Encoding", &value) && FindNoCase(value, "chunked") != std::string::npos)
    return -1;
  if (!HttpHeaderValue(head, "Content-Length", &value) || value.size() > 80) return -1;
  int64_t length = 0;
  for (char c : value) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // Digits are read up to the first other character, so "12 " gives 12. Holding the number down
    // at each step keeps a long row of digits from overflowing, while it still ends up above the
    // answer limit.
    length = std::min<int64_t>(length * 10 + (c - '0'), kMostHttpAnswerBytes * 16);
  }
  return length;
}

// Each chunk is a line with its size in hexadecimal followed by that many bytes. The body must
// come in empty or hold only counted bytes, since its size is taken off the limit.
int32_t ReadChunks(AnswerReader& reader, int64_t limit, std::string* body) {
  std::string line;
  int32_t failure = 0;
  for (;;) {
    if (!reader.Line(&line, &failure)) return failure != 0 ? failure : kHttpDone;
    // The line end that closes a chunk's data shows up as an empty line before the next size.
    if (line == "\r\n" || line == "\n") continue;
    const int64_t size = ParseHexNumber(line);
    // A size of 0 marks the last chunk; a line that does not start with a hexadecimal number reads
    // as 0 and ends the body too. Lines after it are not read.
    if (size <= 0) return kHttpDone;
    // Compared with what is left, so no sum can overflow: with a limit of 100 and 90 bytes kept,
    // the size "14" (20) is refused before any of it is read.
    if (size > limit - int64_t(body->size())) return kHttpAnswerTooLarge;
    if (!reader.Exactly(size, body, &failure)) return failure != 0 ? failure : kHttpDone;
  }
}

}  // namespace

// Reads up to the first character that is no hexadecimal digit, so a line end or a chunk extension
// does no harm: "1A;x=1" gives 1 * 16 + 10 = 26. No digits at all give 0.
int64_t ParseHexNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) at += 2;
  int64_t value = 0;
  for (; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at) {
    const char c = char(std::tolower(static_cast<unsigned char>(text[at])));
    value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
    // Stops as soon as the value passes the cap, before a long number could overflow; the cap
    // still counts as too large for the callers.
    if (value > kMostHttpAnswerBytes * 16) return kMostHttpAnswerBytes * 16;
  }
  return value;
}

// Takes the three characters after the first blank: "HTTP/1.1 404 Not Found" gives 404. An empty
// head or anything but digits there gives 0, which matches none of the codes the callers test for.
int32_t HttpStatusCode(const std::string& head) {
  const size_t blank = head.find(' ');
  if (blank == std::string::npos || head.size() < blank + 4) return 0;
  int32_t code = 0;
  for (size_t i = blank + 1; i < blank + 4; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(head[i]))) return 0;
    code = code * 10 + (head[i] - '0');
  }
  return code;
}

bool HttpHeaderValue(const std::string& head, const std::string& name, std::string* value) {
  const std::string lower = Lower(head), wanted = Lower(name);
  for (size_t at = lower.find(wanted); at != std::string::npos; at = lower.find(wanted, at + 1)) {
    // Only a match at the start of a line counts, not the same words inside a value. The test for
    // 0 comes first, as there is no character before it to look at; the status line stands there
    // anyway.
    if (at == 0 || (lower[at - 1] != '\n' && lower[at - 1] != '\r')) continue;
    size_t start = head.find(':', at);
    if (start == std::string::npos) return false;
    ++start;
    if (start < head.size() && head[start] == ' ') ++start;
    const size_t end = head.find('\r', start);
    *value = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
  }
  return false;
}

int32_t ReadHttpAnswer(const HttpByteSource& source, int64_t limit, HttpAnswer* answer, bool headOnly) {
  *answer = HttpAnswer{};
  AnswerReader reader(source);
  std::string line;
  int32_t failure = 0;
  for (;;) {
    if (!reader.Line(&line, &failure)) return failure != 0 ? failure : kHttpConnectionFailed;
    // The line is counted before it is added, so the head never grows past the smaller of the two
    // bounds.
    if (int64_t(answer->head.size() + line.size()) > std::min<int64_t>(limit, kMostHttpHeadBytes))
      return kHttpAnswerTooLarge;
    if (line != "\r\n" && line != "\n") {
      answer->head += line;
      continue;
    }
    // A 100 answer only says that the request may go on. Its head is dropped and the loop reads
    // the head of the real answer behind it.
    if (HttpStatusCode(answer->head) != 100) break;
    answer->head.clear();
  }
  if (headOnly) return kHttpDone;
  const int64_t length = ContentLength(answer->head);
  const int32_t status = HttpStatusCode(answer->head);
  // These answers have no body by the HTTP standard, whatever length their head names; waiting for
  // one would last until the source ends.
  if (status == 204 || status == 304 || (status >= 100 && status < 200)) return kHttpDone;
  if (length > limit) return kHttpAnswerTooLarge;
  if (length > 0) return reader.Exactly(length, &answer->body, &failure) ? kHttpDone : kHttpConnectionFailed;
  // A length of 0 is an empty body; only -1 goes on to the two cases below, chunked or up to the
  // end of the source.
  if (length == 0) return kHttpDone;
  std::string encoding;
  if (HttpHeaderValue(answer->head, "Transfer-Encoding", &encoding) && FindNoCase(encoding, "chunked") != std::string::npos)
    return ReadChunks(reader, limit, &answer->body);
  return reader.Rest(&answer->body, limit, &failure) ? kHttpDone : failure;
}

HttpProxySettings ReadSystemProxySettings() {
  HttpProxySettings settings;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, 0, &key) != 0) return settings;
  // Serves numbers and texts alike. ProxyEnable as the number 1 is stored as the bytes 1, 0, 0, 0
  // and becomes a text of one character; the number 0 becomes an empty text. strnlen is used since
  // a stored text need not end with a zero byte. A value larger than the buffer counts as missing.
  const auto read = [key](const char* name, std::string* out) {
    uint8_t data[1024];
    uint32_t size = sizeof data, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, data, &size) != 0) return false;
    out->assign(reinterpret_cast<char*>(data), strnlen(reinterpret_cast<char*>(data), std::min<size_t>(size, sizeof data)));
    return true;
  };
  std::string enable, server, overrides;
  if (read("ProxyEnable", &enable) && !enable.empty() && enable[0] != 0 && read("ProxyServer", &server)) {
    // The value may list one server for each protocol: from "http=a:8080;https=b:443" this keeps
    // "a:8080".
    if (const size_t http = server.find("http="); http != std::string::npos) {
      server = server.substr(http + 5);
      server = server.substr(0, server.find(';'));
    }
    if (server.rfind("http://", 0) == 0) server = server.substr(7);
    const size_t colon = server.find(':');
    settings.host = server.substr(0, colon);
    settings.port = colon == std::string::npos ? 80 : std::atoi(server.c_str() + colon + 1);
    if (read("ProxyOverride", &overrides)) {
      // Empty entries are skipped, so "a;;b" gives two exceptions. The step past the last entry
      // sets at beyond the size, which ends the loop.
      for (size_t at = 0; at <= overrides.size();) {
        size_t end = overrides.find(';', at);
        if (end == std::string::npos) end = overrides.size();
        if (end > at) settings.exceptions.push_back(overrides.substr(at, end - at));
        at = end + 1;
      }
    }
  }
  RegCloseKey(key);
  return settings;
}

const HttpProxySettings& ProgramHttpProxy() {
  XmlState& state = CurrentXmlState();
  // Read once and kept in the state, so a later change of the system's settings is not seen while
  // proxyRead stays set.
  if (!state.proxyRead) {
    state.proxy = ReadSystemProxySettings();
    state.proxyRead = true;
  }
  return state.proxy;
}

HTTP::HTTP(const std::string& address, const std::string& contentType, bool withDate, bool keepAlive, bool withHost)
    : fContentType(contentType), fWithDate(withDate), fKeepAlive(keepAlive), fWithHost(withHost) {
  // The flags and the content type must be set before this, because SetURL builds the header lines
  // from them; DecideProxy follows since it looks at the host. An address without a host shows up
  // later, when Exchange answers kHttpHostUnknown.
  SetURL(address);
  DecideProxy();
}

void HTTP::AddHeader(const std::string& name, const std::string& value) {
  // Kept apart from fHeaders, which SetURL builds anew, so these lines remain when the address
  // changes.
  fExtraHeaders += OneLine(name) + ": " + OneLine(value) + "\r\n";
}

void HTTP::SetBasicAuthorization(const std::string& user, const std::string& password) {
  fAuthorization = "Authorization: Basic " + Base64Encode(user.empty() ? password : user + ":" + password) + "\r\n";
}

// Starts from the defaults, so nothing of an earlier address but its authorization remains. For a
// secure address whose host part is "u:p@Host:8443" the result is port 8443, host "host" and an
// authorization for u with the password p.
bool HTTP::SetURL(const std::string& address) {
  fHost.clear();
  fPath.clear();
  fHeaders.clear();
  fSecure = false;
  fPort = 80;
  std::string rest = OneLine(address);
  if (const size_t at = FindNoCase(rest, "http://"); at != std::string::npos) {
    rest = rest.substr(at + 7);
  } else if (const size_t secure = FindNoCase(rest, "https://"); secure != std::string::npos) {
    rest = rest.substr(secure + 8);
    fSecure = true;
    fPort = 443;
  }
  const size_t slash = rest.find('/');
  std::string host = rest.substr(0, slash);
  // The path is kept without its leading slash, which RequestHead puts back.
  if (slash != std::string::npos) fPath = rest.substr(slash + 1);
  // Looked for after the path is cut off, so an "@" in the path is not taken for credentials. They
  // must go before the port is sought, as they have a colon of their own.
  if (const size_t at = host.find('@'); at != std::string::npos) {
    const std::string credentials = host.substr(0, at);
    host = host.substr(at + 1);
    const size_t colon = credentials.find(':');
    SetBasicAuthorization(credentials.substr(0, colon), colon == std::string::npos ? "" : credentials.substr(colon + 1));
  }
  if (const size_t colon = host.find(':'); colon != std::string::npos) {
    fPort = std::atoi(host.c_str() + colon + 1);
    host.resize(colon);
  }
  // In lower case, because DecideProxy and the redirect check compare hosts as plain texts.
  fHost = Lower(host);
  const auto add = [this](const std::string& name, const std::string& value) { fHeaders += name + ": " + value + "\r\n"; };
  add("User-Agent", kUserAgent);
  if (fWithDate) {
    const time_t now = time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::string date;
    WebDateText(utc, &date);
    add("Date", date);
  }
  if (!fContentType.empty()) add("Content-Type", OneLine(fContentType));
  if (fWithHost) add("Host", fHost);
  add("Connection", fKeepAlive ? "Keep-Alive" : "Close");
  return !fHost.empty();
}

// Clearing the proxy host first makes each early return mean a direct connection. It has to run
// again after every SetURL, as the exceptions depend on the host.
void HTTP::DecideProxy() {
  fProxyHost.clear();
  const HttpProxySettings& proxy = ProgramHttpProxy();
  if (fHost == "localhost" || fHost == "127.0.0.1" || !proxy.use || proxy.host.empty()) return;
  for (const std::string& exception : proxy.exceptions)
    if (MatchPatternWithJoker(fHost, Lower(exception))) return;
  fProxyHost = proxy.host;
  fProxyPort = proxy.port;
}

std::string HTTP::RequestHead(int32_t method, size_t bodyLength) const {
  std::string head = method == kHttpMethodPost ? "POST " : "GET ";
  // A proxy needs the full address to know where to pass a plain request. For a secure one it only
  // carries the tunnel, and the server behind it gets the path alone.
  if (Proxied() && !fSecure) head += "http://" + fHost + ":" + std::to_string(fPort);
  head += "/" + fPath + " HTTP/1.1\r\n" + fAuthorization + fHeaders + fExtraHeaders;
  if (method == kHttpMethodPost && bodyLength > 0) head += "Content-Length: " + std::to_string(bodyLength) + "\r\n";
  return head + "\r\n";
}

std::string HTTP::GetStatusLine() const {
  std::string line = fAnswer.head.substr(0, fAnswer.head.find('\r'));
  if (line.size() > 254) line.resize(254);
  return line;
}

std::string HTTP::ErrorText(int32_t code) const {
  switch (code) {
    case kHttpHostUnknown: return "The host " + fHost + " is not known.";
    case kHttpAnswerTooLarge: return "The answer of " + fHost + " is larger than " + std::to_string(kMostHttpAnswerBytes) + " bytes.";
    case kHttpBadAnswer: return "The answer of " + fHost + " is no HTTP answer.";
    case kHttpTooManyRedirects: return "The host " + fHost + " redirected too many times.";
    case kSecureLayerFailed: return "The secure connection to " + fHost + " failed: " + fSecureFault + ".";
    default: return "The exchange with " + fHost + " failed (" + std::to_string(code) + ").";
  }
}

int32_t HTTP::SendRequest(int32_t method, const std::string& body) {
  for (int32_t redirects = 0;; ++redirects) {
    // The head is built anew in each round, because a redirect changes the host, the path and
    // perhaps the proxy.
    const int32_t result = Exchange(RequestHead(method, body.size()), method == kHttpMethodPost ? body : std::string());
    const int32_t status = GetStatusCode();
    std::string location;
    const bool redirected = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
                            GetResponseHeader("Location", &location) && !location.empty();
    // A POST answered with 301, 302 or 303 ends here: the caller gets that answer itself, with
    // kHttpDone.
    if (result != kHttpDone || !redirected || (method != kHttpMethodGet && status != 307 && status != 308)) return result;
    // Tested before following: if the bound were 3, three redirects would be followed and a fourth
    // would give the error.
    if (redirects == kMostHttpRedirects) return kHttpTooManyRedirects;
    // A place on the same host keeps the scheme, host and port.
    if (location[0] == '/') location = std::string(fSecure ? "https://" : "http://") + fHost + ":" + std::to_string(fPort) + location;
    // Remembered before SetURL overwrites it, for the comparison below.
    const std::string host = fHost;
    SetURL(location);
    DecideProxy();
    // Credentials given for one host are not handed to another.
    if (fHost != host) fAuthorization.clear();
  }
}

int32_t HTTP::Exchange(const std::string& request, const std::string& body) {
  // Emptied first, so that an exchange that fails early leaves no status or head of the previous
  // answer for SendRequest to act on.
  fAnswer = HttpAnswer{};
  const int16_t component = FindNetComponentByKind(kTcpComponentKind);
  if (component == 0) return kHttpNoComponent;
  const bool tunnel = Proxied() && fSecure;
  const std::string target = (Proxied() ? fProxyHost + "," + std::to_string(fProxyPort) : fHost + "," + std::to_string(fPort));
  if (fHost.empty()) return kHttpHostUnknown;
  NetAddress address;
  NetParamBlock resolve;
  resolve.operation = kNetResolveAddress;
  resolve.data = const_cast<char*>(target.c_str());
  resolve.data2 = &address;
  if (NetComponentCall(&resolve, component) != 0) return kHttpHostUnknown;
  NetParamBlock open;
  open.operation = kNetOpenConnection;
  open.data = &address;
  // Through a proxy the connection opens in plain form, since the CONNECT request must be readable
  // to the proxy; the secure layer starts after the proxy agrees.
  open.optionValue = fSecure && !tunnel ? 1 : 0;
  // The secure layer sends the host's name and takes only a certificate made out to it.
  open.data2 = fSecure ? const_cast<char*>(fHost.c_str()) : nullptr;
  fSecureFault.clear();
  if (const int32_t r = NetComponentCall(&open, component); r != 0) {
    if (r == kSecureLayerFailed) fSecureFault = LastSecureLayerFault();
    return r < 0 ? r : kHttpConnectionFailed;
  }
  const int32_t connection = open.connection;
  NetParamBlock option;
  option.operation = kNetSetOption;
  option.connection = connection;
  option.optionKey = kNetOptionKeepAlive;
  option.optionValue = fTimeOut == 0 ? 5 : fTimeOut;
  NetComponentCall(&option, component);
  // The keep-alive seconds also bound each wait for data: a time-out of 0 gives 5 seconds, so 5000
  // milliseconds.
  const uint32_t waitMilliseconds = uint32_t(option.optionValue) * 1000;
  const HttpByteSource source = [&](uint8_t* data, int32_t most) -> int32_t {
    NetParamBlock b;
    b.operation = kNetReceive;
    b.connection = connection;
    b.data = data;
    b.length = -most;
    int32_t r = NetComponentCall(&b, component);
    if (r == 0) return b.length > 0 ? b.length : 0;
    // Any other failure, like a wait that runs out below, is given to the reader as the end of the
    // data. This source therefore returns no negative count.
    if (r != kNetNoDataYet) return 0;
    // Nothing yet: wait for one byte (the process yields meanwhile), then take what came with it.
    r = NetReceiveBytesWithin(component, connection, data, 1, waitMilliseconds);
    return r == 0 ? 1 : 0;
  };
  // From here each step runs only while result is 0, and none returns early, so the connection is
  // closed below on success and on failure alike.
  int32_t result = kHttpDone;
  if (tunnel) {
    const std::string connect = "CONNECT " + fHost + ":" + std::to_string(fPort) + " HTTP/1.0\r\nHost: " + fHost + ":" +
                                std::to_string(fPort) + "\r\n\r\n";
    HttpAnswer proxyAnswer;
    result = NetSendBytes(component, connection, connect.data(), int32_t(connect.size()));
    // Only the head is read: what follows on this connection belongs to the tunnel and not to an
    // answer of the proxy.
    if (result == 0) result = ReadHttpAnswer(source, kMostHttpHeadBytes, &proxyAnswer, true);
    if (result == 0 && HttpStatusCode(proxyAnswer.head) != 200) result = kHttpConnectionFailed;
    if (result == 0) {
      NetParamBlock secure;
      secure.operation = kNetStartSecureLayer;
      secure.connection = connection;
      result = NetComponentCall(&secure, component);
      if (result == kSecureLayerFailed) fSecureFault = LastSecureLayerFault();
    }
  }
  // In a tunnel the request, with its authorization, goes out only after the secure layer has
  // started.
  if (result == 0) result = NetSendBytes(component, connection, request.data(), int32_t(request.size()));
  if (result == 0 && !body.empty()) result = NetSendBytes(component, connection, body.data(), int32_t(body.size()));
  if (result == 0) result = ReadHttpAnswer(source, kMostHttpAnswerBytes, &fAnswer);
  NetCloseConnection(component, connection);
  NetParamBlock release;
  release.operation = kNetResolveAddress;
  release.optionKey = kNetOptionRelease;
  NetComponentCall(&release, component);
  return result;
}
