// The running list box's grid on the headless screen, with a form object that records the events it is
// given: clicks and keys change the selection held in the Boolean array and report the events in the
// order the form's methods see them; a second click on a selected row enters the cell once the
// double-click interval has passed; Tab walks the enterable cells and wraps; header clicks sort unless
// the handler refuses; a dragged row moves in every array. The column property family answers for
// missing columns as a column without settings would.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VFormGridView.h"
#include "toolbox/grids/VGridControls.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VDropDown.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"
#include "tests/TempFolder.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/HelpTip.h"

namespace {

// Makes a grid text from a plain C string, read in the Mac character set.
VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

// Turns a grid text back into a std::string for comparison. Characters count from 1, and each is
// cut to one char, which is enough for the plain ASCII texts used here.
std::string Std(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

// The form object: keeps "event:column" of every event, answers what a test asks.
class RecordingOwner : public IFrameOwner {
 public:
  // Keeps the context for the RaiseContextEvent that follows, so the log is right only if the grid
  // sets the context before raising the event.
  void SetScriptContext(const VFrameScriptContext& given) override { context = given; }
  int32_t RaiseContextEvent() override {
    // Event and column of the context, entries parted by one space: two events in column 1 read
    // like "4:1 41:1".
    events += (events.empty() ? "" : " ") + std::to_string(context.event) + ":" + std::to_string(context.column);
    // Stands for a form method that refuses a key: the grid finds the slot empty when it reads the
    // keystroke back.
    if (context.event == kGridEventBeforeKey && dropKeys) keystroke = 0;
    // A non-zero answer to a header click holds back the sort; other events are answered with 0.
    return context.event == kGridEventHeaderClick ? headerAnswer : 0;
  }
  // Plays the form's own row drag, with the outcome set in advance in drop. A positive value
  // reports a drag that ended before that row; for 0 or less no drag took place, though the value
  // is still handed out.
  bool TrackRowDrag(const VClic&, int32_t* dropRow, bool* movedInside) override {
    *dropRow = drop;
    *movedInside = drop > 0;
    return drop > 0;
  }
  uint8_t GetKeystroke() const override { return keystroke; }
  void SetKeystroke(uint8_t character) override { keystroke = character; }
  void NoteEntryChange() override { ++entryChanges; }
  bool HoldsEntryFocus() const override { return focused; }
  void FocusRequested() override {}
  bool IsWindowActive() const override { return true; }
  void RedrawFormNow() override {}
  int32_t GetColumnMethodResult(int16_t) const override { return 0; }
  VFrameScriptContext context;  // the one set for the event being raised
  // Returns the log and empties it, so the next check sees nothing but the events raised since.
  std::string Take() {
    std::string out;
    out.swap(events);
    return out;
  }

  std::string events;
  int32_t headerAnswer = 0;
  // At -1 the form does no row dragging. Tests set a target row, or 0 to have the grid run the
  // drag itself.
  int32_t drop = -1;
  uint8_t keystroke = 0;
  bool dropKeys = false;
  bool focused = true;
  int entryChanges = 0;
};

// Drives the grid in two ways: most helpers call its handlers directly with made-up clicks and
// keys, while the dragging tests send mouse input through the window. The owner's log and the
// engine's arrays show the outcome.
class VFormGridViewTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 420, 300);
    const VRect place(0, 0, 400, 260);
    // The grid is given the address of the owner, a member of the fixture, so the owner is there
    // for the whole test.
    grid = new VFormGridView(window, &place, &owner);
  }
  // Fills elements 1 to count with the prefix and the number, so "n3" still tells which row it
  // came from after a sort or a move.
  void FillTexts(const char* name, int32_t count, const char* prefix) {
    LangValue& array = engine.Array(name, kLangTextArray, count);
    for (int32_t i = 1; i <= count; ++i)
      VEngine::SetArrayText(array, i, Text((prefix + std::to_string(i)).c_str()));
  }
  void FillLongs(const char* name, std::vector<int32_t> values) {
    LangValue& array = engine.Array(name, kLangLongArray, int32_t(values.size()));
    // Array elements count from 1 and the vector from 0, hence the shift.
    for (size_t i = 0; i < values.size(); ++i) VEngine::SetArrayLong(array, int32_t(i + 1), values[i]);
  }
  // Columns "names" (text), "ids" (long integers, not enterable) and "notes" (text), eight rows.
  void ThreeColumns() {
    FillTexts("names", 8, "n");
    FillLongs("ids", {1, 2, 3, 4, 5, 6, 7, 8});
    FillTexts("notes", 8, "x");
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    grid->AppendBoundColumn(Text("ids"), Text("Id"));
    grid->AppendBoundColumn(Text("notes"), Text("Note"));
    // Gives the Tab and entry tests a column between two others that has to be skipped.
    grid->SetColumnEnterable(2, false);
    grid->BindListBoxVariable(Text("chosen"));
    // Comes after the binding, since the row count is taken from the arrays, here 8.
    grid->SyncRowCount();
  }
  struct Press {
    int32_t row;
    bool shift = false, ctrl = false, alt = false, right = false;
    int16_t clicks = 1;
  };
  // Calls the cell handler directly. The row and column come from the arguments and the point is
  // always (4, 4), so nothing needs to be drawn or in view.
  void Click(int32_t column, const Press& press) {
    // The modifiers go in as right, ctrl, alt, shift, which is not the order of the fields in
    // Press.
    VClic clic(4, 4, VSystem::GetTicks(), false, press.right, press.ctrl, press.alt, press.shift, press.clicks, 0);
    grid->CellClicked(grid->GetCellsPane(), column, press.row, clic);
  }
  void HeaderClick(int32_t column) {
    // Away from the header's edges, where a press resizes.
    const int32_t x = grid->GetColumnLeft(column, true) + 20;
    VClic clic(x, 5, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
    // The column is passed along, but the point matters here too, as a press near the header's
    // edge would begin a resize.
    grid->ColumnHeaderClicked(grid->GetColumnHeaderPane(), column, clic);
  }
  void Press(int16_t type, bool shift = false) {
    // Codes below 128, such as Tab and Return, go in as the character as well; the arrows and
    // Escape lie above and carry no character.
    VKeySwitch key(type < 128 ? char16_t(type) : char16_t(0), type, false, false, shift);
    grid->HandleKey(key);
  }
  // Sends one key per character, so the owner's key handling runs for every letter.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      VKeySwitch key(char16_t(*p), 0, false, false, false);
      grid->HandleKey(key);
    }
  }
  // Reads the selection from the Boolean array and not from the grid, listing the selected row
  // numbers. "none" means the variable does not exist, which is different from an array with no
  // row selected.
  std::string Selected() {
    std::string out;
    LangValue* flags = engine.Find("chosen");
    if (!flags) return "none";
    for (int32_t i = 1; i <= flags->array.count; ++i)
      if (GetBooleanElement(*flags, i)) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
  }
  // Reads a column's array element as text, whether it holds texts or numbers. Row 0 can be asked
  // for too and gives the element before the first row.
  std::string Element(int32_t column, int32_t row) {
    VStr<255> text;
    grid->GetColumn(column)->GetData()->GetElementText(row, VGridFormat(), text);
    return Std(text);
  }
  // Answers "column,row" of the cell being entered, and "0,0" when there is none.
  std::string EditCell() {
    int32_t column = 0, row = 0;
    grid->GetEditCell(&column, &row);
    return std::to_string(column) + "," + std::to_string(row);
  }

  GridTestEngine engine;
  RecordingOwner owner;
  VWindow* window = nullptr;
  VFormGridView* grid = nullptr;
};

enum : int16_t { kTab = 9, kReturn = 13, kUp = 144, kDown = 145, kEscape = 153 };

// Mixes variables that exist with some that do not: preparing must create the undefined ones with
// a type that fits their use and leave the defined ones as they are.
TEST_F(VFormGridViewTest, PreparingTheListBoxMakesTheUndefinedVariablesOfItsColumns) {
  FillTexts("names", 3, "n");
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->AppendBoundColumn(Text("absent"), Text("Absent"));
  VGridColumn* first = grid->GetColumn(1);
  first->GetHeader().SetVariableName(Text("sortMark"), VGridVarData::kScopeNone);
  first->SetPictureSource(VGridColumn::kPictureVariable);
  first->GetHeader().SetPictureReference(Text("headerPicture"));
  grid->GetColumn(2)->GetHeader().SetVariableName(Text("kept"), VGridVarData::kScopeNone);
  // A real is not the type a new header variable would get, so the test can tell keeping it from
  // making it anew.
  engine.Array("kept", kLangReal, 0).real = 2;
  // Makes sure the variable is still undefined here; otherwise the checks below would prove
  // nothing about PrepareListBox.
  ASSERT_EQ(engine.Find("sortMark"), nullptr);
  grid->PrepareListBox();
  const LangValue* mark = engine.Find("sortMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->tag, kLangLong);
  // The plus sign makes a copy of the value, so the macro does not bind a reference to the field
  // inside the record.
  EXPECT_EQ(+mark->longValue, 0);
  const LangValue* picture = engine.Find("headerPicture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->tag, kLangPicture) << "an empty picture";
  const LangValue* absent = engine.Find("absent");
  ASSERT_NE(absent, nullptr) << "the column's array is made";
  EXPECT_TRUE(IsLangArrayType(absent->tag));
  EXPECT_EQ(+engine.Find("names")->array.count, 3) << "a defined array keeps its elements";
  EXPECT_EQ(engine.Find("kept")->tag, kLangReal) << "a defined header variable keeps its type";
  EXPECT_EQ(+engine.Find("kept")->real, 2);
}

// A row array of the wrong type is replaced and not converted, so it comes back with no elements,
// while one that already has the right type keeps its three.
TEST_F(VFormGridViewTest, PreparingTheListBoxGivesItsRowVariablesTheirTypes) {
  FillTexts("names", 3, "n");
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  FillTexts("chosen", 3, "c");        // not Booleans
  FillTexts("styles", 3, "s");        // not long integers
  FillLongs("backs", {1, 2, 3});      // already right
  grid->BindListBoxVariable(Text("chosen"));
  grid->BindRowArray(VGridView::kRowStyle, Text("styles"));
  grid->BindRowArray(VGridView::kRowBackColor, Text("backs"));
  grid->BindRowArray(VGridView::kRowFontColor, Text("colors"));  // undefined
  grid->PrepareListBox();
  struct Case {
    const char* name;
    uint8_t tag;
    int32_t count;
  } cases[] = {{"chosen", kLangBooleanArray, 0}, {"styles", kLangLongArray, 0}, {"backs", kLangLongArray, 3},
               {"colors", kLangLongArray, 0}};
  for (const Case& c : cases) {
    const LangValue* value = engine.Find(c.name);
    ASSERT_NE(value, nullptr) << c.name;
    EXPECT_EQ(value->tag, c.tag) << c.name;
    EXPECT_EQ(+value->array.count, c.count) << c.name;
  }
  // Reads the kept array through the grid as well, to show that the binding still holds after
  // preparing.
  EXPECT_EQ(grid->GetRowBackColor(2), 2) << "a right array keeps its elements";
}

// The steps build on one another, so their order matters: each expected selection follows from the
// one before. In the log, 31:0 appears where a click changed the selection and was not a double
// click.
TEST_F(VFormGridViewTest, ClicksChangeTheSelectionArrayAndReportTheirEvents) {
  ThreeColumns();
  struct Step {
    const char* what;
    // The fixture also has a function named Press, which hides the type, so the type has to be
    // named with struct.
    struct Press press;
    const char* selected;
    const char* events;
  } steps[] = {
      {"a plain click", {.row = 2}, "2", "4:1 31:0"},
      {"the same row again", {.row = 2}, "2", "4:1"},
      {"shift from the anchor", {.row = 4, .shift = true}, "2 3 4", "4:1 31:0"},
      {"ctrl on a selected row removes it", {.row = 3, .ctrl = true}, "2 4", "4:1 31:0"},
      {"ctrl on another adds it", {.row = 6, .ctrl = true}, "2 4 6", "4:1 31:0"},
      {"a double click adds quietly", {.row = 7, .clicks = 2}, "2 4 6 7", "13:1"},
      {"a right click keeps a selected row", {.row = 4, .right = true}, "2 4 6 7", "4:1"},
      {"a right click on another selects it", {.row = 1, .right = true}, "1", "4:1 31:0"},
      {"below the last row", {.row = 99}, "", "4:1 31:0"},
      {"below again", {.row = 99}, "", "4:1"},
  };
  // From row 2 as the anchor, a shift click on 4 gives 2 3 4; ctrl then takes out 3 and adds 6.
  // The double click on 7 joins the rest without 31:0, and a right click clears the others only
  // when its row was not selected.
  for (const Step& step : steps) {
    Click(1, step.press);
    EXPECT_EQ(Selected(), step.selected) << step.what;
    EXPECT_EQ(owner.Take(), step.events) << step.what;
  }
  // A click below the last row also drops the anchor, so a later shift click has no old row to
  // start from.
  EXPECT_EQ(grid->GetAnchorRow(), 0);
}

TEST_F(VFormGridViewTest, OnlyTheFormsListBoxDrawsItsRowsByTheRowArrays) {
  ThreeColumns();
  // Two kinds of value matter: 0xFF0000 is a colour to draw with, while -255 reads as no value at
  // all.
  FillLongs("backs", {0xFF0000, -255, 0x00FF00, 0, 0, 0, 0, 0});
  grid->BindRowArray(VGridView::kRowBackColor, Text("backs"));
  EXPECT_EQ(grid->GetRowArrayValue(VGridView::kRowBackColor, 1), 0xFF0000);
  // An element of -255 gives the same answer as an array that is not bound, so callers need to
  // test for one value only.
  EXPECT_EQ(grid->GetRowArrayValue(VGridView::kRowBackColor, 2), VGridView::kNoRowValue);
  EXPECT_EQ(grid->GetRowArrayValue(VGridView::kRowStyle, 1), VGridView::kNoRowValue) << "not bound";
  // Each row array by its own reader: the bound one gives its elements, the others none.
  FillLongs("styles", {1, 2, 4, 0, 0, 0, 0, 0});
  grid->BindRowArray(VGridView::kRowStyle, Text("styles"));
  // Style and back colour are both bound now; row 3 answers 4 from one array and 0x00FF00 from the
  // other, so the readers do not mix them up.
  EXPECT_EQ(grid->GetRowStyle(3), 4);
  EXPECT_EQ(grid->GetRowBackColor(3), 0x00FF00);
  EXPECT_EQ(grid->GetRowFontColor(3), VGridView::kNoRowValue) << "not bound";
  grid->BindRowArray(VGridView::kRowStyle, Text(""));
  EXPECT_EQ(grid->GetRowStyle(3), VGridView::kNoRowValue) << "unbound again";
  // A plain grid bound to the same array keeps it for sorting but draws without it.
  const VRect place(0, 0, 100, 100);
  // Made without a form object, as a grid of the base class, over the same engine variables.
  auto* plain = new VGridView(window, &place);
  plain->AppendBoundColumn(Text("names"), Text("Name"));
  plain->BindRowArray(VGridView::kRowBackColor, Text("backs"));
  plain->SyncRowCount();
  // Element 1 is a valid colour, as the form's grid showed above, so the answer depends on the
  // kind of grid and not on the array.
  EXPECT_EQ(plain->GetRowArrayValue(VGridView::kRowBackColor, 1), VGridView::kNoRowValue);
}

// In mode 1 a shift click selects its row alone instead of a range, and a ctrl click on the
// selected row takes the selection away.
TEST_F(VFormGridViewTest, SingleSelectionKeepsOneRow) {
  ThreeColumns();
  grid->SetSelectionMode(1);
  Click(1, {.row = 2});
  Click(1, {.row = 5, .shift = true});
  EXPECT_EQ(Selected(), "5");
  Click(1, {.row = 5, .ctrl = true});
  EXPECT_EQ(Selected(), "");
  owner.Take();
  Click(1, {.row = 3});
  owner.Take();
  // Nothing is selected or reported in this mode; in mode 3 the same call answers 0, selects all
  // eight rows and raises a single event.
  EXPECT_EQ(grid->EditSelectAll(), 1) << "select all in single selection answers the mode";
  EXPECT_EQ(Selected(), "3");
  EXPECT_EQ(owner.Take(), "");
  grid->SetSelectionMode(3);
  EXPECT_EQ(grid->EditSelectAll(), 0);
  EXPECT_EQ(Selected(), "1 2 3 4 5 6 7 8");
  EXPECT_EQ(owner.Take(), "31:0");
}

// Tracks a fixed anchor and a moving end: with shift the range runs between the two, and without
// shift the step starts from the moving end.
TEST_F(VFormGridViewTest, ShiftArrowsExtendThenShrinkFromWhereTheyStarted) {
  ThreeColumns();
  Click(1, {.row = 4});
  owner.Take();
  struct Step {
    int16_t key;
    bool shift;
    const char* selected;
  } steps[] = {{kDown, true, "4 5"}, {kDown, true, "4 5 6"}, {kUp, true, "4 5"},
               {kDown, false, "6"},  {kUp, false, "5"},      {kUp, true, "4 5"}};
  // From row 4 the range grows to 6 and shrinks to 4 5. Plain down then leaves 5, the moving end,
  // for 6; plain up gives 5, and shift with up makes 4 5 from the other side.
  for (const Step& step : steps) {
    Press(step.key, step.shift);
    EXPECT_EQ(Selected(), step.selected) << "key " << step.key << (step.shift ? " with shift" : "");
  }
  // Six keys, six changes: a key reports the selection once, however many rows it alters.
  EXPECT_EQ(owner.Take(), "31:0 31:0 31:0 31:0 31:0 31:0");
  // The last key went to row 4, and that is the element the array is left at.
  EXPECT_EQ(grid->GetSelectionData()->GetCurrentElement(), 4) << "the arrays follow the anchor";
  // Without any selected row, up selects the last row and down the first.
  Click(1, {.row = 99});
  Press(kUp);
  EXPECT_EQ(Selected(), "8");
  Click(1, {.row = 99});
  Press(kDown);
  EXPECT_EQ(Selected(), "1");
}

// The form reports the drop as the row to insert before, counted while the dragged row is still in
// place.
TEST_F(VFormGridViewTest, ADraggedRowMovesInEveryArray) {
  ThreeColumns();
  owner.drop = 7;  // just under row 6
  Click(1, {.row = 3});
  // The log has no 4:1: a press that turns into a drag is not reported as a click.
  EXPECT_EQ(owner.Take(), "34:0 31:0");
  // Dropping row 3 before row 7 puts it at 6, because the rows after it close up once it is taken
  // out. All three columns must move alike.
  EXPECT_EQ(Element(1, 6), "n3");
  EXPECT_EQ(Element(2, 6), "3");
  EXPECT_EQ(Element(3, 6), "x3");
  EXPECT_EQ(Element(1, 3), "n4");
  // The selection follows the row to its new place.
  EXPECT_EQ(Selected(), "6");
  int32_t from = 0, to = 0;
  grid->GetMovedRows(&from, &to);
  // The target is the final row, 6, and not the 7 the form handed over.
  EXPECT_EQ(from, 3);
  EXPECT_EQ(to, 6);
  // A drop just under the row itself moves nothing.
  owner.drop = 7;
  Click(1, {.row = 6});
  // Before row 7 is where row 6 already stands, so the press counts as a plain click; the row was
  // selected, so no change of selection is reported.
  EXPECT_EQ(owner.Take(), "4:1");
  EXPECT_EQ(Element(1, 6), "n3");
}

// The header event comes first and its answer decides; only when the handler agrees do the rows
// get sorted and a second event follow.
TEST_F(VFormGridViewTest, HeaderClicksSortUnlessTheHandlerRefuses) {
  FillLongs("keys", {3, 1, 2});
  FillTexts("names", 3, "n");
  grid->AppendBoundColumn(Text("keys"), Text("Key"));
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->BindListBoxVariable(Text("chosen"));
  grid->SyncRowCount();
  owner.headerAnswer = 1;
  HeaderClick(1);
  EXPECT_EQ(owner.Take(), "42:1");
  EXPECT_EQ(Element(1, 1), "3") << "a handler that answers non-zero keeps the order";
  // A refused sort must not leave the header marked as the sorted one either.
  EXPECT_EQ(grid->CountSelectedHeaders(), 0);
  owner.headerAnswer = 0;
  HeaderClick(1);
  EXPECT_EQ(owner.Take(), "42:1 30:1");
  // The keys 3, 1, 2 become 1, 2, 3.
  EXPECT_EQ(Element(1, 1) + Element(1, 2) + Element(1, 3), "123");
  // The names follow their keys: key 1 stood beside n2, key 2 beside n3 and key 3 beside n1.
  EXPECT_EQ(Element(2, 1) + Element(2, 2) + Element(2, 3), "n2n3n1");
  // A second click on the same header turns the order round.
  HeaderClick(1);
  EXPECT_EQ(Element(1, 1) + Element(1, 2) + Element(1, 3), "321");
  grid->SetSortable(false);
  owner.Take();
  HeaderClick(2);
  // With sorting off the click is still reported to the form, but nothing comes after it.
  EXPECT_EQ(owner.Take(), "42:2");
}

// Entry by click is put off until it is certain that no double click is under way: the second
// click only sets a flag, and Idle opens the cell once the time has passed.
TEST_F(VFormGridViewTest, ASecondClickOnASelectedRowEntersAfterTheDoubleClickInterval) {
  ThreeColumns();
  Click(1, {.row = 2});
  owner.Take();
  Click(1, {.row = 2});
  EXPECT_TRUE(grid->GetPendingFlags() & VFormGridView::kPendingDelayedEntry);
  grid->Idle(false);
  EXPECT_EQ(grid->GetCellEditor(), nullptr) << "not before the interval";
  // The double-click time counts sixtieths of a second and the clock takes nanoseconds.
  // Multiplying before dividing keeps the fraction, so 2 ticks become 33333333 ns; the 2 extra
  // ticks put the time clearly past the limit.
  HostClockAdvance(uint64_t(VSystem::GetDoubleClickTime() + 2) * 1000000000ull / 60);
  grid->Idle(false);
  ASSERT_NE(grid->GetCellEditor(), nullptr);
  EXPECT_EQ(EditCell(), "1,2");
  EXPECT_EQ(owner.Take(), "4:1 41:1 15:1");
  // A click on an unselected row arms nothing.
  Click(1, {.row = 5});
  // The click finds a cell still entered, so 14:1, which also ends the log of a finished entry
  // elsewhere, comes before the click's own event.
  EXPECT_EQ(owner.Take(), "14:1 4:1 31:0");
  EXPECT_FALSE(grid->GetPendingFlags() & VFormGridView::kPendingDelayedEntry);
}

// Goes through the whole life of an entry: stored by Return, left unchanged, moved by Tab, dropped
// by Escape, and with its keys refused by the form.
TEST_F(VFormGridViewTest, EntryStoresThroughReturnAndTabWalksTheEnterableCells) {
  ThreeColumns();
  ASSERT_TRUE(grid->BeginCellEntryWithEvent(1, 5));
  // The typed text replaces what was there: the result is "new" and not "n5new".
  Type("new");
  Press(kReturn);
  EXPECT_EQ(Element(1, 5), "new");
  EXPECT_EQ(Element(1, 0), "n5") << "element 0 keeps the value the row had";
  // Entering a cell selects its row as well.
  EXPECT_EQ(Selected(), "5");
  std::string events = owner.Take();
  EXPECT_EQ(events.substr(0, 4), "15:1");
  // These three come together as one run for a key; the whole log is not compared, since every
  // typed letter adds its own events.
  EXPECT_NE(events.find("17:1 28:1 45:1"), std::string::npos) << events;
  // The last nine characters are exactly the two closing events: the change is reported before the
  // end of the entry.
  EXPECT_EQ(events.substr(events.size() - 9), "20:1 14:1");

  // The same text stores nothing: no 20, but 14.
  grid->BeginCellEntryWithEvent(3, 8);
  Press(kReturn);
  EXPECT_EQ(owner.Take(), "15:3 17:3 14:3");
  // Tab skips the column that takes no entry and wraps from the last row to the first.
  grid->BeginCellEntryWithEvent(1, 8);
  // From (1, 8) Tab passes over column 2 to (3, 8), then wraps to (1, 1); with shift it wraps back
  // to (3, 8).
  Press(kTab);
  EXPECT_EQ(EditCell(), "3,8");
  Press(kTab);
  EXPECT_EQ(EditCell(), "1,1");
  Press(kTab, true);
  EXPECT_EQ(EditCell(), "3,8");
  Press(kEscape);
  EXPECT_EQ(EditCell(), "0,0");
  // A handler that clears the keystroke slot drops the key.
  owner.Take();
  owner.dropKeys = true;
  grid->BeginCellEntryWithEvent(1, 2);
  Type("zz");
  Press(kReturn);
  // Both letters were cleared from the slot before the grid used them, so the row keeps its text.
  EXPECT_EQ(Element(1, 2), "n2");
}

// The grid only passes the question on: the row and the inside flag come straight from the owner's
// TrackRowDrag.
TEST_F(VFormGridViewTest, ADragStartIsTheFormObjectsToDecide) {
  ThreeColumns();
  int32_t drop = 0;
  bool inside = false;
  owner.drop = 4;
  EXPECT_TRUE(grid->AskDragStart(VClic(), &drop, &inside));
  EXPECT_EQ(drop, 4);
  EXPECT_TRUE(inside);
  owner.drop = 0;
  EXPECT_FALSE(grid->AskDragStart(VClic(), &drop, &inside)) << "the form started no drag";
}

// Follows the column's editing flag as the current cell moves or is closed, because a flag left
// behind would block the next entry in that column.
TEST_F(VFormGridViewTest, AColumnIsBeingEditedExactlyWhileItHoldsTheCurrentCell) {
  ThreeColumns();
  ASSERT_TRUE(grid->BeginCellEntry(1, 5));
  EXPECT_TRUE(grid->GetColumn(1)->IsBeingEdited());
  EXPECT_FALSE(grid->GetColumn(3)->IsBeingEdited());
  // Refused even for another row: the flag belongs to the column, so the entry has to end before
  // the column can be entered again.
  EXPECT_FALSE(grid->BeginCellEntry(1, 6)) << "the column is already being edited";
  Press(kTab);
  EXPECT_EQ(EditCell(), "3,5");
  EXPECT_FALSE(grid->GetColumn(1)->IsBeingEdited()) << "the flag left with the current cell";
  EXPECT_TRUE(grid->GetColumn(3)->IsBeingEdited());
  grid->SetColumnEnterable(1, false);
  EXPECT_EQ(EditCell(), "3,5") << "another column's flag leaves the entry under way";
  // Column 0 stands for all columns, so this one reaches column 3 and closes its entry.
  grid->SetColumnEnterable(0, false);
  EXPECT_EQ(EditCell(), "0,0");
  EXPECT_FALSE(grid->GetColumn(3)->IsBeingEdited());
  EXPECT_FALSE(grid->GetColumn(3)->IsEnterable());
}

// Tests the search by itself, without an entry open. Forward from the last column goes to the next
// row and backward from the first column to the row before; both wrap at the ends of the eight
// rows.
TEST_F(VFormGridViewTest, TheNextTabCellSkipsAndWraps) {
  ThreeColumns();
  struct Case {
    int32_t column, row;
    bool backward;
    int32_t outColumn, outRow;
  } cases[] = {{1, 1, false, 3, 1}, {3, 1, false, 1, 2}, {3, 8, false, 1, 1},
               {1, 1, true, 3, 8},  {3, 4, true, 1, 4},  {1, 4, true, 3, 3}};
  for (const Case& c : cases) {
    int32_t column = 0, row = 0;
    EXPECT_TRUE(grid->FindNextTabCell(c.column, c.row, &column, &row, c.backward, c.backward));
    EXPECT_EQ(column, c.outColumn) << c.column << "," << c.row;
    EXPECT_EQ(row, c.outRow) << c.column << "," << c.row;
  }
  int32_t column = 0, row = 0;
  // There is no column 4, so the search fails and says so with -1 as the column.
  EXPECT_FALSE(grid->FindNextTabCell(4, 1, &column, &row, false, false));
  EXPECT_EQ(column, -1);
}

TEST_F(VFormGridViewTest, SelectedRowsTakeTheInactiveColourWithoutTheFocus) {
  VPainter* painter = grid->GetPainter();
  ASSERT_NE(painter, nullptr);
  // A COLORREF keeps red in its lowest byte, while the grid's colours have it in the highest of
  // the three, so red and blue change places: 0x563412 becomes 0x123456.
  const auto rgb = [](COLORREF c) { return int32_t(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
  const int32_t active = rgb(painter->GetLookColor(30)), inactive = rgb(painter->GetLookColor(60));
  const int32_t selectedText = rgb(painter->GetLookColor(28));
  struct Case {
    bool focused, selected;
    int32_t color, back, text;
  } cases[] = {
      {true, true, 0x123456, active, selectedText},
      {false, true, 0x123456, inactive, 0x123456},
      {false, false, 0x123456, 0x123456, 0x123456},
      {true, false, -1, 0xFFFFFF, 0},
  };
  for (const Case& c : cases) {
    // The grid asks the owner for the focus when it picks a colour, so changing this field is
    // enough; nothing has to be redrawn.
    owner.focused = c.focused;
    // The background depends on both flags: a selected row takes one of two highlight colours by
    // focus, and an unselected one its own colour, with white standing in for -1.
    EXPECT_EQ(grid->GetCellBackColor(*painter, c.selected, c.color), c.back) << c.focused << c.selected;
    // The text changes colour only for a selected row with the focus. Without the focus the row
    // keeps its own text colour on the inactive background, and -1 means black.
    EXPECT_EQ(grid->GetCellTextColor(*painter, c.selected, c.color), c.text) << c.focused << c.selected;
  }
}

TEST_F(VFormGridViewTest, ColumnPropertiesAnswerForMissingColumns) {
  ThreeColumns();
  int32_t even = 0, odd = 0;
  grid->GetColumnColors(99, &even, &odd);
  // Column 99 does not exist; the answer is plain white for both kinds of row, and the call is no
  // error.
  EXPECT_EQ(even, 0xFFFFFF);
  EXPECT_EQ(odd, 0xFFFFFF);
  VGridColor colors;
  colors.SetColors(0x112233, 0x445566);
  // Column 0 means all columns, and kOdd limits the change to odd rows: column 2 gets 0x445566
  // there and keeps white for the even ones.
  grid->SetColumnColors(0, colors, VGridColor::kOdd);
  grid->GetColumnColors(2, &even, &odd);
  EXPECT_EQ(even, 0xFFFFFF);
  EXPECT_EQ(odd, 0x445566);

  grid->SetColumnWidthOf(2, 70);
  grid->SetFormColumnVisible(2, false);
  EXPECT_EQ(grid->GetColumnWidthOf(2), 0) << "a hidden column answers 0";
  EXPECT_FALSE(grid->IsFormColumnVisible(2));
  grid->SetFormColumnVisible(2, true);
  EXPECT_EQ(grid->GetColumnWidthOf(2), 70) << "and keeps its width";
  // The widened last column returns to the width it was given.
  grid->SetColumnWidthOf(3, 50);
  // The last column is stretched over the space left in the grid, so it answers more than the 50
  // it was given.
  EXPECT_GT(grid->GetColumnWidthOf(3), 50);
  // 300 + 70 + 50 is 420, more than the grid's 400, so no space is left to stretch into and the
  // given width comes back.
  grid->SetColumnWidthOf(1, 300);
  EXPECT_EQ(grid->GetColumnWidthOf(3), 50);

  VGridFont font, defaults;
  GetDefaultHeaderFont(defaults);
  grid->GetHeaderFont(42, font);
  EXPECT_TRUE(font == defaults);
  grid->SetColumnName(3, Text("Notes_Column"));
  // Names are compared without regard to upper and lower case.
  EXPECT_EQ(grid->FindColumnByName(Text("notes_column")), 3);
  EXPECT_EQ(grid->FindColumnByName(Text("nothing")), 0);
  EXPECT_EQ(grid->FindColumnByVariable(Text("ids")), 2);
  EXPECT_EQ(grid->FindColumnByVariable(Text("<>ids")), 0) << "another scope";
  VStr<255> text = Text("kept");
  grid->GetColumnName(99, text);
  // The text passed in stays as it was for a column that does not exist, whereas the entry filter
  // below overwrites it.
  EXPECT_EQ(Std(text), "kept");
  grid->GetColumnEntryFilter(99, text);
  EXPECT_EQ(Std(text), "");
  EXPECT_EQ(grid->GetColumnMethodId(99), 0);
  grid->SetColumnMethodId(1, 7);
  EXPECT_EQ(grid->GetColumnMethodId(1), 7);
  Click(1, {.row = 1});
  EXPECT_EQ(owner.Take(), "4:1 31:0");
}


// Sends real mouse input through the window, because whether a press is a click or a drag is
// settled by how far the mouse moves afterwards.
TEST_F(VFormGridViewTest, DraggingAHeaderThroughTheWindowMovesTheColumn) {
  ThreeColumns();
  // Columns of 80 put the borders at 80 and 160, which the drag points below rely on.
  for (int32_t c = 1; c <= 3; ++c) grid->SetColumnWidthOf(c, 80);
  grid->ColumnsChanged(kRedrawNow);
  grid->Invalidate(kRedrawNow);
  // The grid has to be laid out and drawn before the mouse goes down on it.
  Deliver();
  VCellScrolledView* header = grid->GetColumnHeaderPane();
  int32_t sx = 0, sy = 0;
  header->GetScreenPosition(&sx, &sy);
  const auto at = [&](int32_t x) { return DisplayPoint{.v = int16_t(sy + 5), .h = int16_t(sx + x)}; };
  const auto drag = [&](int32_t from, std::deque<DisplayPoint> path) {
    PressAndDragThrough(&task, at(from), std::move(path));
  };
  const auto titles = [&] {
    std::string out;
    for (int32_t c = 1; c <= grid->GetColumnCount(); ++c) out += Std(grid->GetColumn(c)->GetTitle()) + " ";
    return out;
  };
  owner.Take();
  // Column 1 into the right half of column 3 (the last, widened to the pane's edge): it goes last.
  drag(30, {at(60), at(120), at(200), at(380)});
  // Column 3 reaches from 160 to about the grid's edge at 400, so 380 lies in its right half and
  // the drop goes behind it.
  EXPECT_EQ(titles(), "Id Note Name ");
  EXPECT_EQ(owner.Take(), "32:3") << "the move is reported, no sort";
  int32_t from = 0, to = 0;
  grid->GetMovedColumns(&from, &to);
  // From and to are both final column numbers: Name was 1 and is now 3.
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 3);
  EXPECT_EQ(Element(3, 2), "n2") << "the column keeps its array";
  EXPECT_EQ(grid->GetColumnWidthOf(1), 80) << "a column moved along keeps its width";
  // A move of 4 pixels and back is a click: it sorts.
  drag(30, {at(34), at(30)});
  EXPECT_EQ(titles(), "Id Note Name ");
  // The same two events as for a header click sent directly, so a tiny movement does not cost the
  // user the sort.
  EXPECT_EQ(owner.Take(), "42:1 30:1");
  // Locked columns are neither dragged nor dropped on.
  grid->SetLockedColumns(1);
  drag(30, {at(120), at(200), at(380)});
  EXPECT_EQ(titles(), "Id Note Name ") << "column 1 is locked";
  // The failed drag may have left events behind; they are no part of the checks that follow.
  owner.Take();
  // The press at 200 takes column 3, Name; the path ends at 10, over the locked column 1, and the
  // move is refused.
  drag(200, {at(120), at(10)});
  EXPECT_EQ(titles(), "Id Note Name ") << "nothing lands before the locked column";
  drag(200, {at(120), at(90)});
  // At 90 the pointer is in the left half of column 2, which begins at 80, so Name is put before
  // Note and right behind the locked column.
  EXPECT_EQ(titles(), "Id Name Note ");
}

TEST_F(VFormGridViewTest, WithoutADragOfTheFormsOwnARowIsDraggedWithinTheListBox) {
  ThreeColumns();
  // The owner now answers that it started no drag, and the grid tracks the row itself.
  owner.drop = 0;
  grid->Invalidate(kRedrawNow);
  Deliver();
  VCellScrolledView* cells = grid->GetCellsPane();
  int32_t sx = 0, sy = 0;
  cells->GetScreenPosition(&sx, &sy);
  // Gives a screen point the stated number of pixels below the top of a row, so the tests can aim
  // at its upper or lower half.
  const auto inRow = [&](int32_t row, int32_t below) {
    return DisplayPoint{.v = int16_t(sy + grid->GetRowTop(row, true) + below), .h = int16_t(sx + 30)};
  };
  const int32_t height = grid->GetRowHeight(1, true);
  const auto drag = [&](DisplayPoint from, std::deque<DisplayPoint> path) {
    PressAndDragThrough(&task, from, std::move(path));
  };
  // All eight names run together, so that one comparison shows the complete order.
  const auto names = [&] {
    std::string out;
    for (int32_t r = 1; r <= 8; ++r) out += Element(1, r);
    return out;
  };
  owner.Take();
  // Row 2 into the lower half of row 5: it lands after 5.
  drag(inRow(2, 3), {inRow(3, 3), inRow(4, 3), inRow(5, height - 3)});
  // Taking n2 out moves the rows behind it up, so landing after old row 5 makes it the new row 5.
  EXPECT_EQ(names(), "n1n3n4n5n2n6n7n8");
  EXPECT_EQ(Selected(), "5") << "the moved row is selected";
  EXPECT_NE(owner.Take().find("34:"), std::string::npos) << "the move is reported";
  // Into the lower half of the last row: after it.
  drag(inRow(1, 3), {inRow(4, 3), inRow(8, height - 2)});
  // The lower half of the last row is the way to the very end; below it there is no row to drop
  // on.
  EXPECT_EQ(names(), "n3n4n5n2n6n7n8n1");
  // Below the rows, or rows that do not move: nothing moves.
  drag(inRow(3, 3), {inRow(6, 3), inRow(8, height + 40)});
  EXPECT_EQ(names(), "n3n4n5n2n6n7n8n1");
  grid->SetMovableRows(false);
  // The same kind of path that moved a row before has no effect once rows are not movable.
  drag(inRow(3, 3), {inRow(5, 3), inRow(6, 3)});
  EXPECT_EQ(names(), "n3n4n5n2n6n7n8n1");
}

// Goes from the arrow's place and shape to the list itself: an item taken is stored and reported,
// while the same item, Esc or a press outside changes nothing.
TEST_F(VFormGridViewTest, ACellsDropDownOffersTheColumnsItemsAndStoresTheChoice) {
  ThreeColumns();
  const std::vector<std::string> values{"alpha", "beta", "gamma"};
  grid->SetColumnRequiredValues(1, &values);
  VRect arrow;
  grid->GetDropDownRect(1, 2, arrow);
  // A rectangle of no width is how the grid says that the cell has no arrow; having choices is not
  // enough.
  EXPECT_EQ(arrow.GetWidth(), 0) << "no arrow until the popup is on";
  grid->SetColumnChoiceListPopup(1, true);
  grid->GetDropDownRect(1, 2, arrow);
  ASSERT_EQ(arrow.GetWidth(), 7);
  // The arrow sits 2 pixels in from the right and bottom edges of its cell.
  EXPECT_EQ(arrow.GetRight(), grid->GetColumnRight(1, true) - 2);
  EXPECT_EQ(arrow.GetBottom(), grid->GetRowTop(2, true) + grid->GetRowHeight(2, true) - 2);
  grid->GetDropDownRect(2, 2, arrow);
  EXPECT_EQ(arrow.GetWidth(), 0) << "another column";
  grid->Invalidate(kRedrawNow);
  Deliver();
  owner.Take();
  VCellScrolledView* cells = grid->GetCellsPane();
  int32_t sx = 0, sy = 0;
  cells->GetScreenPosition(&sx, &sy);
  // The arrow is drawn in the cell: its top line is wider than its bottom one.
  grid->GetDropDownRect(1, 3, arrow);
  const auto marked = [&](int32_t dy) {
    int n = 0;
    for (int32_t dx = 0; dx < 7; ++dx)
      if ((DisplayGetScreenPixel(int16_t(sx + arrow.GetLeft() + dx), int16_t(sy + arrow.GetTop() + dy)) & 0xFFFFFF) !=
          0xFFFFFFu)
        ++n;
    return n;
  };
  EXPECT_EQ(marked(2), 5);
  EXPECT_EQ(marked(3), 3);
  EXPECT_EQ(marked(4), 1);
  // The press on the arrow opens the items in a list under the cell; each step runs while it waits.
  const auto pressArrow = [&](std::function<void()> step) {
    // Asked for again on each use, as the variable was last set for row 3 to look at the pixels.
    grid->GetDropDownRect(1, 2, arrow);
    // The script must exist before the press, because CellClicked stays in the list's own loop and
    // the steps run from there. The second, empty step gives the list another turn to close.
    ScriptedInput input({std::move(step), [] {}});
    VClic clic(arrow.GetLeft() + 3, arrow.GetTop() + 3, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
    grid->CellClicked(cells, 1, 2, clic);
    EXPECT_EQ(input.Overrun(), 0u) << "the list stayed open";
    // Removes input that the closed list has not used, so it cannot reach the next one.
    DisplayClearInput();
  };
  const int32_t rowHeight = TextListItemHeight();
  const auto clickRow = [&](int32_t row) {
    // Copies its values, since the returned function runs after clickRow has ended and its row
    // parameter is gone.
    return [=] {
      VDropDown* open = VDropDown::GetOpenDropDown();
      ASSERT_NE(open, nullptr);
      int32_t lx = 0, ly = 0;
      open->GetDropWindow()->GetScreenPosition(&lx, &ly);
      // Aims at the middle of an item: for item 3 that is two whole rows and a half below the top
      // of the list.
      const DisplayPoint at{.v = int16_t(ly + (row - 1) * rowHeight + rowHeight / 2), .h = int16_t(lx + 10)};
      EXPECT_GE(at.v, sy + grid->GetRowTop(2, true) + grid->GetRowHeight(2, true)) << "under the cell";
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
    };
  };
  pressArrow(clickRow(3));
  EXPECT_EQ(Element(1, 2), "gamma") << "the third item";
  // One event for the stored value; there is no 4:1, as the press on the arrow is not treated as a
  // click in the cell.
  EXPECT_EQ(owner.Take(), "20:1");
  EXPECT_EQ(Selected(), "") << "a press on the arrow selects nothing";
  pressArrow(clickRow(3));
  EXPECT_EQ(owner.Take(), "") << "the same item again changes nothing";
  pressArrow([] { DisplayInjectKeyDown(0, 0x35); });
  EXPECT_EQ(Element(1, 2), "gamma") << "Esc keeps the value";
  EXPECT_EQ(owner.Take(), "");
  pressArrow([] { DisplayInjectMouseDown({.v = 5, .h = 5}); });
  EXPECT_EQ(Element(1, 2), "gamma") << "a press outside keeps the value";
  // A column that takes no entry offers nothing: no list opens.
  grid->SetColumnEnterable(1, false);
  grid->GetDropDownRect(1, 2, arrow);
  VClic clic(arrow.GetLeft() + 3, arrow.GetTop() + 3, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
  // No script is set up here, because a list that may not open has no steps to wait for.
  grid->CellClicked(cells, 1, 2, clic);
  EXPECT_EQ(Element(1, 2), "gamma");
}

// A column of numbers shown as the texts of its choices: the cell shows the choice of its number, and
// the choice taken from the cell's list stores its number, not its text read as one.
TEST_F(VFormGridViewTest, ANumberShownAsAChoiceStoresTheNumberOfTheChoiceTaken) {
  ThreeColumns();
  // Each text starts with a number other than its place in the list, so the two readings differ:
  // item 3 must store 3, where reading its text would give 30.
  const std::vector<std::string> values{"10 ten", "20 twenty", "30 thirty"};
  // The fixture's column 2 takes no entry, and such a column would not open its list.
  grid->SetColumnEnterable(2, true);
  grid->SetColumnRequiredValues(2, &values);
  grid->SetColumnNumbersAsList(2, true);
  grid->SetColumnChoiceListPopup(2, true);
  VStr<255> shown;
  grid->GetShownCellText(2, 2, shown);
  EXPECT_EQ(Std(shown), "20 twenty") << "number 2 shows the second choice";
  grid->Invalidate(kRedrawNow);
  Deliver();
  owner.Take();
  VCellScrolledView* cells = grid->GetCellsPane();
  const int32_t rowHeight = TextListItemHeight();
  struct Case {
    int32_t item;
    const char* stored;
    const char* events;
  };
  // The value starts as 2 and goes to 1, then 3, stays at 3 without an event, and returns to 1.
  // The cases therefore depend on their order.
  const Case kCases[] = {{1, "1", "20:2"}, {3, "3", "20:2"}, {3, "3", ""}, {1, "1", "20:2"}};
  for (const Case& c : kCases) {
    grid->Invalidate(kRedrawNow);
    Deliver();
    VRect arrow;
    grid->GetDropDownRect(2, 2, arrow);
    ASSERT_GT(arrow.GetWidth(), 0);
    // Captures by reference, which works because the script runs inside CellClicked, while the
    // case and the points are still there.
    ScriptedInput input({[&] {
                           VDropDown* open = VDropDown::GetOpenDropDown();
                           ASSERT_NE(open, nullptr);
                           int32_t lx = 0, ly = 0;
                           open->GetDropWindow()->GetScreenPosition(&lx, &ly);
                           const DisplayPoint at{.v = int16_t(ly + (c.item - 1) * rowHeight + rowHeight / 2),
                                                 .h = int16_t(lx + 10)};
                           DisplayInjectMouseDown(at);
                           DisplayInjectMouseUp(at);
                         },
                         [] {}});
    VClic clic(arrow.GetLeft() + 3, arrow.GetTop() + 3, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
    grid->CellClicked(cells, 2, 2, clic);
    // The list is closed by now; leftover input would otherwise go to the list of the next case.
    DisplayClearInput();
    EXPECT_EQ(Element(2, 2), c.stored) << "item " << c.item;
    EXPECT_EQ(owner.Take(), c.events) << "item " << c.item;
  }
}

// Measures the text's rectangle with and without the arrow, then in a column too narrow for one
// and in a row that does not exist.
TEST_F(VFormGridViewTest, ACellsTextEndsClearOfItsDropDownArrow) {
  ThreeColumns();
  const std::vector<std::string> values{"alpha", "beta"};
  grid->SetColumnRequiredValues(1, &values);
  VRect text, arrow;
  grid->GetCellTextRect(1, 2, text);
  const int32_t left = grid->GetColumnLeft(1, true), width = grid->GetColumnWidth(1, true);
  EXPECT_EQ(text.GetLeft(), left + 3);
  // The text keeps 3 pixels free at either side of the cell.
  EXPECT_EQ(text.GetRight(), left + width - 3) << "without the arrow the text takes the cell";
  EXPECT_EQ(text.GetTop(), grid->GetRowTop(2, true));
  EXPECT_EQ(text.GetHeight(), grid->GetRowHeight(2, true));
  grid->SetColumnChoiceListPopup(1, true);
  grid->GetCellTextRect(1, 2, text);
  grid->GetDropDownRect(1, 2, arrow);
  ASSERT_GT(arrow.GetWidth(), 0);
  EXPECT_EQ(text.GetLeft(), left + 3);
  // The arrow is 7 wide and ends 2 before the cell's edge, so it starts 9 before it and the text
  // ends 12 before it.
  EXPECT_EQ(text.GetRight(), arrow.GetLeft() - 3) << "the text stops short of the arrow";
  EXPECT_EQ(text.GetHeight(), grid->GetRowHeight(2, true)) << "a side control keeps the height";
  // Too narrow for the arrow: none is drawn and the text keeps the cell.
  grid->SetColumnWidth(10, 1, kRedrawNone);
  grid->GetCellTextRect(1, 2, text);
  // In a column 10 wide the margins of 3 leave 4 pixels for the text; room for an arrow as well is
  // not there.
  EXPECT_EQ(text.GetRight(), grid->GetColumnLeft(1, true) + 10 - 3);
  grid->GetCellTextRect(1, 99, text);
  EXPECT_EQ(text.GetWidth(), 0) << "no such row";
}

// The column has one control view for all panes, so it must be placed in the pane that was pressed
// and put back afterwards.
TEST_F(VFormGridViewTest, ACellsDropDownInALowerPaneOpensUnderTheCellOfThatPane) {
  ThreeColumns();
  const std::vector<std::string> values = {"alpha", "beta", "gamma"};
  grid->SetColumnRequiredValues(1, &values);
  grid->SetColumnChoiceListPopup(1, true);
  ASSERT_TRUE(grid->SplitPane(true, 1, 110, false, false));
  // The lower pane would go on where the upper one ends; scrolling it to the top brings row 2 into
  // it.
  grid->ScrollPanes(0, -100000, 1, 2, kRedrawNone);
  VCellScrolledView* lower = VCellView::CellsOf(grid->FindPane(1, 2));
  ASSERT_NE(lower, nullptr);
  grid->Invalidate(kRedrawNow);
  Deliver();
  int32_t sx = 0, sy = 0, ox = 0, oy = 0;
  lower->GetScreenPosition(&sx, &sy);
  lower->GetScrollOrigin(&ox, &oy);
  // Rows are measured in content coordinates, so the pane's own scroll origin is taken off to get
  // the cell's bottom on the screen.
  const int32_t cellBottom = sy + grid->GetRowTop(2, true) + grid->GetRowHeight(2, true) - oy;
  VRect arrow;
  grid->GetDropDownRect(1, 2, arrow);
  // Stays at -1 if the list never opens, and the comparison with the cell's bottom then fails.
  int32_t listTop = -1;
  ScriptedInput input({[&] {
                         VDropDown* open = VDropDown::GetOpenDropDown();
                         ASSERT_NE(open, nullptr);
                         int32_t lx = 0;
                         open->GetDropWindow()->GetScreenPosition(&lx, &listTop);
                         // Closes the list again once its place is noted; otherwise CellClicked
                         // would go on waiting.
                         DisplayInjectKeyDown(0, 0x35);
                       },
                       [] {}});
  VClic clic(arrow.GetLeft() + 3, arrow.GetTop() + 3, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
  // The pane passed here is what ties the press to the lower pane; the arrow's rectangle is the
  // same for both.
  grid->CellClicked(lower, 1, 2, clic);
  DisplayClearInput();
  // Together the two checks allow at most 4 pixels between the cell and its list.
  EXPECT_GE(listTop, cellBottom) << "the list opened above the lower pane's cell";
  EXPECT_LE(listTop, cellBottom + 4) << "the list opened away from the lower pane's cell";
  EXPECT_EQ(grid->GetColumn(1)->GetControlView()->GetParent(), grid->GetCellsPane())
      << "the control went back to the first pane";
}

// The height is that of the items, but no more than seven of them, and no more than the space the
// caller offers.
TEST_F(VFormGridViewTest, ACellsDropDownListIsAtMostSevenRowsHighAndKeepsRoomBelow) {
  ThreeColumns();
  std::vector<std::string> values;
  for (int i = 1; i <= 20; ++i) values.push_back("item " + std::to_string(i));
  grid->SetColumnRequiredValues(1, &values);
  grid->SetColumnChoiceListPopup(1, true);
  // The cast relies on the popup being switched on for the column, which is what makes its control
  // a drop-down view.
  auto* view = static_cast<VGridDropDownView*>(grid->ControlViewOverCell(1, 2));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsDropDown());
  VGridDropDownList* list = view->GetDropDown()->GetList();
  const int32_t h = list->GetItemHeight();
  EXPECT_EQ(h, TextListItemHeight());
  // A space of 0 means no limit is given, so the seven rows decide.
  EXPECT_EQ(list->GetListHeight(0), 7 * h + 2 * kDropFrame) << "20 items show 7, inside the frame";
  // Here the space decides: 50 less 3 is 47, and the frame is not added on top.
  EXPECT_EQ(list->GetListHeight(50), 47) << "the space given less 3, the frame included";
  const std::vector<std::string> seven(values.begin(), values.begin() + 7);
  grid->SetColumnRequiredValues(1, &seven);
  // Asked for again after the values change, as the control is brought up to date when it is
  // fetched for a cell.
  view = static_cast<VGridDropDownView*>(grid->ControlViewOverCell(1, 2));
  EXPECT_EQ(view->GetDropDown()->GetList()->GetListHeight(0), 7 * h + 2 * kDropFrame);
  const std::vector<std::string> three(values.begin(), values.begin() + 3);
  grid->SetColumnRequiredValues(1, &three);
  view = static_cast<VGridDropDownView*>(grid->ControlViewOverCell(1, 2));
  EXPECT_EQ(view->GetDropDown()->GetList()->GetListHeight(0), 3 * h + 2 * kDropFrame) << "the items rebuilt from the new values";
}

// Covers the popup in three states: measured before it opens, looked at from inside while open,
// and gone again afterwards, with the control view kept throughout.
TEST_F(VFormGridViewTest, ACellsDropDownPopupIsBuiltInItsWindowWhileOpenAndTakesNewItemsInPlace) {
  ThreeColumns();
  const std::vector<std::string> values = {"alpha", "beta", "gamma"};
  grid->SetColumnRequiredValues(1, &values);
  grid->SetColumnChoiceListPopup(1, true);
  auto* view = static_cast<VGridDropDownView*>(grid->ControlViewOverCell(1, 2));
  ASSERT_NE(view, nullptr);
  VGridDropDownList* list = view->GetDropDown()->GetList();
  // The row height follows a text size of 10 points, turned into pixels, plus 4.
  EXPECT_EQ(list->GetPopupItemHeight(), 4 + VGridDropDownList::PointsToPixels(10));
  EXPECT_EQ(list->GetPopupItemHeight(), list->GetItemHeight()) << "the popup's rows are its base list's";
  EXPECT_EQ(VGridDropDownList::PointsToPixels(72), VGridDropDownList::PointsToPixels(36) * 2) << "a size in points";
  EXPECT_TRUE(list->HasItems());
  EXPECT_EQ(list->GetPopupWidth(), list->GetWidth());
  int32_t bounds[4] = {0, 0, 0, 0};
  list->GetPopupBounds(bounds);
  // The fourth value is the height available, and -1 says that none has been set.
  EXPECT_EQ(bounds[3], -1) << "no height available yet";
  EXPECT_EQ(list->GetPopupHeight(), 3 * list->GetPopupItemHeight());
  list->SetPopupBounds(0, 0, 0, 20);
  // Three items need more than this, so the 20 available less 3 is used.
  EXPECT_EQ(list->GetPopupHeight(), 17) << "the available height less 3";
  // Puts back the state with no height set; otherwise the list opened below would be held to 17
  // pixels.
  list->SetPopupBounds(-1, -1, -1, -1);

  grid->Invalidate(kRedrawNow);
  Deliver();
  VRect arrow;
  grid->GetDropDownRect(1, 2, arrow);
  int32_t shown = -1;
  VRect placed;
  ScriptedInput input({[&] {
                         ASSERT_EQ(VDropDown::GetOpenDropDown(), list);
                         ASSERT_NE(list->GetPopupList(), nullptr);
                         // The sizes are noted while the window is open and compared later, since
                         // the popup no longer exists when CellClicked returns.
                         shown = list->GetDropWindow()->GetHeight();
                         placed = VRect(0, 0, list->GetListScroller()->GetWidth(),
                                        list->GetListScroller()->GetHeight());
                         DisplayInjectKeyDown(0, 0x35);
                       },
                       [] {}});
  VClic clic(arrow.GetLeft() + 3, arrow.GetTop() + 3, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
  grid->CellClicked(grid->GetCellsPane(), 1, 2, clic);
  DisplayClearInput();
  EXPECT_EQ(shown, 3 * list->GetPopupItemHeight() + 2 * kDropFrame) << "the window holds the three items and its frame";
  EXPECT_EQ(placed.GetHeight(), shown - 2 * kDropFrame) << "the scroller fills the drop window inside its frame";
  EXPECT_EQ(list->GetPopupList(), nullptr) << "the popup went with its window";

  VGridFormat format;
  grid->SetColumnFormat(1, format, 0);
  // The same pointer, not merely an equal drop-down: code holding the view may go on using it
  // after a format change.
  EXPECT_EQ(grid->GetColumn(1)->GetControlView(), view) << "a format change keeps the drop-down";
  view->SetItems({});
  // Taking the items away works on the list in place and leaves it with no height.
  EXPECT_FALSE(list->HasItems());
  EXPECT_EQ(list->GetPopupHeight(), 0);
}

// Header tips: the database's tip text of the header's number, or the string list item its two values
// name, shown over the header once the mouse rests there, in the help-tip window.
class HeaderTips : public VFormGridViewTest {
 protected:
  // Writes a resource file with the tips and makes it the current one, so the grid finds them by
  // number. If an assertion fails here, the framework skips the test body.
  void SetUp() override {
    VFormGridViewTest::SetUp();
    VText path;
    PathTextFromNative(path, temp / "tips");
    file = std::make_unique<VMacResFile>(VFile(path, 0, 0, 0), true);
    ASSERT_TRUE(file->IsOpen());
    const unsigned char tip[] = {13, 'T', 'h', 'e', ' ', 'c', 'l', 'i', 'e', 'n', 't', '\'', 's', ' '};
    // One byte less than the array is stored, so the length byte says 13 but only 12 characters
    // follow. The tip must end with the data: "The client's", without the last space.
    ASSERT_EQ(file->AddResourceData(TbFourCC("HEQ9"), 7, nullptr, tip, sizeof tip - 1), 7);
    const unsigned char damaged[] = {200, 'A', 'B'};  // says 200 characters, holds 2
    ASSERT_EQ(file->AddResourceData(TbFourCC("HEQ9"), 8, nullptr, damaged, sizeof damaged), 8);
    // A string list begins with a two-byte count, here 2, followed by strings that each start with
    // their length; item 2 is "Two".
    const unsigned char list[] = {0, 2, 3, 'O', 'n', 'e', 3, 'T', 'w', 'o'};
    ASSERT_EQ(file->AddResourceData(TbFourCC("STR#"), 3000, nullptr, list, sizeof list), 3000);
    ASSERT_EQ(file->UpdateFile(), 0);
    // Kept so that TearDown can give the next test the resource file that was current before.
    savedResFile = TbCurResFile();
    TbUseResFile(file->GetRefNum());
    ThreeColumns();
  }
  void TearDown() override {
    // The earlier file becomes current again before this one is closed, so no closed file is left
    // as the current one.
    TbUseResFile(savedResFile);
    // Closes the file while the temporary folder still exists; the folder is a member and goes
    // later.
    file.reset();
    VFormGridViewTest::TearDown();
  }
  // The tip's text has its length in the first byte and its characters after it. "(none)" tells a
  // tip that is not shown from one with no text.
  static std::string TipText() {
    const HelpTipState& s = CurrentHelpTipState();
    return s.window ? std::string(reinterpret_cast<const char*>(s.text + 1), s.text[0]) : std::string("(none)");
  }
  // The mouse over a header (global), at rest for longer than the delay, then an idle pass.
  void RestOver(int32_t column) {
    int32_t x = 0, y = 0;
    grid->GetScreenPosition(&x, &y);
    const DisplayPoint at{.v = int16_t(y + 4), .h = int16_t(x + grid->GetColumnLeft(column, true) + 10)};
    DisplayMoveMouse(at);
    // The first pass notices the mouse at its new place; the time at rest counts from there.
    grid->Idle(false);
    // Moves the clock 2 ticks past the delay, turned from sixtieths of a second into nanoseconds,
    // so the second pass finds the time over.
    HostClockAdvance(uint64_t(kHelpTipDelayAfterInput + 2) * 1000000000ull / 60);
    grid->Idle(false);
  }
  TempFolder temp;
  std::unique_ptr<VMacResFile> file;
  int16_t savedResFile = -1;
};

TEST_F(HeaderTips, TheTipOfTheHeaderUnderTheRestingMouseShowsOverIt) {
  grid->SetHeaderTip(1, 7);
  grid->SetHeaderTip(2, 8);
  grid->GetColumn(3)->GetHeader().helpTip = 99;  // no such tip: the list item stands in
  // The two values are the number of the string list and the item within it, used because tip 99
  // is not in the file.
  grid->GetColumn(3)->GetHeader().helpTipData[0] = 3000;
  grid->GetColumn(3)->GetHeader().helpTipData[1] = 2;
  struct Case {
    int32_t column;
    const char* text;
  };
  // The second tip claims 200 characters but holds 2, so "AB" shows that the length is cut to the
  // data. The third comes from the string list.
  const Case kCases[] = {{1, "The client's"}, {2, "AB"}, {3, "Two"}};
  for (const Case& c : kCases) {
    // Takes down the tip of the case before, so its text cannot pass for the new one.
    DisposeHelpTip();
    RestOver(c.column);
    EXPECT_EQ(TipText(), c.text) << "column " << c.column;
  }
  DisposeHelpTip();
  RestOver(1);
  ASSERT_TRUE(HelpTipShown());
  int32_t x = 0, y = 0;
  grid->GetScreenPosition(&x, &y);
  // The area is the header of the column in screen coordinates: from the grid's top down to the
  // header's height.
  EXPECT_EQ(CurrentHelpTipState().area.top, y);
  EXPECT_EQ(CurrentHelpTipState().area.left, x + grid->GetColumnLeft(1, true));
  EXPECT_EQ(CurrentHelpTipState().area.bottom, y + grid->GetColumnHeaderHeight(true));
}

// Goes through the three conditions one at a time: the mouse at rest long enough, over a header,
// and a tip number set for that column.
TEST_F(HeaderTips, NoTipBeforeTheMouseRestsNorOutsideTheHeadersNorWithoutANumber) {
  grid->SetHeaderTip(1, 7);
  int32_t x = 0, y = 0;
  grid->GetScreenPosition(&x, &y);
  DisplayMoveMouse({.v = int16_t(y + 4), .h = int16_t(x + 10)});
  grid->Idle(false);
  // Two passes with the clock standing still: repeated idling alone must not bring up the tip.
  grid->Idle(false);
  EXPECT_FALSE(HelpTipShown()) << "a tip before the delay";
  DisplayMoveMouse({.v = int16_t(y + grid->GetColumnHeaderHeight(true) + 30), .h = int16_t(x + 10)});
  grid->Idle(false);
  // Here the delay has passed, so the place of the mouse is the only reason for there being no
  // tip.
  HostClockAdvance(uint64_t(kHelpTipDelayAfterInput + 2) * 1000000000ull / 60);
  grid->Idle(false);
  EXPECT_FALSE(HelpTipShown()) << "a tip over the cells";
  RestOver(2);
  EXPECT_FALSE(HelpTipShown()) << "a tip for a header without one";
  EXPECT_EQ(grid->GetHeaderTip(1), 7);
  // Column 9 does not exist and answers 0, like a header without a tip.
  EXPECT_EQ(grid->GetHeaderTip(9), 0);
}

// Something dragged over the list box: the row under the point and the mark that shows where it would
// go, drawn by the grid after its cells and moved by drawing again only the rows it leaves and enters;
// near the bottom edge, with the button held, the rows scroll by one.
TEST_F(VFormGridViewTest, TheDropTargetFindsTheRowMarksItAndScrollsNearTheEdge) {
  ThreeColumns();
  grid->Invalidate(kRedrawNow);
  Deliver();
  VCellScrolledView* cells = grid->GetCellsPane();
  int32_t px = 0, py = 0, gx = 0, gy = 0;
  cells->GetScreenPosition(&px, &py);
  grid->GetScreenPosition(&gx, &gy);
  // The grid takes the point in its own coordinates, so the offset from the grid to the cells'
  // pane is added to the row's place in the pane.
  const auto at = [&](int32_t row, int32_t dy) {
    return VPoint(px - gx + 40, py - gy + grid->GetRowTop(row, true) + dy);
  };
  const int32_t h = grid->GetDefaultRowHeight();
  struct Case {
    const char* why;
    int32_t row, dy;
    bool probe;
    uint8_t kind;
    bool found;
    int32_t answer, dropRow;
    // For rows 17 high, the mark before a row would start at 0 and be 7 high, and the one in the
    // lower half would start at 8 and be 8 high.
    int32_t markTop, markHeight;  // from the row's top; height 0: no mark
  } cases[] = {
      {"the upper half of row 2: before it", 2, 3, false, VFormGridView::kDropBefore, true, 2, 2, 0, h / 2 - 1},
      {"the lower half of row 2: before row 3", 2, h - 3, false, VFormGridView::kDropBefore, true, 3, 3, h / 2,
       h - h / 2 - 1},
      {"the lower half of the last row: after every row", 8, h - 3, false, VFormGridView::kDropBefore, true, 9, 9,
       h / 2, h - h / 2 - 1},
      {"onto row 3", 3, 5, false, VFormGridView::kDropOnto, true, 3, 3, 0, h},
      {"a probe marks nothing", 3, 5, true, VFormGridView::kDropBefore, true, 3, -1, 0, 0},
      {"below the rows", 8, h + 10, false, VFormGridView::kDropBefore, false, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t row = 0, column = 0;
    VRect mark;
    EXPECT_EQ(grid->TrackDropTarget(at(c.row, c.dy), c.probe, c.kind, &row, &column, &mark), c.found) << c.why;
    // The answer is the row to insert before, so the lower half of row 8 gives 9, one past the
    // last. When no row is found it is -1.
    EXPECT_EQ(row, c.answer) << c.why;
    // A probe answers the row all the same but records nothing: the drop row stays at -1.
    EXPECT_EQ(grid->GetDropRow(), c.dropRow) << c.why;
    EXPECT_EQ(mark.GetHeight(), c.markHeight) << c.why;
    if (c.markHeight > 0) {
      EXPECT_EQ(mark.GetTop(), py - gy + grid->GetRowTop(c.row, true) + c.markTop) << c.why;
      EXPECT_EQ(column, 1) << c.why;
    }
    // Clears the drop row as well, so the next case does not start with the one before it.
    grid->ClearDropMark();
  }
  // The bar before row 5 is dark blue; moving it to row 6 draws again those two rows only.
  int32_t row = 0, column = 0;
  VRect mark;
  grid->TrackDropTarget(at(5, 2), false, VFormGridView::kDropBefore, &row, &column, &mark);
  EXPECT_EQ(DisplayGetScreenPixel(int16_t(px + 60), int16_t(py + grid->GetRowTop(5, true))) & 0xFFFFFF, 0x000080u);
  grid->TrackDropTarget(at(6, 2), false, VFormGridView::kDropBefore, &row, &column, &mark);
  // Counts the cells of the last drawing pass alone: one row of three columns, where a full redraw
  // would draw all the rows.
  EXPECT_EQ(cells->GetCellsDrawnLastPass(), 3) << "one row of three cells at each end of the move";
  EXPECT_NE(DisplayGetScreenPixel(int16_t(px + 60), int16_t(py + grid->GetRowTop(5, true))) & 0xFFFFFF, 0x000080u);
  EXPECT_EQ(DisplayGetScreenPixel(int16_t(px + 60), int16_t(py + grid->GetRowTop(6, true))) & 0xFFFFFF, 0x000080u);
  grid->ClearDropMark();
  EXPECT_NE(DisplayGetScreenPixel(int16_t(px + 60), int16_t(py + grid->GetRowTop(6, true))) & 0xFFFFFF, 0x000080u);

  // Forty rows are more than the pane can show, which the scrolling part needs.
  FillTexts("names", 40, "n");
  FillLongs("ids", std::vector<int32_t>(40, 1));
  FillTexts("notes", 40, "x");
  grid->SyncRowCount();
  grid->Invalidate(kRedrawNow);
  Deliver();
  // Four pixels above the bottom of the pane, close enough to the edge to make the rows scroll.
  const VPoint nearBottom(px - gx + 40, py - gy + cells->GetHeight() - 4);
  int32_t ox = 0, before = 0, after = 0;
  cells->GetScrollOrigin(&ox, &before);
  grid->TrackDropTarget(nearBottom, false, VFormGridView::kDropBefore, &row, &column, &mark);
  cells->GetScrollOrigin(&ox, &after);
  // The pointer is at the same place in both calls, so the button alone makes the difference.
  EXPECT_EQ(after, before) << "no scrolling with the button up";
  DisplayInjectMouseDown(DisplayGetMouse());
  grid->TrackDropTarget(nearBottom, false, VFormGridView::kDropBefore, &row, &column, &mark);
  cells->GetScrollOrigin(&ox, &after);
  EXPECT_EQ(after, before + h) << "one row down with the button held";
  DisplayInjectMouseUp(DisplayGetMouse());
  // Lets the window deal with the press and release put in above, so they are not left waiting at
  // the end of the test.
  Deliver();
  grid->ClearDropMark();
}

}  // namespace

// The box over a cell takes the row's own style as the row's cells are drawn with it.
TEST_F(VFormGridViewTest, TheCellsTextBoxTakesTheRowsStyle) {
  ThreeColumns();
  // Row 1 has both style bits, row 2 the value that means no style of its own, and row 3 a style
  // with no bits; the last two must look alike in the box.
  FillLongs("styles", {VGridFont::kBoldBit | VGridFont::kItalicBit, -255, 0, 0, 0, 0, 0, 0});
  grid->BindRowArray(VGridView::kRowStyle, Text("styles"));
  struct Case {
    int32_t row;
    int16_t bold, italic;
  } const kCases[] = {{1, 1, 1}, {2, 0, 0}, {3, 0, 0}};
  for (const Case& c : kCases) {
    ASSERT_TRUE(grid->BeginCellEntry(1, c.row));
    VGridTextEditor* editor = grid->GetCellEditor()->GetTextEdit();
    // Starting at -1 makes a getter that writes nothing fail for rows 2 and 3, since any non-zero
    // value counts as set.
    int16_t bold = -1, italic = -1;
    editor->GetBold(&bold, 1);
    editor->GetItalic(&italic, 1);
    EXPECT_EQ(bold != 0, c.bold != 0) << "row " << c.row;
    EXPECT_EQ(italic != 0, c.italic != 0) << "row " << c.row;
    // The entry must end before the next case: a column being edited refuses to begin another
    // entry.
    grid->EndCellEntry(false);
  }
}

// Tab into a cell of a column scrolled out of the pane scrolls it back into view, whole.
TEST_F(VFormGridViewTest, TabToAColumnOutOfViewScrollsItIntoView) {
  ThreeColumns();
  // Three columns of 250 make 750, far wider than the pane, so they cannot all be in view.
  for (int32_t c = 1; c <= 3; ++c) grid->SetColumnWidthOf(c, 250);
  // Switches entry on for all columns, so that Tab stops at column 2 as well.
  grid->SetColumnEnterable(0, true);
  VCellScrolledView* pane = grid->GetCellsPane();
  // A column has to fit into the pane, or it could never be shown whole and the checks below could
  // not pass.
  ASSERT_LT(250, pane->GetWidth());
  auto shownWhole = [&](int32_t column) {
    int32_t x = 0, y = 0;
    pane->GetScrollOrigin(&x, &y);
    const int32_t left = grid->GetColumnLeft(column, true);
    // Both edges are compared in content coordinates with the part of the content now in view.
    return left >= x && left + grid->GetColumnWidth(column, true) <= x + pane->GetWidth();
  };
  ASSERT_TRUE(grid->BeginCellEntryWithEvent(1, 1));
  // Makes sure column 2 starts out of view, so that the first Tab really has to scroll.
  ASSERT_FALSE(shownWhole(2));
  // Tab scrolls right twice, and the return to column 1 then has to scroll all the way back to the
  // left.
  for (int32_t column : {2, 3, 1}) {  // the last Tab goes on to the first column of the next row
    Press(kTab);
    ASSERT_NE(grid->GetCellEditor(), nullptr);
    EXPECT_TRUE(shownWhole(column)) << "column " << column;
  }
}

// The window goes (the fixture closes it) while a cell is entered: its views go from the innermost out,
// the text box before the grid that opened it.
TEST_F(VFormGridViewTest, AWindowClosedWhileACellIsEnteredClosesCleanly) {
  ThreeColumns();
  ASSERT_TRUE(grid->BeginCellEntryWithEvent(1, 1));
  // The entry is left open on purpose: nothing ends it here, and what is being tested happens
  // after the body, when the fixture closes the window.
  ASSERT_NE(grid->GetCellEditor(), nullptr);
}
