// WebContextRequests: the requests of context mode (the 'wcgi' setting off). A request that carries
// the context marker of a live context is handed to that context's process; one that carries none,
// or the marker of a context that ended, opens a new context, which runs the web connection method.
// The web process holds the context (AcquireContext) while it works with it, so that one request of
// a context is served at a time. The context keywords: "/" (what the context left to send),
// "/Q9Method/" and "/Q9Methnc/" (a method run in the context, its posted values kept in the context's
// variables), "/Q9ACTION/" (redirected out of the context, which ends), "/Q9file/" (a page of the web
// folder), the steps of its pages ("/Q9menu/", "/Q9disprec/", "/Q9DisplaySel/", "/Q9Tab/", "/Q9map/"),
// "/Q9resync" (the current page whatever counter the URL carries) and "/Q9Process" (a context that
// shows nothing ends and its window closes). Requests that carry an old page counter are refused
// (error page 44) unless the context allows them to resynchronise.
#pragma once

#include <cstdint>
#include <string>

#include "services/web/WebServer.h"

// False when the request is not one of a context (contextless work, or a contextless URL such as the
// statistics, "/Q9ACTION/" outside a context, CGI); otherwise the reply is composed, or left to the
// error pages by the result.
bool ServeContextRequest(WebRequestState& state, int16_t* result);

// What the beginning of a request's URL makes of it in context mode.
enum : int16_t {
  kUrlNoKeyword = -1,
  kUrlWithoutContext = 0,  // served the contextual way but needs no context (pictures, files)
  kUrlMethod = 1,          // a method run in the context, which starts for it when there is none
  kUrlOfContext = 2,       // a step of the context's pages
  kUrlContextless = 3,     // never a context's (statistics, CGI)
  kUrlRefresh = 5,         // a timed page asking for itself again
  kUrlOutsideContext = 6,  // a context's only when it carries the context's marker
};
// The code of the first beginning of the keyword table the URL has (in any case of its letters); a
// URL with "/cgi-bin/" anywhere else is contextless.
int16_t UrlKeywordCode(const std::string& url);
