// UsersAndGroups: the users and groups of the open database, in the Designer's and the
// Administrator's lists, with the stamp of their version; the stream in which they travel and are
// kept (the current form with its marker and 112-byte user records, the older form with 96-byte
// records), and the questions asked of them. Identifiers: users 1.. of the Designer's list (1 the
// Designer, 2 the Administrator), -11, -12.. of the Administrator's; groups inside member lists
// 15001.. and -15001..; group numbers of access settings 1..G and -1..-H, 0 everybody.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kUserRecordBytes = 112;
constexpr int32_t kStoredUserRecordBytes = 114;  // followed by its identifier, when it is sent to be stored
constexpr int32_t kOlderUserRecordBytes = 96;
constexpr int32_t kGroupHeadBytes = 36;
constexpr int32_t kDeletedUserMark = -4444;
constexpr int16_t kUsersStreamMarker = int16_t(0xA0A0);
constexpr int16_t kDesignerUser = 1;
constexpr int16_t kAdministratorUser = 2;
constexpr int16_t kGroupIdBase = 15000;
constexpr int16_t kMostPasswordCharacters = 15;

struct UserRecord {
  int32_t deletionMark = 0;
  unsigned char name[32] = {};
  unsigned char password[16] = {};  // length-prefixed; at rest only the has-a-password mark
  unsigned char startupMethod[32] = {};
  int16_t rectangles[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int16_t logins = 0;
  int16_t lastLogin[3] = {0, 0, 0};  // day, month, year
  int32_t defaultOwner = 0;

  std::string Name() const { return std::string(reinterpret_cast<const char*>(name + 1), name[0] > 31 ? 31 : name[0]); }
  bool HasPassword() const { return password[0] != 0; }
  bool Deleted() const { return deletionMark == kDeletedUserMark; }
};

struct GroupRecord {
  unsigned char name[32] = {};
  int16_t owner = 0;
  std::vector<int16_t> members;

  std::string Name() const { return std::string(reinterpret_cast<const char*>(name + 1), name[0] > 31 ? 31 : name[0]); }
};

struct UserList {
  std::vector<UserRecord> users;
  std::vector<GroupRecord> groups;
};

struct UsersAndGroups {
  UserList designer;       // users 1.., groups 1.. (15001.. as members)
  UserList administrator;  // users -11.., groups -1.. (-15001.. as members)
  uint32_t stamp = 0;
};

// The program's lists: on the server read from the structure, on a client the server's copy.
UsersAndGroups& CurrentUsersAndGroups();

// The mark a stored record holds in its password field in place of the password: it says only that
// the user has one (any fixed 15 digits serve).
extern const unsigned char kHasPasswordMark[16];

void SetRecordName(unsigned char* field, size_t fieldBytes, const std::string& text);

void WriteUserRecord(const UserRecord& record, uint8_t* out, bool reversed);
void ReadUserRecord(const uint8_t* in, bool reversed, UserRecord& record);
// The stream: marker, counts, users, groups. `placeholders` writes the has-a-password mark in every
// password field; the bytes of the startup method after its name are zero.
void WriteUsersAndGroupsStream(const UserList& list, bool placeholders, bool reversed, std::vector<uint8_t>& out);
// Reads one stream (either form) at `data`, bounded by `length`; `used` the bytes it took. False,
// with `out` untouched, for a stream whose counts or records run past the data.
bool ReadUsersAndGroupsStream(const uint8_t* data, size_t length, bool reversed, size_t* used, UserList& out);

const UserRecord* GetUserRecord(const UsersAndGroups& lists, int16_t user);
UserRecord* GetUserRecordToChange(UsersAndGroups& lists, int16_t user);
const GroupRecord* GetGroupRecord(const UsersAndGroups& lists, int16_t memberId);
bool IsUserDeleted(const UsersAndGroups& lists, int16_t user);
bool IsUserValid(const UsersAndGroups& lists, int16_t user);
bool IsUserNameUnique(const UsersAndGroups& lists, const std::string& name, int16_t user);
// The first live user whose name compares equal in the language's text order; -1 when none.
int16_t FindUserIDByName(const UsersAndGroups& lists, const std::string& name);
// With no users at all: the Designer and the Administrator, without passwords.
void EnsureDefaultUsers(UsersAndGroups& lists);
// Removes, from every group, members that name a user or a group beyond its list.
void DropMissingMembers(UsersAndGroups& lists);
// Whether the Designer has a password: without one the password system is off.
bool IsPasswordSystemOff(const UsersAndGroups& lists);

// A user's memberships, computed once per stamp: one bit per group of each list, nested groups
// followed to any depth, each group visited once per question so cycles end.
struct VSecurityToken_Q9Info {
  int16_t user = 0;
  bool everyGroup = false;
  std::vector<uint8_t> designerGroups, administratorGroups;
  int32_t designerCount = 0, administratorCount = 0;
  uint32_t stamp = 0;
};
VSecurityToken_Q9Info NewTokenInfo(const UsersAndGroups& lists, int16_t user);
// Group number of an access setting: 0 everybody, g the Designer's g-th, -k the Administrator's k-th.
bool InfoHasGroup(const VSecurityToken_Q9Info& info, int32_t group);

// Pop-up item to group number and back: item 1 no group, then the Designer's, then the Administrator's.
int32_t GroupNumberFromMenuItem(const UsersAndGroups& lists, int16_t item);
int16_t MenuItemFromGroupNumber(const UsersAndGroups& lists, int32_t group);
