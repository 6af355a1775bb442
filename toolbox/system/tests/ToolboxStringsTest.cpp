/*
 * Checks the helpers for Pascal strings, whose first byte is the length and which hold at most 255
 * characters. Small structs build such strings from C literals, and S and Text turn results back
 * into std::string. The cases dwell on the edges: empty input, texts cut at the limit, control
 * characters and positions past the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/system/ToolboxStrings.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// 256 bytes are the length byte and up to 255 characters. The text must not be longer, as its
// length is stored in one byte.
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
  // Positions count from 1. 0 means not found and is also the answer for an empty pattern; "cb"
  // begins at the third character of "abcb".
  const Case kCases[] = {{"", "abc", 0},  {"abc", "abc", 1}, {"b", "abcb", 2},
                         {"cb", "abcb", 3}, {"abcd", "abc", 0}, {"x", "", 0}};
  for (const Case& c : kCases) {
    EXPECT_EQ(FindPStringInPString(PStr(c.pattern).b, PStr(c.text).b), c.expected)
        << "'" << c.pattern << "' in '" << c.text << "'";
  }
}

TEST(ToolboxStrings, DecimalTextsOfNumbers) {
  unsigned char out[256];
  // The lowest integer is written as a subtraction because 2147483648 does not fit an int literal.
  // The two functions under test take their arguments in opposite order.
  for (int32_t n : {0, 7, -42, 2147483647, int32_t(-2147483647 - 1)}) {
    PStringFromNum(out, n);
    EXPECT_EQ(Text(out), std::to_string(n));
    NumToPString(n, out);
    EXPECT_EQ(Text(out), std::to_string(n));
  }
}

}  // namespace

namespace {

std::string S(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The optional length gives the number of bytes directly; without it strlen measures the text.
struct P {
  unsigned char b[256];
  explicit P(const char* s, size_t n = std::string::npos) {
    if (n == std::string::npos) n = std::strlen(s);
    b[0] = static_cast<unsigned char>(n);
    std::memcpy(b + 1, s, n);
  }
};

TEST(ToolboxStrings, HexadecimalTexts) {
  struct Case { uint32_t n; bool pad; const char* text; };
  // Padding adds 0x and fills up to four digits, or to eight when four are not enough: 0x12345 has
  // five digits and becomes 0x00012345. Without padding only the digits are written.
  const Case kCases[] = {{255, true, "0x00FF"}, {0x12345, true, "0x00012345"}, {0, false, "0"},
                         {0xABCDEF01, false, "ABCDEF01"}, {0xFFFF, true, "0xFFFF"}};
  unsigned char out[256];
  for (const Case& c : kCases) {
    LongToHexPString(c.n, out, c.pad);
    EXPECT_EQ(S(out), c.text) << c.n;
  }
  // A character that is no hexadecimal digit is passed over, so the digits 1 and 2 remain and give
  // 0x12.
  EXPECT_EQ(HexPStringToLong(P("1g2").b), 0x12u);
  EXPECT_EQ(HexPStringToLong(P("0x00fF").b), 0xFFu);
}

TEST(ToolboxStrings, TruncateAndMarkers) {
  P ten("0123456789");
  TruncatePString(ten.b, 10);
  EXPECT_EQ(S(ten.b), "0123456789");
  TruncatePString(ten.b, 4);
  EXPECT_EQ(S(ten.b), "0123");
  unsigned char out[256];
  ReplaceMarkerInPString(out, P("Open ^ now").b, P("file").b);
  EXPECT_EQ(S(out), "Open file now");
  ReplaceMarkerInPString(out, P("no marker").b, P("file").b);
  EXPECT_EQ(S(out), "no marker");
  // The full result would be 100 + 100 + 99 = 299 characters. Cut at 255, it keeps the first 55 of
  // the b's, so the last byte is still a b.
  std::string text = std::string(100, 'a') + "^" + std::string(99, 'b');
  ReplaceMarkerInPString(out, P(text.c_str()).b, P(std::string(100, 'x').c_str()).b);
  EXPECT_EQ(out[0], 255) << "cut at 255 characters";
  EXPECT_EQ(out[255], 'b');
}

TEST(ToolboxStrings, CleaningANameTrimsAndReplacesControlCharacters) {
  struct Case { const char* in; size_t n; const char* out; };
  // Spaces go from both ends and a control character becomes an underscore, except in last place,
  // where it is kept: "\x01" alone stays, and of two in a row only the first changes.
  const Case kCases[] = {{"  ab\tc  ", 8, "ab_c"}, {"\x01", 1, "\x01"}, {"a\x01\x02", 3, "a_\x02"}, {"   ", 3, ""}};
  for (const Case& c : kCases) {
    P name(c.in, c.n);
    CleanNamePString(name.b);
    EXPECT_EQ(S(name.b), c.out);
  }
}

TEST(ToolboxStrings, CharacterCodes) {
  unsigned char out[256];
  // Two characters are packed in one code with the first in the high byte: 0x41 is A, 0x42 is B.
  // Code 0 gives an empty string.
  CharCodeToPString(out, 0x4142);
  EXPECT_EQ(S(out), "AB");
  CharCodeToPString(out, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(FirstCharCode(P("xyz").b), uint32_t('x'));
  EXPECT_EQ(FirstCharCode(P("").b), 0u);
  const unsigned char text[] = {'a', 0, 'c'};
  int16_t count = -1;
  EXPECT_EQ(CharCodeAt(text, -1, 3, &count), uint32_t('a'));
  EXPECT_EQ(count, 1);
  // Explicit offsets count from 0. The zero byte is answered as 1, which keeps it apart from the 0
  // that means the offset is at the end, as in the next call, where the count is 0 too.
  EXPECT_EQ(CharCodeAt(text, 1, 3, &count), 1u) << "a zero code at an explicit offset";
  EXPECT_EQ(CharCodeAt(text, 3, 3, &count), 0u);
  EXPECT_EQ(count, 0);
}

TEST(ToolboxStrings, UpperCaseKeepsTheAccents) {
  // The distance between small and capital letters varies: 0x20 for a, 0x0B for é, 0x15 for ö.
  // Subtracting a constant would therefore spoil the accented letters.
  unsigned char bytes[] = {'a', 0x8E, 0x9A, 'Z', '1'};  // a é ö Z 1
  UpperCaseBytes(bytes, 5);
  const unsigned char expected[] = {'A', 0x83, 0x85, 'Z', '1'};  // A É Ö
  EXPECT_EQ(std::memcmp(bytes, expected, 5), 0);
}

}  // namespace
