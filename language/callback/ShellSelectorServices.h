// ShellSelectorServices: what the system selectors need of the application shell and the web
// server above the call-back: the names of the password system's users and groups, and the web
// server's start, stop, port and the addresses of the connection the current process serves. The
// shell installs them. Without it there are no users or groups (both lists empty), no application folder and no web server
// (it neither starts nor runs, its port is 0, no process serves a connection and no context
// waits with a time-out).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

class VPath;

struct ShellSelectorServices {
  // The names of the Designer's and the Administrator's lists, in their order; a deleted user keeps
  // its place with an empty name.
  void (*userNames)(std::vector<std::string>* first, std::vector<std::string>* second) = nullptr;
  void (*groupNames)(std::vector<std::string>* first, std::vector<std::string>* second) = nullptr;
  bool (*startWebServer)() = nullptr;
  void (*stopWebServer)() = nullptr;
  bool (*webServerRuns)() = nullptr;
  uint16_t (*webServerPort)() = nullptr;
  // The peer's and the local address of the connection the current process serves; false outside
  // a web process.
  bool (*webConnectionAddresses)(uint32_t* peer, uint32_t* local) = nullptr;
  // A new path of the application folder of that kind, with the shell's variant flag; null when it
  // cannot be found. The caller deletes it.
  VPath* (*applicationFolder)(int16_t kind, int16_t flag) = nullptr;
  // The port the web server's next start listens on.
  void (*setWebServerPort)(uint16_t port) = nullptr;
  // The ticks a web context waits for its next request, 0 for never; and its setting (0: never).
  int32_t (*webTimeOut)() = nullptr;
  void (*setWebTimeOut)(int32_t ticks) = nullptr;
  // The edit commands of the menus enabled or disabled by the bits from bit 0: undo, redo, cut, copy,
  // paste, clear, select all.
  void (*setEditCommandStates)(uint32_t bits) = nullptr;
};
template <>
const ShellSelectorServices ServiceHook<ShellSelectorServices>::kStandard;
