// The pages of a print job as an outside reader sees them: the PDF the job writes is rendered by
// pdftoppm (poppler) and compared with the same drawing made by an offscreen painter. Shapes must
// match pixel for pixel. Text is rasterised by two engines (and the painter smooths its glyphs,
// poppler is told not to), so there the printed ink must lie on the painter's and cover most of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/HostPrinters.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PdfPrinterProfile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Where the text lies; every other pixel of the area belongs to a shape or to the paper.
constexpr RECT kTextBox{20, 230, 380, 280};

// One page's drawing: filled and framed shapes (thin and thick frames), lines, and a line of text.
void DrawPage(VPainter& p, int page) {
  p.SetFillRGB(RGB(255, 0, 0));
  p.FillRectCoords(10, 10, 120, 80);
  p.SetLineRGB(RGB(0, 0, 255));
  p.FrameRectCoords(150, 10 + page * 10, 100, 60);
  p.SetLineSize(3);
  p.FrameRectCoords(20, 160, 150, 60);
  p.SetLineSize(1);
  p.SetFillRGB(RGB(0, 160, 0));
  p.FillOvalCoords(270, 20, 90, 90);
  p.SetLineRGB(RGB(0, 0, 0));
  p.DrawLineCoords(10, 150, 390, 150);
  p.DrawLineCoords(200, 120, 200, 210);
  p.SetTextRGB(RGB(0, 0, 0));
  VStr<255> font;
  font.FromCString("Arial", kCharSetAnsi);
  p.SetFontName(font);
  p.SetFontSize(16, false);
  p.MovePenTo(30, 260, true);
  VStr<255> text;
  text.FromCString(page == 1 ? "Printed through Cairo" : "Second page", kCharSetAnsi);
  p.DrawString(text);
}

std::vector<uint32_t> OffscreenPixels(int page) {
  Canvas canvas(kWidth, kHeight);
  DrawPage(canvas.painter, page);
  std::vector<uint32_t> pixels;
  for (COLORREF c : canvas.Pixels()) pixels.push_back(uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c));
  return pixels;
}

// The page rendered at the screen's 96 pixels per inch, where one painter unit is one pixel.
bool RenderPage(const std::string& pdf, int page, const std::string& stem, DecodedImage* image) {
  std::string command = "pdftoppm -r 96 -aa no -aaVector no -png -f " + std::to_string(page) + " -l " +
                        std::to_string(page) + " -singlefile '" + pdf + "' '" + stem + "'";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(stem + ".png", std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(png.data(), int32_t(png.size()), image) == DecodeResult::kDone;
}

// Ink of the painter's drawing at the pixel or one of its neighbours: glyphs placed by two
// engines may land a pixel apart.
bool InkNear(const std::vector<uint32_t>& pixels, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < kWidth && py < kHeight && pixels[size_t(py) * kWidth + px] != 0xFFFFFF) return true;
    }
  return false;
}

bool In(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Ink as a reader sees it: a pixel darker than the middle grey.
bool Dark(uint32_t pixel) {
  return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 128;
}

TEST(PrintedPages, PdftoppmRendersWhatThePainterDraws) {
  TempFolder output;
  PdfPrinterProfile profile;
  VPrintSession session;
  ASSERT_NE(session.GetDeviceRecord(), nullptr);
  {
    // A printer of the screen's resolution, so that the printer painter's scale is 1.
    HandleStateSaver locked(session.GetDeviceRecord());
    auto* mode = reinterpret_cast<DEVMODEA*>(*session.GetDeviceRecord());
    mode->dmYResolution = 96;
  }
  std::string pdf = output / "job.pdf";
  VStr<255> file;
  file.FromCString(pdf.c_str(), kCharSetAnsi);
  session.SetOutput(kPrintToFile, file);
  VPainter* painter = session.StartJob(nullptr);
  ASSERT_NE(painter, nullptr);
  DrawPage(*painter, 1);
  ASSERT_TRUE(session.NextPage());
  DrawPage(*session.GetPrinterPainter(), 2);
  session.EndJob();

  for (int page = 1; page <= 2; ++page) {
    DecodedImage rendered;
    ASSERT_TRUE(RenderPage(pdf, page, output / ("page" + std::to_string(page)), &rendered))
        << "pdftoppm (poppler-utils) renders the job's page " << page;
    ASSERT_GE(rendered.width, kWidth);
    ASSERT_GE(rendered.height, kHeight);
    std::vector<uint32_t> drawn = OffscreenPixels(page);
    int shapeDiffering = 0, firstX = -1, firstY = -1, oval = 0;
    int drawnInk = 0, printedInk = 0, printedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint32_t printed = rendered.pixels[size_t(y) * rendered.width + x] & 0xFFFFFF;
        uint32_t expected = drawn[size_t(y) * kWidth + x];
        oval += expected == 0x00A000;
        if (In(kTextBox, x, y)) {
          drawnInk += expected != 0xFFFFFF;
          printedInk += Dark(printed);
          printedOutside += Dark(printed) && !InkNear(drawn, x, y);
        } else if (printed != expected) {
          if (shapeDiffering++ == 0) firstX = x, firstY = y;
        }
      }
    EXPECT_EQ(shapeDiffering, 0) << "page " << page << ", first at " << firstX << ", " << firstY;
    EXPECT_GT(oval, 6000) << "page " << page << ": the oval is drawn";
    EXPECT_GT(drawnInk, 100) << "page " << page << ": the text is drawn";
    EXPECT_LT(printedOutside, printedInk / 20) << "page " << page << ": the printed glyphs lie where the painter's do";
    EXPECT_GT(printedInk, drawnInk * 2 / 5) << "page " << page << ": and cover most of them";
  }
}

}  // namespace
