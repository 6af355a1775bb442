// ServerShellServices: what the server's main loop and its listener ask of the server shell, which
// comes later in the build: the body of the server window process, the opening of a database, the
// start-up method, the publication of the server on the network components (or the port it
// could not take), the quit request and
// the end of a client process that outlived the grace time. The server shell installs its own; the
// defaults are those of a server without its shell (a routine not given keeps its default): a
// window process that quits when asked, no database, nothing published, a client process ended by
// force (its connection closed and what it held released).
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

using ServerProcessStart = void (*)();

struct ServerShellServices {
  ServerProcessStart serverWindowProcess;
  bool (*chooseAndOpenDatabase)();
  void (*runServerStartupMethod)();
  // The server is there for its clients on the port, or (a system error number) could not listen.
  void (*publishServer)(uint16_t port, int32_t reason);
  // Asks the server window process for the quit, with the delay in minutes (-2: ask, -1: wait
  // for the clients).
  void (*requestServerQuit)(int16_t preset);
  void (*forceEndClientProcess)(int16_t process);
};
template <>
const ServerShellServices ServiceHook<ServerShellServices>::kStandard;
