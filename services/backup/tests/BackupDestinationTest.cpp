// The server's load of the backup settings when their destination is no folder: on a desktop the
// user is asked and chooses another one (a folder of another computer refused, the chooser shown
// again), or, declining or cancelling, takes the database folder, and the mended settings are
// written back; with nobody to ask the setting is kept. The dialogs are answered with keys on the headless screen.
#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "server/engine/EngineProcess.h"
#include "server/shell/FolderChoice.h"
#include "services/backup/BackupSettings.h"
#include "services/backup/VBackupPref.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/VSystem.h"

namespace {

class BackupDestinationTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ClearModalDialogScreen();
    fSavedSystem = std::exchange(gVSystem, &fSystem);
    place.folder = folder.Path() + "/";
    place.structureFile = folder / "Base.Q9B";
    place.dataFile = folder / "Base.Q9D";
    std::ofstream(place.structureFile) << "structure";
    std::ofstream(place.dataFile) << "data";
    std::filesystem::create_directories(folder / "sets");
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    LanguageProcessFixture::TearDown();
  }
  void WriteDestination(const std::string& destination) {
    BackupSettings settings;
    SetDefaultBackupSettings(settings, place);
    settings.destinationFolder = destination;
    settings.currentBackupSet = 2;  // not pristine: the file is written
    std::string problem;
    ASSERT_EQ(WriteBackupSettings(GetBackupSettingsPath(place), place, settings, &problem), 0) << problem;
  }
  std::string StoredDestination() {
    BackupSettings stored;
    std::string problem;
    EXPECT_EQ(ReadBackupSettings(GetBackupSettingsPath(place), place, stored, &problem), 0) << problem;
    return stored.destinationFolder;
  }
  static void Type(const std::string& keys) {
    constexpr uint8_t kBackspace = 8, kBackspaceCode = 0x33;
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), uint8_t(k) == kBackspace ? kBackspaceCode : 0);
  }
  // The load run in a language process; each answer is typed once a window shows and the input
  // before it was taken. Answers the count of answers typed.
  size_t LoadAnswering(BackupSettings& settings, const std::vector<std::string>& answers) {
    return RunAnswering([&] { LoadBackupSettings(settings, place); }, answers);
  }
  size_t RunAnswering(const std::function<void()>& body, const std::vector<std::string>& answers) {
    const int16_t n = Spawn([&](LanguageTask*) { body(); });
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (next < answers.size() && TbGetWindowList() && DisplayPendingInputCount() == 0 &&
          !TbEventAvail(kTbEveryEvent, nullptr))
        Type(answers[next++]);
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the load did not end; answers typed: " << next;
    return next;
  }

  VSystem fSystem;

  VSystem* fSavedSystem = nullptr;
  TempFolder folder;
  BackupDatabasePlace place;
};

TEST_F(BackupDestinationTest, AnExistingDestinationIsKeptWithoutAQuestion) {
  WriteDestination(folder / "sets/");
  SetAlertsAllowed(true);
  BackupSettings settings;
  EXPECT_EQ(LoadAnswering(settings, {}), 0u);
  EXPECT_EQ(settings.destinationFolder, folder / "sets/");
  EXPECT_FALSE(RepairBackupDestination(settings, place));
}

TEST_F(BackupDestinationTest, WithNobodyToAskAMissingDestinationIsKeptAndSaid) {
  struct Case {
    const char* what;
    std::string destination;
  };
  std::ofstream(folder / "a file") << "not a folder";
  const Case kCases[] = {{"nothing there", folder / "gone/"}, {"a file there", folder / "a file/"}};
  for (const Case& c : kCases) {
    WriteDestination(c.destination);
    BackupSettings settings;
    EXPECT_EQ(LoadAnswering(settings, {}), 0u) << c.what;
    EXPECT_EQ(settings.destinationFolder, c.destination) << c.what;
    EXPECT_EQ(StoredDestination(), c.destination) << c.what << ": the setting is not rewritten";
  }
}

TEST_F(BackupDestinationTest, OnADesktopTheUserChoosesTheNewDestinationOrKeepsTheDatabaseFolder) {
  const std::string clear(300, '\x08');
  const std::string chosen = folder / "sets";
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    std::string expected;
  };
  const Case kCases[] = {
      {"declined", {"\x1B"}, place.folder},
      {"chooser cancelled", {"\r", "\x1B"}, place.folder},
      {"chosen", {"\r", clear + chosen + "\r"}, chosen + "/"},
      // Another computer's folder is refused with an alert, and the chooser comes back.
      {"network path refused first", {"\r", clear + "//" + chosen + "\r", "\r", clear + chosen + "\r"}, chosen + "/"},
  };
  SetAlertsAllowed(true);
  for (const Case& c : kCases) {
    WriteDestination(folder / "gone/");
    BackupSettings settings;
    EXPECT_EQ(LoadAnswering(settings, c.answers), c.answers.size()) << c.what;
    EXPECT_EQ(settings.destinationFolder, c.expected) << c.what;
    EXPECT_EQ(StoredDestination(), c.expected) << c.what << ": written back";
    EXPECT_EQ(TbGetWindowList(), nullptr) << c.what << ": every dialog closed";
    ClearModalDialogScreen();
  }
}

// The folder choice itself: cancelled, chosen (the folder's file specification) or not chosen (nothing of that
// name), the process's interruption flag cleared each time.
TEST_F(BackupDestinationTest, TheFolderChoiceAnswersCancelledChosenOrNotChosenAndClearsTheInterruption) {
  const std::string clear(300, '\x08');
  const std::string sets = folder / "sets";
  struct Case {
    const char* what;
    std::string answer;
    int16_t result;
  };
  const Case kCases[] = {
      {"cancelled", "\x1B", kFolderChoiceCancelled},
      {"chosen", clear + sets + "\r", kFolderChosen},
      {"no such folder", clear + (folder / "gone") + "\r", kFolderNotChosen},
  };
  SetAlertsAllowed(true);
  for (const Case& c : kCases) {
    int16_t result = 0;
    bool interrupted = true;
    TbFileSpec spec{};
    std::string path;
    RunAnswering(
        [&] {
          CurrentEngineProcess().interrupted = true;
          result = ChooseFolder(&spec, FileDialogRequest{}, &path);
          interrupted = CurrentEngineProcess().interrupted;
        },
        {c.answer});
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_FALSE(interrupted) << c.what << ": the interruption flag cleared";
    if (c.result == kFolderChosen) {
      char chosen[1024];
      ASSERT_EQ(TbFileSpecToPath(&spec, chosen, sizeof chosen), 0) << c.what;
      EXPECT_EQ(std::string(chosen), sets) << c.what << ": the folder's spec";
      EXPECT_EQ(path, sets + "/") << c.what << ": the path as chosen";
    }
    ClearModalDialogScreen();
  }
}

}  // namespace
