// VWebContext: the request a web process serves and the reply it builds. It parses the head that the
// process read (method, URL split into path and query, version, fields), answers the fields, decodes
// the Basic credentials on demand and owns the reply's header record. The body is read by the
// process (Content-Length or chunked, both bounded) and kept here.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "services/web/HttpHeader.h"

class VWebContext {
 public:
  // Parses the head (the text up to and through its blank line); false when the request line or a
  // field line cannot be understood (the request is answered 400).
  bool ParseRequest(const std::string& head);
  void Reset();

  int16_t Method() const { return fMethod; }
  const std::string& MethodWord() const { return fMethodWord; }
  int16_t Version() const { return fVersion; }
  const std::string& GetFullUrl() const { return fUrl; }  // path and query as sent
  const std::string& Path() const { return fPath; }  // decoded, in the program's characters
  const std::string& RawPath() const { return fRawPath; }
  const std::string& Query() const { return fQuery; }
  bool HasQuery() const { return fHasQuery; }
  const std::string& RequestLine() const { return fRequestLine; }
  const std::string& Head() const { return fHead; }
  bool KeepAliveAsked() const;
  int32_t ParsedRequests() const { return fParsedRequests; }

  bool GetRequestField(const std::string& name, std::string* value) const;
  // How many "name" fields the request carries.
  int CountRequestField(const std::string& name) const;
  // The fields in the order sent: how many, and the one at 1 to that count (false outside it).
  int32_t CountRequestFields() const { return int32_t(fNames.size()); }
  bool GetRequestFieldAt(int32_t index, std::string* name, std::string* value) const;

  // Takes the context marker (`ContextMarker`) off the path:
  // at its end, or as its first element in base-URL mode. False when the path carries none.
  bool ParseContextSuffix(uint64_t* number, int32_t* sequence);
  // The path as sent, kept with its decoded form; the path a context handles the request under (a
  // new context takes every URL as "/"). The query as sent, decoded where its values are read.
  void SetPath(const std::string& rawPath);
  void SetQuery(const std::string& query);

  // The "If-Modified-Since" date; false without one or when it is no HTTP date.
  bool ParseIfModifiedSince(time_t* when) const;
  // The "User-Agent" field, empty without one.
  std::string GetUserAgent() const;

  // One more piece of the reply sent: true (and the count starts again) once twice the yield
  // frequency of the settings is reached, when the sender lets the other processes run.
  bool CountSentBlock();

  // Whether the request came over the secure listener.
  bool IsSecure() const { return fSecure; }
  void SetSecure(bool secure) { fSecure = secure; }
  // What the request sends: the query of a GET, the body of any other; and its head with its body.
  const std::string& GetRequestData() const { return fMethod == kHttpGet ? fQuery : body; }
  std::string GetHeadAndBody() const { return fHead + body; }
  const std::string& HeadText() const { return fHead; }
  // A request filter's text in place of the head as received: its header fields are read again; the
  // request line stays the one the request was served by.
  void ReplaceHeadText(const std::string& head);

  // The Basic credentials, decoded on first demand.
  const std::string& GetUserName();
  const std::string& GetPassword();

  std::string body;
  VHTTPHeader reply;
  uint32_t peer = 0;
  // The server's own address of the connection, asked of its socket only when first read (most
  // requests never read it): 0 until then.
  uint32_t local = 0;
  int localSocket = -1;
  uint32_t LocalAddress();

 private:
  // The request line: method, URL (its path and query) and version; next is after its line end.
  bool ParseRequestLine(const std::string& head, size_t* next);
  void ParseAuthorisation();
  int16_t fMethod = kHttpNoMethod;
  int16_t fVersion = kHttp10;
  int32_t fParsedRequests = 0;
  std::string fMethodWord, fUrl, fPath, fRawPath, fQuery, fRequestLine, fHead;
  bool fHasQuery = false;
  bool fSecure = false;
  int32_t fSentBlocks = 0;
  std::vector<std::string> fNames, fValues;
  bool fAuthorisationParsed = false;
  std::string fUser, fPassword;
};

// The marker text of a context: its number, "." and its page counter, both decimal.
std::string FormatContextMarker(uint64_t number, int32_t counter);
// The context marker of links: "/%23%23" and the marker text.
std::string ContextMarker(uint64_t number, int32_t counter);

int16_t ParseHttpMethod(const std::string& text);
// The URL's segment after the position (-1: the first, past a leading "/"), up to the next "/" or
// the end; the position moves onto that "/" (or the end). Empty past the end.
std::string NextUrlSegment(const std::string& url, int32_t* position);
// A request's URL as sent: an absolute one loses its scheme and host; the path and the query
// after the first "?".
void ParseURL(const std::string& url, std::string* path, std::string* query, bool* hasQuery);
