// The server shell's tests run on the toolbox started as the server starts it: every folder's hooks
// and the server shell's, the pseudo-resources in their server form, and alerts not allowed (nobody
// answers a question here: it is declined, a message becomes a line). The user's data folder is a
// temporary one, so that the list of recent databases is the tests' own. Every test starts from the
// started program's state: the reset after each test clears the server's settings, set again before
// the next.
#include <cstdlib>

#include "app/shell/ProgramStart.h"
#include "server/shell/ServerShellHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

void InstallServerHooks() {
  InstallProgramHooks();
  InstallServerShellHooks();
}

void ApplyServerSettings() {
  PseudoResOnServer = true;
  InitPseudoResources();
  SetAlertsAllowed(false);
}

class ServerShellEnvironment : public SystemStart {
 public:
  ServerShellEnvironment() : SystemStart(InstallServerHooks) {}
  void SetUp() override {
    setenv("XDG_DATA_HOME", fData.Path().c_str(), 1);
    SystemStart::SetUp();
  }

 private:
  TempFolder fData;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServerShellEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();
const bool kSettingsEachTest = ApplyProgramSettingsBeforeEachTest(ApplyServerSettings);

}  // namespace
