#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host/HostBatchSync.h"
#include "platform/host/HostConfinedFolder.h"
#include "tests/TempFolder.h"

namespace {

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
    HostBatchSync batch;
    for (int i = 0; i < 700; ++i) {
      const int fd = open((temp / ("f" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, "data", 4), 4);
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
  EXPECT_EQ(batch.Finish(), EINVAL);
}

TEST(HostConfinedFolder, TheSyncCoversFilesInNestedFoldersAndForgetsThemAfter) {
  TempFolder temp;
  HostConfinedFolder folder;
  ASSERT_EQ(folder.Open(temp.Path()), 0);
  for (const char* name : {"top", "a/b/c/deep", "a/side", "x/y"}) {
    int fd = -1;
    ASSERT_EQ(folder.BeginFile(name, &fd), 0) << name;
    ASSERT_EQ(write(fd, name, 3), 3);
    ASSERT_EQ(folder.FinishFile(fd), 0) << name;
  }
  EXPECT_EQ(folder.Sync(), 0);
  ASSERT_EQ(unlink((temp / "x/y").c_str()), 0);
  EXPECT_EQ(folder.Sync(), 0) << "a file synced once is not looked for again";
}

}  // namespace
