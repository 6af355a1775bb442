// WebContextLinks: the text is scanned for the link attributes (HREF, SRC, BACKGROUND, ACTION,
// CODEBASE) followed by "=" and a quoted value; everything else is copied as it is. A relative
// value is resolved against the page's folder and never climbs above the web folder.
#include "services/web/WebContextLinks.h"

#include <cctype>
#include <vector>

#include "services/web/TemplateTags.h"
#include "services/web/WebCodes.h"
#include "services/web/WebPaths.h"
#include "services/web/WebServer.h"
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

// The kinds of links the rewriting has written, of which the last decides whether a CGI link
// after it carries the marker.
enum class LinkKind { kNone, kMarked, kPage, kFile };

std::string RewriteValue(const std::string& value, bool inFrame, const std::string& folder, const std::string& name,
                         const std::string& marker, LinkKind* last) {
  if (value.find("//") != std::string::npos) return value;
  for (const char* start : kExcludedStarts)
    if (StartsWithNoCase(value, start)) return value;
  const size_t hash = value.find('#');
  const std::string fragment = hash == std::string::npos ? std::string() : value.substr(hash);
  std::string link = value.substr(0, hash);
  for (const char* start : kMarkedStarts)
    if (StartsWithNoCase(link, start)) {
      *last = LinkKind::kMarked;
      return link + marker + fragment;
    }
  if (StartsWithNoCase(link, "/Q9CGI") || FindNoCase(link, "cgi-bin/") != std::string::npos) {
    // A script reached from a page of the context stays in it.
    const bool follows = *last == LinkKind::kMarked || *last == LinkKind::kPage;
    return follows && !marker.empty() ? link + marker + fragment : value;
  }
  const size_t question = link.find('?');
  const std::string query = question == std::string::npos ? std::string() : link.substr(question);
  link = UrlDecodeIncoming(link.substr(0, question), false);
  const std::string path = ResolveInFolder(folder, link.empty() ? name : link);
  std::string mime;
  const bool page = (GetSuffixKind(path, &mime) & kKindTemplate) != 0;
  const std::string encoded = UrlEncodeBlock(path);
  *last = page ? LinkKind::kPage : LinkKind::kFile;
  if (!page) return "/Q9Bin/_" + encoded + query + fragment;
  return (inFrame ? "/Q9frame/_" : "/Q9file/_") + encoded + marker + query + fragment;
}

}  // namespace

bool NextHtmlToken(const std::string& text, std::string* token, size_t* position) {
  size_t at = *position;
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at >= text.size()) {
    *position = at;
    return false;
  }
  token->clear();
  if (!std::isalnum(static_cast<unsigned char>(text[at]))) {
    *token = text[at];
    *position = at + 1;
    return true;
  }
  while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])))
    *token += char(std::toupper(static_cast<unsigned char>(text[at++])));
  *position = at;
  return true;
}

std::string RewriteContextLinks(const std::string& page, const std::string& pageFolder, const std::string& pageName,
                                const std::string& marker) {
  std::string out;
  out.reserve(page.size() + page.size() / 8);
  bool inFrame = false, tagStart = false;
  LinkKind last = LinkKind::kNone;
  size_t copied = 0, at = 0;
  std::string token;
  while (NextHtmlToken(page, &token, &at)) {
    if (token.size() == 1 && !std::isalnum(static_cast<unsigned char>(token[0]))) {
      if (token[0] == '<') inFrame = false;
      tagStart = token[0] == '<';
      continue;
    }
    if (tagStart && token == "FRAME") inFrame = true;
    tagStart = false;
    if (!IsLinkAttribute(token)) continue;
    size_t j = at;
    std::string next;
    if (!NextHtmlToken(page, &next, &j) || next != "=") continue;
    if (!NextHtmlToken(page, &next, &j) || next != "\"") continue;
    // The stretch up to the opening quote as it is, then the value rewritten.
    out.append(page, copied, j - copied);
    const size_t close = page.find('"', j);
    const size_t valueEnd = close == std::string::npos ? page.size() : close;
    out += RewriteValue(page.substr(j, valueEnd - j), inFrame, pageFolder, pageName, marker, &last);
    out += '"';
    at = copied = close == std::string::npos ? page.size() : close + 1;
  }
  out.append(page, copied, std::string::npos);
  return out;
}

std::string InsertedPageText(const std::string& page, const std::string& pageFolder, const std::string& pageName,
                             const std::string& marker, bool contextual) {
  std::string text = page;
  RunTemplateTags(text, PageContext{true, pageFolder + "/" + pageName});
  if (contextual) return RewriteContextLinks(text, pageFolder, pageName, marker);
  // Outside a context only the page's body goes in, as it is.
  const size_t body = FindNoCase(text, "<BODY");
  if (body == std::string::npos) return text;
  const size_t start = text.find('>', body);
  if (start == std::string::npos) return std::string();
  const size_t end = FindNoCase(text, "</BODY", start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

int16_t SendWebFolderPage(std::string& out, const std::string& page, const std::string& marker, bool contextual) {
  const std::string& root = CurrentWebSettings().folder;
  if (page.empty() || root.empty()) return kWebNotFound;
  std::string real, data;
  time_t modified = 0;
  int16_t error = kWebNotFound;
  // The page is looked up beneath the web folder only, as every file the server sends.
  if (!ReadWebFile(root, "/" + page, &real, &data, &modified, &error)) return error;
  const std::string inside = real.compare(0, root.size(), root) == 0 ? real.substr(root.size()) : "/";
  const size_t slash = inside.rfind('/');
  out += InsertedPageText(ConvertIncoming(data), inside.substr(0, slash), inside.substr(slash + 1), marker, contextual);
  return 0;
}
