/*
 * Answers the session questions when no shell has installed its own checks, and lets callers ask
 * the two optional ones without testing for a missing routine.
 */
#include "server/requests/ServerSessionServices.h"

#include "app/network/ClientServerProtocol.h"

namespace {

constexpr int16_t kDesigner = 1;

int16_t AcceptAsGiven(const std::string& name, const std::string&, int16_t* user) {
  // Refused before the user is written, so the caller's number stays as it was.
  if (name.empty()) return kSessionRefused;
  *user = kDesigner;
  return 0;
}

int32_t NoOpeningMethod(int32_t, int32_t, int32_t) { return 0; }
void NoClosingMethod(int32_t, int32_t, int32_t) {}

}  // namespace

template <>
const ServerSessionServices ServiceHook<ServerSessionServices>::kStandard = {
    .checkSessionUser = AcceptAsGiven,
    .connectionOpened = NoOpeningMethod,
    .connectionClosed = NoClosingMethod,
};

// With no routine installed, user 1 gets true and user 2 false.
bool SessionMayChangeDesign(int16_t user) {
  return Installed<ServerSessionServices>().mayChangeDesign ? Installed<ServerSessionServices>().mayChangeDesign(user)
                                                            : user == kDesigner;
}

bool SessionDesignerHasPassword() {
  return Installed<ServerSessionServices>().designerHasPassword &&
         Installed<ServerSessionServices>().designerHasPassword();
}
