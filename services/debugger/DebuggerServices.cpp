/*
 * Keeps requests and stack readings in storage local to this file until they are asked for. The
 * containers are function statics built on first use, so a call during another file's static
 * initialisation finds them ready. Debug requests leave in the order they came.
 */
#include "services/debugger/DebuggerServices.h"

#include <deque>
#include <map>

#include "toolbox/system/ProcessTable.h"

uint8_t SchedulerStatisticsSwitch = 0;

namespace {

int32_t gExplorerRequests = 0;

struct DebugRequest {
  int16_t mode;
  int16_t process;
};

std::deque<DebugRequest>& DebugRequests() {
  static std::deque<DebugRequest> requests;
  return requests;
}

std::map<int16_t, int32_t>& StackSpace() {
  static std::map<int16_t, int32_t> space;
  return space;
}

}  // namespace

void OpenRuntimeExplorer(int16_t) { ++gExplorerRequests; }

int32_t TakeRuntimeExplorerRequests() {
  int32_t n = gExplorerRequests;
  gExplorerRequests = 0;
  return n;
}

void DebugProcess(int16_t mode, int16_t processNumber) { DebugRequests().push_back(DebugRequest{mode, processNumber}); }

bool TakeDebugRequest(int16_t* mode, int16_t* processNumber) {
  if (DebugRequests().empty()) return false;
  *mode = DebugRequests().front().mode;
  *processNumber = DebugRequests().front().process;
  DebugRequests().pop_front();
  return true;
}

void RecordStackSpace(int32_t freeBytes) {
  int16_t n = CurrentProcessNumber();
  auto it = StackSpace().find(n);
  // The end() test stores the first reading; operator[] alone would start at 0, and no positive
  // reading is below that.
  if (it == StackSpace().end() || freeBytes < it->second) StackSpace()[n] = freeBytes;
}

int32_t LowestStackSpace(int16_t processNumber) {
  auto it = StackSpace().find(processNumber);
  // Looks up with find, so asking about an unrecorded process adds no entry.
  return it == StackSpace().end() ? -1 : it->second;
}
