// SecurityProviderServices: where the security manager's provider checks and changes passwords and
// hears of logins. A client asks the server (the standard: requests 73, 76 and 75); the server
// checks its own hashes and records each login, installing its table when it starts.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

struct SecurityProviderServices {
  // The password as typed (`scrambled` false) or in its scrambled form; true when it is the user's.
  bool (*checkPassword)(int16_t user, const std::string& password, bool scrambled);
  // False for more than 15 characters or a refusal.
  bool (*setPassword)(int16_t user, const std::string& password);
  // A token of the user became a process's current one.
  void (*currentUserChanged)(int16_t user);
  // Registers the session's user with the server (request 196); true when accepted.
  bool (*registerSessionUser)(int16_t user, const std::string& scrambledPassword);
  // The lists brought up to date before a membership is answered (a client asks the server's stamp).
  void (*refreshUsers)(bool force);
};
template <>
const SecurityProviderServices ServiceHook<SecurityProviderServices>::kStandard;
