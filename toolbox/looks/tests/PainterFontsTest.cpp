/*
 * Checks that a painter takes numbered fonts from its current look, and falls back to a plain font
 * for a number the look lacks.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/values/VStrInMem.h"

namespace {

TEST(PainterFonts, NumberedFontsComeFromTheLook) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  p.SetLook(4);
  p.SetFontByNumber(0);
  VStr<80> name;
  p.GetFontName(name);
  EXPECT_EQ(name.CompareCString("Arial", kCharSetAnsi), 0);
  EXPECT_TRUE(p.IsBold());
  EXPECT_EQ(p.GetFontSize(), 10);
  p.SetFontByNumber(3);  // none in this look
  p.GetFontName(name);
  EXPECT_EQ(name.CompareCString("MS Sans Serif", kCharSetAnsi), 0);
  EXPECT_EQ(p.GetFontSize(), 8);
  // Font 0 left the painter bold, so the fallback must clear that too.
  EXPECT_FALSE(p.IsBold());
}

}  // namespace
