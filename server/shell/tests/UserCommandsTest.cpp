// The users-and-groups commands in a method of the server program, on the server's own lists kept
// in a real structure file: users and groups made, read, checked and deleted, memberships, the
// password never read back nor kept in a recoverable form, and the lists carried in a blob.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/network/PasswordScrambler.h"
#include "app/shell/SecurityProviderServices.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "language/commands/UserCommandServices.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/tests/LanguageFixture.h"
#include "server/shell/tests/ServerUserCommandsFixture.h"
#include "language/core/StoredResources.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/shell/CurrentDatabase.h"
#include "services/web/WebServer.h"
#include "server/shell/ServerUsers.h"
#include "server/shell/UserRequests.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// The tests run lines of the method language in the server program and compare the variables they
// leave with expected text, then look behind the commands at the structure file's bytes, the
// plug-in and process tables and the security manager's tokens. RunLines takes the lines and the
// names of the variables to read back, and gives an error code with their values. Users and groups
// made by one run are still there for the next run of the same test, so expected numbers, such as
// 3 for the first user added, depend on the order of the runs.
bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The number -1 asks for a new user, and the number given back, 3, names Ann in the later lines.
// Setting user 3 again with the password "*" keeps the old password, as stillGood shows. The
// password is joined from two literals so that its full text stands in no line of the method,
// which keeps the method's own source from matching the search of the structure's bytes. The
// deletion comes late because the checks before it need Ann alive.
TEST_F(ServerUserCommands, UsersAndGroupsAreMadeReadCheckedAndDeletedWithoutEverReturningAPassword) {
  Outcome o = RunLines(
      {"%DECLARE TEXT ARRAY%(names;0)", "%DECLARE LONG ARRAY%(numbers;0)", "%LIST USERS%(names;numbers)",
       "count:=%ARRAY SIZE%(names)", "first:=names{1}", "second:=numbers{2}",
       "typed:=\"s3cret\"+\" words\"", "ann:=%SET USER PROPERTIES%(-1;\"Ann\";\"Start\";typed;4;!3/2/2024!)",
       "%DECLARE LONG ARRAY%(members;1)", "members{1}:=ann",
       "sales:=%SET GROUP PROPERTIES%(-1;\"Sales\";1;members)",
       "inSales:=%USER IN GROUP%(\"Ann\";\"Sales\")", "adminInSales:=%USER IN GROUP%(\"Administrator\";\"Sales\")",
       "byNumber:=%USER IN GROUP%(ann;sales)",
       "good:=%VALIDATE PASSWORD%(ann;typed)", "bad:=%VALIDATE PASSWORD%(ann;\"nope\")",
       "%DECLARE LONG ARRAY%(groups;0)",
       "%GET USER PROPERTIES%(ann;name;startup;password;logins;last;groups)",
       "passwordLength:=%LENGTH%(password)", "groupCount:=%ARRAY SIZE%(groups)", "group:=groups{1}",
       "kept:=%SET USER PROPERTIES%(ann;\"Ann\";\"Start\";\"*\";5;!3/2/2024!)",
       "stillGood:=%VALIDATE PASSWORD%(ann;typed)",
       "%GET GROUP PROPERTIES%(sales;groupName;owner;members)", "memberCount:=%ARRAY SIZE%(members)",
       "adminDeleted:=%IS USER DELETED%(2)",
       "%DELETE USER%(ann)", "annDeleted:=%IS USER DELETED%(ann)",
       "me:=%CURRENT USER NAME%"},
      {"count", "first", "second", "ann", "sales", "inSales", "adminInSales", "byNumber", "good", "bad",
       "name", "startup", "passwordLength", "logins", "last", "groupCount", "group", "kept", "stillGood",
       "groupName", "owner", "memberCount", "adminDeleted", "annDeleted", "me"});
  EXPECT_EQ(o.error, 0);
  const std::map<std::string, std::string> expected = {
      {"count", "2"},         {"first", "Designer"},      {"second", "2"},       {"ann", "3"},
      {"sales", "15001"},         {"inSales", "true"},   {"adminInSales", "false"},
      {"byNumber", "true"},   {"good", "true"},           {"bad", "false"},      {"name", "Ann"},
      {"startup", "Start"},   {"passwordLength", "0"},    {"logins", "4"},       {"last", "3/2/2024"},
      {"groupCount", "1"},    {"group", "15001"},         {"kept", "3"},         {"stillGood", "true"},
      {"groupName", "Sales"}, {"owner", "1"},             {"memberCount", "1"},  {"adminDeleted", "false"},
      {"annDeleted", "true"}, {"me", "Designer"}};
  for (const auto& [variable, value] : expected) EXPECT_EQ(o.values[variable], value) << variable;
  // The hash marker shows that a password did reach the file, so the two searches that must fail
  // are not passing merely because nothing was saved. The scrambled form is searched for as well
  // as the plain one, since either would give the password back to a reader of the file.
  const std::vector<uint8_t> structure = StructureBytes();
  EXPECT_TRUE(Contains(structure, "$argon2id$")) << "Ann's password is kept as a hash";
  EXPECT_FALSE(Contains(structure, "s3cret words"));
  EXPECT_FALSE(Contains(structure, ScrambledText("s3cret words")));
}

// Each case runs its line alone and is followed by a second run that reads the lists again. An
// unknown number and a name in use share one error code, while deleting either of the two built-in
// users has its own.
TEST_F(ServerUserCommands, AChangeThatCannotBeMadeIsReportedAndChangesNothing) {
  struct Case {
    const char* what;
    const char* line;
    int16_t error;
  } cases[] = {
      {"a name in use", "r:=%SET USER PROPERTIES%(-1;\"Administrator\";\"\";\"\";0;!0/0/0!)", kUsersUnknownOrTaken},
      {"the Administrator deleted", "%DELETE USER%(2)", kUsersChangeRefused},
      {"the Designer deleted", "%DELETE USER%(1)", kUsersChangeRefused},
      {"an unknown user read", "%GET USER PROPERTIES%(99;name;startup;password;logins;last)", kUsersUnknownOrTaken},
      {"an unknown group read", "%GET GROUP PROPERTIES%(15009;name;owner)", kUsersUnknownOrTaken},
      {"an unknown group changed", "r:=%SET GROUP PROPERTIES%(15009;\"X\";1)", kUsersUnknownOrTaken},
  };
  for (const Case& c : cases) {
    Outcome o = RunLines({c.line}, {});
    EXPECT_EQ(o.error, c.error) << c.what;
    Outcome after = RunLines({"%DECLARE TEXT ARRAY%(names;0)", "%DECLARE LONG ARRAY%(numbers;0)",
                              "%LIST USERS%(names;numbers)", "count:=%ARRAY SIZE%(names)",
                              "alive:=%IS USER DELETED%(2)"},
                             {"count", "alive"});
    // The two are the Designer and the Administrator; a second user named Administrator would have
    // made it 3.
    EXPECT_EQ(after.values["count"], "2") << c.what;
    EXPECT_EQ(after.values["alive"], "false") << c.what;
  }
}

TEST_F(ServerUserCommands, AProcessChangesItsUserOnlyWithTheRightPassword) {
  Outcome off = RunLines({"%CHANGE CURRENT USER%(\"Administrator\";\"\")", "changed:=OK"}, {"changed"});
  EXPECT_EQ(off.values["changed"], "0") << "without a Designer's password there is no user system";
  // The Designer's password comes first because setting it switches the user system on. Ann then
  // gets number 3, after the Designer's 1 and the Administrator's 2, and the case by number relies
  // on that.
  Outcome setUp = RunLines({"typed:=\"open\"+\" sesame\"", "d:=%SET USER PROPERTIES%(1;\"Designer\";\"\";typed;0;!0/0/0!)",
                            "typed:=\"ann's\"+\" own\"", "ann:=%SET USER PROPERTIES%(-1;\"Ann\";\"\";typed;0;!0/0/0!)"},
                           {"d", "ann"});
  ASSERT_EQ(setUp.values["ann"], "3");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int16_t error;
    const char* user;
  } cases[] = {
      {"by name", {"typed:=\"ann's\"+\" own\"", "%CHANGE CURRENT USER%(\"Ann\";typed)"}, 0, "Ann"},
      {"by number", {"typed:=\"ann's\"+\" own\"", "%CHANGE CURRENT USER%(3;typed)"}, 0, "Ann"},
      {"a wrong password", {"%CHANGE CURRENT USER%(\"Ann\";\"guess\")"}, kUsersLoginRefused, "Designer"},
      {"an unknown name", {"%CHANGE CURRENT USER%(\"Nobody\";\"\")"}, kUsersLoginRefused, "Designer"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("<>changed:=OK");
    lines.push_back("<>me:=%CURRENT USER NAME%");
    Outcome o = RunLines(lines, {"<>changed", "<>me"});
    EXPECT_EQ(o.error, c.error) << c.what;
    if (c.error == 0) {
      EXPECT_EQ(o.values["<>changed"], "1") << c.what;
      EXPECT_EQ(o.values["<>me"], c.user) << c.what;
    }
    // A token is kept for its user once made, so without this release Ann's token from the cases
    // with the right password would still be there when the wrong one is tried.
    VSecurityManager::ReleaseTokens();
  }
}

// Guessing passwords from a method is slow: the third failed check of a series within ten seconds
// holds the process for ten seconds; two failures cost nothing.
TEST_F(ServerUserCommands, TheThirdFailedPasswordCheckInARowHoldsTheProcessTenSeconds) {
  Outcome setUp = RunLines({"typed:=\"open\"+\" sesame\"", "d:=%SET USER PROPERTIES%(1;\"Designer\";\"\";typed;0;!0/0/0!)",
                            "typed:=\"ann's\"+\" own\"", "ann:=%SET USER PROPERTIES%(-1;\"Ann\";\"\";typed;0;!0/0/0!)"},
                           {"ann"});
  ASSERT_EQ(setUp.values["ann"], "3");
  // The "or" of both results is false only if both checks failed, and having a value at all shows
  // that the run got past them. These two failures do not count towards the next series: there it
  // is again the third check, c, that is held.
  Outcome two = RunLines({"a:=%VALIDATE PASSWORD%(3;\"x\")", "b:=%VALIDATE PASSWORD%(3;\"y\")", "<>two:=a | b"},
                         {"<>two"});
  EXPECT_EQ(two.values["<>two"], "false") << "two failures run straight through";

  std::vector<std::string> lines;
  for (const char* l : {"a:=%VALIDATE PASSWORD%(3;\"x\")", "b:=%VALIDATE PASSWORD%(3;\"y\")", "<>before:=1",
                        "c:=%VALIDATE PASSWORD%(3;\"z\")", "<>after:=1", "d:=%VALIDATE PASSWORD%(3;\"w\")",
                        "<>fourth:=1"})
    lines.push_back(command_names::Commands(l));
  AddMethod(1, "guesses", lines);
  // The guesses run in a process of their own, so that the test can watch its entry in the process
  // table while it is held.
  const int16_t n = Spawn([](LanguageTask*) {
    bool started = false;
    unsigned char name[32];
    CStringToPString("guesses", name);
    RunMethodByName(name, &started);
  });
  ASSERT_GT(n, 0);
  // The hold shows as a delay of 600 ticks, sixty to the second for ten seconds. The entry is
  // tested for null first because the process may have no entry when the condition is asked.
  auto held = [n] {
    const ProcessEntry* e = ProcessTableEntry(n);
    return e && e->delay == 600;
  };
  ASSERT_TRUE(Pass(held, 10000)) << "the third failure holds the process";
  EXPECT_EQ(Read("<>before"), "1");
  EXPECT_EQ(Read("<>after"), "undefined") << "held at the third check";
  // Clearing the delay ends the hold early, so the test need not wait the ten seconds out. The
  // process then makes its fourth check and runs to its end.
  DelayProcess(n, 0);
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 10000));
  EXPECT_EQ(Read("<>fourth"), "1") << "a fourth failure starts a new series and runs on";
}

// The blob is filled before Ann is deleted, so it still holds her as a living user and a member of
// Sales. Reading it back must therefore undo the deletion, which adding only unknown users would
// not do.
TEST_F(ServerUserCommands, TheUsersTravelInABlobAndComeBackWhole) {
  Outcome o = RunLines(
      {"ann:=%SET USER PROPERTIES%(-1;\"Ann\";\"\";\"\";0;!0/0/0!)", "%DECLARE LONG ARRAY%(members;1)",
       "members{1}:=ann", "sales:=%SET GROUP PROPERTIES%(-1;\"Sales\";1;members)", "%USERS TO BLOB%(block)",
       "exported:=OK", "%DELETE USER%(ann)", "gone:=%IS USER DELETED%(ann)", "%BLOB TO USERS%(block)",
       "imported:=OK", "back:=%IS USER DELETED%(ann)", "inSales:=%USER IN GROUP%(\"Ann\";\"Sales\")"},
      {"exported", "gone", "imported", "back", "inSales"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["exported"], "1");
  EXPECT_EQ(o.values["gone"], "true");
  EXPECT_EQ(o.values["imported"], "1");
  EXPECT_EQ(o.values["back"], "false") << "the blob's users replace the lists";
  EXPECT_EQ(o.values["inSales"], "true") << "with their memberships";
  Outcome damaged = RunLines({"%USERS TO BLOB%(block)", "%SET BLOB SIZE%(block;3)", "%BLOB TO USERS%(block)"}, {});
  EXPECT_NE(damaged.error, 0) << "a damaged block is refused";
  // Bob's number tells whether the refused blob touched the lists: with Ann still holding 3 he
  // gets 4, while lists cut back to the two built-in users would have given him 3.
  Outcome after = RunLines({"users:=%SET USER PROPERTIES%(-1;\"Bob\";\"\";\"\";0;!0/0/0!)",
                            "inSales:=%USER IN GROUP%(\"Ann\";\"Sales\")"},
                           {"users", "inSales"});
  EXPECT_EQ(after.values["users"], "4") << "the lists were left as they were";
  EXPECT_EQ(after.values["inSales"], "true");
}

// Gives the group number stored in the structure for a plug-in, or -1 if the resource cannot be
// read. The -1 keeps a missing resource apart from a stored 0, which means that no group is set.
int32_t StructureGroupOf(int16_t plugin) {
  int32_t group = -1;
  return ReadResourceData(TbFourCC("grac"), plugin, &group, int32_t(sizeof group), true) == 0 ? group : -1;
}

TEST_F(ServerUserCommands, APluginIsKeptToAGroupByNameInTheStructureAndFreedByTheEmptyName) {
  // The plug-in table outlives a single run of lines, so the test empties it before filling it and
  // again at its end.
  ClearPluginTable();
  AddPluginEntry(PluginTableEntry("Charts", 3000, true));
  AddPluginEntry(PluginTableEntry("Named", 15001, true));
  // Refusals here set OK to 0 and raise no error, so OK is copied after each command before the
  // next can change it. An empty group name is ambiguous by itself: plug-in 3000 without a group
  // gives it with OK at 1, the unknown 4444 with OK at 0. Naming a group that does not exist
  // leaves the earlier choice, Stock, in place, and plug-in 15001 takes no group although it is
  // listed.
  Outcome o = RunLines(
      {"%DECLARE LONG ARRAY%(ids;0)", "%DECLARE TEXT ARRAY%(names;0)", "%LIST PLUG-INS%(ids;names)",
       "count:=%ARRAY SIZE%(ids)", "firstId:=ids{1}", "firstName:=names{1}", "secondName:=names{2}",
       "none:=%GET PLUG-IN GROUP%(3000)", "noneOK:=OK",
       "%SET GROUP PROPERTIES%(-1;\"Sales\";1)", "%SET GROUP PROPERTIES%(-1;\"Stock\";1)",
       "%SET PLUG-IN GROUP%(3000;\"Stock\")", "setOK:=OK", "stock:=%GET PLUG-IN GROUP%(3000)",
       "%SET PLUG-IN GROUP%(3000;\"Nobody\")", "noGroupOK:=OK", "still:=%GET PLUG-IN GROUP%(3000)",
       "%SET PLUG-IN GROUP%(4444;\"Sales\")", "unknownOK:=OK",
       "unknown:=%GET PLUG-IN GROUP%(4444)", "unknownGetOK:=OK",
       "%SET PLUG-IN GROUP%(15001;\"Sales\")", "namedOK:=OK"},
      {"count", "firstId", "firstName", "secondName", "none", "noneOK", "setOK", "stock", "noGroupOK", "still",
       "unknownOK", "unknown", "unknownGetOK", "namedOK"});
  EXPECT_EQ(o.error, 0);
  const std::map<std::string, std::string> expected = {
      {"count", "2"},         {"firstId", "3000"},     {"firstName", "Charts"}, {"secondName", "Named"},
      {"none", ""},           {"noneOK", "1"},         {"setOK", "1"},          {"stock", "Stock"},
      {"noGroupOK", "0"},     {"still", "Stock"},      {"unknownOK", "0"},      {"unknown", ""},
      {"unknownGetOK", "0"},  {"namedOK", "0"}};
  for (const auto& [variable, value] : expected) EXPECT_EQ(o.values[variable], value) << variable;
  // Positions in the table count from one, so this is the entry of 3000, the first added. The
  // group is kept as its place in the list: Sales was made first and Stock second, which gives 2.
  EXPECT_EQ(PluginTableAt(1)->group, 2) << "the second group of the Designer's list may call it";
  EXPECT_EQ(StructureGroupOf(3000), 2) << "kept in the structure";

  Outcome freed = RunLines({"%SET PLUG-IN GROUP%(3000;\"\")", "freedOK:=OK", "after:=%GET PLUG-IN GROUP%(3000)"},
                           {"freedOK", "after"});
  EXPECT_EQ(freed.values["freedOK"], "1");
  EXPECT_EQ(freed.values["after"], "");
  EXPECT_EQ(PluginTableAt(1)->group, 0);
  EXPECT_EQ(StructureGroupOf(3000), 0);
  ClearPluginTable();
}

// The provider makes the tokens and knows the lists; a deleted user's token goes with the user, and
// closing the database releases tokens and lists, which the next opening takes from the structure.
TEST_F(ServerUserCommands, TheProviderMakesTokensAndADeletedUsersTokenGoesWithIt) {
  Outcome setUp = RunLines({"typed:=\"ann's\"+\" own\"", "ann:=%SET USER PROPERTIES%(-1;\"Ann\";\"\";typed;0;!0/0/0!)"},
                           {"ann"});
  ASSERT_EQ(setUp.values["ann"], "3");
  ASSERT_EQ(VSecurityManager::InitSecurity(false), 0);
  int16_t ann = 0;
  ASSERT_TRUE(VSecurityManager::FindUserIDByName("Ann", &ann));
  EXPECT_EQ(ann, 3);
  // The wrong password is the beginning of the right one, so a comparison that stopped at the
  // shorter length would let it through.
  const std::string right = "ann's own", wrong = "ann's";
  EXPECT_EQ(VSecurityManager::GetProvider().CreateToken(ann, &wrong, false), nullptr);
  EXPECT_TRUE(VSecurityManager::GetProvider().HasLocalGroups());
  VSecurityToken* token = VSecurityManager::FindUserToken(ann, &right, false);
  ASSERT_NE(token, nullptr);
  // Without a password the lookup can still give back the token already made with the right one.
  // The same call returns null after the deletion below, which shows that the token itself was
  // dropped.
  EXPECT_EQ(VSecurityManager::FindUserToken(ann, nullptr, false), token) << "one token per user";
  EXPECT_FALSE(token->IsDesigner());
  VSecurityToken* web = VSecurityManager::GetWebDefaultUserToken();
  ASSERT_NE(web, nullptr) << "the web's default user (none set: user 0) needs no password";
  EXPECT_EQ(web->GetUserID(), CurrentWebSettings().defaultUser);
  EXPECT_EQ(VSecurityManager::DeleteUser(2), kUsersChangeRefused) << "the Administrator stays";
  EXPECT_EQ(VSecurityManager::DeleteUser(ann), 0);
  EXPECT_EQ(VSecurityManager::DeleteUser(ann), kUsersUnknownOrTaken) << "deleted already";
  EXPECT_EQ(VSecurityManager::FindUserToken(ann, nullptr, false), nullptr) << "the token went with the user";
  EXPECT_FALSE(VSecurityManager::IsUserValid(ann));
  VSecurityManager::Shutdown();
  EXPECT_TRUE(CurrentUsersAndGroups().designer.users.empty()) << "the lists go with the provider";
  // Shutdown has emptied the lists in memory, so the record examined next can only come from the
  // structure. A deleted user keeps its record under the same number and is merely marked, which
  // is why the lookup must succeed before the mark is tested.
  ASSERT_TRUE(LoadServerUsers());
  const UserRecord* kept = GetUserRecord(CurrentUsersAndGroups(), ann);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->Deleted()) << "the deletion was saved into the structure";
}

// Membership follows groups nested in groups, and a group that holds itself through another ends
// the search; a name is looked up as the last user of that name.
TEST_F(ServerUserCommands, AUserIsInAGroupThroughNestedGroupsAndACycleEndsTheSearch) {
  // Group A is made empty first because B needs its number as a member; A is then changed to hold
  // B, which closes the circle. Ann is a direct member of B alone, so annInA is true only if the
  // search goes from A into B.
  Outcome o = RunLines(
      {"ann:=%SET USER PROPERTIES%(-1;\"Ann\";\"\";\"\";0;!0/0/0!)",
       "%DECLARE LONG ARRAY%(none;0)", "a:=%SET GROUP PROPERTIES%(-1;\"A\";1;none)",
       "%DECLARE LONG ARRAY%(members;2)", "members{1}:=ann", "members{2}:=a",
       "b:=%SET GROUP PROPERTIES%(-1;\"B\";1;members)",
       "%DECLARE LONG ARRAY%(inA;1)", "inA{1}:=b", "a:=%SET GROUP PROPERTIES%(a;\"A\";1;inA)",
       "annInA:=%USER IN GROUP%(\"Ann\";\"A\")", "annInB:=%USER IN GROUP%(ann;b)",
       "adminInA:=%USER IN GROUP%(\"Administrator\";\"A\")", "nobodyInA:=%USER IN GROUP%(\"Nobody\";\"A\")"},
      {"annInA", "annInB", "adminInA", "nobodyInA"});
  EXPECT_EQ(o.error, 0);
  const std::map<std::string, std::string> expected = {
      {"annInA", "true"}, {"annInB", "true"}, {"adminInA", "false"}, {"nobodyInA", "false"}};
  for (const auto& [variable, value] : expected) EXPECT_EQ(o.values[variable], value) << variable;
  EXPECT_EQ(FindUserNumberByName("Ann"), 3);
  EXPECT_EQ(FindUserNumberByName("Nobody"), 0);
  // The search notes each group it enters in this list and does not enter it again. For user 2 it
  // starts at A, noted as 1, goes on to B, noted as 2, meets A there once more and ends with
  // false; without the list it would go round for ever.
  std::vector<int32_t> visited;
  EXPECT_FALSE(IsMemberOfGroup(2, 1, visited));
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2})) << "each group once";
}

// The fixture's structure holds no users: its opening asks for the passwords resource check, which
// writes the default users into the structure file once.
TEST_F(ServerUserCommands, AStructureWithoutItsUsersGetsThemAtThePasswordsResourceCheck) {
  // The lookups need the structure to be the current resource file, so the file that was current
  // is remembered and put back after each one, before the check itself is called.
  const int16_t current = CurPseudoResFile();
  const size_t empty = StructureBytes().size();
  UsePseudoResFile(gDatabase.structureRef);
  EXPECT_EQ(GetPseudoResource(TbFourCC("PAQ9"), 0, true), nullptr) << "no users before";
  UsePseudoResFile(current);
  ASSERT_TRUE(PasswordResourceCheckAsked());
  CheckPasswordResource();
  EXPECT_FALSE(PasswordResourceCheckAsked()) << "the request is cleared";
  const size_t before = StructureBytes().size();
  UsePseudoResFile(gDatabase.structureRef);
  EXPECT_NE(GetPseudoResource(TbFourCC("PAQ9"), 0, true), nullptr) << "the users are in the structure";
  UsePseudoResFile(current);
  // With the request already cleared, this second call must leave the file alone. The size in
  // before was taken between the two calls, so it has to be larger than the size at the start and
  // equal to the size now.
  CheckPasswordResource();
  EXPECT_GT(before, empty) << "the structure file holds them";
  EXPECT_EQ(StructureBytes().size(), before) << "the file written once";
  ASSERT_TRUE(LoadServerUsers());
  EXPECT_FALSE(PasswordResourceCheckAsked()) << "a structure with its users asks for nothing";
  EXPECT_EQ(CurrentUsersAndGroups().designer.users.size(), size_t(2)) << "the Designer and the Administrator";
}

}  // namespace
