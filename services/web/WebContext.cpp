/*
 * Turns a received head into the fields of a request and answers later questions from them.
 * ParseRequest takes the request line first, which sets the URL, path and query through ParseURL,
 * SetPath and SetQuery, and then the header fields from where that line ended. Reset has to come
 * before the next request on the same object, since ParseRequest itself neither forgets decoded
 * credentials nor restores the default version. The marker functions and NextUrlSegment work on
 * the path as sent.
 */
#include "services/web/WebContext.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "services/web/WebServer.h"
#include "services/web/WebText.h"

namespace {

// Counted in bytes of the decoded credentials, before their conversion to the program's
// characters.
constexpr size_t kMostCredentialCharacters = 31;

bool IsMethodChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsPrintable(char c) { return static_cast<unsigned char>(c) > 32 && c != 127; }

}  // namespace

// The blank belongs to each match, so "GETX /" is kHttpOther; "get /" counts as GET.
int16_t ParseHttpMethod(const std::string& text) {
  if (text.size() >= 4 && StartsWithNoCase(text, "GET ")) return kHttpGet;
  if (text.size() >= 5 && StartsWithNoCase(text, "POST ")) return kHttpPost;
  if (text.size() >= 5 && StartsWithNoCase(text, "HEAD ")) return kHttpHead;
  return kHttpOther;
}

// The counts of requests and sent blocks, the secure mark and the addresses stay, so they carry
// over from one request to the next.
void VWebContext::Reset() {
  fMethod = kHttpNoMethod;
  fVersion = kHttp10;
  fMethodWord.clear();
  fUrl.clear();
  fPath.clear();
  fRawPath.clear();
  fQuery.clear();
  fRequestLine.clear();
  fHead.clear();
  fHasQuery = false;
  fNames.clear();
  fValues.clear();
  fAuthorisationParsed = false;
  fUser.clear();
  fPassword.clear();
  body.clear();
  reply.Clear();
}

// Failed heads are counted too, and the head text stays readable after a failure; kHttpNoMethod
// marks the request as not understood.
bool VWebContext::ParseRequest(const std::string& head) {
  ++fParsedRequests;
  fHead = head;
  size_t at = 0;
  if (!ParseRequestLine(head, &at)) {
    fMethod = kHttpNoMethod;
    return false;
  }
  size_t taken = at;
  if (at < head.size() && ParseHeaderFields(head, at, fNames, fValues, &taken) != 0) {
    fMethod = kHttpNoMethod;
    return false;
  }
  // A 0.9 request is answered with a 1.0 header.
  reply.SetVersion(fVersion == kHttp09 ? int16_t(kHttp10) : fVersion);
  return true;
}

// Dropping the parsed mark makes the next GetUserName decode the new head's Authorization field. A
// field line that cannot be read leaves no fields at all, not the ones before it.
void VWebContext::ReplaceHeadText(const std::string& head) {
  fHead = head;
  fNames.clear();
  fValues.clear();
  fAuthorisationParsed = false;
  fUser.clear();
  fPassword.clear();
  const size_t lineEnd = head.find("\r\n");
  size_t taken = 0;
  if (lineEnd != std::string::npos && ParseHeaderFields(head, lineEnd + 2, fNames, fValues, &taken) != 0) {
    fNames.clear();
    fValues.clear();
  }
}

bool VWebContext::ParseRequestLine(const std::string& head, size_t* next) {
  const size_t lineEnd = head.find_first_of("\r\n");
  fRequestLine = head.substr(0, lineEnd);
  fMethod = ParseHttpMethod(head);
  size_t at = 0;
  while (at < head.size() && IsMethodChar(head[at])) ++at;
  fMethodWord = head.substr(0, at);
  if (at == 0 || at >= head.size() || !IsBlank(head[at])) return false;
  while (at < head.size() && IsBlank(head[at])) ++at;
  if (at >= head.size() || !IsPrintable(head[at])) return false;
  // The URL runs to the first blank or control character; bytes above 127 are accepted in it.
  size_t end = at;
  while (end < head.size() && IsPrintable(head[end])) ++end;
  fUrl = head.substr(at, end - at);
  at = end;
  while (at < head.size() && IsBlank(head[at])) ++at;
  // The version may be missing: "GET /a" and a line end pass, and fVersion keeps its earlier value
  // (1.0 after Reset). Any other word after the URL is refused.
  if (head.compare(at, 5, "HTTP/") == 0 && at + 8 <= head.size()) {
    const std::string v = head.substr(at + 5, 3);
    if (v == "1.1") fVersion = kHttp11;
    else if (v == "1.0") fVersion = kHttp10;
    else if (v == "0.9") fVersion = kHttp09;
    else return false;
    at += 8;
  } else if (at < head.size() && IsMethodChar(head[at])) {
    return false;
  }
  // The line end must follow the version at once, so a blank after "HTTP/1.1" fails the request.
  // CR LF, a lone CR and a lone LF all end the line.
  if (at >= head.size() || (head[at] != '\r' && head[at] != '\n')) return false;
  if (head[at] == '\r' && at + 1 < head.size() && head[at + 1] == '\n') at += 2;
  else ++at;
  std::string path, query;
  ParseURL(fUrl, &path, &query, &fHasQuery);
  SetPath(path);
  SetQuery(query);
  *next = at;
  return true;
}

void ParseURL(const std::string& url, std::string* path, std::string* query, bool* hasQuery) {
  // An absolute form loses its scheme and host.
  std::string rest = url;
  if (const size_t scheme = rest.find("://"); scheme != std::string::npos && scheme < rest.find('/')) {
    const size_t slash = rest.find('/', scheme + 3);
    rest = slash == std::string::npos ? "/" : rest.substr(slash);
  }
  // "/a?" has an empty query but still sets hasQuery; further "?" stay in the query.
  size_t question = rest.find('?');
  *hasQuery = question != std::string::npos;
  *path = rest.substr(0, question);
  *query = *hasQuery ? RestAfter(rest, question) : std::string();
}

namespace {

// "%23" is an encoded "#"; a bare one would start a fragment, which browsers do not send.
constexpr char kMarkerStart[] = "/%23%23";
constexpr size_t kMarkerStartSize = sizeof kMarkerStart - 1;

// "number.counter" with digits only and within their types.
bool ParseMarker(const std::string& text, uint64_t* number, int32_t* sequence) {
  const size_t dot = text.find('.');
  // The lengths keep the conversions below from overflowing: 19 digits always fit 64 unsigned
  // bits, and 9 digits fit an int32_t.
  if (dot == 0 || dot == std::string::npos || dot > 19 || text.size() - dot - 1 == 0 || text.size() - dot - 1 > 9)
    return false;
  const std::string digits = text.substr(0, dot), counter = text.substr(dot + 1);
  // Signs and blanks, which stoull and stoi would accept, are refused here, as is a second dot:
  // "12.3.4" leaves the counter "3.4".
  if (digits.find_first_not_of("0123456789") != std::string::npos ||
      counter.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *number = std::stoull(digits);
  *sequence = std::stoi(counter);
  return true;
}

}  // namespace

std::string FormatContextMarker(uint64_t number, int32_t counter) {
  return std::to_string(number) + "." + std::to_string(counter);
}

std::string ContextMarker(uint64_t number, int32_t counter) { return kMarkerStart + FormatContextMarker(number, counter); }

// Both "/%23%2312.3/a.htm" and "/a.htm/%23%2312.3" give number 12, counter 3 and the path
// "/a.htm". The path is replaced only after the marker parsed, so on false it is unchanged.
bool VWebContext::ParseContextSuffix(uint64_t* number, int32_t* sequence) {
  std::string raw = fRawPath;
  if (raw.compare(0, kMarkerStartSize, kMarkerStart) == 0) {
    // Base-URL mode: the marker is the first element, the page's path follows it.
    const size_t end = raw.find('/', kMarkerStartSize);
    if (!ParseMarker(raw.substr(kMarkerStartSize, end - kMarkerStartSize), number, sequence)) return false;
    raw = end == std::string::npos ? "/" : raw.substr(end);
  } else {
    // The last marker start is the one taken, and one "/" after the marker is tolerated.
    const size_t at = raw.rfind(kMarkerStart);
    if (at == std::string::npos) return false;
    std::string text = raw.substr(at + kMarkerStartSize);
    if (!text.empty() && text.back() == '/') text.pop_back();
    if (!ParseMarker(text, number, sequence)) return false;
    raw = at == 0 ? "/" : raw.substr(0, at);
  }
  SetPath(raw);
  return true;
}

void VWebContext::SetPath(const std::string& rawPath) {
  fRawPath = rawPath;
  fPath = UrlDecodePath(fRawPath);
}

void VWebContext::SetQuery(const std::string& query) { fQuery = query; }

uint32_t VWebContext::LocalAddress() {
  if (local == 0 && localSocket >= 0) {
    sockaddr_in at{};
    socklen_t size = sizeof at;
    if (getsockname(localSocket, reinterpret_cast<sockaddr*>(&at), &size) == 0 && at.sin_family == AF_INET)
      local = ntohl(at.sin_addr.s_addr);
    // Cleared even after a failure, so the socket is asked once; the address then stays 0, as it
    // does for a socket that is not IPv4.
    localSocket = -1;
  }
  return local;
}

// "close" wins when both words are present. With neither, version 1.1 keeps the connection and
// older ones do not.
bool VWebContext::KeepAliveAsked() const {
  std::string value;
  if (GetRequestField("Connection", &value)) {
    if (FindNoCase(value, "close") != std::string::npos) return false;
    if (FindNoCase(value, "keep-alive") != std::string::npos) return true;
  }
  return fVersion == kHttp11;
}

// The first of repeated fields wins, and value is untouched on false. The size test turns the
// prefix comparison into equality.
bool VWebContext::GetRequestField(const std::string& name, std::string* value) const {
  for (size_t i = 0; i < fNames.size(); ++i)
    if (fNames[i].size() == name.size() && StartsWithNoCase(fNames[i], name)) {
      *value = fValues[i];
      return true;
    }
  return false;
}

int VWebContext::CountRequestField(const std::string& name) const {
  int n = 0;
  for (const std::string& f : fNames)
    if (f.size() == name.size() && StartsWithNoCase(f, name)) ++n;
  return n;
}

void VWebContext::ParseAuthorisation() {
  // Set before any check, so missing or malformed credentials are not decoded again and simply
  // leave both names empty.
  fAuthorisationParsed = true;
  std::string field;
  if (!GetRequestField("Authorization", &field)) return;
  size_t at = 0;
  while (at < field.size() && IsBlank(field[at])) ++at;
  if (!StartsWithNoCase(field, "Basic", at) || at + 6 > field.size()) return;
  at += 5;
  while (at < field.size() && IsBlank(field[at])) ++at;
  size_t end = at;
  while (end < field.size() && !IsBlank(field[end])) ++end;
  std::string decoded;
  if (!DecodeBase64(field.substr(at, end - at), &decoded)) return;
  // Only the first colon separates: "anna:a:b" gives user "anna" and password "a:b".
  const size_t colon = decoded.find(':');
  if (colon == std::string::npos) return;
  fUser = ConvertIncoming(decoded.substr(0, std::min(colon, kMostCredentialCharacters)));
  fPassword = ConvertIncoming(decoded.substr(colon + 1, kMostCredentialCharacters));
}

const std::string& VWebContext::GetUserName() {
  if (!fAuthorisationParsed) ParseAuthorisation();
  return fUser;
}

const std::string& VWebContext::GetPassword() {
  if (!fAuthorisationParsed) ParseAuthorisation();
  return fPassword;
}

bool VWebContext::GetRequestFieldAt(int32_t index, std::string* name, std::string* value) const {
  if (index < 1 || index > CountRequestFields()) return false;
  *name = fNames[size_t(index - 1)];
  *value = fValues[size_t(index - 1)];
  return true;
}

bool VWebContext::ParseIfModifiedSince(time_t* when) const {
  std::string since;
  return GetRequestField("If-Modified-Since", &since) && ParseHttpDate(since, when);
}

std::string VWebContext::GetUserAgent() const {
  std::string agent;
  GetRequestField("User-Agent", &agent);
  return agent;
}

// With a frequency of 5 every tenth call returns true; at 0 or below nothing is counted.
bool VWebContext::CountSentBlock() {
  const int32_t frequency = CurrentWebSettings().sendYieldFrequency;
  if (frequency <= 0 || ++fSentBlocks < 2 * frequency) return false;
  fSentBlocks = 0;
  return true;
}

// For "/a/b" calls from -1 give "a" (position 2), "b" (position 4), then empty with the position
// staying at 4. "//" also yields an empty segment, so emptiness alone does not prove the end.
std::string NextUrlSegment(const std::string& url, int32_t* position) {
  size_t start = *position < 0 ? (!url.empty() && url[0] == '/' ? 1 : 0) : size_t(*position) + 1;
  if (start > url.size()) start = url.size();
  size_t end = url.find('/', start);
  if (end == std::string::npos) end = url.size();
  *position = int32_t(std::min<size_t>(end, INT32_MAX));
  return url.substr(start, end - start);
}
