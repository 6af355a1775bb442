// ServerPluginServices: the calls of the server's plug-ins that the requests of a client's plug-in
// make: the plug-in loader and its calling contract are the server shell's, which installs them.
// Without it no plug-in can be called here.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ServerPluginServices {
  // Calls the plug-in (its number in the plug-in table) with the selector; false when it is not
  // there, not active, has no entry or is kept to a group the process's user is not a member of.
  bool (*callPlugin)(int16_t plugin, int32_t selector, void* parameters, void* result);
};
template <>
const ServerPluginServices ServiceHook<ServerPluginServices>::kStandard;
