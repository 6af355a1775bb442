// A list box in a form window on the headless screen: its grid is read from the record's stored
// definition and shows the arrays its columns name; injected clicks and keys select rows in the
// Boolean array the record names, sort by a header and report their events to the form's entry with
// the column they concern. A damaged definition gives an empty list box, not a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <cstring>
#include <string>
#include <vector>

#include "design/formeditor/tests/StoredFormBytes.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/ListBoxCommands.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormGrid.h"
#include "language/commands/FormCommandServices.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/EventRecording.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The tests run a list box inside a form window on a headless screen and check it from outside.
// The fixture fills two parallel arrays, a scratch grid over them is turned into stored bytes, and
// Open puts those bytes in a form record, opens the form and draws it once. A test then injects
// clicks and keys or calls the command table, and reads the outcome from the engine's arrays, the
// grid, the recorded events or the screen's pixels. Array contents and context settings that the
// grid must start with have to be in place before Open, and a changed look shows only after
// another invalidation and delivery.
VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

// Characters are numbered from 1 to the length inclusive. Each is narrowed to one byte, so the
// result suits comparison with the plain literals used here, not text outside a single byte.
std::string Std(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

// Holds one open form at a time. Most tests call Open once and leave the closing to TearDown; a
// test that opens several forms deletes the window and clears the pointer between them.
class ListBoxTest : public WindowScreen {
 protected:
  // The keys start as 3, 1, 2, which is neither rising nor falling, so an upward sort (123) and a
  // downward one (321) both differ from the start. Each name carries the number of its key, so a
  // row that was moved can still be recognised by either column.
  void SetUp() override {
    WindowScreen::SetUp();
    LangValue& keys = engine.Array("keys", kLangLongArray, 3);
    LangValue& names = engine.Array("names", kLangTextArray, 3);
    const int32_t order[] = {3, 1, 2};
    for (int32_t i = 1; i <= 3; ++i) {
      // Engine arrays count from 1 and the C array from 0: row 1 takes order[0], which gives the
      // key 3 and the text "name 3".
      VEngine::SetArrayLong(keys, i, order[i - 1]);
      VEngine::SetArrayText(names, i, Text(("name " + std::to_string(order[i - 1])).c_str()));
    }
  }
  // The window goes before the base class takes its screen down, while the context and the engine,
  // being members, are still alive. Deleting a null pointer does nothing, so a test that has
  // already closed its window needs no special case.
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  // The stored definition of a grid of two columns over "keys" and "names".
  std::vector<uint8_t> Definition() {
    // The scratch window serves only as the grid's parent while it is built. The bytes are taken
    // before the window is deleted, and the grid is not used after that.
    VWindow* scratch = Shown(0, 0, 100, 100);
    const VRect place(0, 0, 300, 200);
    auto* grid = new VGridView(scratch, &place);
    grid->AppendBoundColumn(Text("keys"), Text("Key"));
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    grid->SetColumnName(1, Text("cKeys"));
    grid->SetColumnName(2, Text("cNames"));
    // Only the second header gets an object name. Tests can therefore address "hNames" apart from
    // the column "cNames" it stands over.
    grid->GetColumn(2)->GetHeader().objectName = Text("hNames");
    std::vector<uint8_t> bytes = grid->DefinitionBytes();
    delete scratch;
    return bytes;
  }
  // The same grid's chunks as a chunked form keeps them behind its list box, in this program's order.
  std::string GridChunks() {
    // Unlike Definition, this grid leaves its columns unnamed: the chunked form is checked by its
    // titles, rows and selection only.
    VWindow* scratch = Shown(0, 0, 100, 100);
    const VRect place(0, 0, 300, 200);
    auto* grid = new VGridView(scratch, &place);
    grid->AppendBoundColumn(Text("keys"), Text("Key"));
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    const std::vector<uint8_t> group = grid->ChunkBytes();
    delete scratch;
    constexpr size_t kGroupHead = 12;  // 'FORM', its size and its kind
    // The group's own head is cut off so that the chunks inside it can be joined straight into
    // another group: of 112 bytes the last 100 are returned. A group no longer than its head gives
    // an empty string instead of a range that runs backwards.
    return group.size() > kGroupHead ? std::string(group.begin() + kGroupHead, group.end()) : std::string();
  }
  // Joins the titles in column order with commas, as in "Key,Name"; a grid without columns gives
  // an empty string.
  std::string ColumnTitles() {
    std::string out;
    for (int32_t n = 1; n <= grid->GetColumnCount(); ++n) {
      const VString& title = grid->GetColumn(n)->GetTitle();
      if (n > 1) out += ",";
      for (int32_t i = 1; i <= title.GetLength(); ++i) out += char(title.GetUniChar(i));
    }
    return out;
  }
  // The rectangle is top, left, bottom, right, so the default place is 200 high and 320 wide and
  // lies inside the form of 360 by 260.
  void Open(std::vector<uint8_t> definition, ObjectRect place = {20, 10, 220, 330}) {
    auto form = std::make_unique<FormRecord>();
    form->pageCount = 1;
    // Pages are indexed by their number, so a form of one page needs two entries: entry 0 stays
    // empty here and the list box goes on entry 1.
    form->pages.resize(2);
    form->width = 360;
    form->height = 260;
    auto record = std::make_unique<RuntimeObjectRecord>();
    record->type = kRecordListBox;
    record->name = "lines";
    record->variable = "chosen";
    record->rect = place;
    record->methodNumber = 0;
    record->gridDefinition = std::move(definition);
    form->pages[1].push_back(std::move(record));
    // The chains are linked once the records are in their pages, so a record added later would not
    // be part of them.
    form->LinkChains();
    Open(std::move(form));
  }
  // Every form passed here must have its list box as the first record of page 1, because that is
  // where the fixture looks for it. A form with more objects, such as the one with two list boxes,
  // has to fetch the others itself.
  void Open(std::unique_ptr<FormRecord> form) {
    // The list box's events with the column they concern.
    context.entry.describe = [](VFormObject* object, int16_t event) {
      // Writes a list box's event as number and column, so "4:2" is event 4 in column 2, and a
      // column of 0 means that no column is concerned. Other objects give an empty description.
      auto* listBox = dynamic_cast<VFormGrid*>(object);
      return listBox ? std::to_string(event) + ":" + std::to_string(listBox->GetLastGridEvent().column) : std::string();
    };
    // The context has its form before the window is built on that context, and the window exists
    // before the form is opened. The runtime object is read from the record only after that, since
    // it is the opened form's object that the tests need.
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 100, 100, "Lines");
    context.OpenForm();
    listBox = dynamic_cast<VFormGrid*>(context.GetForm()->pages[1][0]->runtime);
    ASSERT_NE(listBox, nullptr) << "a list box record gets its own object";
    grid = listBox->GetGrid();
    ASSERT_NE(grid, nullptr) << "the grid is made with the window";
    // The window is drawn once here, so tests that click or read pixels straight after Open find
    // the cells and headers in place.
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
  }
  // Adds the cell's place in the pane to the pane's place on the screen and goes 8 down and 30
  // right, to land inside the cell and not on its edge. No scroll offset is taken off, so the
  // point is meant for a grid that has not been scrolled, as in the tests that click. The column
  // must be wider than 30.
  DisplayPoint CellOnScreen(int32_t column, int32_t row) {
    int32_t sx = 0, sy = 0;
    grid->GetCellsPane()->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + grid->GetRowTop(row, true) + 8), .h = int16_t(sx + grid->GetColumnLeft(column, true) + 30)};
  }
  // The point is 6 below the top of the header pane. The test of the hot header relies on this
  // when it samples 3 pixels higher, which is still inside the header.
  DisplayPoint HeaderOnScreen(int32_t column) {
    int32_t sx = 0, sy = 0;
    grid->GetColumnHeaderPane()->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + 6), .h = int16_t(sx + grid->GetColumnLeft(column, true) + 30)};
  }
  void ClickAt(DisplayPoint at) {
    Click(at.h, at.v);
    HostClockAdvance(2000000000ull);  // the next click is a new one, not the second of a double click
  }
  // Tells two empty cases apart: "none" means there is no such variable or it is not a Boolean
  // array, while an empty string means the array exists with no row set. An expected "" therefore
  // also proves that the array was made. Flags of false, true, true give "2 3".
  std::string Selected() {
    std::string out;
    LangValue* flags = engine.Find("chosen");
    if (!flags || flags->tag != kLangBooleanArray) return "none";
    for (int32_t i = 1; i <= flags->array.count; ++i)
      if (GetBooleanElement(*flags, i)) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
  }
  // The keys are run together without a separator, so 3, 1, 2 reads "312". This is unambiguous
  // only while each key has a single digit, and the array "keys" must exist.
  std::string Keys() {
    std::string out;
    LangValue* keys = engine.Find("keys");
    for (int32_t i = 1; i <= keys->array.count; ++i) out += std::to_string(VEngine::GetArrayLong(*keys, i));
    return out;
  }
  // Counts the pixels in the frame's screen area that are dark enough to be text. It reads the
  // screen as last drawn, so a change has to be drawn before it is counted.
  int DarkPixelsIn(const VFrame& frame) {
    int32_t sx = 0, sy = 0;
    frame.GetScreenPosition(&sx, &sy);
    int dark = 0;
    for (int32_t y = 0; y < frame.GetHeight(); ++y)
      for (int32_t x = 0; x < frame.GetWidth(); ++x) {
        const uint32_t p = DisplayGetScreenPixel(int16_t(sx + x), int16_t(sy + y));
        // Red, green and blue must each be below 100. A pixel of 0x202020 counts, as each part is
        // 32, while the grey 0xAAAAAA of the grid lines has parts of 170 and does not, and neither
        // does a strong colour such as 0xFF0000.
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  }

  GridTestEngine engine;
  RecordingContext context;
  // Owned by the fixture and null while no form is open. Open overwrites it without deleting, so
  // an earlier window must be deleted first.
  VFormWindow* window = nullptr;
  // This pointer and the grid's are borrowed from the open form and set by each Open. They must
  // not be used once the window is deleted, until the next Open sets them again.
  VFormGrid* listBox = nullptr;
  VFormGridView* grid = nullptr;
};

TEST_F(ListBoxTest, TheStoredDefinitionShowsTheArrays) {
  const std::vector<uint8_t> definition = Definition();
  // A definition of a few bytes would make the checks below fail for a reason that is hard to see,
  // so its size is checked before it is used.
  ASSERT_GT(definition.size(), 100u);
  Open(definition);
  EXPECT_EQ(listBox->GetDefinitionError(), 0);
  EXPECT_EQ(grid->GetColumnCount(), 2);
  EXPECT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(Selected(), "") << "the record's variable became a Boolean array of the rows";
  EXPECT_GT(DarkPixelsIn(*grid->GetCellsPane()), 40) << "the cells show their texts";
  // The rows follow the arrays as the form is drawn again.
  VEngine::ResizeArray(*engine.Find("keys"), 2);
  // The array was shortened behind the grid's back. The count is compared only after a redraw
  // because that is when the grid takes up the array's new length.
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_EQ(grid->GetRowCount(), 2);
}

TEST_F(ListBoxTest, ClicksAndKeysThroughTheWindowSelectAndReport) {
  Open(Definition());
  ClickAt(CellOnScreen(2, 2));
  EXPECT_EQ(Selected(), "2");
  EXPECT_EQ(context.GetFocusObject(), listBox) << "a click gives the list box the focus";
  // Take returns what was recorded since the last Take, so each check covers only the steps just
  // before it. The click is reported with its column 2, and the selection change that follows with
  // 0, as it concerns rows.
  EXPECT_EQ(context.entry.Take(), "4:2 31:0");
  Key(31, 125, 0x0200);  // shift and the down arrow
  EXPECT_EQ(Selected(), "2 3");
  // Without shift the arrow does not extend the selection but replaces it: it moves from row 3,
  // the end of the range, to row 2 alone.
  Key(30, 126);  // the up arrow
  EXPECT_EQ(Selected(), "2");
  EXPECT_EQ(context.entry.Take(), "31:0 31:0");
  ClickAt(CellOnScreen(1, 3));
  EXPECT_EQ(Selected(), "3");
  EXPECT_EQ(context.entry.Take(), "4:1 31:0");
}

// A selected row is drawn in the highlight with its texts on it, not as a blank band: its commonest
// colour is not the other rows', and other colours (the texts) stand on it.
TEST_F(ListBoxTest, ASelectedRowShowsItsTextsOnTheHighlight) {
  Open(Definition());
  ClickAt(CellOnScreen(2, 2));
  ASSERT_EQ(Selected(), "2");
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  int32_t sx = 0, sy = 0;
  grid->GetCellsPane()->GetScreenPosition(&sx, &sy);
  const int32_t width = grid->GetCellsPane()->GetWidth();
  // The row's pixels by colour: its commonest, and how many differ from it.
  auto row = [&](int32_t r) {
    // Counts each colour in the row, leaving out 1 pixel at the top and bottom and 2 at the sides
    // so that lines and edges do not count. The commonest colour is taken as the background and
    // the rest as text: 900 white pixels and 100 others give white and 100. The area must not be
    // empty, or there would be no commonest colour to read.
    std::map<uint32_t, int> counts;
    // The row's lower edge is the top of the next one, so the lambda is used for rows 1 and 2 of
    // the three, which both have a row after them.
    const int32_t top = grid->GetRowTop(r, true), bottom = grid->GetRowTop(r + 1, true);
    for (int32_t y = top + 1; y < bottom - 1; ++y)
      for (int32_t x = 2; x < width - 2; ++x) ++counts[DisplayGetScreenPixel(int16_t(sx + x), int16_t(sy + y)) & 0xFFFFFF];
    auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    int others = 0;
    for (const auto& [colour, n] : counts) others += colour == most->first ? 0 : n;
    return std::pair<uint32_t, int>{most->first, others};
  };
  const auto [plain, plainText] = row(1);
  const auto [selected, selectedText] = row(2);
  EXPECT_NE(selected, plain) << "the selected row is highlighted";
  EXPECT_GT(plainText, 20) << "a row shows its texts";
  EXPECT_GT(selectedText, 20) << "the selected row shows its texts too";
}

TEST_F(ListBoxTest, TheRowTheUserOrAMethodChoosesIsTheValueTheEntryKeeps) {
  Open(Definition());
  // -1 means that nothing was ever chosen, which differs from the 0 expected further down, after a
  // choice has been cleared.
  EXPECT_EQ(context.entry.FrameValue(), -1) << "no value before a row is chosen";
  ClickAt(CellOnScreen(2, 2));
  EXPECT_EQ(context.entry.FrameValue(), 2) << "a click on a row";
  Key(31, 125);  // the down arrow
  EXPECT_EQ(context.entry.FrameValue(), 3) << "the arrow moved to the next row";
  DisplayPoint belowTheRows = CellOnScreen(1, 3);
  // Row 3's point moved down by three row heights lies where a sixth row would be. With three rows
  // it is still in the grid but on no row.
  belowTheRows.v = int16_t(belowTheRows.v + 3 * grid->GetDefaultRowHeight());
  ClickAt(belowTheRows);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(context.entry.FrameValue(), 0) << "a click below the rows leaves no row chosen";
  struct Step {
    int32_t row, mode;
    int32_t value;
    const char* what;
  };
  // The modes are 0 to replace the selection, 1 to add and 2 to take away. From an empty selection
  // the steps give row 1, then 1 and 3, then 3, then 3 again. The value follows the last row that
  // was chosen, so it stays 3 when row 1 is taken away.
  const Step steps[] = {
      {1, 0, 1, "a method selects row 1 alone"},
      {3, 1, 3, "a method adds row 3"},
      {1, 2, 3, "taking row 1 away chooses nothing"},
      {3, 1, 3, "adding a row already selected changes nothing"},
  };
  for (const Step& s : steps) {
    ListBoxSelectRow(*listBox, s.row, s.mode);
    EXPECT_EQ(context.entry.FrameValue(), s.value) << s.what;
  }
  EXPECT_EQ(Selected(), "3");
}

TEST_F(ListBoxTest, AHeaderClickSortsAndTheSelectionFollows) {
  Open(Definition());
  ClickAt(CellOnScreen(1, 1));  // the row of key 3
  // Drops the events of the selecting click, so that the next Take holds those of the header click
  // alone.
  context.entry.Take();
  ClickAt(HeaderOnScreen(1));
  EXPECT_EQ(context.entry.Take(), "42:1 30:1");
  EXPECT_EQ(Keys(), "123");
  // Key 3 was selected in row 1, and sorting upwards puts it in row 3. Had the flags stayed in
  // their places, the selection would read "1" and mark key 1.
  EXPECT_EQ(Selected(), "3") << "the selected row moved with its key";
  // A second click on the header that is already sorted turns the order round.
  ClickAt(HeaderOnScreen(1));
  EXPECT_EQ(Keys(), "321");
}

TEST_F(ListBoxTest, AMethodsSortOrdersTheRowsByTheColumnsGiven) {
  Open(Definition());
  FormObjectDesignation objects;
  objects.byName = true;
  // The name is a length byte and its letters, with no ending zero: the byte 5 and the five
  // letters of "lines" make the 6 bytes copied.
  std::memcpy(objects.name, "\x05lines", 6);
  // Columns and directions are parallel arrays whose length is the last argument of the call;
  // direction 1 sorts upwards and 2 downwards.
  const int32_t columns[] = {1}, descending[] = {2}, ascending[] = {1};
  EXPECT_EQ(Installed<FormCommandServices>().sortList(&context, objects, columns, descending, 1), 1);
  EXPECT_EQ(Keys(), "321");
  EXPECT_EQ(Installed<FormCommandServices>().sortList(&context, objects, columns, ascending, 1), 1);
  EXPECT_EQ(Keys(), "123");
  EXPECT_EQ(grid->GetSortedColumn(), 1) << "the first key's column is the sorted one";
  // Two keys: column 2 downwards, then column 1 upwards. The names all differ, so the first key
  // decides alone and gives name 3, name 2, name 1, and with them the keys 321.
  const int32_t byName[] = {2, 1}, both[] = {2, 1};
  EXPECT_EQ(Installed<FormCommandServices>().sortList(&context, objects, byName, both, 2), 1);
  EXPECT_EQ(Keys(), "321");
  EXPECT_EQ(grid->GetSortedColumn(), 2);
  std::memcpy(objects.name, "\x05other", 6);
  EXPECT_EQ(Installed<FormCommandServices>().sortList(&context, objects, columns, descending, 1), 0) << "no such list";
  // The failed call asked for the order the rows already had, so this confirms that the arrays
  // came through it intact.
  EXPECT_EQ(Keys(), "321");
}

TEST_F(ListBoxTest, ADamagedDefinitionGivesAnEmptyListBox) {
  std::vector<uint8_t> damaged = Definition();
  // Half of the bytes begin like a good definition and then stop, so the reader runs out part of
  // the way through. The window must open all the same, with a grid that has no columns.
  damaged.resize(damaged.size() / 2);
  Open(damaged);
  EXPECT_NE(listBox->GetDefinitionError(), 0);
  EXPECT_EQ(grid->GetColumnCount(), 0);
  ClickAt(CellOnScreen(1, 1));
  // An empty string and not "none": the selection array is made even when the definition cannot be
  // read, and the click on the empty grid sets nothing in it.
  EXPECT_EQ(Selected(), "");
}

// A list box of a chunked form gets its columns from the grid chunks behind its 'GDTL' chunk, from
// the form of the program's resources (written big-endian) as from one written in this program's order.
TEST_F(ListBoxTest, AListBoxOfAChunkedFormShowsTheColumnsItsStoredGridGives) {
  const StoredFormBytes f(false);
  // The variable is stored as the count 6, then its letters as six 16-bit values and a zero word.
  // They spell "chosen", which the record is expected to carry after reading.
  const std::string gdtl = f.Bounds(20, 10, 220, 330) + StoredFormBytes::P("lines") + f.W(0) + f.W(6) +
                           StoredFormBytes::B(0) + StoredFormBytes::B(0) + f.L(6) + f.W('c') + f.W('h') + f.W('o') +
                           f.W('s') + f.W('e') + f.W('n') + f.W(0) + StoredFormBytes::B(1) + std::string(3, '\0') +
                           f.L(8) + f.L(0x9801F0) + f.L(0) + f.W(0) + StoredFormBytes::B(0) + f.L(0);
  // The list box and its grid chunks stand between the two PAGE chunks, and the form read back is
  // expected to have the list box as the first record of entry 1.
  const std::string little = f.Group("LAYO", f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                                                 f.Chunk("GDTL", gdtl) + GridChunks() + f.Chunk("PAGE", f.W(1)));
  TbHandle resource = TbGetResource(kFormResourceType, 1400);
  ASSERT_NE(resource, nullptr) << "the program's form \"List Box Demo\"";
  // The resource's bytes are copied into a string of their own, so both forms are held alike and
  // go through the same loop.
  const std::string big(*resource, size_t(TbGetHandleSize(resource)));
  for (const std::string* bytes : {&big, &little}) {
    const char* which = bytes == &big ? "the program's form" : "a form in this program's order";
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(reinterpret_cast<const uint8_t*>(bytes->data()), int64_t(bytes->size()), 0, &form), 0)
        << which;
    ASSERT_GE(form->pages.size(), 2u) << which;
    ASSERT_FALSE(form->pages[1].empty()) << which;
    const RuntimeObjectRecord& record = *form->pages[1][0];
    EXPECT_EQ(record.type, kRecordListBox) << which;
    EXPECT_EQ(record.variable, "chosen") << which;
    EXPECT_FALSE(record.gridChunks.empty()) << which;
    // The form is handed over here, so what the reader produced is checked before this line and
    // what the running list box makes of it after it.
    Open(std::move(form));
    EXPECT_EQ(listBox->GetDefinitionError(), 0) << which;
    EXPECT_EQ(ColumnTitles(), "Key,Name") << which;
    EXPECT_EQ(grid->GetRowCount(), 3) << which << ": the rows of the arrays its columns name";
    EXPECT_GT(DarkPixelsIn(*grid->GetCellsPane()), 40) << which << ": the cells show their texts";
    ClickAt(CellOnScreen(2, 2));
    EXPECT_EQ(Selected(), "2") << which << ": the selection is kept in the variable the list box names";
    // Open does not close an earlier window, so it is done here, and the pointer is cleared
    // because TearDown deletes it as well.
    delete window;
    window = nullptr;
    // The selection variable is emptied between the two forms. Otherwise row 2, chosen in the
    // first form, could still be set when the second one opens and its click would prove nothing.
    engine.Array("chosen", kLangBooleanArray, 0);
  }
}

// A form replaced in its context takes its focused object with it: the next form's opening never
// asks the old object to give the focus up.
TEST_F(ListBoxTest, ANewFormInTheContextLeavesNoFocusOnTheOldFormsObjects) {
  Open(Definition());
  // The list box has the focus as soon as the form opens. Without that the checks below would pass
  // on a context that never had a focused object.
  ASSERT_EQ(context.GetFocusObject(), listBox);
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  context.SetForm(std::move(form), 1);
  EXPECT_EQ(context.GetFocusObject(), nullptr);
  EXPECT_EQ(context.GetFocusItem(), -1);
}

// The values fill the change from its first place on, and places not given keep their defaults.
// The list must not be longer than the array in FormObjectChange, as nothing checks it here.
FormObjectChange Change(int16_t kind, std::initializer_list<int32_t> values, bool flag = false) {
  FormObjectChange c;
  c.kind = kind;
  int i = 0;
  for (int32_t v : values) c.values[i++] = v;
  c.flag = flag;
  return c;
}

// The object commands reach a list box by its name or its variable, and its columns and headers by
// theirs or by the arrays they show: fonts, colours and enterability of the cells or the headers.
TEST_F(ListBoxTest, ObjectCommandsChangeTheListBoxAndTheColumnsTheirNamesOrArraysDesignate) {
  Open(Definition());
  const FormCommandServices table = FormObjectCommandTable();
  struct Case {
    const char* what;
    FormObjectDesignation target;
    FormObjectChange change;
    int32_t changed;
  };
  // All the changes are made in this order on one list box and checked together afterwards, so a
  // later one must not undo an earlier one. Named takes an object name unless its second argument
  // is false, which means a variable, and a closing @ matches any ending, so "cNa@" finds "cNames"
  // but not "cKeys". The three colours are the text, the background of even rows and that of odd
  // rows.
  const Case cases[] = {
      {"the list box's size by name", Named("lines"), Change(kChangeFontSize, {14}), 1},
      {"the column of names by its name", Named("cNa@"), Change(kChangeFont, {3}), 1},
      {"the header by its name", Named("hNames"), Change(kChangeFontStyle, {1}), 1},
      {"the column showing keys", Named("keys", false), Change(kChangeRGBColors, {0xFF0000, 0x00FF00, 0x0000FF}), 1},
      {"the list box by its variable", Named("chosen", false), Change(kChangeEnterable, {}, false), 1},
      {"the list box's bars", Named("lines"), Change(kChangeScrollBars, {0, 0}), 1},
      {"nothing of that name", Named("nothing"), Change(kChangeFont, {9}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(table.change(&context, c.target, c.change), c.changed) << c.what;
  VGridColumn& keys = *grid->GetColumn(1);
  VGridColumn& names = *grid->GetColumn(2);
  EXPECT_EQ(keys.GetFont().GetSize(), 14) << "a list box's font size is its every column's";
  EXPECT_EQ(names.GetFont().GetSize(), 14);
  EXPECT_EQ(names.GetFont().GetFontNumber(), 3);
  EXPECT_NE(keys.GetFont().GetFontNumber(), 3) << "only the column named";
  EXPECT_TRUE(names.GetHeaderFont().IsBold()) << "the header named";
  EXPECT_FALSE(names.GetFont().IsBold()) << "not the cells under it";
  EXPECT_EQ(keys.GetFont().GetColor(), 0xFF0000) << "the foreground is the text's";
  int32_t even = 0, odd = 0;
  keys.GetColorRecord().GetColors(&even, &odd);
  EXPECT_EQ(even, 0x00FF00);
  EXPECT_EQ(odd, 0x0000FF) << "the alternate background is the odd rows'";
  EXPECT_FALSE(keys.IsEnterable());
  EXPECT_FALSE(names.IsEnterable());
  EXPECT_FALSE(grid->IsVerticalScrollBarShown());
  // Draws the list box with all the changes applied. The click then shows that cells that cannot
  // be entered can still be selected.
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  ClickAt(CellOnScreen(2, 2));
  EXPECT_EQ(Selected(), "2") << "the list box still takes clicks";
}

// The operation writes its answers into the request itself. A caller that reads them must
// therefore keep the request in a variable and not pass a temporary.
ListBoxRequest Request(int16_t operation, std::initializer_list<int32_t> values = {}) {
  ListBoxRequest r;
  r.operation = operation;
  int i = 0;
  for (int32_t v : values) r.values[i++] = v;
  return r;
}

// The list-box commands' operations: columns counted, sized and removed, the default row height,
// grid lines and their colours, rows inserted, deleted, counted and selected, the recorded click;
// setters act on the list box named or on the columns named, questions answer 0 when nothing matches.
TEST_F(ListBoxTest, ListBoxOperationsChangeAndAnswerForTheListBoxOrTheColumnsNamed) {
  Open(Definition());
  const FormCommandServices table = FormObjectCommandTable();
  // Takes the request by value so that a temporary can be passed. Answers written into that copy
  // are lost and only the returned number comes back, which is why the calls that read answers go
  // to the table directly.
  auto run = [&](const char* name, ListBoxRequest request, bool byName = true) {
    return table.listBox(&context, Named(name, byName), request);
  };
  struct Question {
    const char* what;
    const char* name;
    int16_t operation;
    int32_t answer;
    bool byName = true;
  };
  // Each miss answers 0. The column "cKeys" counts as a miss for this question, though the width
  // question further down does accept a column's name.
  const Question questions[] = {
      {"columns of the list box", "lines", kListBoxColumnCount, 2},
      {"columns by the list box's variable", "chosen", kListBoxColumnCount, 2, false},
      {"no list box of that name", "nothing", kListBoxColumnCount, 0},
      {"a column is no list box", "cKeys", kListBoxColumnCount, 0},
      {"rows", "lines", kListBoxRowCount, 3},
  };
  for (const Question& q : questions) EXPECT_EQ(run(q.name, Request(q.operation), q.byName), q.answer) << q.what;

  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  ClickAt(CellOnScreen(2, 1));
  EXPECT_EQ(Selected(), "1") << "the click reached the cell";
  // The recorded click comes back as two answers, the column first and then the row, so the click
  // just made at column 2, row 1 gives 2 and 1.
  ListBoxRequest cell = Request(kListBoxLastCell);
  table.listBox(&context, Named("lines"), cell);
  EXPECT_EQ(cell.answers[0], 2);
  EXPECT_EQ(cell.answers[1], 1);
  ListBoxRequest moved = Request(kListBoxRowMove);
  table.listBox(&context, Named("lines"), moved);
  EXPECT_EQ(moved.answers[0], 0) << "no row was dragged";

  // The last column is widened to the grid's edge, so the first one shows the widths given.
  run("lines", Request(kListBoxSetColumnWidth, {50}));
  EXPECT_EQ(grid->GetColumnWidthOf(1), 50) << "the list box's width goes to every column";
  run("cNames", Request(kListBoxSetColumnWidth, {40}));
  run("keys", Request(kListBoxSetColumnWidth, {77}), false);
  EXPECT_EQ(grid->GetColumnWidthOf(1), 77) << "the column showing the array named";
  EXPECT_EQ(run("cK@", Request(kListBoxColumnWidth)), 77);
  EXPECT_EQ(run("lines", Request(kListBoxColumnWidth)), 77) << "the list box answers for its first column";
  EXPECT_EQ(run("nothing", Request(kListBoxColumnWidth)), 0);

  run("lines", Request(kListBoxSetRowHeight, {30}));
  EXPECT_EQ(grid->GetDefaultRowHeight(), 30);
  EXPECT_EQ(run("lines", Request(kListBoxRowHeight)), 30);

  // The first value is for the horizontal lines and the second for the vertical ones, so 0 and 1
  // hide the former and keep the latter.
  run("lines", Request(kListBoxShowGridLines, {0, 1}));
  EXPECT_FALSE(grid->HasHorizontalLines());
  EXPECT_TRUE(grid->HasVerticalLines());
  // The values are the colour, then whether the horizontal lines take it, then whether the
  // vertical ones do. The two calls each set one kind, so the second must leave the grey of the
  // first alone.
  run("lines", Request(kListBoxGridLineColor, {-1, 1, 0}));
  run("lines", Request(kListBoxGridLineColor, {0, 0, 1}));
  EXPECT_EQ(grid->GetHorizontalLineColor(), 0xAAAAAA) << "a negative colour is the grey default";
  EXPECT_EQ(grid->GetVerticalLineColor(), 0xFFFFFF) << "entry 0 of the 256-colour table is white";

  // An inserted row has the key 0, which marks its place among 3, 1, 2. Position 0 puts it in
  // front (0312), -1 adds nothing, and 99 puts one at the end (03120).
  run("lines", Request(kListBoxInsertRow, {0}));
  EXPECT_EQ(Keys(), "0312") << "position 0 counts as 1";
  EXPECT_EQ(grid->GetRowCount(), 4);
  run("lines", Request(kListBoxInsertRow, {-1}));
  run("lines", Request(kListBoxInsertRow, {99}));
  EXPECT_EQ(Keys(), "03120") << "a negative position does nothing, one beyond the rows appends";
  // Deleting row 1 leaves 3120, which makes the last 0 row 4, so the second call takes that one.
  // Row 9 does not exist and the third call changes nothing, which leaves the three rows of the
  // start.
  run("lines", Request(kListBoxDeleteRow, {1}));
  run("lines", Request(kListBoxDeleteRow, {4}));
  run("lines", Request(kListBoxDeleteRow, {9}));
  EXPECT_EQ(Keys(), "312");
  EXPECT_EQ(run("lines", Request(kListBoxRowCount)), 3);

  // The second value is the mode: 0 selects row 2 alone, 1 adds row 3, and 2 takes row 2 away
  // again, leaving 3.
  run("lines", Request(kListBoxSelectRow, {2, 0}));
  EXPECT_EQ(Selected(), "2");
  run("lines", Request(kListBoxSelectRow, {3, 1}));
  EXPECT_EQ(Selected(), "2 3");
  run("lines", Request(kListBoxSelectRow, {2, 2}));
  EXPECT_EQ(Selected(), "3");
  run("lines", Request(kListBoxSelectRow, {0, 0}));
  EXPECT_EQ(Selected(), "1 2 3") << "row 0 is every row";

  // The values are the first column and the number to remove. Five are asked for from column 2 on,
  // but only that one is there, so column 1 remains. Column 3 is then beyond the end.
  run("lines", Request(kListBoxRemoveColumns, {2, 5}));
  EXPECT_EQ(grid->GetColumnCount(), 1) << "the count is cut to the columns there are";
  run("lines", Request(kListBoxRemoveColumns, {3, 1}));
  EXPECT_EQ(grid->GetColumnCount(), 1) << "a column beyond the last removes nothing";
}

// Scrolling a list box to a row by a command: into view, or to the top with force.
// The property numbers of 917: Booleans as 1 or 0 at 0, 2 and 4, the others numbers; an unknown
// number or a name that designates no list box answers 0.
TEST_F(ListBoxTest, ThePropertyQuestionAnswersEachNumberFromTheListBox) {
  Open(Definition());
  const FormCommandServices table = FormObjectCommandTable();
  auto property = [&](const char* name, int32_t number) {
    ListBoxRequest request = Request(kListBoxProperty, {number});
    return table.listBox(&context, Named(name), request);
  };
  grid->SetSortable(false);
  grid->SetMovableRows(true);
  grid->SetLockedColumns(1);
  grid->SetScrollBarsShown(false, true);
  // Rows 1 to 2 are selected, a range of two, which the question about selected rows must count.
  grid->SelectRows(1, 2, 0, nullptr, false);
  struct Case {
    int32_t number;
    int32_t answer;
  };
  // The selection mode and header height are compared with what the grid itself says, so the test
  // does not depend on their defaults. The numbers 8 and -1 belong to no property.
  const Case kCases[] = {
      {kListBoxPropertySortable, 0},
      {kListBoxPropertySelectionMode, grid->GetSelectionMode()},
      {kListBoxPropertyMovableRows, 1},
      {kListBoxPropertyLockedColumns, 1},
      {kListBoxPropertyHorizontalBar, 0},
      {kListBoxPropertySortedColumn, 0},
      {kListBoxPropertyHeaderHeight, grid->GetColumnHeaderHeight(false)},
      {kListBoxPropertySelectedRows, 2},
      {8, 0},
      {-1, 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(property("lines", c.number), c.answer) << "property " << c.number;
  // Checked apart from the table because 0 is also the answer for an unknown number: a height of 0
  // on both sides would have passed above without proving anything.
  EXPECT_GT(property("lines", kListBoxPropertyHeaderHeight), 0);
  // The two settings that answered 0 are turned on and asked again, which shows that the earlier
  // zeros came from the settings and not from a property that was not recognised.
  grid->SetSortable(true);
  grid->SetScrollBarsShown(true, true);
  EXPECT_EQ(property("lines", kListBoxPropertySortable), 1);
  EXPECT_EQ(property("lines", kListBoxPropertyHorizontalBar), 1);
  EXPECT_EQ(property("nothing", kListBoxPropertySortable), 0) << "no list box of that name";
}

// 832's operation lists each column of the first list box named: its name, its header's, its array and
// the header's variable in their scopes, whether it shows; another name lists nothing.
TEST_F(ListBoxTest, TheColumnArraysOperationListsEveryColumn) {
  Open(Definition());
  const FormCommandServices table = FormObjectCommandTable();
  // Only the second header gets a variable and only the first column is hidden, so each field is
  // seen both set and unset across the two entries.
  grid->GetColumn(2)->GetHeader().variableText = Text("sortNames");
  grid->GetColumn(2)->GetHeader().variableScope = 2;
  grid->SetFormColumnVisible(1, false);
  std::vector<ListBoxColumnEntry> columns;
  ListBoxRequest request = Request(kListBoxColumnArrays);
  request.columns = &columns;
  // The call returns the number of columns, while answers[0] says whether a list box was found at
  // all. A list box without columns can so be told from a name that matches nothing.
  EXPECT_EQ(table.listBox(&context, Named("lines"), request), 2);
  EXPECT_EQ(request.answers[0], 1) << "a list box answered";
  ASSERT_EQ(columns.size(), 2u);
  // The names in an entry begin with a length byte, so the text starts one byte further on and
  // needs no ending zero.
  auto text = [](const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); };
  EXPECT_EQ(text(columns[0].columnName), "cKeys");
  EXPECT_EQ(text(columns[1].columnName), "cNames");
  EXPECT_EQ(text(columns[1].headerName), "hNames");
  EXPECT_EQ(text(columns[0].columnVariable), "keys");
  EXPECT_EQ(columns[0].columnScope, 1);
  EXPECT_EQ(text(columns[1].headerVariable), "sortNames");
  EXPECT_EQ(columns[1].headerScope, 2);
  EXPECT_EQ(columns[0].headerScope, 0) << "a header without a variable";
  EXPECT_EQ(columns[0].pictureScope, 0);
  EXPECT_FALSE(columns[0].visible);
  EXPECT_TRUE(columns[1].visible);
  std::vector<ListBoxColumnEntry> none;
  ListBoxRequest missing = Request(kListBoxColumnArrays);
  missing.columns = &none;
  EXPECT_EQ(table.listBox(&context, Named("nothing"), missing), 0);
  EXPECT_EQ(missing.answers[0], 0);
  EXPECT_TRUE(none.empty());
}

TEST_F(ListBoxTest, ScrollingToARowShowsItOrPutsItFirst) {
  // The arrays get 40 rows before the form opens, more than the grid can show at once, so that
  // there is something to scroll.
  LangValue& keys = engine.Array("keys", kLangLongArray, 40);
  LangValue& names = engine.Array("names", kLangTextArray, 40);
  for (int32_t i = 1; i <= 40; ++i) {
    VEngine::SetArrayLong(keys, i, i);
    VEngine::SetArrayText(names, i, Text(std::to_string(i).c_str()));
  }
  Open(Definition());
  ASSERT_EQ(grid->GetRowCount(), 40);
  // Gives the pane's vertical scroll origin, which is on the same scale as GetRowTop: when the two
  // are equal, that row is the first one shown.
  auto firstShown = [&] {
    int32_t x = 0, y = 0;
    grid->GetCellsPane()->GetScrollOrigin(&x, &y);
    return y;
  };
  const FormCommandServices table = FormObjectCommandTable();
  EXPECT_EQ(table.change(&context, Named("lines"), Change(kChangeScrollTo, {30})), 1);
  const int32_t height = grid->GetCellsPane()->GetHeight();
  // With rows 20 high and a pane of 180, say, row 30 runs from 580 to 600 and the least scrolling
  // puts the origin at 420. That is past row 20's top at 380, so row 20 has to be scrolled back to
  // by the next call, and row 25, from 480 to 500, is then already in view.
  EXPECT_LE(firstShown(), grid->GetRowTop(30, true)) << "row 30 shown";
  EXPECT_GE(firstShown() + height, grid->GetRowTop(30, true) + grid->GetRowHeight(30, true)) << "row 30 shown whole";
  EXPECT_GT(firstShown(), grid->GetRowTop(20, true)) << "scrolled the least: row 30 near the bottom";
  table.change(&context, Named("lines"), Change(kChangeScrollTo, {20}, true));
  EXPECT_EQ(firstShown(), grid->GetRowTop(20, true)) << "forced: row 20 first";
  table.change(&context, Named("lines"), Change(kChangeScrollTo, {25}));
  EXPECT_EQ(firstShown(), grid->GetRowTop(20, true)) << "a row already shown stays where it is";
}

// Moving a list box by a command moves its grid with it.
TEST_F(ListBoxTest, AMovedListBoxTakesItsGridWithIt) {
  Open(Definition());
  int32_t before = 0, beforeY = 0, after = 0, afterY = 0;
  grid->GetScreenPosition(&before, &beforeY);
  // The two values are distances, right and then down, and not a new position, so the grid's place
  // on the screen must change by exactly 15 and 5.
  FormObjectChange move = Change(kChangeRect, {15, 5});
  EXPECT_EQ(FormObjectCommandTable().change(&context, Named("lines"), move), 1);
  grid->GetScreenPosition(&after, &afterY);
  EXPECT_EQ(after - before, 15);
  EXPECT_EQ(afterY - beforeY, 5);
}

// The grid is placed in the window rectangle cut to where the list box may draw, the content moved
// right by its left margin: a box reaching the form's right edge keeps its whole width.
TEST_F(ListBoxTest, TheGridIsPlacedInTheContentAfterItsLeftMargin) {
  // The margin is set before Open because the grid is given its place while the form opens.
  context.SetContentLeft(20);
  Open(Definition(), ObjectRect{20, 10, 220, 380});
  VFrame* frame = grid;
  ObjectRect clip;
  listBox->GetClipRect(&clip);
  // The box runs from 10 to 380 and the content ends at 360 + 20 = 380, so nothing is cut and the
  // width is 370. If the clip ended at the form's bare width of 360, only 350 would remain.
  EXPECT_EQ(clip.right, 360 + 20) << "the content's right edge in the window: the form's width after the strip";
  EXPECT_EQ(frame->GetWidth(), 370) << "the box's whole width: it lies inside the content";
  EXPECT_EQ(frame->GetHeight(), 200);
}

// The header under the mouse is drawn hot, and no longer once the mouse went below the headers.
TEST_F(ListBoxTest, TheHeaderUnderTheMouseIsDrawnHot) {
  Open(Definition());
  const DisplayPoint header = HeaderOnScreen(2);
  // The header's colour is taken before the mouse is moved there, so it can serve as the measure
  // for both the hot and the normal look.
  const uint32_t normal = DisplayGetScreenPixel(header.h, int16_t(header.v - 3));
  // The mouse is moved before the event is delivered, so both name the same place. The second
  // delivery follows a full invalidation, so the pixels read afterwards come from a new drawing
  // and not from the one before the move.
  auto moveTo = [&](DisplayPoint at) {
    DisplayMoveMouse(at);
    TbEventRecord idle{};
    idle.where.h = at.h;
    idle.where.v = at.v;
    DeliverTaskEvent(&task, idle);  // the null event's pass tells the frames where the mouse is
    Deliver();
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
  };
  moveTo(header);
  EXPECT_EQ(grid->GetHotHeaderColumn(), 2);
  EXPECT_NE(DisplayGetScreenPixel(header.h, int16_t(header.v - 3)), normal) << "the hot header's background";
  moveTo(HeaderOnScreen(1));
  EXPECT_EQ(grid->GetHotHeaderColumn(), 1);
  // Samples header 2 again while header 1 is hot: the highlight must leave the old header as well
  // as appear on the new one.
  EXPECT_EQ(DisplayGetScreenPixel(header.h, int16_t(header.v - 3)), normal) << "the header left is drawn normal";
  moveTo(CellOnScreen(1, 2));
  EXPECT_EQ(grid->GetHotHeaderColumn(), -1) << "below the headers none is hot";
}

// Two list boxes and a button whose names all begin alike: the list-box routines act on the list
// boxes only, setters on both and questions on the first in the form's order; without a form they do
// nothing and answer 0.
TEST_F(ListBoxTest, ListBoxRoutinesActOnEveryMatchingListBoxAndAskTheFirst) {
  const std::vector<uint8_t> definition = Definition();
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  form->width = 360;
  form->height = 460;
  auto box = [&](const char* name, const char* variable, ObjectRect rect) {
    auto record = std::make_unique<RuntimeObjectRecord>();
    record->type = kRecordListBox;
    record->name = name;
    record->variable = variable;
    record->rect = rect;
    record->gridDefinition = definition;
    return record;
  };
  // The first list box must come first for Open to find it, and the button stands between the two,
  // so the second list box has index 2 on the page. Each has a selection variable of its own,
  // which also lets the second be addressed by variable.
  form->pages[1].push_back(box("lines1", "chosen", {20, 10, 180, 330}));
  form->pages[1].push_back(ActiveRecord(kActiveButton, ObjectRect{190, 10, 210, 100}, "vPush", "linesButton", "Push"));
  form->pages[1].push_back(box("lines2", "chosen2", {220, 10, 400, 330}));
  form->LinkChains();
  Open(std::move(form));
  auto* second = dynamic_cast<VFormGrid*>(context.GetForm()->pages[1][2]->runtime);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->GetGrid(), nullptr);

  VFormGrid* found = nullptr;
  VFormObjectRef* reference = FindListBox(&context, Named("lines@"), &found);
  ASSERT_NE(reference, nullptr);
  // The reference that FindListBox returns is the caller's to release; the list box itself comes
  // back through the last argument.
  reference->Release();
  EXPECT_EQ(found, listBox) << "the first list box in the form's order";
  // For a button a reference still comes back and has to be released, but the list box is set to
  // null. The pointer held the first list box until now, so the call must have cleared it.
  reference = FindListBox(&context, Named("linesButton"), &found);
  reference->Release();
  EXPECT_EQ(found, nullptr) << "a button is no list box";
  EXPECT_EQ(ListBoxCommand831(&context, Named("linesB@")), 0);

  // Only the second list box gets the height 30. Through the pattern that matches both, the answer
  // must then differ from 30, as it comes from the first.
  ListBoxCommand835(&context, Named("lines2"), 30);
  EXPECT_EQ(second->GetGrid()->GetDefaultRowHeight(), 30);
  EXPECT_NE(ListBoxCommand836(&context, Named("lines@")), 30) << "the question reads the first list box";
  EXPECT_EQ(ListBoxCommand836(&context, Named("chosen2", false)), 30) << "a list box by its variable";

  // Removes one column from column 2 on, which leaves both list boxes with "cKeys" alone; the
  // insertions below build on that.
  ListBoxCommand830(&context, Named("lines@"), 2, 1);
  EXPECT_EQ(grid->GetColumnCount(), 1) << "every matching list box changes";
  EXPECT_EQ(second->GetGrid()->GetColumnCount(), 1);

  // Four names of up to 31 characters, each behind its length byte. In order they are the column's
  // name, the array it shows, the header's name and the header's variable.
  unsigned char names[4][32] = {};
  const char* texts[4] = {"cNew", "names", "hNew", "sortNew"};
  for (int i = 0; i < 4; ++i) {
    names[i][0] = uint8_t(std::strlen(texts[i]));
    std::memcpy(names[i] + 1, texts[i], names[i][0]);
  }
  InsertListBoxColumn(&context, Named("lines1"), 1, names);
  ASSERT_EQ(grid->GetColumnCount(), 2) << "a column inserted";
  EXPECT_EQ(second->GetGrid()->GetColumnCount(), 1) << "only in the list box named";
  std::vector<ListBoxColumnEntry> columns;
  ASSERT_TRUE(ListBoxCommand832(&context, Named("lines1"), columns));
  ASSERT_EQ(columns.size(), 2u);
  auto text = [](const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); };
  EXPECT_EQ(text(columns[0].columnName), "cNew");
  EXPECT_EQ(text(columns[0].headerName), "hNew");
  EXPECT_EQ(text(columns[0].columnVariable), "names") << "the new first column shows the array given";
  EXPECT_EQ(text(columns[0].headerVariable), "sortNew");
  EXPECT_EQ(text(columns[1].columnName), "cKeys") << "the old column follows it";
  EXPECT_EQ(grid->GetRowCount(), 3) << "the rows of the arrays shown";
  const char* placed[2][2] = {{"cFirst", "names"}, {"cLast", "names"}};
  // The assignment stores the new length byte and also gives memcpy its count. Only the column's
  // name changes, and the other three names are used again. When "cLast" later replaces "cFirst",
  // the sixth letter stays in the buffer, but the length of 5 leaves it out.
  std::memcpy(names[0] + 1, placed[0][0], names[0][0] = uint8_t(std::strlen(placed[0][0])));
  InsertListBoxColumn(&context, Named("lines1"), 0, names);
  std::memcpy(names[0] + 1, placed[1][0], names[0][0] = uint8_t(std::strlen(placed[1][0])));
  InsertListBoxColumn(&context, Named("lines1"), 9, names);
  EXPECT_EQ(grid->GetColumnCount(), 4) << "position 0 goes first, one beyond the last appends";
  // The columns are now cFirst, cNew, cKeys, cLast: the first insertion pushed the older ones
  // along and the second went behind them all.
  ASSERT_TRUE(ListBoxCommand832(&context, Named("lines1"), columns));
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(text(columns[0].columnName), "cFirst") << "a position below 1 inserts first";
  EXPECT_EQ(text(columns[3].columnName), "cLast") << "a position beyond the last appends";
  // The next call passes no context and depends on this one being the running form, so that is
  // made sure of first.
  ASSERT_EQ(RunningForm(), &context) << "its window showed it last";
  InsertListBoxColumn(nullptr, Named("lines1"), 1, names);
  EXPECT_EQ(grid->GetColumnCount(), 5) << "without a context the form the process runs gets the column";

  // Unlike the insertion above, this command does not turn to the running form when the context is
  // null, so the count stays at 5.
  ListBoxCommand830(nullptr, Named("lines@"), 1, 1);
  EXPECT_EQ(grid->GetColumnCount(), 5) << "without a form nothing is done";
  EXPECT_EQ(ListBoxCommand831(nullptr, Named("lines@")), 0);
  // The variables start at values other than 0, so the zeros expected below show that the command
  // writes its results even when there is no form.
  int32_t first = 7, last = 8;
  ListBoxCommand837(nullptr, Named("lines@"), 1, &first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

}  // namespace

// The column's entry filter reaches the cell's text box: the element shows laid into the filter's mask,
// typing keeps the literals and refuses what a position does not take, and what is stored is the input
// positions' characters.
TEST_F(ListBoxTest, AColumnsEntryFilterShapesWhatItsCellsTakeAndStore) {
  // One entry per filter: the element before entry, what the cell's editor shows of it, the keys
  // typed, and what the array holds afterwards. In the first, the typed 9 and 8 take the places of
  // 4 and 1 and the other digits stay, giving 9855550123 without the brackets, space and dash. In
  // the third, a and b are refused, so a7b3 stores 73.
  struct Case {
    const char* filter;
    const char* element;
    const char* shown;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"(###) ###-####", "4155550123", "(415) 555-0123", "98", "9855550123"},
      {"&9", "12", "12", "4a5", "45"},  // a character filter: letters are refused, the whole text replaced
      {"(&9##)", "", "(__)", "a7b3", "73"},  // a mask of digits: the letters are refused
      {"", "name", "name", "ab", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // The element is put in row 1 before the form opens, so the editor starts from this entry's
    // text and not from what the previous one stored.
    VEngine::SetArrayText(*engine.Find("names"), 1, Text(c.element));
    VWindow* scratch = Shown(0, 0, 100, 100);
    const VRect place(0, 0, 300, 200);
    auto* stored = new VGridView(scratch, &place);
    stored->AppendBoundColumn(Text("keys"), Text("Key"));
    stored->AppendBoundColumn(Text("names"), Text("Name"));
    // The filter is set on the scratch grid and reaches the list box only through the stored
    // definition, so this also tests that it is kept there.
    stored->SetColumnEntryFilter(2, Text(c.filter));
    const std::vector<uint8_t> definition = stored->DefinitionBytes();
    delete scratch;
    Open(definition);
    // A second click on the selected row enters the key's cell once the double-click time has passed;
    // Tab moves on to the name's cell, its text all selected.
    ClickAt(CellOnScreen(1, 1));
    ClickAt(CellOnScreen(1, 1));
    // The entry begins in the idle pass and not in the click itself. ClickAt has already moved the
    // clock on past the double-click time, so one pass is enough.
    grid->Idle(false);
    Key(9, 0x30);
    ASSERT_NE(grid->GetCellEditor(), nullptr);
    VStr<255> shown;
    grid->GetCellEditor()->GetEditText(shown);
    EXPECT_EQ(Std(shown), c.shown);
    // The text is all selected when the cell is entered, so the first accepted character decides
    // what becomes of the old text: the plain filters replace it, while the mask overwrites it
    // position by position.
    for (const char* p = c.typed; *p; ++p) Key(uint8_t(*p), 0);
    Key(13, 0x24);
    EXPECT_EQ(grid->GetCellEditor(), nullptr) << "Return ends the entry";
    VStr<255> element;
    // The array is read and not the editor, which is gone after Return; this is the value a method
    // would find.
    VEngine::GetArrayText(*engine.Find("names"), 1, element);
    EXPECT_EQ(Std(element), c.stored);
    // Closes this entry's form before the next one opens, and clears the pointer so that TearDown
    // does not delete the last window twice.
    delete window;
    window = nullptr;
  }
}
