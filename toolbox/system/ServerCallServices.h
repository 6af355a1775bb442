// ServerCallServices: what the command library needs of the client's connection for the calls it
// makes to the server and to other clients: the client's registration process (started, stopped,
// its poll interval) and whether the server's byte order differs from ours, so that the blocks the
// commands build travel in the server's order. Without the connection layer there is no server:
// nothing starts, stopping answers false and no order differs.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ServerCallServices {
  // A name, or null for the machine owner's; true when the registration process started.
  bool (*startRegistration)(const unsigned char* name, bool shared);
  // True when the process was asked to end (and has ended, unless asked from itself).
  bool (*stopRegistration)(bool stopFlag);
  // The time between two polls when no call waits, in ticks.
  void (*setPollDelay)(uint32_t ticks);
  bool (*serverOrderDiffers)();
};
template <>
const ServerCallServices ServiceHook<ServerCallServices>::kStandard;
