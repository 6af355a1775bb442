// The users-and-groups editor run by its command in a language process of the server program, over
// the server's own lists in a real structure file; the keys a user types are posted ahead and the
// lists are read back once the editor has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "language/commands/UserCommandServices.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "server/shell/tests/ServerUserCommandsFixture.h"
#include "toolbox/system/VSystem.h"

namespace {

class UsersPage : public ServerUserCommands {
 protected:
  void SetUp() override {
    ServerUserCommands::SetUp();
    DisplayClearInput();
    gVSystem = &fSystem;
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    TbFlushEvents(kTbEveryEvent, 0);
    gVSystem = nullptr;
    DisplayClearInput();
    ServerUserCommands::TearDown();
  }
  // Runs the lines as a method with the keys posted ahead, the scheduler routing them to the editor.
  Outcome RunWithKeys(const std::vector<std::string>& lines, const std::string& keys,
                      const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "editor", assembled);
    constexpr uint32_t kBackspaceCode = 0x33;
    for (char k : keys) TbPostEvent(kTbKeyDown, k == '\x08' ? (kBackspaceCode << 8) | 8u : uint8_t(k));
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
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    EXPECT_FALSE(ProcessIsAlive(n)) << "the editor did not close";
    SetProgramIsServer(true);
    return outcome;
  }

  VSystem fSystem;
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
  // The name shows the picked user's; what is typed goes after it, Backspace takes it back.
  struct Case {
    const char* what;
    const char* keys;
    std::function<void()> check;
  } cases[] = {
      {"Ann renamed, her password kept", "\x1F\x1F\x1F\ta\t\t\t \x1B",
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
