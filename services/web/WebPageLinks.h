// WebPageLinks: how the links of a context's page name the context. Without base-URL mode every URL
// is absolute and ends with the context marker ("/%23%23", the context number, ".", the page
// counter); in base-URL mode the page's head holds a BASE element ending with the marker and the
// URLs are relative, so the browser puts the marker first ("/%23%23n.c/Q9menu/...").
#pragma once

#include <cstdint>
#include <string>

struct WebContextProcess;
struct WebRequestState;

struct WebPageLinks {
  std::string marker;  // "/%23%23", the number, ".", the counter
  std::string base;    // the BASE element's address in base-URL mode, else empty

  bool BaseUrl() const { return !base.empty(); }
  // A keyword path ("/Q9menu/1-1-6") as the page writes it: relative, or with the marker.
  std::string Url(const std::string& path) const;
  // A path that ends in a folder in base-URL mode ("Q9dataentry/1/1/"), else with the marker.
  std::string FolderUrl(const std::string& path) const;
  // A picture's path: relative, or followed by `suffix` (the marker or part of it).
  std::string Picture(const std::string& path, const std::string& suffix) const;
  std::string Counter() const;        // the marker's page counter
  std::string ContextPart() const;    // the marker without its counter ("/%23%23n")
  // "<BASE HREF=...>" and the line end in base-URL mode, else nothing.
  std::string BaseElement() const;
};

// The links of the page the context answers the request with. Base-URL mode needs the request's
// Host (a plain host name or address and port): without one it ends for the rest of the context.
WebPageLinks ContextPageLinks(const WebRequestState& request, WebContextProcess& context);
// Links with the marker only (a process without a context).
WebPageLinks MarkerLinks(const std::string& marker);
