// WebUserServices: what the web server asks of the database's users when a request names one: whether
// the name and the password as typed are a user's (the server's password check, reached through the
// security manager in either program), whether the users have passwords at all, and which user the
// serving process runs for. The shell installs them; without it no name is accepted, the passwords
// count as active and the process keeps its user.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

struct WebUserServices {
  // 0 and the user's number when accepted; non-zero refuses.
  int16_t (*checkWebUser)(const std::string& name, const std::string& password, int16_t* user);
  bool (*passwordSystemActive)();
  // The running process runs for that user from now on.
  void (*setProcessUser)(int16_t user);
};
template <>
const WebUserServices ServiceHook<WebUserServices>::kStandard;

// The request's user: the running process runs for it until the next request sets another.
void SetWebProcessUser(int16_t user);
