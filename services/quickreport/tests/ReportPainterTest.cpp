// The report painter's borders on a printed page, read back as pixels by pdftoppm: a line of kind 0
// or 255 draws nothing, kind 3 a one-point line, and only the sides the flags select are drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "forms/printing/PrintJobs.h"
#include "services/quickreport/CReportPrintSession.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/graphics/GraphicsGlobals.h"

namespace {

struct Gray {
  int width = 0, height = 0;
  std::string pixels;
  int At(int x, int y) const { return uint8_t(pixels[size_t(y) * width + x]); }
  // The darkest pixel of a small square around (x, y).
  int DarkestNear(int x, int y) const {
    int least = 255;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < width && y + dy < height) least = std::min(least, At(x + dx, y + dy));
    return least;
  }
};

class ReportPainterTest : public QuickReportFixture {
 protected:
  Gray Rasterize(const std::string& pdf) {
    const std::string base = Path("page");
    const std::string command = "pdftoppm -gray -r " + std::to_string(GetScreenPixelsPerInchX()) + " -f 1 -l 1 -singlefile " + pdf + " " + base;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(base + ".pgm", std::ios::binary);
    Gray g;
    std::string magic;
    int most = 0;
    in >> magic >> g.width >> g.height >> most;
    in.get();
    g.pixels.assign(size_t(g.width) * g.height, '\xff');
    in.read(g.pixels.data(), std::streamsize(g.pixels.size()));
    return g;
  }
};

TEST_F(ReportPainterTest, BordersDrawOnlyTheSelectedSidesOfDrawnKinds) {
  const std::string pdf = Path("borders.pdf");
  SetPrintOutputFile(pdf);
  TbRect printable{};
  InProcess([&] {
    CReportPrintSession session;
    ASSERT_TRUE(session.HoldsPrinter());
    CReportPainter* painter = session.OpenDocument("borders");
    ASSERT_NE(painter, nullptr);
    printable = GetPrintableRect();
    CQR_CellBorders set;
    set[CQR_CellBorders::kTop].kind = 3;
    set[CQR_CellBorders::kBottom].kind = 0;
    set[CQR_CellBorders::kLeft].kind = 255;
    set[CQR_CellBorders::kRight].kind = 3;
    // Left, top, right, bottom selected; the cell at (100, 100), 200 by 100.
    painter->DrawBorders(100, 100, 200, 100, set, 15);
    // A second cell whose right side is not selected.
    painter->DrawBorders(100, 300, 200, 100, set, 2 | 1 | 8);
    EXPECT_DOUBLE_EQ(painter->PenWidth(), 1.0) << "kind 3 is a one-point line";
    session.CloseDocument();
  });
  const Gray g = Rasterize(pdf);
  ASSERT_GT(g.width, 0);
  const int ox = printable.left, oy = printable.top;
  const struct {
    int x, y;
    bool dark;
    const char* what;
  } places[] = {{200, 100, true, "top of kind 3"},       {300, 150, true, "right of kind 3"},
                {200, 200, false, "bottom of kind 0"},    {100, 150, false, "left of kind 255"},
                {200, 300, true, "the second cell's top"}, {300, 350, false, "a right side not selected"},
                {200, 150, false, "inside the cell"}};
  for (const auto& p : places) {
    const int darkest = g.DarkestNear(ox + p.x, oy + p.y);
    if (p.dark)
      EXPECT_LT(darkest, 128) << p.what;
    else
      EXPECT_GT(darkest, 200) << p.what;
  }
}

}  // namespace
