/*
 * Checks the machine file routines against the real system: a scratch folder on disk, the /proc
 * tree and calls such as stat and gethostname supply the expected answers. Texts go in and out as
 * length-prefixed buffers, which PText builds and reads back. The fixture empties its folder
 * before a test and removes it afterwards. The MachineTexts tests need no fixture, since they work
 * on buffers in memory or on standard system paths.
 */
#include "toolbox/system/MachineFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/porting/TbTypes.h"

namespace {

namespace fs = std::filesystem;

// A length byte and up to 255 characters, the most such a text can hold, so a routine can write an
// answer of full length into it. Text passed to the constructor must keep to that limit.
struct PText {
  unsigned char bytes[256] = {0};
  explicit PText(const std::string& text) {
    bytes[0] = uint8_t(text.size());
    std::memcpy(bytes + 1, text.data(), text.size());
  }
  PText() = default;
  std::string str() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

class MachineFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps two runs at the same time apart; a folder left by an earlier run
    // with the same number is cleared first.
    folder_ = fs::temp_directory_path() / ("machine-files-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The lock test takes the write right from a.txt, so it is given back before the removal. A
    // test need not have made that file, and without the error code its absence would throw.
    fs::permissions(folder_ / "a.txt", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_);
  }
  std::string Make(const std::string& name, const std::string& content = "data") {
    // The temporary stream closes at the end of the statement, so the content is written out
    // before the path is returned.
    std::ofstream(folder_ / name) << content;
    return (folder_ / name).string();
  }
  fs::path folder_;
};

TEST_F(MachineFilesTest, NamesAndFoldersComeFromTheSystem) {
  char host[256] = {0};
  // The last byte is held back and stays zero, so the name is terminated even if it was cut.
  gethostname(host, sizeof host - 1);
  PText text;
  GetComputerNameText(text.bytes);
  EXPECT_EQ(text.str(), host);
  GetTempFolderText(text.bytes);
  EXPECT_EQ(text.str().back(), '/');
  GetProgramPathText(text.bytes);
  EXPECT_EQ(text.str(), fs::read_symlink("/proc/self/exe").string());
  const unsigned char* program = GetProgramFileName();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(program + 1), program[0]),
            fs::read_symlink("/proc/self/exe").filename().string());
}

TEST_F(MachineFilesTest, AVolumeIsTheMountPointThatHoldsThePath) {
  // Neither "not-yet" nor "x" exists, so the volume must be found from the part of the path that
  // does. The answer replaces the path in the same buffer, and equal device numbers show that it
  // lies on the folder's volume.
  PText path((folder_ / "not-yet" / "x").string());
  ASSERT_TRUE(IsVolumeAvailable(path.bytes));
  struct stat root {};
  struct stat item {};
  ASSERT_EQ(::stat(path.str().c_str(), &root), 0);
  ASSERT_EQ(::stat(folder_.c_str(), &item), 0);
  EXPECT_EQ(root.st_dev, item.st_dev) << path.str();
  // /proc is a mount of its own, so the answer stops there and does not go up to the root.
  PText proc("/proc/self/status");
  ASSERT_TRUE(IsVolumeAvailable(proc.bytes));
  EXPECT_EQ(proc.str(), "/proc");

  double total = -1;
  double free = -1;
  EXPECT_EQ(GetVolumeSpace(PText(folder_.string()).bytes, &total, &free), kMachineDone);
  EXPECT_GT(total, 0);
  EXPECT_LE(free, total);
  // A path that is not absolute fails and sets both values to 0; they held the figures of the call
  // before, so the zeros were written by this one.
  EXPECT_EQ(GetVolumeSpace(PText("relative").bytes, &total, &free), kMachineVolumeError);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(free, 0);
}

TEST_F(MachineFilesTest, ABigSparseFileReportsItsExactSize) {
  const std::string path = Make("big.bin", "");
  // Extending by truncate stores no data, so the test needs no 5 GB of disk. The size is past the
  // 4,294,967,295 of 32 bits, and a double still holds it exactly.
  ASSERT_EQ(truncate(path.c_str(), 5000000000LL), 0);
  double size = 0;
  EXPECT_EQ(GetFileSizeValue(PText(path).bytes, &size), kMachineDone);
  EXPECT_EQ(size, 5000000000.0);
  EXPECT_GT(GetFileSizeValue(PText(path + ".missing").bytes, &size), 0) << "the system's own error";
}

TEST_F(MachineFilesTest, SetFileDatesSetsAccessAndWriteToTheModification) {
  const std::string path = Make("a.txt");
  const FileDateRecord when{2019, 7, 14, 10, 30, 5};
  ASSERT_EQ(SetFileDates(PText(path).bytes, when, when), kMachineDone);
  struct stat item {};
  ASSERT_EQ(::stat(path.c_str(), &item), 0);
  // Only one modification time was given, and the access time must follow it.
  EXPECT_EQ(item.st_atime, item.st_mtime);
  FileDateRecord creation;
  FileDateRecord modification;
  ASSERT_EQ(GetFileDates(PText(path).bytes, &creation, &modification), kMachineDone);
  EXPECT_EQ(modification.year, 2019);
  EXPECT_EQ(modification.month, 7);
  EXPECT_EQ(modification.day, 14);
  EXPECT_EQ(modification.hour, 10);
  EXPECT_EQ(modification.minute, 30);
  EXPECT_EQ(modification.second, 5);
  EXPECT_EQ(SetFileDates(PText(path + ".missing").bytes, when, when), kMachineNotFound);
}

TEST_F(MachineFilesTest, LockedAndInvisibleAreTheWriteRightAndTheDot) {
  const std::string path = Make("a.txt");
  // Both start as true, so the false answers below must have been written by the call.
  bool locked = true;
  bool invisible = true;
  ASSERT_EQ(GetFileLockedInvisible(PText(path).bytes, &locked, &invisible), kMachineDone);
  EXPECT_FALSE(locked);
  EXPECT_FALSE(invisible);
  ASSERT_EQ(SetFileLocked(PText(path).bytes, true), kMachineDone);
  ASSERT_EQ(GetFileLockedInvisible(PText(path).bytes, &locked, &invisible), kMachineDone);
  EXPECT_TRUE(locked);
  ASSERT_EQ(SetFileLocked(PText(path).bytes, false), kMachineDone);
  ASSERT_EQ(SetFileInvisible(PText(path).bytes, true), kMachineDone);
  // Hiding renames the file to a leading dot, so the old path no longer finds it and a caller must
  // go on with the new name.
  EXPECT_TRUE(fs::exists(folder_ / ".a.txt"));
  EXPECT_EQ(GetFileLockedInvisible(PText(path).bytes, &locked, &invisible), kMachineNotFound);
}

TEST_F(MachineFilesTest, CopyWithoutOverwriteRefusesAnExistingFile) {
  const std::string from = Make("from.txt", "new");
  const std::string to = Make("to.txt", "old");
  // A refused copy gives the same code as a missing file; the caller can't tell the two apart by
  // it.
  EXPECT_EQ(CopyFileTo(PText(from).bytes, PText(to).bytes, false), kMachineNotFound);
  EXPECT_EQ(CopyFileTo(PText(from).bytes, PText(to).bytes, true), kMachineDone);
  std::ifstream copied(to);
  std::string content;
  copied >> content;
  EXPECT_EQ(content, "new");
  EXPECT_EQ(MoveFileTo(PText(to).bytes, PText((folder_ / "moved.txt").string()).bytes), kMachineDone);
  EXPECT_TRUE(fs::exists(folder_ / "moved.txt"));
  // The source went away with the move just before, so this fails though the target exists.
  EXPECT_EQ(MoveFileTo(PText(to).bytes, PText(from).bytes), kMachineNotFound);
}

TEST_F(MachineFilesTest, ASearchGivesOnlyTheKindAsked) {
  fs::create_directories(folder_ / "sub1");
  fs::create_directories(folder_ / "sub2");
  Make("doc.txt");
  PText name;
  ItemSearchHandle search;
  bool found = true;
  // Finding nothing of the kind asked is no error: the call is done, found turns from true to
  // false and the search is left closed.
  EXPECT_EQ(FindFirstItem(PText((folder_ / "sub*").string()).bytes, name.bytes, false, &search, &found), kMachineDone);
  EXPECT_FALSE(found) << "only folders match, files were asked";
  EXPECT_FALSE(search);

  ASSERT_EQ(FindFirstItem(PText((folder_ / "*").string()).bytes, name.bytes, true, &search, &found), kMachineDone);
  ASSERT_TRUE(found);
  std::string names = name.str();
  while (FindNextItem(&search, name.bytes, true)) names += "," + name.str();
  EXPECT_FALSE(search) << "the search closes at its end";
  // The folder gives its entries in no fixed order, so both are accepted; doc.txt matches the
  // pattern too but must be passed over.
  EXPECT_TRUE(names == "sub1,sub2" || names == "sub2,sub1") << names;
  // Here the folder to search is itself missing, which is an error, unlike a pattern without a
  // match.
  EXPECT_EQ(FindFirstItem(PText((folder_ / "none" / "*").string()).bytes, name.bytes, true, &search, &found),
            kMachineNotFound);
}

TEST(MachineTexts, SmallTextRoutines) {
  PText path("/a/b/c.txt");
  // The last part goes together with its slash, and the answer is the new length: "/a/b" has 4
  // characters. A text without a slash stays whole, so "name" gives 4 as well.
  EXPECT_EQ(TrimToParentFolder(path.bytes), 4);
  EXPECT_EQ(path.str(), "/a/b");
  PText plain("name");
  EXPECT_EQ(TrimToParentFolder(plain.bytes), 4);

  struct Case {
    const char* in;
    const char* stripped;
  };
  // An extension of up to three letters is cut off with its dot; the four letters of "html" are
  // too many, so that name stays.
  const Case kCases[] = {{"report.txt", "report"}, {"report.html", "report.html"}, {"a.b", "a"}, {"noext", "noext"}};
  for (const Case& c : kCases) {
    char name[32];
    std::strcpy(name, c.in);
    StripShortExtension(name);
    EXPECT_STREQ(name, c.stripped) << c.in;
  }
  char name[32] = "base.doc";
  SetExtension(name, "TXT");
  EXPECT_STREQ(name, "base.TXT");
  char filter[] = "Text|*.txt|All|*.*|";
  ReplaceBarsWithZeros(filter);
  // Each bar ends a text, so the second begins at 5, after "Text" and its zero. The last bar is at
  // sizeof - 2, before the literal's own zero, and so the list ends in two zeros.
  EXPECT_STREQ(filter + 5, "*.txt");
  EXPECT_EQ(filter[sizeof filter - 2], 0);
  char upper[] = "abc-xyz\xe9";
  UpperCaseAscii(upper);
  EXPECT_STREQ(upper, "ABC-XYZ\xe9");
  char spaced[] = "a b c";
  ReplaceChar(spaced, ' ', '_');
  EXPECT_STREQ(spaced, "a_b_c");
  // Both conversions work in place: 3,a,b,c becomes a,b,c,0 and then 3,a,b,c again.
  unsigned char moved[256] = {3, 'a', 'b', 'c'};
  MovePStringToC(moved);
  EXPECT_STREQ(reinterpret_cast<char*>(moved), "abc");
  MoveCStringToP(moved);
  EXPECT_EQ(moved[0], 3);
  EXPECT_EQ(moved[3], 'c');
}

TEST(MachineTexts, RectanglesTouchAtTheirEdges) {
  struct Case {
    TbRect a;
    TbRect b;
    bool touch;
  };
  // The numbers are top, left, bottom, right. Edges count as part of the rectangle: a bottom of 10
  // touches a top of 10 but not one of 11.
  const Case kCases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true},    // overlap
      {{0, 0, 10, 10}, {10, 0, 20, 10}, true},   // the edge shared
      {{0, 0, 10, 10}, {11, 0, 20, 10}, false},  // wholly below
      {{0, 0, 10, 10}, {0, 11, 10, 20}, false},  // wholly right
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(RectanglesTouch(c.a, c.b), c.touch) << c.b.top << "," << c.b.left;
    EXPECT_EQ(RectanglesTouch(c.b, c.a), c.touch);
  }
}

TEST(MachineTexts, ADisplayNameGivesAnExistingPath) {
  char path[1024];
  // A folder gets a closing slash, which makes 5 characters of "/tmp"; a file does not, and a file
  // URL loses its scheme, which leaves the 17 of "/proc/self/status".
  EXPECT_EQ(GetPathFromDisplayName("/tmp", path, sizeof path), 5);
  EXPECT_STREQ(path, "/tmp/");
  EXPECT_EQ(GetPathFromDisplayName("file:///proc/self/status", path, sizeof path), 17);
  EXPECT_EQ(GetPathFromDisplayName("/no/such/item", path, sizeof path), 0);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(GetPathFromDisplayName("relative", path, sizeof path), 0);
}

}  // namespace
