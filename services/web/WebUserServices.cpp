/*
 * Provides the default user services: every name is refused, passwords count as active and the
 * process keeps its user. SetWebProcessUser fetches the installed table on each call.
 */
#include "services/web/WebUserServices.h"

#include "services/web/WebCodes.h"

namespace {

int16_t RefuseEveryName(const std::string&, const std::string&, int16_t*) { return kWebNameRefused; }
bool PasswordsActive() { return true; }
void KeepUser(int16_t) {}

}  // namespace

template <>
const WebUserServices ServiceHook<WebUserServices>::kStandard{
    .checkWebUser = RefuseEveryName,
    .passwordSystemActive = PasswordsActive,
    .setProcessUser = KeepUser,
};

void SetWebProcessUser(int16_t user) { Installed<WebUserServices>().setProcessUser(user); }
