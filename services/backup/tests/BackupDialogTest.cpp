// The backup dialog over a database open in this program: Space on its first button starts the
// backup, whose stages show in the dialog, and the dialog closes by itself when the set is whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupProcess.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"

namespace {

class BackupDialogOverADatabase : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    ClearModalDialogScreen();
    ResetBackupDialogs();
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    ReleaseBackupObjects();
    Backup().settings = BackupSettings{};
    Backup().backupState = -1;
    ResetBackupDialogs();
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = nullptr;
    ServerShellFixture::TearDown();
  }
  static size_t WindowCount() {
    size_t count = 0;
    for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) ++count;
    return count;
  }

  VSystem fSystem;
};

TEST_F(BackupDialogOverADatabase, ItsButtonBacksUpAndTheDialogClosesAtTheEnd) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  CreateBackupObjects();
  const int16_t n = StartBackupDialogProcess();
  ASSERT_GT(n, 0);
  EXPECT_EQ(StartBackupDialogProcess(), n) << "one dialog process at a time";
  bool typed = false, stageShown = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (!typed && WindowCount() > 0) {
      TbPostEvent(kTbKeyDown, ' ');
      typed = true;
    }
    stageShown |= !BackupDialogs().message.empty();
  }
  ASSERT_FALSE(ProcessIsAlive(n)) << "the dialog did not close";
  EXPECT_TRUE(stageShown) << "the backup's stages were shown";
  EXPECT_EQ(Backup().backupState, 0);
  EXPECT_EQ(Backup().settings.currentBackupSet, 1);
  EXPECT_TRUE(std::filesystem::exists(Backup().settings.lastBackupPath)) << Backup().settings.lastBackupPath;
  EXPECT_EQ(BackupDialogs().dialogProcess, 0);
  EXPECT_EQ(BackupDialogs().backupDialog, nullptr);
}

}  // namespace
