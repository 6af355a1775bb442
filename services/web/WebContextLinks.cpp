// WebContextLinks: the text is scanned for the link attributes (HREF, SRC, BACKGROUND, ACTION,
// CODEBASE) followed by "=" and a quoted value; everything else is copied as it is. A relative
// value is resolved against the page's folder and never climbs above the web folder.
#include "services/web/WebContextLinks.h"

#include <cctype>
#include <vector>

#include "services/web/WebCodes.h"
#include "services/web/WebPaths.h"
#include "services/web/WebText.h"

namespace {

const char* const kLinkAttributes[] = {"HREF", "SRC", "BACKGROUND", "ACTION", "CODEBASE"};
const char* const kExcludedStarts[] = {"mailto:", "javascript:", "ftp:",      "news:",        "gopher:",       "telnet:",
                                       "nntp:",   "wais:",       "prospero:", "/Q9Img/Q9Var", "/Q9Img/Q9Field"};
const char* const kMarkedStarts[] = {"/Q9METHOD", "/Q9resync", "/Q9ACTION"};

bool IsLinkAttribute(const std::string& word) {
  for (const char* a : kLinkAttributes)
    if (word == a) return true;
  return false;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The path of the value within the web folder, from the page's folder: "." stays, ".." goes up but
// never above the root.
std::string ResolveInFolder(const std::string& folder, const std::string& value) {
  std::vector<std::string> parts;
  const std::string joined = value[0] == '/' ? value : folder + "/" + value;
  size_t at = 0;
  while (at <= joined.size()) {
    const size_t end = std::min(joined.find('/', at), joined.size());
    const std::string part = joined.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string path;
  for (const std::string& p : parts) path += "/" + p;
  return path.empty() ? "/" : path;
}

std::string RewriteValue(const std::string& value, bool inFrame, const std::string& folder, const std::string& name,
                         const std::string& marker) {
  if (value.find("//") != std::string::npos) return value;
  for (const char* start : kExcludedStarts)
    if (StartsWithNoCase(value, start)) return value;
  const size_t hash = value.find('#');
  const std::string fragment = hash == std::string::npos ? std::string() : value.substr(hash);
  std::string link = value.substr(0, hash);
  for (const char* start : kMarkedStarts)
    if (StartsWithNoCase(link, start)) return link + marker + fragment;
  if (StartsWithNoCase(link, "/Q9CGI") || FindNoCase(link, "cgi-bin/") != std::string::npos) return value;
  const size_t question = link.find('?');
  const std::string query = question == std::string::npos ? std::string() : link.substr(question);
  link = UrlDecodeIncoming(link.substr(0, question), false);
  const std::string path = ResolveInFolder(folder, link.empty() ? name : link);
  std::string mime;
  const bool page = (GetSuffixKind(path, &mime) & kKindTemplate) != 0;
  const std::string encoded = UrlEncodeBlock(path);
  if (!page) return "/Q9Bin/_" + encoded + query + fragment;
  return (inFrame ? "/Q9frame/_" : "/Q9file/_") + encoded + marker + query + fragment;
}

}  // namespace

std::string RewriteContextLinks(const std::string& page, const std::string& pageFolder, const std::string& pageName,
                                const std::string& marker) {
  std::string out;
  out.reserve(page.size() + page.size() / 8);
  bool inFrame = false, tagStart = false;
  size_t i = 0;
  while (i < page.size()) {
    const char c = page[i];
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      if (c == '<') inFrame = false;
      if (!IsSpace(c)) tagStart = c == '<';
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    std::string word;
    while (end < page.size() && std::isalnum(static_cast<unsigned char>(page[end])))
      word += char(std::toupper(static_cast<unsigned char>(page[end++])));
    out.append(page, i, end - i);
    if (tagStart && word == "FRAME") inFrame = true;
    tagStart = false;
    i = end;
    if (!IsLinkAttribute(word)) continue;
    size_t j = i;
    while (j < page.size() && IsSpace(page[j])) ++j;
    if (j >= page.size() || page[j] != '=') continue;
    ++j;
    while (j < page.size() && IsSpace(page[j])) ++j;
    if (j >= page.size() || page[j] != '"') continue;
    const size_t close = page.find('"', j + 1);
    const size_t valueEnd = close == std::string::npos ? page.size() : close;
    out.append(page, i, j + 1 - i);
    out += RewriteValue(page.substr(j + 1, valueEnd - j - 1), inFrame, pageFolder, pageName, marker);
    out += '"';
    i = close == std::string::npos ? page.size() : close + 1;
  }
  return out;
}
