// The properties window over a form of a field and a button: the rows the property list shows for
// each selection (the field's, the button's, what both share, the form's with nothing selected),
// their values (none where the objects differ), and changes made through the rows' in-place editors
// (typing into an edit box, space on a check box, a drop-down's choice), which land in every
// selected object and in the form as it is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/StoredFormReader.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VEditFrame.h"

namespace {

const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

std::string Text(const VString& text) {
  char buffer[512] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

class PropertiesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    field = editor->CreateObject(kToolField, TbRect{20, 10, 40, 110});
    button = editor->CreateObject(kToolButton, TbRect{60, 10, 80, 90});
    const TbRect hidden{40, 40, 480, 360};
    window = TbNewCWindow(nullptr, &hidden, P("\x05Props"), true, 8, kTbInFrontOfAll, false, 0);
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 420);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 420, 0);
    panel->SetVisible(true);
    host->TakeFocus();
  }
  void TearDown() override {
    delete host;  // and the panel with it
    TbDisposeWindow(window);
  }
  void Select(std::initializer_list<LayoutObject*> objects) {
    editor->SelectOnly(nullptr);
    for (LayoutObject* o : objects) o->selected = true;
    panel->Refresh();
  }
  PropertyList& List() { return *panel->List(); }
  // The names of the rows in their order; themes in brackets.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int16_t r = 1; r <= List().RowCount(); ++r) {
      PropertyDisplayer* d = List().RowAt(r);
      if (!d) rows.push_back("?");
      else rows.push_back(d->IsTheme() ? "[" + d->GetName() + "]" : d->GetName());
    }
    return rows;
  }
  bool Shows(const std::string& name) {
    const std::vector<std::string> rows = Rows();
    return std::find(rows.begin(), rows.end(), name) != rows.end();
  }
  VCommand* CommandOf(int32_t property) { return panel->GetCommand(property); }
  std::string ValueText(int32_t property) {
    VCommand* c = CommandOf(property);
    if (!c || HoldsNoValue(*c)) return "<null>";
    VStr<255> text;
    c->GetValueText(text);
    return Text(text);
  }
  void Key(char16_t character, int16_t type, bool shift = false) {
    VKeySwitch key(character, type, false, false, shift);
    host->HandleKey(key);
    host->IdleAll(false);  // as the event loop does between events
  }
  // Typed as the screen gives keys: key events taken from the queue.
  void Type(const std::string& text) {
    for (char c : text) {
      DisplayInjectKeyDown(uint8_t(c), 0x1A);
      TbEventRecord event{};
      ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &event));
      VKeySwitch key(event, 0);
      host->HandleKey(key);
      host->IdleAll(false);
    }
  }
  // The row of the property made current, its control given the keyboard.
  VControl* Edit(int32_t property) {
    TruePropertyDisplayer* row = List().RowOfProperty(property);
    EXPECT_TRUE(row && row->Row() > 0) << property;
    if (!row || row->Row() == 0) return nullptr;
    List().SelectRow(row->Row(), true, 1);
    EXPECT_EQ(List().CurrentRow(), row);
    Key(0, 143);  // the right arrow hands the row's control the keyboard
    return row->GetControl();
  }
  // The form as it is written, read back into a new editor.
  std::unique_ptr<LayoutEditor> Stored() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(editor->WriteForm(&bytes));
    auto again = std::make_unique<LayoutEditor>(0);
    EXPECT_EQ(again->LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
    again->SetCurrentPage(1);
    return again;
  }

  std::unique_ptr<LayoutEditor> editor;
  LayoutObject* field = nullptr;
  LayoutObject* button = nullptr;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

TEST_F(PropertiesWindowTest, TheRowsAreThoseOfTheSelectionGroupedUnderItsThemes) {
  struct Case {
    const char* what;
    std::vector<LayoutObject*> selection;
    std::vector<std::string> shown, hidden;
  };
  Select({});
  const Case cases[] = {
      {"the field", {field}, {"[Objects]", "Object name", "Left", "Bold", "Enterable", "Foreground colour"},
       {"Variable name", "Window title", "[Form]"}},
      {"the button", {button}, {"Object name", "Variable name", "Alignment"}, {"Enterable", "[Entry]", "Border"}},
      {"both", {field, button}, {"Object name", "Top", "Font size"}, {"Variable name", "Enterable", "Border"}},
      {"nothing: the form", {}, {"[Form]", "Window title", "Horizontal margin", "Fixed width"},
       {"Object name", "Left", "[Text]", "Width"}},
  };
  for (const Case& c : cases) {
    editor->SelectOnly(nullptr);
    for (LayoutObject* o : c.selection) o->selected = true;
    panel->Refresh();
    for (const std::string& name : c.shown) EXPECT_TRUE(Shows(name)) << c.what << ": " << name;
    for (const std::string& name : c.hidden) EXPECT_FALSE(Shows(name)) << c.what << ": " << name;
  }
  // Rows follow their theme, in the theme's order, numbered without gaps.
  Select({field});
  const std::vector<std::string> rows = Rows();
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(rows[0], "[Objects]");
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 3), (std::vector<std::string>{"Type", "Object name"}));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "?"), 0);
}

TEST_F(PropertiesWindowTest, TheValuesAreTheSelectionsOwnAndNoneWhereTheObjectsDiffer) {
  field->name = "Amount";
  button->name = "bOK";
  static_cast<EditableObject*>(button)->font.style = 1;
  Select({field});
  EXPECT_EQ(ValueText(kPropObjectName), "Amount");
  EXPECT_EQ(ValueText(kPropLeft), "10");
  EXPECT_EQ(ValueText(kPropWidth), "100");
  EXPECT_EQ(ValueText(kPropBold), "0");
  Select({field, button});
  EXPECT_EQ(ValueText(kPropObjectName), "<null>");
  EXPECT_EQ(ValueText(kPropLeft), "10");  // both stand at 10
  EXPECT_EQ(ValueText(kPropTop), "<null>");
  // A check box whose objects disagree shows the third state.
  EXPECT_EQ(CommandOf(kPropBold)->GetLong(), 2);
}

TEST_F(PropertiesWindowTest, ATypedValueLandsInEverySelectedObjectAndInTheStoredForm) {
  Select({field, button});
  VControl* box = Edit(kPropLeft);
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_TRUE(box->IsFocused());
  Type("42");
  Key(13, 13);
  EXPECT_EQ(field->bounds.left, 42);
  EXPECT_EQ(button->bounds.left, 42);
  EXPECT_EQ(field->bounds.right - field->bounds.left, 100);  // the width stays
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(ValueText(kPropLeft), "42");
  // Something that is no number changes nothing.
  box = Edit(kPropTop);
  ASSERT_TRUE(box);
  Type("x1");
  Key(13, 13);
  EXPECT_EQ(field->bounds.top, 20);
  EXPECT_EQ(button->bounds.top, 60);
  // Space on a check box row sets the style of both.
  TruePropertyDisplayer* bold = List().RowOfProperty(kPropBold);
  ASSERT_TRUE(bold && bold->Row() > 0);
  List().SelectRow(bold->Row(), true, 1);
  EXPECT_EQ(List().CurrentRow(), bold);
  EXPECT_TRUE(List().IsFocused()) << "the keyboard is the list's again";
  Key(' ', 32);
  EXPECT_EQ(static_cast<EditableObject*>(field)->font.style & 1, 1);
  EXPECT_EQ(static_cast<EditableObject*>(button)->font.style & 1, 1);
  // A drop-down's choice: the alignment "Right".
  TruePropertyDisplayer* alignment = List().RowOfProperty(kPropJustification);
  ASSERT_TRUE(alignment && alignment->Row() > 0);
  List().SelectRow(alignment->Row(), true, 1);
  VCommand* choice = CommandOf(kPropJustification);
  ASSERT_TRUE(choice && choice->GetValueArray());
  choice->GetValueArray()->SetCurrentElement(4);
  choice->SelectChoice(alignment->GetControl(), 4, 0);
  panel->SendMessage(alignment->GetControl(), kPropJustification, 0);
  host->IdleAll(false);
  EXPECT_EQ(static_cast<EditableObject*>(field)->font.justification, 9);

  const std::unique_ptr<LayoutEditor> stored = Stored();
  std::vector<LayoutObject*> objects;
  for (LayoutObject* o = stored->GetLayoutObjectAt(-1); o; o = o->next) objects.push_back(o);
  ASSERT_EQ(objects.size(), 2u);
  for (LayoutObject* o : objects) {
    EXPECT_EQ(o->bounds.left, 42) << o->name;
    EXPECT_EQ(static_cast<EditableObject*>(o)->font.style & 1, 1) << o->name;
    EXPECT_EQ(static_cast<EditableObject*>(o)->font.justification, 9) << o->name;
  }
}

// A form stored without the sizing switch is fixed both ways: its fixed rows are not offered until
// Resizable is checked; then a direction unchecked is resizable in the form the forms runtime reads.
// A new form is resizable both ways.
TEST_F(PropertiesWindowTest, TheFixedDirectionsAreOfferedOnlyForAResizableForm) {
  const auto runtimeRead = [this] {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(editor->WriteForm(&bytes));
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    StoredForm form;
    EXPECT_EQ(ReadStoredFormChunks(h, 1, &form), 0);
    DisposeMemHandle(h);
    return form.header;
  };
  const auto press = [this](int32_t property) {
    TruePropertyDisplayer* row = List().RowOfProperty(property);
    ASSERT_TRUE(row && row->Row() > 0) << property;
    List().SelectRow(row->Row(), true, 1);
    Key(' ', 32);
  };
  Select({});
  for (const char* row : {"Resizable", "Fixed width", "Fixed height"}) EXPECT_TRUE(Shows(row)) << "a new form: " << row;
  StoredFormHeader made = runtimeRead();
  EXPECT_TRUE(made.sizingSwitch && !made.fixedWidth && !made.fixedHeight) << "a new form is resizable both ways";

  editor->Header().sizingSwitch = false;
  const std::unique_ptr<LayoutEditor> reread = Stored();
  editor->Header() = reread->Header();
  EXPECT_TRUE(editor->Header().fixedWidth && editor->Header().fixedHeight) << "read back fixed both ways";
  panel->Refresh();
  EXPECT_TRUE(Shows("Resizable"));
  EXPECT_FALSE(Shows("Fixed width")) << "no direction to fix on a form that cannot be resized";
  EXPECT_FALSE(Shows("Fixed height"));
  EXPECT_EQ(ValueText(kPropFormSizingSwitch), "0");

  press(kPropFormSizingSwitch);
  EXPECT_TRUE(editor->Header().sizingSwitch);
  EXPECT_TRUE(Shows("Fixed width"));
  EXPECT_EQ(ValueText(kPropFormFixedWidth), "1") << "still fixed as it was read";
  press(kPropFormFixedWidth);
  const StoredFormHeader stored = runtimeRead();
  EXPECT_TRUE(stored.sizingSwitch);
  EXPECT_FALSE(stored.fixedWidth) << "the width unchecked";
  EXPECT_TRUE(stored.fixedHeight);
  EXPECT_TRUE(editor->Undo(true)) << "the width unchecked is one step";
  EXPECT_TRUE(runtimeRead().fixedWidth);
}

// A form that follows its objects offers its margins, a form of fixed size its width and height: a
// new form shows margins of 20; a margin typed is stored negated, as the forms runtime reads it; a
// size typed stays as it is.
TEST_F(PropertiesWindowTest, AFormOffersItsMarginsOrItsFixedSize) {
  const auto runtimeRead = [this] {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(editor->WriteForm(&bytes));
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    StoredForm form;
    EXPECT_EQ(ReadStoredFormChunks(h, 1, &form), 0);
    DisposeMemHandle(h);
    return form.header;
  };
  Select({});
  for (const char* row : {"Horizontal margin", "Vertical margin"}) EXPECT_TRUE(Shows(row)) << "a new form: " << row;
  for (const char* row : {"Width", "Height"}) EXPECT_FALSE(Shows(row)) << "a new form: " << row;
  EXPECT_EQ(ValueText(kPropFormMarginH), "20");
  EXPECT_EQ(ValueText(kPropFormMarginV), "20");
  ASSERT_TRUE(Edit(kPropFormMarginH));
  Type("35");
  Key(13, 13);
  EXPECT_EQ(editor->Header().width, -35);
  EXPECT_EQ(runtimeRead().width, -35) << "stored as a margin";
  EXPECT_EQ(ValueText(kPropFormMarginH), "35");

  editor->Header().width = 300;
  editor->Header().height = 200;
  panel->Refresh();
  for (const char* row : {"Width", "Height"}) EXPECT_TRUE(Shows(row)) << "a fixed size: " << row;
  for (const char* row : {"Horizontal margin", "Vertical margin"}) EXPECT_FALSE(Shows(row)) << "a fixed size: " << row;
  ASSERT_TRUE(Edit(kPropFormWidth));
  Type("420");
  Key(13, 13);
  EXPECT_EQ(editor->Header().width, 420);
  EXPECT_EQ(runtimeRead().width, 420);
}

TEST_F(PropertiesWindowTest, TheUserModeEditorShowsOnlyTheThemesTheDesignerOpenedToUsers) {
  editor->SetUserMode(true);
  field->themes = {473};  // the colours
  Select({field});
  EXPECT_TRUE(Shows("[Colours]"));
  EXPECT_TRUE(Shows("Foreground colour"));
  for (const char* closed : {"[Objects]", "Object name", "[Text]", "Bold", "[Coordinates]", "Left"})
    EXPECT_FALSE(Shows(closed)) << closed;
  // Both selected: only what every one of them opens.
  Select({field, button});
  EXPECT_FALSE(Shows("[Colours]"));
  editor->SetUserMode(false);
  Select({field, button});
  EXPECT_TRUE(Shows("[Colours]"));
  EXPECT_TRUE(Shows("Left"));
}

// A press at a point of the list (its cell pane's content coordinates), and the release.
void ClickInList(VWindow* host, PropertyList& list, int32_t cx, int32_t cy) {
  VCellScrolledView* pane = list.GetCellsPane();
  int32_t x = 0, y = 0, ox = 0, oy = 0;
  pane->GetWindowPosition(&x, &y);
  pane->GetScrollOrigin(&ox, &oy);
  VClic down(x + cx - ox, y + cy - oy, 0, false, false, false, false, false, 1, 0);
  host->HandleClick(down);
  VClic up(x + cx - ox, y + cy - oy, 0, true, false, false, false, false, 1, 0);
  host->HandleClick(up);
}

TEST_F(PropertiesWindowTest, AThemesSwitchOpensItToUsersOfTheSelectedObjectsAndItsArrowFoldsIt) {
  Select({field, button});
  PropertyDisplayer* colours = nullptr;
  for (int16_t r = 1; r <= List().RowCount(); ++r)
    if (List().RowAt(r) && List().RowAt(r)->GetName() == "Colours") colours = List().RowAt(r);
  ASSERT_TRUE(colours);
  auto* theme = static_cast<ThemePropertyDisplayer*>(colours);
  EXPECT_EQ(theme->SwitchState(), 0);
  const int32_t middle = List().GetRowTop(colours->Row(), true) + 9;
  const int32_t right = List().GetColumnRight(2, true);
  ClickInList(host, List(), right - 10, middle);
  host->IdleAll(false);
  EXPECT_EQ(field->themes, std::vector<int32_t>{473});
  EXPECT_EQ(button->themes, std::vector<int32_t>{473});
  EXPECT_EQ(theme->SwitchState(), 1);
  EXPECT_TRUE(editor->Modified());
  // A click on the row's left end folds it.
  const int16_t all = List().RowCount();
  ClickInList(host, List(), 8, middle);
  EXPECT_FALSE(theme->Expanded());
  EXPECT_EQ(List().RowCount(), all - 2);
  // The switch again closes the theme.
  ClickInList(host, List(), right - 10, List().GetRowTop(colours->Row(), true) + 9);
  host->IdleAll(false);
  EXPECT_TRUE(field->themes.empty());
  EXPECT_TRUE(button->themes.empty());
}

TEST_F(PropertiesWindowTest, AClickOnAValueOpensItsEditorWithTheValueForTyping) {
  Select({field});
  TruePropertyDisplayer* row = List().RowOfProperty(kPropLeft);
  ASSERT_TRUE(row && row->Row() > 0);
  VCellScrolledView* pane = List().GetCellsPane();
  int32_t x = 0, y = 0, ox = 0, oy = 0;
  pane->GetWindowPosition(&x, &y);
  pane->GetScrollOrigin(&ox, &oy);
  x += List().GetColumnLeft(2, true) - ox + 30;
  y += List().GetRowTop(row->Row(), true) - oy + 8;
  VClic down(x, y, 0, false, false, false, false, false, 1, 0);
  host->HandleClick(down);
  VClic up(x, y, 0, true, false, false, false, false, 1, 0);
  host->HandleClick(up);
  EXPECT_EQ(List().CurrentRow(), row);
  ASSERT_TRUE(row->GetControl()->IsFocused());
  auto* box = dynamic_cast<VEditBox*>(row->GetControl());
  ASSERT_TRUE(box && box->GetEditor());
  VText text;
  box->GetEditor()->GetText(text);
  EXPECT_EQ(Text(text), "10");
  Key(0, 138);  // Home and shift-End select the text
  Key(0, 139, true);
  Type("77");
  Key(13, 13);
  EXPECT_EQ(field->bounds.left, 77);
}

TEST_F(PropertiesWindowTest, TheNameOfTheFormAndOfAnObjectChangeThroughTheirRows) {
  Select({});
  ASSERT_TRUE(Edit(kPropFormTitle));
  Type("Invoices");
  Key(13, 13);
  EXPECT_EQ(editor->Header().title, "Invoices");
  Select({button});
  ASSERT_TRUE(Edit(kPropObjectName));
  Type("bSave");
  Key(13, 13);
  EXPECT_EQ(button->name, "bSave");
  EXPECT_EQ(Stored()->Header().title, "Invoices");
}

TEST_F(PropertiesWindowTest, KeysMoveOverTheRowsFoldThemesAndFindNamesByTheirFirstLetters) {
  Select({field});
  const int16_t all = List().RowCount();
  Key(0, 138);  // Home: the first row, the first theme
  ASSERT_TRUE(List().CurrentRow());
  EXPECT_EQ(List().CurrentRow()->Row(), 1);
  Key(0, 145);  // down
  EXPECT_EQ(List().CurrentRow()->GetName(), "Type");
  Key(0, 139);  // End
  EXPECT_EQ(List().CurrentRow()->Row(), all);
  // Typed letters in quick succession look for the names that begin with them.
  HostClockUseManualTime(true, 1000000000ull);
  Key('f', 'f');
  Key('o', 'o');
  EXPECT_EQ(List().CurrentRow()->GetName(), "Font size");
  // After a pause a letter starts a new search.
  HostClockAdvance(1000000000ull);
  Key('b', 'b');
  EXPECT_EQ(List().CurrentRow()->GetName(), "Bold");
  HostClockUseManualTime(false);
  // The left arrow on a theme folds it to one row; the right arrow opens it again.
  Key(0, 138);
  Key(0, 142);
  const int16_t folded = List().RowCount();
  EXPECT_EQ(folded, all - 4);  // the Objects theme's four rows of a field: type, name, table, field
  Key(0, 143);
  EXPECT_EQ(List().RowCount(), all);
}

}  // namespace
