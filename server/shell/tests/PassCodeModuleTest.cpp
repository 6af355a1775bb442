// The server's outside pass-code module: a real shared object of the tests, copied under the fixed
// name into a folder, is loaded for an open database, answers the logins, groups and design level
// through its entry, and binds the database, which then refuses to open without it. A library
// without the entry is no module; the folder the server looks in is its executable's, and nothing
// there is a module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/VSecurityManager.h"
#include "language/commands/UserCommandServices.h"
#include "server/shell/PassCodeModule.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "tests/TempFolder.h"

namespace {

class PassCodeModuleTest : public ShellServerFixture {
 protected:
  void TearDown() override {
    UnloadServerPassCodeModule();
    ShellServerFixture::TearDown();
  }
  // A folder holding the library under the module's fixed name.
  static void Place(const TempFolder& at, const std::string& library) {
    std::filesystem::copy_file(library, at / kServerPassCodeModuleName);
  }
  void OpenItems() {
    MakeItemsDatabase();
    ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  }
};

TEST_F(PassCodeModuleTest, TheModuleAnswersLoginsGroupsAndDesignLevelThroughItsEntry) {
  ASSERT_NO_FATAL_FAILURE(OpenItems());
  EXPECT_FALSE(ServerPassCodeModuleActive()) << "nothing beside the executable is a module";
  TempFolder modules;
  Place(modules, std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so");
  ASSERT_EQ(LoadServerPassCodeModule(modules.Path() + "/"), 0);
  ASSERT_TRUE(ServerPassCodeModuleActive());

  struct Case {
    std::string message;
    int16_t user, error;
  } const kLogins[] = {{"I am Ann", 3, 0}, {"hello", 0, 0}, {"I am Bob", 0, 1}};
  for (const Case& c : kLogins) {
    std::vector<uint8_t> answer;
    int16_t error = -1;
    ASSERT_TRUE(PassCodeAnswer(std::vector<uint8_t>(c.message.begin(), c.message.end()), &answer, &error));
    ASSERT_EQ(answer.size(), 9u) << c.message;
    EXPECT_EQ(int16_t(answer[0] | answer[1] << 8), c.user) << c.message << ": the answer's first word is the user";
    EXPECT_EQ(error, c.error) << c.message;
  }
  std::vector<uint8_t> none;
  int16_t error = 0;
  EXPECT_FALSE(PassCodeAnswer({}, &none, &error)) << "an empty message is no login";

  EXPECT_TRUE(PassCodeUserInGroup(3, 2));
  EXPECT_FALSE(PassCodeUserInGroup(3, 1));
  EXPECT_TRUE(PassCodeUserHasDesignLevel(3));
  EXPECT_FALSE(PassCodeUserHasDesignLevel(4));
  const std::vector<PassCodeGroup> groups = PassCodeGroups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "Readers");
  EXPECT_EQ(groups[1].name, "Writers");
  EXPECT_EQ(groups[1].id, 2);

  UnloadServerPassCodeModule();
  EXPECT_FALSE(ServerPassCodeModuleActive());
  EXPECT_FALSE(PassCodeUserInGroup(3, 2)) << "no answers without the module";
}

TEST_F(PassCodeModuleTest, ADatabaseBoundToTheModuleRefusesToOpenWithoutIt) {
  ASSERT_NO_FATAL_FAILURE(OpenItems());
  TempFolder modules, empty, unbound;
  Place(modules, std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so");
  Place(unbound, Q9_TEST_PLUGIN_UNBOUND);
  ASSERT_EQ(LoadServerPassCodeModule(modules.Path() + "/"), 0);
  struct Case {
    const char* what;
    const TempFolder& folder;
    int16_t expected;
    bool active;
  } const kCases[] = {
      {"the module it is bound to", modules, 0, true},
      {"no module", empty, kPassCodeModuleMissing, false},
      {"a library without the entry", unbound, kPassCodeModuleMissing, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LoadServerPassCodeModule(c.folder.Path() + "/"), c.expected) << c.what;
    EXPECT_EQ(ServerPassCodeModuleActive(), c.active) << c.what;
  }
  UnloadServerPassCodeModule();
  Close();
  EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), kPassCodeModuleMissing)
      << "opened by a server with no module beside it, the bound database stays closed";
}

// The server's own membership questions (its methods', its design check's) go to the module for
// the users it names, though the structure lists none of them.
TEST_F(PassCodeModuleTest, WhileTheModuleIsActiveItAnswersTheServersMembershipQuestions) {
  ASSERT_NO_FATAL_FAILURE(OpenItems());
  EXPECT_EQ(VSecurityManager::FindUserToken(4, nullptr, false), nullptr) << "no user 4 in the structure";
  TempFolder modules;
  Place(modules, std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so");
  ASSERT_EQ(LoadServerPassCodeModule(modules.Path() + "/"), 0);
  struct Case {
    int16_t user;
    int32_t group;
    bool member;
  } const kCases[] = {{4, 0, true}, {4, 1, true}, {4, 2, false}, {3, 1, true}, {3, 2, true}};
  for (const Case& c : kCases) {
    const VSecurityToken* token = VSecurityManager::FindUserToken(c.user, nullptr, false);
    ASSERT_NE(token, nullptr) << c.user << ": the module's user is valid";
    EXPECT_EQ(VSecurityManager::IsUserInGroup(c.group, token), c.member) << c.user << " in " << c.group;
  }
  VSecurityManager::ReleaseTokens();
}

// The group commands, the group pop-ups and the deletion question follow the module while it
// serves the groups: its groups in its order, its users never deleted.
TEST_F(PassCodeModuleTest, WhileTheModuleIsActiveTheGroupListsAndMenusAreItsOwn) {
  ASSERT_NO_FATAL_FAILURE(OpenItems());
  const UserCommandServices& commands = Installed<UserCommandServices>();
  EXPECT_TRUE(commands.isUserDeleted(4)) << "no user 4 in the structure";
  EXPECT_FALSE(commands.isUserDeleted(1));
  TempFolder modules;
  Place(modules, std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so");
  ASSERT_EQ(LoadServerPassCodeModule(modules.Path() + "/"), 0);
  for (int16_t user : {int16_t(1), int16_t(4), int16_t(-40)})
    EXPECT_FALSE(commands.isUserDeleted(user)) << user << ": the module's users are never deleted";

  setenv("Q9_TEST_PASSCODE_GROUPS", "3", 1);
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  commands.listGroups(&names, &numbers);
  EXPECT_EQ(names, (std::vector<std::string>{"Readers", "Writers"})) << "the group the module cannot give is left out";
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2}));
  unsetenv("Q9_TEST_PASSCODE_GROUPS");

  struct Case {
    int16_t item;
    int32_t group;
  } const kItems[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {40, 0}};
  for (const Case& c : kItems) EXPECT_EQ(GroupNumberFromMenuItem(c.item), c.group) << "item " << c.item;
  const Case kGroups[] = {{1, 0}, {2, 1}, {3, 2}, {1, 7}, {1, -1}};
  for (const Case& c : kGroups) EXPECT_EQ(MenuItemFromGroupNumber(c.group), c.item) << "group " << c.group;
}

// Opening a database the module serves logs the server's own process in as the user the module
// names for it; no user, or an error, leaves the process as it was and the database open.
TEST_F(PassCodeModuleTest, TheOpeningRunsTheServersProcessForTheUserTheModuleNames) {
  ASSERT_NO_FATAL_FAILURE(OpenItems());
  TempFolder modules;
  Place(modules, std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so");
  ASSERT_EQ(LoadServerPassCodeModule(modules.Path() + "/"), 0);
  UnloadServerPassCodeModule();
  Close();
  UseServerPassCodeModuleFolder(modules.Path() + "/");
  struct Case {
    const char* named;
    int16_t user;
  } const kCases[] = {{"4", 4}, {nullptr, 1}, {"fail", 1}};
  for (const Case& c : kCases) {
    VSecurityManager::ReleaseTokens();
    VSecurityManager::SetProcessToken(1, nullptr);
    if (c.named) setenv("Q9_TEST_PASSCODE_SERVER_USER", c.named, 1);
    const int16_t opened = OpenDatabase(SpecOf("Base.Q9B"));
    unsetenv("Q9_TEST_PASSCODE_SERVER_USER");
    ASSERT_EQ(opened, 0) << (c.named ? c.named : "none");
    EXPECT_EQ(VSecurityManager::GetCurrentUserID(), c.user) << (c.named ? c.named : "none");
    Close();
  }
  UseServerPassCodeModuleFolder("");
  VSecurityManager::ReleaseTokens();
}

TEST_F(PassCodeModuleTest, AModuleOfTheMostGroupsListsEachOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenItems());
  TempFolder modules;
  Place(modules, std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so");
  ASSERT_EQ(LoadServerPassCodeModule(modules.Path() + "/"), 0);
  setenv("Q9_TEST_PASSCODE_GROUPS", "32767", 1);
  const std::vector<PassCodeGroup> groups = PassCodeGroups();
  unsetenv("Q9_TEST_PASSCODE_GROUPS");
  ASSERT_EQ(groups.size(), 32767u);
  EXPECT_EQ(groups[1].name, "Writers");
  EXPECT_EQ(groups[2].name, "") << "a group the module cannot read is listed empty";
  EXPECT_EQ(groups[2].id, 0);
}

TEST_F(PassCodeModuleTest, AnUnboundDatabaseIgnoresALibraryWithoutTheEntry) {
  ASSERT_NO_FATAL_FAILURE(OpenItems());
  TempFolder unbound;
  Place(unbound, Q9_TEST_PLUGIN_UNBOUND);
  EXPECT_EQ(LoadServerPassCodeModule(unbound.Path() + "/"), 0);
  EXPECT_FALSE(ServerPassCodeModuleActive());
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(ServerPassCodeModuleFolder(), program) << "looked for beside the executable only";
}

}  // namespace
