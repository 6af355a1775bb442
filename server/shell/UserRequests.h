// UserRequests: the server's answers about users, groups and passwords (requests 73-78, 80-82 and
// the pass-code module's 179-182), the session check of request 196 against the stored hashes, and
// the users' part of the security manager on the server. Every change needs the right user: the
// Designer for the Designer's lists, the Designer or the Administrator for the Administrator's, a
// user alone for the password of its own record.
#pragma once

#include <cstdint>

#include "app/shell/SecurityProviderServices.h"
#include "server/requests/ServerSessionServices.h"

// Installs the handlers; the users are read at opening.
void InstallUserRequestHandlers();
// The tables the server shell installs: the session's user checked against the hashes, the
// provider's passwords and logins kept here.
ServerSessionServices ServerUsersSession();
SecurityProviderServices ServerUsersProvider();
// Whether the user passes the structure's design access group.
bool ServerUserMayChangeDesign(int16_t user);
