/*
 * Checks the small memory helpers for copying, masking, searching and encoding bytes. Their size
 * arguments differ: the mask functions count 16-bit words, while the copies and the checksum count
 * bytes. Guard elements just past the counted range are checked in several tests to show that
 * nothing beyond it is touched.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/values/WordHelpers.h"

namespace {

TEST(WordHelpers, CopiesInBothDirectionsWithinOneBlock) {
  uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Source and destination overlap with the destination higher, so the copy has to run from the
  // end; running forward would overwrite 3, 4 and 5 before they were read. The move back down
  // below needs the opposite direction.
  CopyBytesBackward(block, block + 2, 5);  // up by two, overlapping
  const uint8_t up[8] = {1, 2, 1, 2, 3, 4, 5, 8};
  EXPECT_EQ(std::memcmp(block, up, 8), 0);
  CopyBytes(block + 2, block, 5);  // back down
  const uint8_t down[8] = {1, 2, 3, 4, 5, 4, 5, 8};
  EXPECT_EQ(std::memcmp(block, down, 8), 0);
}

TEST(WordHelpers, CopyWordsForwardAnswersTheEnd) {
  uint8_t source[5] = {1, 2, 3, 4, 5}, destination[5] = {};
  // The count is in bytes but whole words are copied. One byte holds no word, which gives null;
  // five bytes hold two words, so the end is at 4 and the fifth byte stays 0.
  EXPECT_EQ(CopyWordsForward(destination, source, 1), nullptr);
  EXPECT_EQ(CopyWordsForward(destination, source, 5), destination + 4);
  const uint8_t expected[5] = {1, 2, 3, 4, 0};
  EXPECT_EQ(std::memcmp(destination, expected, 5), 0);
}

TEST(WordHelpers, PStringCopies) {
  const unsigned char text[] = "\3abcX";
  char chars[4] = {};
  // The answer is the address after the counted characters, here the 'X', which must not be
  // copied.
  EXPECT_EQ(CopyPStringChars(text, chars), text + 4);
  EXPECT_STREQ(chars, "abc");
  unsigned char made[5];
  MakePString("xyz", made, 3);
  EXPECT_EQ(made[0], 3);
  EXPECT_EQ(std::memcmp(made + 1, "xyz", 3), 0);
}

TEST(WordHelpers, WordMasks) {
  uint16_t a[3] = {0xF0F0, 0x1234, 0xFFFF};
  const uint16_t b[3] = {0xFF00, 0x00FF, 0x0001};
  AndWords(a, b, 2);
  EXPECT_EQ(a[0], 0xF000);
  EXPECT_EQ(a[1], 0x0034);
  EXPECT_EQ(a[2], 0xFFFF);
  OrWords(a, b, 3);
  EXPECT_EQ(a[0], 0xFF00);
  EXPECT_EQ(a[1], 0x00FF);
  // Bits set in b are cleared in a: 0xFF00 without 0xFF00 is 0, and 0xFFFF without 0x0001 is
  // 0xFFFE.
  AndNotWords(a, b, 3);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[2], 0xFFFE);
  InvertWords(a, 1);
  EXPECT_EQ(a[0], 0xFFFF);
  ClearWords(a, 3);
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(FillWordsFF(a, 2), -1);
  EXPECT_EQ(a[1], 0xFFFF);
  EXPECT_EQ(a[2], 0);
}

TEST(WordHelpers, ByteSearches) {
  const uint8_t data[] = {5, 7, 9, 7};
  // The range runs from the third argument up to but excluding the fourth, and the index found
  // counts from the start of the data, not of the range.
  EXPECT_EQ(FindByte(7, data, 0, 4), 1);
  EXPECT_EQ(FindByte(7, data, 2, 4), 3);
  EXPECT_EQ(FindByte(7, data, 2, 3), -1);
  EXPECT_EQ(EqualBytes(data, "\5\7\11", 3), 1);
  EXPECT_EQ(EqualBytes(data, "\5\7\12", 3), 0);
  EXPECT_EQ(EqualBytes(data, "", 0), 1);
}

TEST(WordHelpers, NibbleTextRoundTrips) {
  const uint8_t data[] = {0x5A, 0x00, 0xFF};
  char text[6];
  EncodeNibbles(data, 3, text);
  // Each byte becomes two characters, high half first, as '@' plus the four bits: 0x5A gives '@' +
  // 5 = 'E' and '@' + 10 = 'J'.
  EXPECT_EQ(std::string(text, 6), "EJ@@OO");
  uint8_t back[3] = {};
  DecodeNibbles(text, 3, back);
  EXPECT_EQ(std::memcmp(back, data, 3), 0);
}

TEST(WordHelpers, XorChecksumLeavesAnOddByteOut) {
  uint16_t words[3] = {0x1234, 0x00FF, 0x7777};
  // 0x1234 xor 0x00FF is 0x12CB. A fifth byte does not complete a word and is left out.
  EXPECT_EQ(XorChecksum16(words, 4), 0x12CB);
  EXPECT_EQ(XorChecksum16(words, 5), 0x12CB);
  EXPECT_EQ(XorChecksum16(words, 1), 0);
  EXPECT_EQ(XorChecksum16(words, 65536 + 4), 0x12CB);  // the count is taken modulo 65536
}

}  // namespace
