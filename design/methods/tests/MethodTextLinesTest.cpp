// Method text from outside, line by line: each line is tokenised or kept as text with its mark, and
// nothing in it (control characters, the editor's own style-run codes, bytes that are no UTF-8, a
// line of a megabyte) reaches the tokeniser as it came.
#include <gtest/gtest.h>

#include <string>

#include "design/methods/MethodTextLines.h"
#include "design/methods/tests/TokeniserFixture.h"

class MethodTextLines : public TokeniserFixture {
 protected:
  struct Read {
    std::string text;  // UTF-8, as shown
    int16_t mark;
    bool tokenised;
    std::string back;  // the tokens written back
  };

  std::vector<Read> Lines(const std::string& bytes) {
    std::vector<MethodTextLine> lines =
        ReadMethodTextLines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), People());
    std::vector<Read> out;
    for (const MethodTextLine& l : lines)
      out.push_back({TbUtf16ToUtf8(l.text), l.mark, l.stream != nullptr, l.stream ? TextOf(l.stream, People()) : ""});
    DisposeMethodTextLines(lines);
    return out;
  }
};

TEST_F(MethodTextLines, EachLineIsTakenOrKeptWithItsMark) {
  struct Case {
    std::string bytes;
    std::string text;
    int16_t mark;
    const char* back;
    const char* why;
  };
  const Case kCases[] = {
      {"vA:=Age+1", "vA:=Age+1", kLineTaken, "vA:=Age+1", "plain text"},
      {"vA:=\x01\x05\x01" "Age", "vA:=Age", kLineControlsLeftOut, "vA:=Age", "a style-run code from outside is left out"},
      {"vA:=\"a\x07" "b\"", "vA:=\"ab\"", kLineControlsLeftOut, "vA:=\"ab\"", "a bell in a text"},
      {"vA:=\"\xC3\xA9t\xC3\xA9\"", "vA:=\"été\"", kLineTaken, "vA:=\"été\"", "UTF-8 letters"},
      {"vA:=\"\xC3\"", "vA:=\"\xEF\xBF\xBD\"", kLineNotUtf8, "", "a cut sequence"},
      {"vA:=\xC0\xAF", "vA:=\xEF\xBF\xBD\xEF\xBF\xBD", kLineNotUtf8, "", "an overlong slash"},
      {"vA:=\xED\xA0\x80", "vA:=\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", kLineNotUtf8, "", "a surrogate"},
      {"\tvA:=1", "\tvA:=1", kLineTaken, "vA:=1", "a tab is spacing"},
  };
  for (const Case& c : kCases) {
    const std::vector<Read> lines = Lines(c.bytes);
    ASSERT_EQ(lines.size(), 1u) << c.why;
    EXPECT_EQ(lines[0].text, c.text) << c.why;
    EXPECT_EQ(lines[0].mark, c.mark) << c.why;
    EXPECT_EQ(lines[0].tokenised, c.mark == kLineTaken || c.mark == kLineControlsLeftOut) << c.why;
    EXPECT_EQ(lines[0].back, c.back) << c.why;
  }
}

TEST_F(MethodTextLines, LinesEndAtAnyLineEndAndOneBadLineSpoilsNoOther) {
  const std::vector<Read> lines = Lines("vA:=1\r\nvB:=\xFF\rvC:=3\n\nvD:=4\r\n");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].back, "vA:=1");
  EXPECT_EQ(lines[1].mark, kLineNotUtf8);
  EXPECT_EQ(lines[2].back, "vC:=3");
  EXPECT_EQ(lines[3].text, "");
  EXPECT_TRUE(lines[3].tokenised) << "an empty line is a line";
  EXPECT_EQ(lines[4].back, "vD:=4");
  EXPECT_TRUE(Lines("").empty());
}

TEST_F(MethodTextLines, AMegabyteLineIsCutAndKeptAsText) {
  std::string big = "vA:=\"" + std::string(1 << 20, 'x') + "\"";
  const std::vector<Read> lines = Lines("vB:=1\n" + big + "\nvC:=2");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].mark, kLineLongerThanStored);
  EXPECT_FALSE(lines[1].tokenised);
  EXPECT_EQ(lines[1].text.size(), size_t(kLongestMethodLine));
  EXPECT_EQ(lines[2].back, "vC:=2");
  // Below the limit but too many tokens for one line: refused by the tokeniser, never cut.
  std::string sum = "vS:=1";
  while (sum.size() < 30000) sum += "+1";
  const std::vector<Read> many = Lines(sum);
  ASSERT_EQ(many.size(), 1u);
  EXPECT_EQ(many[0].mark, kLineRefusedByTokeniser);
  unsigned char text[256];
  MethodLineMarkText(kLineRefusedByTokeniser, text);
  EXPECT_GT(text[0], 10) << "every mark has its text";
}
