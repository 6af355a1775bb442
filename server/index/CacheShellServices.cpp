// CacheShellServices: without a shell the writer is a bare process fiber of the scheduler.
#include "server/index/CacheShellServices.h"

#include <cstdio>

#include "toolbox/system/ProcessTable.h"

namespace {

// The process name is dropped here; whatever CreateProcessFiber answers goes back to the caller
// unchanged.
int16_t NewPlainProcess(CacheProcessStart start, uint32_t timeSlice, uint32_t stackSize, const unsigned char*) {
  return CreateProcessFiber(start, timeSlice, stackSize, true);
}

void ShowNoMessage(int16_t, int16_t, int16_t) {}

// Both sizes are ignored, so the caller goes on with whatever cache it obtained.
bool TakeSmallerCache(int64_t, int64_t) { return true; }

// Zero counts as recorded, so the caller keeps its change of journal although no name is stored.
int16_t RecordNowhere(const char*) { return 0; }

void ReportOnErrorOutput(const char* what, int16_t code) { std::fprintf(stderr, "%s (error %d)\n", what, code); }

}  // namespace

template <>
const CacheShellServices ServiceHook<CacheShellServices>::kStandard = {
    .newLanguageProcess = NewPlainProcess,
    .showErrorMessage = ShowNoMessage,
    .acceptSmallerCache = TakeSmallerCache,
    .recordJournal = RecordNowhere,
    .reportWriteFailure = ReportOnErrorOutput,
};
