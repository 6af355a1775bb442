/*
 * Decides for which user a process runs and which groups admit that user. The shared state is the
 * SecurityState: the tokens the manager owns, the plain pointers to them kept per process, and the
 * provider. A login takes a token from FindUserToken, which has the password checked, and passes
 * it to SetCurrentUser, which gives it to the process and registers the user with the server. A
 * membership question runs from the process to its token and on to the token's memberships, or to
 * the pass-code module while that is active. Process entries must go before the tokens they point
 * to.
 */
#include "app/shell/VSecurityManager.h"

#include <cstring>
#include <map>

#include "app/network/ClientServerProtocol.h"
#include "app/network/PasswordScrambler.h"
#include "app/network/WireOrder.h"
#include "app/connection/ServerRequestSender.h"
#include "app/shell/AppShellState.h"
#include "app/shell/ClientPassCodeModule.h"
#include "app/shell/ClientUsers.h"
#include "app/shell/SecurityProviderServices.h"
#include "app/shell/UserCommandsProvider.h"
#include "services/web/WebServer.h"
#include "language/commands/UserCommandServices.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kFirstProcess = 1;
constexpr int16_t kDefaultUser = 1;



SecurityState& State() { return CurrentAppShellState().security; }

VSecurityProvider& Provider() { return VSecurityManager::GetProvider(); }

// The first process stands in only when no process runs; a running process that holds no token
// gives null here, and the callers choose their own answer for that.
const VSecurityToken* CurrentToken() {
  const int16_t running = CurrentProcessNumber();
  return VSecurityManager::GetProcessToken(running != 0 ? running : kFirstProcess);
}

std::string Cut(const std::string& text, size_t most) { return text.size() > most ? text.substr(0, most) : text; }

// Request 73: the scrambled password and the user; the reply's data says yes.
bool CheckPasswordOnServer(int16_t user, const std::string& password, bool scrambled) {
  // The block is a length byte, the characters from offset 1 and the user at offset 16. The cut
  // therefore has to leave at most 15 characters, or the user's number would overwrite the last of
  // them.
  const std::string sent = Cut(scrambled ? password : ScrambledText(password), kMostPasswordCharacters);
  uint8_t block[18] = {};
  block[0] = uint8_t(sent.size());
  std::memcpy(block + 1, sent.data(), sent.size());
  WriteWire<int16_t>(block + 16, user, false);
  TbHandle reply = ClientSendServerRequest(kRequestCheckPassword, block, sizeof block, 0, 0);
  if (!reply) return false;
  // The content of the reply does not matter, its presence is the yes; the handle is still ours to
  // dispose of.
  TbDisposeHandle(reply);
  return true;
}

// Requests 76 then 75: the user's record with the new password put in.
bool SetPasswordOnServer(int16_t user, const std::string& password) {
  // The whole record is fetched first because request 75 stores a whole record: the other fields
  // go back as they came and just the password differs.
  UserRecord record;
  if (!FetchUserRecord(user, &record)) return false;
  SetRecordName(record.password, sizeof record.password, ScrambledText(password));
  return StoreUserRecord(user, record) == 0;
}

// Request 75: the record as the client's lists hold it; the password field carries the mark (kept)
// or the new password scrambled. The server's lists are taken again afterwards.
int16_t StoreUserOnServer(int16_t user, int16_t sentAs, const std::string* newPassword) {
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
  if (!record) return kUsersUnknownOrTaken;
  // Works on a copy, so the mark or the new password never enters the client's own lists, and
  // nothing here points into them when they are reloaded below.
  UserRecord sent = *record;
  std::memcpy(sent.password, kHasPasswordMark, sizeof kHasPasswordMark);
  if (newPassword) SetRecordName(sent.password, sizeof sent.password, ScrambledText(Cut(*newPassword, kMostPasswordCharacters)));
  // The record is looked up under one number and may be stored under another: sentAs can be -1 or
  // -2, which ask the server for a new user. Whatever error comes back is reported as
  // kUsersChangeRefused.
  const int16_t error = StoreUserRecord(sentAs, sent);
  LoadUsersAndGroups();
  return error == 0 ? 0 : kUsersChangeRefused;
}

// Requests 77 and 80: the group count, then each group as the stream holds it.
int16_t StoreGroupsOnServer(bool designers) {
  // A list with groups and no users is enough, since the request carries one side's groups: the
  // Designer's or the Administrator's.
  UserList groups;
  groups.groups = (designers ? CurrentUsersAndGroups().designer : CurrentUsersAndGroups().administrator).groups;
  std::vector<uint8_t> stream;
  WriteUsersAndGroupsStream(groups, true, false, stream);
  // The stream has four bytes before the group count; the request begins at the count, so both the
  // pointer and the length skip them.
  constexpr size_t kGroupCountAt = 4;
  TbHandle stored = ClientSendServerRequest(designers ? kRequestStoreDesignerGroups : kRequestStoreAdministratorGroups,
                                            stream.data() + kGroupCountAt, int32_t(stream.size() - kGroupCountAt), 0, 0);
  if (stored) TbDisposeHandle(stored);
  // Read before the lists are loaded again, so that the answer tells of the store and not of the
  // reload.
  const int16_t error = LastRequestError();
  LoadUsersAndGroups();
  return error == 0 ? 0 : kUsersChangeRefused;
}

// Request 81: the server's users and groups as the block a file of them holds.
int16_t ExportUsersAndGroups(std::vector<uint8_t>* block) {
  const int16_t one = 1;
  TbHandle reply = ClientSendServerRequest(kRequestExportUsers, &one, sizeof one, kTemplateWord, 0);
  // A missing reply is a failure even when no error was recorded; it then counts as missing design
  // access, so the caller never gets 0 with an unfilled block.
  const int16_t error = LastRequestError();
  if (!reply) return error != 0 ? error : kUsersNoDesignAccess;
  block->assign(reinterpret_cast<const uint8_t*>(*reply), reinterpret_cast<const uint8_t*>(*reply) + TbGetHandleSize(reply));
  TbDisposeHandle(reply);
  return 0;
}

// Request 82: the block and the mark of a connection in this order (1); then the server's lists,
// without members that no longer exist.
int16_t ImportUsersAndGroups(const std::vector<uint8_t>& block) {
  std::vector<uint8_t> sent = block;
  // The mark takes two bytes directly after the block: a block of 100 bytes is sent as 102, with
  // the mark at offset 100.
  sent.resize(block.size() + 2);
  WriteWire<int16_t>(sent.data() + block.size(), 1, false);
  TbHandle stored = ClientSendServerRequest(kRequestImportUsers, sent.data(), int32_t(sent.size()), 0, 0);
  if (stored) TbDisposeHandle(stored);
  // Unlike the stores above, the server's own error is handed on, and the client's lists stay as
  // they are when the import fails.
  const int16_t error = LastRequestError();
  if (error != 0) return error;
  LoadUsersAndGroups();
  EnsureDefaultUsers(CurrentUsersAndGroups());
  DropMissingMembers(CurrentUsersAndGroups());
  return 0;
}


// Request 196: the session's user, with the scrambled password it was verified with.
bool RegisterWithServer(int16_t user, const std::string& scrambledPassword) {
  // A user the lists do not know is registered under an empty name.
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
  const std::string name = record ? record->Name() : std::string();
  return SendProcessIdentity(name.c_str(), scrambledPassword.c_str());
}

int16_t LoadOwnPassCodeModule(bool noUsers) { return LoadPassCodeModule(noUsers); }

// The user is the session's: the server answers for the user of the requesting connection.
bool GroupOnServer(int16_t, int16_t group) { return CheckGroupOnServer(group); }

// The server counts its groups from 1. A group it does not let us read still gets an entry, with
// read false, because the menu functions below find a group by its position: dropping entry 2
// would shift the third group onto the second's menu item.
std::vector<ModuleGroupEntry> GroupsOfServer() {
  std::vector<ModuleGroupEntry> groups;
  const int32_t count = LoadServerGroupList();
  for (int32_t i = 1; i <= count; ++i) {
    ModuleGroupEntry entry;
    entry.read = GetServerGroupInfo(i, &entry.name, &entry.id) == 0;
    groups.push_back(entry);
  }
  return groups;
}

}  // namespace

// The standard services, which the classes below reach through Installed and not by calling the
// functions above directly. Designated initialisers must keep the order in which the struct
// declares its members.
template <>
const SecurityProviderServices ServiceHook<SecurityProviderServices>::kStandard = {
    .checkPassword = CheckPasswordOnServer,
    .setPassword = SetPasswordOnServer,
    .currentUserChanged = UserMenusFollowUser,
    .registerSessionUser = RegisterWithServer,
    .refreshUsers = RefreshUsersAndGroups,
    .storeUser = StoreUserOnServer,
    .storeGroups = StoreGroupsOnServer,
    .exportUsers = ExportUsersAndGroups,
    .importUsers = ImportUsersAndGroups,
    .moduleActive = ClientPassCodeModuleActive,
    .moduleUserInGroup = GroupOnServer,
    .moduleDesignLevel = CheckDesignLevelOnServer,
    .moduleGroups = GroupsOfServer,
    .loadPassCodeModule = LoadOwnPassCodeModule,
    .unloadPassCodeModule = UnloadPassCodeModule,
};

// A reply shorter than a user record counts as no record: it is not read, and the caller's record
// stays untouched. The reply is disposed of in both cases.
bool FetchUserRecord(int16_t user, UserRecord* record) {
  uint8_t id[2];
  WriteWire<int16_t>(id, user, false);
  TbHandle reply = ClientSendServerRequest(kRequestFetchUser, id, sizeof id, 0, 0);
  if (!reply) return false;
  const bool whole = TbGetHandleSize(reply) >= kUserRecordBytes;
  if (whole) ReadUserRecord(reinterpret_cast<const uint8_t*>(*reply), false, *record);
  TbDisposeHandle(reply);
  return whole;
}

// The user's number follows the record, at offset kUserRecordBytes. Success is told by the
// request's error and not by a reply, which may be missing.
int16_t StoreUserRecord(int16_t user, const UserRecord& record) {
  uint8_t block[kStoredUserRecordBytes] = {};
  WriteUserRecord(record, block, false);
  WriteWire<int16_t>(block + kUserRecordBytes, user, false);
  TbHandle stored = ClientSendServerRequest(kRequestStoreUser, block, sizeof block, 0, 0);
  if (stored) TbDisposeHandle(stored);
  return LastRequestError();
}

// The memberships are computed at once and carry the stamp of the lists they came from; IsInGroup
// compares that stamp later.
VSecurityToken::VSecurityToken(int16_t user) : fUser(user) {
  fInfo = std::make_unique<VSecurityToken_Q9Info>(NewTokenInfo(CurrentUsersAndGroups(), user));
}

int32_t VSecurityToken_Q9::GetDefaultOwner() const {
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), fUser);
  return record ? record->defaultOwner : 0;
}

// With a password given, the server decides. A success keeps the password scrambled and cut, the
// same form CheckPasswordOnServer sends, so that RegisterSessionUser can present it later. A null
// password or a failed check leaves the kept one as it was.
bool VSecurityToken_Q9::CheckPassword(const std::string* password, bool scrambled) {
  if (!password) return true;
  if (!Installed<SecurityProviderServices>().checkPassword(fUser, *password, scrambled)) return false;
  fVerified = Cut(scrambled ? *password : ScrambledText(*password), kMostPasswordCharacters);
  return true;
}

// A password that is too long is refused here and not cut, since a cut one would differ from what
// the user typed.
bool VSecurityToken_Q9::SetPassword(const std::string& password) {
  if (password.size() > size_t(kMostPasswordCharacters)) return false;
  return Installed<SecurityProviderServices>().setPassword(fUser, password);
}

// The refresh has to come before the stamps are compared, as it may replace the lists. A token
// made at stamp 7 that meets lists at stamp 8 gets new memberships, and further questions at stamp
// 8 use them as they are.
bool VSecurityToken::IsInGroup(int32_t group) const {
  if (fInfo) Installed<SecurityProviderServices>().refreshUsers(false);
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  if (fInfo && fInfo->stamp != lists.stamp)
    fInfo = std::make_unique<VSecurityToken_Q9Info>(NewTokenInfo(lists, fUser));
  return fInfo && InfoHasGroup(*fInfo, group);
}

namespace {

// While the pass-code module serves the groups the server answers them: group 0 and a user of the
// design level are in every group.
bool ModuleActive() { return Installed<SecurityProviderServices>().moduleActive(); }

bool ModuleDesignLevel(int16_t user) { return Installed<SecurityProviderServices>().moduleDesignLevel(user); }

// The service takes a 16-bit group, so a number outside that range is refused before the cast:
// 70000 would otherwise be asked as group 4464.
bool ModuleAdmits(int32_t group, const VSecurityToken& token) {
  if (group == 0 || ModuleDesignLevel(token.GetUserID())) return true;
  return group >= INT16_MIN && group <= INT16_MAX &&
         Installed<SecurityProviderServices>().moduleUserInGroup(token.GetUserID(), int16_t(group));
}

}  // namespace

// A null token means the current one. Nobody logged in counts as a member; otherwise the active
// module answers, or else the token's own memberships.
bool VSecurityManager::IsUserInGroup(int32_t group, const VSecurityToken* token) {
  if (!token) token = CurrentToken();
  if (!token) return true;
  return ModuleActive() ? ModuleAdmits(group, *token) : token->IsInGroup(group);
}

// Without a token of its own a process counts as user 1 while the password system is off. With
// passwords on it takes the first process's user, and user 1 when that has none either.
int16_t VSecurityManager::GetCurrentUserID() {
  const VSecurityToken* token = CurrentToken();
  if (token) return token->GetUserID();
  if (Provider().IsPasswordSystemOff()) return kDefaultUser;
  const VSecurityToken* first = GetProcessToken(kFirstProcess);
  return first ? first->GetUserID() : kDefaultUser;
}

// The Administrator counts here too. Without a token the answer is yes only while the password
// system is off, which is stricter than IsCurrentUserTheDesigner, where a missing token is a yes.
bool VSecurityManager::IsCurrentUserDesigner() {
  const VSecurityToken* token = CurrentToken();
  if (token) return token->IsDesignerOrAdministrator();
  return Provider().IsPasswordSystemOff();
}

bool VSecurityManager::IsCurrentUserTheDesigner() {
  const VSecurityToken* token = CurrentToken();
  return !token || token->IsDesigner();
}

int32_t VSecurityManager::GetCurrentUserDefaultOwner() {
  const VSecurityToken* token = CurrentToken();
  return token ? token->GetDefaultOwner() : 0;
}

bool VSecurityManager::FindUserIDByName(const std::string& name, int16_t* user) {
  return Provider().FindUserIDByName(name, user);
}

// The list holds one token per user, so the first match decides: a wrong password gives null and
// makes no second token. A null password hands out an existing or new token unchecked. User 0
// skips the validity test. The returned pointer outlives growth of the vector, because that moves
// the owning pointers and not the tokens.
VSecurityToken* VSecurityManager::FindUserToken(int16_t user, const std::string* password, bool scrambled) {
  SecurityState& state = State();
  for (const std::unique_ptr<VSecurityToken>& token : state.tokens) {
    if (token->GetUserID() != user) continue;
    return token->CheckPassword(password, scrambled) ? token.get() : nullptr;
  }
  if (user != 0 && !IsUserValid(user)) return nullptr;
  std::unique_ptr<VSecurityToken> token = Provider().CreateToken(user, password, scrambled);
  if (!token) return nullptr;
  state.tokens.push_back(std::move(token));
  return state.tokens.back().get();
}

VSecurityToken* VSecurityManager::FindUserTokenByName(const std::string& name, const std::string& password,
                                                      bool scrambled) {
  int16_t user = -1;
  return FindUserIDByName(name, &user) ? FindUserToken(user, &password, scrambled) : nullptr;
}

VSecurityToken* VSecurityManager::GetWebDefaultUserToken() {
  return FindUserToken(CurrentWebSettings().defaultUser, nullptr, false);
}

// The process gets its token first, then the server is told, and the provider hears of the change
// only when the registration succeeded or was skipped.
bool VSecurityManager::SetCurrentUser(VSecurityToken* token, bool allProcesses, bool skipRegistration) {
  if (!token) return false;
  const int16_t running = CurrentProcessNumber();
  SetProcessToken(running != 0 ? running : kFirstProcess, token);
  // The server's processes each serve their own client: a token given to one is given to no other.
  if (ProgramIsServer()) skipRegistration = true;
  // The running process has its token already and is passed over. Of the others, the kinds 2, 3,
  // 4, -1, -2 and -6 to -9 follow: a process of kind -7 takes the token, one of kind -5 or 0 keeps
  // what it has.
  if (allProcesses && !ProgramIsServer()) {
    for (int16_t n = 1; n <= ProcessCount(); ++n) {
      const taskuser* record = LiveProcessEntry(n) ? FullRecordAt(n) : nullptr;
      if (!record || n == running) continue;
      const int32_t kind = record->fKindCode;
      if (kind == 2 || kind == 3 || kind == 4 || kind == -1 || kind == -2 || (kind <= -6 && kind >= -9))
        SetProcessToken(n, token);
    }
  }
  if (!skipRegistration && !RegisterSessionUser(*token)) return false;
  Provider().OnCurrentUserChanged(*token);
  return true;
}

// Chooses the process as SetCurrentUser does, so that a login made while no process runs is undone
// on the same entry.
void VSecurityManager::LogOutCurrentProcess() {
  const int16_t running = CurrentProcessNumber();
  SetProcessToken(running != 0 ? running : kFirstProcess, nullptr);
  Provider().OnLogOut();
}

// The password is the one kept by the last successful check; a token handed out without a check
// registers with an empty one.
bool VSecurityManager::RegisterSessionUser(const VSecurityToken& token) {
  return Installed<SecurityProviderServices>().registerSessionUser(token.GetUserID(), token.GetVerifiedPassword());
}

// The module's users are its own: none is deleted.
bool VSecurityManager::IsUserValid(int16_t user) { return ModuleActive() || Provider().IsUserValid(user); }

// Nothing is dropped when the provider refuses. After a deletion the process entries go first,
// because they hold plain pointers to the token that the second step destroys.
int16_t VSecurityManager::DeleteUser(int16_t user) {
  const int16_t error = Provider().DeleteUser(user);
  if (error != 0) return error;
  SecurityState& state = State();
  for (auto it = state.processTokens.begin(); it != state.processTokens.end();)
    it = it->second.token->GetUserID() == user ? state.processTokens.erase(it) : std::next(it);
  std::erase_if(state.tokens, [user](const std::unique_ptr<VSecurityToken>& t) { return t->GetUserID() == user; });
  return 0;
}

// The provider is made even when the module fails to load; the error is left for the caller to act
// on.
int16_t VSecurityManager::InitSecurity(bool noUsers) {
  const int16_t error = Installed<SecurityProviderServices>().loadPassCodeModule(noUsers);
  State().provider = std::make_unique<VSecurityProvider_Q9>(noUsers);
  return error;
}

void VSecurityManager::Shutdown() {
  ReleaseTokens();
  State().provider.reset();
  CurrentUsersAndGroups() = UsersAndGroups{};
  Installed<SecurityProviderServices>().unloadPassCodeModule();
}

// Before a database opens the provider answers from the lists as they stand, without loading any.
VSecurityProvider& VSecurityManager::GetProvider() {
  // Made on first use, so callers need not wait for InitSecurity, which later puts its own
  // provider in this one's place.
  SecurityState& state = State();
  if (!state.provider) state.provider = std::make_unique<VSecurityProvider_Q9>(false);
  return *state.provider;
}

// The entry's serial is stored with the token because process numbers can be used again. If
// process 5 had serial 12 and a later process 5 has serial 13, GetProcessToken finds the serials
// different and gives null instead of the earlier user. A null token or a process without an entry
// clears the number.
void VSecurityManager::SetProcessToken(int16_t process, const VSecurityToken* token) {
  const ProcessEntry* entry = ProcessTableEntry(process);
  if (token && entry) State().processTokens[process] = ProcessToken{entry->serial, token};
  else State().processTokens.erase(process);
}

const VSecurityToken* VSecurityManager::GetProcessToken(int16_t process) {
  const ProcessEntry* entry = ProcessTableEntry(process);
  const auto& tokens = State().processTokens;
  const auto it = tokens.find(process);
  if (!entry || it == tokens.end() || it->second.serial != entry->serial) return nullptr;
  return it->second.token;
}

// The pointers go before the tokens that they point to.
void VSecurityManager::ReleaseTokens() {
  State().processTokens.clear();
  State().tokens.clear();
}

// Empties the lists, loads them, or leaves them alone: the last on the server and on a client
// while no process runs.
VSecurityProvider_Q9::VSecurityProvider_Q9(bool noUsers) {
  if (noUsers) CurrentUsersAndGroups() = UsersAndGroups{};
  else if (!ProgramIsServer() && CurrentProcessNumber() != 0) LoadUsersAndGroups();
}

// The leading :: names the free function; here and in the two methods below, the member of the
// same name would hide it.
bool VSecurityProvider_Q9::IsPasswordSystemOff() const { return ::IsPasswordSystemOff(CurrentUsersAndGroups()); }

// A failed check destroys the new token, so the manager's list never receives it.
std::unique_ptr<VSecurityToken> VSecurityProvider_Q9::CreateToken(int16_t user, const std::string* password,
                                                                  bool scrambled) {
  auto token = std::make_unique<VSecurityToken_Q9>(user);
  if (!token->CheckPassword(password, scrambled)) return nullptr;
  return token;
}

bool VSecurityProvider_Q9::FindUserIDByName(const std::string& name, int16_t* user) const {
  *user = ::FindUserIDByName(CurrentUsersAndGroups(), name);
  return *user != -1;
}

bool VSecurityProvider_Q9::IsUserValid(int16_t user) const { return ::IsUserValid(CurrentUsersAndGroups(), user); }

// The refusals that need no server come first. The Designer and the Administrator cannot be
// deleted, and the Administrator cannot delete positive numbers, the Designer's users: as
// Administrator, user 12 is refused and user -12 goes on.
int16_t VSecurityProvider_Q9::DeleteUser(int16_t user) {
  if (user == kDesignerUser || user == kAdministratorUser) return kUsersChangeRefused;
  if (!CurrentUserHasDesignAccess()) return kUsersDeletionRefused;
  if (VSecurityManager::GetCurrentUserID() == kAdministratorUser && user > 0) return kUsersDeletionRefused;
  // A client leaves the lists alone while another station's editor holds them.
  const bool client = !ProgramIsServer();
  if (client) {
    bool busy = false;
    // Asks for the users and groups with a lock. When busy, the lock is another station's, so this
    // return must not release it. The refresh follows the lock, so that the change is made on the
    // lists as they stand now.
    FetchPseudoResource(kUsersAndGroupsType, 0, &busy, true);
    if (busy) return kUsersChangeRefused;
    Installed<SecurityProviderServices>().refreshUsers(true);
  }
  int16_t error = kUsersUnknownOrTaken;
  // Deleting marks the record and does not remove it; one already marked counts as unknown. The
  // mark has to be in the lists before the store, because the standard storeUser looks the record
  // up there again by its number. The null password keeps the stored one.
  if (UserRecord* record = GetUserRecordToChange(CurrentUsersAndGroups(), user); record && !record->Deleted()) {
    record->deletionMark = kDeletedUserMark;
    error = Installed<SecurityProviderServices>().storeUser(user, user, nullptr);
  }
  // Reached on success and on failure alike, as the lock is ours from here on.
  if (client) ReleasePseudoResourceLock(kUsersAndGroupsType, 0);
  return error;
}

void VSecurityProvider_Q9::OnCurrentUserChanged(const VSecurityToken& token) {
  Installed<SecurityProviderServices>().currentUserChanged(token.GetUserID());
}

// While the module is active its design level decides and the group is not looked at; otherwise
// membership of the group does.
bool IsDesignAccessAllowed(int32_t designAccessGroup) {
  if (ModuleActive()) {
    const VSecurityToken* token = CurrentToken();
    return !token || ModuleDesignLevel(token->GetUserID());
  }
  return VSecurityManager::IsUserInGroup(designAccessGroup, nullptr);
}

// Group 0 admits everybody. Beyond that, designers enter without being members: by the module's
// design level while it is active, by the token's user otherwise.
bool IsUserEnvironmentAllowed(int32_t userEnvironmentGroup) {
  if (userEnvironmentGroup == 0) return true;
  const VSecurityToken* token = CurrentToken();
  if (ModuleActive() && token && ModuleDesignLevel(token->GetUserID())) return true;
  if (!ModuleActive() && VSecurityManager::IsCurrentUserDesigner()) return true;
  return VSecurityManager::IsUserInGroup(userEnvironmentGroup, nullptr);
}

bool IsUserDeleted(int16_t user) { return !VSecurityManager::IsUserValid(user); }

namespace {

constexpr int16_t kNoGroupItem = 1;

std::vector<ModuleGroupEntry> ModuleGroups() { return Installed<SecurityProviderServices>().moduleGroups(); }

}  // namespace

// Item 1 is no group, so item 2 is the first group: 2 - 1 - 1 gives index 0. Items up to 1 return
// before the subtraction, which would wrap round in size_t. An item past the end or an unreadable
// group gives 0.
int32_t GroupNumberFromMenuItem(int16_t item) {
  if (!ModuleActive()) return GroupNumberFromMenuItem(CurrentUsersAndGroups(), item);
  if (item <= kNoGroupItem) return 0;
  const std::vector<ModuleGroupEntry> groups = ModuleGroups();
  const size_t at = size_t(item - kNoGroupItem - 1);
  return at < groups.size() && groups[at].read ? groups[at].id : 0;
}

// The first name belongs to item 2. The Designer's groups come before the Administrator's, the
// order in which the item numbers are counted.
void GroupMenuNames(std::vector<std::string>* names) {
  names->clear();
  if (!ModuleActive()) {
    const UsersAndGroups& lists = CurrentUsersAndGroups();
    for (const GroupRecord& group : lists.designer.groups) names->push_back(group.Name());
    for (const GroupRecord& group : lists.administrator.groups) names->push_back(group.Name());
    return;
  }
  // Items stand where the module's groups stand; one it does not let us read shows no name.
  for (const ModuleGroupEntry& group : ModuleGroups()) names->push_back(group.read ? group.name : std::string());
}

// The inverse of GroupNumberFromMenuItem: the group at index 0 gives item 2. Unreadable entries
// are passed over, as their identifier was not obtained, and an unknown group gives item 1.
int16_t MenuItemFromGroupNumber(int32_t group) {
  if (!ModuleActive()) return MenuItemFromGroupNumber(CurrentUsersAndGroups(), group);
  const std::vector<ModuleGroupEntry> groups = ModuleGroups();
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].read && groups[i].id == group) return int16_t(kNoGroupItem + 1 + int16_t(i));
  return kNoGroupItem;
}

