#include "server/shell/PassCodeModule.h"

#include <cstring>
#include <filesystem>

#include "platform/host/HostLibraries.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbMemory.h"
#include "server/shell/CurrentDatabase.h"
#include "app/shell/PassCodeBlock.h"
#include "server/shell/ServerLog.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr TbTypeCode kModuleBindingType = TbFourCC("PWxx");
constexpr int16_t kModuleBindingId = 0;
constexpr int16_t kDone = 0;
constexpr int16_t kNoUser = -1;
constexpr int32_t kMostGroups = 32767;

struct PassCodeState {
  HMODULE library = nullptr;
  PassMainEntry entry = nullptr;
  bool open = false;  // the opening answered: the module is active
  int16_t moduleId = 0;
  std::string folder;  // where the module is looked for; empty: beside the executable
};

PassCodeState& State() {
  static PassCodeState state;
  return state;
}

int16_t Call(PassCodeBlock& block) {
  return State().entry ? State().entry(&block) : kPassCodeModuleMissing;
}

int16_t RequiredModule() {
  TbHandle binding = GetPseudoResource(kModuleBindingType, kModuleBindingId, false);
  if (!binding || !*binding || TbGetHandleSize(binding) < 2) return 0;
  int16_t id = 0;
  std::memcpy(&id, *binding, 2);
  return id;
}

void BindStructure(int16_t id) {
  if (!WriteNewPseudoResource(&id, 2, kModuleBindingType, kModuleBindingId, 0)) return;
  if (gDatabase.structureRef > 0) UpdatePseudoResFile(gDatabase.structureRef);
}

// The library and its entry, or nothing (an entry that is missing unloads the library).
bool Bind(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return false;
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) {
    LogServerLine("the pass-code module " + path + " cannot be loaded");
    return false;
  }
  auto entry = reinterpret_cast<PassMainEntry>(GetProcAddress(library, "PassMain"));
  if (!entry) {
    FreeLibrary(library);
    LogServerLine("the pass-code module " + path + " has no entry PassMain");
    return false;
  }
  State().library = library;
  State().entry = entry;
  return true;
}

}  // namespace

std::string ServerPassCodeModuleFolder() {
  if (!State().folder.empty()) return State().folder;
  const std::string program = HostGetProgramFile();
  if (program.empty()) return {};
  return std::filesystem::path(program).parent_path().string() + "/";
}

int16_t LoadServerPassCodeModule(const std::string& folder) {
  UnloadServerPassCodeModule();
  const int16_t required = RequiredModule();
  if (folder.empty() || !Bind(folder + kServerPassCodeModuleName)) return required != 0 ? kPassCodeModuleMissing : 0;
  PassCodeBlock open;
  open.operation = kPassCodeOpen;
  const int16_t error = State().entry(&open);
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
  if (!state.library) return;
  if (state.open) {
    PassCodeBlock close;
    close.operation = kPassCodeClose;
    Call(close);
  }
  FreeLibrary(state.library);
  state = PassCodeState{.folder = state.folder};
}

bool ServerPassCodeModuleActive() { return State().open; }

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
    }
    groups.push_back(group);
  }
  return groups;
}
