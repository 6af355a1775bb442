// The users processes run for: a process's token answers the group questions and the user number
// for it, through the application services the shell installs; without a token every group admits
// the process.
#include <gtest/gtest.h>

#include "app/shell/ShellHooks.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/ApplicationServices.h"
#include "tests/LanguageProcess.h"

namespace {

// Gives processes a security token and checks that group and user questions are answered for the
// token's user, by direct calls and through the installed services alike. The lists asked are the
// shared current ones, which SetUp fills again before each test. A null token argument means the
// running process's own token; with none set, the user is 1 and group 6 admits the process.
GroupRecord Group(const char* name, std::vector<int16_t> members) {
  GroupRecord g;
  SetRecordName(g.name, sizeof g.name, name);
  g.members = std::move(members);
  return g;
}

UserRecord User(const char* name) {
  UserRecord u;
  SetRecordName(u.name, sizeof u.name, name);
  return u;
}

// Users 1-7 of the Designer's list; groups 1..9 where group 5 and group 9 hold user 7.
void SevenUsersInGroupsFiveAndNine() {
  UsersAndGroups& lists = CurrentUsersAndGroups();
  // What an earlier test left in the shared lists would shift the numbers of the users and groups
  // added below.
  lists = UsersAndGroups{};
  for (const char* name : {"Designer", "Administrator", "u3", "u4", "u5", "u6", "u7"}) lists.designer.users.push_back(User(name));
  for (int g = 1; g <= 9; ++g) lists.designer.groups.push_back(Group("g", {}));
  // Groups count from 1 and the vector from 0: index 4 is group 5, 8 is group 9, and 5 is group 6,
  // which holds only user 3.
  lists.designer.groups[4].members = {7};
  lists.designer.groups[8].members = {7};
  lists.designer.groups[5].members = {3};
  lists.stamp = 1;
}

class SecurityManager : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    InstallShellHooks();
    SevenUsersInGroupsFiveAndNine();
  }
};

TEST_F(SecurityManager, AProcessTokenAnswersForItsUserAndWithoutOneEveryGroupAdmits) {
  EXPECT_TRUE(VSecurityManager::IsUserInGroup(6, nullptr)) << "no process, no token";
  EXPECT_EQ(VSecurityManager::GetCurrentUserID(), 1);
  // Static, so the lambda can use it without a capture and it outlives the process given its
  // address.
  static const VSecurityToken_Q9 token(7);
  RunInProcess([](LanguageTask*) {
    const int16_t me = CurrentProcessNumber();
    EXPECT_TRUE(Installed<ApplicationServices>().isUserInGroup(6)) << "before the token";
    VSecurityManager::SetProcessToken(me, &token);
    const struct {
      int16_t group;
      bool member;
    } cases[] = {{0, true}, {5, true}, {9, true}, {6, false}, {-1, false}};
    for (const auto& c : cases) {
      EXPECT_EQ(VSecurityManager::IsUserInGroup(c.group, nullptr), c.member) << c.group;
      EXPECT_EQ(Installed<ApplicationServices>().isUserInGroup(c.group), c.member) << "the shell's hook: " << c.group;
    }
    EXPECT_EQ(VSecurityManager::GetCurrentUserID(), 7);
    EXPECT_EQ(Installed<ApplicationServices>().currentUserId(), 7);
    // User 3 is in group 6 and the process's user 7 is not, so a true can only come from the token
    // passed.
    const VSecurityToken_Q9 other(3);
    EXPECT_TRUE(VSecurityManager::IsUserInGroup(6, &other)) << "a token given is asked instead";
    VSecurityManager::SetProcessToken(me, nullptr);
    EXPECT_TRUE(VSecurityManager::IsUserInGroup(6, nullptr));
  });
}

TEST_F(SecurityManager, ALaterProcessOfTheSameNumberDoesNotInheritAToken) {
  static const VSecurityToken_Q9 token(7);
  static int16_t first = 0;
  RunInProcess([](LanguageTask*) {
    first = CurrentProcessNumber();
    VSecurityManager::SetProcessToken(first, &token);
    EXPECT_FALSE(VSecurityManager::IsUserInGroup(6, nullptr));
  });
  RunInProcess([](LanguageTask*) {
    // Without the same number this process would prove nothing about the first one's token.
    EXPECT_EQ(CurrentProcessNumber(), first) << "the number is taken again";
    EXPECT_TRUE(VSecurityManager::IsUserInGroup(6, nullptr));
    EXPECT_EQ(VSecurityManager::GetCurrentUserID(), 1);
  });
}

}  // namespace
