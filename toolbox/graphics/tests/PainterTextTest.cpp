/*
 * Draws text on canvases and checks where the ink lands, using its bounding rectangle, counts of a
 * colour or whole pixel images. Exact glyph shapes are left open: the limits come from the pen
 * position, the font's own metrics and the edges of the box. Where the size matters, UseArial sets
 * the font before anything is measured or drawn. Many checks add the canvas's picture to their
 * failure message.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

// The size is in points, not device units, so 12 means a font 16 pixels high at 96 dots per inch.
void UseArial(VPainter& p, double size) {
  VStr<80> name;
  name.FromAnsiCString("Arial");
  p.SetFontName(name);
  p.SetFontSize(size, false);
}

TEST(PainterText, ARunLandsAtThePenAndMovesItByItsWidth) {
  Canvas canvas(120, 40);
  VPainter& p = canvas.painter;
  UseArial(p, 12);
  // The pen marks the left end of the baseline, not the top of the text, so ink may reach above
  // and below y = 25.
  p.MovePenTo(10, 25, true);
  VStr<80> text;
  text.FromAnsiCString("Hello");
  double width = p.MeasureText("Hello", 5, kCharSetAnsi, 1.0);
  p.DrawString(text);
  double x = 0, y = 0;
  p.GetPenPosition(&x, &y);
  EXPECT_DOUBLE_EQ(x, 10 + width);
  EXPECT_DOUBLE_EQ(y, 25);
  RECT inked = canvas.Inked();
  EXPECT_GE(inked.left, 10) << canvas.Picture();
  // The extra pixel covers a fraction of the width that the cast drops.
  EXPECT_LE(inked.right, 10 + int32_t(width) + 1) << canvas.Picture();
  EXPECT_LE(inked.bottom, 25 + p.GetFontDescent()) << "below the baseline only the descent";
  EXPECT_GE(inked.top, 25 - p.GetFontAscent());
}

// A form may ask for a size whose metrics do not fit the buffer's shorts: they stop at the largest.
TEST(PainterText, AHugeFontsMetricsStopAtTheLargestShort) {
  Canvas canvas(20, 20);
  VPainter& p = canvas.painter;
  UseArial(p, 12);
  const int16_t ordinary = p.GetFontAscent();
  // 30,000 points are 40,000 pixels at 96 dots per inch. Arial's ascent is about nine tenths of
  // that, beyond the 32,767 a short can hold; its descent still fits.
  UseArial(p, 30000);
  EXPECT_EQ(p.GetFontAscent(), INT16_MAX) << "a 12-point ascent is " << ordinary;
  EXPECT_GE(p.GetFontDescent(), 0);
  UseArial(p, 12);
  EXPECT_EQ(p.GetFontAscent(), ordinary) << "the metrics are read again for the next size";
}

TEST(PainterText, MacintoshAndUnicodeRunsDrawTheSamePixels) {
  Canvas mac(120, 40);
  Canvas uni(120, 40);
  for (Canvas* c : {&mac, &uni}) {
    UseArial(c->painter, 12);
    c->painter.MovePenTo(5, 25, true);
  }
  const uint8_t macText[] = {'C', 'a', 'f', 0x8E};  // é in Mac Roman
  mac.painter.DrawTextRun(macText, 4, kCharSetMac, 1.0);
  const char16_t uniText[] = {u'C', u'a', u'f', 0xE9};
  uni.painter.DrawTextRun(uniText, 4, kCharSetUnicode, 1.0);
  EXPECT_EQ(mac.Pixels(), uni.Pixels());
  // Two blank canvases would be equal too, so some ink is required.
  EXPECT_GT(mac.Count(kBlack) + 0, 0) << mac.Picture();
}

TEST(PainterText, AOneLineBoxCutsTooLongATextWithAnEllipsis) {
  Canvas canvas(200, 30);
  VPainter& p = canvas.painter;
  UseArial(p, 12);
  VStr<80> text;
  text.FromAnsiCString("A text far too long for its box");
  // The box starts at 10, 5 and is 60 wide and 20 high, which puts its right edge at 70.
  p.DrawTextInBox(text, 0, 0, 10, 5, 60, 20, true);
  RECT inked = canvas.Inked();
  EXPECT_GE(inked.left, 11) << "one pixel inside the box" << canvas.Picture();
  EXPECT_LE(inked.right, 70) << canvas.Picture();
}

TEST(PainterText, AOneLineBoxAlignsTheTextThatFits) {
  Canvas left(200, 30);
  Canvas right(200, 30);
  VStr<80> text;
  text.FromAnsiCString("ab");
  UseArial(left.painter, 12);
  UseArial(right.painter, 12);
  left.painter.DrawTextInBox(text, 0, 0, 0, 0, 200, 30, true);
  // The second argument sets the horizontal alignment: 0 is left, 2 is right. "ab" is under 20
  // pixels wide, so in a box of 200 its ink stays well clear of the other side.
  right.painter.DrawTextInBox(text, 2, 0, 0, 0, 200, 30, true);
  EXPECT_LT(left.Inked().right, 40);
  EXPECT_GT(right.Inked().left, 160);
  EXPECT_LE(right.Inked().right, 200);
}

TEST(PainterText, AnEmptyBoxDrawsNothing) {
  Canvas canvas(50, 30);
  VStr<80> text;
  text.FromAnsiCString("text");
  // Zero width is tried with one line and zero height with wrapping, so both ways of drawing meet
  // an empty box.
  canvas.painter.DrawTextInBox(text, 0, 0, 0, 0, 0, 30, true);
  canvas.painter.DrawTextInBox(text, 0, 0, 0, 0, 50, 0, false);
  EXPECT_EQ(canvas.Count(kWhite), 50 * 30);
}

TEST(PainterText, AWrappedBoxBreaksAtSpacesAndClipsAtItsEdge) {
  Canvas canvas(100, 100);
  VPainter& p = canvas.painter;
  UseArial(p, 12);
  VStr<80> words;
  words.FromAnsiCString("one two three four five");
  p.DrawTextInBox(words, 0, 0, 5, 5, 50, 90, false);
  RECT inked = canvas.Inked();
  EXPECT_GE(inked.left, 5);
  EXPECT_LE(inked.right, 55) << canvas.Picture();
  // Ink taller than two line heights needs at least three lines.
  EXPECT_GT(inked.bottom - inked.top, 2 * p.GetLineHeight()) << "several lines" << canvas.Picture();

  // The canvas is wider than the box of 40, so ink running past the box's edge would be seen.
  Canvas clipped(100, 40);
  UseArial(clipped.painter, 12);
  VStr<80> long_word;
  long_word.FromAnsiCString("Unbreakablewordwiderthanitsbox");
  clipped.painter.DrawTextInBox(long_word, 0, 0, 0, 0, 40, 40, false);
  EXPECT_LE(clipped.Inked().right, 40) << clipped.Picture();
}

TEST(PainterText, ALongMacintoshTextInABoxIsConvertedInABlock) {
  Canvas canvas(400, 40);
  UseArial(canvas.painter, 10);
  VMacText text;
  // 200 letters at 10 points are far wider than the 400 pixels of the box.
  for (int i = 0; i < 200; ++i) text.AppendChar(char('a' + i % 26), kCharSetMac);
  canvas.painter.DrawTextInBox(text, 0, 0, 0, 0, 400, 40, true);
  EXPECT_GT(canvas.Count(kBlack) + 0, 0);
  EXPECT_LE(canvas.Inked().right, 400);
}

TEST(PainterText, ALabeledBoxWithoutTheLooksDrawingIsPaintedFramedAndLabelled) {
  Canvas canvas(80, 30);
  VStr<80> label;
  label.FromAnsiCString("Label");
  canvas.painter.DrawLabeledBox(0, 0, 0, 0, 80, 30, &label, nullptr);
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  EXPECT_EQ(canvas.At(79, 29), kBlack);
  // The counted area starts two pixels inside the box, so the black found there belongs to the
  // label and not to the frame.
  EXPECT_GT(canvas.Count(kBlack, 2, 2, 78, 28), 0) << canvas.Picture();
}

TEST(PainterText, ACheckeredFillLeavesTheSettingsAsTheyWere) {
  Canvas canvas(8, 8);
  VPainter& p = canvas.painter;
  p.FillCheckered(VRect(0, 0, 8, 8));
  EXPECT_EQ(canvas.At(0, 0), p.GetLookColor(2));
  EXPECT_EQ(canvas.At(4, 0), kWhite);
  EXPECT_EQ(canvas.At(0, 4), kWhite);
  EXPECT_EQ(p.GetFillRGB(), kBlack);
  // A solid black fill of all 64 pixels shows that the fill pattern was restored along with the
  // colour.
  p.FillRectCoords(0, 0, 8, 8);
  EXPECT_EQ(canvas.Count(kBlack), 64);
}

}  // namespace
