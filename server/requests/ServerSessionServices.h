// ServerSessionServices: what the server's request handling asks of the users and the database
// methods when a client connects and opens its session: whether a user name and scrambled password
// are accepted (and which user they name), and the database methods for opening and closing
// connections. The server shell installs its users' checks; the defaults (tests of the request
// handling alone) accept every name as given, as the Designer (user 1), and run no method.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

struct ServerSessionServices {
  // 0 and the user's number, or -9978 when the name and password are not accepted.
  int16_t (*checkSessionUser)(const std::string& name, const std::string& scrambledPassword, int16_t* user);
  // Non-zero refuses the connection.
  int32_t (*connectionOpened)(int32_t user, int32_t connection, int32_t connectionId);
  void (*connectionClosed)(int32_t user, int32_t connection, int32_t connectionId);
  // Whether the user may change the structure's resources; null: only the Designer (user 1).
  bool (*mayChangeDesign)(int16_t user) = nullptr;
  // Whether the Designer has a password (the client then logs in with a user's name and password);
  // null: no password.
  bool (*designerHasPassword)() = nullptr;
};
template <>
const ServerSessionServices ServiceHook<ServerSessionServices>::kStandard;

bool SessionMayChangeDesign(int16_t user);
bool SessionDesignerHasPassword();
