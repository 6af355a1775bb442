#include "server/requests/ServerRequestsState.h"

#include <utility>

#include "platform/porting/TbMemory.h"
#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("server/requests", ResetServerRequestsState);

}  // namespace

// Built on first use: the folders' static initialisers may reach it in any order.
ServerRequestsState& TheServerRequestsState() {
  static ServerRequestsState state;
  return state;
}

void ResetServerRequestsState() {
  ServerRequestsState& s = TheServerRequestsState();
  s.requestLog.Close();
  ForgetOffThreadJobs();
  for (auto& [process, start] : s.pendingStarts)
    if (start.params) TbDisposeHandle(start.params);
  ServerRequestsState fresh;
  fresh.handlers = s.handlers;
  fresh.ownDisplay = s.ownDisplay;
  fresh.requestLog = s.requestLog;
  s = std::move(fresh);
}
