// WebWatchServices: what the web server's rows of the watch tree read of it: whether it runs, its
// hit count, the seconds since it started, its page cache's entries and use, its running processes
// with the highest number seen, and the file the running process's connection is to send. Without
// the web server it never runs and holds no file.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

struct WebWatchServices {
  bool (*runs)();
  int64_t (*hits)();
  uint32_t (*secondsRunning)();
  void (*cacheUse)(int32_t* entries, int32_t* percent);
  void (*processCounts)(int32_t* running, int32_t* highest);
  bool (*fileToSend)(std::string* path);
};
template <>
const WebWatchServices ServiceHook<WebWatchServices>::kStandard;
