// Changing the user of a client's process: whether there is a user system at all is the server's
// answer, not what the client's own copy of the lists says.
#include <gtest/gtest.h>

#include "app/shell/ShellHooks.h"
#include "language/commands/UserCommandServices.h"
#include "server/shell/tests/ClientMethodFixture.h"

namespace {

ServerSessionServices gWithDesignerPassword{
    .checkSessionUser = AdmitFolderStructureUser,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
    .designerHasPassword = [] { return true; },
};
const TestServerSettings kWithDesignerPassword{.session = &gWithDesignerPassword,
                                               .prepareIn = [](const std::string& folder) { MakeFolderStructure(folder); },
                                               .fieldTypes = {kFieldText, kFieldLong}};

class ClientChangeUser : public ClientMethodFixture, public testing::WithParamInterface<bool> {
 protected:
  ClientChangeUser() : ClientMethodFixture(GetParam() ? kWithDesignerPassword : kFolderStructureSettings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    const ApplicationServices application = Installed<ApplicationServices>();
    InstallShellHooks();
    InstallHook<ApplicationServices>(application);
  }
};

// With the server's Designer protected, an unknown user is refused (-9978); without, the command
// only answers OK 0: the client's lists, never loaded with a password, are not what decides.
TEST_P(ClientChangeUser, TheServerSaysWhetherThereIsAUserSystem) {
  const bool designerHasPassword = GetParam();
  const Outcome o = RunOnClientAs("Designer", {"<>changed:=1", "%CHANGE CURRENT USER%(\"Nobody\";\"guess\")",
                                               "<>changed:=OK"},
                                  {"<>changed"});
  EXPECT_EQ(o.error, designerHasPassword ? kUsersLoginRefused : 0);
  EXPECT_EQ(o.values.at("<>changed"), designerHasPassword ? "1" : "0")
      << "the error ends the method before OK is read; without a user system OK is 0";
}

INSTANTIATE_TEST_SUITE_P(DesignerPassword, ClientChangeUser, testing::Bool());

}  // namespace
