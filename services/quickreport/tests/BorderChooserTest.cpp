// The border dialog's line-kind chooser as it draws: no line, the hairline and the half-point line by
// their names (the first in black, the two lines in the chooser's colour), the one-point and
// two-point lines as lines across their items.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/quickreport/CQRCellBorderDialog.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/FrameMessages.h"

namespace {

class BorderChooserTest : public QuickReportFixture {};

struct ItemPixels {
  int dark = 0, red = 0;
  int widestRow = 0;  // the most coloured pixels of one row
};

TEST_F(BorderChooserTest, TheKindsWithoutAVisibleSampleAreNamedAndTheOthersDrawnAsLines) {
  constexpr int kWidth = 160, kItemHeight = 20;
  TbRect bounds{0, 0, int16_t(kItemHeight * CQRBorderChooser::kItems), kWidth};
  TbGWorldPtr world = nullptr;
  ASSERT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), 0);
  HDC dc = TbGetPortHDCOf(&world->port);
  CQRBorderChooser chooser;
  chooser.SetSize(kWidth, kItemHeight * CQRBorderChooser::kItems, kRedrawNone);
  chooser.SetColor(0x0000FF);  // red
  chooser.SelectItem(0);       // nothing highlighted
  {
    VPainter painter(dc, true);
    chooser.Draw(painter);
  }
  ItemPixels items[CQRBorderChooser::kItems];
  for (int item = 0; item < CQRBorderChooser::kItems; ++item)
    for (int y = item * kItemHeight; y < (item + 1) * kItemHeight; ++y) {
      int row = 0;
      for (int x = 0; x < kWidth; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        const bool red = GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90;
        const bool dark = GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90;
        items[item].red += red;
        items[item].dark += dark;
        row += red || dark;
      }
      items[item].widestRow = std::max(items[item].widestRow, row);
    }
  TbDisposeGWorld(world);
  EXPECT_GT(items[0].dark, 15) << "no line: its name in black";
  EXPECT_EQ(items[0].red, 0);
  for (int item : {1, 2}) {
    EXPECT_GT(items[item].red, 15) << "named in the chooser's colour: item " << item + 1;
    EXPECT_LT(items[item].widestRow, kWidth / 2) << "a name, not a line across: item " << item + 1;
  }
  for (int item : {3, 4}) EXPECT_GT(items[item].widestRow, kWidth - 20) << "a line across: item " << item + 1;
}

}  // namespace
