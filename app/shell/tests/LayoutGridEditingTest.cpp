// A list box in the layout editor's window on the headless screen, edited as a live grid by injected
// presses: once selected its cells name their arrays and rows; header and column presses select their
// sub-objects; the context menu inserts, duplicates (a column's method copied to a method of its own)
// and deletes columns, shows or hides the columns hidden in the form, and Command-Z gives the last
// column change up; a saved form keeps the columns; a column's border drags though it is not resizable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VLayoutGridView.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// SetUp puts each number in two places: the list number goes into the descriptor of table 1 and
// into the stored form list, the form number into the list's entry and under the stored form
// itself. Both places have to agree for the form to belong to the table.
constexpr int16_t kListNumber = 31, kFormNumber = 5;
constexpr uint16_t kRightButton = 0x1000;
// The list box's place in the form.
constexpr int16_t kTop = 20, kLeft = 10, kBottom = 220, kRight = 330;

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

// Characters are counted from 1, and each is narrowed to a single char, so the comparisons in the
// tests hold for plain ASCII names only.
std::string Std(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

// Each test gets a fresh structure with one table and one stored form, and then works on the real
// layout window. The helpers turn form or grid positions into screen points, inject the input
// there and pass the event to the window. Grid and editing objects are fetched again through the
// accessors on each use, because selecting, zooming or closing can take them away.
class LayoutGridScreen : public WindowScreen {
 protected:
  // The base class comes first, because FormWithListBox opens a window of its own and needs the
  // screen to be up. The structure has to exist before the form list and the form are stored.
  void SetUp() override {
    WindowScreen::SetUp();
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle d = NewTableDescriptor(1, 1);
    SetFieldType(d, 1, kFieldLong);
    const int16_t list = kListNumber;
    // The list number is written as two raw bytes at its offset inside the handle's block, in the
    // byte order of the machine running the test.
    std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(1, d);
    ASSERT_TRUE(StoreTableFormList(kListNumber, {FormEntry("Lines", kFormNumber)}));
    ASSERT_TRUE(StoreForm(kFormNumber, FormWithListBox()));
  }
  // The window closes while the descriptor and the structure it was opened from still exist. The
  // descriptor's handle is fetched and disposed before the table of descriptors is forgotten,
  // since afterwards there would be nothing to fetch it from.
  void TearDown() override {
    CloseLayoutWindow();
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
    WindowScreen::TearDown();
  }

  // A form in this program's order whose page 1 holds a list box of two columns, "keys" and "names".
  std::vector<uint8_t> FormWithListBox() {
    const StoredFormBytes f(false);
    // The list box's own record: its bounds in the form, its name and the fixed fields after it.
    // The columns are not in here; they follow as separate chunks taken from a real grid.
    const std::string gdtl = f.Bounds(kTop, kLeft, kBottom, kRight) + StoredFormBytes::P("lines") + f.W(0) +
                             f.W(6) + StoredFormBytes::B(0) + StoredFormBytes::B(0) + f.L(6) + f.W('c') + f.W('h') +
                             f.W('o') + f.W('s') + f.W('e') + f.W('n') + f.W(0) + StoredFormBytes::B(1) +
                             std::string(3, '\0') + f.L(8) + f.L(0) + f.L(0) + f.W(0) + StoredFormBytes::B(0) + f.L(0);
    // A throwaway grid in a scratch window writes the column chunks, so the stored form has the
    // same layout that the grid's own reader expects. The bytes are copied out before the window
    // is deleted.
    VWindow* scratch = Shown(0, 0, 100, 100);
    const VRect place(0, 0, 300, 200);
    auto* grid = new VGridView(scratch, &place);
    grid->AppendBoundColumn(Text("keys"), Text("Key"));
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    const std::vector<uint8_t> group = grid->ChunkBytes();
    delete scratch;
    // The first 12 bytes are the heading of the grid's own group, with the size at offset 4. The
    // form has an outer group of its own, so only the chunks after that heading are taken.
    const std::string chunks(group.begin() + 12, group.end());
    const std::string form = f.Group("LAYO", f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                                                 f.Chunk("GDTL", gdtl) + chunks + f.Chunk("PAGE", f.W(1)));
    return std::vector<uint8_t>(form.begin(), form.end());
  }

  // The conversion works on the current port, so the editor window's port is set for the call and
  // the earlier one put back. The result is in screen coordinates, vertical first.
  static DisplayPoint Global(TbPoint local) {
    TbWindowPtr window = LayoutEditorWindow();
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{local.v, local.h};
  }
  // A press (moved to `to` before the release) handed to the layout window.
  static void Press(TbPoint at, TbPoint to, uint16_t modifiers = 0) {
    // Down, move and up are all queued before the window sees the press, so any tracking inside
    // LayoutWindowEvent finds the mouse already at its end point and the button released. Without
    // this a tracking loop would wait for input that no one sends.
    DisplayInjectMouseDown(Global(at), modifiers);
    DisplayMoveMouse(Global(to));
    DisplayInjectMouseUp(Global(to));
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
    // Only the mouse-down was taken from the queue. The release is still there and is flushed so
    // that it can't reach the next press.
    TbFlushEvents(kTbEveryEvent, 0);
  }
  static void Click(TbPoint at, uint16_t modifiers = 0) { Press(at, at, modifiers); }
  // A press whose tracker follows the mouse through the points while the button is down.
  static void Drag(TbPoint at, std::deque<TbPoint> path) {
    DisplayInjectMouseDown(Global(at));
    std::deque<DisplayPoint> points;
    // The points are converted before the event is handled, while the window still stands as it
    // did at the press.
    for (TbPoint p : path) points.push_back(Global(p));
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    {
      // The script supplies the mouse positions only while it exists, so it is made just before
      // the window handles the press and ends with this block, ahead of the flush.
      InputScript script(std::move(points));
      LayoutWindowEvent(event);
    }
    TbFlushEvents(kTbEveryEvent, 0);
  }
  // A right-click whose context menu is answered with the item (1 insert, 2 duplicate, 3 delete, 4 show
  // hidden columns): the item lies below the click, one pop-up line each.
  static void MenuAt(TbPoint at, int16_t item) {
    // The point is the middle of the item's line: item 1 lies half a line below the click, item 3
    // two and a half lines. The 20 pixels to the right keep it clear of the menu's left edge.
    const TbPoint choice{int16_t(at.v + (item - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2), int16_t(at.h + 20)};
    Press(at, choice, kRightButton);
  }
  // The key goes straight to the window without passing through the event queue. The message holds
  // the character alone, with no key code.
  static void Key(char c, uint16_t modifiers) {
    TbEventRecord event{};
    event.what = kTbKeyDown;
    event.message = uint8_t(c);
    event.modifiers = modifiers;
    LayoutWindowEvent(event);
  }

  // The form's rectangle is converted by the editor on each call, so it follows the current zoom.
  // It starts from the constants, not from the object, and stays put when a test moves the list
  // box.
  TbRect Box() const { return CurrentLayoutEditor()->FormToWindowRect(TbRect{kTop, kLeft, kBottom, kRight}); }
  // Null when no editor is current and also when no list box is being edited as a grid; Grid()
  // passes that null on.
  LayoutGridEditing* Editing() const { return TheFormEditorState().current ? TheFormEditorState().current->gridEditing.get() : nullptr; }
  VLayoutGridView* Grid() const { return Editing() ? Editing()->Grid() : nullptr; }
  // The middle of a column's header, or of its cell in the row, in the window.
  TbPoint Header(int32_t column) const {
    // Grid measures are added to window coordinates as they are, which is right only while one
    // form unit is one pixel.
    return TbPoint{int16_t(Box().top + Grid()->GetColumnHeaderHeight(true) / 2),
                   int16_t(Box().left + Grid()->GetColumnLeft(column, true) + Grid()->GetColumnWidth(column, true) / 2)};
  }
  TbPoint Cell(int32_t column, int32_t row) const {
    const int32_t rowHeight = Grid()->GetDefaultRowHeight();
    // Rows are counted from 1 and start right under the header, so the middle of row 2 is one and
    // a half row heights below it. Scrolling is not taken into account.
    return TbPoint{int16_t(Box().top + Grid()->GetColumnHeaderHeight(true) + (row - 1) * rowHeight + rowHeight / 2),
                   Header(column).h};
  }
  // Joins the columns' variable names, not their header texts. An unbound column gives an empty
  // entry, so ",keys" means two columns of which the first has no variable.
  std::string Titles() const {
    std::string out;
    for (int32_t n = 1; n <= Grid()->GetColumnCount(); ++n) {
      VStr<255> name;
      Grid()->GetColumnVariableName(n, name);
      out += (n > 1 ? "," : "") + Std(name);
    }
    return out;
  }
  // Counts the pixels whose red, green and blue are all below 100, leaving out the right and
  // bottom edges. A point outside the drawing area reads as all ones and is not counted as dark.
  static int Dark(int left, int top, int right, int bottom) {
    HDC dc = TbGetPortHDCOf(&LayoutEditorWindow()->port);
    int dark = 0;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y) {
        const COLORREF c = GetPixel(dc, x, y);
        dark += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
      }
    return dark;
  }
  // Opens the form and selects the list box with a first press, which leaves its grid to the next.
  void OpenAndSelect() {
    // A failed ASSERT ends this helper and not the test that called it. The offsets 60 and 40 are
    // used both as window pixels and as form units, which agree because the form opens at 100%.
    ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
    const TbRect box = Box();
    Click(TbPoint{int16_t(box.top + 60), int16_t(box.left + 40)});
    ASSERT_NE(CurrentLayoutEditor()->ObjectAt(TbPoint{kTop + 60, kLeft + 40}), nullptr);
    ASSERT_TRUE(CurrentLayoutEditor()->ObjectAt(TbPoint{kTop + 60, kLeft + 40})->selected);
    Click(TbPoint{int16_t(box.top + 60), int16_t(box.left + 40)});
    ASSERT_NE(Grid(), nullptr) << "a press on the selected list box goes to its grid";
  }

  std::unique_ptr<TemporaryStructure> fStructure;
};

}  // namespace

TEST_F(LayoutGridScreen, TheSelectedListBoxShowsItsArraysAndRowsAndSelectsByHeadersAndColumns) {
  ASSERT_TRUE(OpenLayoutWindow(1, kFormNumber));
  const TbRect box = Box();
  // Its arrays are empty: the running grid's cells show nothing.
  const int before = Dark(box.left + 124, box.top + 24, box.left + 200, box.top + 60);
  // The dark pixels were counted before this call, while the box was not yet selected. The same
  // area has to gain more than 20 of them, so a few stray pixels are not enough.
  OpenAndSelect();
  ASSERT_EQ(Titles(), "keys,names");
  EXPECT_GT(Dark(box.left + 124, box.top + 24, box.left + 200, box.top + 60), before + 20)
      << "the cells name the array and the row";

  struct Step {
    const char* what;
    bool header;
    int32_t column;
    uint16_t modifiers;
    const char* headers;  // the header sub-objects selected, then the column sub-objects
    const char* columns;
  };
  // The steps build on each other and can't be reordered. In the flags the first digit is column
  // 1: a press on header 1 gives "10", shift on header 2 extends it to "11", command on header 1
  // then leaves "01", and the press on column 2 clears the headers and gives "00" and "01".
  const Step steps[] = {
      {"a header alone", true, 1, 0, "10", "00"},
      {"shift extends the headers from the anchor", true, 2, kTbShiftKey, "11", "00"},
      {"command takes one header out", true, 1, kTbCmdKey, "01", "00"},
      {"a column clears the headers", false, 2, 0, "00", "01"},
      {"shift extends the columns", false, 1, kTbShiftKey, "00", "11"},
      {"a header clears the columns", true, 2, 0, "01", "00"},
  };
  for (const Step& step : steps) {
    Click(step.header ? Header(step.column) : Cell(step.column, 2), step.modifiers);
    ASSERT_NE(Grid(), nullptr) << step.what << ": the list box stays selected";
    std::string headers, columns;
    for (const auto& o : Editing()->HeaderObjects()) headers += o.selected ? '1' : '0';
    for (const auto& o : Editing()->ColumnObjects()) columns += o.selected ? '1' : '0';
    EXPECT_EQ(headers, step.headers) << step.what;
    EXPECT_EQ(columns, step.columns) << step.what;
    // The selection is kept twice, in the editor's sub-objects and in the grid's own flags, and
    // both have to agree after each press.
    for (int32_t n = 1; n <= 2; ++n) {
      EXPECT_EQ(Grid()->IsHeaderSelected(n), step.headers[n - 1] == '1') << step.what << ": the grid's own flag";
      EXPECT_EQ(Grid()->IsColumnSelected(n), step.columns[n - 1] == '1') << step.what << ": the grid's own flag";
    }
  }
  EXPECT_FALSE(CurrentLayoutEditor()->Modified()) << "selecting changes nothing in the form";
}

TEST_F(LayoutGridScreen, ThePropertyListShowsTheSelectedColumnsOrHeadersWithTheirOwnProperties) {
  OpenAndSelect();
  OpenPropertiesWindow();
  PropertiesPanel* panel = ThePropertiesPanel();
  ASSERT_NE(panel, nullptr);
  // A property counts as shown only if it has a row object, that row is not hidden and it has a
  // position in the list, which starts at 1.
  auto shown = [&](int32_t property) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    return row && row->Shown() && row->Row() > 0;
  };
  auto text = [&](int32_t property) {
    VStr<255> value;
    panel->GetCommand(property)->GetValueText(value);
    return Std(value);
  };
  // The box itself, no part selected: its own rows, its coordinates among them.
  Editing()->SelectColumns(0, 0, 2);
  Editing()->SelectHeaders(0, 0, 2);
  panel->Refresh();
  EXPECT_TRUE(shown(kPropLeft));

  Click(Cell(2, 2));
  panel->Refresh();
  EXPECT_FALSE(shown(kPropLeft)) << "a column has no coordinates of its own";
  ASSERT_TRUE(shown(kPropVariableName) && shown(kPropObjectName) && shown(kPropFontSize));
  EXPECT_EQ(text(kPropVariableName), "names");
  EXPECT_EQ(text(kPropObjectName), Editing()->ColumnObjects()[1].name);

  // A size typed for the column lands in that column only.
  VGridFont before;
  Grid()->GetColumnFont(1, before);
  TruePropertyDisplayer* size = panel->List()->RowOfProperty(kPropFontSize);
  // Setting the text only fills the command. The message sent with the row's control is what
  // applies the value to the selected column, so both calls are needed, in this order.
  panel->GetCommand(kPropFontSize)->SetText(nullptr, Text("18"), 0);
  panel->SendMessage(size->GetControl(), kPropFontSize, 0);
  VGridFont first, second;
  Grid()->GetColumnFont(1, first);
  Grid()->GetColumnFont(2, second);
  EXPECT_EQ(second.GetSize(), 18);
  EXPECT_EQ(first.GetSize(), before.GetSize());
  EXPECT_TRUE(CurrentLayoutEditor()->Modified());

  // Both columns: a value they share, none where they differ.
  Click(Cell(1, 2), kTbShiftKey);
  panel->Refresh();
  EXPECT_EQ(text(kPropVariableName), "") << "two variables";
  EXPECT_EQ(text(kPropFontSize), "") << "the two sizes differ";

  // A header: its name, no variable of its own.
  Click(Header(1));
  panel->Refresh();
  EXPECT_FALSE(shown(kPropVariableName)) << "a header has no variable";
  ASSERT_TRUE(shown(kPropObjectName));
  EXPECT_EQ(text(kPropObjectName), Editing()->HeaderObjects()[0].name);
  // A header cannot take a name another part has.
  TruePropertyDisplayer* name = panel->List()->RowOfProperty(kPropObjectName);
  panel->GetCommand(kPropObjectName)->SetText(nullptr, Text(Editing()->ColumnObjects()[0].name.c_str()), 0);
  panel->SendMessage(name->GetControl(), kPropObjectName, 0);
  EXPECT_NE(Editing()->HeaderObjects()[0].name, Editing()->ColumnObjects()[0].name);
  // A free name sent through the same row and command is accepted, which shows that the name
  // before it was refused for the clash and not because the message failed to arrive.
  panel->GetCommand(kPropObjectName)->SetText(nullptr, Text("KeyHeader"), 0);
  panel->SendMessage(name->GetControl(), kPropObjectName, 0);
  EXPECT_EQ(Editing()->HeaderObjects()[0].name, "KeyHeader");
  ClosePropertiesWindow();
}

TEST_F(LayoutGridScreen, TheContextMenuInsertsDuplicatesAndDeletesColumnsAndUndoGivesTheChangeUp) {
  OpenAndSelect();
  // Column 2 with a method of its own.
  int16_t method = 0;
  // Saving with a number of 0 and no code creates an empty method, and its new number comes back
  // in the variable.
  ASSERT_TRUE(SaveMethodCode(&method, nullptr, 0, nullptr));
  // The grid's column and the editor's sub-object each hold the method number, so both are set, as
  // they would be for a column whose method was really opened.
  Grid()->SetColumnMethodId(2, method);
  Editing()->SetSubObjectMethodId(2, method);
  Editing()->MarkFormChanged(true);  // as the method editor's opening of a new column method leaves it

  MenuAt(Header(2), 2);
  EXPECT_EQ(Titles(), "keys,names,names") << "duplicated before the anchor";
  EXPECT_TRUE(CurrentLayoutEditor()->Modified());
  // The copy goes in at the clicked position and pushes the original from column 2 to column 3, so
  // the new method is looked for in column 2 and the old one in column 3.
  const int16_t copy = Grid()->GetColumnMethodId(2);
  EXPECT_NE(copy, 0);
  EXPECT_NE(copy, method) << "the copy has a method of its own";
  EXPECT_EQ(Grid()->GetColumnMethodId(3), method);
  EXPECT_EQ(Editing()->ColumnObjects()[1].method, copy);
  TbHandle code = Get1PseudoResource(kTypeMethodCode, copy);
  EXPECT_NE(code, nullptr) << "the copied method is in the structure";
  if (code) ReleasePseudoResourceLock(kTypeMethodCode, copy);
  // Both columns still show the variable "names", but their object names must differ, since two
  // parts of a list box can't share one.
  EXPECT_NE(Editing()->ColumnObjects()[1].name, Editing()->ColumnObjects()[2].name);
  EXPECT_FALSE(Editing()->UndoText().empty());

  Key('z', kTbCmdKey);
  EXPECT_EQ(Titles(), "keys,names") << "Command-Z gives the duplication up";

  // Below the last column only insert is offered: a choice of duplicate comes back as none.
  // The last column reaches the box's edge: a press beside the columns is a press on no column.
  VCellScrolledView* cells = Grid()->GetCellsPane();
  int32_t x = 0, y = 0;
  cells->GetScreenPosition(&x, &y);
  // The mouse is placed where the menu will look for its choice. The click at 40, 30 in the pane
  // is the menu's corner, and one line height plus 4 pixels below it is the second item; the later
  // move to 4 pixels alone picks the first.
  DisplayMoveMouse(DisplayPoint{int16_t(y + 30 + kTbPopUpItemHeight + 4), int16_t(x + 40 + 20)});
  VClic beside(40, 30, VSystem::GetTicks(), false, true, false, false, false, 1, 0);
  // The grid is called directly with a column one past the last, 3 of 2, which stands for a press
  // beside the columns.
  Grid()->CellClicked(cells, Grid()->GetColumnCount() + 1, 2, beside);
  EXPECT_EQ(Grid()->GetColumnCount(), 2) << "duplicate is disabled off the columns";
  DisplayMoveMouse(DisplayPoint{int16_t(y + 30 + 4), int16_t(x + 40 + 20)});
  Grid()->CellClicked(cells, Grid()->GetColumnCount() + 1, 2, beside);
  EXPECT_EQ(Grid()->GetColumnCount(), 3) << "insert is offered";
  Key('z', kTbCmdKey);
  ASSERT_EQ(Titles(), "keys,names");
  MenuAt(Header(1), 1);
  EXPECT_EQ(Titles(), ",keys,names") << "a new column, unbound, at the anchor";
  // After the insertion "names" has moved from column 2 to column 3, so this deletes the column
  // that owns the method.
  MenuAt(Header(3), 3);
  EXPECT_EQ(Titles(), ",keys") << "the column under the click deleted";
  // A reference to the editor's own list, so the check after the undo sees the list as it is then,
  // without fetching it again.
  const auto& doomed = CurrentLayoutEditor()->MethodsToDelete();
  EXPECT_NE(std::find(doomed.begin(), doomed.end(), method), doomed.end()) << "its method goes with a save";
  Key('z', kTbCmdKey);
  EXPECT_EQ(Titles(), ",keys,names");
  EXPECT_EQ(Grid()->GetColumnMethodId(3), method);
  EXPECT_EQ(std::find(doomed.begin(), doomed.end(), method), doomed.end()) << "undone, the column keeps its method";
  // The deletion is made a second time because the undo gave it up, and the saved form is to be
  // the one without the column.
  MenuAt(Header(3), 3);
  ASSERT_EQ(Titles(), ",keys");

  // The form saved and opened again keeps the columns.
  ASSERT_TRUE(CurrentLayoutEditor()->SaveForm());
  CloseLayoutWindow();
  OpenAndSelect();
  EXPECT_EQ(Titles(), ",keys");
}

TEST_F(LayoutGridScreen, HiddenColumnsShowOrHideAndAFixedBorderStillDrags) {
  OpenAndSelect();
  // This sets the column's visibility in the form only. Whether the editor displays it also
  // depends on the show-hidden switch, which menu item 4 turns over each time it is chosen.
  Grid()->SetFormColumnVisible(2, false);
  EXPECT_TRUE(Grid()->IsColumnShown(2)) << "the editor shows hidden columns at first";
  MenuAt(Header(1), 4);
  EXPECT_FALSE(Grid()->GetShowHiddenColumns());
  EXPECT_FALSE(Grid()->IsColumnShown(2)) << "a column hidden in the form hides with the switch off";
  EXPECT_TRUE(Grid()->IsColumnShown(1));
  MenuAt(Header(1), 4);
  EXPECT_TRUE(Grid()->IsColumnShown(2)) << "and shows again with it on";

  Grid()->SetColumnResizable(1, false);
  const int16_t width = Grid()->GetColumnWidth(1, true);
  // The press lands on the last pixel of column 1, at the middle of the header's height, where the
  // grid takes it as a press on the border.
  const TbPoint border{Header(1).v, int16_t(Box().left + Grid()->GetColumnLeft(1, true) + width - 1)};
  // Both points are measured from the press, so the steps don't add up: the width grows by the
  // last one, 30, and not by 40.
  Drag(border, {TbPoint{border.v, int16_t(border.h + 10)}, TbPoint{border.v, int16_t(border.h + 30)}});
  EXPECT_EQ(Grid()->GetColumnWidth(1, true), width + 30) << "a column that is not resizable drags in the editor";
  EXPECT_TRUE(CurrentLayoutEditor()->Modified());
}

TEST_F(LayoutGridScreen, AColumnsColoursWidthAlignmentFormatsAndEntryAndAHeadersTitleAreSetInThePropertyList) {
  int16_t cities = 0, entry = 0;
  HierList items;
  InitHierList(&items, false, 255);
  // The texts are length-prefixed strings, and the first byte has to match the number of letters.
  AppendHierListTopItem(&items, reinterpret_cast<const unsigned char*>("\x05Paris"), 0);
  const std::vector<uint8_t> listBytes = WriteHierListBytes(&items, ChoiceListHead{});
  DisposeHierList(&items);
  TbHandle listData = TbNewHandle(int32_t(listBytes.size()));
  std::memcpy(*listData, listBytes.data(), listBytes.size());
  // The literal is split after the length byte because C is also a hexadecimal digit: written in
  // one piece, the escape would take the C as part of the number.
  ASSERT_TRUE(AddChoiceList(listData, reinterpret_cast<const unsigned char*>("\x06" "Cities"), &cities, &entry));
  OpenAndSelect();
  OpenPropertiesWindow();
  PropertiesPanel* panel = ThePropertiesPanel();
  ASSERT_NE(panel, nullptr);
  // Sets a property the way the window does: the value is put in the command, the row's control
  // sends the message, and the idle call and refresh let the panel catch up before anything is
  // read. A failed ASSERT leaves only this lambda.
  auto send = [&](int32_t property, const std::function<void(VCommand*)>& fill) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    ASSERT_TRUE(row && row->Shown() && row->Row() > 0) << property;
    fill(panel->GetCommand(property));
    panel->SendMessage(row->GetControl(), property, 0);
    panel->Idle(false);
    panel->Refresh();
  };
  auto typed = [&](int32_t property, const char* value) {
    send(property, [&](VCommand* c) { c->SetText(nullptr, Text(value), 0); });
  };
  auto chosen = [&](int32_t property, int32_t position) {
    send(property, [&](VCommand* c) { c->SelectChoice(nullptr, position, 0); });
  };
  auto colour = [&](int32_t property, int32_t value) { send(property, [&](VCommand* c) { c->SetLong(nullptr, value, 0); }); };
  auto text = [&](int32_t property) {
    VStr<255> value;
    panel->GetCommand(property)->GetValueText(value);
    return Std(value);
  };

  Click(Cell(2, 2));
  panel->Refresh();
  colour(442, 0x0000FF);
  // The value is past the range of a signed 32-bit number, hence the cast. The column keeps it as
  // -2, while the property list reads it back as it was sent, so it is translated in both
  // directions.
  colour(443, int32_t(0xFF000001));
  VGridColumn* column = Grid()->GetColumn(2);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->GetColorRecord().GetEvenRowColor(), 0x0000FF) << "kept in the painter's form";
  EXPECT_EQ(column->GetColorRecord().GetOddRowColor(), -2) << "automatic";
  EXPECT_EQ(panel->GetCommand(443)->GetLong(), int32_t(0xFF000001));
  colour(236, 0x00FF00);
  EXPECT_EQ(column->GetFont().GetColor(), 0x00FF00);
  chosen(kPropJustification, 3);
  EXPECT_EQ(column->GetFont().GetAlignment(), 3) << "centred";
  typed(451, "80");
  EXPECT_EQ(text(451), "80") << "the width it keeps, however wide the last column shows";
  // The greatest width is typed first, since the least is checked against it: with 120 in place,
  // 150 is refused and the range keeps its earlier least width.
  typed(453, "120");
  typed(452, "150");
  int16_t least = 0, greatest = 0;
  column->GetWidthRange(&least, &greatest);
  EXPECT_EQ(greatest, 120);
  EXPECT_NE(least, 150) << "a least width above the greatest is refused";
  typed(kPropNumberFormat, "###,##0.00");
  VStr<255> format;
  column->GetFormat().GetNumberFormat(format);
  EXPECT_EQ(Std(format), "###,##0.00");
  typed(kPropEntryFilter, "&9");
  EXPECT_EQ(Std(column->GetEntryFilter()), "&9");
  chosen(kPropChoiceList, 2);
  EXPECT_EQ(column->GetChoiceList(), cities);
  EXPECT_EQ(text(kPropChoiceList), "Cities");
  // A column without a choice list answers -1.
  EXPECT_EQ(Grid()->GetColumn(1)->GetChoiceList(), -1) << "only the selected column";

  Click(Header(1));
  panel->Refresh();
  // The title is set through the selected header but kept by the column under it, so it is read
  // from column 1.
  typed(242, "Keys");
  EXPECT_EQ(Std(Grid()->GetColumn(1)->GetTitle()), "Keys");
  EXPECT_TRUE(CurrentLayoutEditor()->Modified());

  // Written into the list box's chunks: a grid read from them has them.
  VWindow* scratch = Shown(0, 0, 100, 100);
  const VRect place(0, 0, 300, 200);
  auto* again = new VGridView(scratch, &place);
  // An empty grid's group supplies a valid 12-byte heading for the list box's chunks, which are
  // kept without one. This is the reverse of what FormWithListBox does.
  std::vector<uint8_t> group = again->ChunkBytes();
  uint32_t emptySize = 0;
  std::memcpy(&emptySize, group.data() + 4, 4);
  // The size field counts the bytes after the first 8. If it reads correctly as a number of this
  // machine, the group is in the machine's own order; otherwise its bytes are reversed.
  const bool native = emptySize == group.size() - 8;
  group.resize(12);
  const std::vector<uint8_t>& chunks = Editing()->Object().gridChunks;
  group.insert(group.end(), chunks.begin(), chunks.end());
  const uint32_t size = uint32_t(group.size() - 8);
  // The size is written again for the joined chunks, in the order found above. A size of 0x134
  // becomes 34 01 00 00 in little-endian order and 00 00 01 34 in the other; a stale size would
  // still describe the empty grid.
  for (int i = 0; i < 4; ++i) group[size_t(4 + i)] = uint8_t(size >> (native ? i * 8 : 24 - i * 8));
  ASSERT_EQ(again->ReadChunkBytes(group.data(), group.size()), 0);
  EXPECT_EQ(again->GetColumn(2)->GetColorRecord().GetEvenRowColor(), 0x0000FF);
  EXPECT_EQ(again->GetColumn(2)->GetChoiceList(), cities);
  EXPECT_EQ(Std(again->GetColumn(2)->GetEntryFilter()), "&9");
  EXPECT_EQ(Std(again->GetColumn(1)->GetTitle()), "Keys");
  // The grid belongs to the scratch window, so the window is deleted only after the last value has
  // been read from it.
  delete scratch;
  ClosePropertiesWindow();
}

// The live grid works in window pixels, which are form units only at 100%: zoomed, it is let go and a
// press on the list box moves it as any object; back at 100% a press on it is the grid's again.
TEST_F(LayoutGridScreen, TheLiveGridIsLetGoWhileTheViewIsZoomed) {
  OpenAndSelect();
  ASSERT_TRUE(DoDisplayMenuItem(kDisplayZoomFirst + 2));
  ASSERT_EQ(CurrentLayoutEditor()->Zoom(), 2);
  EXPECT_EQ(Editing(), nullptr);
  // The object is looked up in form units, so the same point finds it at any zoom. The pointer is
  // kept to read the object's new place after the move.
  LayoutObject* box = CurrentLayoutEditor()->ObjectAt(TbPoint{kTop + 60, kLeft + 40});
  ASSERT_NE(box, nullptr);
  const TbRect zoomed = Box();
  // At 200% this press lies 30 units down and 20 across inside the box, and the drag of 20 pixels
  // moves it by 10 units, from a top of 20 to one of 30.
  Press(TbPoint{int16_t(zoomed.top + 60), int16_t(zoomed.left + 40)}, TbPoint{int16_t(zoomed.top + 80), int16_t(zoomed.left + 40)});
  EXPECT_EQ(Editing(), nullptr) << "the press moved the box";
  EXPECT_EQ(box->bounds.top, kTop + 10) << "20 pixels at 200%";
  ASSERT_TRUE(DoDisplayMenuItem(kDisplayZoomFirst + 1));
  // Box() still gives the place from the constants, with its top at 20, while the object now
  // starts at 30. The press 70 below that top is therefore 60 inside the moved box.
  const TbRect plain = Box();
  // One press is enough here, where OpenAndSelect needs two, because the list box is still
  // selected after the move.
  Click(TbPoint{int16_t(plain.top + 70), int16_t(plain.left + 40)});
  EXPECT_NE(Grid(), nullptr) << "the grid's again at 100%";
}
