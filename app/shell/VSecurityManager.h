// VSecurityManager: whose user a process runs for and which groups that user belongs to. A process
// holds a security token (its user and the user's groups); the questions take the running
// process's token, or the first process's when no process runs, and without a token they give the
// permissive answer: member of every group, user 1. Group 0 holds everybody.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/VObject.h"

class VSecurityToken : public VObject {
 public:
  VSecurityToken(int16_t user, std::vector<int16_t> groups) : fUser(user), fGroups(std::move(groups)) {}
  int16_t GetUserID() const { return fUser; }
  bool IsInGroup(int16_t group) const;

 private:
  int16_t fUser;
  std::vector<int16_t> fGroups;
};

class VSecurityManager {
 public:
  static bool IsUserInGroup(int16_t group, const VSecurityToken* token);
  static int16_t GetCurrentUserID();
  // The process runs for the token's user (null: for nobody in particular); the caller keeps the
  // token until it is replaced or the process ends.
  static void SetProcessToken(int16_t process, const VSecurityToken* token);
  static const VSecurityToken* GetProcessToken(int16_t process);
};
