#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "ByteSwapTemplates.h"
#include "HostProgramFolder.h"
#include "TempFolder.h"

namespace {

// Every template number that a part of the system converts records with.
const int16_t kUsedNumbers[] = {
    1,   2,   4,   11,  13,  15,  16,  17,  19,  21,  23,  24,  25,  27,  28,  29,  30,  31,  32,  33,
    35,  37,  38,  39,  40,  43,  44,  45,  46,  48,  49,  50,  51,  53,  55,  56,  57,  59,  60,  61,
    63,  64,  66,  67,  68,  69,  70,  71,  73,  74,  75,  76,  79,  82,  84,  86,  90,  92,  93,  95,
    96,  97,  98,  104, 105, 106, 107, 110, 111, 112, 113, 116, 118, 120, 123, 125, 126, 127, 128, 129,
    130, 131, 132, 134, 135, 137, 138, 139, 141, 142,
};

// The program's folder for one test.
class ApplicationFolderSetting {
 public:
  explicit ApplicationFolderSetting(const std::string& folder) { ::setenv("Q9_APPLICATION_FOLDER", folder.c_str(), 1); }
  ~ApplicationFolderSetting() {
    ::unsetenv("Q9_APPLICATION_FOLDER");
    LoadByteSwapTemplates();
  }
};

// Sizes of records whose layout is fixed, as their templates walk them.
struct Size { int16_t number; int32_t bytes; };
const Size kSizes[] = {
    {1, 36},  {2, 20},  {38, 112}, {44, 32}, {45, 326}, {49, 44},  {59, 986}, {60, 36}, {61, 24},  {63, 6},
    {73, 66}, {76, 40}, {92, 114}, {98, 350}, {105, 12}, {106, 76}, {107, 96}, {110, 22}, {135, 120}, {138, 38},
    {139, 134}, {142, 38},
};

TEST(ByteSwapFile, TheInstalledTemplatesDefineEveryNumberInUse) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0) << "ByteSwap.txt in the extensions folder of " << HostGetProgramFolder();
  for (int16_t number : kUsedNumbers) EXPECT_NE(GetByteSwapTemplate(number), nullptr) << "template " << number;
}

TEST(ByteSwapFile, FixedRecordsAreWalkedToTheirSize) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0);
  for (const Size& size : kSizes) {
    std::vector<uint8_t> record(size_t(size.bytes), 0);
    int32_t length = 0;
    EXPECT_EQ(ByteSwapRecordByTemplate(size.number, record.data(), 0, &length, size.bytes), 0) << size.number;
    EXPECT_EQ(length, size.bytes) << "template " << size.number;
  }
}

TEST(ByteSwapFile, CountedListsFollowTheirCounts) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0);
  // A type list of the pseudo-resource map: 2 entries of 20 bytes.
  std::vector<uint8_t> list(6 + 40, 0);
  list[1] = 2;
  list[6 + 3] = 7;
  list[26 + 13] = 9;
  int32_t length = 0;
  ASSERT_EQ(ByteSwapRecordByTemplate(4, list.data(), 0, &length, int32_t(list.size())), 0);
  EXPECT_EQ(length, 46);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(list[6], 7);
  EXPECT_EQ(list[26 + 12], 9);
  // A group record with three members.
  std::vector<uint8_t> group(36 + 6, 0);
  group[33] = 3;
  group[36 + 5] = 4;
  ASSERT_EQ(ByteSwapRecordByTemplate(40, group.data(), 0, &length, int32_t(group.size())), 0);
  EXPECT_EQ(length, 42);
  EXPECT_EQ(group[36 + 4], 4);
}

TEST(ByteSwapFile, EveryTemplateGivesARecordBackByteForByte) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0);
  std::mt19937 random(17);
  for (int16_t number : kUsedNumbers) {
    for (int round = 0; round < 20; ++round) {
      std::vector<uint8_t> original(size_t(random() % 1200));
      for (uint8_t& b : original) b = uint8_t(random() % 3 == 0 ? random() % 4 : random());
      std::vector<uint8_t> record = original;
      const int32_t size = int32_t(record.size());
      ByteSwapRecordByTemplate(number, record.data(), 0, nullptr, size);
      ByteSwapRecordByTemplateFromHost(number, record.data(), 0, nullptr, size);
      ASSERT_EQ(record, original) << "template " << number << " size " << size;
    }
  }
}

TEST(ByteSwapFile, WithoutTheFileTheLoadingSaysWhy) {
  TempFolder program;
  {
    ApplicationFolderSetting moved(program.Path());
    EXPECT_EQ(LoadByteSwapTemplates(), -1) << "no extensions folder";
  }
  ASSERT_EQ(std::system(("mkdir '" + program / "Q9 Extensions'").c_str()), 0);
  {
    ApplicationFolderSetting moved(program.Path());
    EXPECT_EQ(LoadByteSwapTemplates(), 208) << "no file";
  }
  std::ofstream(program / "Q9 Extensions/byteswap.TXT") << "Mine 3\nword\nend\n";
  {
    ApplicationFolderSetting moved(program.Path());
    EXPECT_EQ(LoadByteSwapTemplates(), 0) << "the name is matched without regard to case";
    EXPECT_EQ(CountByteSwapTemplates(), 3);
  }
}

}  // namespace
