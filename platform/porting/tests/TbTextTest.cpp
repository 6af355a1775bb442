/*
 * Checks comparing, case changes, matching and transliteration of single-byte text with accented
 * letters above 0x7F. Text goes in as a pointer with a count, as a string led by its length byte,
 * or in a handle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbText.h"

namespace {

int Compare(const std::string& a, const std::string& b) {
  return TbCompareText(a.data(), b.data(), int16_t(a.size()), int16_t(b.size()));
}

TEST(TbText, OrderIgnoresCaseAndAccentsBeforeBreakingTies) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Case and accents count only on a tie: 0x8E weighs as E, so that word sorts before etf, yet
  // after ete. Digits compare character by character, so 10 precedes 9.
  const Case kCases[] = {{"apple", "Banana", -1}, {"apple", "apple", 0},       {"Apple", "apple", -1},
                         {"app", "apple", -1},    {"\x8E" "t\x8E", "ete", 1}, {"\x8E" "t\x8E", "etf", -1},
                         {"Zebra", "\x87" "b", 1}, {"10", "9", -1}};
  for (const Case& c : kCases) EXPECT_EQ(Compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(TbText, CaseChangesCoverAccentedLetters) {
  // The literal is split because the hex escape would take in the a and b as digits; the 5 is the
  // length byte, which text + 1 skips.
  unsigned char text[] = "\x05" "ab\x8A\x9A!";
  TbChangeCase(text, kTbUpperCase);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), 5), "AB\x80\x85!");
  TbChangeCase(text, kTbLowerCase);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), 5), "ab\x8A\x9A!");
  unsigned char search[] = "caf\x8E";
  EXPECT_EQ(TbNormalizeText(search, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(search), 4), "CAFE");
}

TEST(TbText, IdenticalTextCountsEveryByteAndTheLength) {
  struct Case {
    const char* a;
    const char* b;
    int16_t expected;
  };
  const Case kCases[] = {{"abc", "abc", 0}, {"abc", "ABC", 1}, {"abc", "abcd", 1}, {"", "", 0}, {"caf\x8E", "cafe", 1}};
  for (const Case& c : kCases)
    EXPECT_EQ(TbIdenticalText(c.a, c.b, int16_t(strlen(c.a)), int16_t(strlen(c.b))), c.expected) << c.a << " / " << c.b;
}

TEST(TbText, TransliterationCopiesTheTextInTheCaseTheTargetAsks) {
  TbHandle source = TbNewHandle(4);
  std::memcpy(*source, "Caf\x8E", 4);
  TbHandle destination = TbNewHandle(0);
  struct Case {
    int16_t target;
    const char* expected;
  };
  // The destination starts empty and is reused, so its size must follow the text. Upper case keeps
  // the accent here, while TbNormalizeText reduces 0x8E to a plain E.
  const Case kCases[] = {{0, "Caf\x8E"}, {kTbTransLower, "caf\x8E"}, {kTbTransUpper, "CAF\x83"}};
  for (const Case& c : kCases) {
    ASSERT_EQ(TbTransliterateText(source, destination, c.target, -1), 0);
    EXPECT_EQ(std::string(*destination, size_t(TbGetHandleSize(destination))), c.expected) << c.target;
  }
  EXPECT_EQ(TbTransliterateText(nullptr, destination, 0, -1), -109);
  TbDisposeHandle(source);
  TbDisposeHandle(destination);
}

}  // namespace
