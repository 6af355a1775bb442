#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "TbErrors.h"
#include "TbFiles.h"
#include "TbMemory.h"
#include "TbResources.h"
#include "ToolboxCalls.h"
#include "VResBitmapCache.h"

namespace {

// A real file of 10 bytes in a temporary folder, open for reading and writing.
class OpenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/q9-toolboxcalls-XXXXXX";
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
    std::remove(fPath.c_str());
    rmdir(fFolder.c_str());
  }
  std::string fFolder, fPath;
  int16_t fRefNum = 0;
};

TEST_F(OpenFile, LengthByEitherMeansKeepsThePosition) {
  for (bool seeking : {false, true}) {
    FileLengthBySeeking = seeking;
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
  EXPECT_EQ(GetFileLength(999, &length), kTbRfNumErr);
  EXPECT_EQ(length, 77);
  FileLengthBySeeking = false;
  EXPECT_NE(GetFileLength(999, &length), 0);
}

TEST(ToolboxCalls, AssociationsNestLastInFirstOut) {
  int control = 0, outer = 0, inner = 0, other = 0;
  EXPECT_EQ(FindAssociatedObject(&control), nullptr);
  AssociateObject(&control, &outer);
  AssociateObject(&other, &other);
  EXPECT_EQ(FindAssociatedObject(&control), &outer);
  void* saved = FindAssociatedObject(&control);  // a nested tracking call
  AssociateObject(&control, &inner);
  EXPECT_EQ(FindAssociatedObject(&control), &inner);
  AssociateObject(&control, saved);
  EXPECT_EQ(FindAssociatedObject(&control), &outer);
  AssociateObject(&other, nullptr);
  AssociateObject(&control, nullptr);
  EXPECT_EQ(FindAssociatedObject(&control), nullptr);
  EXPECT_EQ(FindAssociatedObject(&other), nullptr);
}

TEST(ToolboxCalls, SetIfNullFillsOnce) {
  int a = 0, b = 0;
  void* slot = nullptr;
  EXPECT_EQ(SetIfNull(&a, &slot), &a);
  EXPECT_EQ(SetIfNull(&b, &slot), &a);
}

TEST(ToolboxCalls, DisposeResBitmapCacheDeletesTheSingleCache) {
  DisposeResBitmapCache();  // none: nothing happens
  ASSERT_NE(CreateResBitmapCache(), nullptr);
  VResBitmapCache* cache = gResBitmapCache;
  EXPECT_EQ(CreateResBitmapCache(), cache);
  DisposeResBitmapCache();
  EXPECT_EQ(gResBitmapCache, nullptr);
}

TEST(ToolboxCalls, PluginCodeComesFromEitherResourceType) {
  char folder[] = "/tmp/q9-plugins-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string path = std::string(folder) + "/plugin.rsr";
  TbFileSpec spec;
  TbPathToFileSpec(path.c_str(), &spec);
  TbCreateResFileSpec(&spec, TbFourCC("Q9Q9"), TbFourCC("Q9PL"), 0);
  int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_GT(file, 0);
  for (TbTypeCode type : {kPluginCodeType, kPluginCodeTypeLower}) {
    TbHandle code = TbNewHandle(4);
    std::memcpy(*code, type == kPluginCodeType ? "UPPR" : "lowr", 4);
    TbAddResource(code, type, 128, nullptr);
    ASSERT_EQ(TbResError(), 0);
  }
  TbHandle upper = GetPluginCodeResource(false, 128);
  TbHandle lower = GetPluginCodeResource(true, 128);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(std::string(*upper, 4), "UPPR");
  EXPECT_EQ(std::string(*lower, 4), "lowr");
  EXPECT_EQ(GetPluginCodeResource(true, 129), nullptr);
  TbCloseResFile(file);
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace
