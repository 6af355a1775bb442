#include "app/shell/VSecurityManager.h"

#include <algorithm>
#include <map>

#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int16_t kEverybody = 0;
constexpr int16_t kFirstProcess = 1;
constexpr int16_t kDefaultUser = 1;

// Each token with the serial of the process it was given to, so that a later process of the same
// number does not inherit it.
struct ProcessToken {
  int32_t serial;
  const VSecurityToken* token;
};

std::map<int16_t, ProcessToken>& Tokens() {
  static std::map<int16_t, ProcessToken> tokens;
  return tokens;
}

const VSecurityToken* CurrentToken() {
  const int16_t running = CurrentProcessNumber();
  return VSecurityManager::GetProcessToken(running != 0 ? running : kFirstProcess);
}

}  // namespace

bool VSecurityToken::IsInGroup(int16_t group) const {
  return group == kEverybody || std::find(fGroups.begin(), fGroups.end(), group) != fGroups.end();
}

bool VSecurityManager::IsUserInGroup(int16_t group, const VSecurityToken* token) {
  if (!token) token = CurrentToken();
  return !token || token->IsInGroup(group);
}

int16_t VSecurityManager::GetCurrentUserID() {
  const VSecurityToken* token = CurrentToken();
  return token ? token->GetUserID() : kDefaultUser;
}

void VSecurityManager::SetProcessToken(int16_t process, const VSecurityToken* token) {
  const ProcessEntry* entry = ProcessTableEntry(process);
  if (token && entry) Tokens()[process] = ProcessToken{entry->serial, token};
  else Tokens().erase(process);
}

const VSecurityToken* VSecurityManager::GetProcessToken(int16_t process) {
  const ProcessEntry* entry = ProcessTableEntry(process);
  const auto it = Tokens().find(process);
  if (!entry || it == Tokens().end() || it->second.serial != entry->serial) return nullptr;
  return it->second.token;
}
