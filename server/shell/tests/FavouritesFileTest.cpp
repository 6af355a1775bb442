// The list of recent databases: most recent first, each once, at most 50, kept in its XML file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "server/shell/FavouritesFile.h"
#include "server/shell/OpenDatabaseDialog.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VText.h"

namespace {

// XDG_DATA_HOME has to be set before the tests run, because a std::string cannot be built from the
// null that getenv returns otherwise.
std::string FilePath() { return std::string(std::getenv("XDG_DATA_HOME")) + "/q9/Q9Server Databases.XML"; }

VText T(const std::string& text) {
  VText t;
  t.FromCString(text.c_str(), 0);
  return t;
}

// Opens the file anew on each call, so the result is what was last saved and not the state of some
// object still in memory. No file object gives an empty vector. Each UTF-16 unit is cut to one
// char, so only ASCII paths compare correctly.
std::vector<std::string> Listed() {
  std::vector<std::string> paths;
  std::unique_ptr<VXmlQ9PrefsFile> file(OpenFavouritesFile());
  if (!file) return paths;
  VXmlComplexList list;
  file->ReadRecentItems(list);
  // The list counts from 1, so the last valid index is GetCount() itself.
  for (int32_t i = 1; i <= list.GetCount(); ++i) {
    std::string text;
    for (char16_t c : U(static_cast<VXmlFavorisDatabases*>(list.GetNth(i))->GetPath())) text += char(c);
    paths.push_back(text);
  }
  return paths;
}

// One full cycle of open, add and save, so consecutive calls meet only through the file. A failed
// ASSERT here leaves this helper alone; the calling test goes on.
void Add(const std::string& path) {
  std::unique_ptr<VXmlQ9PrefsFile> file(OpenFavouritesFile());
  ASSERT_NE(file, nullptr);
  file->AddRecentItem(T(path), 0);
  ASSERT_TRUE(file->Save());
}

class FavouritesFile : public ::testing::Test {
 protected:
  // Removing a file that does not exist is no error, so this also holds for the first run.
  // Clearing on both sides keeps a list left by an interrupted run out of the next test.
  void SetUp() override { std::filesystem::remove(FilePath()); }
  void TearDown() override { std::filesystem::remove(FilePath()); }
};

TEST_F(FavouritesFile, TheDialogsListIsTheFilesAndAFileWithNoItemIsDeletedWhenItIsRead) {
  Add("/a.Q9B");
  Add("/b.Q9B");
  EXPECT_EQ(FillRecentDatabases(), (std::vector<std::string>{"/b.Q9B", "/a.Q9B"}));
  EXPECT_TRUE(std::filesystem::exists(FilePath()));
  {
    std::unique_ptr<VXmlQ9PrefsFile> file(OpenFavouritesFile());
    ASSERT_NE(file, nullptr);
    file->RemoveRecentItem(T("/a.Q9B"));
    file->RemoveRecentItem(T("/b.Q9B"));
    ASSERT_TRUE(file->Save());
  }
  // Saving a list without items still leaves a file; it is the read by FillRecentDatabases on the
  // next line that deletes it.
  ASSERT_TRUE(std::filesystem::exists(FilePath()));
  EXPECT_TRUE(FillRecentDatabases().empty());
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  Add("/c.Q9B");
  EXPECT_EQ(Listed(), std::vector<std::string>{"/c.Q9B"}) << "the list starts again";
}

TEST_F(FavouritesFile, TheDialogsRowsWrittenBackBecomeTheListAndNoRowDeletesTheFile) {
  for (const char* p : {"/a.Q9B", "/b.Q9B", "/c.Q9B"}) Add(p);
  {
    VOpenDatabaseDialog dialog;
    ASSERT_TRUE(SaveRecentDatabases(dialog, {"/c.Q9B", "/a.Q9B"}));
    EXPECT_TRUE(dialog.favouritesChanged);
    // The rows are only held by the dialog so far: the file still has all three paths, newest
    // first. The end of this block destroys the dialog, and only then does the file become /c, /a.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"/c.Q9B", "/b.Q9B", "/a.Q9B"})) << "written when the dialog ends";
  }
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/c.Q9B", "/a.Q9B"}));
  EXPECT_EQ(FillRecentDatabases(), (std::vector<std::string>{"/c.Q9B", "/a.Q9B"}));
  VOpenDatabaseDialog dialog;
  // With no rows the file goes at once, while the dialog is still alive, and favouritesChanged
  // stays false.
  ASSERT_TRUE(SaveRecentDatabases(dialog, {}));
  EXPECT_FALSE(dialog.favouritesChanged);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

// Removing the last item leaves an empty file: a later opening is still recorded.
TEST_F(FavouritesFile, AnEmptyFileLeftByTheLastRemovalTakesTheNextDatabase) {
  // An ofstream does not create missing folders, and the fixture removes only the file, so the
  // folder may not exist yet.
  std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
  std::ofstream(FilePath()).close();
  ASSERT_EQ(std::filesystem::file_size(FilePath()), 0u);
  Add("/d.Q9B");
  EXPECT_EQ(Listed(), std::vector<std::string>{"/d.Q9B"});
}

// A file of another shape (its records at the top, no list around them) is not the list: it is left as
// it is, where reading it as the list and saving would have emptied it and lost the new database too.
TEST_F(FavouritesFile, AFileOfAnotherShapeIsLeftAsItIs) {
  std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
  const std::string foreign =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Database><DatabaseName>/a.Q9B</DatabaseName></Database>";
  std::ofstream(FilePath(), std::ios::binary) << foreign;
  std::unique_ptr<VXmlQ9PrefsFile> file(OpenFavouritesFile());
  EXPECT_EQ(file, nullptr);
  std::ifstream in(FilePath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), foreign);
}

TEST_F(FavouritesFile, ADatabaseOpenedAgainMovesToTheTopAndIsListedOnce) {
  for (const char* p : {"/a.Q9B", "/b.Q9B", "/c.Q9B", "/d.Q9B"}) Add(p);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/d.Q9B", "/c.Q9B", "/b.Q9B", "/a.Q9B"}));
  Add("/a.Q9B");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/a.Q9B", "/d.Q9B", "/c.Q9B", "/b.Q9B"}));
  // Adding the path that is already first must change neither the order nor the length.
  Add("/a.Q9B");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/a.Q9B", "/d.Q9B", "/c.Q9B", "/b.Q9B"}));
  std::unique_ptr<VXmlQ9PrefsFile> file(OpenFavouritesFile());
  file->RemoveRecentItem(T("/d.Q9B"));
  ASSERT_TRUE(file->Save());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/a.Q9B", "/c.Q9B", "/b.Q9B"}));
}

TEST_F(FavouritesFile, TheFiftyFirstDatabaseDropsTheOldest) {
  // Numbers 1 to 51 go in one by one, so the last addition pushes out /db1 and leaves /db51 down
  // to /db2.
  for (int i = 1; i <= 51; ++i) Add("/db" + std::to_string(i) + ".Q9B");
  const std::vector<std::string> listed = Listed();
  ASSERT_EQ(listed.size(), 50u);
  EXPECT_EQ(listed.front(), "/db51.Q9B");
  EXPECT_EQ(listed.back(), "/db2.Q9B");
  std::ifstream in(FilePath());
  const std::string text(std::istreambuf_iterator<char>(in), {});
  size_t count = 0;
  // Counts records in the raw text, so a dropped record that stayed in the file would show. The
  // closing bracket in the pattern keeps <DatabaseName> from being counted.
  for (size_t at = text.find("<Database>"); at != std::string::npos; at = text.find("<Database>", at + 1)) ++count;
  EXPECT_EQ(count, 50u);
  EXPECT_NE(text.find("<Favoris>0</Favoris>"), std::string::npos);
}

TEST_F(FavouritesFile, AFileThatDoesNotParseIsNeitherReadNorWritten) {
  std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
  {
    // The stream's own block closes it, so the unfinished XML is on disk before the file is opened
    // below.
    std::ofstream out(FilePath());
    out << "<OpenDatabasePreferences><RecentItems>";
  }
  EXPECT_EQ(OpenFavouritesFile(), nullptr);
  RecordRecentDatabase(TbFileSpec{});
  std::ifstream in(FilePath());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<OpenDatabasePreferences><RecentItems>");
}

}  // namespace
