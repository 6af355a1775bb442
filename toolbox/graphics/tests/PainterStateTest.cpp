/*
 * Checks a painter's settings, font handling and measurements, mostly by setting a value and
 * reading it back, and in a few places by looking at the pixels or the printed file. Most tests
 * work on the painter of a small Canvas of their own, so no setting leaks from one test to the
 * next. Font setters only mark the font as changed; PrepareFont or a measurement of real text then
 * builds it and selects it into the device context. Code that reads the context directly must
 * therefore prepare the font first.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/tests/PainterFixture.h"
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/host/HostPrinterDC.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/graphics/VFontBuffer.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// All requests go to one painter, so each reading depends on the request before it. A kind need
// not come back as asked: 5 yields look 4, and 2 brings 6 back.
TEST(PainterState, LooksAreSelectedFromTheKindAsked) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  EXPECT_EQ(p.GetLook(), 6);
  EXPECT_EQ(p.SetLook(-5), 6);
  EXPECT_EQ(p.GetLook(), 6);
  p.SetLook(5);
  EXPECT_EQ(p.GetLook(), 4);
  p.SetLook(2);
  EXPECT_EQ(p.GetLook(), 6);
}

TEST(PainterState, TheDefaultsOfAManagingPainter) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  EXPECT_EQ(p.GetFillRGB(), kBlack);
  EXPECT_EQ(p.GetLineRGB(), kBlack);
  EXPECT_EQ(p.GetBackRGB(), kWhite);
  EXPECT_EQ(p.GetTextRGB(), kBlack);
  EXPECT_EQ(p.GetLineSize(), 1.0);
  EXPECT_EQ(p.GetDrawMode(), 0);
  EXPECT_EQ(p.GetTextMode(), 1);
  VStr<80> name;
  p.GetFontName(name);
  EXPECT_GT(name.GetLength(), 0);
  uint8_t bits[8];
  // Eight rows of 0xFF are a solid pattern, so a new painter fills with its plain fill colour.
  p.GetFillPatternBits(bits);
  for (uint8_t b : bits) EXPECT_EQ(b, 0xFF);
}

TEST(PainterState, ColoursAreMaskedTo24BitsAndSplitIntoComponents) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  // The top byte is dropped: 0x7F123456 is kept as 0x123456.
  p.SetFillRGB(0x7F123456);
  EXPECT_EQ(p.GetFillRGB(), 0x123456u);
  // Three different values make a swap of components show up, which equal ones would hide.
  p.SetTextRGBComponents(1, 2, 3);
  uint8_t r = 0, g = 0, b = 0;
  p.GetTextRGBComponents(&r, &g, &b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
  EXPECT_TRUE(p.SetBackRGBComponents(9, 9, 9));
  // Look colour 0 stays white although the background has just become 9, 9, 9: look colours do not
  // follow the painter's own.
  EXPECT_EQ(p.GetLookColor(0), kWhite);
  EXPECT_EQ(p.GetLookColor(10), kBlack);
}

TEST(PainterState, APatternNumberAbove12KeepsThePattern) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  p.SetFillPattern(3);
  // 13 is out of range and is ignored without an error, so the alternating rows 0x55, 0xAA of
  // pattern 3 must still be there.
  p.SetFillPattern(13);
  uint8_t bits[8];
  p.GetFillPatternBits(bits);
  EXPECT_EQ(bits[0], 0x55);
  EXPECT_EQ(bits[1], 0xAA);
}

TEST(PainterState, ReleasingObjectsKeepsColoursButResetsCoordinates) {
  Canvas canvas(8, 8);
  VPainter& p = canvas.painter;
  p.SetFillRGB(RGB(0, 255, 0));
  p.PushOrigin(3, 3);
  p.PushZoom(2.0, 2.0);
  p.ReleaseObjects();
  EXPECT_EQ(p.GetOriginX(), 0);
  EXPECT_FALSE(p.IsZoomActive());
  EXPECT_EQ(p.GetFillRGB(), RGB(0, 255, 0));
  // Drawing after the release shows that the painter makes its objects again on demand. An origin
  // of 3, 3 left in force would move this fill away from pixel 1, 1.
  p.FillRectCoords(0, 0, 2, 2);
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 255, 0));
}

TEST(PainterState, PenPositionsScaleAndNest) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  p.SetScale(2.0, 3.0);
  // The pen is read back in the caller's units: 10 stays 10 under scales of 2 and 3, not 20 or 30.
  p.MovePenTo(10, 10, true);
  double x = 0, y = 0;
  p.GetPenPosition(&x, &y);
  EXPECT_DOUBLE_EQ(x, 10);
  p.PushPenPosition();
  // Moves the pen away so that the pop has a position to bring back.
  p.MovePenTo(1, 1, true);
  p.PopPenPosition();
  p.GetPenPosition(&x, &y);
  EXPECT_DOUBLE_EQ(y, 10);
  int32_t ox = 0, oy = 0;
  p.PushOrigin(4, 4);
  p.GetWindowOrigin(&ox, &oy);
  EXPECT_EQ(ox, 4);
  EXPECT_EQ(oy, 4);
}

TEST(PainterFonts, TheFontHeightFollowsTheSizeAndTheContextResolution) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  VStr<80> arial;
  arial.FromAnsiCString("Arial");
  p.SetFontName(arial);
  struct Case { double size; bool device; double factor; int32_t height; };
  // Sizes in points are converted at 96 dots per inch: 12 * 96 / 72 = 16, doubled to 32 by a
  // factor of 2. Device sizes skip that conversion and lose their fraction, so 10.7 gives 10. The
  // minus sign asks GDI for a character height rather than a cell height.
  const Case kCases[] = {{12, false, 1.0, -16}, {12, false, 2.0, -32}, {10.7, true, 1.0, -10}};
  for (const Case& c : kCases) {
    p.SetFontSize(c.size, c.device);
    p.SetBold(!p.IsBold());  // a real change rebuilds the font
    VFontBuffer* buffer = p.PrepareFont(VPainter::kFontObject, c.factor);
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(buffer->GetFontRecord(), nullptr);
    EXPECT_EQ(buffer->GetFontRecord()->lfHeight, c.height) << c.size << " x " << c.factor;
  }
}

TEST(PainterFonts, OnlyRealChangesMarkTheFontForRebuilding) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  p.PrepareFont(VPainter::kFontAll, 1.0);
  EXPECT_EQ(p.GetFontChanges(), 0);
  p.SetBold(p.IsBold());
  EXPECT_EQ(p.GetFontChanges(), 0);
  // Unlike SetBold with the value already set, setting an angle of 0 here marks the whole font.
  p.SetTextAngle(0);
  EXPECT_EQ(p.GetFontChanges(), VPainter::kFontAll);
  // Clears the marks the angle left, so those read at the end can only come from SetOutline.
  p.PrepareFont(VPainter::kFontAll, 1.0);
  EXPECT_EQ(p.MeasureText("abc", 0, kCharSetAnsi, 1.0), 0);
  p.SetOutline(true);
  EXPECT_EQ(p.MeasureText("abc", 0, kCharSetAnsi, 1.0), 0);
  EXPECT_EQ(p.GetFontChanges(), VPainter::kFontAll) << "a zero-length text does not touch the font";
}

TEST(PainterFonts, MeasuresMatchTheFontsMetrics) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  VStr<80> name;
  name.FromAnsiCString("Arial");
  p.SetFontName(name);
  p.SetFontSize(12, false);
  // GetTextMetricsA and GetTextExtentPoint32A below report on whatever font the context has
  // selected, so the painter's font must be in it by now.
  p.PrepareFont(VPainter::kFontAll, 1.0);
  TEXTMETRICA metrics{};
  ASSERT_TRUE(GetTextMetricsA(p.GetDC(), &metrics));
  EXPECT_EQ(p.GetLineHeight(), metrics.tmHeight);
  // The painter's ascent includes the external leading, which GDI keeps apart from tmAscent.
  EXPECT_EQ(p.GetFontAscent(), metrics.tmAscent + metrics.tmExternalLeading);
  EXPECT_EQ(p.GetFontHeight(), p.GetFontAscent() + p.GetFontDescent());
  SIZE extent{};
  GetTextExtentPoint32A(p.GetDC(), "Hello", 5, &extent);
  EXPECT_EQ(p.MeasureText("Hello", 5, kCharSetAnsi, 1.0), extent.cx);
  const char16_t hello[] = u"Hello";
  EXPECT_EQ(p.MeasureText(hello, 5, kCharSetUnicode, 1.0), extent.cx);
  EXPECT_EQ(p.MeasureText("Hello", 5, kCharSetMac, 1.0), extent.cx);
  double sum = 0;
  // Single character widths must add up to the width of the run, so callers may place text
  // character by character.
  for (char16_t c : std::u16string(u"Hello")) sum += p.GetCharWidth(c, 1.0);
  EXPECT_EQ(sum, extent.cx);
}

TEST(PainterFonts, ATextBoxMeasuresItsLongestLineAndItsLines) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  VStr<80> two;
  // The carriage return separates the lines. The longer line comes second, so measuring just the
  // first would give too small a width.
  two.FromAnsiCString("ab\rabcdef");
  int32_t width = 0, height = 0;
  p.MeasureTextBox(two, &width, &height, false);
  EXPECT_EQ(width, int32_t(p.MeasureText("abcdef", 6, kCharSetAnsi, 1.0)));
  EXPECT_EQ(height, 2 * p.GetLineHeight());
}

// A context whose font its owner deleted while selected: that font goes when the painter displaces
// it, and the painter's own font, made next in its place, must not be put back as the context's
// when the painter lets go, where nobody would delete it.
TEST(PainterFonts, APainterLeavesNoFontOfItsOwnInAContextWhoseFontWasDeletedWhileSelected) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  LOGFONTA theirs{};
  theirs.lfHeight = -12;
  std::strcpy(theirs.lfFaceName, "Arial");
  HFONT owners = CreateFontIndirectA(&theirs);
  HGDIOBJ original = SelectObject(dc, owners);
  DeleteObject(owners);
  HGDIOBJ painters = nullptr;
  {
    VPainter painter(dc, true);
    // Measuring makes the painter build and select its font, which the next line can then take
    // from the context.
    EXPECT_GT(painter.MeasureText("abc", 3, kCharSetAnsi, 1.0), 0);
    painters = GetCurrentObject(dc, OBJ_FONT);
  }
  // Takes out whatever font the context still holds. A type of 0 then means that the handle no
  // longer names a live object.
  SelectObject(dc, original);
  EXPECT_EQ(GetObjectType(painters), 0u) << "the painter's font outlived it in the context";
  DeleteDC(dc);
}

// Without the platform looks no look names a font: every number gives the painter's default one.
TEST(PainterFonts, WithoutTheLooksNumberedFontsAreTheDefaultOne) {
  Canvas canvas(4, 4);
  VPainter& p = canvas.painter;
  p.SetLook(4);
  VStr<80> name;
  for (int16_t number : {0, 3, 7}) {
    p.SetFontByNumber(number);
    p.GetFontName(name);
    EXPECT_EQ(name.CompareCString("MS Sans Serif", kCharSetAnsi), 0) << number;
    EXPECT_EQ(p.GetFontSize(), 8) << number;
    EXPECT_FALSE(p.IsBold()) << number;
  }
}

TEST(ComputingPainter, MeasuresLikeAPainterOnAWindow) {
  Canvas canvas(4, 4);
  VComputingPainter computing;
  EXPECT_EQ(computing.MeasureText("measure", 7, kCharSetAnsi, 1.0),
            canvas.painter.MeasureText("measure", 7, kCharSetAnsi, 1.0));
  EXPECT_FALSE(computing.IsRecording());
}

TEST(PrinterPainter, PrintsWithItsDeviceScale) {
  Canvas target(30, 30);
  VPrinterPainter printer(target.painter.GetDC(), 2.0, 2.0);
  EXPECT_EQ(printer.IsPrinting(), 1);
  printer.FillRectCoords(1, 1, 4, 4);
  // The last two arguments are a width and a height: 1 + 4 = 5, times the scale of 2, puts the
  // right and bottom edges at 10.
  EXPECT_EQ(RectText(target.Inked()), RectText(RECT{2, 2, 10, 10}));
}

TEST(PrinterPainter, DrawsPagesOfAPdfFileInScreenUnits) {
  TempFolder folder;
  std::string path = folder / "printed.pdf";
  HDC printer = HostCreatePrinterDC(path.c_str(), 612, 792, 18, 300);
  ASSERT_NE(printer, nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "Painter", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  ASSERT_EQ(StartPage(printer), 1);
  // One screen unit is 300 / 96 = 3.125 printer dots.
  double scale = 300.0 / 96.0;
  double printed = 0;
  {
    // The painter lives in a block of its own so that it has let go of the context before the page
    // ends and the context is deleted.
    VPrinterPainter painter(printer, scale, scale);
    VStr<80> name;
    name.FromAnsiCString("Arial");
    painter.SetFontName(name);
    painter.SetFontSize(12, false);
    painter.FrameRectCoords(10, 10, 200, 100);
    painter.MovePenTo(20, 60, true);
    VStr<80> text;
    text.FromAnsiCString("Printed text");
    painter.DrawString(text);
    printed = painter.MeasureText("Printed text", 12, kCharSetAnsi, 1.0);
  }
  EXPECT_EQ(EndPage(printer), 1);
  EXPECT_EQ(EndDoc(printer), 1);
  DeleteDC(printer);
  Canvas screen(4, 4);
  VStr<80> name;
  name.FromAnsiCString("Arial");
  screen.painter.SetFontName(name);
  screen.painter.SetFontSize(12, false);
  double onScreen = screen.painter.MeasureText("Printed text", 12, kCharSetAnsi, 1.0);
  // The same font is laid out at two resolutions, so the widths need only agree within a tenth.
  EXPECT_NEAR(printed, onScreen, onScreen * 0.1) << "the printed width in screen units";
  std::ifstream file(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(content.rfind("%PDF", 0), 0u);
  EXPECT_NE(content.find("/Font"), std::string::npos) << "the text went into the page";
}

}  // namespace
