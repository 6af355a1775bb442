// The indentation of a method's lines by their blocks, read at once, from the line before, and
// line by line from a running level, against a method of every kind of block.
#include <gtest/gtest.h>

#include <vector>

#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLineIndent.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/tests/LanguageFixture.h"
#include "language/core/tests/MethodAssembler.h"

namespace {

// Adds nothing to the fixture; it gives the test a suite name of its own.
class MethodLineIndent : public LanguageFixture {};

TEST_F(MethodLineIndent, BlocksIndentTheirLinesTheSameWhicheverWayTheyAreRead) {
  // Pairs a line with the level it must get. Opening lines, Else and closing lines stand at their
  // block's level and the body one deeper. Case of takes two steps: at level 1 its branches are at
  // 2 and their lines at 3. The table ends with an End if that has no If.
  const struct {
    const char* line;
    int16_t level;
  } lines[] = {{"$a:=1", 0},          {"If ($a=1)", 0},     {"$b:=1", 1},        {"Else", 0},
               {"Case of", 1},        {": ($a=1)", 2},      {"$b:=2", 3},        {"Else", 2},
               {"$b:=3", 3},          {"End case", 1},      {"End if", 0},       {"For ($i;1;2)", 0},
               {"While ($a<2)", 1},   {"$a:=$a+1", 2},      {"End while", 1},    {"Repeat", 1},
               {"$a:=$a-1", 2},       {"Until ($a<1)", 1},  {"End for", 0},      {"", 0},
               {"End if", 0},         {"$c:=1", 0}};
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.line);
  AddCode(1, AssembleMethod(texts));
  int16_t count = 0;
  int32_t header[2];
  TbHandle code = LoadMethodCode(1, &count, header);
  ASSERT_NE(code, nullptr);
  const int16_t lineCount = int16_t(count < 0 ? -count : count);  // the count is signed
  ASSERT_EQ(lineCount, int16_t(std::size(lines)));
  int16_t running = 0;
  // Method lines count from 1, the table from 0. The order must be ascending, because the running
  // level after one line is what the next line starts from.
  for (int16_t n = 1; n <= lineCount; ++n) {
    const int16_t expected = lines[n - 1].level;
    // With no level passed in, the answer has to come from the code and the line number.
    EXPECT_EQ(GetMethodLineIndent(code, n, nullptr, false), expected) << "alone, line " << n;
    EXPECT_EQ(GetMethodLineIndent(code, n, &running, false), expected) << "walking, line " << n;
    // A deliberately wrong level: the call that restarts must overwrite the 7, and must leave the
    // same level behind as the walk did.
    int16_t restarted = 7;
    EXPECT_EQ(GetMethodLineIndent(code, n, &restarted, true), expected) << "from the start, line " << n;
    EXPECT_EQ(restarted, running) << "the level after line " << n;
  }
  EXPECT_EQ(running, -1) << "an extra closing line takes the running level below 0, its lines stay at 0";
  DisposeHandleArray(&code, &count);
}

}  // namespace
