// The users-and-groups editor run by its command in a language process of the server program, over
// the server's own lists in a real structure file; the keys a user types are posted ahead and the
// lists are read back once the editor has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "language/commands/UserCommandServices.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/PathChooser.h"
#include "server/shell/tests/ServerUserCommandsFixture.h"
#include "tests/DialogScreen.h"
#include "toolbox/system/VSystem.h"

namespace {

class UsersPage : public ServerUserCommands {
 protected:
  void SetUp() override {
    ServerUserCommands::SetUp();
    StartDialogScreen(fSystem);
  }
  void TearDown() override {
    EndDialogScreen();
    ServerUserCommands::TearDown();
  }
  static void Post(const std::string& keys) {
    constexpr uint32_t kBackspaceCode = 0x33;
    for (char k : keys) TbPostEvent(kTbKeyDown, k == '\x08' ? (kBackspaceCode << 8) | 8u : uint8_t(k));
  }
  // Runs the lines as a method with the keys posted ahead, the scheduler routing them to the editor.
  // Keys after a '|' are posted once the next page shows: between two pages no window takes them.
  Outcome RunWithKeys(const std::vector<std::string>& lines, const std::string& keys,
                      const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "editor", assembled);
    std::vector<std::string> pages(1);
    for (char k : keys) {
      if (k == '|') pages.emplace_back();
      else pages.back() += k;
    }
    Post(pages[0]);
    VSecurityToken* token = runAs != 0 ? VSecurityManager::FindUserToken(runAs, &runAsPassword, false) : nullptr;
    if (runAs != 0) EXPECT_NE(token, nullptr) << "the password of user " << runAs;
    // The editor is the design environment's: the program plays the client while it runs, its lists
    // the server's own.
    SetProgramIsServer(false);
    Outcome outcome;
    const int16_t n = Spawn([&](LanguageTask*) {
      bool started = false;
      unsigned char name[32];
      CStringToPString("editor", name);
      RunMethodByName(name, &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
    });
    EXPECT_GT(n, 0);
    if (token) VSecurityManager::SetProcessToken(n, token);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A page, or a dialog it opens, shows as a window in front: another window, or one of another
    // title (each page names itself; the editor opens on the users page).
    size_t next = 1;
    std::pair<TbWindowPtr, std::string> shown{nullptr, "Users"};
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      TbWindowPtr front = TbGetWindowList();
      if (!front) continue;
      unsigned char title[256] = {0};
      TbGetWTitle(front, title);
      const std::pair<TbWindowPtr, std::string> showing{front, std::string(reinterpret_cast<const char*>(title + 1), title[0])};
      const bool other = showing.second != shown.second || (shown.first && showing.first != shown.first);
      if (other && next < pages.size()) Post(pages[next++]);
      shown = showing;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the editor did not close";
    SetProgramIsServer(true);
    return outcome;
  }

  VSystem fSystem;
  // The user the editor's process runs for, with that password; 0 for none (the Designer).
  int16_t runAs = 0;
  std::string runAsPassword;
};

int16_t UserNamed(const std::string& wanted) {
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  Installed<UserCommandServices>().listUsers(&names, &numbers);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == wanted) return int16_t(numbers[i]);
  return 0;
}

TEST_F(UsersPage, TheDesignerCreatesAUserWithAPasswordAndTheServersListsHoldIt) {
  // The focus starts in the users' list; Tab goes to the name, the password and New User, which Space
  // presses; Escape closes the editor.
  Outcome o = RunWithKeys({"%EDIT USERS AND GROUPS%", "opened:=OK"}, "\tBob\tpw one\t \x1B", {"opened"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["opened"], "1");
  const int16_t bob = UserNamed("Bob");
  ASSERT_NE(bob, 0) << "Bob is in the server's list";
  EXPECT_TRUE(Installed<UserCommandServices>().validatePassword(bob, "pw one"));
  EXPECT_FALSE(Installed<UserCommandServices>().validatePassword(bob, "pw"));
}

bool InGroup(const std::string& user, const std::string& group) {
  return Installed<UserCommandServices>().userInGroup(&user, 0, &group, 0);
}

// Down picks the next row of a list; the focus goes list, name, password, New User, Change, groups,
// Member, Not Member.
TEST_F(UsersPage, UsersAreRenamedGivenPasswordsAndMadeMembersAsTheKeysAsk) {
  const UserCommandServices& users = Installed<UserCommandServices>();
  int16_t sales = 0;
  ASSERT_EQ(users.setGroup(-1, "Sales", 1, nullptr, &sales), 0);
  // The name shows the picked user's, selected when Tab enters it: what is typed replaces it,
  // Backspace takes it away.
  struct Case {
    const char* what;
    const char* keys;
    std::function<void()> check;
  } cases[] = {
      {"Ann renamed, her password kept", "\x1F\x1F\x1F\tAnna\t\t\t \x1B",
       [&] {
         EXPECT_EQ(UserNamed("Ann"), 0);
         const int16_t anna = UserNamed("Anna");
         ASSERT_NE(anna, 0);
         EXPECT_TRUE(users.validatePassword(anna, "first")) << "no password typed";
       }},
      {"Ann given a new password", "\x1F\x1F\x1F\t\tsecond\t\t \x1B",
       [&] {
         const int16_t ann = UserNamed("Ann");
         ASSERT_NE(ann, 0);
         EXPECT_TRUE(users.validatePassword(ann, "second"));
         EXPECT_FALSE(users.validatePassword(ann, "first"));
       }},
      {"Ann made a member of Sales", "\x1F\x1F\x1F\t\t\t\t\t\x1F\t \x1B", [&] { EXPECT_TRUE(InGroup("Ann", "Sales")); }},
      {"Ann made a member of Sales and then not", "\x1F\x1F\x1F\t\t\t\t\t\x1F\t \t \x1B",
       [&] { EXPECT_FALSE(InGroup("Ann", "Sales")); }},
      {"a name already used refused", "\x1F\x1F\x1F\t\x08\x08\x08" "Administrator\t\t\t \x1B",
       [&] {
         EXPECT_NE(UserNamed("Ann"), 0) << "nothing changed";
         std::vector<std::string> names;
         std::vector<int32_t> numbers;
         users.listUsers(&names, &numbers);
         EXPECT_EQ(std::count(names.begin(), names.end(), "Administrator"), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    std::vector<int32_t> numbers;
    users.listUsers(&names, &numbers);
    for (int32_t n : numbers)
      if (n > 2 && !users.isUserDeleted(int16_t(n))) ASSERT_EQ(users.deleteUser(int16_t(n)), 0);
    UserCommandUser ann;
    ann.name = "Ann";
    const std::string first = "first";
    int16_t number = 0;
    ASSERT_EQ(users.setUser(-1, ann, &first, false, nullptr, &number), 0);
    Outcome o = RunWithKeys({"%EDIT USERS AND GROUPS%", "opened:=OK"}, c.keys, {"opened"});
    EXPECT_EQ(o.values["opened"], "1");
    c.check();
  }
}

}  // namespace

namespace {

// The groups page, reached with the page button of the users page; its focus goes list, name, New
// Group, Rename, members, Member, Not Member, Owner, Export, Import (both in use only for the
// Administrator), the status line, Close, Users, Groups.
class GroupsPage : public UsersPage {
 protected:
  void SetUp() override {
    UsersPage::SetUp();
    UserCommandUser ann;
    ann.name = "Ann";
    const std::string first = "first";
    int16_t number = 0;
    ASSERT_EQ(Installed<UserCommandServices>().setUser(-1, ann, &first, false, nullptr, &number), 0);
  }
  // From the users page's list (then name, password, New User, Change, groups, Member, Not Member,
  // the status line, Close, Users) to its Groups button, which Space presses.
  static constexpr const char* kToGroups = "\t\t\t\t\t\t\t\t\t\t\t |";
};

int16_t GroupNamed(const std::string& wanted) {
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  Installed<UserCommandServices>().listGroups(&names, &numbers);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == wanted) return int16_t(numbers[i]);
  return 0;
}

TEST_F(GroupsPage, AGroupIsCreatedRenamedGivenMembersAndAnOwnerAsTheKeysAsk) {
  const UserCommandServices& users = Installed<UserCommandServices>();
  // The members list shows the users (Designer, Administrator, Ann) and then the other groups.
  struct Case {
    const char* what;
    bool withSales;
    std::string keys;
    std::function<void()> check;
  } cases[] = {
      {"Sales created with Ann in it", false, "\tSales\t \t\t\x1F\x1F\x1F\t \x1B",
       [&] {
         const int16_t sales = GroupNamed("Sales");
         ASSERT_NE(sales, 0);
         EXPECT_TRUE(InGroup("Ann", "Sales"));
         UserCommandGroup group;
         ASSERT_TRUE(users.getGroup(sales, &group));
         EXPECT_EQ(group.owner, 1) << "the Designer made it";
       }},
      {"Sales renamed Staff", true, "\x1F\t\x08\x08\x08\x08\x08Staff\t\t \x1B",
       [&] {
         EXPECT_EQ(GroupNamed("Sales"), 0);
         EXPECT_NE(GroupNamed("Staff"), 0);
       }},
      {"Ann made the owner of Sales", true, "\x1F\t\t\t\t\x1F\x1F\x1F\t\t\t \x1B",
       [&] {
         UserCommandGroup group;
         ASSERT_TRUE(users.getGroup(GroupNamed("Sales"), &group));
         EXPECT_EQ(group.owner, UserNamed("Ann"));
       }},
      {"Ann put in Sales and taken out again", true, "\x1F\t\t\t\t\x1F\x1F\x1F\t \t \x1B",
       [&] { EXPECT_FALSE(InGroup("Ann", "Sales")); }},
      {"a name already used, whatever its case, refused", true, "\tsALES\t \x1B",
       [&] {
         std::vector<std::string> names;
         std::vector<int32_t> numbers;
         users.listGroups(&names, &numbers);
         EXPECT_EQ(names, std::vector<std::string>{"Sales"});
       }},
      // Tab passes over Export and Import, which only the Administrator may use.
      {"back to the users page, where Bob is made", false, "\t\t\t\t\t\t\t\t\t\t |\tBob\t\t \x1B",
       [&] { EXPECT_NE(UserNamed("Bob"), 0); }},
  };
  // Each case starts from the lists as they are now: importing them back replaces whatever the last made.
  std::vector<uint8_t> start;
  ASSERT_EQ(users.exportUsers(&start), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(users.importUsers(start), 0);
    int16_t sales = 0;
    if (c.withSales) ASSERT_EQ(users.setGroup(-1, "Sales", 1, nullptr, &sales), 0);
    Outcome o = RunWithKeys({"%EDIT USERS AND GROUPS%", "opened:=OK"}, kToGroups + c.keys, {"opened"});
    EXPECT_EQ(o.values["opened"], "1");
    c.check();
  }
}

// The Administrator carries the users and groups to a file and back; the file is chosen in the path
// dialog by typing its path. The Designer's page offers neither.
TEST_F(GroupsPage, TheAdministratorExportsTheUsersToAFileAndImportsThemBack) {
  const UserCommandServices& users = Installed<UserCommandServices>();
  InstallHook<FileDialogServices>(FileDialogServices{
      .runSaveDialog = ChoosePathToSave,
      .runOpenDialog = ChoosePathToOpen,
  });
  SetAlertsAllowed(true);  // someone at the screen answers the path dialog
  TempFolder files;
  const std::string path = files / "team.q9ug";
  const std::string password = "open sesame";
  for (int16_t user : {1, 2}) {
    UserCommandUser record;
    int16_t same = 0;
    ASSERT_TRUE(users.getUser(user, &record));
    ASSERT_EQ(users.setUser(user, record, &password, false, nullptr, &same), 0);
  }
  // A user of the Administrator's own list: its pages show it, where without one they would have
  // nothing to show and say so.
  UserCommandUser bea;
  bea.name = "Bea";
  int16_t beaNumber = 0;
  ASSERT_EQ(users.setUser(-2, bea, nullptr, false, nullptr, &beaNumber), 0);
  runAs = 2;
  runAsPassword = password;
  const std::vector<std::string> asAdministrator = { "%EDIT USERS AND GROUPS%", "opened:=OK"};
  const std::string toExport = std::string(kToGroups) + "\t\t\t\t\t\t\t\t ";
  const std::string toImport = std::string(kToGroups) + "\t\t\t\t\t\t\t\t\t ";
  Outcome o = RunWithKeys(asAdministrator, toExport + "|" + path + "\r|\x1B", {"opened"});
  EXPECT_EQ(o.values["opened"], "1");
  std::vector<uint8_t> expected;
  ASSERT_EQ(users.exportUsers(&expected), 0);
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "the export wrote " << path;
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), expected);

  VSecurityManager::ReleaseTokens();  // the test changes the lists as the Designer
  UserCommandUser ann;
  const int16_t number = UserNamed("Ann");
  ASSERT_TRUE(users.getUser(number, &ann));
  ann.name = "Zed";
  int16_t same = 0;
  ASSERT_EQ(users.setUser(number, ann, nullptr, false, nullptr, &same), 0);
  o = RunWithKeys(asAdministrator, toImport + "|" + path + "\r|\x1B", {"opened"});
  EXPECT_EQ(o.values["opened"], "1");
  EXPECT_EQ(UserNamed("Zed"), 0) << "the import took the file's users";
  EXPECT_EQ(UserNamed("Ann"), number);

  std::filesystem::remove(path);
  runAs = 1;
  o = RunWithKeys({"%EDIT USERS AND GROUPS%", "opened:=OK"}, toExport + "\x1B", {"opened"});
  EXPECT_FALSE(std::filesystem::exists(path)) << "the Designer's export button is not in use";
  SetAlertsAllowed(false);
  InstallHook<FileDialogServices>(FileDialogServices{});
}

}  // namespace
