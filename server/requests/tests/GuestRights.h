// GuestRights: the settings of a test server whose user "guest" may neither reach nor delete the
// records of table 2 (every other user may), with the interprocess prefix "<>" that the server's
// language would set when it starts.
#pragma once

#include <cstring>
#include <string>

#include "server/engine/EngineSecurityServices.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/values/InterprocessPrefix.h"

namespace guest_rights {

constexpr int16_t kGuestUser = 5;
constexpr int16_t kHiddenTable = 2;

inline int16_t CheckUser(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "guest" ? kGuestUser : 2;
  return 0;
}
inline bool Reaches(int16_t table) {
  const ServerProcessRecord* p = CurrentServerProcess();
  return table != kHiddenTable || !p || p->user != kGuestUser;
}
inline bool Always(int16_t) { return true; }
inline bool Never(int16_t) { return false; }
inline int16_t Owner() { return 1; }
inline void InstallRights() {
  InstallHook<EngineSecurityServices>({
      .mayCreateRecords = Always,
      .mayModifyRecords = Always,
      .mayDeleteRecords = Reaches,
      .tableAvailable = Reaches,
      .tableReadOnly = Never,
      .ownerGroup = Owner,
  });
  std::memcpy(InterprocessPrefix, "\2<>", 3);
}

inline TestServerSettings Settings() {
  static ServerSessionServices users{
      .checkSessionUser = CheckUser,
      .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
      .connectionClosed = [](int32_t, int32_t, int32_t) {},
  };
  TestServerSettings settings;
  settings.session = &users;
  settings.prepare = InstallRights;
  return settings;
}

}  // namespace guest_rights
