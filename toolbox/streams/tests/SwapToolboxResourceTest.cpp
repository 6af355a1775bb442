/*
 * Checks the byte-order conversion of resources from two sides. A table of records states which
 * bytes are fields, and Record builds both byte orders from it without using the conversion, so a
 * wrong offset or width shows up. Random data then goes into host order and back for each type in
 * kTypes, which catches conversions that lose a byte or write too far. Counts inside the data
 * steer the conversion, and they are big-endian on the way in and little-endian on the way out,
 * hence both directions are tested. The remaining tests pin truncated data, exact table lengths
 * and the low byte of the result.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "toolbox/streams/SwapToolboxResource.h"
#include "toolbox/streams/SwapWalker.h"

namespace {

// Drives both the round trips and the test of the known flag. A type added here must come back
// unchanged from data of 0 to 699 bytes, however badly the data fits its layout.
const TbTypeCode kTypes[] = {
    TbFourCC("XBUT"), TbFourCC("XCCH"), TbFourCC("XCHK"), TbFourCC("XRAD"), TbFourCC("XEDT"), TbFourCC("XTXT"),
    TbFourCC("XICO"), TbFourCC("XKLI"), TbFourCC("XMBU"), TbFourCC("XDRE"), TbFourCC("XDRP"), TbFourCC("XDLC"),
    TbFourCC("XDLN"), TbFourCC("XBAR"), TbFourCC("XMBA"), TbFourCC("XMBR"), TbFourCC("XMNU"), TbFourCC("XTHM"),
    TbFourCC("XPRF"), TbFourCC("XPRO"), TbFourCC("XCAT"), TbFourCC("XCOM"), TbFourCC("XKEY"), TbFourCC("XDVE"),
    TbFourCC("xVER"), TbFourCC("TIPS"), TbFourCC("BLFI"), TbFourCC("FMAP"), TbFourCC("FGET"), TbFourCC("FPUT"),
    TbFourCC("QSAM"), TbFourCC("XDOK"), TbFourCC("XIC#"), TbFourCC("XTH#"), TbFourCC("char"), TbFourCC("diac"),
    TbFourCC("lowr"), TbFourCC("lwra"), TbFourCC("lwrn"), TbFourCC("sort"), TbFourCC("uppr"), TbFourCC("upra"),
    TbFourCC("uprn"), TbFourCC("uset"), TbFourCC("MACU"), TbFourCC("WINU"), TbFourCC("UMAC"), TbFourCC("UWIN"),
    TbFourCC("macu"), TbFourCC("winu"), TbFourCC("umac"), TbFourCC("uwin"), TbFourCC("DOCK"),
};

// Takes the characters from the top byte down, to make failure messages readable.
std::string Name(TbTypeCode type) {
  return {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
}

// Does no bounds check: the caller must leave two bytes from the offset on.
void PutBig16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// Small counts make the counted walks go deep into the data instead of stopping at once.
void SmallCounts(std::vector<uint8_t>& b, std::mt19937& random) {
  // About every third word becomes 0 to 5. The condition at + 1 < size leaves the last byte of
  // odd-sized data alone, where a word would run over the end.
  for (size_t at = 0; at + 1 < b.size(); at += 2) {
    if (random() % 3 == 0) PutBig16(b, at, uint16_t(random() % 6));
  }
}

// A field of a record: width bytes at an offset, big-endian when stored and little-endian in host
// order (width 1: a byte that stays as it is); count fields of the same width follow one another,
// their values counting up from value.
struct Field {
  int32_t at;
  int32_t width;
  uint32_t value;
  int32_t count = 1;
};

struct Case {
  // The same type may appear in more than one record. XDVE does, with 4 bytes that are swapped and
  // with 2 bytes that are too few to swap.
  TbTypeCode type;
  int32_t size;
  std::vector<Field> fields;  // every other byte is the same in both forms
};

// Builds a record in one of its two byte orders. With stored set, 0x01020304 is shifted by 24, 16,
// 8 and 0 and gives 01 02 03 04; without it the shifts are 0, 8, 16 and 24 and give 04 03 02 01.
std::vector<uint8_t> Record(const Case& c, bool stored) {
  std::vector<uint8_t> bytes(size_t(c.size));
  // Neighbouring filler bytes differ, so swapping bytes outside the listed fields changes them and
  // fails the comparison. Zeroes would hide that.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(0xA0 + i % 7);
  for (const Field& f : c.fields) {
    for (int32_t n = 0; n < f.count; ++n) {
      // Repeated fields get different values, so mixing them up is noticed too: {0, 4, 0x01020304,
      // 5} puts 0x01020304 at offset 0 and 0x01020308 at offset 16.
      const uint32_t value = f.value + uint32_t(n);
      const size_t at = size_t(f.at + n * f.width);
      for (int32_t i = 0; i < f.width; ++i) {
        const int32_t shift = 8 * (stored ? f.width - 1 - i : i);
        bytes[at + size_t(i)] = uint8_t(value >> shift);
      }
    }
  }
  return bytes;
}

// The layouts by type, one record each: counts, the fields of the record and of its items.
const Case kRecords[] = {
    {TbFourCC("XBUT"), 58, {{0, 4, 0x01020304, 5}, {52, 2, 0x0506, 2}}},
    {TbFourCC("XCCH"), 28, {{0, 4, 0x11121314, 5}, {20, 2, 0x1516, 3}}},
    {TbFourCC("XRAD"), 54, {{0, 4, 0x21222324, 5}, {52, 2, 0x2526}}},
    {TbFourCC("XICO"), 60, {{0, 4, 0x31323334, 5}, {52, 2, 0x3536}, {54, 2, 0x3738, 3}}},
    {TbFourCC("XMBU"), 63, {{0, 4, 0x41424344, 5}, {52, 2, 0x4546, 2}, {56, 4, 0x4748494A}, {60, 2, 0x4B4C}}},
    {TbFourCC("XDRE"), 10, {{0, 4, 0x51525354, 2}, {8, 2, 0x5556}}},
    {TbFourCC("XDRP"), 66 + 2 * 66,
     {{0, 4, 0x61626364, 5}, {52, 2, 0x6566, 3}, {58, 4, 0x6768696A}, {64, 2, 2}, {66, 2, 0x6B6C}, {132, 2, 0x6D6E}}},
    {TbFourCC("XDLC"), 2 + 22,
     {{0, 2, 1}, {2, 4, 0x71727374}, {6, 2, 0x7576, 5}, {16, 4, 0x7778797A, 2}}},
    {TbFourCC("XDLN"), 16,
     {{0, 2, 2}, {2, 4, 0x81828384}, {6, 1, 3}, {10, 4, 0x85868788}, {14, 1, 1}}},
    {TbFourCC("XBAR"), 56, {{2, 4, 0x91929394, 2}, {42, 2, 2}, {44, 4, 0x95969798}, {48, 2, 0x999A},
                            {50, 4, 0x9B9C9D9E}, {54, 2, 0x9FA0}}},
    {TbFourCC("XMBA"), 114, {{2, 4, 0xA1A2A3A4, 2}, {106, 2, 1}, {108, 4, 0xA5A6A7A8}, {112, 2, 0xA9AA}}},
    {TbFourCC("XMBR"), 68, {{64, 2, 0xB1B2, 2}}},
    {TbFourCC("XMNU"), 86,
     {{32, 4, 0xC1C2C3C4}, {36, 2, 1}, {70, 2, 0xC5C6, 2}, {74, 4, 0xC7C8C9CA, 2}, {84, 2, 0xCBCC}}},
    {TbFourCC("XTHM"), 48, {{32, 2, 0xD1D2, 2}, {36, 2, 1}, {38, 4, 0xD3D4D5D6, 2}, {46, 2, 0xD7D8}}},
    {TbFourCC("XPRF"), 14, {{0, 4, 0xE1E2E3E4}, {4, 2, 1}, {6, 4, 0xE5E6E7E8}, {10, 2, 0xE9EA, 2}}},
    {TbFourCC("XPRO"), 42, {{32, 2, 2}, {34, 4, 0xF1F2F3F4, 2}}},
    {TbFourCC("XCAT"), 88,
     {{0, 2, 2}, {34, 2, 1}, {36, 4, 0x01112131}, {40, 2, 0x4151}, {74, 2, 2}, {76, 4, 0x61718191},
      {80, 2, 0xA1B1}, {82, 4, 0xC1D1E1F1}, {86, 2, 0x0212}}},
    {TbFourCC("XCOM"), 38, {{0, 2, 1}, {2, 4, 0x000003E9}}},
    {TbFourCC("XKEY"), 14, {{0, 2, 2}, {2, 4, 0x000003E9}, {8, 4, 0x000003EA}}},
    {TbFourCC("XDVE"), 4, {{0, 4, 0x22324252}}},
    {TbFourCC("XDVE"), 2, {}},
    {TbFourCC("xVER"), 4, {{0, 4, 0x62728292}}},
    {TbFourCC("TIPS"), 10, {{0, 2, 2}, {2, 2, 0xA2B2, 4}}},
    {TbFourCC("BLFI"), 8, {{0, 2, 1}, {4, 4, 0xC2D2E2F2}}},
    {TbFourCC("FMAP"), 16, {{0, 2, 1}, {2, 4, 0x03132333, 3}}},
    {TbFourCC("FGET"), 88,
     {{2, 2, 0x4353, 2}, {38, 2, 0x6373}, {40, 2, 1}, {74, 4, 0x8393A3B3}, {78, 2, 2}, {80, 4, 0xC3D3E3F3, 2}}},
    {TbFourCC("FPUT"), 86, {{2, 2, 0x0414, 2}, {38, 2, 0x2434}, {40, 2, 1}, {74, 4, 0x44546474, 3}}},
    {TbFourCC("QSAM"), 4, {{0, 2, 0x8494, 2}}},
    {TbFourCC("uset"), 6, {{0, 2, 0xA4B4, 3}}},
    {TbFourCC("MACU"), 12 + 2 * 255 + 2, {{0, 4, 0xC4D4E4F4}, {6, 2, 0x0515}, {8, 2, 1}, {10, 2, 0x2535},
                                          {12, 2, 0x4000, 255}}},
    {TbFourCC("UWIN"), 20, {{0, 4, 0x45556575}, {6, 2, 0x8595}, {8, 2, 1}, {10, 2, 0xA5B5}}},
    {TbFourCC("macu"), 2 + 2 * 256 + 2, {{0, 2, 1}, {2, 2, 0x3000, 256}}},
    {TbFourCC("winu"), 16, {{0, 2, 3}, {2, 2, 2}, {4, 2, 0xC5D5}, {10, 2, 0xE5F5}}},
    {TbFourCC("umac"), 24, {{0, 2, 3}, {2, 2, 2}, {4, 2, 10}, {6, 2, 11}, {16, 2, 5}, {18, 2, 5}}},
    {TbFourCC("DOCK"), 4, {}},
};

TEST(SwapToolboxResource, EachLayoutConvertsItsRecordBothWays) {
  for (const Case& c : kRecords) {
    const std::vector<uint8_t> stored = Record(c, true);
    const std::vector<uint8_t> host = Record(c, false);
    std::vector<uint8_t> data = stored;
    SwapToolboxResource(kSwapToHost, c.type, c.size, data.data());
    EXPECT_EQ(data, host) << Name(c.type) << " into host order";
    // Starts again from the expected host form, not from the result above, so an error in one
    // direction doesn't spoil the check of the other.
    data = host;
    SwapToolboxResource(kSwapFromHost, c.type, c.size, data.data());
    EXPECT_EQ(data, stored) << Name(c.type) << " out of host order";
  }
}

TEST(SwapToolboxResource, EveryTypeComesBackByteForByteCountsIncluded) {
  // The fixed seed repeats the same data on each run, so a reported type, size and round can be
  // reproduced.
  std::mt19937 random(11);
  for (TbTypeCode type : kTypes) {
    for (int round = 0; round < 40; ++round) {
      std::vector<uint8_t> original(size_t(random() % 700));
      for (uint8_t& byte : original) byte = uint8_t(random());
      // Even rounds keep the raw random words, whose mostly huge counts test the stop at the end
      // of the data; odd rounds get counts that fit.
      if (round % 2) SmallCounts(original, random);
      std::vector<uint8_t> data = original;
      data.resize(original.size() + 8, 0xEE);  // a fence behind the data
      SwapToolboxResource(kSwapToHost, type, int32_t(original.size()), data.data());
      SwapToolboxResource(kSwapFromHost, type, int32_t(original.size()), data.data());
      // The fence has to be checked before the resize below cuts it off.
      for (size_t i = original.size(); i < data.size(); ++i) ASSERT_EQ(data[i], 0xEE) << Name(type) << " wrote past its data";
      data.resize(original.size());
      ASSERT_EQ(data, original) << Name(type) << " size " << original.size() << " round " << round;
    }
  }
}

TEST(SwapToolboxResource, KnownTypesSayTheyAreKnown) {
  // All types share this array. Swapping zeroes leaves zeroes, so each type still sees the same
  // input.
  uint8_t data[8] = {};
  for (TbTypeCode type : kTypes) {
    // XMBR reports 0 in the low byte although its record above has two shorts converted. A 0 there
    // is therefore no proof that the data was left alone.
    const bool known = type != TbFourCC("XMBR");
    EXPECT_EQ(SwapToolboxResource(kSwapToHost, type, 8, data) & 0xFF, known ? 1 : 0) << Name(type);
  }
  EXPECT_EQ(SwapToolboxResource(kSwapToHost, TbFourCC("ABCD"), 8, data) & 0xFF, 0);
}

TEST(SwapToolboxResource, ShortcutsConvertCommandNumbersAndStopAtTheEndOfTheData) {
  // A count of 3 but room for two items; the third item's bytes are not there.
  std::vector<uint8_t> data = {0, 3, 0, 0, 0x03, 0xE9, 'N', 0x80, 0, 0, 0x03, 0xEA, 'O', 0x40, 0xAA, 0xBB};
  // Three items of 6 bytes after the count would need 2 + 3 * 6 = 20 bytes, and 16 are given. The
  // items at 2 and 8 are converted, and the last two bytes stay. The count itself becomes 3, 0 and
  // is not lowered to 2, which lets the way back find the same items.
  SwapToolboxResource(kSwapToHost, TbFourCC("XKEY"), int32_t(data.size()), data.data());
  const std::vector<uint8_t> expected = {3, 0, 0xE9, 0x03, 0, 0, 'N', 0x80, 0xEA, 0x03, 0, 0, 'O', 0x40, 0xAA, 0xBB};
  EXPECT_EQ(data, expected);
}

TEST(SwapToolboxResource, ShortDataIsLeftAsItIs) {
  std::vector<uint8_t> dve = {1, 2};
  // The layout is a single long, and two bytes can't hold it.
  SwapToolboxResource(kSwapToHost, TbFourCC("XDVE"), 2, dve.data());
  EXPECT_EQ(dve, (std::vector<uint8_t>{1, 2}));
  // A button whose data ends inside its second short: the first one is swapped, nothing after.
  std::vector<uint8_t> button(55, 0);
  button[52] = 1;
  button[54] = 9;
  // The short at 52 lies wholly inside the 55 bytes, so its 1 moves to offset 53. The short at 54
  // has only its first byte, and the 9 stays in place.
  SwapToolboxResource(kSwapToHost, TbFourCC("XBUT"), 55, button.data());
  EXPECT_EQ(button[53], 1);
  EXPECT_EQ(button[54], 9);
}

TEST(SwapToolboxResource, AMacToUnicodeTableOfOneByteCharactersSwapsExactly256Words) {
  // Room for the count, 256 words and two words more, so that a conversion running too far has
  // something to change.
  std::vector<uint8_t> table(2 + 512 + 4);
  PutBig16(table, 0, 1);
  // Each word holds its own offset, so a checked value tells both where the word came from and
  // which byte order it has.
  for (size_t at = 2; at < table.size(); at += 2) PutBig16(table, at, uint16_t(at));
  SwapToolboxResource(kSwapToHost, TbFourCC("macu"), int32_t(table.size()), table.data());
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[2] | table[3] << 8, 2);
  // The last word of the table lies at 2 + 255 * 2 = 512, and the first one beyond it at 514.
  EXPECT_EQ(table[512] | table[513] << 8, 512) << "the 256th word";
  EXPECT_EQ(table[514] << 8 | table[515], 514) << "the word after the table stays big-endian";
}

TEST(SwapToolboxResource, ToolbarItemsFollowTheirCount) {
  // A 44-byte head whose last short is the count, then two items of 6 bytes, each a long and a
  // short: longs at 44 and 50, shorts at 48 and 54.
  std::vector<uint8_t> bar(44 + 12, 0);
  PutBig16(bar, 42, 2);
  // Only the low byte of each big-endian field is set. Offset 47 ends the first long, so its 7
  // must move to 44; offset 55 ends the second short, so its 9 must move to 54.
  bar[44 + 3] = 7;   // first item's long, big-endian 7
  bar[50 + 5] = 9;   // second item's short, big-endian 9
  SwapToolboxResource(kSwapToHost, TbFourCC("XBAR"), int32_t(bar.size()), bar.data());
  EXPECT_EQ(bar[42], 2);
  EXPECT_EQ(bar[44], 7);
  EXPECT_EQ(bar[54], 9);
}

}  // namespace
