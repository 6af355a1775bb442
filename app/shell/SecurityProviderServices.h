// SecurityProviderServices: where the security manager's provider checks and changes passwords and
// hears of logins, and who answers the memberships while a pass-code module serves them. A client
// asks the server (the standard: requests 73, 76 and 75, its own module); the server checks its own
// hashes, records each login and asks its own module, installing its table when it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct ModuleGroupEntry {
  std::string name;
  int16_t id = 0;
  bool read = false;
};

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
  // The record of `user` in the current lists made the stored one (sent as `sentAs`: the user, or
  // -1 / -2 for a new user of the first / second list), with a new password when one is given; a
  // client then takes the server's lists again. 0 or the error.
  int16_t (*storeUser)(int16_t user, int16_t sentAs, const std::string* newPassword);
  // The groups of one list (the Designer's, or the Administrator's) of the current lists stored.
  int16_t (*storeGroups)(bool designers);
  // The users-and-groups block (both streams, combined with the users key), and its replacement.
  int16_t (*exportUsers)(std::vector<uint8_t>* block);
  int16_t (*importUsers)(const std::vector<uint8_t>& block);
  // While an outside pass-code module serves the logins and the groups: every user it names is
  // valid, and it answers the memberships and the design level (a client asks the server, requests
  // 180 and 182; the server asks the module).
  bool (*moduleActive)();
  bool (*moduleUserInGroup)(int16_t user, int16_t group);
  bool (*moduleDesignLevel)(int16_t user);
  // The module's groups in its order; an entry it could not give has `read` false.
  std::vector<ModuleGroupEntry> (*moduleGroups)();
  // The program's own pass-code module for the opening database (0, or -9936), and its unloading.
  int16_t (*loadPassCodeModule)(bool noUsers);
  void (*unloadPassCodeModule)();
};
template <>
const SecurityProviderServices ServiceHook<SecurityProviderServices>::kStandard;
