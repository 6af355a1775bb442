// The file-manager wrappers over a real file: numbers written most significant byte first, a file
// grown with zeros or cut, the permission of an opening, the last error each call leaves, and the
// one second try of a read that keeps failing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/FileLengths.h"
#include "toolbox/streams/FileManagerWrappers.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Each test starts with its own 1000-byte file of 'x', open under fRefNum. A test that closes
// fRefNum itself must set it to 0, or TearDown would close it a second time.
class FileManagerWrappers : public ::testing::Test {
 protected:
  void SetUp() override {
    fPath = fFolder.Path() + "/data";
    std::ofstream(fPath) << std::string(1000, 'x');
    fRefNum = OpenFileByName(Name(fPath).data(), 0);
    ASSERT_NE(fRefNum, 0);
  }
  void TearDown() override {
    if (fRefNum) CloseFileRef(fRefNum);
  }
  // Puts one length byte before the text and no terminator behind it, so "ab" becomes 2, 'a', 'b'.
  // The single byte limits the path to 255 bytes.
  static std::vector<unsigned char> Name(const std::string& path) {
    std::vector<unsigned char> name(path.size() + 1);
    name[0] = uint8_t(path.size());
    std::memcpy(name.data() + 1, path.data(), path.size());
    return name;
  }
  std::string Bytes() const {
    std::ifstream in(fPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  TempFolder fFolder;
  std::string fPath;
  int16_t fRefNum = 0;
};

TEST_F(FileManagerWrappers, NumbersAreWrittenMostSignificantByteFirstUnlessAskedNot) {
  ASSERT_EQ(SetFilePosition(0, fRefNum), 0);
  EXPECT_EQ(WriteFileLong(1, fRefNum, false), 0);
  EXPECT_EQ(WriteFileWord(0x0203, fRefNum, false), 0);
  EXPECT_EQ(WriteFileWord(0x0405, fRefNum, true), 0);
  // The explicit length 8 keeps the literal's zeros and leaves out its 'x'. The long 1 gives 0 0 0
  // 1, 0x0203 gives 2 3, and 0x0405, written with true, gives 5 4.
  EXPECT_EQ(Bytes().substr(0, 8), std::string("\0\0\0\1\2\3\5\4x", 8));
  LastMemError = 99;
  EXPECT_EQ(WriteFileBytesRetry("", 0, fRefNum), 0);
  EXPECT_EQ(LastMemError, 99) << "an empty write leaves the last error";
  EXPECT_EQ(SetFilePosition(-1, fRefNum), LastMemError);
  EXPECT_NE(LastMemError, 0);
}

TEST_F(FileManagerWrappers, AFileIsGrownWithZerosOrCutToTheSizeAsked) {
  struct Case {
    int32_t size;
    std::string tail;  // the last bytes expected
  } const kCases[] = {{5000, std::string(4000, '\0')}, {1200, std::string(200, '\0')}, {300, "xxx"}};
  for (const Case& c : kCases) {
    // Rewrites the same file in place, so fRefNum still refers to it and each case starts from
    // 1000 bytes, whatever length the case before left.
    std::ofstream(fPath, std::ios::trunc) << std::string(1000, 'x');
    EXPECT_EQ(ExtendFileTo(fRefNum, c.size), 0) << c.size;
    int32_t length = 0;
    ASSERT_EQ(GetFileLength(fRefNum, &length), 0);
    EXPECT_EQ(length, c.size);
    const std::string bytes = Bytes();
    // Must hold before the substr below, whose start would wrap around if the file were shorter
    // than the tail.
    ASSERT_EQ(bytes.size(), size_t(c.size));
    EXPECT_EQ(bytes.substr(bytes.size() - c.tail.size()), c.tail) << c.size;
  }
}

TEST_F(FileManagerWrappers, APermissionOfZeroOpensForReadingAndWriting) {
  struct Case {
    int8_t permission;
    TbOSErr write;
  } const kCases[] = {{0, 0}, {kTbFsRdWrPerm, 0}, {kTbFsRdPerm, kTbWrPermErr}};
  CloseFileRef(fRefNum);
  fRefNum = 0;
  for (const Case& c : kCases) {
    const int16_t refNum = OpenFileWithPermission(Name(fPath).data(), 0, c.permission);
    ASSERT_NE(refNum, 0);
    EXPECT_EQ(WriteFileLong(7, refNum, false), c.write) << int(c.permission);
    EXPECT_EQ(CloseFileRef(refNum), 0);
  }
  EXPECT_EQ(OpenFileByName(Name(fPath + ".none").data(), 0), 0);
  EXPECT_EQ(LastMemError, kTbFnfErr);
}

TEST_F(FileManagerWrappers, AReadThatFailsTwiceAnswersTheErrorAfterWaiting) {
  // The file's descriptor now names a folder, which no read can read.
  const int folder = open(fFolder.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_GE(dup2(folder, TbNativeFileHandle(fRefNum)), 0);
  // The duplicate under the file's own descriptor number stays open, so the reads below still
  // reach the folder.
  close(folder);
  char buffer[16];
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadFileBytesRetry(buffer, sizeof buffer, fRefNum), kTbIoErr);
  // A tick is a sixtieth of a second, so ten take about 167 ms; the bound lies just under that.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(160)) << "ten ticks between the tries";
  EXPECT_EQ(LastMemError, kTbIoErr);
  EXPECT_EQ(ReadFileBytes(buffer, sizeof buffer, fRefNum), kTbIoErr);
}

// The source comes first and the destination second, unlike memmove. The first move overlaps
// upwards: a plain forward copy would read bytes it had already overwritten and give "abababah".
// The second overlaps downwards.
TEST(MoveMemoryBlock, OverlappingRangesGetTheSourcesFormerBytes) {
  char text[] = "abcdefgh";
  MoveMemoryBlock(text, text + 2, 5);
  EXPECT_STREQ(text, "ababcdeh");
  MoveMemoryBlock(text + 2, text, 5);
  EXPECT_STREQ(text, "abcdedeh");
}

}  // namespace
