// The grid view on the headless screen, bound to arrays of a test engine: the rows follow the shortest
// array, the selection lives in a Boolean array, the last column fills the pane, and presses, drags and
// keys delivered through the window reach the cell view's routines. The style records' masks and stream.
#include <gtest/gtest.h>

#include <vector>

#include "toolbox/graphics/VOffscreenPainter.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "platform/display/DisplayPixels.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridControls.h"
#include "toolbox/grids/VGridDraggers.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridScreenPixels.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

// Shared by the view's tests: a window on the headless screen, a grid in it and an engine that
// holds the arrays by name. The helpers turn cells into screen points and read results back from
// the arrays or the pixels.
class VGridViewTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 420, 300);
    const VRect place(0, 0, 400, 260);
    grid = new VGridView(window, &place);
  }
  // Long elements get their row number and texts get "row 1", "row 2" and so on. Arrays of other
  // kinds keep the values the engine made them with, so Boolean and integer arrays are made here
  // without contents of their own.
  void Fill(const char* name, uint8_t tag, int32_t count) {
    LangValue& array = engine.Array(name, tag, count);
    for (int32_t i = 1; i <= count; ++i) {
      if (tag == kLangLongArray) VEngine::SetArrayLong(array, i, i);
      if (tag == kLangTextArray) VEngine::SetArrayText(array, i, Text(("row " + std::to_string(i)).c_str()));
    }
  }
  // Answers a point 8 pixels inside the cell, on the screen. Scrolling is subtracted: with the
  // pane at 100, a row top of 40 and a scroll origin of 30, the point lies at 100 + 40 + 8 - 30 =
  // 118.
  DisplayPoint CellOnScreen(int32_t column, int32_t row) {
    VCellScrolledView* pane = grid->GetCellsPane();
    int32_t sx = 0, sy = 0, ox = 0, oy = 0;
    pane->GetScreenPosition(&sx, &sy);
    pane->GetScrollOrigin(&ox, &oy);
    return {.v = int16_t(sy + grid->GetRowTop(row, true) + 8 - oy),
            .h = int16_t(sx + grid->GetColumnLeft(column, true) + 8 - ox)};
  }
  // Reads the selection from its array and not from the grid. "none" means the array does not
  // exist, while an empty string means that no row is selected.
  std::string SelectedRows() {
    std::string out;
    LangValue* flags = engine.Find("chosen");
    if (!flags) return "none";
    for (int32_t i = 1; i <= flags->array.count; ++i)
      if (GetBooleanElement(*flags, i)) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
  }
  // The press goes to the window as its event loop hands it out; the drag's input runs only once the
  // tracker the press started waits for it.
  void PressAndDrag(DisplayPoint at, std::deque<DisplayPoint> path) { PressAndDragThrough(&task, at, std::move(path)); }
  // Gives the element as text under a default format, so numbers and texts can be compared in the
  // same way.
  std::string Element(int32_t column, int32_t row) {
    VStr<255> text;
    grid->GetColumn(column)->GetData()->GetElementText(row, VGridFormat(), text);
    return Std(text);
  }
  static std::string Std(const VString& text) {
    std::string out;
    for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
    return out;
  }
  // Hands the characters straight to the grid, past the window and its events. A key with a
  // character has type 0 here; keys such as Tab have a type and no character.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      VKeySwitch key(char16_t(*p), 0, false, false, false);
      grid->HandleKey(key);
    }
  }
  // Pixels darker than grey over the frame on the screen.
  static int DarkPixelsIn(const VFrame& frame) {
    int32_t sx = 0, sy = 0;
    frame.GetScreenPosition(&sx, &sy);
    int dark = 0;
    for (int32_t y = 0; y < frame.GetHeight(); ++y)
      for (int32_t x = 0; x < frame.GetWidth(); ++x) {
        // The pixel holds red, green and blue from the high byte down. The three must be below
        // 100, so coloured areas do not count as dark.
        const uint32_t p = DisplayGetScreenPixel(int16_t(sx + x), int16_t(sy + y));
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  }
  // Ids, names and more, four rows each.
  void ThreeColumnsOfFour() {
    // The row count is not brought up to date here; a test that needs rows calls SyncRowCount
    // itself.
    Fill("ids", kLangLongArray, 4);
    Fill("names", kLangTextArray, 4);
    Fill("more", kLangLongArray, 4);
    grid->AppendBoundColumn(Text("ids"), Text("Id"));
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    grid->AppendBoundColumn(Text("more"), Text("More"));
  }
  GridTestEngine engine;
  VWindow* window = nullptr;
  VGridView* grid = nullptr;
};

TEST_F(VGridViewTest, RowsFollowTheShortestArray) {
  Fill("ids", kLangLongArray, 5);
  Fill("names", kLangTextArray, 3);
  Fill("extra", kLangLongArray, 4);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->AppendBoundColumn(Text("extra"), Text("Extra"));
  grid->AppendBoundColumn(Text("missing"), Text("Missing"));  // more columns than arrays
  grid->BindListBoxVariable(Text("chosen"));
  // The first count reports a change although no row can be shown, since column 4 has no array.
  EXPECT_TRUE(grid->SyncRowCount());
  EXPECT_EQ(grid->GetRowCount(), 0);  // a column without its array shows no rows
  grid->DeleteColumns(4, 1, false, false);
  EXPECT_TRUE(grid->SyncRowCount());
  // The arrays have 5, 3 and 4 elements, and the shortest gives the rows.
  EXPECT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(grid->GetSelectionElementCount(), 3);  // made a Boolean array and resized to the rows
  // Nothing changed since the last count, so the answer is false; callers can use it to tell
  // whether anything needs to be redrawn.
  EXPECT_FALSE(grid->SyncRowCount());
  EXPECT_EQ(grid->GetColumnValueKind(1), kValueLong);
  EXPECT_EQ(grid->GetColumnValueKind(2), kValueString);
  EXPECT_EQ(grid->GetColumnValueKind(9), 0);
  EXPECT_EQ(grid->GetColumn(0), nullptr);

  // Removing 4 of the 5 elements directly in the engine leaves 1, and the grid learns of it at the
  // next SyncRowCount.
  VEngine::DeleteArrayElements(*engine.Find("ids"), 1, 4);  // the methods shrink one array
  EXPECT_TRUE(grid->SyncRowCount());
  EXPECT_EQ(grid->GetRowCount(), 1);
  grid->DeleteRow(0);
  grid->DeleteRow(7);
  // Rows 0 and 7 lie outside the single row shown, so the arrays are untouched. The unary plus
  // gives the macro a value in place of a reference to the field.
  EXPECT_EQ(+engine.Find("names")->array.count, 3);
  // The row goes from the longer arrays too: names falls from 3 to 2 and ids from 1 to 0.
  grid->DeleteRow(1);
  EXPECT_EQ(+engine.Find("names")->array.count, 2);
  EXPECT_EQ(+engine.Find("ids")->array.count, 0);
}

TEST_F(VGridViewTest, AColumnIsBoundAgainByNameAndScope) {
  Fill("ids", kLangLongArray, 5);
  Fill("names", kLangTextArray, 3);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  // Set away from what a new binding gets, so the cases below can show that binding again keeps
  // it.
  grid->GetColumn(1)->GetData()->SetDataKind(VGridVarData::kDataNumber);
  grid->InsertColumns(2, 1, true);  // a column without a binding
  EXPECT_EQ(grid->GetColumnScope(2), VGridVarData::kScopeNone);
  // Without a given scope the name's prefix decides: "<>" means interprocess, "$" local and no
  // prefix process. The shown name keeps "<>" but drops "$", so a local variable is recognised by
  // its scope alone.
  struct Case {
    int32_t column;
    const char* name;
    int32_t scope;
    const char* shown;
    int32_t shownScope;
    uint8_t kind;
  } cases[] = {
      {1, "<>ids", VGridVarData::kScopeNone, "<>ids", VGridVarData::kScopeInterprocess, VGridVarData::kDataNumber},
      {1, "ids", VGridVarData::kScopeNone, "ids", VGridVarData::kScopeProcess, VGridVarData::kDataNumber},
      {2, "$names", VGridVarData::kScopeNone, "names", VGridVarData::kScopeLocal, VGridVarData::kDataAlpha},
      {2, "names", VGridVarData::kScopeProcess, "names", VGridVarData::kScopeProcess, VGridVarData::kDataAlpha},
  };
  // The cases work on the same two columns in turn, so the second one also shows that "<>" can be
  // taken off again by binding the plain name.
  for (const Case& c : cases) {
    grid->BindColumnVariable(c.column, Text(c.name), c.scope);
    VStr<255> shown;
    grid->GetColumnVariableNameShown(c.column, shown);
    EXPECT_EQ(Std(shown), c.shown) << c.name;
    EXPECT_EQ(grid->GetColumnScope(c.column), c.shownScope) << c.name;
    EXPECT_EQ(grid->GetColumnDataKind(c.column), c.kind) << c.name << ": the data kind stays with the binding";
  }
  EXPECT_TRUE(grid->SyncRowCount());
  // ids has 5 elements and names 3; the old binding of a column must no longer count.
  EXPECT_EQ(grid->GetRowCount(), 3) << "the arrays bound last give the rows";
  grid->BindColumnVariable(9, Text("ids"), VGridVarData::kScopeNone);  // no such column: nothing happens
  EXPECT_EQ(grid->GetColumnCount(), 2);
}

// The column's array and its header's variable go together: both names as their prefixes say, the
// header's variable then mirroring the sort mark; an empty header name unbinds only the header.
TEST_F(VGridViewTest, AColumnAndItsHeaderAreBoundTogether) {
  Fill("ids", kLangLongArray, 5);
  Fill("names", kLangTextArray, 3);
  // The last name is the header's variable. It follows the same prefix rules as an array name but
  // has its own scope.
  grid->InsertBoundColumn(1, Text("ids"), Text("Id"), Text("<>sortIds"));
  VStr<255> shown;
  grid->GetColumn(1)->GetHeader().GetVariableName(shown);
  EXPECT_EQ(Std(shown), "<>sortIds");
  EXPECT_EQ(grid->GetColumn(1)->GetHeader().GetVariableScope(), VGridVarData::kScopeInterprocess);
  // The two bindings take different scopes in one call, local for the column and process for the
  // header, so neither can be a copy of the other.
  grid->BindColumnAndHeaderVariables(1, Text("$names"), VGridVarData::kScopeNone, Text("sortNames"),
                                     VGridVarData::kScopeNone);
  grid->GetColumnVariableNameShown(1, shown);
  EXPECT_EQ(Std(shown), "names");
  EXPECT_EQ(grid->GetColumnScope(1), VGridVarData::kScopeLocal);
  grid->GetColumn(1)->GetHeader().GetVariableName(shown);
  EXPECT_EQ(Std(shown), "sortNames");
  EXPECT_EQ(grid->GetColumn(1)->GetHeader().GetVariableScope(), VGridVarData::kScopeProcess);
  grid->BindColumnAndHeaderVariables(1, Text("ids"), VGridVarData::kScopeNone, Text(""), VGridVarData::kScopeNone);
  grid->GetColumn(1)->GetHeader().GetVariableName(shown);
  EXPECT_EQ(Std(shown), "") << "the header unbound";
  EXPECT_EQ(grid->GetColumn(1)->GetHeader().GetVariableScope(), VGridVarData::kScopeNone);
  grid->GetColumnVariableNameShown(1, shown);
  EXPECT_EQ(Std(shown), "ids") << "the column still bound";
  // Columns 0 and 5 lie on either side of the single column there is.
  grid->BindColumnAndHeaderVariables(0, Text("names"), VGridVarData::kScopeNone, Text("x"), VGridVarData::kScopeNone);
  grid->BindColumnAndHeaderVariables(5, Text("names"), VGridVarData::kScopeNone, Text("x"), VGridVarData::kScopeNone);
  EXPECT_EQ(grid->GetColumnCount(), 1) << "a missing column changes nothing";
  grid->GetColumnVariableNameShown(1, shown);
  EXPECT_EQ(Std(shown), "ids");
}

TEST_F(VGridViewTest, AHeaderDrawsItsSortMarkOnlyWhenAsked) {
  Fill("ids", kLangLongArray, 5);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  grid->SyncRowCount();
  // Gives the column a sort mark first; without one, both drawings would look the same and the
  // comparison would prove nothing.
  grid->SortOnHeaderClick(1, 1);
  ASSERT_TRUE(grid->IsSortedColumn(1));
  ASSERT_NE(grid->GetColumn(1)->GetSortState(), 0);
  // Draws the header into a painter of its own, so nothing on the screen can influence the
  // comparison. The header is 100 by 20 in an area of 120 by 30, which leaves a margin where stray
  // drawing would show as well.
  auto draw = [&](bool showSort, bool clip) {
    VOffscreenPainter painter(120, 30, 32);
    painter.SetFillRGB(RGB(255, 255, 255));
    // The margin around the header must have a known colour, since the whole area is compared.
    painter.FillRectCoords(0, 0, 120, 30);
    grid->DrawGridHeader(grid->GetColumn(1), painter, 1, 0, 0, 100, 20, false, showSort, clip);
    const auto* bits = static_cast<const uint8_t*>(painter.GetBits());
    // The pixels are copied at four bytes each before the painter that owns them goes away.
    return std::vector<uint8_t>(bits, bits + 120 * 30 * 4);
  };
  const std::vector<uint8_t> marked = draw(true, false), plain = draw(false, false);
  EXPECT_NE(marked, plain) << "the sort mark shows only when asked";
  EXPECT_EQ(draw(true, true), marked) << "clipped to its own cell, a header draws the same";
}

// Text in a grid font: in its colour, placed by its alignment, and kept inside the rectangle when clipped.
TEST_F(VGridViewTest, TextDrawnWithAFontTakesItsColourAndAlignmentAndTheClip) {
  // The text is drawn into a rectangle 160 wide on an area 200 wide. The middle is at 80, and the
  // 40 pixels beyond the rectangle reveal text that runs out of it.
  struct Case {
    int32_t alignment;
    bool clip;
    bool leftHalf;   // red pixels left of the middle
    bool rightHalf;  // and right of it
    bool outside;    // beyond the rectangle
  };
  const Case kCases[] = {
      {1, false, true, false, false},  // left
      {2, false, false, true, false},  // right
      {2, true, false, true, false},
  };
  VGridFont font;
  GetDefaultColumnFont(font);
  font.SetColor(0xFF0000);
  font.SetSize(18);
  for (const Case& c : kCases) {
    font.SetAlignment(c.alignment);
    VOffscreenPainter painter(200, 30, 32);
    painter.SetFillRGB(RGB(255, 255, 255));
    painter.FillRectCoords(0, 0, 200, 30);
    DrawTextWithFont(font, painter, Text("MM"), VGridInputTextBox::kCentre, VRect(0, 0, 160, 30), c.clip);
    const auto* bits = static_cast<const uint8_t*>(painter.GetBits());
    bool left = false, right = false, outside = false;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 200; ++x) {
        const uint8_t* p = bits + (y * 200 + x) * 4;  // B, G, R
        // Counts clearly red pixels and skips the paler ones at the edges of the letters; the
        // bytes lie in the order blue, green, red.
        if (!(p[2] > 150 && p[1] < 100 && p[0] < 100)) continue;
        (x >= 160 ? outside : x < 80 ? left : right) = true;
      }
    EXPECT_EQ(left, c.leftHalf) << c.alignment << " " << c.clip;
    EXPECT_EQ(right, c.rightHalf) << c.alignment << " " << c.clip;
    EXPECT_EQ(outside, c.outside) << c.alignment << " " << c.clip;
  }
  VOffscreenPainter painter(40, 20, 32);
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.FillRectCoords(0, 0, 40, 20);
  font.SetAlignment(1);
  // Eight wide letters at 18 points cannot fit into 10 pixels, so the 30 pixels to the right stay
  // white only if the clip works.
  DrawTextWithFont(font, painter, Text("MMMMMMMM"), VGridInputTextBox::kCentre, VRect(0, 0, 10, 20), true);
  const auto* bits = static_cast<const uint8_t*>(painter.GetBits());
  bool beyond = false;
  // Looks at the green byte: white has 255 there and red text 0. The limit of 200 also catches
  // faint letter edges, which the test for strong red above would miss.
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 10; x < 40; ++x) beyond |= bits[(y * 40 + x) * 4 + 1] < 200;
  EXPECT_FALSE(beyond) << "the clip keeps a long text inside its rectangle";
}

TEST_F(VGridViewTest, AColumnsReleasedPartsLeaveItUnboundAndDrawable) {
  Fill("names", kLangTextArray, 3);
  VGridColumn* column = grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->SyncRowCount();
  const std::vector<std::string> values = {"a", "b"};
  column->SetRequiredValues(&values);
  column->SetChoiceListPopup(true);
  // The control must exist before the parts are released, or its absence afterwards would mean
  // nothing.
  ASSERT_NE(grid->ControlViewOverCell(1, 1), nullptr);
  // Drops the binding, the control view and the required values together, while the column itself
  // stays in the grid.
  column->ReleaseParts();
  EXPECT_EQ(column->GetData(), nullptr);
  EXPECT_EQ(column->GetControlView(), nullptr);
  EXPECT_EQ(column->GetRequiredValues(), nullptr);
  EXPECT_EQ(grid->ControlViewOverCell(1, 1), nullptr) << "no binding, no control";
  // Paints the grid once with the bare column, so drawing has to cope with a column that has no
  // data.
  grid->Invalidate(kRedrawNow);
  Deliver();
}

TEST_F(VGridViewTest, BadSizesChangeNothing) {
  Fill("ids", kLangLongArray, 4);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  // The four calls cover a negative count, a huge count, a first column below 1 and a negative
  // number to delete. The one column must survive them.
  grid->InsertColumns(1, -3, false);
  grid->InsertColumns(1, 1 << 30, false);
  grid->DeleteColumns(-1, 5, false, false);
  grid->DeleteColumns(1, -1, false, false);
  EXPECT_EQ(grid->GetColumnCount(), 1);
  // With a valid first column, a huge number to delete is cut to the columns there are.
  grid->DeleteColumns(1, 1 << 30, false, false);
  EXPECT_EQ(grid->GetColumnCount(), 0);
  EXPECT_FALSE(grid->SyncRowCount() && grid->GetRowCount() != 0);
  // Starts with a size of one pixel, so an empty result has to come from the call.
  VRect rect(1, 1, 1, 1);
  grid->GetHeaderRect(1, rect);
  EXPECT_TRUE(rect.IsEmpty());
  grid->GetRowRect(-5, rect);
  EXPECT_TRUE(rect.IsEmpty());
}

TEST_F(VGridViewTest, AHeaderCellIsTheWholeColumnWhereTheHeaderRectIsClippedToThePane) {
  ThreeColumnsOfFour();
  const int32_t paneWidth = grid->GetCellsPane()->GetWidth();
  // Column 2 then begins 20 pixels before the pane's right edge. Of its 200 pixels only 20 can be
  // seen, and that separates the whole cell from the clipped rectangle.
  grid->SetColumnWidth(int16_t(paneWidth - 20), 1, kRedrawNone);
  grid->SetColumnWidth(200, 2, kRedrawNone);
  VRect cell, clipped;
  grid->GetHeaderCellRect(2, cell);
  grid->GetHeaderRect(2, clipped);
  EXPECT_EQ(cell.GetLeft(), paneWidth - 20);
  EXPECT_EQ(cell.GetTop(), 0);
  EXPECT_EQ(cell.GetWidth(), 200) << "not clipped";
  EXPECT_EQ(cell.GetHeight(), grid->GetColumnHeaderHeight(true));
  EXPECT_LT(clipped.GetWidth(), 200) << "the header rectangle ends at the pane";
  // A hidden column still has a place among the columns, but with a width of 0; a column that does
  // not exist gives an empty rectangle.
  grid->SetColumnShown(2, false, kRedrawNone);
  grid->GetHeaderCellRect(2, cell);
  EXPECT_EQ(cell.GetWidth(), 0) << "a hidden column's header has no width";
  grid->GetHeaderCellRect(9, cell);
  EXPECT_TRUE(cell.IsEmpty());
}

TEST_F(VGridViewTest, AMovedColumnTakesItsWidthLimitsAndVisibilityAlong) {
  ThreeColumnsOfFour();
  grid->SetColumnWidth(120, 1, kRedrawNone);
  grid->SetColumnLimits(30, 150, 1);
  grid->MoveColumn(1, 2);  // the last column stretches to the pane: keep clear of it
  EXPECT_EQ(Std(grid->GetColumn(2)->GetTitle()), "Id");
  EXPECT_EQ(grid->GetColumnWidth(2, false), 120);
  int16_t low = 0, high = 0;
  grid->GetColumnLimits(&low, &high, 2, false);
  // Packs both limits into one number, 30 * 1000 + 150 = 30150, so a single comparison checks the
  // two.
  EXPECT_EQ(low * 1000 + high, 30150) << "the limits went with the column";
  grid->GetColumnLimits(&low, &high, 1, false);
  EXPECT_NE(low * 1000 + high, 30150) << "and left the place it came from";
  // Hides the column that now stands second and moves it back, to show that visibility travels as
  // the limits do.
  grid->SetColumnShown(2, false, kRedrawNone);
  grid->MoveColumn(2, 1);
  EXPECT_FALSE(grid->IsColumnShown(1));
  EXPECT_TRUE(grid->IsColumnShown(2));
  grid->GetColumnLimits(&low, &high, 1, false);
  EXPECT_EQ(low * 1000 + high, 30150);
}

TEST_F(VGridViewTest, TheLastVisibleColumnFillsThePane) {
  Fill("a", kLangLongArray, 2);
  Fill("b", kLangLongArray, 2);
  grid->AppendBoundColumn(Text("a"), Text("A"));
  grid->AppendBoundColumn(Text("b"), Text("B"));
  const int32_t paneWidth = grid->GetCellsPane()->GetWidth();
  // Answers the stretched column together with its own width and its present one; the column is -1
  // when none is stretched.
  int32_t column = 0;
  int16_t own = 0, current = 0;
  grid->GetWidenedColumn(&column, &own, &current);
  EXPECT_EQ(column, 2);
  // The own width stays 80 while the column on the screen reaches the pane's right edge, so the
  // stretching can be undone.
  EXPECT_EQ(own, 80);
  EXPECT_EQ(grid->GetColumnRight(2, false), paneWidth);
  // A first column of 600 is wider than the pane, which leaves nothing for the second to fill.
  grid->SetColumnWidth(600, 1, 0);
  grid->ColumnsChanged(0);
  grid->GetWidenedColumn(&column, &own, &current);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(grid->GetColumnWidth(2, false), 80);  // back to its own width once the pane is too narrow
  // With both columns hidden there is no last visible column, answered as 0, and nothing is
  // stretched.
  grid->SetColumnShown(1, false, 0);
  grid->SetColumnShown(2, false, 0);
  EXPECT_EQ(grid->GetLastVisibleColumn(), 0);
  grid->ColumnsChanged(0);
  grid->GetWidenedColumn(&column, &own, &current);
  EXPECT_EQ(column, -1);
}

TEST(VGridSelectionValueTest, RangesOfABooleanArray) {
  GridTestEngine engine;
  // Mode 0 makes the range the whole selection, 1 adds it and 2 removes it; selection mode 1
  // allows a single row. The range 4 with count 10 is cut to 4 and 5 in an array of five, and a
  // first of 0 takes the whole array whatever the count.
  struct Case {
    const char* name;
    std::vector<int32_t> before;
    int32_t first, count;
    int16_t mode, selectionMode;
    bool changed;
    std::vector<int32_t> after;
  } cases[] = {
      {"add past the end", {}, 4, 10, 1, 3, true, {4, 5}},
      {"add what is set", {4, 5}, 4, 10, 1, 3, false, {4, 5}},
      {"exactly the range", {1, 5}, 2, 2, 0, 3, true, {2, 3}},
      {"remove", {2, 3, 4}, 3, 1, 2, 3, true, {2, 4}},
      {"single row again", {3}, 3, 1, 1, 1, true, {3}},
      {"single row to empty", {}, 2, 1, 1, 1, true, {2}},
      {"whole array", {}, 0, 0, 0, 3, true, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    LangValue& array = engine.Array("flags", kLangBooleanArray, 5);
    for (int32_t i : c.before) SetBooleanElement(array, i, true);
    // Starts as the opposite of the expected answer, so the call must write it.
    bool changed = !c.changed;
    // Choosing the selected row again in single-row mode reports a change although the array stays
    // the same; the case "single row again" fixes that.
    VGridView::SelectInBooleanValue(array, c.first, c.count, c.mode, c.selectionMode, &changed);
    EXPECT_EQ(changed, c.changed) << c.name;
    std::vector<int32_t> after;
    for (int32_t i = 1; i <= 5; ++i)
      if (GetBooleanElement(array, i)) after.push_back(i);
    EXPECT_EQ(after, c.after) << c.name;
  }
}

// Compares the operations with a simple list of flags over 400 random steps. The selection carries
// over from step to step, so the operations meet many different patterns of bits.
TEST(VGridSelectionValueTest, RunsOfBitsAgreeWithAPlainModelAcrossWords) {
  GridTestEngine engine;
  constexpr int32_t kCount = 70;  // past four words, ending inside the fifth
  LangValue& array = engine.Array("flags", kLangBooleanArray, kCount);
  // One element more than the array, so the indexes can start at 1 as the rows do; element 0 stays
  // unset.
  std::vector<bool> model(kCount + 1, false);
  // A small generator of its own with a fixed start gives the same steps everywhere. Unsigned
  // arithmetic wraps round by definition, and the shift drops the low bits, which vary least.
  uint32_t seed = 12345;
  const auto next = [&](int32_t below) {
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 8) % uint32_t(below));
  };
  for (int step = 0; step < 400; ++step) {
    // First runs from -3 to 72 and count from -2 to 37, so ranges start before the array, end
    // after it or are empty.
    const int32_t first = next(kCount + 6) - 3, count = next(40) - 2;
    const int16_t mode = int16_t(next(3)), selectionMode = next(4) == 0 ? 1 : 3;
    // The plain model: the range as the set operation takes it, then each element by the mode.
    std::vector<bool> want = model;
    int32_t from = first, to = 0;
    // A first below 1 takes the whole array and ignores the count, except when a single row is
    // added: then it means row 1.
    if (first < 1) {
      from = 1;
      to = mode == 1 && selectionMode == 1 ? 1 : kCount;
    } else {
      // First 60 with count 20 ends at 79 and is cut to 70. A negative count becomes 0 and puts
      // the end one before the start, which gives an empty range.
      to = std::min(first + std::max(count, 0) - 1, kCount);
    }
    bool wantChanged = false;
    for (int32_t i = 1; i <= kCount; ++i) {
      const bool inside = i >= from && i <= to;
      // Replacing sets the elements inside the range and clears the others. Adding in single-row
      // mode does the same, so both branches assign inside.
      if (mode == 0) want[size_t(i)] = inside;
      else if (mode == 1 && selectionMode == 1) want[size_t(i)] = inside;
      else if (inside) want[size_t(i)] = mode == 1;
    }
    for (int32_t i = 1; i <= kCount; ++i) wantChanged = wantChanged || want[size_t(i)] != model[size_t(i)];
    // In single-row mode a range that is not empty counts as a change even when the same rows were
    // selected before.
    if (mode == 1 && selectionMode == 1 && from <= to) wantChanged = true;
    bool changed = !wantChanged;
    VGridView::SelectInBooleanValue(array, first, count, mode, selectionMode, &changed);
    model = want;
    ASSERT_EQ(changed, wantChanged) << "step " << step;
    int32_t set = 0;
    for (int32_t i = 1; i <= kCount; ++i) {
      ASSERT_EQ(VGridView::TestBooleanValue(array, i), bool(model[size_t(i)])) << "step " << step << " row " << i;
      set += model[size_t(i)] ? 1 : 0;
    }
    // The count is taken by a routine of its own, so it is checked against the model as well as
    // the single elements.
    ASSERT_EQ(VGridView::CountBooleanValue(array), set);
  }
  // Rows just outside either end answer false and do not read beyond the array's bits.
  EXPECT_FALSE(VGridView::TestBooleanValue(array, 0));
  EXPECT_FALSE(VGridView::TestBooleanValue(array, kCount + 1));
  bool changed = false;
  // A run from 15 to 33 begins and ends inside words and covers the word boundaries between them.
  VGridView::SetBitRun(array, 15, 33, &changed);
  EXPECT_TRUE(changed || VGridView::CountBooleanValue(array) == kCount);
  changed = false;
  VGridView::SetBitRun(array, 15, 33, &changed);
  EXPECT_FALSE(changed) << "a run already set is no change";
  // The end lies far beyond the array and is cut to its last row.
  VGridView::SetBitRun(array, kCount - 1, kCount + 500, &changed);
  EXPECT_TRUE(VGridView::TestBooleanValue(array, kCount));
  VGridView::ClearBooleanValue(array, &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(VGridView::CountBooleanValue(array), 0);
  VGridView::ClearBooleanValue(array, &changed);
  EXPECT_FALSE(changed) << "clearing an empty selection changes nothing";
  LangValue& longs = engine.Array("longs", kLangLongArray, 3);
  EXPECT_EQ(VGridView::CountBooleanValue(longs), 0) << "only a Boolean array counts";
}

TEST(VGridSelectionValueTest, FlagsOfTheGridFollowTheSetOperation) {
  // Without a vector inside, the object means that the grid keeps no such flags; calls on it count
  // 0 and do nothing.
  VGridView::ArrayObject none;
  bool changed = true;
  VGridView::SelectInArrayObject(none, 1, 3, 1, &changed);
  EXPECT_TRUE(changed) << "without flags the output is not written";
  EXPECT_EQ(VGridView::CountArrayObject(none), 0);
  VGridView::ArrayObject flags(std::vector<bool>(5, false));
  VGridView::SelectInArrayObject(flags, 4, 10, 1, &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(VGridView::CountArrayObject(flags), 2);
  VGridView::SelectInArrayObject(flags, 4, 10, 1, &changed);
  EXPECT_FALSE(changed);
  // Here a first below 1 becomes 1 and the count still holds, so -3 with count 2 selects rows 1
  // and 2. The Boolean array treats the same first as the whole array.
  VGridView::SelectInArrayObject(flags, -3, 2, 0, &changed);
  EXPECT_EQ(*flags, std::vector<bool>({true, true, false, false, false})) << "a first below 1 is 1";
  VGridView::ClearArrayObject(flags, &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(VGridView::CountArrayObject(flags), 0);
}

TEST_F(VGridViewTest, APressAndDragThroughTheWindowSelectsRows) {
  Fill("ids", kLangLongArray, 40);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  grid->BindListBoxVariable(Text("chosen"));
  grid->SyncRowCount();
  // Goes through the window's own handling of the mouse, so the press starts a tracker and the two
  // further points extend the selection from row 2 to row 4.
  PressAndDrag(CellOnScreen(1, 2), {CellOnScreen(1, 3), CellOnScreen(1, 4)});
  EXPECT_EQ(SelectedRows(), "2 3 4");
  // The down key selects the row below the current one (the pressed row), the up key the one above, never
  // past the first; the array follows.
  VKeySwitch down(0, 145, false, false, false), up(0, 144, false, false, false);
  EXPECT_EQ(grid->HandleKey(down), kKeyHandled);
  // The drag ended on row 4, but row 2, where it began, is still the current one, so Down selects
  // 3.
  EXPECT_EQ(SelectedRows(), "3");
  // From row 3 two presses reach row 1, and the other two have to stay there.
  for (int i = 0; i < 4; ++i) grid->HandleKey(up);
  EXPECT_EQ(SelectedRows(), "1");
  // Tab walks along the row without leaving the grid.
  VKeySwitch tab(0, 9, false, false, false);
  // The grid has one column, so Tab has nowhere to go and is still taken; otherwise the key would
  // pass on to the next view.
  EXPECT_EQ(grid->HandleKey(tab), kKeyHandled);
}

// The grid's sizer widens the column at each move, within the limits, and its edge's range follows scrolling.
TEST_F(VGridViewTest, AColumnBeingSizedTakesItsWidthAtEachMove) {
  ThreeColumnsOfFour();
  grid->SyncRowCount();
  grid->SetColumnLimits(30, 150, 1);
  VCellScrolledView* header = grid->GetColumnHeaderPane();
  ASSERT_NE(header, nullptr);
  // The starting width is given to the sizer, which adds the mouse's way to it.
  const int32_t start = grid->GetColumnWidth(1, true);
  VClic clic(grid->GetColumnRight(1, true) - 1, 5, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
  // Made and driven by hand, without a tracker, so the width can be looked at after each single
  // move.
  VGridColumnSizer sizer(grid, header, clic, 1, start, 30, 150);
  VOffscreenPainter painter(10, 10, 32);
  sizer.BeginFeedback(painter, nullptr);
  // The width limits 30 and 150 become mouse limits by adding the column's left edge.
  EXPECT_EQ(sizer.GetLeftLimit(), grid->GetColumnLeft(1, true) + 30);
  EXPECT_EQ(sizer.GetRightLimit(), grid->GetColumnLeft(1, true) + 150);
  // The distances are relative to the last point and not to the press. After 25, a further 500
  // goes past the maximum, and -2000 then goes past the minimum.
  sizer.TrackFeedback(painter, nullptr, nullptr, 25, 0, nullptr);
  EXPECT_EQ(grid->GetColumnWidth(1, true), start + 25) << "the column follows the mouse while it is down";
  sizer.TrackFeedback(painter, nullptr, nullptr, 500, 0, nullptr);
  EXPECT_EQ(grid->GetColumnWidth(1, true), 150) << "held at the maximum";
  sizer.TrackFeedback(painter, nullptr, nullptr, -2000, 0, nullptr);
  EXPECT_EQ(grid->GetColumnWidth(1, true), 30) << "held at the minimum";
  EXPECT_EQ(sizer.GetWidth(), 30);
}

TEST_F(VGridViewTest, ADragOnAHeaderEdgeResizesTheColumn) {
  Fill("a", kLangLongArray, 3);
  Fill("b", kLangLongArray, 3);
  grid->AppendBoundColumn(Text("a"), Text("A"));
  grid->AppendBoundColumn(Text("b"), Text("B"));
  grid->SyncRowCount();
  VCellScrolledView* header = grid->GetColumnHeaderPane();
  ASSERT_NE(header, nullptr);
  int32_t sx = 0, sy = 0;
  header->GetScreenPosition(&sx, &sy);
  // One pixel left of the boundary, which still belongs to the zone that sizes column 1.
  const int16_t edge = int16_t(sx + grid->GetColumnRight(1, true) - 1);
  PressAndDrag({.v = int16_t(sy + 5), .h = edge},
               {{.v = int16_t(sy + 5), .h = int16_t(edge + 20)}, {.v = int16_t(sy + 5), .h = int16_t(edge + 40)}});
  // 80 pixels at the start and a drag of 40 in two steps give 120; the steps must not add up to
  // 60.
  EXPECT_EQ(grid->GetColumnWidth(1, false), 120);
  // A column that is not resizable keeps its width.
  grid->GetColumn(1)->SetResizable(false);
  // The edge is worked out again because the first drag moved it by 40 pixels.
  const int16_t moved = int16_t(sx + grid->GetColumnRight(1, true) - 1);
  PressAndDrag({.v = int16_t(sy + 5), .h = moved}, {{.v = int16_t(sy + 5), .h = int16_t(moved + 30)}});
  EXPECT_EQ(grid->GetColumnWidth(1, false), 120);
}

// A stream over memory for the records' stored forms.
class MemoryStream : public VStream {
 public:
  // Opening sets the position back to the start and clears the error but keeps the bytes, so what
  // was written can be read from the same object.
  int16_t OpenReading() override { fPos = 0; return fError = 0; }
  int16_t OpenWriting() override { fPos = 0; return fError = 0; }
  int16_t CloseReading() override { return 0; }
  int16_t CloseWriting(bool) override { return 0; }
  int16_t PutRawData(const void* data, int32_t count) override {
    // Grows the buffer only when the data goes past its end; writing in the middle replaces bytes.
    if (fPos + count > int32_t(fBytes.size())) fBytes.resize(size_t(fPos + count));
    std::memcpy(fBytes.data() + fPos, data, size_t(count));
    fPos += count;
    return 0;
  }
  int16_t GetRawData(void* buffer, int32_t* count) override {
    // The remaining number can be negative when the position lies beyond the end, so it is held at
    // 0 before copying.
    const int32_t n = std::min<int32_t>(*count, int32_t(fBytes.size()) - fPos);
    std::memcpy(buffer, fBytes.data() + fPos, size_t(n > 0 ? n : 0));
    fPos += n > 0 ? n : 0;
    // A read that runs short still delivers the bytes there are, sets count to their number and
    // answers -39, so the reader can tell it from a complete one.
    const bool shortRead = n < *count;
    *count = n > 0 ? n : 0;
    return shortRead ? int16_t(-39) : int16_t(0);
  }
  int32_t GetSize() override { return int32_t(fBytes.size()); }
  int32_t GetPos() override { return fPos; }
  int16_t SetSize(int32_t size) override { fBytes.resize(size_t(size)); return 0; }
  int16_t SetPos(int32_t position) override { fPos = position; return 0; }
  int16_t MovePos(int32_t offset) override { fPos += offset; return 0; }
  int32_t FindByte(uint8_t) override { return 0; }
  int32_t FindWord(int16_t) override { return 0; }
  int32_t FindLong(int32_t) override { return 0; }
  // Shortens the data after writing, to imitate a stored form that ends too early.
  void Cut(int32_t size) { fBytes.resize(size_t(size)); }

 private:
  std::vector<uint8_t> fBytes;
  int32_t fPos = 0;
};

TEST(VGridStylesTest, MasksCopyOnlyTheirAttributes) {
  VGridFont source, font;
  source.SetBold(true);
  source.SetItalic(true);
  source.SetUnderline(true);
  source.SetSize(14);
  // The source has three faces and another size, but italic alone is in the mask; the other
  // attributes must keep their defaults, such as the size 9.
  font.CopyFrom(source, VGridFont::kItalic);
  EXPECT_TRUE(font.IsItalic());
  EXPECT_FALSE(font.IsBold());
  EXPECT_FALSE(font.IsUnderline());
  EXPECT_EQ(font.GetSize(), 9);
  // -1 has its bits all set, so it selects each attribute, and the fonts become equal.
  font.CopyFrom(source, -1);
  EXPECT_TRUE(font == source);

  VGridFormat format, other;
  other.SetTrueText(Text("yes"));
  other.SetDateFormat(4);
  // The two formats differ in exactly two fields. After the date they are still unequal; after the
  // true text nothing is left that differs.
  format.CopyFrom(other, VGridFormat::kDateFormat);
  EXPECT_EQ(format.GetDateFormat(), 4);
  EXPECT_FALSE(format == other);
  format.CopyFrom(other, VGridFormat::kTrueText);
  EXPECT_TRUE(format == other);

  VGridColor color, shades;
  shades.SetColors(0x111111, 0x222222);
  color.CopyFrom(shades, VGridColor::kOdd);
  // Only the odd colour was copied, so the even one still has its initial -2. Row 3 is odd and
  // takes the copied colour.
  EXPECT_EQ(color.GetEvenRowColor(), -2);
  EXPECT_EQ(color.ColorOfRow(3), 0x222222);
}

TEST(VGridStylesTest, StoredFormsReadBackAndDamagedOnesAreBounded) {
  VGridFont font;
  font.SetAlignment(3);
  font.SetColor(0x123456);
  font.SetBold(true);
  VGridFormat format;
  format.SetTrueText(Text("on"));
  format.SetCheckBoxTitle(Text("Done"));
  format.SetBooleanDisplay(2);
  MemoryStream stream;
  stream.OpenWriting();
  font.WriteToStream(stream, 0);
  // The font's stored form has a fixed length of 15 bytes. The format follows directly, so the two
  // must be read in the order they were written.
  EXPECT_EQ(stream.GetSize(), 15);
  format.WriteToStream(stream, 0);
  stream.OpenReading();
  VGridFont fontBack;
  VGridFormat formatBack;
  EXPECT_EQ(fontBack.ReadFromStream(stream, 0), 0);
  EXPECT_EQ(formatBack.ReadFromStream(stream, 0), 0);
  EXPECT_TRUE(fontBack == font);
  EXPECT_TRUE(formatBack == format);

  // A stream cut in the middle reads with an error and no crash; a text longer than its field is cut.
  const int32_t whole = stream.GetSize();
  // Cuts the two records at each third byte. The results are left unchecked, since the point is
  // that reading ends in an orderly way for a stream of this length.
  for (int32_t size = 0; size < whole; size += 3) {
    MemoryStream cut;
    cut.OpenWriting();
    font.WriteToStream(cut, 0);
    format.WriteToStream(cut, 0);
    cut.Cut(size);
    cut.OpenReading();
    VGridFont f;
    VGridFormat g;
    f.ReadFromStream(cut, 0);
    g.ReadFromStream(cut, 0);
  }
  VGridFormat longText;
  // 200 characters are more than the field takes, so the text is cut to its limit when it is set.
  longText.SetTextFormat(Text(std::string(200, 'x').c_str()));
  VStr<255> out;
  longText.GetTextFormat(out);
  EXPECT_EQ(out.GetLength(), VGridFormat::kMostCharacters);
}

TEST_F(VGridViewTest, EnteringACellStoresTheTypedTextInTheArraysKind) {
  enum : int16_t { kTab = 9, kReturn = 13, kEscape = 153 };
  // Element is what row 1 holds afterwards. 40000 is beyond the largest 16-bit integer, 32767, so
  // the old value stays. An integer array starts at 0 because Fill gives no values to that kind.
  struct Case {
    uint8_t tag;
    const char* typed;
    int16_t end;
    bool stored;
    const char* element;
  } cases[] = {
      {kLangLongArray, "42", kReturn, true, "42"},
      {kLangLongArray, "99999999999", kReturn, false, "1"},  // beyond a long integer: refused
      {kLangLongArray, "12x", kReturn, false, "1"},
      {kLangIntegerArray, "40000", kTab, false, "0"},
      {kLangIntegerArray, "-7", kTab, true, "-7"},
      {kLangTextArray, "hello", kTab, true, "hello"},
      {kLangTextArray, "hello", kEscape, false, "row 1"},
      {kLangTextArray, "", kReturn, false, "row 1"},  // nothing typed, nothing stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " ending with " + std::to_string(c.end));
    while (grid->GetColumnCount() > 0) grid->DeleteColumns(1, grid->GetColumnCount(), true, false);
    // Uses the same name again with another kind, so the columns of the previous case are deleted
    // before it.
    Fill("values", c.tag, 3);
    grid->AppendBoundColumn(Text("values"), Text("Values"));
    grid->SyncRowCount();
    ASSERT_TRUE(grid->BeginCellEntry(1, 1));
    ASSERT_NE(grid->GetCellEditor(), nullptr);
    // A second entry is refused while one is open; the first box stays and takes the typing below.
    EXPECT_FALSE(grid->BeginCellEntry(1, 2)) << "one cell at a time";
    // The box shows the element with all of it selected, so typing replaces it.
    VStr<255> shown;
    grid->GetCellEditor()->GetEditText(shown);
    EXPECT_EQ(Std(shown), Element(1, 1));
    Type(c.typed);
    VKeySwitch end(0, c.end, false, false, false);
    // The key that ends the entry counts as handled even when the text is refused or dropped, and
    // the box goes in each case.
    EXPECT_EQ(grid->HandleKey(end), kKeyHandled);
    EXPECT_EQ(grid->GetCellEditor(), nullptr) << "the entry ended";
    EXPECT_EQ(Element(1, 1), c.element);
    // The neighbouring row shows that the text went to the entered row alone.
    EXPECT_EQ(Element(1, 2), c.tag == kLangIntegerArray ? "0" : (c.tag == kLangLongArray ? "2" : "row 2"));
  }
}

TEST_F(VGridViewTest, AnEntryIsRefusedWhereNoTextCanBeEntered) {
  Fill("ids", kLangLongArray, 3);
  engine.Array("flags", kLangBooleanArray, 3);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  grid->AppendBoundColumn(Text("flags"), Text("Flag"));
  grid->BindListBoxVariable(Text("chosen"));
  grid->SyncRowCount();
  // The calls that follow cover a column of the wrong kind, the rows just before and after the
  // three there are, and a column that does not exist.
  EXPECT_FALSE(grid->BeginCellEntry(2, 1)) << "Booleans are not entered as text";
  EXPECT_FALSE(grid->BeginCellEntry(1, 0));
  EXPECT_FALSE(grid->BeginCellEntry(1, 4));
  EXPECT_FALSE(grid->BeginCellEntry(3, 1));
  EXPECT_FALSE(grid->EndCellEntry(true)) << "no entry to end";
  // A column that takes no entry, or takes it otherwise than as text, gets no box.
  VGridColumn* ids = grid->GetColumn(1);
  // Set brings in one obstacle and reset takes it away. That the entry opens after the reset shows
  // that this obstacle, and nothing else, had refused it.
  struct Case {
    const char* what;
    std::function<void()> set, reset;
  } cases[] = {
      {"not enterable", [&] { grid->SetColumnEnterable(1, false); }, [&] { grid->SetColumnEnterable(0, true); }},
      {"a required list", [&] { ids->SetLists(-1, 3, -1); }, [&] { ids->SetLists(-1, -1, -1); }},
      {"check boxes", [&] { ids->SetNumberDisplay(VGridColumn::kNumbersAsCheckBoxes); },
       [&] { ids->SetNumberDisplay(VGridColumn::kNumbersAsValues); }},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_FALSE(grid->BeginCellEntry(1, 1)) << c.what;
    c.reset();
    EXPECT_TRUE(grid->BeginCellEntry(1, 1)) << c.what;
    // Closes the entry without storing; an open box would make the next case fail for another
    // reason.
    grid->EndCellEntry(false);
  }
  // 7 is no known display, so the value set by the last reset stays.
  ids->SetNumberDisplay(7);
  EXPECT_EQ(ids->GetNumberDisplay(), VGridColumn::kNumbersAsValues) << "an unknown display is refused";
  // Every column made unenterable ends the entry under way, unstored.
  ASSERT_TRUE(grid->BeginCellEntry(1, 2));
  Type("5");
  // Column 0 stands for the columns as a whole.
  grid->SetColumnEnterable(0, false);
  EXPECT_EQ(grid->GetCellEditor(), nullptr);
  // The typed 5 is dropped, and the element keeps the 2 it got from Fill.
  EXPECT_EQ(Element(1, 2), "2");
  grid->SetColumnEnterable(0, true);
  // The entered row deleted, or the entered column, ends the entry without storing.
  ASSERT_TRUE(grid->BeginCellEntry(1, 3));
  Type("9");
  // The entry is in row 3 and the deleted row is row 2. The rows below move up, so the open box
  // would no longer lie over its element, and the entry ends.
  grid->DeleteRow(2);
  EXPECT_EQ(grid->GetCellEditor(), nullptr);
  ASSERT_TRUE(grid->BeginCellEntry(1, 1));
  grid->DeleteColumns(1, 1, true, false);
  EXPECT_EQ(grid->GetCellEditor(), nullptr);
  // The deleted column is the entered one; the column of flags is left.
  EXPECT_EQ(grid->GetColumnCount(), 1);
}

TEST_F(VGridViewTest, TheTextBoxLiesInTheCellDrawsWhatIsTypedAndAPressElsewhereEndsTheEntry) {
  Fill("ids", kLangLongArray, 5);
  Fill("names", kLangTextArray, 5);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->SyncRowCount();
  ASSERT_TRUE(grid->BeginCellEntry(1, 2));
  // The pointer belongs to the open entry and is good until a press elsewhere ends it further
  // down.
  VGridInputTextBox* box = grid->GetCellEditor();
  // Clear of the vertical line on the right (column 1 is not the last) and the horizontal one below.
  EXPECT_EQ(box->GetX(), grid->GetColumnLeft(1, true));
  EXPECT_EQ(box->GetY(), grid->GetRowTop(2, true));
  // One pixel is left free for the grid line, in the width here and in the height below.
  EXPECT_EQ(box->GetWidth(), grid->GetColumnWidth(1, true) - 1);
  EXPECT_EQ(box->GetHeight(), grid->GetRowHeight(2, true) - 1);
  // Laid out again only when the box really moves or changes size.
  const int32_t layouts = box->GetLayoutCount();
  // Setting the size the box already has must not count as a change, or each redraw could cause a
  // new layout.
  box->SetSize(box->GetWidth(), box->GetHeight(), kRedrawNone);
  EXPECT_EQ(box->GetLayoutCount(), layouts);
  box->SetPosition(box->GetX() + 1, box->GetY(), kRedrawNone);
  EXPECT_EQ(box->GetLayoutCount(), layouts + 1);
  // Puts the box back over its cell, since later checks count pixels inside it.
  box->SetPosition(box->GetX() - 1, box->GetY(), kRedrawNone);
  // The editor measures its line and centres it in the rectangle given.
  VGridTextEditor* editor = box->GetTextEdit();
  int32_t lineWidth = 0, lineHeight = 0;
  editor->GetTextExtent(&lineWidth, &lineHeight);
  VRect placed;
  editor->MeasureInRect(placed, VRect(4, 10, 60, 20), VGridInputTextBox::kCentre);
  // The spare height is divided equally: with a line of 12 in a rectangle from 10 to 30 the text
  // begins at 10 + 4 = 14. Placed at the bottom, it begins at 30 - 12 = 18.
  EXPECT_EQ(placed.GetTop(), 10 + (20 - lineHeight) / 2);
  EXPECT_EQ(placed.GetHeight(), lineHeight);
  editor->MeasureInRect(placed, VRect(4, 10, 60, 20), VGridInputTextBox::kBottom);
  EXPECT_EQ(placed.GetTop(), 30 - lineHeight);
  // While it is measured the editor draws nothing; its own setting comes back after.
  ASSERT_EQ(editor->GetOption(kTextEditNoRedraw), 0);
  // Measuring moves the editor about, so its drawing is switched off meanwhile. The option is read
  // before, during and after to show that it returns to its first value.
  box->MakeMeasureCompanion();
  EXPECT_TRUE(box->IsMeasuring());
  EXPECT_NE(editor->GetOption(kTextEditNoRedraw), 0);
  box->DropMeasureCompanion();
  EXPECT_EQ(editor->GetOption(kTextEditNoRedraw), 0);
  // The layout measures in the same way on its own and has to leave the editor able to draw.
  box->Layout(kRedrawNone);
  EXPECT_FALSE(box->IsMeasuring()) << "the layout lets the editor draw again";
  EXPECT_EQ(editor->GetOption(kTextEditNoRedraw), 0);
  EXPECT_EQ(editor->GetHeight(), lineHeight) << "placed at its measured line";
  // What is typed shows in the cell, in the column's black.
  VKeySwitch backspace(0, 149, false, false, false);
  // One backspace is enough to empty the box, which gives a dark count without text as the measure
  // for the typed letters.
  grid->HandleKey(backspace);  // the shown element was all selected
  grid->Invalidate(kRedrawNow);
  Deliver();
  const int empty = DarkPixelsIn(*box);
  EXPECT_LE(empty, box->GetHeight()) << "the box hides the cell's own text: at most the caret shows";
  Type("WWW");
  grid->Invalidate(kRedrawNow);
  Deliver();
  // The margin of 20 pixels keeps the caret, which may or may not show at either count, from
  // deciding the result.
  EXPECT_GT(DarkPixelsIn(*box), empty + 20);
  // A press on another cell ends the entry and keeps what was typed.
  const DisplayPoint other = CellOnScreen(2, 4);
  Click(other.h, other.v);
  EXPECT_EQ(grid->GetCellEditor(), nullptr);
  // The press ends the entry even though "WWW" cannot become a number; the text is given up and
  // the element stays.
  EXPECT_EQ(Element(1, 2), "2") << "a long array refuses letters";
  // The same press elsewhere with a text that fits the array: it is stored without Return or Tab.
  ASSERT_TRUE(grid->BeginCellEntry(2, 3));
  Type("Zed");
  Click(other.h, other.v);
  EXPECT_EQ(grid->GetCellEditor(), nullptr);
  EXPECT_EQ(Element(2, 3), "Zed");
}

TEST_F(VGridViewTest, TheLookGivesTheHeaderHeightAndTheSelectionColours) {
  const VLookHandler* look = window->GetLookHandler();
  ASSERT_NE(look, nullptr) << "the window has a look";
  const int32_t metric = look->GetMetric(12);
  // When the look gives no positive height, the header takes 20 pixels.
  EXPECT_EQ(grid->GetColumnHeaderHeight(false), metric > 0 ? metric : 20);
  VPainter* painter = grid->GetPainter();
  ASSERT_NE(painter, nullptr);
  // A COLORREF has red in its low byte, while the grid's colours have it in the high one of three,
  // so red and blue change places.
  const auto rgb = [](COLORREF c) { return int32_t(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
  // A selected cell takes both colours from the look and ignores its own. Otherwise its colour is
  // used as given, and -1 means none: white behind and black for text.
  struct Case {
    bool selected;
    int32_t color, back, text;
  } cases[] = {
      {true, 0x123456, rgb(painter->GetLookColor(30)), rgb(painter->GetLookColor(28))},
      {false, 0x123456, 0x123456, 0x123456},
      {false, -1, 0xFFFFFF, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid->GetCellBackColor(*painter, c.selected, c.color), c.back);
    EXPECT_EQ(grid->GetCellTextColor(*painter, c.selected, c.color), c.text);
  }
  // Gives back the painter taken above; the two calls belong together.
  grid->ReleasePainter();
}

TEST_F(VGridViewTest, APressOnACellsCheckBoxFlipsItsValue) {
  Fill("ids", kLangLongArray, 4);
  engine.Array("done", kLangBooleanArray, 4);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  grid->AppendBoundColumn(Text("done"), Text("Done"));
  grid->BindListBoxVariable(Text("chosen"));
  grid->SyncRowCount();
  VGridColumn* done = grid->GetColumn(2);
  VRect box;
  grid->GetCheckBoxRect(2, 1, box);
  // A rectangle without width is how the grid says that the cell has no box to press.
  EXPECT_EQ(box.GetWidth(), 0) << "Booleans shown as text have no box";
  done->GetFormat().SetBooleanDisplay(VGridFormat::kBooleanAsCheckBox);
  grid->GetCheckBoxRect(2, 1, box);
  ASSERT_GT(box.GetWidth(), 0);
  EXPECT_FALSE(grid->BeginCellEntry(2, 1)) << "a check box is not entered as text";
  VCellScrolledView* pane = grid->GetCellsPane();
  // Gives the centre of the row's check box on the screen, moved sideways by dx, so 0 hits the box
  // and 40 misses it inside the same cell.
  const auto onScreen = [&](int32_t row, int32_t dx) {
    VRect r;
    grid->GetCheckBoxRect(2, row, r);
    int32_t sx = 0, sy = 0, ox = 0, oy = 0;
    pane->GetScreenPosition(&sx, &sy);
    pane->GetScrollOrigin(&ox, &oy);
    return DisplayPoint{.v = int16_t(sy + r.GetTop() + r.GetHeight() / 2 - oy),
                        .h = int16_t(sx + r.GetLeft() + r.GetWidth() / 2 + dx - ox)};
  };
  const auto checked = [&](int32_t row) { return GetBooleanElement(*engine.Find("done"), row); };
  // The box drawn checked darkens more pixels than the empty one.
  grid->Invalidate(kRedrawNow);
  Deliver();
  // Looks at 9 by 9 pixels round the centre, which takes in the mark.
  const auto darkAround = [&](int32_t row) {
    const DisplayPoint at = onScreen(row, 0);
    int dark = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const uint32_t p = DisplayGetScreenPixel(int16_t(at.h + dx), int16_t(at.v + dy));
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  };
  // Taken from row 3 while it is still unchecked, and later compared with row 2, which ends up
  // checked.
  const int empty = darkAround(3);
  // The steps build on one another: row 3 is checked, cleared and then pressed beside its box,
  // where the value must stay cleared.
  struct Step {
    int32_t row, dx;
    bool expected;
    const char* why;
  } steps[] = {
      {3, 0, true, "a press on the box checks it"},
      {3, 0, false, "a second press clears it"},
      {3, 40, false, "a press beside the box changes nothing"},
      {2, 0, true, "another row's box"},
  };
  for (const Step& step : steps) {
    const DisplayPoint at = onScreen(step.row, step.dx);
    Click(at.h, at.v);
    EXPECT_EQ(checked(step.row), step.expected) << step.why;
  }
  // A press on the box flips the value and leaves the selection alone, so row 2 does not appear
  // although it was pressed last.
  EXPECT_EQ(SelectedRows(), "3") << "only the press beside the box selected";
  grid->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_GT(darkAround(2), empty + 4) << "the checked box shows its mark";
  // A column that takes no entry keeps its values.
  grid->SetColumnEnterable(2, false);
  const DisplayPoint at = onScreen(2, 0);
  Click(at.h, at.v);
  // The value was true before the press; it stays true because the column takes no entry.
  EXPECT_TRUE(checked(2));
}

TEST_F(VGridViewTest, ADoubleClickThroughTheWindowEntersTheCell) {
  Fill("names", kLangTextArray, 4);
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->BindListBoxVariable(Text("chosen"));
  grid->SyncRowCount();
  const DisplayPoint at = CellOnScreen(1, 3);
  // The second press a pixel over, as a hand does: the same place at the same instant is the same press.
  const DisplayPoint again{.v = at.v, .h = int16_t(at.h + 1)};
  // Both presses are queued before the events are delivered, so no drawing or other work can
  // stretch the time between them.
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
  DisplayInjectMouseDown(again);
  DisplayInjectMouseUp(again);
  Deliver();
  ASSERT_NE(grid->GetCellEditor(), nullptr) << "the second press of a double click opens the box";
  int32_t column = 0, row = 0;
  // The grid answers the entered cell through its parameters and false when there is none; the
  // same call is made again after Return.
  EXPECT_TRUE(grid->GetEditCell(&column, &row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 3);
  EXPECT_TRUE(grid->IsEditCell(1, 3));
  EXPECT_FALSE(grid->IsEditCell(1, 2));
  // The first press of the pair has selected the row, and opening the box does not take that away.
  EXPECT_EQ(SelectedRows(), "3");
  // Typed through the window, the keys reach the box; Return stores them.
  for (const char* p = "new"; *p; ++p) Key(uint8_t(*p), 0);
  // Sent as a window event, so Return takes the same way through the window as the letters before
  // it.
  Key(13, 36);
  EXPECT_EQ(grid->GetCellEditor(), nullptr);
  EXPECT_FALSE(grid->GetEditCell(&column, &row)) << "no cell is entered any more";
  EXPECT_FALSE(grid->IsEditCell(1, 3));
  EXPECT_EQ(Element(1, 3), "new");
}

}  // namespace

namespace {

// Adds plain variables to the view's fixture, since a header's sort mark is mirrored in a single
// value and not in an array.
class VGridHeaderTest : public VGridViewTest {
 protected:
  // The engine hands out named slots as arrays, so an empty array is made first and its slot
  // turned into a single value. Its handle is disposed of beforehand, because clearing the slot
  // would lose it.
  LangValue& Scalar(const char* name, uint8_t tag, double value) {
    LangValue& slot = engine.Array(name, kLangLongArray, 0);
    if (slot.array.handle) TbDisposeHandle(slot.array.handle);
    slot = LangValue();
    slot.tag = tag;
    if (tag == kLangReal) slot.real = value;
    if (tag == kLangInteger) slot.integer = int16_t(value);
    if (tag == kLangLong) slot.longValue = int32_t(value);
    return slot;
  }
  // A missing variable gives -100 and one of another type -99. Neither can be mistaken for a sort
  // mark, which is 0, 1 or 2.
  double ValueOf(const char* name) {
    const LangValue* v = engine.Find(name);
    if (!v) return -100;
    return v->tag == kLangReal ? v->real : v->tag == kLangInteger ? v->integer : v->tag == kLangLong ? v->longValue : -99;
  }
};

}  // namespace

TEST_F(VGridHeaderTest, TheHeaderVariableMirrorsTheSortMarkInItsOwnType) {
  Fill("a", kLangLongArray, 3);
  Fill("b", kLangLongArray, 3);
  grid->AppendBoundColumn(Text("a"), Text("A"));
  grid->AppendBoundColumn(Text("b"), Text("B"));
  grid->SyncRowCount();
  struct Case {
    uint8_t tag;
    const char* why;
  } cases[] = {{kLangLong, "a long integer"}, {kLangInteger, "an integer"}, {kLangReal, "a real"}};
  for (const Case& c : cases) {
    // Puts a fresh variable of the case's type under the same name; the mark of the previous case
    // is cleared by SetSortState below.
    Scalar("sortA", c.tag, 0);
    VGridColumn* column = grid->GetColumn(1);
    column->GetHeader().SetVariableName(Text("sortA"), VGridVarData::kScopeNone);
    column->SetSortState(0, true);
    grid->SyncRowCount();
    // Direction 2 is written into the header's variable, and the check of the tag after it shows
    // that the variable keeps its type.
    grid->SortByColumn(1, 2, true);
    EXPECT_EQ(ValueOf("sortA"), 2) << c.why << ": the sort writes its direction";
    EXPECT_EQ(engine.Find("sortA")->tag, c.tag) << c.why;
    EXPECT_FALSE(column->RefreshSortState()) << c.why << ": the grid's own change is not a change";
    // Stands for a method that assigns the variable: the value is now 1 while the column still
    // shows 2.
    Scalar("sortA", c.tag, 1);
    // The arrays have not changed, so the answer is true on account of the header's variable
    // alone.
    EXPECT_TRUE(grid->SyncRowCount()) << c.why << ": a value the methods put is seen";
    EXPECT_EQ(column->GetSortState(), 1) << c.why;
    EXPECT_EQ(grid->GetSortedColumn(), 1) << c.why;
    // The new value was taken over by the call before, so looking again finds no difference.
    EXPECT_FALSE(grid->RefreshHeaderVariables()) << c.why << ": seen once";
  }
  // Out of range values show no mark; a text variable is written back as it is.
  Scalar("sortA", kLangLong, 7);
  // 7 is none of the marks. It counts as a change from 1, but the column shows no mark and does
  // not keep the number.
  EXPECT_TRUE(grid->GetColumn(1)->RefreshSortState());
  EXPECT_EQ(grid->GetColumn(1)->GetSortState(), 0);
}

TEST_F(VGridHeaderTest, AHeaderVariableThatCannotBeReadBecomesALongZero) {
  Fill("a", kLangLongArray, 2);
  VGridColumn* column = grid->AppendBoundColumn(Text("a"), Text("A"));
  column->GetHeader().SetVariableName(Text("<>mark"), VGridVarData::kScopeNone);
  VStr<255> name;
  column->GetHeader().GetVariableName(name);
  EXPECT_EQ(Std(name), "<>mark") << "the interprocess prefix is kept";
  // The missing variable is made on the way, as a long with 0. That equals the mark shown, so no
  // change is reported.
  EXPECT_FALSE(column->RefreshSortState());
  ASSERT_NE(engine.Find("mark"), nullptr);
  EXPECT_EQ(engine.Find("mark")->tag, kLangLong);
  EXPECT_EQ(ValueOf("mark"), 0);
  // Without a name nothing is read or made.
  column->GetHeader().SetVariableName(Text(""), VGridVarData::kScopeNone);
  // An empty name unbinds the header, and the mark is then kept in the column alone.
  EXPECT_FALSE(column->RefreshSortState());
  column->SetSortState(2);
  EXPECT_EQ(column->GetSortState(), 2);
  // The other header's attributes but its object name.
  VGridColumn* other = grid->AppendBoundColumn(Text("a"), Text("Other"));
  // The first column's pointer is used on after a second column was appended, so columns have to
  // keep their address when the grid gets another.
  other->GetHeader().objectName = Text("otherHeader");
  column->GetHeader().objectName = Text("mine");
  other->GetHeader().SetVariableName(Text("$local"), VGridVarData::kScopeNone);
  // The title and the variable come over with their scope, while the name by which the header is
  // known stays its own.
  column->CopyHeaderFrom(*other);
  EXPECT_EQ(Std(column->GetTitle()), "Other");
  EXPECT_EQ(Std(column->GetHeader().objectName), "mine");
  EXPECT_EQ(column->GetHeader().variableScope, VGridVarData::kScopeLocal);
}

TEST_F(VGridHeaderTest, RequiredListsAndRequiredValuesExcludeEachOther) {
  // A column outside any grid is enough here, as these settings need neither rows nor arrays.
  VGridColumn column;
  const std::vector<std::string> values{"low", "high"};
  // The steps go on from one another, so a list follows values and values follow a list; setting
  // either removes the other, and -1 stands for no list.
  struct Step {
    int kind;  // 0 required list, 1 required values, 2 no values
    int16_t list;
    int16_t expectedList;
    bool expectedValues;
    const char* why;
  } steps[] = {
      {0, 4, 4, false, "a required list"},
      {1, 0, -1, true, "values clear the list"},
      {0, 6, 6, false, "a list clears the values"},
      {0, -1, -1, false, "-1 removes the list"},
      {1, 0, -1, true, "values again"},
      {2, 0, -1, false, "no values"},
  };
  for (const Step& step : steps) {
    if (step.kind == 0) column.SetRequiredList(step.list);
    if (step.kind == 1) column.SetRequiredValues(&values);
    if (step.kind == 2) column.SetRequiredValues(nullptr);
    EXPECT_EQ(column.GetRequiredList(), step.expectedList) << step.why;
    EXPECT_EQ(column.GetRequiredValues() != nullptr, step.expectedValues) << step.why;
  }
  // A number shown as list text: the values' element of that number, nothing outside them.
  column.SetRequiredValues(&values);
  VStr<255> text;
  // Items are counted from 1, so 2 gives "high" and both 0 and 3 lie outside the two values.
  EXPECT_TRUE(column.GetNumberListText(2, text));
  EXPECT_EQ(Std(text), "high");
  EXPECT_FALSE(column.GetNumberListText(3, text));
  EXPECT_FALSE(column.GetNumberListText(0, text));
  // The number must be compared as a real before it becomes an index, because 1e300 does not fit
  // into an integer.
  EXPECT_FALSE(column.GetNumberListText(1e300, text)) << "a huge number matches nothing";
  // Without the lists' owner installed no list loads.
  std::vector<std::string> items{"stale"};
  // The old contents are removed even when nothing can be loaded, so a caller does not go on with
  // items of another list.
  VGridColumn::LoadListItems(3, items);
  EXPECT_TRUE(items.empty());
  int32_t number = 9;
  // When nothing is found the number is set to 0, so the 9 from before does not remain.
  EXPECT_FALSE(VGridColumn::FindListItemNumber(-1, Text("x"), &number));
  EXPECT_EQ(number, 0);
}

TEST_F(VGridHeaderTest, NumbersShownAsListTextsDrawTheItemOrNothing) {
  LangValue& ids = engine.Array("ids", kLangLongArray, 3);
  VEngine::SetArrayLong(ids, 1, 1);
  // Row 2 holds 9, which has no item, between two rows that have one.
  VEngine::SetArrayLong(ids, 2, 9);
  VEngine::SetArrayLong(ids, 3, 2);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  grid->SyncRowCount();
  const std::vector<std::string> values{"WWWWWWWW", "MMMMMMMM"};
  grid->SetColumnRequiredValues(1, &values);
  // Counts dark pixels in the row's cell. The point from CellOnScreen is 8 pixels inside, so
  // starting 6 before it and ending at the width less 12 stays within the cell, clear of its
  // lines.
  const auto darkInRow = [&](int32_t row) {
    const DisplayPoint at = CellOnScreen(1, row);
    const int32_t width = grid->GetColumnWidth(1, true);
    int dark = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= width - 12; ++dx) {
        const uint32_t p = DisplayGetScreenPixel(int16_t(at.h + dx), int16_t(at.v + dy));
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  };
  grid->Invalidate(kRedrawNow);
  Deliver();
  // One drawn digit is the measure: the item texts are eight wide letters and have to give more
  // than twice as much.
  const int plainNine = darkInRow(2);
  EXPECT_GT(plainNine, 0) << "the number 9 is drawn as a number";
  grid->SetColumnNumbersAsList(1, true);
  EXPECT_TRUE(grid->GetColumnNumbersAsList(1));
  grid->Invalidate(kRedrawNow);
  Deliver();
  // A number outside the list leaves its cell blank and is not drawn as a digit instead.
  EXPECT_EQ(darkInRow(2), 0) << "no item 9: nothing is drawn";
  EXPECT_GT(darkInRow(1), plainNine * 2) << "item 1's text is drawn";
  EXPECT_GT(darkInRow(3), plainNine * 2) << "item 2's text is drawn";
}

TEST_F(VGridHeaderTest, FontsAndFormatsAreCopiedByMaskIntoOneColumnOrEvery) {
  Fill("a", kLangLongArray, 2);
  grid->AppendBoundColumn(Text("a"), Text("A"));
  grid->AppendBoundColumn(Text("a"), Text("B"));
  VGridFont font;
  GetDefaultColumnFont(font);
  const int16_t size = font.GetSize();
  font.SetSize(int16_t(size + 5));
  font.SetColor(0x00FF00);
  // The font differs from the default in size and colour, but the mask lets the size alone
  // through.
  grid->SetColumnFont(2, font, VGridFont::kSize);
  VGridFont back;
  grid->GetColumnFont(2, back);
  EXPECT_EQ(back.GetSize(), size + 5);
  EXPECT_NE(back.GetColor(), 0x00FF00) << "only the masked attribute";
  grid->GetColumnFont(1, back);
  EXPECT_EQ(back.GetSize(), size) << "another column keeps its font";
  grid->SetColumnFont(0, font, VGridFont::kColor);
  grid->GetColumnFont(1, back);
  EXPECT_EQ(back.GetColor(), 0x00FF00) << "column 0 sets every column";
  // A header's font is set apart from its column's. It has the size from this call, while the
  // column's own font in column 1 keeps the default.
  grid->SetHeaderFont(1, font, VGridFont::kSize);
  grid->GetHeaderFont(1, back);
  EXPECT_EQ(back.GetSize(), size + 5);
  // Back still holds the header's larger size, so the default has to be written by this call.
  grid->GetColumnFont(7, back);
  EXPECT_EQ(back.GetSize(), size) << "a missing column answers the default";
  VGridFormat format;
  GetDefaultFormat(format);
  format.SetBooleanDisplay(2);
  // The format goes to column 1 by its mask, and column 2, bound to the same array, must not
  // follow.
  grid->SetColumnFormat(1, format, VGridFormat::kBooleanDisplay);
  VGridFormat got;
  grid->GetColumnFormat(1, got);
  EXPECT_EQ(got.GetBooleanDisplay(), 2);
  grid->GetColumnFormat(2, got);
  EXPECT_NE(got.GetBooleanDisplay(), 2);
}

TEST_F(VGridHeaderTest, HeaderSelectionsFollowTheColumnsAndDrawSelected) {
  Fill("a", kLangLongArray, 2);
  // The titles are empty so that the pixel compared later shows the header's background and no
  // letter.
  for (const char* title : {"", "", "", ""}) grid->AppendBoundColumn(Text("a"), Text(title));
  bool changed = true;
  grid->SelectHeaders(1, 2, 1, &changed);
  EXPECT_TRUE(changed) << "the flag is written even without a selection";
  changed = true;
  grid->MakeColumnSelection();
  // The columns' selection is separate from the headers' one made below; the flag set here must
  // not show in the headers.
  grid->SelectColumnFlags(2, 1, 1, &changed);
  EXPECT_TRUE(grid->IsColumnSelected(2));
  grid->MakeHeaderSelection();
  // Mode 0 replaces, 1 adds and 2 removes, and the flags carry over. First 0 is taken as 1, which
  // turns 0110 into 1110; removing 99 from column 3 is cut to the end and gives 1100; replacing
  // with a count of 0 clears the rest.
  struct Step {
    int32_t first, count;
    int16_t mode;
    const char* expected;
    bool changed;
  } steps[] = {
      {2, 2, 0, "0110", true},  {2, 1, 1, "0110", false}, {0, 1, 1, "1110", true},
      {3, 99, 2, "1100", true}, {1, 0, 0, "0000", true},  {4, 1, 0, "0001", true},
  };
  const auto flags = [&] {
    std::string out;
    for (int32_t c = 1; c <= grid->GetColumnCount(); ++c) out += grid->IsHeaderSelected(c) ? '1' : '0';
    return out;
  };
  for (const Step& step : steps) {
    grid->SelectHeaders(step.first, step.count, step.mode, &changed);
    EXPECT_EQ(flags(), step.expected) << step.first << " " << step.count << " " << step.mode;
    EXPECT_EQ(changed, step.changed) << step.first << " " << step.count << " " << step.mode;
  }
  EXPECT_EQ(grid->CountSelectedHeaders(), 1);
  // The flag of column 4 moves to 5 with its column.
  grid->InsertColumns(1, 1, false);
  EXPECT_EQ(flags(), "00001") << "an inserted column comes unselected";
  // Columns 2 and 3 go, so the selected one moves from 5 to 3.
  grid->DeleteColumns(2, 2, false, false);
  EXPECT_EQ(flags(), "001");
  EXPECT_FALSE(grid->IsHeaderSelected(0));
  EXPECT_FALSE(grid->IsHeaderSelected(4));
  // The selected header is drawn in the selection's colour.
  grid->SyncRowCount();
  VRect rect;
  grid->GetHeaderRect(3, rect);
  int32_t sx = 0, sy = 0;
  grid->GetScreenPosition(&sx, &sy);
  // Samples one point just inside the header's top left corner. The rectangle is asked for again
  // at each call, and the mask drops the byte above the colour.
  const auto pixel = [&](int32_t column) {
    VRect r;
    grid->GetHeaderRect(column, r);
    return DisplayGetScreenPixel(int16_t(sx + r.GetLeft() + 4), int16_t(sy + r.GetTop() + 3)) & 0xFFFFFF;
  };
  grid->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_NE(pixel(3), pixel(1));
  // Column 1's colour is kept as the plain one, which column 3 must show again after its selection
  // is taken away.
  const uint32_t plain = pixel(1);
  grid->DeselectAllHeaders(&changed);
  EXPECT_TRUE(changed);
  grid->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_EQ(pixel(3), plain);
}

TEST_F(VGridViewTest, TheColumnDraggerAnswersWhereTheColumnGoesAndShowsTheBar) {
  Fill("a", kLangLongArray, 3);
  for (const char* title : {"A", "B", "C", "D", "E"}) grid->AppendBoundColumn(Text("a"), Text(title));
  // Widths of 60 put the columns at 0, 60, 120, 180 and 240; the last one is stretched to the
  // pane.
  for (int32_t c = 1; c <= 5; ++c) grid->SetColumnWidthOf(c, 60);
  grid->ColumnsChanged(kRedrawNow);
  grid->SyncRowCount();
  grid->Invalidate(kRedrawNow);
  Deliver();
  VCellScrolledView* header = grid->GetColumnHeaderPane();
  ASSERT_EQ(grid->GetColumnLeft(5, true), 240);
  int32_t sx = 0, sy = 0;
  header->GetScreenPosition(&sx, &sy);
  // Column 2 covers 60 to 120, so halves change at 90, and those of column 4 at 210. A mouse at
  // 230 is in the right half of 4 and gives drop column 4 with the bar at 240. BarAt 240 expects
  // the bar, 0 expects none and -1 leaves it unchecked.
  struct Case {
    std::vector<int32_t> path;  // mouse x in turn, from a press at 90 in column 2
    int32_t firstDrop;
    bool moved;
    int32_t drop;
    int32_t barAt;  // -1 no bar expected at 240
    const char* why;
  } cases[] = {
      {{94, 90}, 0, false, 0, -1, "4 pixels and back is no drag"},
      {{65}, 0, true, 0, -1, "its own left half"},
      {{50}, 0, true, 0, -1, "the right half of the column before"},
      {{230}, 0, true, 4, 240, "the right half of column 4 lands before 5"},
      {{350}, 0, true, 5, -1, "the right half of the last column answers 5"},
      {{10}, 0, true, 1, -1, "the left half of column 1"},
      {{230}, 5, true, 4, 0, "no bar at or before the first drop column"},
      {{450}, 0, true, 0, -1, "outside the headers"},
  };
  for (const Case& c : cases) {
    // Draws the headers afresh, so a bar or a dragged picture of the previous case cannot be taken
    // for this one's.
    grid->Invalidate(kRedrawNow);
    Deliver();
    const VClic press(90, 5, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
    VGridColumnDragger dragger(grid, header, press, 2, c.firstDrop);
    VPainter* painter = header->GetPainter();
    ASSERT_NE(painter, nullptr);
    int32_t result = 0, x = 90;
    dragger.BeginFeedback(*painter, &result);
    for (int32_t to : c.path) {
      // The dragger takes the way since the last point, so the positions of the path are turned
      // into differences.
      dragger.TrackFeedback(*painter, nullptr, nullptr, to - x, 0, &result);
      x = to;
    }
    header->ReleasePainter();
    EXPECT_EQ(dragger.HasMoved(), c.moved) << c.why;
    EXPECT_EQ(dragger.GetDropColumn(), c.drop) << c.why;
    const uint32_t bar = DisplayGetScreenPixel(int16_t(sx + 240), int16_t(sy + 3)) & 0xFFFFFF;
    // The bar is seen through the dragged header, blended half and half over it.
    const int32_t blueOverRed = int32_t(bar & 0xFF) - int32_t((bar >> 16) & 0xFF);
    // The bar is bluish and the headers grey: the difference between blue and red tells them apart
    // even when the bar is half covered.
    if (c.barAt == 240) EXPECT_GT(blueOverRed, 40) << c.why << std::hex << " " << bar;
    if (c.barAt == 0) EXPECT_LT(blueOverRed, 10) << c.why << std::hex << " " << bar;
  }
}

TEST_F(VGridViewTest, TheClickRecorderKeepsTheClickAndItsTime) {
  VGridEventRecorder recorder(grid);
  // Before a click is recorded the column is -1, which is no column.
  EXPECT_EQ(recorder.GetColumn(), -1);
  const VClic clic(12, 7, VSystem::GetTicks(), false, false, true, false, false, 1, 0);
  recorder.RecordClick(clic);
  recorder.SetCell(2, 3);
  recorder.SetPane(grid->GetCellsPane());
  recorder.SetClickTime(VSystem::GetTicks());
  EXPECT_EQ(recorder.GetClick().GetX(), 12);
  EXPECT_TRUE(recorder.GetClick().IsCtrl());
  EXPECT_EQ(recorder.GetColumn(), 2);
  EXPECT_EQ(recorder.GetRow(), 3);
  EXPECT_EQ(recorder.GetPane(), grid->GetCellsPane());
  EXPECT_FALSE(recorder.IsDoubleClickTimeOver()) << "right after the click";
  // Puts the click one tick further back than the double click time, so the test does not have to
  // wait for it to pass.
  recorder.SetClickTime(VSystem::GetTicks() - VSystem::GetDoubleClickTime() - 1);
  EXPECT_TRUE(recorder.IsDoubleClickTimeOver());
  // Asks for the button's present state and not the recorded one; nothing is pressed on the
  // headless screen here.
  EXPECT_TRUE(VGridEventRecorder::IsButtonUp());
  EXPECT_FALSE(recorder.HasLeftClickPlace()) << "false while the button is up";
}

TEST_F(VGridViewTest, TheRowDraggerAnswersWhereTheRowGoesAndShowsTheBar) {
  Fill("a", kLangTextArray, 5);
  grid->AppendBoundColumn(Text("a"), Text("A"));
  grid->SyncRowCount();
  grid->Invalidate(kRedrawNow);
  Deliver();
  VCellScrolledView* cells = grid->GetCellsPane();
  const int32_t h = grid->GetRowHeight(1, true);
  int32_t sx = 0, sy = 0;
  cells->GetScreenPosition(&sx, &sy);
  // DropAt is the gap between rows, from 1 above the first to 6 below the last, and drop the
  // number the row would get. Going down, the row leaves its own place, so gap 6 means row 5 and
  // gap 4 row 3. The gaps 2 and 3 beside row 2 change nothing and give 0.
  struct Case {
    std::vector<int32_t> path;  // mouse y in turn, from a press 3 pixels into row 2
    bool moved;
    int32_t dropAt, drop;
    const char* why;
  } cases[] = {
      {{h + 7, h + 3}, false, 2, 0, "4 pixels and back: no move"},
      {{4 * h + h - 2}, true, 6, 5, "the lower half of the last row"},
      {{4 * h + 2}, true, 5, 4, "the upper half of row 5"},
      {{2 * h + h - 2}, true, 4, 3, "the lower half of row 3"},
      {{h + h - 2}, true, 3, 0, "its own lower half"},
      {{3}, true, 1, 1, "the upper half of row 1"},
      {{5 * h + 30}, true, 0, 0, "below the rows"},
  };
  for (const Case& c : cases) {
    grid->Invalidate(kRedrawNow);
    Deliver();
    // The press lies 3 pixels into row 2. Going 4 pixels down and back does not count as a drag,
    // so small movements of a click do not move the row.
    const VClic press(30, h + 3, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
    VGridRowDragger dragger(grid, cells, press, 2);
    VPainter* painter = cells->GetPainter();
    ASSERT_NE(painter, nullptr);
    int32_t result = 0, y = h + 3;
    dragger.BeginFeedback(*painter, &result);
    for (int32_t to : c.path) {
      dragger.TrackFeedback(*painter, nullptr, nullptr, 0, to - y, &result);
      y = to;
    }
    cells->ReleasePainter();
    EXPECT_EQ(dragger.HasMoved(), c.moved) << c.why;
    EXPECT_EQ(dragger.DropRowAt(), c.dropAt) << c.why;
    EXPECT_EQ(dragger.GetDropRow(), c.drop) << c.why;
    // The bar's pixel is checked for the last row, where the bar must be drawn inside the row
    // because there is none below it.
    if (c.dropAt == 6) {
      // The bar 3 pixels above the last row's bottom, seen through the dragged row.
      const uint32_t bar = DisplayGetScreenPixel(int16_t(sx + 200), int16_t(sy + 5 * h - 3)) & 0xFFFFFF;
      EXPECT_GT(int32_t(bar & 0xFF) - int32_t((bar >> 16) & 0xFF), 40) << std::hex << bar;
    }
  }
}

TEST_F(VGridViewTest, ALongCheckBoxGoesThroughThreeStatesAndDrawsTheMixedOne) {
  LangValue& marks = engine.Array("marks", kLangLongArray, 2);
  // Row 2 starts with 7, a value that is none of the three states.
  VEngine::SetArrayLong(marks, 2, 7);
  VGridColumn* column = grid->AppendBoundColumn(Text("marks"), Text("Mark"));
  column->SetNumberDisplay(VGridColumn::kNumbersAsCheckBoxes);
  grid->SyncRowCount();
  const auto value = [&](int32_t row) { return VEngine::GetArrayLong(*engine.Find("marks"), row); };
  // The element of a new array is 0, so the presses give 1, 2, 0 and 1 again; the last one leaves
  // row 1 checked for the drawing below.
  for (int32_t expected : {1, 2, 0, 1}) {
    ASSERT_TRUE(grid->ToggleCheckBox(1, 1));
    EXPECT_EQ(value(1), expected);
  }
  ASSERT_TRUE(grid->ToggleCheckBox(1, 2));
  EXPECT_EQ(value(2), 0) << "any other value goes to 0";
  // The mixed state is drawn unlike both others.
  VRect box;
  grid->GetCheckBoxRect(1, 1, box);
  int32_t sx = 0, sy = 0, ox = 0, oy = 0;
  grid->GetCellsPane()->GetScreenPosition(&sx, &sy);
  // Leaves out 2 pixels at each side, so the frame of the box is not counted and an empty box
  // gives 0. The limit of 160 is higher than elsewhere in these tests and lets greyer pixels count
  // as dark.
  const auto darkInBox = [&] {
    grid->Invalidate(kRedrawNow);
    Deliver();
    int dark = 0;
    for (int32_t y = 2; y < box.GetHeight() - 2; ++y)
      for (int32_t x = 2; x < box.GetWidth() - 2; ++x) {
        const uint32_t p = DisplayGetScreenPixel(int16_t(sx + box.GetLeft() + x - ox), int16_t(sy + box.GetTop() + y - oy));
        if (((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160) ++dark;
      }
    return dark;
  };
  // The order of the three drawings follows the cycle: 1 is on, the next press makes it 2 for
  // mixed and one more makes it 0 for off.
  const int on = darkInBox();  // row 1 holds 1
  grid->ToggleCheckBox(1, 1);
  const int mixed = darkInBox();
  grid->ToggleCheckBox(1, 1);
  const int off = darkInBox();
  EXPECT_EQ(off, 0);
  EXPECT_GT(mixed, 0);
  EXPECT_NE(mixed, on);
}

// A press goes to the cell's control only on the control: on the check box it flips the element, beside
// it in the same cell nothing is taken; a column without a control takes no press at all.
TEST_F(VGridViewTest, APressIsTheCellControlsOnlyWhereTheControlLies) {
  // Both arrays are made without contents, so the boxes start cleared.
  engine.Array("done", kLangBooleanArray, 2);
  engine.Array("names", kLangTextArray, 2);
  grid->AppendBoundColumn(Text("done"), Text("Done"));
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  VGridFormat format;
  format.SetBooleanDisplay(VGridFormat::kBooleanAsCheckBox);
  // The mask 0x020 carries the Boolean display over, which turns the texts of column 1 into check
  // boxes.
  grid->SetColumnFormat(1, format, 0x020);
  grid->SyncRowCount();
  const auto on = [&](int32_t row) { return GetBooleanElement(*engine.Find("done"), row); };
  VRect box;
  grid->GetCheckBoxRect(1, 2, box);
  ASSERT_GT(box.GetWidth(), 0);
  struct Case { int32_t column, row, x, y; bool took, stored, after; const char* why; };
  // The centre of row 2's box. Adding 20 to its right edge misses the control inside the cell, and
  // adding a row's height gives the place of a third row that does not exist.
  const int32_t inX = box.GetLeft() + box.GetWidth() / 2, inY = box.GetTop() + box.GetHeight() / 2;
  const Case kCases[] = {
      {1, 2, inX, inY, true, true, true, "on the box: flipped"},
      {1, 2, box.GetRight() + 20, inY, false, false, true, "beside the box: not the control's"},
      {1, 3, inX, inY + grid->GetRowHeight(2, true), false, false, true, "below the last row: no cell"},
      {1, 2, inX, inY, true, true, false, "on the box again: flipped back"},
      {2, 2, grid->GetColumnLeft(2, true) + 4, inY, false, false, false, "a text column has no control"},
  };
  for (const Case& c : kCases) {
    VClic clic(c.x, c.y, 0, false, false, false, false, false, 1, 0);
    // Set to the opposite of the expected value, so the call has to write it also when it takes
    // nothing.
    bool stored = !c.stored;
    EXPECT_EQ(grid->ClickControlAt(c.column, c.row, clic, &stored), c.took) << c.why;
    EXPECT_EQ(stored, c.stored) << c.why;
    // The row is read after each press, so a press that took nothing is shown to have changed
    // nothing either.
    EXPECT_EQ(on(2), c.after) << c.why;
  }
  EXPECT_FALSE(on(1)) << "row 1 was never pressed";
  EXPECT_TRUE(grid->ClickControl(1, 1)) << "a click without a point flips the check box too";
  EXPECT_TRUE(on(1));
  EXPECT_FALSE(grid->ClickControl(2, 1)) << "nothing to click in a text column";
}

TEST_F(VGridViewTest, ACheckBoxIsDrawnDisabledWhereTheColumnTakesNoEntryAndTitledInTheColumnsFont) {
  LangValue& done = engine.Array("done", kLangBooleanArray, 3);
  SetBooleanElement(done, 1, true);
  SetBooleanElement(done, 2, true);
  VGridColumn* column = grid->AppendBoundColumn(Text("done"), Text("Done"));
  grid->SetRowHeight(30, 0, kRedrawNone);
  VGridFormat format;
  format.SetBooleanDisplay(VGridFormat::kBooleanAsCheckBox);
  grid->SetColumnFormat(1, format, 0x020);
  grid->SyncRowCount();
  VRect box;
  grid->GetCheckBoxRect(1, 1, box);
  // The side of the box depends on the system: 13 on Windows XP and 12 elsewhere.
  const int32_t side = gVSystem && gVSystem->GetOSKind() == kOSWindowsXP ? 13 : 12;
  EXPECT_EQ(box.GetWidth(), side);
  EXPECT_EQ(box.GetLeft(), grid->GetColumnLeft(1, true) + 2) << "at the left, inset by 2";
  EXPECT_EQ(box.GetBottom(), grid->GetRowTop(1, true) + grid->GetRowHeight(1, true) - 2) << "at the bottom";
  int32_t sx = 0, sy = 0;
  grid->GetCellsPane()->GetScreenPosition(&sx, &sy);
  // Pixels of a rectangle of row 1's cell (relative to the box's left), summed darkness.
  const auto darkness = [&](int32_t left, int32_t width) {
    grid->Invalidate(kRedrawNow);
    Deliver();
    grid->GetCheckBoxRect(1, 1, box);
    int64_t sum = 0;
    const int32_t top = grid->GetRowTop(1, true);
    for (int32_t y = top; y < top + grid->GetRowHeight(1, true) - 1; ++y)
      for (int32_t x = box.GetLeft() + left; x < box.GetLeft() + left + width; ++x) {
        const uint32_t p = DisplayGetScreenPixel(int16_t(sx + x), int16_t(sy + y));
        sum += 765 - int64_t((p >> 16) & 0xFF) - ((p >> 8) & 0xFF) - (p & 0xFF);
      }
    return sum;
  };
  // The drawing of the enabled box is the measure for the disabled one, and it has to return
  // exactly once entry is allowed again.
  const int64_t enabled = darkness(0, side);
  grid->SetColumnEnterable(1, false);
  const int64_t disabled = darkness(0, side);
  EXPECT_LT(disabled, enabled) << "a disabled box is drawn lighter";
  // The drawing and the behaviour go together: a column without entry shows its boxes disabled and
  // refuses to flip them.
  EXPECT_FALSE(grid->ToggleCheckBox(1, 1)) << "and takes no click";
  EXPECT_TRUE(GetBooleanElement(*engine.Find("done"), 1));
  grid->SetColumnEnterable(1, true);
  EXPECT_EQ(darkness(0, side), enabled);
  // The title right of the box, in the column's font: a larger size inks more.
  EXPECT_EQ(darkness(side + 2, 150), 0) << "no title yet";
  format.SetCheckBoxTitle(Text("Finished"));
  // The mask 0x100 brings in the title alone, which is then drawn from 2 pixels right of the box.
  grid->SetColumnFormat(1, format, 0x100);
  const int64_t small = darkness(side + 2, 150);
  EXPECT_GT(small, 0) << "the title is drawn";
  VGridFont font;
  font.SetSize(18);
  // The control exists already, so the column's new font has to reach it.
  grid->SetColumnFont(1, font, VGridFont::kSize);
  VGridControlView* view = grid->ControlViewOverCell(1, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetControl()->GetFont().GetSize(), 18) << "the control has the column's font";
  // The title has to ink half as much again at 18 points, which shows that the new size was really
  // used for drawing.
  EXPECT_GT(darkness(side + 2, 150), small * 3 / 2);
}

// A column with a choice list is entered in a box with a drop-down: the arrows step through the list
// (from no item, Up to the last and Down to the first; stopping at the ends), a choice from the list
// replaces the text, and each marks the box modified; the editor leaves room for the arrow.
TEST_F(VGridViewTest, AChoiceListsColumnIsEnteredInABoxWhoseArrowsStepThroughTheList) {
  Fill("names", kLangTextArray, 3);
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->SyncRowCount();
  ASSERT_TRUE(grid->BeginCellEntry(1, 1));
  EXPECT_EQ(dynamic_cast<VGridInputTextBoxWithDropDown*>(grid->GetCellEditor()), nullptr) << "no list, no drop-down";
  // Closed without storing, so that the next entry can open in a box of the other kind.
  grid->EndCellEntry(false);
  // The column now names a list. The choice of the box depends on that number, though no lists are
  // installed in this test.
  grid->GetColumn(1)->SetChoiceList(5);
  ASSERT_TRUE(grid->BeginCellEntry(1, 1));
  EXPECT_NE(dynamic_cast<VGridInputTextBoxWithDropDown*>(grid->GetCellEditor()), nullptr);
  grid->EndCellEntry(false);

  enum : int16_t { kUp = kTypeUp, kDown = kTypeDown };
  // The list is Paris, Rome, Oslo. From Rome one Down gives Oslo and another stays there; three
  // times Up stops at Paris.
  struct Case {
    const char* shown;
    std::vector<int16_t> keys;
    const char* text;
  } cases[] = {
      {"Rome", {kDown}, "Oslo"},
      {"Rome", {kDown, kDown}, "Oslo"},  // the last item stays
      {"Rome", {kUp, kUp, kUp}, "Paris"},
      {"Lyon", {kUp}, "Oslo"},    // not in the list: Up from no item takes the last
      {"Lyon", {kDown}, "Paris"},  // and Down the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " and " + std::to_string(c.keys.size()) + " keys");
    // Made directly, with its items given, so no list has to be loaded. The test owns this box and
    // deletes it.
    auto* box = new VGridInputTextBoxWithDropDown(grid->GetCellsPane(), grid, true, true, {"Paris", "Rome", "Oslo"});
    box->SetPosition(0, 0, kRedrawNone);
    box->SetSize(100, 20, kRedrawNone);
    box->ShowValue(Text(c.shown));
    // Showing the value must not count as the user's change; from here on the mark can come from
    // the keys alone.
    box->SetModified(false);
    for (int16_t type : c.keys) {
      VKeySwitch key(0, type, false, false, false);
      EXPECT_EQ(box->HandleKey(key), kKeyHandled);
    }
    VStr<255> text;
    box->GetEditText(text);
    EXPECT_EQ(Std(text), c.text);
    EXPECT_TRUE(box->IsModified());
    delete box;
  }

  auto* box = new VGridInputTextBoxWithDropDown(grid->GetCellsPane(), grid, true, true, {"Paris", "Rome"});
  auto* plain = new VGridInputTextBox(grid->GetCellsPane(), grid, true, true);
  for (VGridInputTextBox* each : {static_cast<VGridInputTextBox*>(box), plain}) {
    each->SetPosition(0, 0, kRedrawNone);
    each->SetSize(100, 20, kRedrawNone);
  }
  // Both boxes have the same size, so the difference in their editors is the room kept for the
  // arrow.
  EXPECT_EQ(plain->GetTextEdit()->GetWidth() - box->GetTextEdit()->GetWidth(), 7) << "the arrow's width";
  // The list's choice (its current item, then message 20000) replaces the text.
  box->GetListCommand()->GetValueArray()->SetCurrentElement(2);
  box->GetListCommand()->SetText(box, Text("Rome"), kRedrawNone);
  // Clears the mark that setting up may have left, so the message has to set it.
  box->SetModified(false);
  // Sends the message by hand, as the list does after a choice; the answer 1 means that the box
  // took it.
  EXPECT_EQ(box->SendMessage(nullptr, kGridDropDownCommand, 0), 1);
  VStr<255> text;
  box->GetEditText(text);
  EXPECT_EQ(Std(text), "Rome");
  EXPECT_TRUE(box->IsModified());
  delete plain;
  delete box;
}

namespace {

// A grid split into two pane rows still shows its rows and takes a press in the lower pane.
TEST_F(VGridViewTest, ASplitGridShowsItsRowsInBothPanesAndSelectsInTheLower) {
  Fill("ids", kLangLongArray, 100);
  grid->AppendBoundColumn(Text("ids"), Text("Id"));
  // Made with the full 100 elements before it is bound, and with no row selected.
  Fill("chosen", kLangBooleanArray, 100);
  grid->BindListBoxVariable(Text("chosen"));
  grid->SyncRowCount();
  // Splits the rows at 110, which gives two panes one above the other, each with its own scroll
  // origin.
  ASSERT_TRUE(grid->SplitPane(true, 1, 110, false, false));
  ASSERT_EQ(grid->GetPaneRowCount(), 2);
  // The pane found is the outer view; its cells are asked for, because they have the scroll origin
  // and the screen place needed below.
  VCellScrolledView* lower = VCellView::CellsOf(grid->FindPane(1, 2));
  ASSERT_NE(lower, nullptr);
  int32_t ox = 0, oy = 0;
  lower->GetScrollOrigin(&ox, &oy);
  EXPECT_GT(oy, 0) << "the lower pane goes on where the upper one ends";
  PaintWindowNow(window);
  // The row lying 5 pixels below the top of what the lower pane shows, counted in the coordinates
  // of the whole grid.
  const int32_t row = grid->RowAtY(oy + 5, true);
  int32_t sx = 0, sy = 0;
  lower->GetScreenPosition(&sx, &sy);
  // The pane's scroll origin is subtracted to get from the grid's coordinates to the lower pane's;
  // with the upper pane's origin the press would hit another row.
  Click(int16_t(sx + 20), int16_t(sy + grid->GetRowTop(row, true) - oy + 5));
  EXPECT_EQ(SelectedRows(), std::to_string(row));
  // Taking the bar away joins the two panes into one again.
  grid->RemoveBar(true, 1);
  EXPECT_EQ(grid->GetPaneRowCount(), 1);
}

}  // namespace
