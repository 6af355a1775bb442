// The list report's grid of cells over a real table's report: its hit tests and drop indexes, when it
// is made again and when only measured again, and what the format and operation changes of its
// selected cells do to the report.
#include <gtest/gtest.h>

#include "services/quickreport/CQR_BLVCell.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/dialogs/DialogContexts.h"

namespace {

class BuilderGridTest : public QuickReportFixture {
 protected:
  void SetUp() override {
    QuickReportFixture::SetUp();
    SetAlertsAllowed(false);
  }
};

TEST_F(BuilderGridTest, AReportWithoutColumnsKeepsItsHeaderColumnAndTakesDropsAsTheFirstColumn) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_BLVColumnArray& g = area.ListView()->Grid();
    // Column 0 is the grid's own header column. Row 0 holds the column references, row 1 the
    // titles, row 2 the detail line, and the break lines follow with the grand total last. Without
    // a sort there is only the grand total, hence 4 rows.
    EXPECT_EQ(g.ColumnCount(), 1);
    EXPECT_EQ(g.RowCount(), 4);
    // The points are the left edge, the middle and the last pixel of the header column, and one
    // 300 pixels past it. With no report column to land on, they all give index 1, the place right
    // after the header column.
    for (int32_t x : {0, g.Width(0) / 2, g.Width(0) - 1, g.Width(0) + 300}) EXPECT_EQ(g.DropIndex(x), 1) << x;
    EXPECT_NE(dynamic_cast<CQR_BLVCellLineHeader*>(g.Cell(0, 3)), nullptr);
  });
}

TEST_F(BuilderGridTest, BordersAreHitWhereTheyCanBeDragged) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    ASSERT_TRUE(area.Report().InsertColumn(0, T("[People]Name")));
    ASSERT_TRUE(area.Report().InsertColumn(1, T("[People]Age")));
    CQR_BLVColumnArray& g = area.ListView()->Grid();
    // Halfway down the detail line, so that no horizontal border is near and x alone decides the
    // first three cases.
    const int32_t middleOfRow2 = g.HeightBefore(2) + g.Height(2) / 2;
    // A point 2 pixels from a border counts as on it, and the cell reported is the one holding the
    // point. The border before column 2 is therefore the left border of column 2 at +2 and the
    // right border of column 1 at -2.
    struct Case {
      int32_t x, y, flags, column, row;
      const char* what;
    } cases[] = {
        {g.WidthBefore(1) + 2, middleOfRow2, kQRHitInside, 1, 2, "the header column's border is not dragged"},
        {g.WidthBefore(2) + 2, middleOfRow2, kQRHitLeftBorder, 2, 2, "the border between report columns is"},
        {g.WidthBefore(2) - 2, middleOfRow2, kQRHitRightBorder, 1, 2, "from either side"},
        {g.WidthBefore(1) + 20, g.HeightBefore(1) + 2, kQRHitInside, 1, 1, "the titles have no top border"},
        {g.WidthBefore(1) + 20, g.HeightBefore(2) + 2, kQRHitTopBorder, 1, 2, "the detail line has"},
        {g.WidthBefore(1) + 20, g.HeightBefore(3) - 2, kQRHitBottomBorder, 1, 2, "and a bottom one"},
        {g.WidthBefore(3) + 5, 5, 0, -1, -1, "past the last column"},
    };
    for (const Case& c : cases) {
      // Both start at 0, a real index, so the -1 expected past the last column shows that a miss
      // writes them too.
      int32_t column = 0, row = 0;
      EXPECT_EQ(g.HitTest(c.x, c.y, &column, &row), c.flags) << c.what;
      EXPECT_EQ(column, c.column) << c.what;
      EXPECT_EQ(row, c.row) << c.what;
    }
    int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(g.CellRect(2, 3, &x, &y, &w, &h));
    EXPECT_EQ(x, g.WidthBefore(2));
    EXPECT_EQ(y, g.HeightBefore(3));
    // The header and two report columns have indexes 0 to 2, so 3 is the first one outside. The
    // variables still hold the previous cell's values, and w must come back as 0 rather than keep
    // them.
    EXPECT_FALSE(g.CellRect(3, 0, &x, &y, &w, &h)) << "outside the grid";
    EXPECT_EQ(w, 0);
  });
}

// A format change measures the grid again and keeps its cells and selection; a break level taken
// away makes it again, and a selection of the old last row goes.
TEST_F(BuilderGridTest, OnlyAStructuralChangeMakesTheCellsAgain) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    // One sort level adds a subtotal line at row 3 and moves the grand total to row 4, which is
    // the row selected below.
    r.SetSortOrder({1});
    CQR_BuilderListView& view = *area.ListView();
    // Kept to compare addresses: a grid that is only measured again still holds this very object.
    CQR_BLVCell* title = view.Grid().Cell(1, 1);
    const int32_t height = view.Grid().Height(1);
    view.Selection().Set(0, 4, 0, 4);
    CQR_FontInfo font;
    r.GetFont(0, kQRTitleRow, font);
    font.size = 36;
    r.SetFont(0, kQRTitleRow, font);
    EXPECT_EQ(view.Grid().Cell(1, 1), title) << "the same cell";
    EXPECT_GT(view.Grid().Height(1), height) << "measured again";
    EXPECT_EQ(view.Selection().top, 4);
    // Without the sort level the rows are 0 to 3 again, so the selected row 4 no longer exists.
    r.SetSortOrder({});
    EXPECT_EQ(view.Grid().RowCount(), 4);
    EXPECT_TRUE(view.Selection().IsEmpty()) << "its row is gone";
  });
}

TEST_F(BuilderGridTest, TheSelectedCellsShareTheirFontAndChangeOnlyWhatIsAsked) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Salary")));
    CQR_FontInfo a, b;
    // The two title fonts differ in size (10 and 14) and in style (3 and 1) and agree in the rest,
    // so each kind of result in the common font can be told apart.
    r.GetFont(0, kQRTitleRow, a);
    a.size = 10, a.style = 1 | 2, a.alignment = kQRAlignLeft;
    r.SetFont(0, kQRTitleRow, a);
    b = a;
    b.size = 14, b.style = 1;
    r.SetFont(1, kQRTitleRow, b);
    CQR_BuilderListView& view = *area.ListView();
    // Set takes left, top, right, bottom. The cell of the header column stands for its whole line,
    // so this one cell selects the titles of both report columns.
    view.Selection().Set(0, 1, 0, 1);  // the titles' line
    CQR_FontInfo common;
    ASSERT_TRUE(view.CommonFont(&common));
    // Sizes 10 and 14 have no common value and give the mixed mark, while styles are combined bit
    // by bit: 3 and 1 leave 1.
    EXPECT_EQ(common.size, kQRMixedSize);
    EXPECT_EQ(common.style, 1) << "the style both have";
    EXPECT_EQ(common.alignment, kQRAlignLeft);
    EXPECT_EQ(common.fontNumber, a.fontNumber);

    CQR_BLVColumnArray& g = view.Grid();
    // ApplyFont is given no selection, so the grid has to receive the view's selection first.
    g.ApplySelection(view.Selection());
    // These are the values that leave a setting alone, among them 0 for the size, -1 for the text
    // colour and -2 for the background and alternate colours.
    EXPECT_FALSE(g.ApplyFont(r, "", 0, 0, 0, -1000, -1, -2, -2)) << "nothing asked, nothing changes";
    EXPECT_TRUE(g.ApplyFont(r, "", 12, 0, 0, -1000, 0x102030, -2, 0xFFEEDD));
    for (int32_t i : {0, 1}) {
      CQR_FontInfo f;
      r.GetFont(i, kQRTitleRow, f);
      EXPECT_EQ(f.size, 12);
      EXPECT_EQ(f.textColor, 0x102030);
      EXPECT_EQ(f.alternateColor, 0xFFEEDD);
      EXPECT_EQ(f.backColor, 0xFFFFFF) << "kept";
      // The first column keeps bold-and-more style 3 and the second style 1: a change to several
      // cells does not level what it was not asked to change.
      EXPECT_EQ(f.style, i == 0 ? 3 : 1) << "kept";
    }
    CQR_FontInfo detail;
    r.GetFont(0, kQRDetailRow, detail);
    EXPECT_NE(detail.textColor, 0x102030) << "the detail line was not selected";
  });
}

TEST_F(BuilderGridTest, BreakCellsShowTheirTextOrTheirOperations) {
  InProcess([] {
    CQR_BuilderPlugin area(kPeople, false);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Salary")));
    r.SetSortOrder({1});
    // Row 3 is the subtotal line of the sorted column. In the sort order the number is the column
    // counted from 1 and the sign is the direction, so 1 and -1 must give the same label.
    const std::string ascending = QRLineLabel(r, 3);
    EXPECT_NE(ascending.find("City"), std::string::npos) << ascending;
    r.SetSortOrder({-1});
    EXPECT_EQ(QRLineLabel(r, 3), ascending) << "a descending sort names the same column";
    CQR_BuilderListView& view = *area.ListView();
    view.Selection().Set(2, 3, 2, 4);  // the salary's subtotal and grand total
    ASSERT_TRUE(area.DoCommand(506));
    ASSERT_TRUE(area.DoCommand(507));
    // The report counts its columns from 0 without the header column, and its breaks from 0 after
    // the detail line, so grid cell (2, 3) is column 1, break 0.
    EXPECT_EQ(r.GetBreakOperations(1, 0), kQRSum | kQRAverage);
    // The height with both operations listed, which the text below must reduce and its removal
    // must restore.
    const int32_t threeHigh = view.Grid().Height(3);
    uint8_t bits = 0;
    ASSERT_TRUE(view.CommonOperations(&bits));
    EXPECT_EQ(bits, kQRSum | kQRAverage);
    EXPECT_TRUE(view.SetCellText(2, 3, "Town total"));
    EXPECT_LT(view.Grid().Height(3), threeHigh) << "a text takes one line, not one per operation";
    // The grand total in row 4 is still selected and still has both operations. The text cell
    // counts as 0, and the bits common to 0 and the grand total's are 0.
    ASSERT_TRUE(view.CommonOperations(&bits));
    EXPECT_EQ(bits, 0) << "a break cell with a text counts as having none";
    EXPECT_TRUE(view.SetCellText(2, 3, ""));
    EXPECT_EQ(view.Grid().Height(3), threeHigh) << "the operations again";

    // The same column from row 0 down. Including the reference cell makes the command remove the
    // whole column.
    view.Selection().Set(2, 0, 2, 4);
    ASSERT_TRUE(area.DoCommand(2601));
    EXPECT_EQ(r.ColumnCount(), 1) << "the column whose reference is selected goes";
    EXPECT_TRUE(view.Selection().IsEmpty());
  });
}

}  // namespace
