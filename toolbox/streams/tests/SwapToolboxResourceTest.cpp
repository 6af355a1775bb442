#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "toolbox/streams/SwapToolboxResource.h"
#include "toolbox/streams/SwapWalker.h"

namespace {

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

std::string Name(TbTypeCode type) {
  return {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
}

void PutBig16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// Small counts make the counted walks go deep into the data instead of stopping at once.
void SmallCounts(std::vector<uint8_t>& b, std::mt19937& random) {
  for (size_t at = 0; at + 1 < b.size(); at += 2) {
    if (random() % 3 == 0) PutBig16(b, at, uint16_t(random() % 6));
  }
}

TEST(SwapToolboxResource, EveryTypeComesBackByteForByteCountsIncluded) {
  std::mt19937 random(11);
  for (TbTypeCode type : kTypes) {
    for (int round = 0; round < 40; ++round) {
      std::vector<uint8_t> original(size_t(random() % 700));
      for (uint8_t& byte : original) byte = uint8_t(random());
      if (round % 2) SmallCounts(original, random);
      std::vector<uint8_t> data = original;
      data.resize(original.size() + 8, 0xEE);  // a fence behind the data
      SwapToolboxResource(kSwapToHost, type, int32_t(original.size()), data.data());
      SwapToolboxResource(kSwapFromHost, type, int32_t(original.size()), data.data());
      for (size_t i = original.size(); i < data.size(); ++i) ASSERT_EQ(data[i], 0xEE) << Name(type) << " wrote past its data";
      data.resize(original.size());
      ASSERT_EQ(data, original) << Name(type) << " size " << original.size() << " round " << round;
    }
  }
}

TEST(SwapToolboxResource, KnownTypesSayTheyAreKnown) {
  uint8_t data[8] = {};
  for (TbTypeCode type : kTypes) {
    const bool known = type != TbFourCC("XMBR");
    EXPECT_EQ(SwapToolboxResource(kSwapToHost, type, 8, data) & 0xFF, known ? 1 : 0) << Name(type);
  }
  EXPECT_EQ(SwapToolboxResource(kSwapToHost, TbFourCC("ABCD"), 8, data) & 0xFF, 0);
}

TEST(SwapToolboxResource, ShortcutsConvertCommandNumbersAndStopAtTheEndOfTheData) {
  // A count of 3 but room for two items; the third item's bytes are not there.
  std::vector<uint8_t> data = {0, 3, 0, 0, 0x03, 0xE9, 'N', 0x80, 0, 0, 0x03, 0xEA, 'O', 0x40, 0xAA, 0xBB};
  SwapToolboxResource(kSwapToHost, TbFourCC("XKEY"), int32_t(data.size()), data.data());
  const std::vector<uint8_t> expected = {3, 0, 0xE9, 0x03, 0, 0, 'N', 0x80, 0xEA, 0x03, 0, 0, 'O', 0x40, 0xAA, 0xBB};
  EXPECT_EQ(data, expected);
}

TEST(SwapToolboxResource, ShortDataIsLeftAsItIs) {
  std::vector<uint8_t> dve = {1, 2};
  SwapToolboxResource(kSwapToHost, TbFourCC("XDVE"), 2, dve.data());
  EXPECT_EQ(dve, (std::vector<uint8_t>{1, 2}));
  // A button whose data ends inside its second short: the first one is swapped, nothing after.
  std::vector<uint8_t> button(55, 0);
  button[52] = 1;
  button[54] = 9;
  SwapToolboxResource(kSwapToHost, TbFourCC("XBUT"), 55, button.data());
  EXPECT_EQ(button[53], 1);
  EXPECT_EQ(button[54], 9);
}

TEST(SwapToolboxResource, AMacToUnicodeTableOfOneByteCharactersSwapsExactly256Words) {
  std::vector<uint8_t> table(2 + 512 + 4);
  PutBig16(table, 0, 1);
  for (size_t at = 2; at < table.size(); at += 2) PutBig16(table, at, uint16_t(at));
  SwapToolboxResource(kSwapToHost, TbFourCC("macu"), int32_t(table.size()), table.data());
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[2] | table[3] << 8, 2);
  EXPECT_EQ(table[512] | table[513] << 8, 512) << "the 256th word";
  EXPECT_EQ(table[514] << 8 | table[515], 514) << "the word after the table stays big-endian";
}

TEST(SwapToolboxResource, ToolbarItemsFollowTheirCount) {
  std::vector<uint8_t> bar(44 + 12, 0);
  PutBig16(bar, 42, 2);
  bar[44 + 3] = 7;   // first item's long, big-endian 7
  bar[50 + 5] = 9;   // second item's short, big-endian 9
  SwapToolboxResource(kSwapToHost, TbFourCC("XBAR"), int32_t(bar.size()), bar.data());
  EXPECT_EQ(bar[42], 2);
  EXPECT_EQ(bar[44], 7);
  EXPECT_EQ(bar[54], 9);
}

}  // namespace
