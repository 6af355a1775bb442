// A list box in a form window on the headless screen: its grid is read from the record's stored
// definition and shows the arrays its columns name; injected clicks and keys select rows in the
// Boolean array the record names, sort by a header and report their events to the form's entry with
// the column they concern. A damaged definition gives an empty list box, not a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_ListBox.h"
#include "language/commands/FormCommandServices.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/EventRecording.h"
#include "platform/display/DisplayPixels.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}


class ListBoxTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    LangValue& keys = engine.Array("keys", kLangLongArray, 3);
    LangValue& names = engine.Array("names", kLangTextArray, 3);
    const int32_t order[] = {3, 1, 2};
    for (int32_t i = 1; i <= 3; ++i) {
      VEngine::SetArrayLong(keys, i, order[i - 1]);
      VEngine::SetArrayText(names, i, Text(("name " + std::to_string(order[i - 1])).c_str()));
    }
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  // The stored definition of a grid of two columns over "keys" and "names".
  std::vector<uint8_t> Definition() {
    VWindow* scratch = Shown(0, 0, 100, 100);
    const VRect place(0, 0, 300, 200);
    auto* grid = new VGridView(scratch, &place);
    grid->AppendBoundColumn(Text("keys"), Text("Key"));
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    std::vector<uint8_t> bytes = grid->DefinitionBytes();
    delete scratch;
    return bytes;
  }
  void Open(std::vector<uint8_t> definition) {
    // The list box's events with the column they concern.
    context.entry.describe = [](VFormObject* object, int16_t event) {
      auto* listBox = dynamic_cast<VFormObject_ListBox*>(object);
      return listBox ? std::to_string(event) + ":" + std::to_string(listBox->GetLastGridEvent().column) : std::string();
    };
    auto form = std::make_unique<FormRecord>();
    form->pageCount = 1;
    form->pages.resize(2);
    form->width = 360;
    form->height = 260;
    auto record = std::make_unique<RuntimeObjectRecord>();
    record->type = kRecordListBox;
    record->name = "lines";
    record->variable = "chosen";
    record->rect = {20, 10, 220, 330};
    record->methodNumber = 0;
    record->gridDefinition = std::move(definition);
    form->pages[1].push_back(std::move(record));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 100, 100, "Lines");
    context.OpenForm();
    listBox = dynamic_cast<VFormObject_ListBox*>(context.GetForm()->pages[1][0]->runtime);
    ASSERT_NE(listBox, nullptr) << "a list box record gets its own object";
    grid = listBox->GetGrid();
    ASSERT_NE(grid, nullptr) << "the grid is made with the window";
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
  }
  DisplayPoint CellOnScreen(int32_t column, int32_t row) {
    int32_t sx = 0, sy = 0;
    grid->GetCellsPane()->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + grid->GetRowTop(row, true) + 8), .h = int16_t(sx + grid->GetColumnLeft(column, true) + 30)};
  }
  DisplayPoint HeaderOnScreen(int32_t column) {
    int32_t sx = 0, sy = 0;
    grid->GetColumnHeaderPane()->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + 6), .h = int16_t(sx + grid->GetColumnLeft(column, true) + 30)};
  }
  void ClickAt(DisplayPoint at) {
    Click(at.h, at.v);
    HostClockAdvance(2000000000ull);  // the next click is a new one, not the second of a double click
  }
  std::string Selected() {
    std::string out;
    LangValue* flags = engine.Find("chosen");
    if (!flags || flags->tag != kLangBooleanArray) return "none";
    for (int32_t i = 1; i <= flags->array.count; ++i)
      if (GetBooleanElement(*flags, i)) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
  }
  std::string Keys() {
    std::string out;
    LangValue* keys = engine.Find("keys");
    for (int32_t i = 1; i <= keys->array.count; ++i) out += std::to_string(VEngine::GetArrayLong(*keys, i));
    return out;
  }
  int DarkPixelsIn(const VFrame& frame) {
    int32_t sx = 0, sy = 0;
    frame.GetScreenPosition(&sx, &sy);
    int dark = 0;
    for (int32_t y = 0; y < frame.GetHeight(); ++y)
      for (int32_t x = 0; x < frame.GetWidth(); ++x) {
        const uint32_t p = DisplayGetScreenPixel(int16_t(sx + x), int16_t(sy + y));
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  }

  GridTestEngine engine;
  RecordingContext context;
  VFormWindow* window = nullptr;
  VFormObject_ListBox* listBox = nullptr;
  VFormGridView* grid = nullptr;
};

TEST_F(ListBoxTest, TheStoredDefinitionShowsTheArrays) {
  const std::vector<uint8_t> definition = Definition();
  ASSERT_GT(definition.size(), 100u);
  Open(definition);
  EXPECT_EQ(listBox->GetDefinitionError(), 0);
  EXPECT_EQ(grid->GetColumnCount(), 2);
  EXPECT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(Selected(), "") << "the record's variable became a Boolean array of the rows";
  EXPECT_GT(DarkPixelsIn(*grid->GetCellsPane()), 40) << "the cells show their texts";
  // The rows follow the arrays as the form is drawn again.
  VEngine::ResizeArray(*engine.Find("keys"), 2);
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_EQ(grid->GetRowCount(), 2);
}

TEST_F(ListBoxTest, ClicksAndKeysThroughTheWindowSelectAndReport) {
  Open(Definition());
  ClickAt(CellOnScreen(2, 2));
  EXPECT_EQ(Selected(), "2");
  EXPECT_EQ(context.GetFocusObject(), listBox) << "a click gives the list box the focus";
  EXPECT_EQ(context.entry.Take(), "4:2 31:0");
  Key(31, 125, 0x0200);  // shift and the down arrow
  EXPECT_EQ(Selected(), "2 3");
  Key(30, 126);  // the up arrow
  EXPECT_EQ(Selected(), "2");
  EXPECT_EQ(context.entry.Take(), "31:0 31:0");
  ClickAt(CellOnScreen(1, 3));
  EXPECT_EQ(Selected(), "3");
  EXPECT_EQ(context.entry.Take(), "4:1 31:0");
}

TEST_F(ListBoxTest, AHeaderClickSortsAndTheSelectionFollows) {
  Open(Definition());
  ClickAt(CellOnScreen(1, 1));  // the row of key 3
  context.entry.Take();
  ClickAt(HeaderOnScreen(1));
  EXPECT_EQ(context.entry.Take(), "42:1 30:1");
  EXPECT_EQ(Keys(), "123");
  EXPECT_EQ(Selected(), "3") << "the selected row moved with its key";
  ClickAt(HeaderOnScreen(1));
  EXPECT_EQ(Keys(), "321");
}

TEST_F(ListBoxTest, AMethodsSortOrdersTheRowsByTheColumnsGiven) {
  Open(Definition());
  FormObjectDesignation objects;
  objects.byName = true;
  std::memcpy(objects.name, "\x05lines", 6);
  const int32_t columns[] = {1}, descending[] = {2}, ascending[] = {1};
  EXPECT_EQ(Installed<FormCommandServices>().sortList(&context, objects, columns, descending, 1), 1);
  EXPECT_EQ(Keys(), "321");
  EXPECT_EQ(Installed<FormCommandServices>().sortList(&context, objects, columns, ascending, 1), 1);
  EXPECT_EQ(Keys(), "123");
  std::memcpy(objects.name, "\x05other", 6);
  EXPECT_EQ(Installed<FormCommandServices>().sortList(&context, objects, columns, descending, 1), 0) << "no such list";
  EXPECT_EQ(Keys(), "123");
}

TEST_F(ListBoxTest, ADamagedDefinitionGivesAnEmptyListBox) {
  std::vector<uint8_t> damaged = Definition();
  damaged.resize(damaged.size() / 2);
  Open(damaged);
  EXPECT_NE(listBox->GetDefinitionError(), 0);
  EXPECT_EQ(grid->GetColumnCount(), 0);
  ClickAt(CellOnScreen(1, 1));
  EXPECT_EQ(Selected(), "");
}

}  // namespace
