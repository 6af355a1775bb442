// WebContextRequests: the requests of context mode (the 'wcgi' setting off). A request that carries
// the context marker of a live context is handed to that context's process; one that carries none,
// or the marker of a context that ended, opens a new context, which runs the web connection method.
// The context keywords: "/" (what the context left to send), "/Q9Method/" and "/Q9Methnc/" (a method
// run in the context, its posted values kept in the context's variables), "/Q9ACTION/" (redirected
// out of the context, which ends) and "/Q9file/" (a page of the web folder). Requests that carry an
// old page counter are refused (error page 44) unless the context allows them to resynchronise.
#pragma once

#include <cstdint>

#include "services/web/WebServer.h"

// False when the request is not one of a context (contextless work, or a contextless URL such as the
// statistics, "/Q9ACTION/" outside a context, CGI); otherwise the reply is composed, or left to the
// error pages by the result.
bool ServeContextRequest(WebRequestState& state, int16_t* result);
