#include "app/shell/ClientUsers.h"

#include <cstdio>
#include <string>

#include "app/connection/ConnectionState.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/WireOrder.h"
#include "app/shell/AppShellState.h"
#include "app/shell/SplashWindow.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "app/shell/ClientPassCodeModule.h"
#include "app/shell/PasswordDialogs.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "language/core/LanguageTask.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr uint32_t kRefreshTicks = 36001;
constexpr TbTypeCode kDefaultUserType = TbFourCC("dusr");

constexpr int16_t kLoginCancelled = -128;
constexpr int16_t kFirstLoginProcess = 1;
constexpr int16_t kFirstUserMenuBar = 1;



ClientUsersState& State() { return CurrentAppShellState().clientUsers; }


constexpr uint32_t kLoginProcessSlice = 4;
constexpr uint32_t kLoginProcessStack = 512 * 1024;

LoginDialogRun*& CurrentLoginRun() { return CurrentAppShellState().loginRun; }

void RunLoginProcess() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  LoginDialogRun& run = *CurrentLoginRun();
  run.token = RunPasswordDialog(run.name, run.nameEnterable, run.listForm);
  run.finished = true;
}

// The password forms take their events as a language process; the opening of a client is none, so
// the dialog runs in a process of its own while the opening drives the scheduler. A quit asked
// meanwhile cancels it. Without anyone at a screen to answer, nobody is asked.
VSecurityToken* AskForLogin(const std::string* name, bool nameEnterable, bool listForm) {
  if (!AlertsAllowed()) return nullptr;
  CloseSplash();  // the splash lies in front of everything, the login form too
  if (InsideProcess()) return RunPasswordDialog(name, nameEnterable, listForm);
  LoginDialogRun run{name, nameEnterable, listForm};
  CurrentLoginRun() = &run;
  static const unsigned char kName[] = "\x05" "Login";
  const int16_t process = NewLanguageProcess(RunLoginProcess, kLoginProcessSlice, kLoginProcessStack, kName);
  while (process > 0 && !run.finished && ProcessIsAlive(process)) {
    if (ApplicationQuitRequested()) {
      if (TaskUserBasic* record = TaskUserListAt(process)) record->fAbortRequested = 1;
      if (DialogContext* dialog = OpenPasswordDialog()) EndDialogFromCode(dialog, true);
    }
    RunSchedulerPass(true);
  }
  CurrentLoginRun() = nullptr;
  return run.finished ? run.token : nullptr;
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

int16_t LoginCurrentUser(bool allowDefaultUser) {
  if (ClientPassCodeModuleActive()) return LoginWithPassCodeModule();
  if (!LoadUsersAndGroups()) return kSessionRefused;
  UsersAndGroups& lists = CurrentUsersAndGroups();
  EnsureDefaultUsers(lists);
  std::string name;
  bool enterable = true;
  bool listForm = ReadLoginOptions().listForm;
  VSecurityToken* token = nullptr;
  if (PresetLogin& preset = State().preset; preset.pending) {
    preset.pending = false;
    const int16_t user = FindUserIDByName(lists, preset.user);
    if (user != -1) token = VSecurityManager::FindUserToken(user, &preset.password, true);
    if (!token) {
      name = preset.user;
      listForm = false;
    }
    preset = PresetLogin{};
  } else {
    const int32_t defaultUser = allowDefaultUser ? ReadResourceLong(kDefaultUserType, -1, 0) : 0;
    if (!VSystem::IsShiftKeyDown() && defaultUser != 0) {
      const std::string empty;
      token = VSecurityManager::FindUserToken(int16_t(defaultUser), &empty, true);
      if (!token) {
        const UserRecord* record = GetUserRecord(lists, int16_t(defaultUser));
        if (!record || record->Deleted()) return 0;
        name = record->Name();
        enterable = false;
        listForm = false;
      }
    }
  }
  if (!token) {
    token = AskForLogin(name.empty() ? nullptr : &name, enterable, listForm);
    if (!token) return kLoginCancelled;
  }
  return MadeCurrent(token);
}

void SetPresetLogin(const std::string& user, const std::string& scrambledPassword) {
  State().preset = PresetLogin{true, user.substr(0, 80), scrambledPassword.substr(0, 80)};
}

int16_t ClientLogin(const ServerChoice& choice) {
  if (const int16_t error = VSecurityManager::InitSecurity(false); error != 0) return error;
  if (ClientPassCodeModuleActive()) {
    // The module alone says who the session's user is.
    const int16_t error = LoginCurrentUser(true);
    if (error != 0 || !VSecurityManager::GetProcessToken(kFirstLoginProcess)) return kSessionRefused;
    return 0;
  }
  if (!AskServerFlag72()) {
    LoadUsersAndGroups();
    EnsureDefaultUsers(CurrentUsersAndGroups());
    const int16_t preset = choice.user.empty() ? int16_t(-1) : FindUserIDByName(CurrentUsersAndGroups(), choice.user);
    VSecurityToken* token = VSecurityManager::FindUserToken(preset > 0 || preset <= -11 ? preset : kDesignerUser,
                                                            nullptr, false);
    return MadeCurrent(token);
  }
  if (!choice.user.empty()) SetPresetLogin(choice.user, choice.password);
  const int16_t error = LoginCurrentUser(true);
  State().preset = PresetLogin{};
  // The opening goes on only with a user for the first process.
  if (error != 0 || !VSecurityManager::GetProcessToken(kFirstLoginProcess)) return kSessionRefused;
  return 0;
}

int16_t ClientLoginAndMenus(const ServerChoice& choice) {
  FreeUserMenuTables();
  const int16_t error = ClientLogin(choice);
  // The structure assigns no bar to a user of its own: every user's bar is its first one.
  if (error == 0 && choice.openMode == kOpenApplication) InstallUserMenuBar(kFirstUserMenuBar, false);
  return error;
}

void ClientLogout() { VSecurityManager::Shutdown(); }

void UserMenusFollowUser(int16_t) {
  if (ProcessUserMenuBar() != 0) InstallUserMenuBar(ProcessUserMenuBar(), false);
}
