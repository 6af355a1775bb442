// ClientLoginServices: how the opening logs the session in once the structure is mirrored. The
// standard opens the session as the Designer when the Designer has no password, else with the
// connection file's preset login; the application shell installs the users' login (its tokens,
// the users loaded from the server, the default user, the pass-code module) and ends what it
// started when the database closes.
#pragma once

#include <cstdint>

#include "app/connection/ClientOpening.h"
#include "toolbox/values/ServiceHook.h"

struct ClientLoginServices {
  // 0 with the session open, or the error (-9978 when no user could be made current).
  int16_t (*login)(const ServerChoice& choice);
  // The database closes (the standard: nothing to end).
  void (*logout)();
};
template <>
const ClientLoginServices ServiceHook<ClientLoginServices>::kStandard;
