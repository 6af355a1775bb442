// The display area of the code-page diagnostics dialog drawn into an off-screen painter and read back
// as pixels: white with its frame only until a character is set, then the character in black in the
// middle, three quarters of the area high; a chosen face stays for the characters after it.
#include <gtest/gtest.h>

#include "platform/host/HostDrawing.h"
#include "toolbox/dialogs/UnicodeDebugDialPluginArea.h"
#include "toolbox/graphics/VOffscreenPainter.h"

namespace {

bool Dark(VOffscreenPainter& p, int32_t x, int32_t y) {
  const COLORREF c = GetPixel(p.GetDC(), x, y);
  return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
}

// The dark pixels strictly inside the frame, and the rows they span.
struct Ink {
  int32_t count = 0, top = -1, bottom = -1, left = -1, right = -1;
};
Ink InkInside(VOffscreenPainter& p, int32_t width, int32_t height) {
  Ink ink;
  for (int32_t y = 1; y < height - 1; ++y)
    for (int32_t x = 1; x < width - 1; ++x) {
      if (!Dark(p, x, y)) continue;
      ++ink.count;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
    }
  return ink;
}

TEST(UnicodeDebugDialPluginArea, DrawsItsFrameOnlyUntilACharacterIsSetThenTheCharacterLargeInTheMiddle) {
  UnicodeDebugDialPluginArea area(nullptr, nullptr, nullptr);
  const int32_t width = area.GetWidth(), height = area.GetHeight();
  ASSERT_GT(width, 40);
  ASSERT_GT(height, 40);
  {
    VOffscreenPainter painter(width, height, 32);
    area.Draw(painter);
    EXPECT_FALSE(area.IsCharacterShown());
    EXPECT_TRUE(Dark(painter, 0, 0));
    EXPECT_TRUE(Dark(painter, width - 1, height / 2));
    EXPECT_TRUE(Dark(painter, width / 2, height - 1));
    EXPECT_EQ(InkInside(painter, width, height).count, 0) << "nothing but the frame";
  }
  area.SetCharacter(u'H');
  EXPECT_TRUE(area.IsCharacterShown());
  EXPECT_EQ(area.GetCharacter(), u'H');
  VOffscreenPainter painter(width, height, 32);
  area.Draw(painter);
  const Ink ink = InkInside(painter, width, height);
  ASSERT_GT(ink.count, 0);
  // A capital fills well over a third of the height; it sits about the middle either way.
  EXPECT_GT(ink.bottom - ink.top, height / 3);
  EXPECT_LT(std::abs((ink.left + ink.right) / 2 - width / 2), width / 8);
  EXPECT_LT(std::abs((ink.top + ink.bottom) / 2 - height / 2), height / 4);

  // A face that is not installed falls back to the painter's own: still drawn.
  area.SetFontName("No Such Face");
  area.SetCharacter(u'I');
  EXPECT_EQ(area.GetFontName(), "No Such Face");
  VOffscreenPainter again(width, height, 32);
  area.Draw(again);
  EXPECT_GT(InkInside(again, width, height).count, 0);
}

}  // namespace
