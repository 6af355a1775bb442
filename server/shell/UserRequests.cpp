#include "server/shell/UserRequests.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/PasswordScrambler.h"
#include "app/network/WireOrder.h"
#include "app/shell/SecurityProviderServices.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "language/commands/UserCommandServices.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineWaits.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/requests/ServerSessionServices.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerLog.h"
#include "server/shell/PassCodeModule.h"
#include "server/shell/ServerUsers.h"
#include "server/shell/ServerWindowProcess.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int16_t kNoModule = -5;

int16_t RequestingUser() {
  const ServerProcessRecord* p = CurrentServerProcess();
  return p ? p->user : -1;
}

bool IsDesigner(int16_t user) { return user == 0 || user == kDesignerUser; }
bool IsDesignerOrAdministrator(int16_t user) { return IsDesigner(user) || user == kAdministratorUser; }

std::string Address(uint32_t peer) {
  return std::to_string(peer >> 24) + "." + std::to_string((peer >> 16) & 255) + "." + std::to_string((peer >> 8) & 255) +
         "." + std::to_string(peer & 255);
}

// A failed check costs its address a growing wait, so that guessing is slow; it is logged without
// the password.
bool Checked(int16_t user, const std::string& name, const std::string& password, const char* what) {
  const ServerProcessRecord* p = CurrentServerProcess();
  const uint32_t peer = p ? p->peer : 0;
  const bool accepted = CheckUserPassword(user, password);
  if (!accepted) {
    LogServerLine(std::string(what) + " refused for user \"" + name + "\" from " + Address(peer));
    NoteLoginResult(peer, false);
    WaitTicks(FailedLoginDelayTicks(peer));
  } else {
    NoteLoginResult(peer, true);
  }
  return accepted;
}

void ReplyBytes(const std::vector<uint8_t>& bytes) { ServerReply(bytes.data(), int32_t(bytes.size()), kReplyFinal); }

// Request 73: the password is taken once as it travels (scrambled); the stored form scrambled once
// more is not a password.
void CheckPassword(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const std::string scrambled = in.TakeName(16);
  const int16_t user = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
  if (Checked(user, record ? record->Name() : std::to_string(user), ScrambledText(scrambled), "password check")) {
    ServerReplyWord(1);
  } else {
    ServerReplyStatus(0);
  }
}

// Request 74: the stamp and both streams; password fields carry only the has-a-password mark.
void SendUsersAndGroups(const uint8_t*, int32_t) {
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  std::vector<uint8_t> out(4);
  WriteWire<int32_t>(out.data(), int32_t(lists.stamp), false);
  WriteUsersAndGroupsStream(lists.designer, true, false, out);
  WriteUsersAndGroupsStream(lists.administrator, true, false, out);
  ReplyBytes(out);
}

void SendStamp(const uint8_t*, int32_t) { ServerReplyLong(int32_t(CurrentUsersAndGroups().stamp)); }

void FetchUser(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t user = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  const int16_t asking = RequestingUser();
  if (!IsDesignerOrAdministrator(asking) && asking != user) return (void)ServerReplyStatus(kRequestRefused);
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
  if (!record) return (void)ServerReplyStatus(kBadRequestData);
  UserRecord copy = *record;
  if (copy.HasPassword()) std::memcpy(copy.password, kHasPasswordMark, sizeof kHasPasswordMark);
  std::vector<uint8_t> out(kUserRecordBytes);
  WriteUserRecord(copy, out.data(), false);
  ReplyBytes(out);
}

// Request 75: a record stored, or appended (-1 the Designer's list, -2 the Administrator's). A
// password field other than the mark is a new password, scrambled; the mark keeps the old one.
void StoreUser(const uint8_t* data, int32_t length) {
  if (length < kStoredUserRecordBytes) return (void)ServerReplyStatus(kBadRequestData);
  UserRecord incoming;
  ReadUserRecord(data, false, incoming);
  const int16_t id = ReadWire<int16_t>(data + kUserRecordBytes, false);
  const int16_t asking = RequestingUser();
  UsersAndGroups& lists = CurrentUsersAndGroups();
  const bool ownPasswordOnly = asking == id && !IsDesignerOrAdministrator(asking);
  const bool allowed = IsDesigner(asking) || (asking == kAdministratorUser && (id == -2 || id <= -11 || id == asking)) ||
                       ownPasswordOnly;
  if (!allowed) return (void)ServerReplyStatus(kRequestRefused);
  const bool newPassword = std::memcmp(incoming.password, kHasPasswordMark, sizeof kHasPasswordMark) != 0;
  const std::string password(reinterpret_cast<const char*>(incoming.password + 1), incoming.password[0]);
  int16_t user = id;
  if (id == -1 || id == -2) {
    if (!IsUserNameUnique(lists, incoming.Name(), 0)) return (void)ServerReplyStatus(kBadRequestData);
    std::vector<UserRecord>& users = id == -1 ? lists.designer.users : lists.administrator.users;
    if (users.size() >= 15000) return (void)ServerReplyStatus(kBadRequestData);
    incoming.password[0] = 0;
    users.push_back(incoming);
    user = id == -1 ? int16_t(users.size()) : int16_t(-10 - int16_t(users.size()));
  } else {
    UserRecord* record = GetUserRecordToChange(lists, id);
    if (!record) return (void)ServerReplyStatus(kBadRequestData);
    // A user alone changes only its own password, below; the record stays as stored.
    if (!ownPasswordOnly) {
      std::memcpy(incoming.password, record->password, sizeof incoming.password);
      *record = incoming;
    }
  }
  NoteUsersChanged();
  const bool saved = newPassword ? SetUserPassword(user, ScrambledText(password)) : SaveUsersAndGroups();
  ServerReplyStatus(saved ? 0 : kBadRequestData);
}

// Requests 77 and 80: a list's groups replaced, each member bounded by what exists.
void StoreGroups(const uint8_t* data, int32_t length, bool designers) {
  const int16_t asking = RequestingUser();
  if (designers ? !IsDesigner(asking) : !IsDesignerOrAdministrator(asking))
    return (void)ServerReplyStatus(kRequestRefused);
  // The groups as the stream holds them, read by the stream's reader after a head of no users.
  std::vector<uint8_t> stream(6);
  WriteWire<int16_t>(stream.data(), kUsersStreamMarker, false);
  if (length < 2) return (void)ServerReplyStatus(kBadRequestData);
  WriteWire<int16_t>(stream.data() + 4, ReadWire<int16_t>(data, false), false);
  stream.insert(stream.end(), data + 2, data + length);
  UserList read;
  size_t used = 0;
  if (!ReadUsersAndGroupsStream(stream.data(), stream.size(), false, &used, read) || used != stream.size())
    return (void)ServerReplyStatus(kBadRequestData);
  UsersAndGroups& lists = CurrentUsersAndGroups();
  (designers ? lists.designer : lists.administrator).groups = std::move(read.groups);
  NoteUsersChanged();
  ServerReplyStatus(SaveUsersAndGroups() ? 0 : kBadRequestData);
}

void StoreDesignerGroups(const uint8_t* data, int32_t length) { StoreGroups(data, length, true); }
void StoreAdministratorGroups(const uint8_t* data, int32_t length) { StoreGroups(data, length, false); }

// Both lists as a block combined with the users key. Passwords stay on the server: an imported
// user with a password needs a new one.
std::vector<uint8_t> UsersBlock() {
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  std::vector<uint8_t> out;
  WriteUsersAndGroupsStream(lists.designer, true, false, out);
  WriteUsersAndGroupsStream(lists.administrator, true, false, out);
  CombineWithUsersKey(out.data(), out.size());
  return out;
}

// A block replaces both lists, members that name nothing dropped; a damaged block changes nothing.
int16_t ImportUsersBlock(const uint8_t* data, size_t length) {
  std::vector<uint8_t> block(data, data + length);
  CombineWithUsersKey(block.data(), block.size());
  UsersAndGroups imported;
  size_t used = 0, more = 0;
  if (!ReadUsersAndGroupsStream(block.data(), block.size(), false, &used, imported.designer)) return kBadRequestData;
  if (used < block.size() &&
      (!ReadUsersAndGroupsStream(block.data() + used, block.size() - used, false, &more, imported.administrator) ||
       used + more != block.size())) {
    return kBadRequestData;
  }
  UsersAndGroups& lists = CurrentUsersAndGroups();
  imported.stamp = lists.stamp;
  lists = std::move(imported);
  EnsureDefaultUsers(lists);
  DropMissingMembers(lists);
  NoteUsersChanged();
  return SaveUsersAndGroups() ? 0 : kBadRequestData;
}

// Request 81.
void ExportUsers(const uint8_t*, int32_t) {
  if (!ServerUserMayChangeDesign(RequestingUser())) return (void)ServerReplyStatus(kNoDesignAccess);
  ReplyBytes(UsersBlock());
}

// Request 82: the block and its 16-bit mark.
void ImportUsers(const uint8_t* data, int32_t length) {
  if (!IsDesigner(RequestingUser())) return (void)ServerReplyStatus(kNoDesignAccess);
  if (length < 2) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(ImportUsersBlock(data, size_t(length - 2)));
}

// Request 179: a client's login message for the module; its answer goes back with the module's error.
// The user the module names in its answer is the one the server then runs the connection's requests
// for: the client is told, never asked.
void AnswerPassCodeLogin(const uint8_t* data, int32_t length) {
  std::vector<uint8_t> answer;
  int16_t error = 0;
  if (length <= 0 || !PassCodeAnswer(std::vector<uint8_t>(data, data + length), &answer, &error))
    return (void)ServerReplyStatus(kNoModule);
  const int16_t user = answer.size() >= 2 ? ReadWire<int16_t>(answer.data(), false) : int16_t(0);
  if (ServerProcessRecord* p = CurrentServerProcess(); p && error == 0 && user != 0) {
    p->sessionOpen = true;
    p->user = user;
    const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
    p->userName = record ? record->Name() : std::string();
    if (VSecurityToken* token = VSecurityManager::FindUserToken(user, nullptr, false))
      VSecurityManager::SetProcessToken(CurrentProcessNumber(), token);
    RequestServerWindowRefresh();
  }
  ServerReply(answer.data(), int32_t(answer.size()), error);
}

// Request 180: is the requesting process's user in the group.
void AnswerPassCodeGroup(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t group = in.Take<int16_t>();
  if (in.Short() || !ServerPassCodeModuleActive()) return (void)ServerReplyStatus(kNoModule);
  ServerReplyStatus(IsConnectedUserInGroupByModule(group) ? 0 : kNoModule);
}

// Request 181: the module's groups, the count then each length-prefixed name and its identifier.
void AnswerPassCodeGroups(const uint8_t*, int32_t) {
  if (!ServerPassCodeModuleActive()) return (void)ServerReplyStatus(kNoModule);
  const std::vector<PassCodeGroup> groups = PassCodeGroups();
  std::vector<uint8_t> out(2);
  WriteWire<int16_t>(out.data(), int16_t(groups.size()), false);
  for (const PassCodeGroup& g : groups) {
    out.push_back(uint8_t(g.name.size()));
    out.insert(out.end(), g.name.begin(), g.name.end());
    const size_t at = out.size();
    out.resize(at + 2);
    WriteWire<int16_t>(out.data() + at, g.id, false);
  }
  ReplyBytes(out);
}

// Request 182: does the user have the design level.
void AnswerPassCodeDesign(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t user = in.Take<int16_t>();
  if (in.Short() || !ServerPassCodeModuleActive()) return (void)ServerReplyStatus(kNoModule);
  ServerReplyStatus(PassCodeUserHasDesignLevel(user) ? 0 : kNoModule);
}

// Request 196's check: the name found, the password (as it travels, scrambled) against its hash.
int16_t CheckSessionUser(const std::string& name, const std::string& scrambledPassword, int16_t* user) {
  // The module, when there is one, is the only judge of who a session's user is.
  if (ServerPassCodeModuleActive()) return kSessionRefused;
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  if (IsPasswordSystemOff(lists)) {
    const int16_t found = name.empty() ? int16_t(-1) : FindUserIDByName(lists, name);
    *user = found > 0 || found <= -11 ? found : kDesignerUser;
    return 0;
  }
  const int16_t found = FindUserIDByName(lists, name);
  if (found == -1) {
    Checked(-1, name, {}, "login");
    return kSessionRefused;
  }
  if (!Checked(found, name, ScrambledText(scrambledPassword), "login")) return kSessionRefused;
  *user = found;
  RecordLogin(found);
  RequestServerWindowRefresh();
  if (VSecurityToken* token = VSecurityManager::FindUserToken(found, nullptr, false))
    VSecurityManager::SetProcessToken(CurrentProcessNumber(), token);
  return 0;
}

bool DesignerHasPassword() { return !IsPasswordSystemOff(CurrentUsersAndGroups()); }

// The server window shows a client as it comes and goes.
int32_t ClientConnected(int32_t, int32_t, int32_t) {
  RequestServerWindowRefresh();
  return 0;
}
void ClientDisconnected(int32_t, int32_t, int32_t) { RequestServerWindowRefresh(); }

bool ServerCheckPassword(int16_t user, const std::string& password, bool scrambled) {
  return CheckUserPassword(user, scrambled ? ScrambledText(password) : password);
}

// The server's lists are the structure's own: nothing to fetch, and a change made in them by the
// server's own methods is saved at once.
void AlreadyCurrent(bool) {}

int16_t SaveChangedUser(int16_t user, int16_t, const std::string* newPassword) {
  NoteUsersChanged();
  const bool saved = newPassword ? SetUserPassword(user, *newPassword) : SaveUsersAndGroups();
  return saved ? 0 : kUsersChangeRefused;
}

int16_t SaveChangedGroups(bool) {
  NoteUsersChanged();
  return SaveUsersAndGroups() ? 0 : kUsersChangeRefused;
}

int16_t ExportOwnUsers(std::vector<uint8_t>* block) {
  *block = UsersBlock();
  return 0;
}

int16_t ImportOwnUsers(const std::vector<uint8_t>& block) {
  return ImportUsersBlock(block.data(), block.size()) == 0 ? 0 : kUsersUnknownOrTaken;
}

}  // namespace

bool ServerUserMayChangeDesign(int16_t user) {
  if (IsDesigner(user)) return true;
  // The module, when there is one, answers the design level itself.
  if (ServerPassCodeModuleActive()) return PassCodeUserHasDesignLevel(user);
  if (user == -1) return false;
  int32_t group = 0;
  TbHandle header = gDatabase.baseParameters;
  if (!header || TbGetHandleSize(header) < kDesignAccessGroupAt + 4) return false;
  group = ReadWire<int32_t>(*header + kDesignAccessGroupAt, false);
  return InfoHasGroup(NewTokenInfo(CurrentUsersAndGroups(), user), group);
}

void InstallUserRequestHandlers() {
  SetServerRequestHandler(kRequestCheckPassword, CheckPassword);
  SetServerRequestHandler(kRequestUsersAndGroups, SendUsersAndGroups);
  SetServerRequestHandler(kRequestStoreUser, StoreUser);
  SetServerRequestHandler(kRequestFetchUser, FetchUser);
  SetServerRequestHandler(kRequestStoreDesignerGroups, StoreDesignerGroups);
  SetServerRequestHandler(kRequestUsersStamp, SendStamp);
  SetServerRequestHandler(kRequestStoreAdministratorGroups, StoreAdministratorGroups);
  SetServerRequestHandler(kRequestExportUsers, ExportUsers);
  SetServerRequestHandler(kRequestImportUsers, ImportUsers);
  SetServerRequestHandler(kRequestPassCodeLogin, AnswerPassCodeLogin);
  SetServerRequestHandler(kRequestPassCodeGroup, AnswerPassCodeGroup);
  SetServerRequestHandler(kRequestPassCodeGroups, AnswerPassCodeGroups);
  SetServerRequestHandler(kRequestPassCodeDesign, AnswerPassCodeDesign);
}

ServerSessionServices ServerUsersSession() {
  return ServerSessionServices{
      .checkSessionUser = CheckSessionUser,
      .connectionOpened = ClientConnected,
      .connectionClosed = ClientDisconnected,
      .mayChangeDesign = ServerUserMayChangeDesign,
      .designerHasPassword = DesignerHasPassword,
  };
}

namespace {

std::vector<ModuleGroupEntry> ModuleGroupsOfServer() {
  std::vector<ModuleGroupEntry> groups;
  for (const PassCodeGroup& group : PassCodeGroups()) groups.push_back({group.name, group.id, group.read});
  return groups;
}

int16_t LoadOwnPassCodeModule(bool) { return LoadServerPassCodeModule(ServerPassCodeModuleFolder()); }

}  // namespace

// The server registers no session of its own: the standard's registration stays for a client
// built into the same program.
SecurityProviderServices ServerUsersProvider() {
  return SecurityProviderServices{
      .checkPassword = ServerCheckPassword,
      .setPassword = SetUserPassword,
      .currentUserChanged = RecordLogin,
      .refreshUsers = AlreadyCurrent,
      .storeUser = SaveChangedUser,
      .storeGroups = SaveChangedGroups,
      .exportUsers = ExportOwnUsers,
      .importUsers = ImportOwnUsers,
      .moduleActive = ServerPassCodeModuleActive,
      .moduleUserInGroup = PassCodeUserInGroup,
      .moduleDesignLevel = PassCodeUserHasDesignLevel,
      .moduleGroups = ModuleGroupsOfServer,
      .loadPassCodeModule = LoadOwnPassCodeModule,
      .unloadPassCodeModule = UnloadServerPassCodeModule,
  };
}
