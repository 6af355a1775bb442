/*
 * Keeps the scheduler's requests in CurrentDebuggerState(), so a state reset drops them with the
 * rest. The scheduler writes through the table from DebugRequestServices(); the Take functions
 * read and clear, so a request is handed over once.
 */
#include "services/debugger/DebugRequests.h"

#include <deque>
#include <map>

#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/system/ProcessTable.h"

namespace {

std::deque<DebugRequest>& DebugRequests() { return CurrentDebuggerState().debugRequests; }

std::map<int16_t, int32_t>& StackSpace() { return CurrentDebuggerState().stackSpace; }

// Opens the window at once as well as counting the request; any flag other than 0 is passed on as
// true.
void NoteExplorerRequest(int16_t flag) {
  ++CurrentDebuggerState().explorerRequests;
  OpenRuntimeExplorerWindow(flag != 0);
}

// The process menu's choice stops the process for tracing.
void NoteDebugRequest(int16_t mode, int16_t processNumber) {
  // The request is queued before the stop is asked for, so it is already there when the process
  // stops.
  DebugRequests().push_back(DebugRequest{mode, processNumber});
  RequestStop(kStopErrorTrace, processNumber);
}

// Keeps the minimum for the running process: readings of 900, 400 and 700 leave 400.
void NoteStackSpace(int32_t freeBytes) {
  int16_t n = CurrentProcessNumber();
  auto it = StackSpace().find(n);
  if (it == StackSpace().end() || freeBytes < it->second) StackSpace()[n] = freeBytes;
}

}  // namespace

int32_t TakeRuntimeExplorerRequests() {
  int32_t& requests = CurrentDebuggerState().explorerRequests;
  const int32_t n = requests;
  requests = 0;
  return n;
}

bool TakeDebugRequest(int16_t* mode, int16_t* processNumber) {
  if (DebugRequests().empty()) return false;
  *mode = DebugRequests().front().mode;
  *processNumber = DebugRequests().front().process;
  // The fields are copied out first, as pop_front destroys the entry.
  DebugRequests().pop_front();
  return true;
}

int32_t LowestStackSpace(int16_t processNumber) {
  auto it = StackSpace().find(processNumber);
  return it == StackSpace().end() ? -1 : it->second;
}

const DebuggerServices& DebugRequestServices() {
  static const DebuggerServices services{
      .openRuntimeExplorer = NoteExplorerRequest,
      .debugProcess = NoteDebugRequest,
      .recordStackSpace = NoteStackSpace,
  };
  return services;
}
