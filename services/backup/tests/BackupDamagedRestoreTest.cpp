// The restore of the last set over a damaged data file of several segments, as the opening asks
// it: with AutomaticRestore and no desktop, at once; with AutomaticRestore on a desktop, in the
// manual-restore dialog, which starts by itself and closes at the end. Every segment of the set
// takes its place and each damaged one is kept beside it. A restore with no restore dialog open
// shows its progress in the plain window "Recovering...".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/CurrentDatabase.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/BackupRestore.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/system/VSystem.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string TitleOf(TbWindowPtr w) {
  unsigned char title[256] = {0};
  TbGetWTitle(w, title);
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

bool WindowTitled(const std::string& title) {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TitleOf(w) == title) return true;
  return false;
}

class BackupDamagedRestore : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ClearModalDialogScreen();
    ResetBackupDialogs();
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
    std::ofstream(folder / "Base.Q9B") << "structure";
    std::ofstream(folder / "Base.Q9D") << "damaged data";
    std::ofstream(folder / "Base.Q9S") << "damaged segment";
    TbPathToFileSpec((folder / "Base.Q9B").c_str(), &gDatabase.structureSpec);
    archive = MakeSet();
  }
  void TearDown() override {
    Backup().settings = BackupSettings{};
    Backup().place = BackupDatabasePlace{};
    Backup().log.reset();
    gDatabase.structureSpec = TbFileSpec{};
    ResetBackupDialogs();
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }
  // The set as a backup writes it: both segments tagged as the data file's.
  std::string MakeSet() {
    const std::string source = folder / "source";
    std::filesystem::create_directories(source);
    std::ofstream(source + "/Base.Q9D") << "restored data";
    std::ofstream(source + "/Base.Q9S") << "restored segment";
    const std::string path = folder / "Base[0001].Q9BK";
    VFileFolderStream stream;
    stream.SetArchiveFile(BackupPathText(path));
    stream.SetBaseFolder(BackupPathText(source + "/"));
    stream.AddFile(new VFile(BackupPathText(source + "/Base.Q9D"), 0, 0, kFileKeepsExtension), nullptr,
                   BackupPathText("Data-   1"));
    stream.AddFile(new VFile(BackupPathText(source + "/Base.Q9S"), 0, 0, kFileKeepsExtension), nullptr,
                   BackupPathText("Data-   2"));
    EXPECT_EQ(stream.Write(), 0);
    std::filesystem::remove_all(source);
    return path;
  }
  void WriteSettings(bool automaticRestore) {
    BackupDatabasePlace place;
    place.folder = folder.Path() + "/";
    place.dataFile = folder / "Base.Q9D";
    place.structureFile = folder / "Base.Q9B";
    BackupSettings settings;
    SetDefaultBackupSettings(settings, place);
    settings.currentBackupSet = 1;
    settings.lastBackupPath = archive;
    settings.automaticRestore = automaticRestore;
    std::string problem;
    ASSERT_EQ(WriteBackupSettings(BackupSettingsPath(place), place, settings, &problem), 0) << problem;
  }
  void ExpectRestoredWithDamagedKept() {
    EXPECT_EQ(Contents(folder / "Base.Q9D"), "restored data");
    EXPECT_EQ(Contents(folder / "Base.Q9S"), "restored segment") << "the segment after the first";
    EXPECT_EQ(Contents(folder / "Base.Q9D.damaged"), "damaged data");
    EXPECT_EQ(Contents(folder / "Base.Q9S.damaged"), "damaged segment");
    EXPECT_FALSE(std::filesystem::exists(folder / "Damaged-Restore")) << "nothing left beside";
    EXPECT_NE(Contents(folder / kBackupLogFileName).find("*** Automatic Full Backup Restore"), std::string::npos)
        << Contents(folder / kBackupLogFileName);
  }

  VSystem fSystem;
  TempFolder folder;
  std::string archive;
};

TEST_F(BackupDamagedRestore, WithoutADesktopOnlyAnAutomaticRestoreIsMadeAndEverySegmentComesBack) {
  WriteSettings(false);
  EXPECT_EQ(RestoreDamagedData(folder / "Base.Q9D"), 218) << "not automatic: nobody to ask";
  EXPECT_EQ(Contents(folder / "Base.Q9D"), "damaged data") << "left alone";
  EXPECT_EQ(Contents(folder / "Base.Q9S"), "damaged segment") << "left alone";

  WriteSettings(true);
  EXPECT_EQ(RestoreDamagedData(folder / "Base.Q9D"), 0);
  ExpectRestoredWithDamagedKept();
  EXPECT_FALSE(WindowTitled("Recovering...")) << "closed at the end";
}

TEST_F(BackupDamagedRestore, OnADesktopAnAutomaticRestoreRunsInItsDialogWithoutAQuestion) {
  WriteSettings(true);
  int16_t result = -1;
  bool dialogSeen = false;
  const int16_t n = Spawn([&](LanguageTask*) { result = RestoreDamagedData(folder / "Base.Q9D"); });
  ASSERT_GT(n, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    dialogSeen |= WindowTitled("BackupRestoreManual");
    EXPECT_FALSE(WindowTitled("BackupDataDamaged")) << "no question with AutomaticRestore";
  }
  ASSERT_FALSE(ProcessIsAlive(n)) << "the dialog did not close by itself";
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(dialogSeen);
  ExpectRestoredWithDamagedKept();
}

TEST_F(BackupDamagedRestore, WithNoRestoreDialogOpenTheProgressShowsInARecoveringWindow) {
  uint8_t cancel = 1;
  RecoverProgress(0, 0, 0, 1000, 0, &cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_TRUE(WindowTitled("Recovering...")) << "opened at the start";
  struct Case {
    uint64_t done, total;
    int32_t percent;
  };
  const Case kCases[] = {{250, 1000, 25}, {3ull << 33, 6ull << 33, 50}, {1000, 1000, 100}};
  for (const Case& c : kCases) {
    RecoverProgress(1, uint32_t(c.done), uint32_t(c.done >> 32), uint32_t(c.total), uint32_t(c.total >> 32), &cancel);
    EXPECT_EQ(BackupDialogs().recoverPercent, c.percent) << c.done << " of " << c.total;
  }
  RecoverProgress(2, 0, 0, 1000, 0, &cancel);
  EXPECT_FALSE(WindowTitled("Recovering...")) << "closed at the end";

  // A real restore with no dialog open leaves no window behind.
  EXPECT_EQ(RestoreArchive(archive, folder / "elsewhere"), 0);
  EXPECT_FALSE(WindowTitled("Recovering..."));
  EXPECT_EQ(Contents(folder / "elsewhere/Base.Q9S"), "restored segment");
}

}  // namespace
