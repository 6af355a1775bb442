// UserCommandsProvider: the users-and-groups commands' services (UserCommandServices of
// language/commands) over the program's lists and its security manager. Changes are made in the
// lists and stored through the security provider: a client sends them to the server, which checks
// the asker again; the server program saves them in the structure.
#pragma once

#include "language/commands/UserCommandServices.h"

// The design access group: a 32-bit group number at this offset of the structure's properties.
constexpr int32_t kDesignAccessGroupAt = 48;

UserCommandServices ShellUserCommands();
// Whether the current user may change the design: the Designer, or a member of the structure's
// design access group.
bool CurrentUserHasDesignAccess();
