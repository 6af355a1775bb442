// What the toolkit's users and groups pages list for each user, over the server's own users and
// groups in a real structure: the Designer everything, another user what it owns, the Administrator
// also what the Designer does not own, and an alert for a user with nothing to see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/VSecurityManager.h"
#include "design/toolkit/VisibleUsersAndGroups.h"
#include "server/shell/tests/ServerUserCommandsFixture.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(ServerUserCommands, TheToolkitListsOnlyTheUsersAndGroupsTheCurrentUserMaySee) {
  Outcome setUp = RunLines(
      {"ann:=%SET USER PROPERTIES%(-1;\"Ann\";\"\";\"\";0;!0/0/0!)",
       "carl:=%SET USER PROPERTIES%(-1;\"Carl\";\"\";\"\";0;!0/0/0!)",
       "bob:=%SET USER PROPERTIES%(-2;\"Bob\";\"\";\"\";0;!0/0/0!)", "%DECLARE LONG ARRAY%(members;0)",
       "sales:=%SET GROUP PROPERTIES%(-1;\"Sales\";1;members)",
       "anns:=%SET GROUP PROPERTIES%(-1;\"Ann's\";ann;members)",
       "admins:=%SET GROUP PROPERTIES%(-2;\"Admins\";2;members)"},
      {"ann", "carl", "bob", "sales", "anns", "admins"});
  ASSERT_EQ(setUp.error, 0);
  ASSERT_EQ(setUp.values["ann"], "3");
  ASSERT_EQ(setUp.values["carl"], "4");
  ASSERT_EQ(setUp.values["bob"], "-11");
  ASSERT_EQ(VSecurityManager::InitSecurity(false), 0);
  struct Case {
    int16_t user;
    Names users, groups;
  };
  const Case kCases[] = {
      {1, {"Designer", "Administrator", "Ann", "Carl", "Bob"}, {"Sales", "Ann's", "Admins"}},
      {2, {"Bob"}, {"Ann's", "Admins"}},
      {3, {}, {"Ann's"}},
      {4, {}, {}},
      {-11, {}, {}},
  };
  const std::string empty;
  for (const Case& c : kCases) {
    VSecurityToken* token = VSecurityManager::FindUserToken(c.user, &empty, false);
    ASSERT_NE(token, nullptr) << c.user;
    ASSERT_TRUE(VSecurityManager::SetCurrentUser(token, true, true)) << c.user;
    testing::internal::CaptureStderr();
    const VisibleUsersAndGroups visible = ListVisibleUsersAndGroups(true);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(visible.userNames, c.users) << "user " << c.user;
    EXPECT_EQ(visible.groupNames, c.groups) << "user " << c.user;
    const bool alerted = told.find("There are no users or groups that you may edit.") != std::string::npos;
    EXPECT_EQ(alerted, c.users.empty() && c.groups.empty()) << "user " << c.user << ": " << told;
  }
}

}  // namespace
