/*
 * Checks that files handed over for syncing reach a definite end. The batch tests pass open
 * descriptors to a batch, which takes over closing them, and read one error number from Finish.
 * The folder tests go through Open, BeginFile, write, FinishFile and Sync in that order, and look
 * at the real folder between the steps, since what other readers see while a file is half written
 * matters as much as the result.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/host/HostBatchSync.h"
#include "platform/host/HostConfinedFolder.h"
#include "tests/TempFolder.h"

namespace {

// The count includes "." and ".." and the descriptor opendir itself holds, so the number means
// nothing alone. The extras are the same in each call, so two counts can be compared.
int OpenDescriptors() {
  int count = 0;
  DIR* fds = opendir("/proc/self/fd");
  while (readdir(fds)) ++count;
  closedir(fds);
  return count;
}

TEST(HostBatchSync, MoreFilesThanTheRingHoldsAreAllSyncedAndClosed) {
  TempFolder temp;
  const int before = OpenDescriptors();
  {
    // The inner scope destroys the batch before the second count, so descriptors it may hold for
    // itself are not mistaken for leaked files.
    HostBatchSync batch;
    for (int i = 0; i < 700; ++i) {
      const int fd = open((temp / ("f" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, "data", 4), 4);
      // The flag alternates, so both kinds of entry must be closed; the test closes none itself.
      batch.Add(fd, i % 2 == 0);
    }
    EXPECT_EQ(batch.Finish(), 0);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(HostBatchSync, AFailedSyncIsReportedAndTheOthersStillRun) {
  TempFolder temp;
  HostBatchSync batch;
  batch.Add(open((temp / "first").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666), true);
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  close(pipes[1]);
  batch.Add(pipes[0], true);  // a pipe cannot be synced
  const int fd = open((temp / "kept").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
  batch.Add(fd, true);
  // fsync on a pipe fails with EINVAL, and Finish hands back that error number, not -1.
  EXPECT_EQ(batch.Finish(), EINVAL);
}

TEST(HostConfinedFolder, TheSyncCoversFilesInNestedFoldersAndForgetsThemAfter) {
  TempFolder temp;
  HostConfinedFolder folder;
  ASSERT_EQ(folder.Open(temp.Path()), 0);
  for (const char* name : {"top", "a/b/c/deep", "a/side", "x/y"}) {
    int fd = -1;
    ASSERT_EQ(folder.BeginFile(name, &fd), 0) << name;
    // Three bytes is the length of the shortest names, "top" and "x/y", so the write stays inside
    // each string.
    ASSERT_EQ(write(fd, name, 3), 3);
    ASSERT_EQ(folder.FinishFile(fd), 0) << name;
  }
  EXPECT_EQ(folder.Sync(), 0);
  // With the file gone, a second Sync that still remembered it would fail to open it.
  ASSERT_EQ(unlink((temp / "x/y").c_str()), 0);
  EXPECT_EQ(folder.Sync(), 0) << "a file synced once is not looked for again";
}

// What a folder lists, "." and ".." left out.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  while (dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  // readdir promises no order, so the names are sorted to compare with fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

// A file being written has no name in its folder, neither its own nor a passing one, until it is
// whole; a name already taken is replaced, and nothing is left behind either way.
TEST(HostConfinedFolder, AFileTakesItsNameOnlyWhenFinished) {
  TempFolder temp;
  ASSERT_EQ(mkdir((temp / "sub").c_str(), 0777), 0);
  ASSERT_EQ(write(open((temp / "sub/old").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666), "was", 3), 3);
  HostConfinedFolder folder;
  ASSERT_EQ(folder.Open(temp.Path()), 0);
  std::vector<std::string> before = {"old"};
  for (const char* name : {"new", "old"}) {
    int fd = -1;
    ASSERT_EQ(folder.BeginFile(std::string("sub/") + name, &fd), 0) << name;
    ASSERT_EQ(write(fd, "whole", 5), 5);
    EXPECT_EQ(NamesIn(temp / "sub"), before) << "while " << name << " is written";
    ASSERT_EQ(folder.FinishFile(fd), 0) << name;
    // After the first round "new" exists too. The second round replaces "old", so the expected
    // list then stays the same.
    before = {"new", "old"};
  }
  EXPECT_EQ(NamesIn(temp / "sub"), (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(NamesIn(temp.Path()), (std::vector<std::string>{"sub"})) << "nothing left at the top";
  // Zeroed and longer than the five bytes read, so the text ends in a null for the string made
  // from it.
  char bytes[8] = {};
  const int old = open((temp / "sub/old").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(read(old, bytes, sizeof bytes), 5);
  close(old);
  EXPECT_EQ(std::string(bytes), "whole");
  EXPECT_EQ(folder.Sync(), 0);
}

}  // namespace
