// A stored method's first lines drawn into a rectangle, as the explorer shows a method: each line at
// its block's indentation, each run in its kind's colour, nothing past the rectangle.
#include <gtest/gtest.h>

#include "design/methods/CTokens2Text.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/tests/EditorScreen.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// Paints previews of tokenised methods into an offscreen canvas and reads the pixels back to check
// indentation, colour and clipping. SetUp gives commands pure blue and comments pure red; Draw
// paints into a fresh canvas, and LineBand reduces a strip of it to its leftmost inked column and
// the two colours it met. The tests place their strips by LineHeight. Draw has to run before At or
// LineBand, which read the canvas it leaves in fCanvas.
constexpr int32_t kCanvasWidth = 400, kCanvasHeight = 240;

class MethodPreviewTest : public EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    ME_Appearance& look = TheMethodEditorState().appearance;
    look.styles[kStyleCommand] = ME_Style{.red = 0, .green = 0, .blue = 255, .face = 0};
    look.styles[kStyleComment] = ME_Style{.red = 255, .green = 0, .blue = 0, .face = 0};
  }
  bool Draw(int16_t method, const VRect& rect) {
    fCanvas = std::make_unique<VOffscreenPainter>(kCanvasWidth, kCanvasHeight, 32);
    fCanvas->EraseRectCoords(0, 0, kCanvasWidth, kCanvasHeight);
    const bool drawn = DrawMethodPreview(method, rect, *fCanvas);
    fCanvas->FlushAll(false);
    // GDI may hold drawing calls back in a batch, so the pixels in memory can be trusted to be
    // complete only after this.
    GdiFlush();
    return drawn;
  }
  COLORREF At(int32_t x, int32_t y) const {
    // Four bytes a pixel and no padding between rows: pixel (20, 10) starts at byte (10 * 400 +
    // 20) * 4 = 16080. The bytes lie blue, green, red, hence the reversed order in RGB.
    const auto* bits = static_cast<const uint8_t*>(fCanvas->GetBits()) + (size_t(y) * kCanvasWidth + size_t(x)) * 4;
    return RGB(bits[2], bits[1], bits[0]);
  }
  static bool White(COLORREF c) { return GetRValue(c) > 240 && GetGValue(c) > 240 && GetBValue(c) > 240; }
  // The preview's line height: the application font at the editor's size.
  int32_t LineHeight() {
    VOffscreenPainter probe(8, 8, 32);
    std::string name;
    double size = 0;
    GetEditorFont(&name, &size);
    VStr<255> font;
    VSystem::GetFontName(1, font);
    if (font.GetLength() > 0) probe.SetFontName(font);
    probe.SetFontSize(size, false);
    return std::max<int32_t>(probe.GetFontHeight(), 8);
  }
  struct Band {
    int32_t left = -1;  // the first inked column, -1 for none
    bool command = false, comment = false;
  };
  // What the band of one line holds.
  Band LineBand(int32_t top, int32_t height) const {
    Band band;
    // The strip is cut at the canvas's bottom, so a height that runs past it reads nothing beyond
    // the bits.
    for (int32_t y = top; y < top + height && y < kCanvasHeight; ++y)
      for (int32_t x = 0; x < kCanvasWidth; ++x) {
        const COLORREF c = At(x, y);
        if (White(c)) continue;
        if (band.left < 0 || x < band.left) band.left = x;
        // Only a clear colour counts: a half-blended edge pixel such as (128, 128, 255) is ink but
        // neither command nor comment.
        band.command = band.command || (GetBValue(c) > 150 && GetRValue(c) < 100 && GetGValue(c) < 100);
        band.comment = band.comment || (GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100);
      }
    return band;
  }
};

TEST_F(MethodPreviewTest, LinesAreIndentedByTheirBlocksAndRunsColouredByTheirKinds) {
  TokenisedMethod(3, "shown", {"If (vA=1)", "ALERT(\"hello\")", "End if", "` a note"});
  const int32_t left = 20, top = 10, height = LineHeight();
  ASSERT_TRUE(Draw(3, VRect(left, top, 360, height * 6)));
  const Band opener = LineBand(top, height), inner = LineBand(top + height, height),
             closer = LineBand(top + 2 * height, height), note = LineBand(top + 3 * height, height);
  ASSERT_GE(opener.left, 0);
  ASSERT_GE(inner.left, 0);
  const int32_t indentation = TheMethodEditorState().appearance.indentation;
  // The tolerance leaves room for a glyph's own margin: with left at 20, the first ink may lie in
  // columns 20 to 24.
  EXPECT_NEAR(opener.left, left + 2, 2) << "the outer level starts two pixels in";
  EXPECT_NEAR(inner.left - opener.left, indentation, 2) << "one level in inside the block";
  EXPECT_NEAR(closer.left, opener.left, 2) << "the block's end back at its opener's level";
  EXPECT_TRUE(inner.command) << "the command in the commands' colour";
  EXPECT_FALSE(inner.comment);
  EXPECT_TRUE(note.comment) << "the comment in the comments' colour";
  EXPECT_FALSE(note.command);
  EXPECT_EQ(LineBand(top + 4 * height, height).left, -1) << "no line past the method's last";
}

TEST_F(MethodPreviewTest, OnlyTheLinesThatFitAreDrawnAndNothingPastTheRectangle) {
  std::vector<std::string> lines;
  // The text has to be wider than the 190 pixels of the rectangle, or the check at the right would
  // pass without any clipping.
  for (int i = 0; i < 30; ++i) lines.push_back("ALERT(\"a rather long line of the method number " + std::to_string(i) + "\")");
  TokenisedMethod(3, "long", lines);
  const int32_t height = LineHeight(), right = 200;
  // The last two arguments are a width and a height: 10 + 190 puts the right edge at column 200,
  // the first one that must stay white.
  ASSERT_TRUE(Draw(3, VRect(10, 10, right - 10, height * 2 + height / 2)));
  EXPECT_GE(LineBand(10, height).left, 0);
  EXPECT_GE(LineBand(10 + height, height).left, 0);
  EXPECT_EQ(LineBand(10 + 2 * height + height / 2, kCanvasHeight - 10 - 2 * height - height / 2).left, -1)
      << "a line that does not fit whole is left out, and nothing falls below";
  for (int32_t y = 0; y < kCanvasHeight; ++y)
    for (int32_t x = right; x < kCanvasWidth; ++x) ASSERT_TRUE(White(At(x, y))) << "clipped at the right, " << x << "," << y;
}

}  // namespace
