// WebCommands: the language's web server commands: start and stop the server, and, in a process that
// serves a web request, answer it with a text, a blob, a file, a redirection or raw output, read its
// posted variables, its head and its body, and set the reply's head. The web server (services/web) installs WebCommandServices;
// without it the server cannot start and no process serves a request (OK stays 0).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct WebCommandServices {
  bool (*start)();
  void (*stop)();
  // False outside a process that serves a web request.
  bool (*serving)();
  bool (*sendText)(const std::string& text, const std::string& contentType);
  bool (*sendFile)(const std::string& name);
  bool (*redirect)(const std::string& url);
  bool (*setReplyHead)(const std::string& lines);
  std::vector<std::pair<std::string, std::string>> (*formVariables)();
  // The request as received, and its fields with X-METHOD, X-URL and X-VERSION first.
  std::string (*requestText)();
  std::vector<std::pair<std::string, std::string>> (*requestFields)();
  // The page cache's use in percent, and its pages with their hits, in cache order.
  int32_t (*cacheStatistics)(std::vector<std::pair<std::string, int32_t>>* pages);
  // Whether the request came over a secure connection.
  bool (*secureConnection)();
  // A URL a method gives: in the web character set, and with asIs false the part after the host
  // URL-encoded.
  std::string (*prepareUrl)(const std::string& url, bool asIs);
  // The home page of the running web process, or of the program outside web processes.
  void (*setHomePage)(const std::string& page);
  // The paging of record lists of the running web process, or of the program outside them.
  void (*setListPaging)(int32_t recordsPerPage, int32_t pageLinks, int16_t linkPicture);
  // Ticks a context waits for its next request (kNoWebTimeOut: never), of the running web process
  // or of the program outside them.
  void (*setTimeOut)(int32_t ticks);
  // The web process's current folder, below the web folder; 0 or the file system's error.
  int16_t (*setFolder)(const std::string& path);
  // The script and its argument that the request is handed to (the second cleared when absent).
  bool (*setRequestTexts)(const std::string& first, const std::string* second);
  // A blob's bytes as the pending reply body, the type as sendText takes it; with expandTags a
  // markup body has its template tags expanded as a text's would be.
  bool (*sendBlob)(const std::string& contentType, const std::string& bytes, bool expandTags);
  // The body of the request being served; false when there is none.
  bool (*requestBody)(std::string* body);
  // Raw reply output: the first piece begins with the method's head; chunked asks for chunked
  // transfer coding. A text is in the program's characters, a blob's bytes go as they are.
  bool (*sendRawData)(const std::string& bytes, bool isText, bool chunked);
  // The server's template tags expanded over a text or blob of the method's.
  std::string (*processTemplateTags)(const std::string& text);
  // The folder the server serves, in the host's characters and ending with the separator.
  bool (*webRootFolder)(std::string* path);
};
constexpr int32_t kNoWebTimeOut = 2147483646;
template <>
const WebCommandServices ServiceHook<WebCommandServices>::kStandard;

void RegisterWebCommands();
// The commands of a method serving a web connection (WebConnectionCommands.cpp).
void RegisterWebConnectionCommands();
