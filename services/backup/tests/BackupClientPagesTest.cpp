// The backup pages on a client: the database settings dialog opened on the
// headless screen in a client connected to a real server, showing the server's
// settings with every object disabled.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/PreferencesDialog.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/tests/BackupServerFixture.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/VSystem.h"

namespace {

// The language processes of the client's side, beside the server fixture.
struct ClientProcesses : LanguageProcessFixture {
  void TestBody() override {}
  using LanguageProcessFixture::SetUp;
  using LanguageProcessFixture::Spawn;
  using LanguageProcessFixture::TearDown;
};

class BackupClientPages : public BackupServerFixture {
 protected:
  // Runs the dialog in a client process until it closes: `look` called once it
  // shows, then on each page that a click on the next of `pages` brings, then
  // Escape.
  bool ShowAndLook(const std::function<void(DialogContext*)>& look, std::vector<const char*> pages = {}) {
    ClientProcesses processes;
    processes.SetUp();
    ClearModalDialogScreen();
    ResetBackupDialogs();
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
    bool applied = true;
    size_t looks = 0;
    int16_t lookedPage = -1;
    const int16_t n = processes.Spawn([&](LanguageTask*) { applied = ShowPreferences(kBackupPreferencesPage); });
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      DialogContext* c = BackupDialogs().settingsDialog;
      if (looks > pages.size() || !c || DisplayPendingInputCount() != 0 || TbEventAvail(kTbEveryEvent, nullptr) ||
          GetDialogPage(c) == lookedPage)
        continue;
      look(c);
      lookedPage = GetDialogPage(c);
      if (looks < pages.size()) {
        ClickObject(c, pages[looks]);
      } else {
        DisplayInjectKeyDown(0x1B, 0);
      }
      ++looks;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the dialog did not close";
    EXPECT_EQ(looks, pages.size() + 1) << "pages looked at";
    processes.TearDown();
    return applied;
  }
  static void ClickObject(DialogContext* c, const char* variable) {
    VFormObject* object = static_cast<VFormContext*>(c->form)->FindFormObjectByVariable(variable);
    ASSERT_NE(object, nullptr) << variable;
    TbRect content{};
    TbGetWindowContentRect(TbGetWindowList(), &content);
    const auto r = object->GetRecord()->rect;
    const DisplayPoint at{.v = int16_t(content.top + (r.top + r.bottom) / 2),
                          .h = int16_t(content.left + (r.left + r.right) / 2)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }

  void AsClient(const std::function<void()>& work) {
    EXPECT_EQ(InClientProgram([&] {
                work();
                return 0;
              }),
              0)
        << output;
  }

  VSystem fSystem;
};

std::string Text(DialogContext* c, const char* name) {
  unsigned char text[256] = {0};
  GetDialogVariableText(c, name, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

TEST_F(BackupClientPages, ThePagesShowTheServersSettingsWithEveryObjectDisabled) {
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = folder / "sets/";
    s.includesFiles = {"./Extras/"};
    s.frequency = kFrequencyDaily;
    s.dailyEvery = 3;
    s.setNumberEnable = true;
    s.setNumberValue = 7;
    s.retryAtNextScheduledDate = false;
    s.retryAfter = 5400;
  });
  std::filesystem::create_directories(folder / "sets");
  std::filesystem::create_directories(folder / "Extras");
  StartServer();
  const int backup =
      InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
  ASSERT_EQ(backup, 0) << output;
  AsClient([&] {
    // The client's own record starts empty: whatever shows came from the
    // server.
    Backup().settings = BackupSettings{};
    const bool applied = ShowAndLook([&](DialogContext* c) {
      struct Case {
        const char* name;
        std::string text;
      };
      const Case kCases[] = {{"txt_DestFolder", folder / "sets/"},
                             {"txt_BkDays", "3"},
                             {"txt_SetNumber", "7"},
                             {"txt_BkRetry", "90"},
                             {"txt_LastBkName", "Base[0001].Q9BK"}};
      for (const Case& k : kCases) EXPECT_EQ(Text(c, k.name), k.text) << k.name;
      EXPECT_EQ(GetDialogVariableLong(c, "brd_EveryDayBackup"), 1);
      EXPECT_EQ(GetDialogVariableLong(c, "chk_KeepLastBackup"), 1);
      auto* form = static_cast<VFormContext*>(c->form);
      int objects = 0;
      for (const char* name : {"chk_StructFile", "chk_DataFile", "lst_JointedFile", "b_Add", "b_AddFolder", "b_Remove",
                               "txt_DestFolder", "b_Choose_Bk"}) {
        VFormObject* object = form->FindFormObjectByVariable(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->IsDisabled()) << name << " is enabled";
        ++objects;
      }
      EXPECT_EQ(objects, 8);
    });
    EXPECT_FALSE(applied) << "Escape cancels";
    EXPECT_EQ(Backup().settings.dailyEvery, 3) << "the client's copy holds the server's record";
    EXPECT_EQ(Backup().backupState, kBackupDone);
  });
}

// Every object of all three pages, the enabled ones of the server's pages among
// them, is disabled: each page is shown in turn through its button and its
// objects read as they show.
TEST_F(BackupClientPages, NoObjectOfAnyPageIsEnabled) {
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = folder / "sets/";
    s.frequency = kFrequencyWeekly;
    s.weekdaySave[2] = true;
    s.retryAtNextScheduledDate = false;
  });
  std::filesystem::create_directories(folder / "sets");
  StartServer();
  AsClient([&] {
    int seen = 0;
    ShowAndLook(
        [&](DialogContext* c) {
          const int16_t page = GetDialogPage(c);
          for (VFormObject* object : static_cast<VFormContext*>(c->form)->CurrentObjects()) {
            const std::string variable = object->GetRecord()->variable;
            if (variable.rfind("b_Page", 0) == 0 || variable == "bCancel" || variable == "Apply" || variable.empty())
              continue;
            ++seen;
            EXPECT_TRUE(object->IsDisabled()) << variable << " is enabled on page " << page;
          }
        },
        {"b_PageScheduler", "b_PageOptions"});
    EXPECT_GT(seen, 60) << "the three pages' objects";
  });
}

// A client whose server does not answer opens nothing.
TEST_F(BackupClientPages, WithoutTheServersAnswerNothingOpens) {
  StartServer();
  AsClient([&] {
    // The server goes once the client is connected.
    kill(server, SIGKILL);
    ClientProcesses processes;
    processes.SetUp();
    bool applied = true, shown = false;
    const int16_t n = processes.Spawn([&](LanguageTask*) {
      applied = ShowPreferences(kBackupPreferencesPage);
      shown = BackupDialogs().settingsDialog != nullptr;
    });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    EXPECT_FALSE(ProcessIsAlive(n));
    EXPECT_FALSE(applied);
    EXPECT_FALSE(shown);
    processes.TearDown();
  });
}

}  // namespace
