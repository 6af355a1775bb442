// VHTTPHeader: the head of one HTTP message: version, status and fields as parallel name and value
// lists (a removed field keeps an empty name and is never written). Reads a head from text (a
// method's raw reply) and writes the head of a reply, turning "Status", "X-STATUS" and "X-VERSION"
// into the status line. ParseHeaderFields serves the request head too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/web/WebCodes.h"

class VHTTPHeader {
 public:
  void SetStatus(int32_t code) { fStatus = code == 0 ? 500 : code; }
  int32_t GetStatus() const { return fStatus; }
  void SetVersion(int16_t version) { fVersion = version; }
  int16_t GetVersion() const { return fVersion; }
  // Names are looked up as they stand, without a string made for each.
  bool HasField(std::string_view name) const { return Find(name) >= 0; }
  bool GetField(std::string_view name, std::string* value) const;
  void SetField(const std::string& name, const std::string& value, bool replace);
  void RemoveField(std::string_view name);
  void SetContentLength(int64_t n) { SetField("Content-Length", std::to_string(n), true); }
  void SetHtmlContentType(bool replace) { SetField("Content-Type", "text/html;Charset=ISO-8859-1", replace); }
  // The "Content-Length" field as a number; 0 when absent or no number.
  int64_t GetContentLength() const;
  // "Last-Modified" now.
  void SetLastModified(bool replace);
  // "Expires" of kind 1 (now and the contexts' time-out) or 2 (now and a day); none while the
  // time-out is never.
  void SetExpires(int16_t kind, bool replace);
  // A generated page (template tags, a method's reply) is never kept by a browser or a cache: it
  // shows records as they are now. The Expires of its kind stays for the oldest caches' sake.
  void SetNotCacheable();
  // The chunked mark (set by SetChunked, or by UnchunkForOldClient for a body to be collected) or a
  // "Transfer-Encoding" field of "chunked".
  bool IsChunked() const;
  void SetChunked();
  // A chunked reply to a client older than the given version 1.1: the coding field is removed and
  // the answer is true; the chunked mark stays, telling that the body is collected and goes with its
  // length.
  bool UnchunkForOldClient(int16_t clientVersion);
  // The bytes taken: a status line when there is one, the fields and the blank line after them.
  size_t Parse(const std::string& text);
  void Write(std::string& out, const std::string& realm) const;
  void Clear();

 private:
  int Find(std::string_view name) const;
  int16_t fVersion = kHttp10;
  int32_t fStatus = 200;
  bool fChunked = false;
  std::vector<std::string> fNames, fValues;
};

// 0 when the head ended with a blank line (taken is past it), 1 when the text ended first or a line is
// no field. At most kMostFieldCount fields are kept; a head with more fails.
int ParseHeaderFields(const std::string& text, size_t from, std::vector<std::string>& names,
                      std::vector<std::string>& values, size_t* taken);
const char* HttpReasonText(int32_t status);
