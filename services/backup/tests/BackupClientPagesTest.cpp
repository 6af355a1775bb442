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
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbWindows.h"
#include "platform/state/ProgramState.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/tests/BackupServerFixture.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/ShellGlobals.h"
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
    StartScreen(processes);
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
  // The client's processes and its screen, with no dialog shown yet.
  void StartScreen(ClientProcesses& processes) {
    processes.SetUp();
    ClearModalDialogScreen();
    // Only the backup's own state: the whole program's reset would close the resources the test opened.
    ResetBackupState();
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
  }
  static void ClickObject(DialogContext* c, const char* variable) {
    VFormObject* object = static_cast<VFormContext*>(c->form)->FindFormObjectByVariable(variable);
    ASSERT_NE(object, nullptr) << variable;
    InjectClickInFrontWindow(object->GetRecord()->rect);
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
      // The server's files, which the client cannot see, with their sizes as the server has them.
      const auto kilobytes = [&](const char* name) {
        return std::to_string(std::filesystem::file_size(folder / name) / 1024) + " KB";
      };
      EXPECT_EQ(Text(c, "txt_StructFileName"), "Base.Q9B");
      EXPECT_EQ(Text(c, "txt_StructFileSize"), kilobytes("Base.Q9B"));
      EXPECT_EQ(Text(c, "txt_DataFileName"), "Base.Q9D");
      EXPECT_EQ(Text(c, "txt_DataFileSize"), kilobytes("Base.Q9D"));
      EXPECT_NE(Text(c, "txt_StructFileSize"), "0 KB");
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

// The structure's menu bar 1: one menu "Tools" with one item that runs nothing.
void WriteOneMenuBar() {
  constexpr size_t kMenuHeader = 24, kItemSize = 86, kItemFlagsAt = 64;
  constexpr uint16_t kEnabled = 1u << 8;
  std::vector<uint8_t> menu(kMenuHeader + kItemSize, 0);
  menu[0] = 1;
  const std::string title = "Tools", item = "Nothing";
  menu[2] = uint8_t(title.size());
  std::copy(title.begin(), title.end(), menu.begin() + 3);
  menu[kMenuHeader] = uint8_t(item.size());
  std::copy(item.begin(), item.end(), menu.begin() + kMenuHeader + 1);
  menu[kMenuHeader + kItemFlagsAt + 1] = uint8_t(kEnabled >> 8);
  std::vector<uint8_t> bar(12 + 6, 0);
  bar[0] = 1;
  bar[12] = 5;
  const std::vector<uint8_t> bars = {1, 0, 1, 0};
  ASSERT_TRUE(WriteNewPseudoResource(menu.data(), int32_t(menu.size()), TbFourCC("MENQ"), 5, 0));
  ASSERT_TRUE(WriteNewPseudoResource(bar.data(), int32_t(bar.size()), TbFourCC("BAQ9"), 1, 0));
  ASSERT_TRUE(WriteNewPseudoResource(bars.data(), int32_t(bars.size()), TbFourCC("LIBA"), 0, 0));
}

// The client program's own resources (this test program carries the server's): the image built
// beside the test programs, opened as a resource file.
int16_t OpenClientResources() {
  const std::filesystem::path image = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resources/client.rsr";
  TbFileSpec spec{};
  if (TbPathToFileSpec(image.c_str(), &spec) != 0) return -1;
  return TbOpenResFileSpec(&spec, kTbFsRdPerm);
}

// In user mode the standard edit menu's "Preferences..." (its item 12) opens the backup pages with
// the server's settings, read-only: chosen in the band by the keys of the menu loop.
TEST_F(BackupClientPages, ThePreferencesItemOfUserModeOpensThePages) {
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = folder / "sets/";
    s.frequency = kFrequencyDaily;
    s.dailyEvery = 4;
  });
  std::filesystem::create_directories(folder / "sets");
  StartServer();
  AsClient([&] {
    const int16_t client = OpenClientResources();
    ASSERT_GT(client, 0) << "the client's resource image";
    TemporaryStructure structure;
    ASSERT_GT(structure.File(), 0);
    WriteOneMenuBar();
    ClientProcesses processes;
    StartScreen(processes);
    Backup().settings = BackupSettings{};
    auto passUntil = [](const std::function<bool()>& done) {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
      return done();
    };
    ASSERT_TRUE(StartUserMode());
    // File, Edit, the bar's menu, the Designer's design menu, the windows menu and the help menu.
    ASSERT_TRUE(passUntil([] { return TbClassicMenuBarShown() && TbCountMenuBarMenus() == 6; }))
        << TbClassicMenuBarShown() << " " << TbCountMenuBarMenus() << " " << UserModeRunning();
    unsigned char title[256];
    TbGetMenuTitle(TbGetIndMenuBarMenu(2), title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Edit");
    TbRect edit{};
    ASSERT_TRUE(TbGetMenuBarTitleRect(2, &edit));
    static bool keyed;
    keyed = false;
    TbSetMenuMessageProc(CurrentPortingState().menus.classicOwner, [](HWND, uint16_t message, uintptr_t, intptr_t) -> intptr_t {
      if (message == kTbMsgEnterIdle && !keyed) {
        keyed = true;
        constexpr uint8_t kUp = 0x1E, kReturn = 0x0D;
        DisplayInjectKeyDown(kUp, 0);  // from the top round to the last item
        DisplayInjectKeyDown(kReturn, 0);
      }
      return 0;
    });
    const DisplayPoint at{int16_t((edit.top + edit.bottom) / 2), int16_t(edit.left + 5)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    ASSERT_TRUE(passUntil([] { return BackupDialogs().settingsDialog != nullptr && DisplayPendingInputCount() == 0; }))
        << "the pages did not open";
    DialogContext* c = BackupDialogs().settingsDialog;
    EXPECT_EQ(Text(c, "txt_BkDays"), "4") << "the server's settings";
    VFormObject* destination = static_cast<VFormContext*>(c->form)->FindFormObjectByVariable("txt_DestFolder");
    ASSERT_NE(destination, nullptr);
    EXPECT_TRUE(destination->IsDisabled());
    DisplayInjectKeyDown(0x1B, 0);
    EXPECT_TRUE(passUntil([] { return BackupDialogs().settingsDialog == nullptr; })) << "Escape closes the pages";
    EXPECT_TRUE(UserModeRunning()) << "user mode goes on";
    EndUserMode();
    FreeUserMenuTables();
    processes.TearDown();
    TbCloseResFile(client);
  });
}

}  // namespace
