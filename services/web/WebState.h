// WebState: what the web server keeps while the program runs, in one record reached through
// CurrentWebState(): the listener and its processes, the contexts of record entries shown as pages,
// the log, the page cache, the web folder kept open, the character set of the pages and the serials
// of picture addresses and CGI runs. Its reset, registered with the program's state resets, closes the
// descriptors the record holds and forgets the rest; the processes themselves are the scheduler's.
#pragma once

#include <set>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/network/SecureSockets.h"
#include "services/web/WebIsapi.h"
#include "services/web/WebContexts.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebServer.h"
#include "services/web/WebSettings.h"
#include "services/web/WebText.h"

struct WebProcess;
// The listener, its web processes and what they count.
// A plain connection that no process holds: its head coming in, or drained after the server ended it.
struct ParkedConnection {
  int fd = -1;
  uint32_t peer = 0;
  uint32_t local = 0;
  std::string input;
  int32_t served = 0;      // requests served on it: the keep-alive maximum counts these
  uint32_t since = 0;      // when its present wait began
  uint32_t limit = 0;      // ticks that wait may last
  bool lingering = false;  // ended by the server: what comes is read and dropped
  uint32_t lastRead = 0;   // when a lingering connection last sent something
  bool ready = false;      // its descriptor woke the listener
};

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
  std::map<int, ParkedConnection> parked;     // by descriptor
  std::vector<int> woken;                     // parked descriptors that became ready
  std::deque<ParkedConnection> waitingHeads;  // whole heads no process could take yet
  int16_t listenerWord = 1;                   // the word the listener sleeps on
  // A listening socket is taken from only once its poll says connections wait: a call that finds
  // none costs the kernel a socket made and dropped.
  bool listenReady = true;
  bool secureReady = true;
  uint32_t lastSweep = 0;
  int32_t highest = 0;
  int64_t requests = 0;
  int64_t refusedAuthentications = 0;
  uint32_t startedTick = 0;  // when the listener last started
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
  // The date of the second the last line was written in, with its zone: the clock's local time is
  // looked up once a second, not once a line.
  time_t stampSecond = -1;
  long stampZone = 0;
  std::string stamp;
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
  // The widths of "i" and "M" and the line height of a font (number, size and style), measured once.
  struct FontMeasures {
    int16_t narrow = 0;
    int16_t wide = 0;
    int16_t lineHeight = 0;
  };
  std::map<uint64_t, FontMeasures> fontMeasures;
  // The last form page's table of cells as its tags alone, with the places its cells' contents go:
  // the next page of the same layout (every page of one form, whatever its record) only fills them.
  struct TableLayout {
    std::vector<int32_t> key;  // the grid, its width, and each cell's rectangle and place
    std::string tags;
    std::vector<std::pair<size_t, int32_t>> slots;  // an offset in the tags and the cell written there
  };
  TableLayout tableLayout;
  // The last HTTP date written and its second: a reply's head writes the present one two or three
  // times, and every reply of that second the same.
  time_t httpDateSecond = -1;
  std::string httpDate;
  int32_t cgiRuns = 0;         // the UNIQUE_ID of the last CGI run
  IsapiLibraryCache extensions;            // loaded on first use, freed when the listener ends
  std::set<const void*> extensionCalls;    // the connection handles of the extension calls running
};

WebState& CurrentWebState();
// Closes the descriptors the record holds and puts every record back to its first value.
void ResetWebState();
