/*
 * Bit sets, byte blocks and 64-bit integers made of two halves are checked first, then the
 * conversion of reals between 8-byte doubles and the 10-byte extended form, singly, in handles, in
 * lists of arrays and in field value entries. Most conversions are run both ways and compared with
 * the bytes they started from. The structure counts and the rounding direction are shared settings
 * that outlast a call, so the tests that change them set them back before they end.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <vector>

#include "toolbox/values/ByteHelpers.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/values/StructureCounts.h"

namespace {

TEST(ByteHelpers, BitsAreNumberedFromTheLastByte) {
  uint8_t set[2] = {0, 0};
  // Bit 0 is the lowest bit of the last byte and bit 15 the highest bit of the first. Numbers
  // outside the set, such as 16 and -1 below, read as false and change nothing.
  SetBit(set, 0, 2);
  EXPECT_EQ(set[1], 0x01);
  SetBit(set, 15, 2);
  EXPECT_EQ(set[0], 0x80);
  EXPECT_FALSE(TestBit(set, 16, 2));
  SetBit(set, 16, 2);
  SetBit(set, -1, 2);
  EXPECT_EQ(set[0], 0x80);
  EXPECT_EQ(set[1], 0x01);
  ClearBit(set, 15, 2);
  EXPECT_EQ(set[0], 0);
  uint8_t range[2] = {0, 0};
  // The range is cut to the set: -3 to 5 becomes 0 to 5, or 0x3F. A range that runs backwards sets
  // nothing, and 14 to 40 leaves bits 14 and 15, or 0xC0 in the first byte.
  SetBitRange(range, -3, 5, 2);
  EXPECT_EQ(range[1], 0x3F);
  SetBitRange(range, 5, 3, 2);
  SetBitRange(range, 14, 40, 2);
  EXPECT_EQ(range[0], 0xC0);
  EXPECT_EQ(range[1], 0x3F);
}

TEST(ByteHelpers, BlocksAndWideIntegers) {
  uint8_t a[5] = {0xF0, 0x0F, 0xFF, 0, 1};
  uint8_t b[5] = {0xFF, 0xFF, 0x0F, 0xF0, 1};
  AndBytes(a, b, 5);
  EXPECT_EQ(std::vector<uint8_t>(a, a + 5), (std::vector<uint8_t>{0xF0, 0x0F, 0x0F, 0, 1}));
  InvertBytes(a, 2);
  EXPECT_EQ(a[0], 0x0F);
  char text[] = "abcdefghijklmnopqrstuvwxyz";
  // The source comes first and the destination second. The two overlap here, upwards and then
  // downwards, and the bytes must arrive as if copied through a separate buffer.
  MoveBytes(text, text + 2, 5);
  EXPECT_EQ(std::string(text, 8), "ababcdeh");
  MoveBytes(text + 2, text, 20);
  EXPECT_EQ(std::string(text, 6), "abcdeh");
  uint8_t cleared[7];
  std::memset(cleared, 9, 7);
  ClearMemory(cleared + 1, 6);
  EXPECT_EQ(cleared[0], 9);
  EXPECT_EQ(cleared[6], 0);
  WideInteger w{0, 0xFFFFFFFF};
  EXPECT_FALSE(WideGreater(w, WideInteger{1, 0}));
  // The low half is full, so the increment carries into the high half: {0, 0xFFFFFFFF} becomes {1,
  // 0}.
  WideIncrement(w);
  EXPECT_TRUE(WideEqual(w, WideInteger{1, 0}));
  // The signed high halves decide first: -1 is above -2, however large the low half of the other.
  EXPECT_TRUE(WideGreater(WideInteger{-1, 5}, WideInteger{-2, 0xFFFFFFFF}));
}

TEST(RealHelpers, ExtendedFormsAndBlocks) {
  uint8_t ext[10];
  DoubleToMacExtended(1.0, ext);
  const uint8_t one[10] = {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(ext, one, 10), 0);
  double back = 0;
  MacExtendedToDouble(ext, &back);
  EXPECT_EQ(back, 1.0);
  TbHandle doubles = NewMemHandle(16);
  double values[2] = {2.5, -3.0};
  std::memcpy(*doubles, values, 16);
  // The conversion replaces the handle through the pointer it gets, so it works on a copy and
  // doubles still names the first block.
  TbHandle block = doubles;
  ASSERT_EQ(DoublesHandleToExtended(&block), 0);
  EXPECT_NE(block, doubles) << "a new block; the old one stays the caller's";
  EXPECT_EQ(TbGetHandleSize(block), 20);
  TbHandle again = block;
  ASSERT_EQ(ExtendedHandleToDoubles(&again), 0);
  EXPECT_EQ(std::memcmp(*again, values, 16), 0);
  // The destination starts empty and is resized to fit: two extended reals of 10 bytes become two
  // doubles of 8.
  TbHandle into = NewMemHandle(0);
  ExtendedHandleIntoDoubles(block, into);
  EXPECT_EQ(TbGetHandleSize(into), 16);
  for (TbHandle h : {doubles, block, again, into}) DisposeMemHandle(h);
}

TEST(RealHelpers, RealArrayListsConvertBothWays) {
  TbHandle list = NewMemHandle(int32_t(2 * sizeof(LangValue)));
  auto* records = reinterpret_cast<LangValue*>(*list);
  for (int i = 0; i < 2; ++i) {
    // The handle's memory is raw, so the records are constructed in place before their fields are
    // set.
    new (records + i) LangValue{};
    records[i].tag = kLangRealArray;
    // Record 0 holds one real and record 1 holds two, which gives blocks of different sizes.
    records[i].array.handle = NewMemHandle(8 * (i + 1));
    double v[2] = {1.5, 4.0};
    std::memcpy(*records[i].array.handle, v, size_t(8 * (i + 1)));
  }
  TbHandle stored = list;
  ASSERT_EQ(ConvertRealArrayListToExtended(&stored), 0);
  ASSERT_NE(stored, list);
  EXPECT_EQ(TbGetHandleSize(reinterpret_cast<LangValue*>(*stored)[1].array.handle), 20);
  TbHandle destination = NewMemHandle(0);
  ConvertRealArrayHandles(stored, destination);
  auto* converted = reinterpret_cast<LangValue*>(*destination);
  ASSERT_EQ(TbGetHandleSize(destination), int32_t(2 * sizeof(LangValue)));
  // The source records were never given a count, so this 1 comes from the block: two elements,
  // numbered 0 and 1.
  EXPECT_EQ(+converted[1].array.count, 1);
  double second = 0;
  std::memcpy(&second, *converted[1].array.handle + 8, 8);
  EXPECT_EQ(second, 4.0);
  for (int i = 0; i < 2; ++i) {
    DisposeMemHandle(records[i].array.handle);
    DisposeMemHandle(converted[i].array.handle);
  }
  DisposeMemHandle(list);
  DisposeMemHandle(destination);
}

TEST(RealHelpers, FieldValueListsConvertOnlyExistingFields) {
  // Table 1 gets three fields and table 2 gets two.
  SetStructureCounts({3, 2});
  uint8_t entries[3 * kFieldValueEntrySize] = {};
  // Lays out one entry: field number at offset 0, table number at 2, kind at 6. The value goes in
  // at offset 8.
  auto put = [&](int e, int16_t field, int16_t table, uint8_t kind) {
    std::memcpy(entries + e * kFieldValueEntrySize, &field, 2);
    std::memcpy(entries + e * kFieldValueEntrySize + 2, &table, 2);
    entries[e * kFieldValueEntrySize + 6] = kind;
  };
  put(0, 2, 0, 1);   // the default table, field 2
  put(1, 3, 2, 1);   // table 2 has 2 fields
  put(2, -1, 2, 9);  // no field check
  double value = 1.0;
  std::memcpy(entries + 8, &value, 8);
  std::memcpy(entries + kFieldValueEntrySize + 8, &value, 8);
  int32_t number = 0x01020304;
  std::memcpy(entries + 2 * kFieldValueEntrySize + 8, &number, 4);
  // Table number 0 stands for the default table passed here, table 1. Its field 2 exists, so the
  // first real is converted.
  ConvertFieldValueReals(entries, 3, 1, false);
  EXPECT_EQ(entries[8], 0x3F) << "converted to the stored form";
  EXPECT_EQ(std::memcmp(entries + kFieldValueEntrySize + 8, &value, 8), 0) << "no such field";
  ConvertFieldValueList(entries, 3, 1, false);
  EXPECT_EQ(entries[2 * kFieldValueEntrySize + 8], 0x01);
  // Swapped before the check, table 2 would read as 0x0200, or 512, and no field of it would be
  // found.
  EXPECT_EQ(entries[2 * kFieldValueEntrySize + 3], 0x02) << "the table number swapped after the check";
  SetStructureCounts({});
}

TEST(RealHelpers, RoundingFollowsTheDirection) {
  double half = 2.5;
  // 2.5 lies halfway between 2 and 3, and rounding to nearest takes the even one.
  EXPECT_EQ(RealToLong(&half), 2);
  SetRoundingDirection(kTbUpward);
  EXPECT_EQ(RealToLong(&half), 3);
  // The direction stays in force until set again, and the calculations below rely on rounding to
  // nearest.
  SetRoundingDirection(kTbToNearest);
  EXPECT_EQ(RealPower(16.0, 0.5), 4.0);
  EXPECT_NEAR(RealLn(RealExp(2.0)), 2.0, 1e-15);
  TbDecForm form{kTbFloatDecimal, 4};
  TbDecimal decimal{};
  RealToDecimal(&form, -1234.5678, &decimal);
  EXPECT_EQ(decimal.sign, 1);
  // Four significant digits of 1234.5678 round to 1235. With exponent 0 they are the whole number,
  // and the sign is kept apart.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(decimal.digits + 1), decimal.digits[0]), "1235");
  EXPECT_EQ(decimal.exponent, 0);
}

}  // namespace
