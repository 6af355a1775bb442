// The rights a file the program makes for itself ends with: its owner reads and writes it, nobody
// else writes it, whatever mode it was made with; reading by others stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/host/HostFileAccess.h"
#include "tests/TempFolder.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(HostFileAccessTest, TheOwnerReadsAndWritesAndNoOneElseWrites) {
  TempFolder folder;
  const std::string path = folder / "Q9Client.RSR";
  std::ofstream(path) << "x";
  struct Case {
    mode_t made, expected;
    const char* why;
  } const kCases[] = {
      {0666, 0644, "writable by everyone: the write of the others taken away"},
      {0777, 0755, "the others keep running and reading it"},
      {0400, 0600, "the owner may write it again"},
      {0600, 0600, "already right"},
      {0620, 0600, "the group's write too"},
  };
  for (const Case& c : kCases) {
    ASSERT_EQ(::chmod(path.c_str(), c.made), 0);
    EXPECT_EQ(OpenFileAccess(path), 0) << c.why;
    EXPECT_EQ(ModeOf(path), c.expected) << std::oct << c.made << ": " << c.why;
  }
}

TEST(HostFileAccessTest, AMissingFileAnswersItsError) {
  TempFolder folder;
  EXPECT_EQ(OpenFileAccess(folder / "none"), ENOENT);
}

}  // namespace
