// The recent backup paths as the server keeps them: each backup appends its archive, data file and
// structure file to the settings file in the database's "Preferences" folder, which the next run of
// the server reads and adds to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/DatabaseSettingsFile.h"
#include "server/shell/OpenDatabaseDialog.h"
#include "services/backup/RecentBackupPaths.h"
#include "services/backup/tests/BackupServerFixture.h"

namespace {

class RecentBackupPathsServer : public BackupServerFixture {
 protected:
  void TearDown() override {
    SetDatabaseSettingsFile({});
    BackupServerFixture::TearDown();
  }
  void BackUpOnce() {
    StartServer();
    const int status =
        InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
    ASSERT_EQ(status, 0) << output;
    StopServer(SIGTERM);
  }
  // The lists as the settings file holds them, read as another program would.
  std::vector<std::string> Listed(int16_t kind) {
    SetDatabaseSettingsFile(folder / "Base.Q9B");
    std::vector<std::string> paths = RecentBackupPaths(kind);
    SetDatabaseSettingsFile({});
    return paths;
  }
};

TEST_F(RecentBackupPathsServer, EachBackupAddsItsPathsAndTheNextRunKeepsThem) {
  const std::string sets = folder / "sets";
  WriteSettings([&](BackupSettings& s) { s.destinationFolder = sets + "/"; });
  std::filesystem::create_directories(sets);
  BackUpOnce();
  const std::string settingsFile = folder / "Preferences/Base.RSR";
  ASSERT_TRUE(std::filesystem::exists(settingsFile)) << "the settings file is made in the Preferences folder";
  EXPECT_EQ(Listed(kRecentArchives), (std::vector<std::string>{sets + "/Base[0001].Q9BK"}));

  BackUpOnce();  // a new run of the server: it reads the list and adds to it
  struct Case {
    int16_t kind;
    std::vector<std::string> paths;
  };
  const Case kCases[] = {
      {kRecentArchives, {sets + "/Base[0001].Q9BK", sets + "/Base[0002].Q9BK"}},
      {kRecentDataFiles, {folder / "Base.Q9D", folder / "Base.Q9D"}},
      {kRecentStructureFiles, {folder / "Base.Q9B", folder / "Base.Q9B"}},
  };
  for (const Case& c : kCases) EXPECT_EQ(Listed(c.kind), c.paths) << "kind " << c.kind;
}

// The open-database dialog, shown with no database open, lists the backups each recent database
// recorded, the latest first, with the structure and data file of each, and the latest one's
// contents; the archive deleted since is left out, and a database without backups adds nothing.
TEST_F(RecentBackupPathsServer, TheOpenDatabaseDialogListsTheRecentDatabasesBackupsLatestFirst) {
  const std::string sets = folder / "sets";
  WriteSettings([&](BackupSettings& s) { s.destinationFolder = sets + "/"; });
  std::filesystem::create_directories(sets);
  BackUpOnce();
  BackUpOnce();
  BackUpOnce();
  std::filesystem::remove(sets + "/Base[0002].Q9BK");
  SetDatabaseSettingsFile({});
  VOpenDatabaseDialog dialog;
  FillRecentBackups(dialog, std::vector<std::string>{folder / "Base.Q9B", folder / "Other/None.Q9B"});
  EXPECT_EQ(dialog.archivePaths, (std::vector<std::string>{sets + "/Base[0003].Q9BK", sets + "/Base[0001].Q9BK"}));
  EXPECT_EQ(dialog.archiveNames, (std::vector<std::string>{"Base[0003].Q9BK", "Base[0001].Q9BK"}));
  EXPECT_EQ(dialog.structurePaths, (std::vector<std::string>{folder / "Base.Q9B", folder / "Base.Q9B"}));
  EXPECT_EQ(dialog.dataPaths, (std::vector<std::string>{folder / "Base.Q9D", folder / "Base.Q9D"}));
  EXPECT_EQ(dialog.chosenBackup, sets + "/Base[0003].Q9BK");
  ASSERT_FALSE(dialog.backupContents.empty()) << "the latest archive's items";
  bool dataFileListed = false;
  for (const std::string& item : dialog.backupContents) dataFileListed |= item.find("Base.Q9D") != std::string::npos;
  EXPECT_TRUE(dataFileListed) << ::testing::PrintToString(dialog.backupContents);
  EXPECT_TRUE(DatabaseSettingsFilePath().empty()) << "no database named afterwards";
  EXPECT_FALSE(std::filesystem::exists(folder / "Other")) << "nothing made for a database without backups";
}

// Without an open database there is no settings file: nothing is stored and nothing is made.
TEST_F(RecentBackupPathsServer, WithoutADatabaseNothingIsStored) {
  SetDatabaseSettingsFile({});
  EXPECT_NE(AddRecentBackupPath("/sets/Base[0001].Q9BK", kRecentArchives), 0);
  EXPECT_TRUE(RecentBackupPaths(kRecentArchives).empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "Preferences"));
}

}  // namespace
