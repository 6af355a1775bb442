// The open database's settings resource file: named after the structure in the "Preferences" folder
// of the database folder, made with its folder when first used, made again when a kill left it empty,
// and none without an open database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/shell/DatabaseSettingsFile.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"

namespace {

class DatabaseSettingsFileTest : public ::testing::Test {
 protected:
  void TearDown() override { SetDatabaseSettingsFile({}); }
  TempFolder folder;
};

TEST_F(DatabaseSettingsFileTest, ItLiesInThePreferencesFolderAndIsMadeAgainWhenLeftEmpty) {
  SetDatabaseSettingsFile(folder / "Base.Q9B");
  const std::string path = folder / "Preferences/Base.RSR";
  EXPECT_EQ(DatabaseSettingsFilePath(), path);
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is made before it is used";
  TbFileSpec spec{};
  ASSERT_TRUE(DatabaseSettingsFileSpec(&spec));
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);

  // A kill while the file was made leaves it empty: the next use makes it again, and it takes writes.
  std::ofstream(path, std::ios::trunc).close();
  ASSERT_EQ(std::filesystem::file_size(path), 0u);
  ASSERT_TRUE(DatabaseSettingsFileSpec(&spec));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(WriteResourceLong(TbFourCC("test"), 1, 4242), 0) << "the typed settings of positive numbers go there";
  EXPECT_EQ(ReadResourceLong(TbFourCC("test"), 1, 0), 4242);
}

TEST_F(DatabaseSettingsFileTest, WithoutAnOpenDatabaseThereIsNone) {
  SetDatabaseSettingsFile({});
  TbFileSpec spec{};
  EXPECT_FALSE(DatabaseSettingsFileSpec(&spec));
  EXPECT_EQ(DatabaseSettingsFilePath(), "");
  EXPECT_EQ(ReadResourceLong(TbFourCC("test"), 1, 7), 7) << "the default";
}

}  // namespace
