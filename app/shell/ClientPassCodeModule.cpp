#include "app/shell/ClientPassCodeModule.h"

#include <map>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/WireOrder.h"
#include "app/shell/AppShellState.h"
#include "app/shell/PassCodeLibrary.h"
#include "app/shell/VSecurityManager.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"

namespace {

constexpr int16_t kDone = 0;
constexpr int16_t kNoAnswer = -5;
constexpr uint32_t kAnswerLifeTicks = 360000;  // 100 minutes
constexpr int32_t kMostGroupNameCharacters = 80;
// A module and a server that keep asking each other would otherwise never end the login.
constexpr int kMostLoginRounds = 100;




ClientPassCodeState& State() { return CurrentAppShellState().passCode; }

int16_t Call(PassCodeBlock& block) {
  return State().module.entry ? State().module.entry(&block) : kClientPassCodeModuleMissing;
}

bool Young(uint32_t tick) {
  const uint32_t now = TbTickCount();
  const uint32_t age = now >= tick ? now - tick : tick - now;
  return age < kAnswerLifeTicks;
}

bool ServerReversed() {
  const ServerConnection* connection = CurrentServerConnection();
  return connection && connection->reversed;
}

void ForgetAnswers() {
  ClientPassCodeState& state = State();
  state.groupAnswers.clear();
  state.designKnown = false;
  state.groupsLoaded = false;
  state.groups.clear();
}

// A 16-bit question whose answer is the reply's status.
int16_t AskServer(int16_t code, int16_t value) {
  TbHandle reply = ClientSendServerRequest(code, &value, sizeof value, kTemplateWord, 0);
  const int16_t error = LastRequestError();
  if (reply) TbDisposeHandle(reply);
  return error;
}

// One round of the exchange: message A sent, the server's reply; false when it failed or is empty.
bool SendLoginMessage(const PassCodeBlock& block, std::vector<uint8_t>* reply) {
  reply->clear();
  if (block.a <= 0 || !block.messageA) return false;
  TbHandle answer = ClientSendServerRequest(kRequestPassCodeLogin, block.messageA, block.a, 0, 0);
  const int16_t error = LastRequestError();
  if (answer) {
    const auto* from = reinterpret_cast<const uint8_t*>(*answer);
    reply->assign(from, from + TbGetHandleSize(answer));
    TbDisposeHandle(answer);
  }
  return error == 0 && reply->size() >= 2;
}

void ReleaseMessage(const PassCodeBlock& block) {
  PassCodeBlock release;
  release.operation = kPassCodeReleaseMessage;
  release.a = block.a;
  release.messageA = block.messageA;
  Call(release);
}

}  // namespace

std::string ClientPassCodeModuleFolder() { return PassCodeModuleFolder(State().folder); }

void UsePassCodeModuleFolder(const std::string& folder) { State().folder = folder; }

int16_t LoadPassCodeModule(bool noUsers, const std::string& folder) {
  UnloadPassCodeModule();
  const int16_t required = noUsers ? int16_t(0) : StructurePassCodeModule();
  const int16_t missing = required != 0 ? kClientPassCodeModuleMissing : int16_t(0);
  std::string why;
  if (folder.empty() || !BindPassCodeLibrary(folder + kClientPassCodeModuleName, &State().module, &why)) return missing;
  PassCodeBlock open;
  open.operation = kPassCodeClientOpen;
  const int16_t error = Call(open);
  if (error != kDone || (required != 0 && open.moduleId != required)) {
    // The module is not used; the library goes without its closing, which it never opened.
    FreeLibrary(State().module.library);
    State().module = PassCodeLibrary{};
    return error != kDone ? error : kClientPassCodeModuleMissing;
  }
  State().active = true;
  return 0;
}

void UnloadPassCodeModule() {
  ClientPassCodeState& state = State();
  ForgetAnswers();
  if (!state.module.library) return;
  if (state.active) {
    PassCodeBlock close;
    close.operation = kPassCodeClientClose;
    Call(close);
  }
  FreeLibrary(state.module.library);
  state.module = PassCodeLibrary{};
  state.active = false;
}

bool ClientPassCodeModuleActive() { return State().active; }

int16_t LoginWithPassCodeModule() {
  if (!ClientPassCodeModuleActive()) return kClientPassCodeModuleMissing;
  PassCodeBlock block;
  block.operation = kPassCodeStartLogin;
  int16_t error = Call(block);
  if (error != kDone) return error;
  int16_t user = 0;
  std::vector<uint8_t> reply;
  for (int round = 0; round < kMostLoginRounds && SendLoginMessage(block, &reply); ++round) {
    user = ReadWire<int16_t>(reply.data(), ServerReversed());
    if (user != 0) break;
    ReleaseMessage(block);
    // The module is handed a copy of the answer it may not keep.
    std::vector<uint8_t> answer(reply.begin() + 2, reply.end());
    if (answer.size() > size_t(INT16_MAX)) answer.resize(INT16_MAX);
    PassCodeBlock next;
    next.operation = kPassCodeTakeAnswer;
    next.b = int16_t(answer.size());
    next.messageB = answer.empty() ? nullptr : answer.data();
    error = Call(next);
    next.b = 0;
    next.messageB = nullptr;
    block = next;
    if (error != kDone) break;
  }
  ReleaseMessage(block);
  if (error != kDone || user == 0) return error;
  ForgetAnswers();
  VSecurityToken* token = VSecurityManager::FindUserToken(user, nullptr, false);
  // The server recorded the user when it answered: nothing to register.
  if (token) VSecurityManager::SetCurrentUser(token, true, true);
  return 0;
}

bool CheckGroupOnServer(int16_t group) {
  ClientPassCodeState& state = State();
  const auto found = state.groupAnswers.find(group);
  if (found != state.groupAnswers.end() && Young(found->second.tick)) return found->second.code == 0;
  const PassPrivilegeInfo answer{group, AskServer(kRequestPassCodeGroup, group), TbTickCount()};
  state.groupAnswers[group] = answer;
  return answer.code == 0;
}

bool CheckDesignLevelOnServer(int16_t user) {
  ClientPassCodeState& state = State();
  if (state.designKnown && state.designUser == user && Young(state.designAnswer.tick))
    return state.designAnswer.code == 0;
  state.designAnswer = PassPrivilegeInfo{0, AskServer(kRequestPassCodeDesign, user), TbTickCount()};
  state.designUser = user;
  state.designKnown = true;
  return state.designAnswer.code == 0;
}

int32_t LoadServerGroupList() {
  ClientPassCodeState& state = State();
  if (state.groupsLoaded && Young(state.groupsTick)) return int32_t(state.groups.size());
  state.groupsLoaded = true;
  state.groups.clear();
  state.groupsTick = TbTickCount();
  TbHandle reply = ClientSendServerRequest(kRequestPassCodeGroups, nullptr, 0, 0, 0);
  const int16_t error = LastRequestError();
  std::vector<uint8_t> data;
  if (reply) {
    const auto* from = reinterpret_cast<const uint8_t*>(*reply);
    data.assign(from, from + TbGetHandleSize(reply));
    TbDisposeHandle(reply);
  }
  const bool reversed = ServerReversed();
  bool whole = error == 0 && data.size() >= 2;
  const int16_t count = whole ? ReadWire<int16_t>(data.data(), reversed) : int16_t(0);
  size_t at = 2;
  for (int16_t i = 0; whole && i < count; ++i) {
    // Each group a length-prefixed name and its identifier, bounded by what the reply holds.
    if (at >= data.size() || data[at] > data.size() - at - 1 || data.size() - at - 1 - data[at] < 2) {
      whole = false;
      break;
    }
    const size_t length = data[at];
    GroupInfo group;
    group.name.assign(reinterpret_cast<const char*>(data.data() + at + 1),
                      length < size_t(kMostGroupNameCharacters) ? length : size_t(kMostGroupNameCharacters));
    group.id = ReadWire<int16_t>(data.data() + at + 1 + length, reversed);
    state.groups.push_back(group);
    at += 1 + length + 2;
  }
  if (!whole || count < 0) {
    state.groups.clear();
    state.groupsLoaded = false;
    return 0;
  }
  return int32_t(state.groups.size());
}

int16_t GetServerGroupInfo(int32_t index, std::string* name, int16_t* id) {
  const ClientPassCodeState& state = State();
  name->clear();
  *id = 0;
  if (!state.groupsLoaded || index < 1 || size_t(index) > state.groups.size()) return kNoAnswer;
  *name = state.groups[size_t(index - 1)].name;
  *id = state.groups[size_t(index - 1)].id;
  return 0;
}
