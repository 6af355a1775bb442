// WebState: what the web server keeps while the program runs, in one record reached through
// CurrentWebState(): the listener and its processes, the contexts of record entries shown as pages,
// the log, the page cache, the web folder kept open, the character set of the pages and the serials
// of picture addresses and CGI runs. Its reset, registered with the program's state resets, closes the
// descriptors the record holds and forgets the rest; the processes themselves are the scheduler's.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/network/SecureSockets.h"
#include "services/web/WebContexts.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebServer.h"
#include "services/web/WebSettings.h"
#include "services/web/WebText.h"

struct WebProcess;
// The listener, its web processes and what they count.
struct WebServerState {
  int16_t listener = 0;
  int listenFd = -1;
  int secureFd = -1;  // the secure listener, -1 without the files or the setting
  SecureSocketFiles secureFiles;
  uint16_t port = 0;
  bool refusing = false;
  bool listenerStop = false;
  WebSettings settings;
  uint16_t portOverride = 0;  // set by a plug-in; the settings' port when 0
  std::map<int16_t, WebProcess*> processes;
  WebProcess* handOver = nullptr;  // the connection a new process takes when it starts
  int32_t highest = 0;
  int64_t requests = 0;
  int64_t refusedAuthentications = 0;
  WebProcessFields programFields;
  bool programHomePage = false;  // a method outside web processes set the home page
  std::string homePage;
  int32_t publishError = 0;
};

// The contexts by their number in URLs and by their process, and the one being started.
struct ContextTable {
  std::map<uint64_t, std::shared_ptr<WebContextProcess>> byNumber;
  std::map<int16_t, std::shared_ptr<WebContextProcess>> byProcess;
  std::shared_ptr<WebContextProcess> starting;
  int64_t requests = 0;
};

// The log file and what is written to it next.
struct WebLogState {
  int fd = -1;
  std::string buffer;
};

struct PageCacheState {
  int64_t maximum = 0;
  int64_t used = 0;
  std::list<CachedPage> pages;  // most hit first
  std::unordered_map<std::string, std::list<CachedPage>::iterator> byKey;
};

// The web folder opened once, for resolving beneath it; reopened when the setting names another.
struct WebFolderHandle {
  std::string folder;
  int fd = -1;
};

struct WebState {
  WebServerState server;
  ContextTable contexts;
  WebLogState log;
  PageCacheState pageCache;
  WebFolderHandle folder;
  WebCharacterSet characterSet;
  uint32_t pictureSerial = 0;  // 0 until the first picture address draws its start
  int32_t cgiRuns = 0;         // the UNIQUE_ID of the last CGI run
};

WebState& CurrentWebState();
// Closes the descriptors the record holds and puts every record back to its first value.
void ResetWebState();
