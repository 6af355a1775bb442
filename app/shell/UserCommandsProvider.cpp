// Who may change what: a user with design access changes anybody, a user changes its own record,
// a group's owner its group; the Administrator may not delete users of the Designer's list. The
// server repeats each of these checks for the requests that carry the change.
#include "app/shell/UserCommandsProvider.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "app/connection/ClientOpening.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/WireOrder.h"
#include "app/shell/ClientPassCodeModule.h"
#include "app/shell/ClientUsers.h"
#include "app/shell/PasswordDialogs.h"
#include "app/shell/SecurityProviderServices.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "design/structure/DesignCommands.h"
#include "platform/porting/TbMemory.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/StoredResources.h"
#include "language/core/StructureTables.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// The longest name kept for a user, a group or a startup method; longer input is cut to this
// before it is compared or stored.
constexpr size_t kNameCharacters = 31;
// Passed to SetUser instead of a user number to ask for a new record in one of the two lists. They
// cannot be mistaken for existing users, as the Designer's count up from 1 and the Administrator's
// down from -11.
constexpr int16_t kNewDesignerUser = -1, kNewAdministratorUser = -2;

UsersAndGroups& Lists() { return CurrentUsersAndGroups(); }

// List index to user number: index 0 is user 1, index 4 is user 5.
int16_t DesignerUserNumber(size_t i) { return int16_t(i + 1); }
// The Administrator's users run downwards: index 0 is -11, index 2 is -13.
int16_t AdministratorUserNumber(size_t i) { return int16_t(-11 - int16_t(i)); }
// Groups lie beyond kGroupIdBase, so that one member list can hold users and groups: index 0 is
// 15001 here and -15001 in the Administrator's list.
int16_t DesignerGroupNumber(size_t i) { return int16_t(kGroupIdBase + 1 + int16_t(i)); }
int16_t AdministratorGroupNumber(size_t i) { return int16_t(-kGroupIdBase - 1 - int16_t(i)); }

// The lookup gives a const record; the cast lets a change land in the live list. An unknown number
// stays null, so callers test the result unless they know that the group exists.
GroupRecord* GroupToChange(int16_t number) { return const_cast<GroupRecord*>(GetGroupRecord(Lists(), number)); }

void Refresh(bool force) { Installed<SecurityProviderServices>().refreshUsers(force); }

// The two vectors run in step: names[k] belongs to numbers[k]. Deleted records are not filtered
// out here, since skipping one must be the caller's choice through isUserDeleted.
void ListUsers(std::vector<std::string>* names, std::vector<int32_t>* numbers) {
  names->clear();
  numbers->clear();
  for (size_t i = 0; i < Lists().designer.users.size(); ++i) {
    names->push_back(Lists().designer.users[i].Name());
    numbers->push_back(DesignerUserNumber(i));
  }
  for (size_t i = 0; i < Lists().administrator.users.size(); ++i) {
    names->push_back(Lists().administrator.users[i].Name());
    numbers->push_back(AdministratorUserNumber(i));
  }
}

// While the pass-code module serves the groups they are its own (a client's as the server lists
// them, the server's as its module does); a group that could not be read is left out.
void ListModuleGroups(std::vector<std::string>* names, std::vector<int32_t>* numbers) {
  for (const ModuleGroupEntry& group : Installed<SecurityProviderServices>().moduleGroups()) {
    if (!group.read || group.name.empty()) continue;
    names->push_back(group.name);
    numbers->push_back(group.id);
  }
}

void ListGroups(std::vector<std::string>* names, std::vector<int32_t>* numbers) {
  names->clear();
  numbers->clear();
  // The module's groups replace the structure's and are not mixed with them. Both vectors are
  // already empty here, which ListModuleGroups needs because it only appends.
  if (Installed<SecurityProviderServices>().moduleActive()) return ListModuleGroups(names, numbers);
  for (size_t i = 0; i < Lists().designer.groups.size(); ++i) {
    names->push_back(Lists().designer.groups[i].Name());
    numbers->push_back(DesignerGroupNumber(i));
  }
  for (size_t i = 0; i < Lists().administrator.groups.size(); ++i) {
    names->push_back(Lists().administrator.groups[i].Name());
    numbers->push_back(AdministratorGroupNumber(i));
  }
}

// Finds direct membership only: a user of group 15002, itself a member of 15001, gets 15002 alone.
// IsMemberOfGroup is the one that follows nesting.
std::vector<int32_t> DirectGroupsOf(int16_t user) {
  std::vector<int32_t> groups;
  auto scan = [&](const std::vector<GroupRecord>& list, bool designers) {
    for (size_t i = 0; i < list.size(); ++i)
      if (std::find(list[i].members.begin(), list[i].members.end(), user) != list[i].members.end())
        groups.push_back(designers ? DesignerGroupNumber(i) : AdministratorGroupNumber(i));
  };
  scan(Lists().designer.groups, true);
  scan(Lists().administrator.groups, false);
  return groups;
}

bool GetUser(int16_t user, UserCommandUser* out) {
  const UserRecord* record = GetUserRecord(Lists(), user);
  // A deleted user is answered like an unknown number, and the output is not touched in either
  // case.
  if (!record || record->Deleted()) return false;
  *out = UserCommandUser{};
  out->name = record->Name();
  // The field starts with its length byte, so the text begins at byte 1; the length used is held
  // to 31 whatever that byte says.
  out->startupMethod = std::string(reinterpret_cast<const char*>(record->startupMethod + 1),
                                   std::min<size_t>(record->startupMethod[0], kNameCharacters));
  out->logins = record->logins;
  out->day = record->lastLogin[0];
  out->month = record->lastLogin[1];
  out->year = record->lastLogin[2];
  out->value = record->defaultOwner;
  out->groups = DirectGroupsOf(user);
  return true;
}

bool GetGroup(int16_t number, UserCommandGroup* out) {
  const GroupRecord* group = GetGroupRecord(Lists(), number);
  if (!group) return false;
  out->name = group->Name();
  out->owner = group->owner;
  // Members keep their numbers, so the result can mix users and nested groups.
  out->members.assign(group->members.begin(), group->members.end());
  return true;
}

// The user is made a direct member of exactly the groups listed; both lists of groups stored.
int16_t SetMemberships(int16_t user, const std::vector<int32_t>& groups) {
  // The user is first taken out of every group in both lists, so the groups that are not named
  // below lose it and an empty vector leaves it in none.
  for (UserList* list : {&Lists().designer, &Lists().administrator}) {
    for (GroupRecord& g : list->groups) g.members.erase(std::remove(g.members.begin(), g.members.end(), user), g.members.end());
  }
  for (int32_t number : groups) {
    // The range is tested before narrowing, because a larger number would wrap onto a real group:
    // 80537 would become 15001. Numbers of no group are skipped without an error, and the search
    // keeps a group named twice from holding the user twice.
    GroupRecord* g = number > INT16_MAX || number < INT16_MIN ? nullptr : GroupToChange(int16_t(number));
    if (g && std::find(g->members.begin(), g->members.end(), user) == g->members.end()) g->members.push_back(user);
  }
  // Both lists are stored because the removal above goes through both. The second is stored only
  // when the first succeeded, and the first error is the one returned.
  const int16_t error = Installed<SecurityProviderServices>().storeGroups(true);
  return error != 0 ? error : Installed<SecurityProviderServices>().storeGroups(false);
}

// Adds or changes a user and gives its final number in *number. The checks come before the record
// is touched, then the record is stored, and the memberships follow. With setValue false the
// default owner stays as it is, and with null groups the memberships do.
int16_t SetUser(int16_t user, const UserCommandUser& in, const std::string* password, bool setValue,
                const std::vector<int32_t>* groups, int16_t* number) {
  // Without design access only the current user's own number gets through.
  if (!CurrentUserHasDesignAccess() && user != VSecurityManager::GetCurrentUserID()) return kUsersChangeRefused;
  // Cut before the check for uniqueness, because only these characters are stored: two names that
  // differ from the 32nd character on would end up the same.
  const std::string name = in.name.substr(0, kNameCharacters);
  VSecurityToken* typedToken = nullptr;
  if (user == kNewDesignerUser || user == kNewAdministratorUser) {
    // The 0 is the number of no user, as there is no record yet.
    if (name.empty() || !IsUserNameUnique(Lists(), name, 0)) return kUsersUnknownOrTaken;
    std::vector<UserRecord>& users = user == kNewDesignerUser ? Lists().designer.users : Lists().administrator.users;
    // The new record goes at the end, so its number follows from the new size: a fifth Designer's
    // user becomes 5, a third Administrator's user -13.
    users.emplace_back();
    *number = user == kNewDesignerUser ? DesignerUserNumber(users.size() - 1) : AdministratorUserNumber(users.size() - 1);
  } else {
    if (IsUserDeleted(Lists(), user)) return kUsersUnknownOrTaken;
    // While the login dialog is shown, the password typed there gives the user's token, which
    // takes the change and then stands for every user process.
    typedToken = TypedPasswordToken(user);
    if (!IsUserNameUnique(Lists(), name, user)) return kUsersUnknownOrTaken;
    *number = user;
  }
  // Looked up only now, since adding a record can move the whole vector and would leave an earlier
  // pointer dangling.
  UserRecord* record = GetUserRecordToChange(Lists(), *number);
  SetRecordName(record->name, sizeof record->name, name);
  SetRecordName(record->startupMethod, sizeof record->startupMethod, in.startupMethod.substr(0, kNameCharacters));
  record->logins = int16_t(in.logins);
  record->lastLogin[0] = in.day;
  record->lastLogin[1] = in.month;
  record->lastLogin[2] = in.year;
  if (setValue) record->defaultOwner = in.value;
  const std::string cut = password ? password->substr(0, size_t(kMostPasswordCharacters)) : std::string();
  // Receives both the final number and the requested one; they differ only for a new user, where
  // the second is still -1 or -2.
  int16_t error = Installed<SecurityProviderServices>().storeUser(*number, user, password ? &cut : nullptr);
  // The token is set only for an existing user, and it takes over as the current user only once
  // the change has been stored.
  if (error == 0 && typedToken) {
    if (password) typedToken->CheckPassword(&cut, false);  // it now stands for the new password
    VSecurityManager::SetCurrentUser(typedToken, true, true);
  }
  // Last, because a new user has its number only by now, and because a failed store must not go on
  // to change the groups.
  if (error == 0 && groups) error = SetMemberships(*number, *groups);
  return error;
}

// Adds a group for -1 (Designer's list) or -2 (Administrator's), otherwise changes the one
// numbered. Null members leaves the member list as it is, while an empty one clears it.
int16_t SetGroup(int16_t number, const std::string& name, int32_t owner, const std::vector<int32_t>* members,
                 int16_t* result) {
  const int16_t current = VSecurityManager::GetCurrentUserID();
  // Enough for an existing group, as the Designer's groups have positive numbers and the
  // Administrator's negative ones; the two requests for a new group are sorted out below.
  bool designers = number > 0;
  if (number == -1 || number == -2) {
    designers = number == -1;
    std::vector<GroupRecord>& groups = designers ? Lists().designer.groups : Lists().administrator.groups;
    GroupRecord added;
    // The current user owns a new group unless a valid owner is given further down.
    added.owner = current;
    groups.push_back(added);
    *result = designers ? DesignerGroupNumber(groups.size() - 1) : AdministratorGroupNumber(groups.size() - 1);
  } else {
    const GroupRecord* group = GetGroupRecord(Lists(), number);
    // A group that does not exist and one the user may not change give the same result code.
    if (!group || (group->owner != current && !CurrentUserHasDesignAccess())) return kUsersUnknownOrTaken;
    *result = number;
  }
  GroupRecord* group = GroupToChange(*result);
  SetRecordName(group->name, sizeof group->name, name.substr(0, kNameCharacters));
  // An owner that is out of range or not a valid user is passed over, and the group keeps the
  // owner it has.
  if (owner >= INT16_MIN && owner <= INT16_MAX && IsUserValid(Lists(), int16_t(owner))) group->owner = int16_t(owner);
  if (members) {
    group->members.clear();
    for (int32_t m : *members) {
      if (m < INT16_MIN || m > INT16_MAX) continue;
      const int16_t member = int16_t(m);
      // Tells the kind of member by its number: 15001 and -15001 are groups, 12 and -11 are users.
      // Each kind is then looked up in its own way, and a member that is not found is dropped
      // without an error.
      const bool isGroup = member > kGroupIdBase || member < -kGroupIdBase;
      if (isGroup ? GetGroupRecord(Lists(), member) != nullptr : IsUserValid(Lists(), member))
        group->members.push_back(member);
    }
  }
  // Only the list that holds the group has changed, so only that one is stored.
  return Installed<SecurityProviderServices>().storeGroups(designers);
}

int16_t DeleteUser(int16_t user) { return VSecurityManager::DeleteUser(user); }

std::string CurrentUserName() {
  const UserRecord* record = GetUserRecord(Lists(), VSecurityManager::GetCurrentUserID());
  return record ? record->Name() : std::string();
}

void ChangeCurrentUserPassword(const std::string& password) {
  VSecurityToken* token = VSecurityManager::FindUserToken(VSecurityManager::GetCurrentUserID(), nullptr, false);
  // Cut to the same length as in SetUser, so that both ways of setting a password keep the same
  // characters.
  if (token) token->SetPassword(password.substr(0, size_t(kMostPasswordCharacters)));
}

// An outside pass-code module decides through its own login; otherwise a client asks the server
// (request 72), whose lists are the ones that count, and the server program looks at its own.
bool UserSystemActive() {
  if (ClientPassCodeModuleActive()) return true;
  if (!ProgramIsServer()) return AskServerFlag72();
  Refresh(false);
  return !IsPasswordSystemOff(Lists());
}

// Looks the user up by name when one is given, else by number. With an outside pass-code module
// neither is used, nor the password: the module's login runs instead.
int16_t ChangeCurrentUser(const std::string* name, int16_t number, const std::string& password) {
  if (ClientPassCodeModuleActive()) return LoginCurrentUser(false);
  Refresh(false);
  const int16_t user = name ? FindUserIDByName(Lists(), *name) : number;
  // The search for a token also tests the password, so an unknown user, a wrong password and a
  // refused switch all end in the same result code.
  VSecurityToken* token = user == -1 ? nullptr : VSecurityManager::FindUserToken(user, &password, false);
  // The server program's own processes have no session to register.
  if (!token || !VSecurityManager::SetCurrentUser(token, false, ProgramIsServer())) return kUsersLoginRefused;
  // Must follow the switch, so that it works with the new current user.
  CloseDesignWithoutAccess();
  return 0;
}

int16_t LoginDialog() { return LoginCurrentUser(false); }

bool UsersFromModule() { return ClientPassCodeModuleActive() || Installed<SecurityProviderServices>().moduleActive(); }

// Being able to find a token with this password is the whole test; the current user stays who it
// was.
bool ValidatePassword(int16_t user, const std::string& password) {
  return VSecurityManager::FindUserToken(user, &password, false) != nullptr;
}

// The position of the last group of that name: i in the Designer's list, -i in the Administrator's;
// 0 when none.
int32_t FindGroupIndexByName(const std::string& name) {
  // The search does not stop at a match, so a later group wins and the Administrator's list beats
  // the Designer's. With the same name second in one and third in the other the result is -3,
  // where GroupPositionOfName gives 2.
  int32_t found = 0;
  for (size_t i = 0; i < Lists().designer.groups.size(); ++i)
    if (Lists().designer.groups[i].Name() == name) found = int32_t(i + 1);
  for (size_t i = 0; i < Lists().administrator.groups.size(); ++i)
    if (Lists().administrator.groups[i].Name() == name) found = -int32_t(i + 1);
  return found;
}

// A group's number in member numbering (15001.., -15001..) or its name, as the position that access
// settings use (g, -g); 0 when there is no such group.
int32_t GroupPosition(const std::string* name, int32_t number) {
  // A name takes precedence, and the number is then not looked at. Otherwise 15003 becomes 3 and
  // -15003 becomes -3, provided that the group exists.
  if (name) return FindGroupIndexByName(*name);
  if (number > kGroupIdBase && GetGroupRecord(Lists(), int16_t(number))) return number - kGroupIdBase;
  if (number < -kGroupIdBase && number >= INT16_MIN && GetGroupRecord(Lists(), int16_t(number))) return number + kGroupIdBase;
  return 0;
}

bool UserInGroup(const std::string* userName, int16_t user, const std::string* groupName, int32_t group) {
  const int16_t who = userName ? FindUserNumberByName(*userName) : user;
  const int32_t position = GroupPosition(groupName, group);
  // FindUserNumberByName gives 0 for a name it does not find, and position 0 means no group; both
  // answer false.
  if (who == 0 || !IsUserValid(Lists(), who) || position == 0) return false;
  // Starts empty for each question, as groups left over from another search would be skipped.
  std::vector<int32_t> visited;
  return IsMemberOfGroup(who, position, visited);
}

bool UserDeleted(int16_t user) { return IsUserDeleted(user); }

bool MayTransferUsers() { return VSecurityManager::IsCurrentUserDesigner(); }

int16_t ExportUsers(std::vector<uint8_t>* block) { return Installed<SecurityProviderServices>().exportUsers(block); }

int16_t ImportUsers(const std::vector<uint8_t>& block) {
  return Installed<SecurityProviderServices>().importUsers(block);
}

// The resource type that holds a plug-in's access group: one four-byte group position, under the
// plug-in's resource number.
constexpr TbTypeCode kPluginGroupType = TbFourCC("grac");
constexpr int16_t kNamedPlugins = 15000;  // from here on a plug-in is named, not numbered: no 'grac'

// The last loaded plug-in of that identifier that can carry an access group; 0 without one.
int16_t PluginIndexOf(int32_t plugin) {
  // Table positions count from 1, which leaves 0 free to mean none. The loop runs to the end, so
  // the last match stands.
  int16_t found = 0;
  for (int16_t n = 1; n <= PluginTableCount(); ++n) {
    const int16_t number = PluginTableAt(n)->number;
    if (number == plugin && number >= 0 && number < kNamedPlugins) found = n;
  }
  return found;
}

// The position of the first group of that exact name, the Designer's list first; 0 without one.
int32_t GroupPositionOfName(const std::string& name) {
  for (size_t i = 0; i < Lists().designer.groups.size(); ++i)
    if (Lists().designer.groups[i].Name() == name) return int32_t(i + 1);
  for (size_t i = 0; i < Lists().administrator.groups.size(); ++i)
    if (Lists().administrator.groups[i].Name() == name) return -int32_t(i + 1);
  return 0;
}

// Turns a position back into a record: 3 is index 2 of the Designer's list, -3 index 2 of the
// Administrator's. Zero and positions past the end give null, which matters because a stored
// position can be larger than the present list.
const GroupRecord* GroupAtPosition(int32_t position) {
  if (position > 0 && size_t(position) <= Lists().designer.groups.size()) return &Lists().designer.groups[size_t(position - 1)];
  if (position < 0 && size_t(-position) <= Lists().administrator.groups.size())
    return &Lists().administrator.groups[size_t(-position - 1)];
  return nullptr;
}

// The two built-in plug-ins ("0039" and "0049") keep their groups under numbers of their own,
// whether they are loaded or not; any other plug-in under the number of its loaded entry.
constexpr int32_t kBuiltInPlugins[] = {TbFourCC("0039"), TbFourCC("0049")};
// Paired by index with kBuiltInPlugins, so "0039" has 3000 and "0049" has 3001; the two arrays
// must keep the same order and length.
constexpr int16_t kBuiltInGroupResources[] = {3000, 3001};

// The number of the plug-in's 'grac'; false for a plug-in that is neither built in nor loaded.
bool PluginGroupResource(int32_t plugin, int16_t* number) {
  // The built-in ones are tried first, so their number never depends on the plug-in table.
  for (size_t i = 0; i < std::size(kBuiltInPlugins); ++i) {
    if (plugin != kBuiltInPlugins[i]) continue;
    *number = kBuiltInGroupResources[i];
    return true;
  }
  const int16_t index = PluginIndexOf(plugin);
  if (index == 0) return false;
  *number = PluginTableAt(index)->number;
  return true;
}

// Lifting or moving a restriction changes the design: only a user with design access may.
bool SetPluginAccessGroup(int32_t plugin, const std::string& name) {
  int16_t number = 0;
  if (!PluginGroupResource(plugin, &number) || Installed<SecurityProviderServices>().moduleActive() ||
      !CurrentUserHasDesignAccess())
    return false;
  // An empty name gives position 0, which lifts the restriction.
  const int32_t position = name.empty() ? 0 : GroupPositionOfName(name.substr(0, kNameCharacters));
  // A name that matches no group is refused here; stored as its position 0, a misspelt name would
  // lift the restriction instead of setting it.
  if (!name.empty() && position == 0) return false;
  // Stored before the server and the loaded plug-ins hear of it, so a failed write changes nothing
  // for them.
  if (WriteResourceData(kPluginGroupType, number, &position, int32_t(sizeof position), true) != 0) return false;
  // A client tells the server which resource has changed. The reply's content is not used, but its
  // handle has to be disposed of here.
  if (!ProgramIsServer()) {
    TbHandle reply = ClientSendServerRequest(kRequestPluginGroupChanged, &number, 2, kTemplateWord, 0);
    if (reply) TbDisposeHandle(reply);
  }
  // Every loaded entry with this number takes the new position, so the table agrees with the
  // stored resource.
  for (int16_t n = 1; n <= PluginTableCount(); ++n)
    if (PluginTableAt(n)->number == number) SetPluginGroup(n, position);
  return true;
}

// False means only that the plug-in is unknown. True with an empty name covers the rest: a module
// serving the groups, no readable resource, position 0 or a position without a group.
bool GetPluginAccessGroup(int32_t plugin, std::string* name) {
  name->clear();
  int16_t number = 0;
  if (!PluginGroupResource(plugin, &number)) return false;
  if (Installed<SecurityProviderServices>().moduleActive()) return true;
  int32_t position = 0;
  if (ReadResourceData(kPluginGroupType, number, &position, int32_t(sizeof position), true) != 0) return true;
  if (const GroupRecord* group = GroupAtPosition(position)) *name = group->Name();
  return true;
}

}  // namespace

int16_t FindUserNumberByName(const std::string& name) {
  // Cut like the stored names, so a longer name still finds the user that was saved under its
  // first 31 characters.
  const std::string sought = name.substr(0, kNameCharacters);
  auto same = [&](const UserRecord& r) {
    const std::string other = r.Name();
    // User names are matched by the language's text comparison, unlike group names, which must be
    // equal byte for byte.
    return CompareText(reinterpret_cast<const uint8_t*>(other.data()), reinterpret_cast<const uint8_t*>(sought.data()),
                       int32_t(other.size()), int32_t(sought.size()), false) == kCompareEqual;
  };
  // The last match wins and the Administrator's list is searched second, so it takes precedence; 0
  // belongs to no user and means not found.
  int16_t found = 0;
  for (size_t i = 0; i < Lists().designer.users.size(); ++i)
    if (same(Lists().designer.users[i])) found = DesignerUserNumber(i);
  for (size_t i = 0; i < Lists().administrator.users.size(); ++i)
    if (same(Lists().administrator.users[i])) found = AdministratorUserNumber(i);
  return found;
}

bool IsMemberOfGroup(int16_t member, int32_t position, std::vector<int32_t>& visited) {
  // Groups can contain each other, and without this test 1 holding 2 holding 1 would recurse
  // without end. Answering false loses nothing, as the first visit to that group covers its
  // members.
  if (std::find(visited.begin(), visited.end(), position) != visited.end()) return false;
  visited.push_back(position);
  // Position to group number: 3 becomes 15003, -3 becomes -15003. The range test that follows must
  // come before the narrowing.
  const int32_t number = position > 0 ? kGroupIdBase + position : position - kGroupIdBase;
  if (number < INT16_MIN || number > INT16_MAX) return false;
  const GroupRecord* group = GetGroupRecord(Lists(), int16_t(number));
  if (!group) return false;
  for (const int16_t m : group->members) {
    if (m == member) return true;
    // A member beyond the base is a nested group and is searched by its own position: 15004 as 4
    // and, on the next line, -15004 as -4. One list of visited groups serves the whole search.
    if (m > kGroupIdBase && IsMemberOfGroup(member, m - kGroupIdBase, visited)) return true;
    if (m < -kGroupIdBase && IsMemberOfGroup(member, m + kGroupIdBase, visited)) return true;
  }
  return false;
}

bool CurrentUserHasDesignAccess() {
  // Answered before the resource is read, so the Designer keeps access even when the read fails;
  // for anybody else a failed read means no access.
  if (VSecurityManager::IsCurrentUserTheDesigner()) return true;
  // Just long enough to reach the end of the four-byte access group, the only value taken from the
  // resource here.
  uint8_t header[kDesignAccessGroupAt + 4] = {};
  if (ReadResourceData(kBaseParametersType, 0, header, int32_t(sizeof header), true) != 0) return false;
  return IsDesignAccessAllowed(ReadWire<int32_t>(header + kDesignAccessGroupAt, false));
}

// The functions above that are private to this file are reached through this table. Designated
// initializers must follow the order in which UserCommandServices declares its members, so a new
// entry has to go in at the matching place.
UserCommandServices ShellUserCommands() {
  return UserCommandServices{
      .refresh = Refresh,
      .listUsers = ListUsers,
      .listGroups = ListGroups,
      .getUser = GetUser,
      .getGroup = GetGroup,
      .setUser = SetUser,
      .setGroup = SetGroup,
      .deleteUser = DeleteUser,
      .currentUserName = CurrentUserName,
      .changeCurrentUserPassword = ChangeCurrentUserPassword,
      .userSystemActive = UserSystemActive,
      .changeCurrentUser = ChangeCurrentUser,
      .loginDialog = LoginDialog,
      .validatePassword = ValidatePassword,
      .userInGroup = UserInGroup,
      .mayTransferUsers = MayTransferUsers,
      .exportUsers = ExportUsers,
      .importUsers = ImportUsers,
      .isUserDeleted = UserDeleted,
      .setPluginAccessGroup = SetPluginAccessGroup,
      .getPluginAccessGroup = GetPluginAccessGroup,
      .currentUser = VSecurityManager::GetCurrentUserID,
      .usersFromModule = UsersFromModule,
  };
}

bool MayUseDesignEnvironment() { return CurrentUserHasDesignAccess(); }
