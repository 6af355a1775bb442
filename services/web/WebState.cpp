#include "services/web/WebState.h"

#include <unistd.h>

#include "platform/state/ProgramState.h"

WebState& CurrentWebState() {
  static WebState state;
  return state;
}

void ResetWebState() {
  WebState& state = CurrentWebState();
  for (const int fd : {state.server.listenFd, state.server.secureFd, state.log.fd, state.folder.fd})
    if (fd >= 0) close(fd);
  state = WebState{};
}

namespace {
const bool kResetRegistered = RegisterStateReset("services/web", ResetWebState);
}  // namespace
