/*
 * Runs the path, file and folder calls against real temporary folders, where success is 0 and
 * failure an errno value. The fixture writes a ten byte file before each of its tests, and
 * descriptors recorded in its list are closed afterwards. One rule runs through the tests: opening
 * and looking up find a name whatever its case, while creating, moving to a name, deleting and
 * removing take the last name exactly. The tests therefore need a file system that tells case
 * apart.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/host/HostFiles.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostPaths.h"
#include "tests/TempFolder.h"

namespace {

// The stream is a temporary that closes at the end of the statement, so the text can be read by
// the next call. An existing file is replaced.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(HostPaths, WindowsFormsBecomePathsFromTheRoot) {
  struct Case { const char* in; const char* out; };
  // The drive letter is dropped and what follows starts at the root, even for c:data, which has no
  // separator. A server name keeps its two leading slashes, and native paths pass unchanged.
  const Case kCases[] = {
      {"C:\\data\\file.txt", "/data/file.txt"}, {"c:data", "/data"}, {"D:\\", "/"},
      {"\\\\server\\share\\x", "//server/share/x"}, {"folder\\name", "folder/name"},
      {"/already/native", "/already/native"}, {"plain", "plain"},
  };
  for (const Case& c : kCases) EXPECT_EQ(HostPathFromWindowsForm(c.in), c.out) << c.in;
}

TEST(HostPaths, NamesMatchWithoutRegardToCaseBeyondAscii) {
  // In UTF-8 the two forms of the accented letter differ in their second byte, so folding ASCII
  // letters alone would not match them.
  EXPECT_TRUE(HostSameNameIgnoringCase("Été.TXT", "été.txt"));
  EXPECT_FALSE(HostSameNameIgnoringCase("abc", "abd"));
  EXPECT_FALSE(HostSameNameIgnoringCase("abc", "abcd"));
  // Neither byte is valid UTF-8. Decoding both to one replacement character would wrongly make
  // them equal.
  EXPECT_FALSE(HostSameNameIgnoringCase("\xff", "\xfe"));
}

TEST(HostPaths, AMissingNameIsFoundWithoutRegardToCaseComponentByComponent) {
  TempFolder temp;
  mkdir((temp / "Data").c_str(), 0777);
  WriteText(temp / "Data/Notes.txt", "x");
  std::string actual;
  EXPECT_TRUE(HostResolvePath(temp / "data/NOTES.TXT", &actual));
  EXPECT_EQ(actual, temp / "Data/Notes.txt");
  // A failed lookup still fills the result: the part that exists takes its real case, DATA
  // becoming Data, and the rest stays as given from the first missing name on.
  EXPECT_FALSE(HostResolvePath(temp / "DATA/missing/more", &actual));
  EXPECT_EQ(actual, temp / "Data/missing/more");
  EXPECT_TRUE(HostResolvePath(temp / "Data/", &actual));
  // The trailing separator survives here, unlike in HostAbsolutePath.
  EXPECT_EQ(actual, temp / "Data/");
}

TEST(HostPaths, AbsolutePathsLoseDotsAndTheTrailingSeparator) {
  EXPECT_EQ(HostAbsolutePath("/a/./b/../c/"), "/a/c");
  // Going up from the root stays at the root.
  EXPECT_EQ(HostAbsolutePath("/.."), "/");
  char buffer[4096];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  EXPECT_EQ(HostAbsolutePath("x"), std::string(buffer) + "/x");
}

class HostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteText(path, "0123456789"); }
  // Opens the fixture's file and records the descriptor only on success. The list keeps the order
  // of opening, which the sharing test uses to close the first opener.
  int Open(uint32_t access, uint32_t share) {
    int fd = -1;
    const int error = HostOpenFile(path, access, share, kHostOpenExisting, &fd);
    if (error == 0) opened.push_back(fd);
    return error;
  }
  void TearDown() override {
    for (int fd : opened) HostCloseFile(fd);
  }
  TempFolder temp;
  // Built from temp, so temp must stay declared before it.
  std::string path = temp / "shared.dat";
  std::vector<int> opened;
};

TEST_F(HostFilesTest, SharingDecidesWhoMayOpenBesideAnother) {
  const uint32_t rw = kHostAccessRead | kHostAccessWrite;
  const uint32_t all = kHostShareRead | kHostShareWrite;
  ASSERT_EQ(Open(kHostAccessWrite, kHostShareRead), 0);     // a writer that lets others read
  EXPECT_EQ(Open(kHostAccessRead, kHostShareRead), EBUSY);  // a reader refusing writers meets it
  EXPECT_EQ(Open(kHostAccessRead, all), 0);                 // a reader that shares writing passes
  EXPECT_EQ(Open(rw, all), EBUSY);                          // the writer refuses other writers
  // Closing the writer lifts its refusal. Its entry leaves the list as well, or TearDown would
  // close the same number again, perhaps after it was reused.
  HostCloseFile(opened.front());
  opened.erase(opened.begin());
  ASSERT_EQ(Open(rw, all), 0);  // now every opener shares everything
  EXPECT_EQ(Open(rw, all), 0);
  // Refused because two writers are open now, and this reader does not share writing.
  EXPECT_EQ(Open(kHostAccessRead, kHostShareRead), EBUSY);
}

TEST_F(HostFilesTest, SharingHoldsAcrossPrograms) {
  ASSERT_EQ(Open(kHostAccessWrite, kHostShareRead), 0);
  int pipeline[2];
  // The child reports through a pipe, since an expectation that fails in a forked process is not
  // recorded in the parent.
  ASSERT_EQ(pipe(pipeline), 0);
  const pid_t child = fork();
  if (child == 0) {
    int fd = -1;
    // The child opens the file anew instead of using the inherited descriptor, so the sharing
    // rules are applied to it as to a separate program.
    const int error = HostOpenFile(path, kHostAccessRead, kHostShareRead, kHostOpenExisting, &fd);
    const int shared = HostOpenFile(path, kHostAccessRead, kHostShareRead | kHostShareWrite, kHostOpenExisting, &fd);
    const char answer[2] = {char(error == EBUSY), char(shared == 0)};
    (void)!write(pipeline[1], answer, 2);
    // Leaves at once, without running exit handlers or flushing output buffers copied from the
    // parent.
    _exit(0);
  }
  char answer[2] = {0, 0};
  // Waits until the child has written. Two bytes are far below the pipe's atomic size, so they
  // arrive together.
  ASSERT_EQ(read(pipeline[0], answer, 2), 2);
  waitpid(child, nullptr, 0);
  close(pipeline[0]);
  close(pipeline[1]);
  EXPECT_TRUE(answer[0]) << "the other program's reader should meet the writer's refusal";
  EXPECT_TRUE(answer[1]) << "the other program's sharing reader should pass";
}

TEST_F(HostFilesTest, ReadsWritesPositionsAndEnds) {
  int fd = -1;
  // The name is in another case than the file on disk, and opening an existing file still finds
  // it.
  ASSERT_EQ(HostOpenFile(temp / "SHARED.DAT", kHostAccessRead | kHostAccessWrite, kHostShareRead,
                         kHostOpenExisting, &fd), 0);
  opened.push_back(fd);
  char buffer[20] = {};
  int32_t count = 4;
  EXPECT_EQ(HostReadFile(fd, buffer, &count), 0);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  int64_t position = 0;
  EXPECT_EQ(HostSeekFile(fd, 8, SEEK_SET, &position), 0);
  // The count goes in as bytes wanted and comes back as bytes moved. From position 8 of 10 only 2
  // remain, and such a short read is no error.
  count = 20;
  EXPECT_EQ(HostReadFile(fd, buffer, &count), 0);
  EXPECT_EQ(count, 2);
  count = 3;
  EXPECT_EQ(HostWriteFile(fd, "abc", &count), 0);
  EXPECT_EQ(HostSetFileEnd(fd, 5), 0);
  EXPECT_EQ(HostSeekFile(fd, 0, SEEK_CUR, &position), 0);
  // Cutting the file leaves the position alone: 8 + 2 read + 3 written = 13, now past the end at
  // 5.
  EXPECT_EQ(position, 13);
  int64_t size = 0;
  EXPECT_EQ(HostGetOpenFileSize(fd, &size), 0);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(HostFlushFile(fd), 0);
}

// A new file takes exactly its name: one that differs from it only by case is another file, left
// as it is.
TEST_F(HostFilesTest, CreatingANewFileTakesTheExactName) {
  int fd = -1;
  // The exact name is taken, so creation fails; the next call differs from it only in case and
  // succeeds.
  EXPECT_EQ(HostOpenFile(path, kHostAccessRead | kHostAccessWrite, kHostShareRead, kHostCreateNew, &fd), EEXIST);
  ASSERT_EQ(HostOpenFile(temp / "Shared.DAT", kHostAccessRead | kHostAccessWrite, kHostShareRead, kHostCreateNew,
                         &fd), 0);
  opened.push_back(fd);
  EXPECT_TRUE(HostItemExists(temp / "Shared.DAT"));
  EXPECT_FALSE(HostItemExists(temp / "SHARED.dat"));
  HostFileInfo info;
  ASSERT_EQ(HostGetFileInfo(path, &info), 0);
  EXPECT_EQ(info.size, 10) << "the file of the other case is untouched";
  ASSERT_EQ(HostOpenFile(temp / "new.dat", kHostAccessRead | kHostAccessWrite, kHostShareRead, kHostCreateNew, &fd), 0);
  opened.push_back(fd);
  EXPECT_EQ(HostOpenFile(temp.Path(), kHostAccessRead, kHostShareRead, kHostOpenExisting, &fd), EISDIR);
  EXPECT_EQ(HostOpenFile(temp / "none", kHostAccessRead, kHostShareRead, kHostOpenExisting, &fd), ENOENT);
}

TEST_F(HostFilesTest, InformationFollowsLinksAndKeepsDanglingOnes) {
  HostFileInfo info;
  ASSERT_EQ(HostGetFileInfo(path, &info), 0);
  EXPECT_FALSE(info.isFolder);
  EXPECT_EQ(info.size, 10);
  EXPECT_GT(info.modified, 116444736000000000LL);  // after 1970 in 100 ns since 1601
  ASSERT_EQ(symlink(temp.Path().c_str(), (temp / "to-folder").c_str()), 0);
  // The folder flag comes from the link's target, the link flag from the link itself.
  ASSERT_EQ(HostGetFileInfo(temp / "to-folder", &info), 0);
  EXPECT_TRUE(info.isFolder);
  EXPECT_TRUE(info.isLink);
  ASSERT_EQ(symlink((temp / "gone").c_str(), (temp / "dangling").c_str()), 0);
  // The target does not exist, yet the call succeeds and describes the link instead of answering
  // ENOENT.
  ASSERT_EQ(HostGetFileInfo(temp / "dangling", &info), 0);
  EXPECT_TRUE(info.isLink);
  EXPECT_FALSE(info.isFolder);
  std::string target;
  EXPECT_EQ(HostReadLink(temp / "dangling", &target), 0);
  EXPECT_EQ(target, temp / "gone");
  // An ordinary file is no link, which is EINVAL, as with readlink.
  EXPECT_EQ(HostReadLink(path, &target), EINVAL);
}

TEST_F(HostFilesTest, MovingRefusesAnExistingNameButNotAChangeOfCase) {
  WriteText(temp / "other.dat", "o");
  // A plain rename would replace the target silently; this call must refuse.
  EXPECT_EQ(HostMoveFile(path, temp / "other.dat"), EEXIST);
  EXPECT_EQ(HostMoveFile(path, temp / "Shared.dat"), 0);
  HostFileInfo info;
  std::string actual;
  EXPECT_TRUE(HostResolvePath(temp / "shared.dat", &actual));
  EXPECT_EQ(actual, temp / "Shared.dat");
  EXPECT_EQ(HostMoveFile(temp / "missing", temp / "x"), ENOENT);
  WriteText(temp / "twin.dat", "t");
  EXPECT_EQ(HostMoveFile(temp / "other.dat", temp / "TWIN.dat"), 0) << "a name that differs only by case is free";
  EXPECT_EQ(HostDeleteFile(temp / "SHARED.dat"), ENOENT) << "deleting takes the exact name";
  EXPECT_EQ(HostDeleteFile(temp / "Shared.dat"), 0);
  // Even a lookup that ignores case finds nothing, since the renamed file was the last with this
  // name.
  EXPECT_EQ(HostGetFileInfo(path, &info), ENOENT);
  EXPECT_TRUE(HostItemExists(temp / "twin.dat"));
  EXPECT_TRUE(HostItemExists(temp / "TWIN.dat"));
}

TEST_F(HostFilesTest, FoldersListCreateAndRemove) {
  ASSERT_EQ(HostCreateFolder(temp / "Sub"), 0);
  EXPECT_EQ(HostCreateFolder(temp / "Sub"), EEXIST);
  WriteText(temp / "Sub/.hidden", "h");
  // A file whose name starts with a dot still counts as content.
  EXPECT_EQ(HostRemoveFolder(temp / "Sub"), ENOTEMPTY);
  EXPECT_EQ(HostRemoveFolder(temp / "SUB"), ENOENT) << "removing takes the exact name";
  HostFolderListing listing;
  ASSERT_EQ(listing.Open(temp.Path()), 0);
  HostFolderEntry entry;
  int folders = 0, files = 0;
  while (listing.Next(&entry)) {
    // The two dot entries are skipped so that they do not count as folders. What remains is Sub
    // and the fixture's shared.dat.
    if (entry.name == "." || entry.name == "..") continue;
    (entry.isFolder ? folders : files) += 1;
  }
  EXPECT_EQ(folders, 1);
  EXPECT_EQ(files, 1);
  // Only the last name must be exact: SUB on the way is resolved to Sub.
  ASSERT_EQ(HostDeleteFile(temp / "SUB/.hidden"), 0) << "the folders on the way are found as they stand";
  EXPECT_EQ(HostCreateFolder(temp / "sub"), 0) << "a name that differs only by case is free";
  // Sub and sub stand side by side here, so each removal has to hit exactly its own.
  EXPECT_EQ(HostRemoveFolder(temp / "Sub"), 0);
  EXPECT_EQ(HostRemoveFolder(temp / "sub"), 0);
  EXPECT_EQ(listing.Open(temp / "none"), ENOENT);
}

TEST_F(HostFilesTest, AttributesAccessAndSpace) {
  const std::vector<uint8_t> value = {1, 2, 3};
  const int written = HostWriteAttribute(path, "user.q9test", value);
  // Not every file system stores user attributes. Where it does not, the error must say so, and
  // the rest of the test still runs.
  if (written == 0) {
    std::vector<uint8_t> back;
    EXPECT_EQ(HostReadAttribute(path, "user.q9test", &back), 0);
    EXPECT_EQ(back, value);
    EXPECT_EQ(HostReadAttribute(path, "user.none", &back), ENODATA);
  } else {
    EXPECT_TRUE(written == ENOTSUP || written == EOPNOTSUPP) << written;
  }
  chmod(path.c_str(), 0444);
  // The superuser may write whatever the mode says, so this check is for other users only.
  if (geteuid() != 0) {
    EXPECT_FALSE(HostIsWritableByUser(path));
  }
  EXPECT_EQ(HostGrantOwnerAccess(path), 0);
  EXPECT_TRUE(HostIsWritableByUser(path));
  struct stat info;
  stat(path.c_str(), &info);
  // 0444 plus the owner's write bit gives 0644; group and others keep only reading.
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "only the owner gains rights";
  uint64_t freeBytes = 0, total = 0;
  EXPECT_EQ(HostGetDiskSpace(temp.Path(), &freeBytes, &total), 0);
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeBytes, total);
  EXPECT_FALSE(HostErrorMessage(ENOENT).empty());
}

}  // namespace
