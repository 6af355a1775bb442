// ServerCountServices: what the server's counting commands need of the server's request handling:
// how many clients are connected and how many processes run besides the server's own system
// processes. The server shell installs them; without them (a program that serves no clients) both
// counts are 0.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ServerCountServices {
  int16_t (*connectedClients)() = nullptr;
  int16_t (*serverProcesses)() = nullptr;
};
template <>
const ServerCountServices ServiceHook<ServerCountServices>::kStandard;
