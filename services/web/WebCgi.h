// WebCgi: requests served by a script of the web folder: a URL that contains "/cgi-bin/", or one for
// which a method named the script (command 813). The script is found beneath the web folder like
// every file, started from an argument array (never a shell) with the CGI environment, its input
// the request's body, and its output read, with a time-out, as a CGI reply (a status, fields, a
// blank line, the body); a script whose name begins with "nph-" writes the whole reply itself.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/web/WebServer.h"

// What the script needs to know of the request.
struct CgiRequest {
  std::string method;     // "GET" or "POST"
  std::string scriptName; // the text after "/cgi-bin/" up to the next "/" or "?"
  std::string extraPath;  // from that "/" to the "?"
  std::string query;
  std::string fullUrl;
  std::string userName;
  uint32_t serverAddress = 0, clientAddress = 0;
  uint16_t serverPort = 0;
  bool secure = false;
  bool extension = false;  // for an extension library: the raw head and the URL too
};

// The environment of the script (without the program's own), in the order the variables are made.
std::vector<std::pair<std::string, std::string>> BuildCgiEnvironment(const CgiRequest& description,
                                                                     VWebContext& context);

// Runs the script of the request and composes the reply; the result for the error pages (0 when
// the reply is made).
int16_t RunCgiUrl(WebRequestState& state, const std::string& method);
// Whether the URL goes to a script.
bool IsCgiUrl(const std::string& path);
