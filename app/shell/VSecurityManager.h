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

// A logged-in user: the identifier and the memberships. The manager owns every token it made until
// the database closes; processes and callers hold plain pointers to them.
class VSecurityToken : public VObject {
 public:
  explicit VSecurityToken(int16_t user);
  int16_t GetUserID() const { return fUser; }
  virtual bool IsDesigner() const = 0;
  virtual bool IsDesignerOrAdministrator() const = 0;
  virtual int32_t GetDefaultOwner() const = 0;
  // The password as typed or scrambled; a null password is no check.
  virtual bool CheckPassword(const std::string* password, bool scrambled) = 0;
  virtual bool SetPassword(const std::string& password) = 0;
  // Recomputes the memberships first when the users and groups changed since.
  virtual bool IsInGroup(int32_t group) const;
  // The scrambled password of the last successful check (empty without one).
  virtual std::string GetVerifiedPassword() const { return {}; }

 protected:
  int16_t fUser;
  mutable std::unique_ptr<VSecurityToken_Q9Info> fInfo;
};

class VSecurityToken_Q9 final : public VSecurityToken {
 public:
  explicit VSecurityToken_Q9(int16_t user) : VSecurityToken(user) {}
  bool IsDesigner() const override { return fUser == 0 || fUser == kDesignerUser; }
  bool IsDesignerOrAdministrator() const override { return IsDesigner() || fUser == kAdministratorUser; }
  int32_t GetDefaultOwner() const override;
  bool CheckPassword(const std::string* password, bool scrambled) override;
  bool SetPassword(const std::string& password) override;
  std::string GetVerifiedPassword() const override { return fVerified; }

 private:
  std::string fVerified;
};

// Makes tokens and knows the user lists: on a client the server's copy, on the server its own.
class VSecurityProvider : public VObject {
 public:
  virtual bool IsPasswordSystemOff() const = 0;
  // The user's token, its password checked when one is given; null for a wrong password.
  virtual std::unique_ptr<VSecurityToken> CreateToken(int16_t user, const std::string* password, bool scrambled) = 0;
  // False with -1 when no live user has the name.
  virtual bool FindUserIDByName(const std::string& name, int16_t* user) const = 0;
  virtual bool HasLocalGroups() const = 0;
  virtual int16_t DeleteUser(int16_t user) = 0;
  virtual bool IsUserValid(int16_t user) const = 0;
  virtual void OnCurrentUserChanged(const VSecurityToken& token) = 0;
  virtual void OnLogOut() = 0;
};

class VSecurityProvider_Q9 final : public VSecurityProvider {
 public:
  // With `noUsers` the lists start empty; otherwise a client with a running process takes the
  // server's (the server reads its own from the structure).
  explicit VSecurityProvider_Q9(bool noUsers);
  bool IsPasswordSystemOff() const override;
  std::unique_ptr<VSecurityToken> CreateToken(int16_t user, const std::string* password, bool scrambled) override;
  bool FindUserIDByName(const std::string& name, int16_t* user) const override;
  bool HasLocalGroups() const override { return true; }
  // -9991 without the rights (the Administrator may not delete the Designer's users), -9937 while
  // another station edits the users, -9979 for an unknown user.
  int16_t DeleteUser(int16_t user) override;
  bool IsUserValid(int16_t user) const override;
  // A client's bar follows the new user; the server records the login.
  void OnCurrentUserChanged(const VSecurityToken& token) override;
  void OnLogOut() override {}
};

class VSecurityManager {
 public:
  static bool IsUserInGroup(int32_t group, const VSecurityToken* token);
  static int16_t GetCurrentUserID();
  static bool IsCurrentUserDesigner();
  static bool IsCurrentUserTheDesigner();
  static int32_t GetCurrentUserDefaultOwner();
  static bool FindUserIDByName(const std::string& name, int16_t* user);
  // The user's token, its password checked when one is given; null for a wrong password or a user
  // that is not valid. The manager keeps the token.
  static VSecurityToken* FindUserToken(int16_t user, const std::string* password, bool scrambled);
  static VSecurityToken* FindUserTokenByName(const std::string& name, const std::string& password, bool scrambled);
  // The token of the web server's default user, without a password check.
  static VSecurityToken* GetWebDefaultUserToken();
  // The running process runs for the token's user (with `allProcesses`, the other user processes
  // too); unless `skipRegistration`, the server is told; false when it refuses.
  static bool SetCurrentUser(VSecurityToken* token, bool allProcesses, bool skipRegistration);
  static void LogOutCurrentProcess();
  // Tells the server the session's user (request 196); true when accepted.
  static bool RegisterSessionUser(const VSecurityToken& token);
  static bool IsUserValid(int16_t user);
  // The provider's deletion; the user's token goes with it.
  static int16_t DeleteUser(int16_t user);
  // A database opens: its pass-code module is loaded and the provider made. 0 or -9936.
  static int16_t InitSecurity(bool noUsers);
  // The database closes: tokens, provider, lists and module released.
  static void Shutdown();
  static VSecurityProvider& GetProvider();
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
// The names of those pop-ups' items after the first, in their order.
void GroupMenuNames(std::vector<std::string>* names);

// Request 76: the user's stored record; false when the server gives none.
bool FetchUserRecord(int16_t user, UserRecord* record);
// Request 75: the record stored as `user` (-1 a new Designer's user, -2 a new Administrator's); 0 or
// the server's error.
int16_t StoreUserRecord(int16_t user, const UserRecord& record);
