#include "services/web/WebState.h"

#include <unistd.h>

#include "platform/host/HostWaitPoint.h"
#include "platform/state/ProgramState.h"

WebState& CurrentWebState() {
  static WebState state;
  return state;
}

void ResetWebState() {
  WebState& state = CurrentWebState();
  // A listener waiting in a process that the scheduler drops may still be watched.
  for (const int fd : {state.server.listenFd, state.server.secureFd}) {
    if (fd < 0) continue;
    HostUnwatchDescriptor(fd);
    close(fd);
  }
  // So may the connections parked or queued while their heads came in.
  EndAllParked();
  for (const int fd : {state.log.fd, state.folder.fd})
    if (fd >= 0) close(fd);
  state = WebState{};
}

namespace {
const bool kResetRegistered = RegisterStateReset("services/web", ResetWebState);
}  // namespace
