// ToolkitCommandServices: the toolkit window of the design environment, as the users-and-groups
// command runs it. The design toolkit installs it; without it there is no toolkit and the command
// does nothing.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ToolkitCommandServices {
  // Runs the toolkit window modally at a page for the running process: the page asked for next,
  // kToolkitClosed when the window was closed, kNoToolkit when none could be shown.
  int16_t (*openToolkit)(int16_t page);
};
template <>
const ToolkitCommandServices ServiceHook<ToolkitCommandServices>::kStandard;

constexpr int16_t kToolkitClosed = -1;
constexpr int16_t kNoToolkit = -2;
constexpr int16_t kToolkitUsersPage = 1;

// The toolkit from a page on (0 the page used last), holding the users-and-groups lock while it is
// open, so that no other station changes the lists under its users page; false when the lock is held
// elsewhere (the user is told) or no toolkit could be shown.
bool RunToolkitHoldingUsers(int16_t page);
