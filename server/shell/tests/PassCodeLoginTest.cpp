// The outside pass-code module on both sides of a real connection: the server serving a database
// bound to the module, this program its client with the module beside it. The client's login runs
// the exchange of request 179 (a question and its answer first), the server takes the user the
// module names, and the groups and the design level are the server's answers (180-182), which it
// also applies to the connection's own requests. Without the module the bound database refuses the
// client, and a session that names its user and password is no way past the module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/PasswordScrambler.h"
#include "app/shell/ClientPassCodeModule.h"
#include "app/shell/VSecurityManager.h"
#include "language/commands/UserCommandServices.h"
#include "server/shell/PassCodeModule.h"
#include "server/shell/tests/ServerUsersFixture.h"
#include "tests/TempFolder.h"

namespace {

constexpr int16_t kModuleIdentifier = 77;
constexpr int16_t kAnn = 3, kCy = 4, kReaders = 1, kWriters = 2;

class PassCodeLogin : public ServerUsers {
 protected:
  void SetUp() override {
    ServerUsers::SetUp();
    const std::string library = std::string(Q9_TEST_PLUGINS) + "PassCodeTestModule.so";
    std::filesystem::copy_file(library, modules / kServerPassCodeModuleName);
    std::filesystem::copy_file(library, modules / kClientPassCodeModuleName);
    UseServerPassCodeModuleFolder(modules.Path() + "/");
    UsePassCodeModuleFolder(modules.Path() + "/");
  }
  void TearDown() override {
    unsetenv("Q9_TEST_PASSCODE_USER");
    UsePassCodeModuleFolder("");
    UseServerPassCodeModuleFolder("");
    ServerUsers::TearDown();
  }
  // The client's database opened as the module's user of that name: the opening's answer.
  int16_t OpenAs(const char* user, ClientDatabase* database) {
    setenv("Q9_TEST_PASSCODE_USER", user, 1);
    return OpenClientDatabase({address, false, "", ""}, root.Path(), database);
  }
  void Close(ClientDatabase& database) {
    CloseClientDatabase(database);
    VSecurityManager::ReleaseTokens();
  }

  TempFolder modules, root;
  std::string address;
};

TEST_F(PassCodeLogin, TheModulesUserLogsInAndTheServerAnswersItsGroupsAndDesignLevel) {
  address = ServeAndBecomeClient();
  struct Case {
    const char* user;
    int16_t id;
    bool readers, writers, design;
  } const kCases[] = {{"Ann", kAnn, true, true, true}, {"Cy", kCy, true, false, false}};
  for (const Case& c : kCases) {
    ClientDatabase database;
    ASSERT_EQ(OpenAs(c.user, &database), 0) << c.user << ": " << database.failedStep;
    ASSERT_TRUE(ClientPassCodeModuleActive()) << "the database is bound to the module beside the client";
    EXPECT_EQ(VSecurityManager::GetCurrentUserID(), c.id) << c.user;
    EXPECT_EQ(VSecurityManager::IsUserInGroup(0, nullptr), true) << c.user;
    EXPECT_EQ(VSecurityManager::IsUserInGroup(kReaders, nullptr), c.readers) << c.user;
    EXPECT_EQ(VSecurityManager::IsUserInGroup(kWriters, nullptr), c.writers) << c.user;
    EXPECT_EQ(IsDesignAccessAllowed(kReaders), c.design) << c.user;
    ASSERT_EQ(LoadServerGroupList(), 2) << c.user;
    std::string name;
    int16_t id = 0;
    EXPECT_EQ(GetServerGroupInfo(2, &name, &id), 0);
    EXPECT_EQ(name, "Writers");
    EXPECT_EQ(id, kWriters);
    EXPECT_EQ(GetServerGroupInfo(3, &name, &id), -5) << "no third group";
    EXPECT_EQ(name, "");
    std::vector<std::string> names;
    std::vector<int32_t> numbers;
    Installed<UserCommandServices>().listGroups(&names, &numbers);
    EXPECT_EQ(names, (std::vector<std::string>{"Readers", "Writers"})) << "the commands list the module's groups";
    EXPECT_EQ(numbers, (std::vector<int32_t>{kReaders, kWriters}));
    // The server applies the module's answer for the user it took from the exchange.
    const int16_t one = 1;
    TbHandle exported = ClientSendServerRequest(kRequestExportUsers, &one, sizeof one, kTemplateWord, 0);
    EXPECT_EQ(LastRequestError(), c.design ? 0 : int16_t(kNoDesignAccess)) << c.user;
    if (exported) TbDisposeHandle(exported);
    Close(database);
    EXPECT_FALSE(ClientPassCodeModuleActive()) << "the module goes with the database";
  }
  BecomeServerAgain();
}

TEST_F(PassCodeLogin, TheBoundDatabaseRefusesAnUnknownUserAClientWithoutTheModuleAndAPasswordSession) {
  address = ServeAndBecomeClient();
  {
    ClientDatabase database;
    EXPECT_EQ(OpenAs("Bob", &database), kSessionRefused) << "the module knows no Bob";
    Close(database);
  }
  {
    Login designer(port, "Designer", kDesignerPassword);
    ASSERT_EQ(designer.opened, 0);
    EXPECT_EQ(designer.status, kSessionRefused) << "with the module, a name and password are no login";
  }
  {
    TempFolder none;
    UsePassCodeModuleFolder(none.Path() + "/");
    ClientDatabase database;
    EXPECT_EQ(OpenAs("Ann", &database), kClientPassCodeModuleMissing);
    EXPECT_FALSE(ClientPassCodeModuleActive());
    Close(database);
  }
  EXPECT_NE(output.find("the pass-code module " + std::to_string(kModuleIdentifier) + " serves the logins"),
            std::string::npos)
      << output;
  BecomeServerAgain();
}

}  // namespace
