#include "services/debugger/WebWatchServices.h"

namespace {

// Without a web server: it never runs, so there is nothing to count.
bool NeverRuns() { return false; }
int64_t NoHits() { return 0; }
uint32_t NoSeconds() { return 0; }
void NoCache(int32_t* entries, int32_t* percent) { *entries = *percent = 0; }
void NoProcesses(int32_t* running, int32_t* highest) { *running = *highest = 0; }
bool NoFile(std::string* path) {
  path->clear();
  return false;
}

}  // namespace

template <>
const WebWatchServices ServiceHook<WebWatchServices>::kStandard = {
    .runs = NeverRuns,
    .hits = NoHits,
    .secondsRunning = NoSeconds,
    .cacheUse = NoCache,
    .processCounts = NoProcesses,
    .fileToSend = NoFile,
};
