#include "language/commands/UserCommandServices.h"

namespace {

void NoRefresh(bool) {}
void NoNames(std::vector<std::string>* names, std::vector<int32_t>* numbers) {
  names->clear();
  numbers->clear();
}
bool NoUser(int16_t, UserCommandUser*) { return false; }
bool NoGroup(int16_t, UserCommandGroup*) { return false; }
int16_t RefuseUser(int16_t, const UserCommandUser&, const std::string*, bool, const std::vector<int32_t>*, int16_t*) {
  return kUsersChangeRefused;
}
int16_t RefuseGroup(int16_t, const std::string&, int32_t, const std::vector<int32_t>*, int16_t*) {
  return kUsersChangeRefused;
}
int16_t RefuseDeletion(int16_t) { return kUsersChangeRefused; }
std::string NoName() { return {}; }
void NoPassword(const std::string&) {}
bool Inactive() { return false; }
int16_t NoLogin(const std::string*, int16_t, const std::string&) { return kUsersLoginRefused; }
int16_t NoDialog() { return kUsersLoginRefused; }
bool NoPasswordMatches(int16_t, const std::string&) { return false; }
bool NoMembership(const std::string*, int16_t, const std::string*, int32_t) { return false; }
int16_t NoExport(std::vector<uint8_t>*) { return kUsersNoDesignAccess; }
int16_t NoImport(const std::vector<uint8_t>&) { return kUsersNoDesignAccess; }
bool EveryUserDeleted(int16_t) { return true; }
bool NoPluginAccessChange(int32_t, const std::string&) { return false; }
bool NoPluginAccess(int32_t, std::string* group) {
  group->clear();
  return false;
}
int16_t TheDesigner() { return 1; }

}  // namespace

template <>
const UserCommandServices ServiceHook<UserCommandServices>::kStandard = {
    .refresh = NoRefresh,
    .listUsers = NoNames,
    .listGroups = NoNames,
    .getUser = NoUser,
    .getGroup = NoGroup,
    .setUser = RefuseUser,
    .setGroup = RefuseGroup,
    .deleteUser = RefuseDeletion,
    .currentUserName = NoName,
    .changeCurrentUserPassword = NoPassword,
    .userSystemActive = Inactive,
    .changeCurrentUser = NoLogin,
    .loginDialog = NoDialog,
    .validatePassword = NoPasswordMatches,
    .userInGroup = NoMembership,
    .mayTransferUsers = Inactive,
    .exportUsers = NoExport,
    .importUsers = NoImport,
    .isUserDeleted = EveryUserDeleted,
    .setPluginAccessGroup = NoPluginAccessChange,
    .getPluginAccessGroup = NoPluginAccess,
    .currentUser = TheDesigner,
    .usersFromModule = Inactive,
};
