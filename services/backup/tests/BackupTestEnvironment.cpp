// The backup tests run on the toolbox started as the server program starts it, with the backup
// subsystem's hooks besides the server shell's, as the server program (the methods a server runs
// take its branch of the commands).
#include <cstdlib>

#include "app/shell/ProgramStart.h"
#include "server/shell/ServerShellHooks.h"
#include "services/backup/BackupHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "tests/TempFolder.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

void InstallServerHooks() {
  InstallProgramHooks();
  InstallServerShellHooks();
  InstallBackupHooks();
}

class BackupEnvironment : public SystemStart {
 public:
  BackupEnvironment() : SystemStart(InstallServerHooks) {}
  void SetUp() override {
    setenv("XDG_DATA_HOME", fData.Path().c_str(), 1);
    SystemStart::SetUp();
    SetProgramIsServer(true);
    PseudoResOnServer = true;
    InitPseudoResources();
    SetAlertsAllowed(false);
  }

 private:
  TempFolder fData;
};

// The language process fixture ends each test as a client program: every test starts again as the
// server, so that tests run one after the other in one process as they run alone.
class ServerProgramEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { SetProgramIsServer(true); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BackupEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();
const bool kServerEachTest = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ServerProgramEachTest);
  return true;
}();

}  // namespace
