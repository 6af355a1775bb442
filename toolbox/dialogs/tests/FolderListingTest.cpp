// The file browser's folder listing on real folders: the desktop's order, hidden names and filters,
// names that are not UTF-8, a folder of a hundred thousand names read in bounded batches, and the
// reason given for a folder that cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "toolbox/dialogs/FolderListing.h"

namespace {

// Fills real temporary folders and checks what FolderListing makes of them. A listing is opened,
// read in batches until ReadMore returns true, and then looked at through its shown entries, which
// follow the hidden, filter and folders-only settings. Tests compare those entries by their raw
// names, since the text shown for a name can differ from its bytes.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

std::vector<std::string> ShownNames(const FolderListing& listing) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < listing.CountShown(); ++i) names.push_back(listing.GetShown(i).name);
  return names;
}

// ReadMore returns true once nothing is left, so the loop body stays empty. It also ends after a
// failed Open, where the first call already returns true.
void ReadAll(FolderListing& listing) {
  while (!listing.ReadMore(1000)) {
  }
}

TEST(FolderListing, FoldersComeFirstThenNamesInTheDesktopsOrder) {
  TempFolder folder;
  // The accented name is split into two literals because the "c" of "clair" is a hex digit and
  // would otherwise be read as part of the escape.
  for (const char* name : {"file10.txt", "File2.txt", "file1.txt", "apple.csv", "Zeta.txt", ".profile", "\xC3\x89" "clair.txt"})
    Touch(folder / name);
  for (const char* name : {"b folder", "A folder", ".cache"}) std::filesystem::create_directory(folder / name);
  std::filesystem::create_directory_symlink(folder / "b folder", folder / "link to b");
  FolderListing listing;
  ASSERT_TRUE(listing.Open(folder.Path()));
  ReadAll(listing);
  // Case is ignored and digits compare as numbers, which puts File2 between file1 and file10.
  const std::vector<std::string> expected{"A folder",  "b folder",  "link to b",  "apple.csv", "\xC3\x89" "clair.txt",
                                          "file1.txt", "File2.txt", "file10.txt", "Zeta.txt"};
  EXPECT_EQ(ShownNames(listing), expected)
      << "dot files hidden, a link to a folder counts as a folder, an accented letter beside its own";
  listing.SetShowHidden(true);
  EXPECT_EQ(ShownNames(listing).front(), ".cache");
  // All 11 entries are now counted: seven files, three folders and the link. The setting works on
  // what was already read, with no second Open.
  EXPECT_EQ(listing.CountShown(), 11);
}

TEST(FolderListing, AFilterTakesFilesByExtensionAndKeepsFolders) {
  TempFolder folder;
  for (const char* name : {"a.TXT", "b.txt", "c.csv", "noextension"}) Touch(folder / name);
  // The folder's name contains ".txt" but ends in ".d", so it can only be listed for being a
  // folder.
  std::filesystem::create_directory(folder / "sub.txt.d");
  struct Case {
    FolderFilter filter;
    bool foldersOnly;
    std::vector<std::string> shown;
  } const kCases[] = {
      {FolderFilter{{"txt"}, false}, false, {"sub.txt.d", "a.TXT", "b.txt"}},
      {FolderFilter{{"csv"}, false}, false, {"sub.txt.d", "c.csv"}},
      {FolderFilter{{}, true}, false, {"sub.txt.d", "a.TXT", "b.txt", "c.csv", "noextension"}},
      {FolderFilter{{}, true}, true, {"sub.txt.d"}},
  };
  FolderListing listing;
  ASSERT_TRUE(listing.Open(folder.Path()));
  ReadAll(listing);
  // One listing serves all the cases, so each change of filter must also bring back the names the
  // previous one had left out.
  for (const Case& c : kCases) {
    listing.SetFilter(c.filter);
    listing.SetFoldersOnly(c.foldersOnly);
    EXPECT_EQ(ShownNames(listing), c.shown) << (c.filter.extensions.empty() ? "all" : c.filter.extensions[0]);
  }
}

TEST(FolderListing, NamesThatAreNotUtf8AreShownWithReplacementsAndKeptAsTheyAre) {
  struct Case {
    // Each byte that cannot be decoded gets its own replacement character: the cut sequence E2 82
    // gives two and the encoded surrogate ED A0 80 gives three. The valid four-byte clef is kept
    // whole.
    std::string bytes;
    std::u16string shown;
  } const kCases[] = {
      {"plain.txt", u"plain.txt"},
      {"caf\xC3\xA9.txt", u"caf\u00E9.txt"},
      {"bad\xFF\xFE.txt", u"bad\uFFFD\uFFFD.txt"},
      {"cut\xE2\x82.txt", u"cut\uFFFD\uFFFD.txt"},
      {"over\xC0\xAF.txt", u"over\uFFFD\uFFFD.txt"},
      {"surrogate\xED\xA0\x80.txt", u"surrogate\uFFFD\uFFFD\uFFFD.txt"},
      {"clef\xF0\x9D\x84\x9E", u"clef\U0001D11E"},
  };
  TempFolder folder;
  for (const Case& c : kCases) {
    EXPECT_EQ(ShownFolderName(c.bytes), c.shown) << c.bytes;
    Touch(folder / c.bytes);
  }
  FolderListing listing;
  ASSERT_TRUE(listing.Open(folder.Path()));
  ReadAll(listing);
  ASSERT_EQ(listing.CountShown(), int32_t(std::size(kCases)));
  for (const Case& c : kCases) {
    // The lookup goes by the raw bytes, because different bad names could be shown as the same
    // text.
    const int32_t at = listing.FindShown(c.bytes);
    ASSERT_GE(at, 0) << c.bytes;
    EXPECT_EQ(listing.GetShown(at).shown, c.shown) << c.bytes;
  }
}

TEST(FolderListing, AHundredThousandNamesAreReadInBoundedBatchesAndEndInOrder) {
  TempFolder folder;
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) {
    const std::string path = folder / ("n" + std::to_string(i));
    std::ofstream file(path);
  }
  FolderListing listing;
  ASSERT_TRUE(listing.Open(folder.Path()));
  int batches = 0;
  int32_t before = 0;
  while (!listing.ReadMore(2000)) {
    ++batches;
    EXPECT_LE(listing.CountRead() - before, 2000) << "a batch reads no more than asked";
    before = listing.CountRead();
    // Stops the test if ReadMore never reports the end, which would otherwise loop forever.
    ASSERT_LT(batches, kCount) << "reading ends";
  }
  // 100000 names at 2000 a batch take at least 50 calls. The call that returns true ends the loop
  // uncounted, so 49 is the least to expect.
  EXPECT_GE(batches, kCount / 2000 - 1) << "the folder was not read at once";
  ASSERT_EQ(listing.CountShown(), kCount);
  EXPECT_EQ(listing.GetShown(0).name, "n0");
  EXPECT_EQ(listing.GetShown(9).name, "n9");
  // In plain character order n10 would come straight after n1; here it follows n9 because the
  // numbers are compared.
  EXPECT_EQ(listing.GetShown(10).name, "n10");
  EXPECT_EQ(listing.GetShown(kCount - 1).name, "n99999");
  for (int32_t i = 1; i < listing.CountShown(); ++i)
    ASSERT_TRUE(FolderEntryBefore(listing.GetShown(i - 1), listing.GetShown(i))) << i;
}

TEST(FolderListing, AFolderThatCannotBeReadSaysWhy) {
  TempFolder folder;
  Touch(folder / "a file");
  struct Case {
    std::string path;
    std::string reason;
  } const kCases[] = {
      {folder / "a file", "Not a directory"},
      {folder / "gone", "No such file or directory"},
  };
  for (const Case& c : kCases) {
    FolderListing listing;
    EXPECT_FALSE(listing.Open(c.path)) << c.path;
    EXPECT_EQ(listing.GetError(), c.reason) << c.path;
    EXPECT_TRUE(listing.ReadMore(10)) << "nothing left to read";
    EXPECT_EQ(listing.CountShown(), 0);
  }
  // Root can read a folder whatever its permissions, so this case would fail when run as root.
  if (geteuid() != 0) {
    std::filesystem::create_directory(folder / "locked");
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
    FolderListing listing;
    EXPECT_FALSE(listing.Open(folder / "locked"));
    EXPECT_EQ(listing.GetError(), "Permission denied");
    // The owner gets access back because deleting a folder tree involves opening each folder in
    // it.
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  }
}

TEST(FolderListing, CompletionTakesTheCommonBeginning) {
  TempFolder folder;
  for (const char* name : {"Report 2024.txt", "Report 2025.txt", "readme", "caf\xC3\xA9 1", "caf\xC3\xA9 2"})
    Touch(folder / name);
  FolderListing listing;
  ASSERT_TRUE(listing.Open(folder.Path()));
  ReadAll(listing);
  struct Case {
    const char* typed;
    const char* completed;
  } const kCases[] = {
      {"Rep", "Report 202"}, {"rep", "Report 202"}, {"rea", "readme"}, {"x", "x"}, {"ca", "caf\xC3\xA9 "},
      {"Report 2025", "Report 2025.txt"},
  };
  for (const Case& c : kCases) EXPECT_EQ(listing.Complete(c.typed), c.completed) << c.typed;
}

}  // namespace
