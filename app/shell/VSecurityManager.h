// VSecurityManager: whose user a process runs for and which groups that user belongs to. A process
// holds a security token (its user and the user's memberships, computed from the users and groups
// once per stamp); the questions take the running process's token, or the first process's when no
// process runs, and without a token they give the permissive answer: member of every group, user 1.
// Group 0 holds everybody. Tokens are made once per user and kept until the database closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/UsersAndGroups.h"
#include "toolbox/values/VObject.h"

class VSecurityToken : public VObject {
 public:
  explicit VSecurityToken(int16_t user);
  int16_t GetUserID() const { return fUser; }
  bool IsDesigner() const { return fUser == 0 || fUser == kDesignerUser; }
  bool IsDesignerOrAdministrator() const { return IsDesigner() || fUser == kAdministratorUser; }
  int32_t GetDefaultOwner() const;
  // The password as typed or scrambled; a null password is no check.
  bool CheckPassword(const std::string* password, bool scrambled);
  bool SetPassword(const std::string& password);
  // Recomputes the memberships first when the users and groups changed since.
  bool IsInGroup(int32_t group) const;
  const std::string& VerifiedPassword() const { return fVerified; }

 private:
  int16_t fUser;
  mutable std::unique_ptr<VSecurityToken_Q9Info> fInfo;
  std::string fVerified;  // the scrambled password of the last successful check
};

class VSecurityManager {
 public:
  static bool IsUserInGroup(int32_t group, const VSecurityToken* token);
  static int16_t GetCurrentUserID();
  static bool IsCurrentUserDesigner();
  static bool IsCurrentUserTheDesigner();
  static int32_t GetCurrentUserDefaultOwner();
  // The user's token, its password checked when one is given; null for a wrong password or a user
  // that is not valid. The manager keeps the token.
  static VSecurityToken* FindUserToken(int16_t user, const std::string* password, bool scrambled);
  static VSecurityToken* FindUserTokenByName(const std::string& name, const std::string& password, bool scrambled);
  // The running process runs for the token's user (with `allProcesses`, the other user processes
  // too); unless `skipRegistration`, the server is told; false when it refuses.
  static bool SetCurrentUser(VSecurityToken* token, bool allProcesses, bool skipRegistration);
  static void LogOutCurrentProcess();
  static bool IsUserValid(int16_t user);
  // The process runs for the token's user (null: for nobody in particular).
  static void SetProcessToken(int16_t process, const VSecurityToken* token);
  static const VSecurityToken* GetProcessToken(int16_t process);
  static void ReleaseTokens();
};

// May the current user enter the design environment: the structure's design access group.
bool IsDesignAccessAllowed(int32_t designAccessGroup);
bool IsUserEnvironmentAllowed(int32_t userEnvironmentGroup);

// The user was deleted or names no user; a pass-code module's users never are.
bool IsUserDeleted(int16_t user);

// The group pop-up menus: item 1 no group, then the Designer's groups, then the Administrator's;
// while a pass-code module serves the groups, its groups in its order.
int32_t GroupNumberFromMenuItem(int16_t item);
int16_t MenuItemFromGroupNumber(int32_t group);
// The items of such a menu, the no group text first. A module group it could not give is left out
// (`keepUnread` false) or an empty text.
std::vector<std::string> GroupMenuNames(bool keepUnread);
