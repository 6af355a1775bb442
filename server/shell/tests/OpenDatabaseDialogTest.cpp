// The open-database dialog's choice of a new database's place: its name cut to 26 characters, a
// folder of its own (numbered when the name is taken), and the installation's option for that.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "app/shell/ApplicationFolders.h"
#include "app/shell/LocalPreferences.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/OpenDatabaseDialog.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/TempFolder.h"

namespace {

TEST(NewStructurePlace, ALongNameIsCutTo26CharactersAndAStructureGetsItsExtension) {
  struct Case {
    std::string path, shortened;
  };
  // The limit counts the bytes of the bare name, without folder or extension, and the extension
  // goes back on after the cut: a name of 30 loses "1234", one of exactly 26 is kept. In the last
  // case A to Y fill 25 bytes and the whole "é" has to go, so 25 bytes remain rather than 26.
  const Case kCases[] = {
      {"/b/New.Q9B", "/b/New.Q9B"},
      {"/b/ABCDEFGHIJKLMNOPQRSTUVWXYZ1234.Q9B", "/b/ABCDEFGHIJKLMNOPQRSTUVWXYZ.Q9B"},  // 30 characters
      {"/b/ABCDEFGHIJKLMNOPQRSTUVWXYZ.Q9B", "/b/ABCDEFGHIJKLMNOPQRSTUVWXYZ.Q9B"},      // 26: kept
      {"/b/New", "/b/New.Q9B"},
      // A cut never splits a character: "é" takes bytes 26 and 27.
      {"/b/ABCDEFGHIJKLMNOPQRSTUVWXY\xC3\xA9Z.Q9B", "/b/ABCDEFGHIJKLMNOPQRSTUVWXY.Q9B"},
  };
  for (const Case& c : kCases) EXPECT_EQ(ShortenStructureName(c.path), c.shortened) << c.path;
}

TEST(NewStructurePlace, ANewDatabaseGetsAFolderOfItsOwnNumberedWhenTheNameIsTaken) {
  TempFolder folder;
  // Only the folder takes the number; the structure in it keeps its name. These calls depend on
  // their order, since each leaves the folder that makes the next one count on.
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), (folder / "Base/Base.Q9B"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Base"));
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), (folder / "Base1/Base.Q9B"));
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), (folder / "Base2/Base.Q9B"));
  // Base, Base1 and Base2 exist from the calls above, so the loop starts at 3 and takes the
  // remaining names up to Base99. An empty path is how the failure is told.
  for (int n = 3; n <= 99; ++n) std::filesystem::create_directory(folder / ("Base" + std::to_string(n)));
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), "") << "99 is the last number";
  EXPECT_EQ(MakeDatabaseFolder(folder / "missing/Base.Q9B"), "") << "no folder to make it in";
}

// The rows of one database's recorded backups: from the last archive to the first, a missing archive
// file left out, the structure and data file of the same rank counted from the end of their lists.
TEST(RecentBackupRows, TheLastBackupComesFirstAndAMissingArchiveLeavesTheOthersTheirOwnFiles) {
  TempFolder folder;
  // Only the archives are made on disk. Structure and data paths such as "s2" name no file here
  // and are still expected in the rows, so a row depends on its archive alone.
  for (const char* name : {"a1.Q9BK", "a2.Q9BK", "a3.Q9BK"}) std::ofstream(folder / name) << "x";
  struct Case {
    const char* missing;
    std::vector<std::string> archives, structures, data;
  };
  // Without a2, a1 is still third from the end: it takes d1 and, as only s2 and s3 are listed, an
  // empty structure path. Ranking after the drop would give it s2 and d2 instead.
  const Case kCases[] = {
      {"", {"a3.Q9BK", "a2.Q9BK", "a1.Q9BK"}, {"s3", "s2", ""}, {"d3", "d2", "d1"}},
      {"a2.Q9BK", {"a3.Q9BK", "a1.Q9BK"}, {"s3", ""}, {"d3", "d1"}},
      {"a3.Q9BK", {"a2.Q9BK", "a1.Q9BK"}, {"s2", ""}, {"d2", "d1"}},
  };
  for (const Case& c : kCases) {
    RecentBackupLists lists;
    // The missing archive keeps its place in the list under a name that does not exist; taking the
    // entry out would shift the ranks of those before it.
    for (const char* name : {"a1.Q9BK", "a2.Q9BK", "a3.Q9BK"})
      lists.archives.push_back(name == std::string(c.missing) ? folder / "gone.Q9BK" : folder / name);
    lists.structures = {"s2", "s3"};  // the first backup's entry lost
    lists.dataFiles = {"d1", "d2", "d3"};
    VOpenDatabaseDialog dialog;
    FillRecentBackups(dialog, lists);
    std::vector<std::string> paths;
    for (const std::string& name : c.archives) paths.push_back(folder / name);
    EXPECT_EQ(dialog.archiveNames, c.archives) << c.missing;
    EXPECT_EQ(dialog.archivePaths, paths) << c.missing;
    EXPECT_EQ(dialog.structurePaths, c.structures) << c.missing;
    EXPECT_EQ(dialog.dataPaths, c.data) << c.missing;
  }
}

// An archive whose catalog cannot be read offers nothing to restore.
TEST(RecentBackupRows, AnArchiveThatCannotBeReadShowsNoContents) {
  TempFolder folder;
  std::ofstream(folder / "Damaged.Q9BK") << "not an archive";
  VOpenDatabaseDialog dialog;
  for (const std::string& chosen : {std::string(), folder / "Damaged.Q9BK", folder / "Missing.Q9BK"}) {
    dialog.chosenBackup = chosen;
    // Filled before each call, so that a failure has to empty the list and the contents of a
    // former choice cannot stay on show.
    dialog.backupContents = {"stale"};
    EXPECT_FALSE(ShowBackupContents(dialog)) << chosen;
    EXPECT_TRUE(dialog.backupContents.empty()) << chosen;
  }
}

class NewStructureOption : public ServerShellFixture {};

TEST_F(NewStructureOption, TheFolderOptionStartsOnAndIsKeptByTheInstallation) {
  std::filesystem::create_directories(DataFolderPath());
  ASSERT_NE(OpenLocalPreferences(), -1);
  CloseLocalPreferences();
  gNextOpening.createFolderOption = 0;
  ReadOpenDatabaseOptions();
  EXPECT_TRUE(gNextOpening.createFolderOption) << "made with 1 when missing";
  // The next read tells whether the value was stored: had the setter changed gNextOpening alone,
  // the read would bring back the stored 1.
  SetCreateFolderOption(false);
  EXPECT_FALSE(gNextOpening.createFolderOption);
  ReadOpenDatabaseOptions();
  EXPECT_FALSE(gNextOpening.createFolderOption) << "kept by the installation";
  SetCreateFolderOption(true);
  ReadOpenDatabaseOptions();
  EXPECT_TRUE(gNextOpening.createFolderOption);
}

TEST_F(NewStructureOption, TheTwoOptionsAreKeptApart) {
  std::filesystem::create_directories(DataFolderPath());
  struct Case {
    bool folder, backup;
  };
  const Case kCases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  gNextOpening.defaultBackupPolicyOption = 0;
  ReadOpenDatabaseOptions();
  EXPECT_TRUE(gNextOpening.defaultBackupPolicyOption) << "made with 1 when missing";
  for (const Case& c : kCases) {
    SetCreateFolderOption(c.folder);
    SetDefaultBackupPolicyOption(c.backup);
    // 2 equals neither false nor true, so both values have to come from the read. The cases where
    // the two options differ would show one stored in the other's place.
    gNextOpening.createFolderOption = gNextOpening.defaultBackupPolicyOption = 2;
    ReadOpenDatabaseOptions();
    EXPECT_EQ(gNextOpening.createFolderOption, c.folder) << c.folder << c.backup;
    EXPECT_EQ(gNextOpening.defaultBackupPolicyOption, c.backup) << c.folder << c.backup;
  }
}

TEST_F(NewStructureOption, TheDataFileChosenForAStructureIsRememberedInIt) {
  MakeDatabase();
  const std::string structure = folder / "Base.Q9B";
  const std::string chosen = folder / "Other.Q9D";
  ASSERT_TRUE(StoreChosenDataPath(structure, chosen));
  StructureDescription described;
  DescribeStructure(structure, &described);
  EXPECT_EQ(described.data, chosen);
  EXPECT_EQ(described.fullData, chosen);
  EXPECT_FALSE(StoreChosenDataPath(folder / "Missing.Q9B", chosen)) << "no structure to remember it";
}

TEST_F(NewStructureOption, ARecentStructureIsDescribedByTheDataFileItRemembers) {
  MakeDatabase();
  StructureDescription described;
  DescribeStructure(folder / "Base.Q9B", &described);
  EXPECT_EQ(described.kind, 3);
  EXPECT_FALSE(described.data.empty());
  EXPECT_EQ(described.fullData, folder / "Base.Q9D") << described.data;
  // The same description is used again, so the paths found for Base must be cleared. kind is 3
  // both times and cannot tell a missing structure; the empty paths do.
  DescribeStructure(folder / "Missing.Q9B", &described);
  EXPECT_TRUE(described.data.empty());
  EXPECT_TRUE(described.fullData.empty());
  EXPECT_EQ(described.kind, 3);
}

}  // namespace
