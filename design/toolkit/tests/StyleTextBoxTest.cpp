#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/toolkit/StyleTextBox.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/tests/WorldPort.h"

namespace {

std::string PString(const std::string& text) { return char(text.size()) + text; }

const unsigned char* Bytes(const std::string& p) { return reinterpret_cast<const unsigned char*>(p.data()); }

// The rows that hold ink, as runs of rows: how many lines were drawn.
int InkedBands(const WorldPort& world, int width, int height) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < height; ++y) {
    bool ink = false;
    for (int x = 0; x < width && !ink; ++x) ink = world.At(x, y) != 0xFFFFFF;
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}

TEST(StyleTextBox, LinesEndAtReturnsAndBreakAfterTheLastSpaceThatFits) {
  WorldPort world(200, 120);
  TbFontInfo info;
  TbGetFontInfo(&info);
  const int line = info.ascent + info.descent + info.leading;
  std::string two = PString("First\rSecond");
  EXPECT_EQ(DrawStyleTextBox(Bytes(two), TbRect{0, 0, 120, 200}), 2 * line);
  EXPECT_EQ(InkedBands(world, 200, 120), 2);

  std::string words = PString("alpha beta gamma");
  int16_t alphaBeta = TbTextWidth("alpha beta ", 0, 11);
  WorldPort narrow(200, 120);
  EXPECT_EQ(DrawStyleTextBox(Bytes(words), TbRect{0, 0, 120, int16_t(alphaBeta + 2)}), 2 * line)
      << "\"alpha beta \" on the first line, \"gamma\" on the second";
  EXPECT_EQ(InkedBands(narrow, 200, 120), 2);
  EXPECT_LE(narrow.Inked().right, alphaBeta + 2);

  std::string word = PString("unbreakable");
  WorldPort tight(200, 120);
  int16_t lines = DrawStyleTextBox(Bytes(word), TbRect{0, 0, 120, int16_t(TbTextWidth("unbreakable", 0, 11) / 2)});
  EXPECT_GE(lines, 2 * line) << "a word wider than the box is broken where it fills it";
  EXPECT_EQ(DrawStyleTextBox(Bytes(PString("")), TbRect{0, 0, 10, 10}), 0);
}

}  // namespace
