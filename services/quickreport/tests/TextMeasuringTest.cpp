// The measuring layer: lines broken at word separators or where a word stops fitting, paragraphs at
// carriage returns, texts measured with and without a width, and the six operation icons.
#include <gtest/gtest.h>

#include "services/quickreport/QRTextMeasuring.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/graphics/VPainter.h"

namespace {

// Rounded up, so a width taken from a text is never narrower than that text.
int32_t Width(VPainter& painter, const char* text) { return int32_t(std::ceil(painter.GetTextWidth(T(text)))); }

TEST(TextMeasuring, LinesBreakAtSeparatorsAndWhereAWordStopsFitting) {
  VPainter* painter = GetQRMeasuringPainter();
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(GetQRMeasuringPainter(), painter) << "one painter, kept";
  // The painter is shared by the tests, so each measuring test sets the font and size itself
  // instead of relying on what an earlier one left.
  painter->SetFontByNumber(1);
  painter->SetFontSize(12, false);
  const int32_t six = Width(*painter, "abc de");
  struct Case {
    const char* text;
    int32_t width;
    // Pairs of start and end offsets, the end excluded. In {0, 3, 4, 7} the lines are characters 0
    // to 2 and 4 to 6, and the space at 3 belongs to neither; a pair such as 3, 3 is an empty
    // line.
    std::vector<int16_t> lines;
    const char* why;
  };
  const Case kCases[] = {
      {"abc def", six, {0, 3, 4, 7}, "the space between the words is dropped"},
      {"abcdefgh", Width(*painter, "abc"), {0, 3, 3, 6, 6, 8}, "a word longer than the width is cut"},
      {"W", 1, {0, 1}, "one character wider than the width still makes a line"},
      {"ab\r\rcd", 1000, {0, 2, 3, 3, 4, 6}, "two carriage returns make an empty line"},
      {"ab\r", 1000, {0, 2}, "no empty last line after a final carriage return"},
  };
  for (const Case& c : kCases) EXPECT_EQ(BreakQRTextIntoLines(*painter, T(c.text), c.width), c.lines) << c.why;
}

TEST(TextMeasuring, ATextMeasuredWithoutAWidthTakesItsWidestLine) {
  VPainter* painter = GetQRMeasuringPainter();
  painter->SetFontByNumber(1);
  painter->SetFontSize(12, false);
  const int32_t line = painter->GetFontHeight();
  int32_t width = 0, height = 0;
  MeasureQRText(*painter, T("abc\rde"), &width, &height);
  EXPECT_EQ(width, Width(*painter, "abc"));
  EXPECT_EQ(height, 2 * line);
  // The width is both input and output: 0 asks for the widest line, and any other value is the
  // width to break at. Without this reset, the width of "abc" from the call before would be taken
  // as given.
  width = 0;
  MeasureQRText(*painter, T("ab\r"), &width, &height);
  EXPECT_EQ(height, 2 * line) << "a final carriage return counts a line when measured without a width";
  // Wide enough for the first word and its space but not for the second word, so the text takes
  // two lines.
  width = Width(*painter, "abc ");
  MeasureQRText(*painter, T("abc def"), &width, &height);
  EXPECT_EQ(width, Width(*painter, "abc ")) << "the width given stays";
  EXPECT_EQ(height, 2 * line);
}

TEST(TextMeasuring, SixOperationIconsOneForEachBit) {
  EXPECT_EQ(GetQROperationIcon(-1), nullptr);
  EXPECT_EQ(GetQROperationIcon(6), nullptr);
  // Asking twice gives the same pointer, so the icon is kept and not made anew.
  EXPECT_EQ(GetQROperationIcon(0), GetQROperationIcon(0));
  // The index is the bit's number: icon 0 stands for operation 1 and icon 5 for operation 32.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(GetQROperationIcon(i)->operation, 1 << i);
}

}  // namespace
