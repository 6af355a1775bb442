/*
 * Runs the byte-swap templates installed with the program over records of known layout and checks
 * which bytes come out reversed. The templates are one set shared by the whole process, so a test
 * loads the installed set before it converts. Sizes are checked with zero-filled records, single
 * fields with patterned ones, and reversibility with random ones taken to host order and back. The
 * last test points the program at a folder of its own through an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "toolbox/streams/ByteSwapTemplates.h"
#include "platform/host/HostProgramFolder.h"
#include "tests/TempFolder.h"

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
    // Must follow unsetenv: the templates outlive this object, so the regular set has to be found
    // and loaded again before a later step or test converts by it.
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
    // Zeros make the counts in a record zero, so counted lists add nothing and the walk ends after
    // the fixed part. The expected size as limit catches a template that walks too far, the length
    // one that stops early.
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
  // The count is a big-endian word, so 2 goes into its low byte. The entries start at 6 and 26.
  // The 7 ends a long at 6 to 9 and must move to 6; the 9 ends a word at 38 and must move there,
  // which proves that the walk reached the second entry.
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
  // The count 3 stands in the word at 32 and the members are words from 36 on, so the third lies
  // at 40 and 41 and the walk ends at 36 + 3 * 2 = 42.
  group[33] = 3;
  group[36 + 5] = 4;
  ASSERT_EQ(ByteSwapRecordByTemplate(40, group.data(), 0, &length, int32_t(group.size())), 0);
  EXPECT_EQ(length, 42);
  EXPECT_EQ(group[36 + 4], 4);
}

// A record as its owner lays it out: the big-endian counts and tags the walk needs, the numbers
// that must come out byte-reversed (width 2 or 4) and the bytes that must stay (width 1).
struct Place { int32_t offset; int8_t width; };
// A value written over the pattern before the walk, big-endian when the width is 2: {0, 2, 7}
// makes the bytes 0 and 7.
struct Setting { int32_t offset; int8_t width; uint16_t value; };
struct Layout {
  int16_t number;
  // Bytes in the buffer, also given to the walk as its limit. It may exceed converted: template 27
  // gets 71 bytes and ends at 10, and its place at 10 checks that the byte behind the walk stays.
  int32_t size;
  int32_t converted;  // where the walk ends
  std::vector<Setting> settings;
  std::vector<Place> places;
};

// Template 132 has four rows because its first word selects the fields that follow: with 7 the
// walk ends at 2, with 6 it takes longs at 42 and 46, with 4 words at 42 and 48, and with 2 also
// words at 2 and 40.
const Layout kLayouts[] = {
    {11, 92, 92, {{0, 2, 1}},  // the structure head and one table entry
     {{2, 2}, {4, 1}, {5, 1}, {10, 2}, {12, 2}, {42, 2}, {44, 4}, {52, 4}, {56, 1}, {58, 2}, {64, 2},
      {66, 2}, {68, 2}, {70, 1}, {77, 1}, {78, 2}, {88, 2}, {90, 1}, {91, 1}}},
    {13, 96, 96, {{0, 2, 1}},  // a table descriptor with one field
     {{2, 2}, {4, 2}, {6, 2}, {8, 1}, {9, 1}, {10, 4}, {14, 2}, {20, 2}, {22, 2}, {24, 1}, {27, 1},
      {28, 2}, {30, 1}, {61, 1}, {62, 1}, {63, 1}, {64, 2}, {78, 2}, {80, 2}, {94, 2}}},
    {15, 276, 276, {{0, 2, 1}},  // a form list with one form: the walk covers its whole 270-byte entry
     {{2, 2}, {4, 2}, {6, 1}, {37, 1}, {38, 2}, {40, 2}, {42, 1}, {46, 2}, {48, 4}, {52, 2}, {56, 2}, {60, 2},
      {62, 1}, {63, 1}, {66, 2}, {84, 2}, {86, 1}, {212, 1}, {213, 1}, {214, 2}, {218, 2}, {262, 2}, {264, 1},
      {275, 1}}},
    {16, 44, 42, {}, {{0, 1}, {32, 2}, {34, 2}, {38, 2}, {40, 2}, {42, 1}}},
    {21, 72, 72, {{0, 2, 2}}, {{0, 2}, {2, 1}, {3, 1}, {4, 1}, {36, 1}, {37, 1}, {38, 1}, {71, 1}}},  // two items
    {24, 38, 38, {}, {{0, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 1}, {13, 1}, {14, 1}, {29, 1}, {30, 2}, {36, 2}}},
    {25, 42, 42, {},
     {{8, 1}, {19, 1}, {20, 2}, {24, 2}, {26, 1}, {27, 1}, {28, 2}, {30, 2}, {32, 1}, {33, 1}, {34, 2},
      {36, 1}, {39, 1}, {40, 2}}},
    {27, 71, 10, {}, {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 1}, {7, 1}, {8, 2}, {10, 1}}},
    {28, 28, 28, {}, {{0, 2}, {8, 2}, {10, 2}, {12, 1}, {15, 1}, {16, 2}, {26, 2}}},  // font and size are words
    {29, 28, 28, {}, {{14, 2}, {16, 1}, {17, 1}, {21, 1}, {22, 2}, {26, 2}}},
    {30, 48, 14, {}, {{8, 2}, {10, 1}, {11, 1}, {12, 2}, {14, 1}}},
    {31, 16, 16, {}, {{0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 1}, {8, 2}, {14, 2}}},
    {32, 34, 34, {}, {{8, 2}, {10, 2}, {12, 1}, {30, 2}, {32, 2}}},
    {35, 110, 110, {{0, 2, 1}},  // a menu with one item
     {{2, 1}, {18, 2}, {20, 4}, {24, 1}, {88, 2}, {90, 2}, {92, 1}, {93, 1}, {94, 2}, {98, 2}, {100, 1},
      {106, 4}}},
    {37, 18, 18, {{0, 2, 1}}, {{2, 2}, {4, 2}, {6, 1}, {12, 2}, {14, 4}}},  // a bar with one menu
    {55, 834, 708, {}, {{22, 2}, {28, 2}, {30, 1}, {610, 2}, {648, 2}, {650, 2}, {698, 1}, {704, 2}, {706, 2}}},
    {56, 194, 174, {}, {{52, 2}, {56, 2}, {58, 1}, {114, 1}, {152, 2}, {162, 2}, {166, 1}, {172, 2}, {174, 1}}},
    {71, 100, 14, {}, {{0, 4}, {4, 4}, {8, 2}, {10, 4}, {14, 1}}},
    {104, 16, 16, {{0, 2, 1}}, {{2, 2}, {4, 4}, {8, 4}, {12, 2}, {14, 2}}},
    {110, 22, 22, {}, {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 2}, {8, 2}, {20, 2}}},
    {113, 132, 130, {}, {{0, 2}, {2, 2}, {4, 4}, {8, 1}, {121, 1}, {122, 4}, {126, 4}, {130, 1}}},
    {116, 30, 30, {{4, 2, 1}, {26, 1, 2}},  // a style set with one entry named in two characters
     {{0, 2}, {2, 2}, {6, 2}, {24, 2}, {26, 1}, {27, 1}, {28, 1}, {29, 1}}},
    {123, 92, 92, {{22, 2, 1}}, {{0, 2}, {16, 2}, {18, 2}, {20, 2}, {24, 2}, {26, 2}, {28, 1}, {91, 1}}},
    {125, 38, 38, {{0, 2, 1}}, {{2, 2}, {4, 2}, {6, 1}}},
    {126, 90, 90, {{20, 2, 1}}, {{14, 2}, {16, 2}, {22, 2}, {24, 2}, {26, 1}}},
    {127, 132, 132, {}, {{10, 2}, {12, 2}, {16, 2}, {74, 2}, {80, 1}}},
    {130, 50, 8, {}, {{0, 4}, {4, 4}, {8, 1}, {49, 1}}},
    {131, 44, 44, {}, {{0, 1}, {31, 1}, {32, 4}, {36, 1}, {37, 1}, {38, 2}, {40, 4}}},
    {132, 50, 2, {{0, 2, 7}}, {{0, 2}, {2, 1}, {3, 1}, {42, 1}}},  // the toolkit's notice: its subject byte stays
    {132, 50, 50, {{0, 2, 6}}, {{2, 1}, {3, 1}, {4, 2}, {6, 1}, {41, 1}, {42, 4}, {46, 4}}},
    {132, 50, 50, {{0, 2, 4}}, {{2, 1}, {41, 1}, {42, 2}, {48, 2}}},
    {132, 50, 50, {{0, 2, 2}}, {{2, 2}, {40, 2}, {42, 2}, {48, 2}}},
    {134, 192, 192, {{88, 2, 1}},  // a button family with one button
     {{0, 2}, {20, 2}, {22, 1}, {87, 1}, {90, 1}, {154, 2}, {156, 2}, {158, 1}, {190, 2}}},
    {137, 26, 26, {{4, 2, 1}, {18, 2, 3}, {23, 1, 0}, {24, 1, 0}, {25, 1, 0}},  // one action, a text of 3
     {{6, 2}, {12, 2}, {14, 1}, {15, 1}, {16, 2}, {18, 2}, {20, 1}, {22, 1}}},
};

TEST(ByteSwapFile, TemplatesConvertTheFieldsTheirRecordsHold) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0);
  for (const Layout& layout : kLayouts) {
    std::vector<uint8_t> original(size_t(layout.size));
    // Steps of 7 repeat a value only after 256 bytes (3, 10, 17 and so on), so the bytes within a
    // patterned field differ and a missed reversal shows.
    for (size_t i = 0; i < original.size(); ++i) original[i] = uint8_t(i * 7 + 3);
    for (const Setting& s : layout.settings) {
      if (s.width == 2) original[size_t(s.offset)] = uint8_t(s.value >> 8);
      original[size_t(s.offset + s.width - 1)] = uint8_t(s.value);
    }
    std::vector<uint8_t> record = original;
    int32_t length = 0;
    ASSERT_EQ(ByteSwapRecordByTemplate(layout.number, record.data(), 0, &length, layout.size), 0)
        << "template " << layout.number;
    EXPECT_EQ(length, layout.converted) << "template " << layout.number;
    for (const Place& place : layout.places) {
      for (int8_t k = 0; k < place.width; ++k) {
        // Mirrors the index inside the field: for {44, 4}, record byte 44 must equal original byte
        // 47. With width 1 both indexes are the same, so this checks that the byte stayed.
        EXPECT_EQ(record[size_t(place.offset + k)], original[size_t(place.offset + place.width - 1 - k)])
            << "template " << layout.number << ", offset " << place.offset << " (width " << int(place.width)
            << "), byte " << int(k);
      }
    }
  }
}

TEST(ByteSwapFile, EveryTemplateGivesARecordBackByteForByte) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0);
  // The fixed seed gives the same records in each run, so a failure can be repeated.
  std::mt19937 random(17);
  for (int16_t number : kUsedNumbers) {
    for (int round = 0; round < 20; ++round) {
      std::vector<uint8_t> original(size_t(random() % 1200));
      // About a third of the bytes are 0 to 3, so that small counts and matching case tags turn
      // up; evenly spread bytes would mostly give counts far beyond the record.
      for (uint8_t& b : original) b = uint8_t(random() % 3 == 0 ? random() % 4 : random());
      std::vector<uint8_t> record = original;
      const int32_t size = int32_t(record.size());
      // The answer is not checked, because a random record may be too short for its template. Both
      // directions get the same size and must convert the same fields, or the bytes would not come
      // back.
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
  // The temporary stream is destroyed at the end of the statement, which writes and closes the
  // file before the next load reads it.
  std::ofstream(program / "Q9 Extensions/byteswap.TXT") << "Mine 3\nword\nend\n";
  {
    ApplicationFolderSetting moved(program.Path());
    EXPECT_EQ(LoadByteSwapTemplates(), 0) << "the name is matched without regard to case";
    // One template was read, but the count is the highest template number, here 3.
    EXPECT_EQ(CountByteSwapTemplates(), 3);
  }
}

}  // namespace
