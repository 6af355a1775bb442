#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
  const Case kCases[] = {{"apple", "Banana", -1}, {"apple", "apple", 0},       {"Apple", "apple", -1},
                         {"app", "apple", -1},    {"\x8E" "t\x8E", "ete", 1}, {"\x8E" "t\x8E", "etf", -1},
                         {"Zebra", "\x87" "b", 1}, {"10", "9", -1}};
  for (const Case& c : kCases) EXPECT_EQ(Compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(TbText, CaseChangesCoverAccentedLetters) {
  unsigned char text[] = "\x05" "ab\x8A\x9A!";
  TbChangeCase(text, kTbUpperCase);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), 5), "AB\x80\x85!");
  TbChangeCase(text, kTbLowerCase);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), 5), "ab\x8A\x9A!");
  unsigned char search[] = "caf\x8E";
  EXPECT_EQ(TbNormalizeText(search, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(search), 4), "CAFE");
}

}  // namespace
