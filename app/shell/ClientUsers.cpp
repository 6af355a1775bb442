#include "app/shell/ClientUsers.h"

#include <cstdio>
#include <string>

#include "app/connection/ConnectionState.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/WireOrder.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"

namespace {

constexpr uint32_t kRefreshTicks = 36001;
constexpr TbTypeCode kDefaultUserType = TbFourCC("dusr");

struct ClientUsersState {
  uint32_t lastCheck = 0;
  bool checked = false;
};

ClientUsersState& State() {
  static ClientUsersState state;
  return state;
}

bool DesignerHasPassword() {
  TbHandle flag = ClientSendServerRequest(kRequestDesignerPassword, nullptr, 0, 0, 0);
  if (!flag) return false;
  TbDisposeHandle(flag);
  return true;
}

int16_t MadeCurrent(VSecurityToken* token) {
  return VSecurityManager::SetCurrentUser(token, true, false) ? 0 : int16_t(kSessionRefused);
}

}  // namespace

bool LoadUsersAndGroups() {
  const int16_t kind = 2;
  TbHandle reply = ClientSendServerRequest(kRequestUsersAndGroups, &kind, 2, kTemplateWord, 0);
  if (!reply) return false;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(*reply);
  const size_t size = size_t(TbGetHandleSize(reply));
  const ServerConnection* connection = CurrentServerConnection();
  const bool reversed = connection && connection->reversed;
  UsersAndGroups read;
  size_t used = 0, more = 0;
  bool whole = size >= 4;
  if (whole) {
    read.stamp = uint32_t(ReadWire<int32_t>(data, reversed));
    whole = ReadUsersAndGroupsStream(data + 4, size - 4, reversed, &used, read.designer) &&
            ReadUsersAndGroupsStream(data + 4 + used, size - 4 - used, reversed, &more, read.administrator);
  }
  TbDisposeHandle(reply);
  if (!whole) return false;
  CurrentUsersAndGroups() = std::move(read);
  State().lastCheck = TbTickCount();
  State().checked = true;
  return true;
}

void RefreshUsersAndGroups(bool force) {
  ClientUsersState& state = State();
  if (!force && state.checked && TbTickCount() - state.lastCheck < kRefreshTicks) return;
  state.lastCheck = TbTickCount();
  state.checked = true;
  TbHandle reply = ClientSendServerRequest(kRequestUsersStamp, nullptr, 0, 0, 0);
  uint32_t stamp = 0;
  const ServerConnection* connection = CurrentServerConnection();
  if (reply && TbGetHandleSize(reply) >= 4) stamp = uint32_t(ReadWire<int32_t>(*reply, connection && connection->reversed));
  if (reply) TbDisposeHandle(reply);
  if (stamp != CurrentUsersAndGroups().stamp && LoadUsersAndGroups()) EnsureDefaultUsers(CurrentUsersAndGroups());
}

int16_t LoginCurrentUser(const ServerChoice& choice, bool allowDefaultUser) {
  if (!LoadUsersAndGroups()) return kSessionRefused;
  UsersAndGroups& lists = CurrentUsersAndGroups();
  EnsureDefaultUsers(lists);
  if (!choice.user.empty()) {
    const int16_t user = FindUserIDByName(lists, choice.user);
    if (user != -1) {
      if (VSecurityToken* token = VSecurityManager::FindUserToken(user, &choice.password, true)) return MadeCurrent(token);
    }
  }
  const int32_t defaultUser = allowDefaultUser ? ReadResourceLong(kDefaultUserType, -1, 0) : 0;
  if (defaultUser != 0) {
    const std::string empty;
    if (VSecurityToken* token = VSecurityManager::FindUserToken(int16_t(defaultUser), &empty, true))
      return MadeCurrent(token);
  }
  // The password dialog is a form of the design resources; without it there is nobody to ask.
  return kSessionRefused;
}

int16_t ClientLogin(const ServerChoice& choice) {
  if (!DesignerHasPassword()) {
    LoadUsersAndGroups();
    EnsureDefaultUsers(CurrentUsersAndGroups());
    const int16_t preset = choice.user.empty() ? int16_t(-1) : FindUserIDByName(CurrentUsersAndGroups(), choice.user);
    VSecurityToken* token = VSecurityManager::FindUserToken(preset > 0 || preset <= -11 ? preset : kDesignerUser,
                                                            nullptr, false);
    return MadeCurrent(token);
  }
  return LoginCurrentUser(choice, true);
}
