// UserCommandServices: what the users-and-groups commands need of the application shell, which keeps
// the users and groups, the security manager and the login. The shell installs them; without it
// there are no users: nothing is listed or found, every change is refused with -9937 and the user
// system is inactive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct UserCommandUser {
  std::string name;
  std::string startupMethod;
  int32_t logins = 0;
  int16_t day = 0, month = 0, year = 0;  // last login, 0 0 0 when none
  int32_t value = 0;
  std::vector<int32_t> groups;  // the groups that list the user directly
};

struct UserCommandGroup {
  std::string name;
  int32_t owner = 0;
  std::vector<int32_t> members;
};

struct UserCommandServices {
  // Brings the lists up to date (a client asks the server's stamp; `force` always).
  void (*refresh)(bool force);
  // Names and numbers of both lists in order, deleted users included.
  void (*listUsers)(std::vector<std::string>* names, std::vector<int32_t>* numbers);
  void (*listGroups)(std::vector<std::string>* names, std::vector<int32_t>* numbers);
  // False for a number that designates no live user or no group.
  bool (*getUser)(int16_t user, UserCommandUser* out);
  bool (*getGroup)(int16_t group, UserCommandGroup* out);
  // 0 with the number in `number`, or the error: -9937 not allowed, -9979 unknown or name in use.
  // A null password keeps the stored one; `groups` null leaves the memberships.
  int16_t (*setUser)(int16_t user, const UserCommandUser& in, const std::string* password, bool setValue,
                     const std::vector<int32_t>* groups, int16_t* number);
  int16_t (*setGroup)(int16_t group, const std::string& name, int32_t owner, const std::vector<int32_t>* members,
                      int16_t* number);
  // 0, -9937, -9979 or -9991.
  int16_t (*deleteUser)(int16_t user);
  std::string (*currentUserName)();
  void (*changeCurrentUserPassword)(const std::string& password);
  // Whether the database's users system is on (the Designer has a password).
  bool (*userSystemActive)();
  // The process runs for the user found by name (null) or number with the password: 0 or -9978.
  int16_t (*changeCurrentUser)(const std::string* name, int16_t number, const std::string& password);
  // The login dialog for the running process: 0, -128 cancelled, -9978.
  int16_t (*loginDialog)();
  bool (*validatePassword)(int16_t user, const std::string& password);
  // The user by name (null) or number in the group by name (null) or number.
  bool (*userInGroup)(const std::string* userName, int16_t user, const std::string* groupName, int32_t group);
  // Whether the current user may carry the users and groups in a blob.
  bool (*mayTransferUsers)();
  // 0 with the block of the users-and-groups file, or the error.
  int16_t (*exportUsers)(std::vector<uint8_t>* block);
  int16_t (*importUsers)(const std::vector<uint8_t>& block);
  // Deleted or no user at all; the users of an outside pass-code module never are.
  bool (*isUserDeleted)(int16_t user);
  // The group that may call the loaded plug-in of that identifier, by name (empty: everybody);
  // false for an unknown plug-in, a name that matches no group or a change not allowed.
  bool (*setPluginAccessGroup)(int32_t plugin, const std::string& group);
  // Its group's name, empty when it has none; false for an unknown plug-in.
  bool (*getPluginAccessGroup)(int32_t plugin, std::string* group);
  // The running process's user: 1 (the Designer) when there are no users.
  int16_t (*currentUser)();
  // Whether an outside pass-code module keeps the users and groups: there is nothing to edit.
  bool (*usersFromModule)();
};
template <>
const UserCommandServices ServiceHook<UserCommandServices>::kStandard;

constexpr int16_t kUsersChangeRefused = -9937;
constexpr int16_t kUsersUnknownOrTaken = -9979;
constexpr int16_t kUsersDeletionRefused = -9991;
constexpr int16_t kUsersLoginRefused = -9978;
constexpr int16_t kUsersNoDesignAccess = -9949;
