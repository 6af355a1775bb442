#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ToolboxStrings.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

struct PStr {
  unsigned char b[256];
  explicit PStr(const char* s) {
    b[0] = static_cast<unsigned char>(std::strlen(s));
    std::memcpy(b + 1, s, b[0]);
  }
};

TEST(ToolboxStrings, FindPStringInPStringAnswersTheFirstPosition) {
  struct Case {
    const char* pattern;
    const char* text;
    int expected;
  };
  const Case kCases[] = {{"", "abc", 0},  {"abc", "abc", 1}, {"b", "abcb", 2},
                         {"cb", "abcb", 3}, {"abcd", "abc", 0}, {"x", "", 0}};
  for (const Case& c : kCases) {
    EXPECT_EQ(FindPStringInPString(PStr(c.pattern).b, PStr(c.text).b), c.expected)
        << "'" << c.pattern << "' in '" << c.text << "'";
  }
}

TEST(ToolboxStrings, DecimalTextsOfNumbers) {
  unsigned char out[256];
  for (int32_t n : {0, 7, -42, 2147483647, int32_t(-2147483647 - 1)}) {
    PStringFromNum(out, n);
    EXPECT_EQ(Text(out), std::to_string(n));
    NumToPString(n, out);
    EXPECT_EQ(Text(out), std::to_string(n));
  }
}

}  // namespace
