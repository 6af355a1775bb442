// Rows of a grid on the headless screen: sorted by one or two columns as a stable sort of the rows
// would order them, the header's mark following clicks through the window, the selection and the row
// arrays moving with their rows; rows inserted and moved in every bound array.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <functional>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

VStr<255> Text(const std::string& s) {
  VStr<255> text;
  text.FromCString(s.c_str(), kCharSetMac);
  return text;
}

// The index starts at 1 because GetUniChar counts characters from 1. Narrowing to char keeps the
// low byte of a character, which is enough for the ASCII texts of these tests.
std::string Std(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

// A row as the arrays hold it: the key, the text, the second key, selected, the style.
using Row = std::tuple<int32_t, std::string, int32_t, bool, int32_t>;

// The arrays live in the engine and the grid reaches them through its bindings. A test keeps its
// own vector of Row beside them, applies the expected change to that vector and compares it with
// what Held reads back from the engine.
class VGridRowsTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 420, 300);
    const VRect place(0, 0, 400, 260);
    grid = new VGridView(window, &place);
  }
  // Rows of random keys with many equal ones, so that the order of equal keys shows.
  std::vector<Row> Make(int32_t count, uint32_t seed) {
    // A fixed seed gives the same rows at each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<Row> rows;
    // The row number at the end of the text, as in "t3-12", keeps the texts distinct. With 300
    // rows and five possible keys there are many ties, and that text shows whether two rows with
    // equal keys changed places.
    for (int32_t i = 1; i <= count; ++i)
      rows.emplace_back(int32_t(random() % 5), "t" + std::to_string(random() % 7) + "-" + std::to_string(i),
                        int32_t(random() % 3), random() % 4 == 0, int32_t(random() % 8));
    // The references are held while further arrays are made, so the engine must leave an array
    // where it is when another name is added.
    LangValue& key = engine.Array("key", kLangLongArray, count);
    LangValue& name = engine.Array("name", kLangTextArray, count);
    LangValue& second = engine.Array("second", kLangLongArray, count);
    LangValue& chosen = engine.Array("chosen", kLangBooleanArray, count);
    LangValue& style = engine.Array("style", kLangLongArray, count);
    for (int32_t i = 1; i <= count; ++i) {
      const Row& r = rows[size_t(i - 1)];
      VEngine::SetArrayLong(key, i, std::get<0>(r));
      VEngine::SetArrayText(name, i, Text(std::get<1>(r)));
      VEngine::SetArrayLong(second, i, std::get<2>(r));
      SetBooleanElement(chosen, i, std::get<3>(r));
      VEngine::SetArrayLong(style, i, std::get<4>(r));
    }
    // The order of these calls gives the column numbers the tests use: 1 for the key, 2 for the
    // text, 3 for the second key. The selection and style arrays are bound to the grid without
    // being columns.
    grid->AppendBoundColumn(Text("key"), Text("Key"));
    grid->AppendBoundColumn(Text("name"), Text("Name"));
    grid->AppendBoundColumn(Text("second"), Text("Second"));
    grid->BindListBoxVariable(Text("chosen"));
    grid->BindRowArray(VGridView::kRowStyle, Text("style"));
    // Comes after the bindings, because the row count is taken from the lengths of the bound
    // arrays.
    grid->SyncRowCount();
    return rows;
  }
  // Reads the arrays themselves and not the grid, so it shows what was stored. The length of the
  // key array decides how many rows are read.
  std::vector<Row> Held() {
    std::vector<Row> rows;
    LangValue* key = engine.Find("key");
    for (int32_t i = 1; i <= key->array.count; ++i) {
      VStr<255> text;
      VEngine::GetArrayText(*engine.Find("name"), i, text);
      rows.emplace_back(VEngine::GetArrayLong(*key, i), Std(text), VEngine::GetArrayLong(*engine.Find("second"), i),
                        GetBooleanElement(*engine.Find("chosen"), i), VEngine::GetArrayLong(*engine.Find("style"), i));
    }
    return rows;
  }
  // Clicks 30 pixels into the column, clear of the edge where a press would start resizing, and
  // turns the pane's position into screen coordinates first.
  void ClickHeader(int32_t column) {
    VCellScrolledView* header = grid->GetColumnHeaderPane();
    int32_t sx = 0, sy = 0;
    header->GetScreenPosition(&sx, &sy);
    Click(int16_t(sx + grid->GetColumnLeft(column, true) + 30), int16_t(sy + 5));
  }
  GridTestEngine engine;
  VWindow* window = nullptr;
  VGridView* grid = nullptr;
};

// Both sides carry their order on from case to case: the grid sorts what the previous case left,
// and so does the vector. Ties therefore depend on the earlier sorts, which a sort that is not
// stable would disturb.
TEST_F(VGridRowsTest, SortingByColumnsOrdersTheRowsAsAStableSortDoes) {
  std::vector<Row> rows = Make(300, 7);
  struct Case {
    std::vector<int32_t> columns, directions;
    std::function<bool(const Row&, const Row&)> less;
  };
  // The first column listed is the main key and direction 2 is descending. Columns {3, 1} with
  // directions {2, 1} put the highest second key first and order its ties by ascending key.
  const std::vector<Case> cases = {
      {{1}, {1}, [](const Row& a, const Row& b) { return std::get<0>(a) < std::get<0>(b); }},
      {{1}, {2}, [](const Row& a, const Row& b) { return std::get<0>(a) > std::get<0>(b); }},
      {{3, 1}, {2, 1},
       [](const Row& a, const Row& b) {
         if (std::get<2>(a) != std::get<2>(b)) return std::get<2>(a) > std::get<2>(b);
         return std::get<0>(a) < std::get<0>(b);
       }},
      {{2}, {1}, [](const Row& a, const Row& b) { return std::get<1>(a) < std::get<1>(b); }},
  };
  for (const Case& c : cases) {
    grid->SortByColumns(c.columns, c.directions, true);
    std::stable_sort(rows.begin(), rows.end(), c.less);
    // The comparison covers the five fields, so a sort that left the selection or style array
    // behind fails here too.
    ASSERT_EQ(Held(), rows) << "columns " << c.columns[0];
    for (size_t k = 0; k < c.columns.size(); ++k)
      EXPECT_EQ(grid->GetColumn(c.columns[k])->GetSortState(), c.directions[k]);
  }
  // The cell view's selection is the selection array's rows again.
  for (int32_t r = 1; r <= 300; ++r) EXPECT_EQ(grid->IsCellSelected(1, r), std::get<3>(rows[size_t(r - 1)])) << r;
}

TEST_F(VGridRowsTest, ARequestWithoutAKeyDoesNothing) {
  const std::vector<Row> rows = Make(20, 3);
  // Columns 0 and 99 lie outside 1 to 3, so neither supplies a key. The engine's count of sorts
  // shows that no sort was even started.
  grid->SortByColumns({0, 99}, {1, 1}, true);
  grid->SortByColumns({}, {}, true);
  EXPECT_EQ(engine.sorts, 0);
  EXPECT_EQ(Held(), rows);
  // A column bound to no variable gives no key and keeps its mark.
  grid->AppendBoundColumn(Text("missing"), Text("M"));
  // The mark is set to 2 and the request asks for direction 1, so a mark still at 2 proves the
  // request left it alone.
  grid->GetColumn(4)->SetSortState(2);
  grid->SortByColumns({4}, {1}, true);
  EXPECT_EQ(engine.sorts, 0);
  EXPECT_EQ(grid->GetColumn(4)->GetSortState(), 2);
}

TEST_F(VGridRowsTest, HeaderClicksSortUpThenDownAndMoveTheMark) {
  std::vector<Row> rows = Make(40, 11);
  Deliver();
  ClickHeader(3);
  EXPECT_EQ(grid->GetSortedColumn(), 3);
  EXPECT_TRUE(grid->IsSortedColumn(3));
  EXPECT_FALSE(grid->IsSortedColumn(1));
  EXPECT_EQ(grid->GetColumn(3)->GetSortState(), 1);
  ClickHeader(1);
  EXPECT_EQ(grid->GetColumn(3)->GetSortState(), 0) << "another column's header loses its mark";
  EXPECT_EQ(grid->GetColumn(1)->GetSortState(), 1);
  ClickHeader(1);
  EXPECT_EQ(grid->GetColumn(1)->GetSortState(), 2);
  EXPECT_EQ(grid->GetSortedColumn(), 1);
  auto byThird = [](const Row& a, const Row& b) { return std::get<2>(a) < std::get<2>(b); };
  auto byKey = [](const Row& a, const Row& b) { return std::get<0>(a) < std::get<0>(b); };
  auto byKeyDown = [](const Row& a, const Row& b) { return std::get<0>(a) > std::get<0>(b); };
  // Replays the three clicks. The descending sort keeps ties in the order the ascending one gave
  // them, and that one kept the order by the second key, so leaving out a step would change the
  // expected rows.
  std::stable_sort(rows.begin(), rows.end(), byThird);
  std::stable_sort(rows.begin(), rows.end(), byKey);
  std::stable_sort(rows.begin(), rows.end(), byKeyDown);
  EXPECT_EQ(Held(), rows);
  // A header that does not sort takes the click without reordering.
  grid->SetSortable(false);
  // The count of sorts is compared, since equal rows alone would not show that no sort ran.
  const int32_t sorts = engine.sorts;
  ClickHeader(2);
  EXPECT_EQ(engine.sorts, sorts);
}

TEST_F(VGridRowsTest, RowsAreInsertedAndMovedInEveryArray) {
  Make(5, 5);
  struct Case {
    int32_t at, expected;
  };
  // Starting from five rows, 0 becomes row 1, 1000 is cut to the end of the six rows then present
  // and gives row 7, and 3 stays 3.
  for (const Case& c : std::vector<Case>{{0, 1}, {1000, 7}, {3, 3}}) {
    std::vector<Row> before = Held();
    grid->InsertRow(c.at);
    std::vector<Row> after = Held();
    ASSERT_EQ(after.size(), before.size() + 1) << c.at;
    EXPECT_EQ(std::get<4>(after[size_t(c.expected - 1)]), VGridView::kNoRowValue) << c.at;
    EXPECT_FALSE(std::get<3>(after[size_t(c.expected - 1)]));
    // With the new row taken out, the old rows must be left in their old order and with their old
    // values.
    after.erase(after.begin() + (c.expected - 1));
    EXPECT_EQ(after, before) << c.at;
  }
  // A negative place inserts nothing: 5 rows and 3 insertions leave 8.
  grid->InsertRow(-1);
  EXPECT_EQ(Held().size(), 8u);
  const std::vector<Row> before = Held();
  grid->MoveRow(2, 5);
  std::vector<Row> expected = before;
  // Moving row 2 to 5 shifts rows 3 to 5 up by one. In offsets from 0, the rotation turns
  // positions 1, 2, 3, 4 into 2, 3, 4, 1.
  std::rotate(expected.begin() + 1, expected.begin() + 2, expected.begin() + 5);
  std::vector<Row> after = Held();
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(std::get<0>(after[i]), std::get<0>(expected[i])) << i;
    EXPECT_EQ(std::get<1>(after[i]), std::get<1>(expected[i])) << i;
    EXPECT_EQ(std::get<4>(after[i]), std::get<4>(expected[i])) << i;
    // Unlike sorting, a move leaves the selected flags at their row numbers, hence the comparison
    // with before and not with expected.
    EXPECT_EQ(std::get<3>(after[i]), std::get<3>(before[i])) << "the selection stays " << i;
  }
  // The moved row's new place becomes the current element of the column's array.
  EXPECT_EQ(grid->GetColumn(1)->GetData()->GetCurrentElement(), 5);
  // Since the selection did not travel, moving the row back restores the arrays completely.
  grid->MoveRow(5, 2);
  EXPECT_EQ(Held(), before);
}

}  // namespace
