// UserCommandsProvider: the users-and-groups commands' services (UserCommandServices of
// language/commands) over the program's lists and its security manager. Changes are made in the
// lists and stored through the security provider: a client sends them to the server, which checks
// the asker again; the server program saves them in the structure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/commands/UserCommandServices.h"

// The design access group: a 32-bit group number at this offset of the structure's properties.
constexpr int32_t kDesignAccessGroupAt = 48;

UserCommandServices ShellUserCommands();
// Whether the current user may change the design: the Designer, or a member of the structure's
// design access group.
bool CurrentUserHasDesignAccess();
// Whether the current user may enter the design environment: the same access.
bool MayUseDesignEnvironment();

// The number of the last user of that name (31 characters at most, in the language's text order):
// i in the Designer's list, -11.. in the Administrator's; 0 when none.
int16_t FindUserNumberByName(const std::string& name);
// Whether `member` (a user, or a group in member numbering) is in the group at `position` (g the
// Designer's, -g the Administrator's), following nested groups; each group is visited once.
bool IsMemberOfGroup(int16_t member, int32_t position, std::vector<int32_t>& visited);
