// The open-database dialog's choice of a new database's place: its name cut to 26 characters, a
// folder of its own (numbered when the name is taken), and the installation's option for that.
#include <gtest/gtest.h>

#include <filesystem>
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
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), (folder / "Base/Base.Q9B"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Base"));
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), (folder / "Base1/Base.Q9B"));
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), (folder / "Base2/Base.Q9B"));
  for (int n = 3; n <= 99; ++n) std::filesystem::create_directory(folder / ("Base" + std::to_string(n)));
  EXPECT_EQ(MakeDatabaseFolder(folder / "Base.Q9B"), "") << "99 is the last number";
  EXPECT_EQ(MakeDatabaseFolder(folder / "missing/Base.Q9B"), "") << "no folder to make it in";
}

class NewStructureOption : public ServerShellFixture {};

TEST_F(NewStructureOption, TheFolderOptionStartsOnAndIsKeptByTheInstallation) {
  std::filesystem::create_directories(DataFolderPath());
  ASSERT_NE(OpenLocalPreferences(), -1);
  CloseLocalPreferences();
  gNextOpening.createFolderOption = 0;
  ReadOpenDatabaseOptions();
  EXPECT_TRUE(gNextOpening.createFolderOption) << "made with 1 when missing";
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
  DescribeStructure(folder / "Missing.Q9B", &described);
  EXPECT_TRUE(described.data.empty());
  EXPECT_TRUE(described.fullData.empty());
  EXPECT_EQ(described.kind, 3);
}

}  // namespace
