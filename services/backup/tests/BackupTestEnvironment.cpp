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

// Set before every test: the reset after each test clears them, and the language process fixture ends
// each test as a client program.
void ApplyServerSettings() {
  SetProgramIsServer(true);
  PseudoResOnServer = true;
  InitPseudoResources();
  SetAlertsAllowed(false);
}

class BackupEnvironment : public SystemStart {
 public:
  BackupEnvironment() : SystemStart(InstallServerHooks) {}
  void SetUp() override {
    setenv("XDG_DATA_HOME", fData.Path().c_str(), 1);
    SystemStart::SetUp();
  }

 private:
  TempFolder fData;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BackupEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();
const bool kSettingsEachTest = ApplyProgramSettingsBeforeEachTest(ApplyServerSettings);

}  // namespace
