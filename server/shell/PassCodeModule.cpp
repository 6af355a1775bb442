#include "server/shell/PassCodeModule.h"

#include "server/shell/ServerShellState.h"
#include "app/shell/PassCodeLibrary.h"
#include "app/shell/VSecurityManager.h"
#include "platform/porting/TbMemory.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerLog.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr int16_t kDone = 0;
constexpr int16_t kNoUser = -1;
constexpr int32_t kMostGroups = 32767;

PassCodeState& State() { return TheServerShellState().passCode; }

int16_t Call(PassCodeBlock& block) {
  return State().module.entry ? State().module.entry(&block) : kPassCodeModuleMissing;
}

void BindStructure(int16_t id) {
  if (!WriteNewPseudoResource(&id, 2, kPassCodeBindingType, kPassCodeBindingId, 0)) return;
  if (gDatabase.structureRef > 0) UpdatePseudoResFile(gDatabase.structureRef);
}

}  // namespace

std::string ServerPassCodeModuleFolder() { return PassCodeModuleFolder(State().folder); }

int16_t LoadServerPassCodeModule(const std::string& folder) {
  UnloadServerPassCodeModule();
  const int16_t required = StructurePassCodeModule();
  const std::string path = folder + kServerPassCodeModuleName;
  std::string why;
  if (folder.empty() || !BindPassCodeLibrary(path, &State().module, &why)) {
    if (!why.empty()) LogServerLine("the pass-code module " + path + " " + why);
    return required != 0 ? kPassCodeModuleMissing : 0;
  }
  PassCodeBlock open;
  open.operation = kPassCodeOpen;
  const int16_t error = Call(open);
  if (error != kDone || (required != 0 && open.moduleId != required)) {
    UnloadServerPassCodeModule();
    return required != 0 ? kPassCodeModuleMissing : 0;
  }
  State().moduleId = open.moduleId;
  State().open = true;
  if (required == 0) BindStructure(open.moduleId);
  LogServerLine("the pass-code module " + std::to_string(open.moduleId) + " serves the logins");
  return 0;
}

void UnloadServerPassCodeModule() {
  PassCodeState& state = State();
  if (!state.module.library) return;
  if (state.open) {
    PassCodeBlock close;
    close.operation = kPassCodeClose;
    Call(close);
  }
  FreeLibrary(state.module.library);
  state = PassCodeState{.folder = state.folder};
}

bool ServerPassCodeModuleActive() { return State().open; }

int16_t LoginServerProcessWithModule() {
  if (!ServerPassCodeModuleActive()) return 0;
  PassCodeBlock block;
  block.operation = kPassCodeServerProcessUser;
  block.a = kNoUser;
  const int16_t error = Call(block);
  if (error != kDone || block.a == kNoUser) return error;
  if (VSecurityToken* token = VSecurityManager::FindUserToken(block.a, nullptr, false))
    VSecurityManager::SetCurrentUser(token, true, true);
  return kDone;
}

void UseServerPassCodeModuleFolder(const std::string& folder) { State().folder = folder; }

bool PassCodeAnswer(const std::vector<uint8_t>& message, std::vector<uint8_t>* answer, int16_t* error) {
  answer->clear();
  if (!ServerPassCodeModuleActive() || message.empty() || message.size() > size_t(INT16_MAX)) return false;
  std::vector<uint8_t> sent = message;  // the module is handed a copy it may not keep
  PassCodeBlock block;
  block.operation = kPassCodeAnswerMessage;
  block.a = int16_t(sent.size());
  block.messageA = sent.data();
  *error = Call(block);
  if (block.messageB && block.b > 0) {
    const auto* from = static_cast<const uint8_t*>(block.messageB);
    answer->assign(from, from + block.b);
  }
  PassCodeBlock release;
  release.operation = kPassCodeReleaseAnswer;
  release.b = block.b;
  release.messageB = block.messageB;
  Call(release);
  return true;
}

bool PassCodeUserInGroup(int16_t user, int16_t group) {
  if (!ServerPassCodeModuleActive()) return false;
  PassCodeBlock block;
  block.operation = kPassCodeUserInGroup;
  block.a = user;
  block.b = group;
  return Call(block) == kDone;
}

// The connected user is the requesting process's session user; outside a request, the manager's.
bool IsConnectedUserInGroupByModule(int16_t group) {
  const ServerProcessRecord* p = CurrentServerProcess();
  return PassCodeUserInGroup(p ? p->user : VSecurityManager::GetCurrentUserID(), group);
}

bool PassCodeUserHasDesignLevel(int16_t user) {
  if (!ServerPassCodeModuleActive() || user == kNoUser) return false;
  PassCodeBlock block;
  block.operation = kPassCodeDesignLevel;
  block.a = user;
  return Call(block) == kDone;
}

std::vector<PassCodeGroup> PassCodeGroups() {
  std::vector<PassCodeGroup> groups;
  if (!ServerPassCodeModuleActive()) return groups;
  PassCodeBlock count;
  count.operation = kPassCodeGroupCount;
  if (Call(count) != kDone || count.a <= 0) return groups;
  const int32_t n = count.a < kMostGroups ? count.a : kMostGroups;
  for (int32_t i = 1; i <= n; ++i) {
    // A group that fails is listed with an empty name and identifier 0.
    uint8_t name[kPassCodeGroupNameBytes] = {};
    int16_t id = 0;
    PassCodeBlock block;
    block.operation = kPassCodeGroupAt;
    block.a = int16_t(i);
    block.messageA = name;
    block.messageB = &id;
    PassCodeGroup group;
    if (Call(block) == kDone) {
      const uint8_t length = name[0] < kPassCodeGroupNameBytes ? name[0] : uint8_t(kPassCodeGroupNameBytes - 1);
      group.name.assign(reinterpret_cast<const char*>(name + 1), length);
      group.id = id;
      group.read = true;
    }
    groups.push_back(group);
  }
  return groups;
}
