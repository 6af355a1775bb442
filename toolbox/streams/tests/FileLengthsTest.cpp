/*
 * Checks reading and setting a file's length, and moving within the file, on a real file of ten
 * bytes. A global switch chooses whether the length is found by seeking; it outlasts a test, so
 * whoever sets it has to put it back to false.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/FileLengths.h"

namespace {

// A real file of 10 bytes in a temporary folder, open for reading and writing.
class OpenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char folder[] = "/tmp/q9-filelengths-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    fFolder = folder;
    fPath = fFolder + "/data";
    FILE* f = std::fopen(fPath.c_str(), "wb");
    std::fwrite("0123456789", 1, 10, f);
    std::fclose(f);
    TbFileSpec spec;
    ASSERT_EQ(TbPathToFileSpec(fPath.c_str(), &spec), 0);
    ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdWrPerm, &fRefNum), 0);
  }
  void TearDown() override {
    TbCloseFile(fRefNum);
    FileLengthBySeeking = false;
    // rmdir removes empty folders only, so the file goes first.
    std::remove(fPath.c_str());
    rmdir(fFolder.c_str());
  }
  std::string fFolder, fPath;
  int16_t fRefNum = 0;
};

TEST_F(OpenFile, LengthByEitherMeansKeepsThePosition) {
  for (bool seeking : {false, true}) {
    FileLengthBySeeking = seeking;
    // Position 3 is neither start nor end, so a seek to the end that is not undone shows.
    ASSERT_EQ(SeekFile(fRefNum, kTbFsFromStart, 3), 0);
    int32_t length = 0, position = 0;
    EXPECT_EQ(GetFileLength(fRefNum, &length), 0);
    EXPECT_EQ(length, 10) << (seeking ? "by seeking" : "by size");
    EXPECT_EQ(GetFilePosition(fRefNum, &position), 0);
    EXPECT_EQ(position, 3) << (seeking ? "by seeking" : "by size");
  }
}

TEST_F(OpenFile, SetLengthAndSeekModes) {
  EXPECT_EQ(SetFileLength(fRefNum, 4), 0);
  int32_t length = 0, position = 0;
  GetFileLength(fRefNum, &length);
  EXPECT_EQ(length, 4);
  // One before the end of 4 is 3, and two back from there is 1.
  EXPECT_EQ(SeekFile(fRefNum, kTbFsFromLEOF, -1), 0);
  GetFilePosition(fRefNum, &position);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(SeekFile(fRefNum, kTbFsFromMark, -2), 0);
  GetFilePosition(fRefNum, &position);
  EXPECT_EQ(position, 1);
}

TEST(ToolboxCalls, AClosedFileAnswersTheLayersErrorAtOnce) {
  FileLengthBySeeking = true;
  int32_t length = 77;
  // 999 stands for a file that is not open. The failed call must leave length as it was, 77.
  EXPECT_EQ(GetFileLength(999, &length), kTbRfNumErr);
  EXPECT_EQ(length, 77);
  FileLengthBySeeking = false;
  EXPECT_NE(GetFileLength(999, &length), 0);
}

}  // namespace
