/*
 * Builds the URLs through which a page leads back to its context, in one of two forms settled once
 * per page. ContextPageLinks fills in the marker and, when the request's Host can be used, the
 * base; a base that is not empty then switches Url, FolderUrl and Picture from appended markers to
 * relative links.
 */
#include "services/web/WebPageLinks.h"

#include <cctype>

#include "services/web/WebContexts.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr size_t kLongestHost = 255;

// The Host a BASE element may hold: letters, digits, dots, dashes, a port and an IPv6 address's
// brackets. Anything else could end the attribute, so such a head gets no BASE.
bool IsPlainHost(const std::string& host) {
  if (host.empty() || host.size() > kLongestHost) return false;
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return false;
  return true;
}

}  // namespace

std::string WebPageLinks::Url(const std::string& path) const {
  // "/Q9menu/1" becomes "Q9menu/1": with its leading slash the browser would drop the path of the
  // BASE address, and the marker with it.
  if (BaseUrl()) return path.empty() || path[0] != '/' ? path : path.substr(1);
  return path + marker;
}

std::string WebPageLinks::FolderUrl(const std::string& path) const { return BaseUrl() ? Url(path) + "/" : Url(path); }

std::string WebPageLinks::Picture(const std::string& path, const std::string& suffix) const {
  return BaseUrl() ? Url(path) : path + suffix;
}

// The marker "/%23%235.12" splits at its last dot into "12" and "/%23%235".
std::string WebPageLinks::Counter() const { return marker.substr(marker.rfind('.') + 1); }
std::string WebPageLinks::ContextPart() const { return marker.substr(0, marker.rfind('.')); }

std::string WebPageLinks::BaseElement() const {
  return BaseUrl() ? "<BASE HREF=\"" + base + "\">" + kLineEnd : std::string();
}

WebPageLinks ContextPageLinks(const WebRequestState& request, WebContextProcess& context) {
  WebPageLinks links;
  links.marker = ContextMarker(context.number, context.expected);
  if (!context.baseUrl) return links;
  std::string host;
  if (!request.context.GetRequestField("Host", &host) || !IsPlainHost(host)) {
    // Cleared in the context itself, so its later pages use marker links too.
    context.baseUrl = false;
    return links;
  }
  links.base = std::string(request.context.IsSecure() ? "https://" : "http://") + host + links.marker + "/";
  return links;
}

WebPageLinks MarkerLinks(const std::string& marker) { return WebPageLinks{marker, std::string()}; }
