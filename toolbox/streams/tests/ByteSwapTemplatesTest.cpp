/*
 * Loads template sets written as text and checks how records are walked by them: field widths,
 * counts, switches, padding, line ends and sizes that run out. Loading replaces the set in use,
 * which belongs to the process, and conversions then look a template up by its number. The fixture
 * therefore makes the heap before a text goes into a handle, and loads the program's own templates
 * again after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ByteSwapTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateToolboxHeap()); }
  void TearDown() override { LoadByteSwapTemplates(); }  // the program's own again

  static int16_t Load(const std::string& text) {
    TbHandle handle = NewMemHandle(int32_t(text.size()));
    std::memcpy(*handle, text.data(), text.size());
    return LoadByteSwapTemplatesFromText(handle);
  }
  // A size of -2 stands for the whole record. -1 cannot serve for that, since it is passed on to
  // the walk, where it sets no limit.
  static int16_t ToHost(int16_t number, Bytes& record, int32_t* length = nullptr, int32_t size = -2) {
    return ByteSwapRecordByTemplate(number, record.data(), 0, length, size == -2 ? int32_t(record.size()) : size);
  }
};

const char kRecords[] =
    "Point 3\n"
    "  word v\n"
    "  word h\n"
    "end\n"
    "Header 5\n"
    "  long signature\n"
    "  word count\n"
    "  byte [3]\n"
    "  pstring\n"
    "  align2\n"
    "  array count Point\n"
    "  fixedarray 2 Point\n"
    "end\n";

TEST_F(ByteSwapTemplatesTest, AFullRecordIsConvertedFieldByField) {
  ASSERT_EQ(Load(kRecords), 0);
  EXPECT_EQ(CountByteSwapTemplates(), 5);
  EXPECT_EQ(GetByteSwapTemplate(4), nullptr);
  // long, count 2, three bytes, "a", padding to even, 2 + 2 points.
  Bytes record = {0, 0, 1, 2, 0, 2, 7, 8, 9, 1, 'a', 0xFF, 0, 1, 0, 2, 0, 3, 0, 4,
                  0, 5, 0, 6, 0, 7, 0, 8};
  alignas(4) uint8_t aligned[64];
  std::memcpy(aligned, record.data(), record.size());
  int32_t length = 0;
  EXPECT_EQ(ByteSwapRecordByTemplate(5, aligned, 0, &length, int32_t(record.size())), 0);
  // The long takes 0 to 3, the count 4 and 5, the bytes 6 to 8 and the string 9 and 10; align2
  // skips 11, so the four points start at 12 and end at 28. The string and the 0xFF padding stay
  // as they are.
  const Bytes expected = {2, 1, 0, 0, 2, 0, 7, 8, 9, 1, 'a', 0xFF, 1, 0, 2, 0, 3, 0, 4, 0,
                          5, 0, 6, 0, 7, 0, 8, 0};
  EXPECT_EQ(Bytes(aligned, aligned + record.size()), expected);
  EXPECT_EQ(length, int32_t(record.size()));
  EXPECT_FALSE(SwapOverrunFlag);
}

TEST_F(ByteSwapTemplatesTest, IntoHostAndBackFromHostGivesTheRecordBackCountsIncluded) {
  ASSERT_EQ(Load(kRecords), 0);
  alignas(4) uint8_t record[28] = {0, 0, 1, 2, 0, 2, 7, 8, 9, 1, 'a', 0xFF, 0, 1, 0, 2, 0, 3, 0, 4,
                                   0, 5, 0, 6, 0, 7, 0, 8};
  uint8_t original[28];
  std::memcpy(original, record, 28);
  ASSERT_EQ(ByteSwapRecordByTemplate(5, record, 0, nullptr, 28), 0);
  // On the way back the count lies in host order as 2, 0. It must be read as 2 before it is
  // reversed; read afterwards it would be 512 and the walk would run past the points.
  ASSERT_EQ(ByteSwapRecordByTemplateFromHost(5, record, 0, nullptr, 28), 0);
  EXPECT_EQ(std::memcmp(record, original, 28), 0);
}

TEST_F(ByteSwapTemplatesTest, NothingIsDoneWithoutATemplateOrInHostOrder) {
  ASSERT_EQ(Load(kRecords), 0);
  Bytes record = {0, 1, 0, 2};
  // In turn: number 0, an existing template with the host-order flag, the gap at 4, a number above
  // the highest, and a negative one. Each answers 0, so a record without a template is not an
  // error.
  EXPECT_EQ(ByteSwapRecordByTemplate(0, record.data(), 0, nullptr, 4), 0);
  EXPECT_EQ(ByteSwapRecordByTemplate(3, record.data(), kSwapHostOrder, nullptr, 4), 0);
  EXPECT_EQ(ByteSwapRecordByTemplate(4, record.data(), 0, nullptr, 4), 0);
  EXPECT_EQ(ByteSwapRecordByTemplate(99, record.data(), 0, nullptr, 4), 0);
  EXPECT_EQ(ByteSwapRecordByTemplate(-3, record.data(), 0, nullptr, 4), 0);
  EXPECT_EQ(record, (Bytes{0, 1, 0, 2}));
}

TEST_F(ByteSwapTemplatesTest, EmptyCountsConvertNothing) {
  ASSERT_EQ(Load("Item 1\nword\nend\n"
                 "Zero 2\nword [0]\nword n\narray n Item\nword tail\nend\n"),
            0);
  // -2 gives the bytes 0xFF and 0xFE. A negative count must be taken as none and not as 65534.
  for (int16_t count : {0, -2}) {
    // No bytes for the empty field; the count, then the tail right behind it.
    Bytes record = {uint8_t(count >> 8), uint8_t(count), 0, 9};
    ASSERT_EQ(ToHost(2, record), 0);
    EXPECT_EQ(record, (Bytes{uint8_t(count), uint8_t(count >> 8), 9, 0})) << count;
  }
}

// Arrays of elements that take no bytes, nested, with counts up to the largest: the walk ends at
// once where it was, and the fields around them convert as without them.
TEST_F(ByteSwapTemplatesTest, ArraysOfElementsOfNoBytesEndAtOnce) {
  // A Nothing takes no bytes, so a Rows takes none either, and Nested names 2147483647 times
  // 2147483647 of them in its first array alone. Stepping through them one by one would not end in
  // any useful time.
  ASSERT_EQ(Load("Nothing 1\nword [0]\nend\n"
                 "Rows 3\nfixedarray 2147483647 Nothing\nend\n"
                 "Nested 4\nword before\nfixedarray 2147483647 Rows\nfixedarray 65535 Rows\nword after\nend\n"
                 "Counted 5\nword n\narray n Rows\nword after\nend\n"),
            0);
  struct Case {
    const char* what;
    int16_t number;
    Bytes record;
    Bytes converted;
  };
  const Case kCases[] = {
      {"nested fixed arrays", 4, {0, 1, 0, 2}, {1, 0, 2, 0}},
      {"a counted array of the largest word", 5, {0x7F, 0xFF, 0, 3}, {0xFF, 0x7F, 3, 0}},
  };
  for (const Case& c : kCases) {
    Bytes record = c.record;
    int32_t length = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ToHost(c.number, record, &length), 0) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << c.what;
    EXPECT_EQ(record, c.converted) << c.what;
    EXPECT_EQ(length, 4) << c.what;
  }
}

TEST_F(ByteSwapTemplatesTest, ASwitchWithoutMatchingCaseDoesNotAdvance) {
  ASSERT_EQ(Load("Tagged 7\n"
                 "  word tag\n"
                 "  switch tag\n"
                 "    case 1\n      long\n    endcase\n"
                 "    case 2\n      word\n      word\n    endcase\n"
                 "  endswitch\n"
                 "  word after\n"
                 "end\n"),
            0);
  // Tag 1 takes a long at 2 to 5, so the last word lies at 6; tag 2 fills the same four bytes with
  // two words.
  Bytes one = {0, 1, 0, 0, 0, 5, 0, 6};
  ASSERT_EQ(ToHost(7, one), 0);
  EXPECT_EQ(one, (Bytes{1, 0, 5, 0, 0, 0, 6, 0}));
  Bytes two = {0, 2, 0, 3, 0, 4, 0, 6};
  ASSERT_EQ(ToHost(7, two), 0);
  EXPECT_EQ(two, (Bytes{2, 0, 3, 0, 4, 0, 6, 0}));
  // No case has tag 9, so the last word lies at 2. The walk ends at 4 and the two bytes behind it
  // stay.
  Bytes none = {0, 9, 0, 6, 1, 1};
  int32_t length = 0;
  ASSERT_EQ(ToHost(7, none, &length), 0);
  EXPECT_EQ(none, (Bytes{9, 0, 6, 0, 1, 1})) << "the word after the switch takes the next position";
  EXPECT_EQ(length, 4);
}

TEST_F(ByteSwapTemplatesTest, LineEndsOfEveryKindReadTheSameAndALastLineWithoutEndIsIgnored) {
  // The empty line in the middle must be skipped; the two-character line ends would give further
  // empty lines if each were taken as two.
  const std::string lf = "R 1\nword\n\nlong\nend\n";
  std::string crlf, cr, lfcr;
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
    lfcr += c == '\n' ? std::string("\n\r") : std::string(1, c);
  }
  for (const std::string& text : {lf, crlf, cr, lfcr}) {
    ASSERT_EQ(Load(text), 0);
    Bytes record = {0, 1, 0, 0, 0, 2};
    int32_t length = 0;
    ASSERT_EQ(ToHost(1, record, &length), 0);
    EXPECT_EQ(record, (Bytes{1, 0, 2, 0, 0, 0}));
    EXPECT_EQ(length, 6);
  }
  // Without its last line end the "long" line is the last line read: the template ends before it.
  ASSERT_EQ(Load("R 1\nword\nlong"), 0);
  Bytes record = {0, 1, 0, 0, 0, 2};
  ASSERT_EQ(ToHost(1, record), 0);
  EXPECT_EQ(record, (Bytes{1, 0, 0, 0, 0, 2})) << "a template cut short by the end of the text is kept";
}

TEST_F(ByteSwapTemplatesTest, ALaterTemplateOfTheSameNumberIsUsed) {
  ASSERT_EQ(Load("First 3\nword\nend\nSecond 3\nlong\nend\n"), 0);
  Bytes record = {1, 2, 3, 4};
  ASSERT_EQ(ToHost(3, record), 0);
  // Reversed as one long. The first template's word would give 2, 1, 3, 4.
  EXPECT_EQ(record, (Bytes{4, 3, 2, 1}));
}

// Numbers come from the text: one beyond the 16-bit numbers templates are asked by is read and
// left out, instead of sizing the table by it (the largest integer overflowed the table's size).
TEST_F(ByteSwapTemplatesTest, ATemplateNumberedBeyondSixteenBitsIsReadAndLeftOut) {
  // 32768 is the first number past the 16-bit range. Small comes last to show that reading goes on
  // behind the templates left out.
  ASSERT_EQ(Load("Huge 2147483647\nword\nend\nLarge 32768\nword\nend\nSmall 3\nlong\nend\n"), 0);
  EXPECT_EQ(CountByteSwapTemplates(), 3);
  EXPECT_NE(GetByteSwapTemplate(3), nullptr);
  const unsigned char huge[] = "\x04Huge";
  EXPECT_EQ(FindByteSwapTemplate(huge), nullptr);
  ASSERT_EQ(Load("Top 32767\nword\nend\n"), 0);
  EXPECT_EQ(CountByteSwapTemplates(), 32767);
}

TEST_F(ByteSwapTemplatesTest, AShortRecordIsConvertedAsFarAsItGoesAndReportsTheOverrun) {
  ASSERT_EQ(Load("R 1\nword\nlong\nword\nend\n"), 0);
  Bytes record = {0, 1, 0, 0, 0, 2, 0x55, 0x66};
  int32_t length = 0;
  // The last word needs bytes 6 and 7, and a size of 7 covers half of it. It stays unconverted,
  // yet the length counts it and gives 8.
  EXPECT_EQ(ToHost(1, record, &length, 7), kSwapOverrun);
  EXPECT_TRUE(SwapOverrunFlag);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(record, (Bytes{1, 0, 2, 0, 0, 0, 0x55, 0x66})) << "no byte beyond the record is touched";
  // Without a limit the same record now passes, and the call clears the flag that the one before
  // left set.
  ASSERT_EQ(ToHost(1, record, nullptr, -1), 0);
  EXPECT_FALSE(SwapOverrunFlag);
}

TEST_F(ByteSwapTemplatesTest, GroupsConvertInPlaceAndCountsComeFromTheTemplatesFields) {
  // Inner has number 0, so it is a group inside Outer and does not add to the count of templates.
  // Its array takes n from a field of the enclosing template.
  ASSERT_EQ(Load("Pair 1\nword\nword\nend\n"
                 "Outer 2\n"
                 "  word n\n"
                 "  Inner 0\n"
                 "    long\n"
                 "    array n Pair\n"
                 "  end\n"
                 "  extended\n"
                 "  filler 2\n"
                 "  word\n"
                 "end\n"),
            0);
  EXPECT_EQ(CountByteSwapTemplates(), 2);
  // n is 1, Inner holds the long 9 and one Pair, then come ten bytes of extended, two of filler
  // and the last word 3. The extended and filler bytes must stay.
  Bytes record = {0, 1, 0, 0, 0, 9, 0, 1, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xA, 0xB, 0, 3};
  ASSERT_EQ(ToHost(2, record), 0);
  const Bytes expected = {1, 0, 9, 0, 0, 0, 1, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xA, 0xB, 3, 0};
  EXPECT_EQ(record, expected);
}

TEST_F(ByteSwapTemplatesTest, TemplatesAreFoundByTheirExactName) {
  ASSERT_EQ(Load(kRecords), 0);
  const unsigned char point[] = "\x05Point";
  const unsigned char lower[] = "\x05point";
  EXPECT_EQ(FindByteSwapTemplate(point), GetByteSwapTemplate(3));
  EXPECT_EQ(FindByteSwapTemplate(lower), nullptr);
}

// The byte buffers of the values convert their records through the templates the streams installed.
TEST_F(ByteSwapTemplatesTest, AByteBufferConvertsItsRecordsByTheLoadedTemplates) {
  ASSERT_EQ(Load(kRecords), 0);
  const uint8_t point[4] = {0x01, 0x02, 0x03, 0x04};
  ByteBuffer out;
  InitWriteBuffer(&out, true, false);
  ASSERT_EQ(WriteBufferRecord(&out, point, sizeof point, 3), 0);
  const uint8_t swapped[4] = {0x02, 0x01, 0x04, 0x03};
  EXPECT_EQ(std::memcmp(GetWriteBufferData(&out), swapped, sizeof swapped), 0);
  // The handle goes on to the reading buffer, so it is disposed after the last read and not
  // before.
  TbHandle data = TrimWriteBuffer(&out);
  ByteBuffer in;
  InitReadBuffer(&in, true, data);
  uint8_t back[4] = {};
  ASSERT_EQ(ReadBufferRecord(&in, back, sizeof back, 3), 0);
  EXPECT_EQ(std::memcmp(back, point, sizeof point), 0);
  DisposeMemHandle(data);
}

}  // namespace
