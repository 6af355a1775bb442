// VisibleUsersAndGroups: which users and groups the toolkit's pages show to the user running them.
// The Designer sees every one; another user sees the users and groups it owns, and the Administrator
// also every one the Designer does not own. A group's owner is in its record; a user record keeps
// none, so a user is owned by the owner of its list: the Designer's list (numbers from 1) is the
// Designer's, the Administrator's list (negative numbers) the Administrator's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VisibleUsersAndGroups {
  std::vector<std::string> userNames;
  std::vector<int32_t> users;
  std::vector<std::string> groupNames;
  std::vector<int32_t> groups;
};

// Whether the current user sees a user or group of that owner.
bool IsVisibleToUser(int16_t current, int32_t owner);
// The owner of a user record: the owner of the list it is in.
int32_t OwnerOfUser(int32_t user);
// The live users and the groups the current user sees, in the lists' order; when none is and
// `tellWhenNone` is set, the alert of string list 174 item 2 says so.
VisibleUsersAndGroups ListVisibleUsersAndGroups(bool tellWhenNone);
