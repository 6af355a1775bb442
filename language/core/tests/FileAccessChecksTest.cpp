/*
 * Runs IsFileReadOnly against real files in a temporary folder that each test makes for itself.
 * The helpers write and read the files in binary mode and turn a path into the spec that the check
 * takes. Besides the answer, the tests compare the contents and the modification time, since
 * asking must leave no trace in the file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "language/core/FileAccessChecks.h"
#include "platform/porting/TbFiles.h"
#include "tests/TempFolder.h"

namespace {

// The result of the conversion is not looked at, so a path without a file gives a spec as well,
// which the last test needs.
TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileAccessChecks, AWritableFileIsLeftAsItWas) {
  TempFolder folder;
  Write(folder / "w", "contents");
  const TbFileSpec spec = SpecOf(folder / "w");
  EXPECT_FALSE(IsFileReadOnly(&spec));
  EXPECT_EQ(Read(folder / "w"), "contents");
  Write(folder / "empty", "");
  const TbFileSpec empty = SpecOf(folder / "empty");
  EXPECT_FALSE(IsFileReadOnly(&empty)) << "a file of 0 bytes counts as writable";
}

// The test asks the system: it writes nothing, so a file another program holds is not touched and
// its modification time stays as it was.
TEST(FileAccessChecks, AskingWritesNothingIntoTheFile) {
  TempFolder folder;
  Write(folder / "held", "contents");
  // The access time comes first and the modification time second. Both lie far in the past, so a
  // write during the check would show as a newer time.
  const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder / "held").c_str(), old, 0), 0);
  const TbFileSpec spec = SpecOf(folder / "held");
  EXPECT_FALSE(IsFileReadOnly(&spec));
  struct stat after;
  ASSERT_EQ(stat((folder / "held").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, old[1].tv_sec) << "the file was written to";
  EXPECT_EQ(after.st_mtim.tv_nsec, 0);
  EXPECT_EQ(Read(folder / "held"), "contents");
}

TEST(FileAccessChecks, AFileWithoutWritePermissionOrMissingIsReadOnly) {
  TempFolder folder;
  Write(folder / "r", "x");
  // Takes the write permission from the owner too, so it has to come after the contents are
  // written.
  chmod((folder / "r").c_str(), 0444);
  const TbFileSpec spec = SpecOf(folder / "r");
  if (geteuid() != 0) {  // the superuser writes anyway
    EXPECT_TRUE(IsFileReadOnly(&spec));
  }
  const TbFileSpec missing = SpecOf(folder / "missing");
  EXPECT_TRUE(IsFileReadOnly(&missing));
}

}  // namespace
