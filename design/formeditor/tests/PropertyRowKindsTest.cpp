// The property list's rows of patterns, line widths, typefaces, keyboard shortcuts and types: which
// objects show them, the values they read, a choice landing in the object and in the form as it is
// written, the texts a shortcut reads as, the shortcut row's "..." button asking for a new shortcut,
// and the type row changing an object into another kind of its family.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/ShortcutDialog.h"
#include "design/formobjects/PropertyEditors.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/values/VStrInMem.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/views/PatternList.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VWindow.h"

namespace {

// Runs a real properties panel over a form editor held in memory, with a rectangle, a line, a
// static text and two buttons on the form. A test selects objects, puts a value or a text into a
// row's command, sends the panel that row's message and lets the window idle; then it compares the
// object, the value the command now reads and, in several tests, the form written out and loaded
// again. Selection comes first, because the rows and their values follow the selected objects. The
// shortcut test goes in through injected mouse events instead, and the shortcut texts are checked
// without a panel.
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

// The object pointers are borrowed from the editor's chain, and the panel is made inside host, so
// neither is deleted on its own. A change of type puts another object in the chain, which is why
// that test finds the result through a neighbour and not through the old pointer.
class PropertyRowKindsTest : public ::testing::Test {
 protected:
  // The editor must exist before the panel, which is given a plain pointer to it. The order of
  // creation matters too: the stored form is read by index, so the rectangle is 0 and the first
  // button 3.
  void SetUp() override {
    editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    rect = editor->CreateObject(kToolRect, TbRect{20, 10, 60, 110});
    line = editor->CreateObject(kToolLine, TbRect{80, 10, 90, 110});
    text = editor->CreateObject(kToolText, TbRect{100, 10, 120, 110});
    button = editor->CreateObject(kToolButton, TbRect{130, 10, 150, 90});
    button2 = editor->CreateObject(kToolButton, TbRect{160, 10, 180, 90});
    const TbRect hidden{40, 40, 480, 360};
    window = TbNewCWindow(nullptr, &hidden, P("\x05Props"), true, 8, kTbInFrontOfAll, false, 0);
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 420);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 420, 0);
    panel->SetVisible(true);
    host->TakeFocus();
  }
  // Clearing the hook keeps one test's dialog answer from reaching the next. The host goes before
  // the window it was built on, and the editor, destroyed later with the fixture, outlives the
  // panel that points to it.
  void TearDown() override {
    InstallHook<ShortcutDialogServices>({});
    delete host;
    TbDisposeWindow(window);
  }
  // Setting the flags directly allows several objects to be selected at once, after
  // SelectOnly(nullptr) has dropped the earlier selection. Refresh must follow, so that the panel
  // reads the new selection.
  void Select(std::initializer_list<LayoutObject*> objects) {
    editor->SelectOnly(nullptr);
    for (LayoutObject* o : objects) o->selected = true;
    panel->Refresh();
  }
  PropertyList& List() { return *panel->List(); }
  // Having a row object is not enough: its number must be positive and the list must give the same
  // row back for that number, so a number now held by another row does not count as shown.
  bool Shows(int32_t property) {
    TruePropertyDisplayer* row = List().RowOfProperty(property);
    return row && row->Row() > 0 && List().RowAt(row->Row()) == row;
  }
  VCommand* CommandOf(int32_t property) { return panel->GetCommand(property); }
  // A value chosen in a row's control, as its menu sends it.
  void Choose(int32_t property, int32_t value) {
    TruePropertyDisplayer* row = List().RowOfProperty(property);
    // A failed ASSERT leaves only this helper; the calling test goes on and its own checks then
    // run against an unchanged object.
    ASSERT_TRUE(row && row->Row() > 0) << property;
    List().SelectRow(row->Row(), true, 1);
    CommandOf(property)->SetLong(row->GetControl(), value, 0);
    // The command holds the new value at this point; the message is what tells the panel to apply
    // it to the selected objects. The idle pass then runs before the caller looks at the result.
    panel->SendMessage(row->GetControl(), property, 0);
    host->IdleAll(false);
  }
  // Loading the bytes into a second editor means that what the callers compare can only have come
  // through the written form, not from the live objects.
  std::unique_ptr<LayoutEditor> Stored() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(editor->WriteForm(&bytes));
    auto again = std::make_unique<LayoutEditor>(0);
    EXPECT_EQ(again->LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
    again->SetCurrentPage(1);
    return again;
  }
  // Follows the chain from its first object, counting from 0, and gives null when the chain ends
  // before the index is reached.
  LayoutObject* StoredAt(LayoutEditor& stored, int index) {
    LayoutObject* o = stored.GetLayoutObjectAt(-1);
    for (int i = 0; i < index && o; ++i) o = o->next;
    return o;
  }

  std::unique_ptr<LayoutEditor> editor;
  LayoutObject *rect = nullptr, *line = nullptr, *text = nullptr, *button = nullptr, *button2 = nullptr;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

// Each case selects one object alone, so a row that shows can only be due to that object. The text
// has a fill but no line rows, the line has line rows but no fill, and the button has neither.
TEST_F(PropertyRowKindsTest, PatternAndLineRowsShowForTheObjectsThatHaveThem) {
  const struct {
    const char* what;
    LayoutObject* object;
    bool fill, linePattern, width, shortcut;
  } cases[] = {
      {"a rectangle", rect, true, true, true, false},
      {"a line", line, false, true, true, false},
      {"a static text", text, true, false, false, false},
      {"a button", button, false, false, false, true},
  };
  for (const auto& c : cases) {
    Select({c.object});
    EXPECT_EQ(Shows(kPropFillPattern), c.fill) << c.what;
    EXPECT_EQ(Shows(kPropLinePattern), c.linePattern) << c.what;
    EXPECT_EQ(Shows(kPropLineWidth), c.width) << c.what;
    EXPECT_EQ(Shows(kPropShortcut), c.shortcut) << c.what;
  }
}

TEST_F(PropertyRowKindsTest, AChosenPatternOrWidthLandsInTheObjectAndInTheStoredForm) {
  const std::vector<FillPattern> patterns = ReadPatternList();
  // The test goes up to value 4, the third pattern, so a shorter list must stop it here before
  // patterns[2] is read.
  ASSERT_GE(patterns.size(), 4u);
  auto* drawing = static_cast<DrawingObject*>(rect);
  Select({rect});
  // Pattern n of the list is the value n + 1; 1 is no pattern.
  Choose(kPropFillPattern, 4);
  EXPECT_TRUE(drawing->fillShown);
  // Value 4 less the one place for "no pattern" is the third pattern, which is patterns[2] counted
  // from zero.
  EXPECT_EQ(FillPattern(std::to_array(drawing->fillPattern)), patterns[2]);
  EXPECT_EQ(CommandOf(kPropFillPattern)->GetLong(), 4);
  Choose(kPropLinePattern, 1);
  // Choosing no pattern clears the shown flag, and the command gets its 1 back from that flag.
  EXPECT_FALSE(drawing->lineShown);
  EXPECT_EQ(CommandOf(kPropLinePattern)->GetLong(), 1);
  Choose(kPropLineWidth, 3);
  EXPECT_EQ(drawing->lineWidth, 3);
  EXPECT_FALSE(drawing->hairline);
  // A position beyond the list changes nothing.
  Choose(kPropFillPattern, int32_t(patterns.size()) + 2);
  // The highest valid value is the pattern count plus 1. With 4 patterns the values run from 1 to
  // 5, so the 6 sent here is the first past the end, and the fill stays as it was.
  EXPECT_EQ(FillPattern(std::to_array(drawing->fillPattern)), patterns[2]);
  EXPECT_TRUE(editor->Modified());

  const std::unique_ptr<LayoutEditor> stored = Stored();
  // The object was built anew from the stored bytes, so its class is checked by dynamic_cast
  // before its drawing fields are read.
  auto* again = dynamic_cast<DrawingObject*>(StoredAt(*stored, 0));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->fillShown);
  EXPECT_EQ(FillPattern(std::to_array(again->fillPattern)), patterns[2]);
  EXPECT_FALSE(again->lineShown);
  EXPECT_EQ(again->lineWidth, 3);
  // Width 0 is the hairline.
  Choose(kPropLineWidth, 0);
  EXPECT_TRUE(drawing->hairline);
  EXPECT_EQ(CommandOf(kPropLineWidth)->GetLong(), 0);
}

// The text keeps fillShown and fillPattern in its own class, apart from those of the drawing
// objects, so one row has to read and write both kinds.
TEST_F(PropertyRowKindsTest, AStaticTextsFillPatternIsItsOwn) {
  auto* t = static_cast<TextObject*>(text);
  Select({text});
  EXPECT_EQ(CommandOf(kPropFillPattern)->GetLong(), 1);  // a new text has no fill
  Choose(kPropFillPattern, 2);
  EXPECT_TRUE(t->fillShown);
  // Value 2 is the first pattern of the list, hence index 0.
  EXPECT_EQ(FillPattern(std::to_array(t->fillPattern)), ReadPatternList()[0]);
  // The rectangle and the text together: one value while they agree, none when they differ.
  static_cast<DrawingObject*>(rect)->fillShown = false;
  Select({rect, text});
  // The text is filled with the first pattern and the rectangle has no fill, so there is no common
  // value to show.
  EXPECT_TRUE(HoldsNoValue(*CommandOf(kPropFillPattern)));
  Choose(kPropFillPattern, 1);
  EXPECT_FALSE(t->fillShown);
  // The choice went to both objects, so they agree again and the row reads 1.
  EXPECT_EQ(CommandOf(kPropFillPattern)->GetLong(), 1);
}

TEST_F(PropertyRowKindsTest, TheFontRowOffersTheInstalledFontsAndTakesOneByItsName) {
  VSystem system;
  // The global points at a local object, so it has to be set back to null before the test returns.
  // The fonts are enumerated before the row is asked for its list.
  gVSystem = &system;
  system.EnumerateFonts();
  auto* t = static_cast<TextObject*>(text);
  t->font.font = TbGetAppFont();
  Select({text});
  unsigned char name[256] = {};
  TbGetFontName(TbGetAppFont(), name);
  // TbGetFontName fills a Pascal string: name[0] is the length and the characters begin at name +
  // 1.
  const std::string appFont(reinterpret_cast<const char*>(name + 1), name[0]);
  ASSERT_FALSE(appFont.empty());
  VCommand* font = CommandOf(kPropFont);
  ASSERT_TRUE(font && font->GetValueArray());
  VStr<255> shown;
  font->GetValueText(shown);
  char buffer[256] = {};
  shown.ToCString(buffer, sizeof buffer, kCharSetMac);
  EXPECT_EQ(buffer, appFont);
  // Another installed font chosen from the list lands in the text by its number.
  VArrayValue* fonts = font->GetValueArray();
  // One font besides the text's own is needed, or there would be nothing different to choose.
  ASSERT_GE(fonts->GetCount(), 2);
  // Positions in the list count from 1. The first font is taken unless it is the one the text
  // already has, and then the second.
  int32_t other = 1;
  VStr<255> candidate;
  fonts->GetString(candidate, nullptr, other);
  candidate.ToCString(buffer, sizeof buffer, kCharSetMac);
  if (std::string(buffer) == appFont) {
    other = 2;
    fonts->GetString(candidate, nullptr, other);
    candidate.ToCString(buffer, sizeof buffer, kCharSetMac);
  }
  const std::string chosen = buffer;
  TruePropertyDisplayer* row = List().RowOfProperty(kPropFont);
  ASSERT_TRUE(row && row->Row() > 0);
  List().SelectRow(row->Row(), true, 1);
  // This row is set by name and not by number; the panel finds the font number for the name, which
  // is why an unknown name can leave the font alone.
  font->SetText(row->GetControl(), candidate, 0);
  panel->SendMessage(row->GetControl(), kPropFont, 0);
  host->IdleAll(false);
  TbGetFontName(t->font.font, name);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), chosen);
  EXPECT_NE(t->font.font, TbGetAppFont());
  // A name no font has changes nothing.
  const int16_t kept = t->font.font;
  VStr<255> unknown;
  unknown.FromCString("No such font here", kCharSetMac);
  font->SetText(row->GetControl(), unknown, 0);
  panel->SendMessage(row->GetControl(), kPropFont, 0);
  host->IdleAll(false);
  EXPECT_EQ(t->font.font, kept);
  gVSystem = nullptr;
}

TEST_F(PropertyRowKindsTest, EveryThemeRowHasItsIconFromTheProgramsResources) {
  // Without this check an empty list would let the loop pass without looking at one icon.
  ASSERT_FALSE(List().ShownThemes().empty());
  for (ThemePropertyDisplayer* theme : List().ShownThemes()) {
    ASSERT_TRUE(theme->Icon()) << theme->GetName();
    EXPECT_EQ(theme->Icon()->GetWidth(), 16) << theme->GetName();
    EXPECT_EQ(theme->Icon()->GetHeight(), 16) << theme->GetName();
  }
}

TEST(ShortcutTextTest, AShortcutReadsAsItsModifiersThenItsKey) {
  // The modifiers are in the low 16 bits, the character in bits 16 to 23 and the key code from bit
  // 24 up. Command with 'A' is 0x100 | 0x410000 = 0x410100, and Shift with key 0x7A is 0x7A000200.
  const int32_t kCommand = 0x100, kShift = 0x200, kOption = 0x800;
  const struct {
    // The modifiers come out as Ctrl, Alt, Shift in that order, the character keeps its case, and
    // the control character 13 is written as a backslash and its decimal code.
    int32_t value;
    const char* text;
  } cases[] = {
      {0, ""},
      {kCommand | 'A' << 16, "Ctrl+ A"},
      {'A' << 16, " A"},
      {kCommand | kOption | kShift | 'z' << 16, "Ctrl+Alt+Shift+ z"},
      {kShift | int32_t(0x7Au << 24), "Shift+F1"},  // a named key, whatever its character
      {kCommand | 13 << 16, "Ctrl+\\13"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortcutText(c.value), c.text) << std::hex << c.value;
}

// The dialog's answer for the test: the key it is given comes back as Ctrl+K.
bool CaptureCtrlK(uint8_t* character, uint8_t* keyCode, uint16_t* modifiers) {
  *character = 'K';
  *keyCode = 0x28;
  *modifiers = 0x100;
  return true;
}

TEST_F(PropertyRowKindsTest, TheShortcutsButtonTakesANewShortcutForTheOneSelectedButton) {
  // The hook stands in for the dialog, so the press below gets its answer at once and no user is
  // needed.
  InstallHook<ShortcutDialogServices>({.captureShortcut = CaptureCtrlK});
  auto* v = static_cast<VarObject*>(button);
  Select({button});
  EXPECT_EQ(CommandOf(kPropShortcut)->GetLong(), 0);
  TruePropertyDisplayer* row = List().RowOfProperty(kPropShortcut);
  ASSERT_TRUE(row && row->Row() > 0);
  // The row is selected first, as its control is expected to be visible and in place when its
  // button is looked up.
  List().SelectRow(row->Row(), true, 1);
  auto* editorControl = dynamic_cast<KeySwitchEditor*>(row->GetControl());
  ASSERT_TRUE(editorControl && editorControl->IsVisible());
  VPushButton* dots = editorControl->Button();
  ASSERT_TRUE(dots);
  // Its button stands at the right end of the row's value cell.
  int32_t bx = 0, by = 0;
  dots->GetWindowPosition(&bx, &by);
  int32_t cx = 0, cy = 0;
  editorControl->GetWindowPosition(&cx, &cy);
  EXPECT_EQ(bx + dots->GetWidth(), cx + editorControl->GetWidth());
  EXPECT_EQ(dots->GetWidth(), kEditorButtonWidth);
  // A press on it, where the list shows it.
  VCellScrolledView* pane = List().GetCellsPane();
  int32_t px = 0, py = 0, ox = 0, oy = 0;
  pane->GetWindowPosition(&px, &py);
  pane->GetScrollOrigin(&ox, &oy);
  // Horizontally the point is the right edge of column 2, less the scroll, less half the button's
  // width, which is the middle of the button. Vertically it is 8 below the top of the row.
  const int32_t x = px + List().GetColumnRight(2, true) - ox - kEditorButtonWidth / 2;
  const int32_t y = py + List().GetRowTop(row->Row(), true) - oy + 8;
  // As the screen gives it: the button follows the mouse until its release.
  TbRect content{};
  TbGetWindowContentRect(window, &content);
  // The point so far is relative to the window's content, so the content's top left corner is
  // added to make it a screen position.
  const DisplayPoint at{.v = int16_t(content.top + y), .h = int16_t(content.left + x)};
  DisplayInjectMouseDown(at);
  // The release is queued before the press is handled, because the button tracks the mouse inside
  // HandleClick and would otherwise have no release to end on.
  DisplayInjectMouseUp(at);
  TbEventRecord event{};
  // Only the press is taken from the queue here; the release stays there for the button's
  // tracking.
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
  VClic press(event, window);
  host->HandleClick(press);
  TbGetNextEvent(kTbMouseUpMask, &event);
  host->IdleAll(false);
  // The field names do not match what they hold: shortcutModifiers has the key code in [0] and the
  // character in [1], while shortcutKey has the modifier bits.
  EXPECT_EQ(v->shortcutModifiers[0], 0x28);
  EXPECT_EQ(v->shortcutModifiers[1], 'K');
  EXPECT_EQ(v->shortcutKey, 0x100);
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(ShortcutText(CommandOf(kPropShortcut)->GetLong()), "Ctrl+ K");
  const std::unique_ptr<LayoutEditor> stored = Stored();
  auto* again = static_cast<VarObject*>(StoredAt(*stored, 3));
  // The static_cast checks nothing, so IsVariable confirms the kind of object before its shortcut
  // fields are read.
  ASSERT_TRUE(again && again->IsVariable());
  EXPECT_EQ(again->shortcutModifiers[1], 'K');
  EXPECT_EQ(again->shortcutKey, 0x100);

  // Two buttons: one shortcut cannot serve both; the dialog does not open.
  editor->SetModified(false);
  Select({button, button2});
  const int beeps = DisplayBeepCount();
  EXPECT_FALSE(editor->EditShortcutOfVariable());
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_EQ(static_cast<VarObject*>(button2)->shortcutKey, 0);
  // The flag was cleared just before, so it shows that the refused request left the form unmarked.
  EXPECT_FALSE(editor->Modified());
}

}  // namespace

namespace {

// Positions run from 1 to the count. A missing command or a command without a list gives an empty
// result, the same as a list with no entries.
std::vector<std::string> ChoiceTexts(VCommand* command) {
  std::vector<std::string> out;
  VArrayValue* choices = command ? command->GetValueArray() : nullptr;
  for (int32_t i = 1; choices && i <= choices->GetCount(); ++i) {
    VStr<255> text;
    choices->GetString(text, nullptr, i);
    char buffer[256] = {};
    text.ToCString(buffer, sizeof buffer, kCharSetMac);
    out.push_back(buffer);
  }
  return out;
}

TEST_F(PropertyRowKindsTest, TheTypeRowOffersTheKindsAnObjectMayBecomeAndChangesIt) {
  static_cast<DrawingObject*>(rect)->fillShown = false;
  rect->name = "Frame";
  rect->foreColor = 0x123456;
  Select({rect});
  // The whole list is compared, so its order counts as well as its texts.
  EXPECT_EQ(ChoiceTexts(CommandOf(kPropKindName)),
            (std::vector<std::string>{"Rectangle", "Rounded rectangle", "Oval", "Matrix"}));
  Select({button});
  const std::vector<std::string> buttons = ChoiceTexts(CommandOf(kPropKindName));
  ASSERT_EQ(buttons.size(), 11u);
  EXPECT_EQ(buttons[0], "Button");
  EXPECT_EQ(buttons[6], "Check box");
  // Objects of different families offer nothing.
  Select({rect, button});
  EXPECT_TRUE(ChoiceTexts(CommandOf(kPropKindName)).empty());

  // The rectangle becomes an oval in its place, with its name, colours and fill.
  Select({rect});
  LayoutObject* before = rect->previous;
  // The neighbours are remembered because the rectangle is about to be replaced; the object
  // standing before the old next one is then the result.
  LayoutObject* after = rect->next;
  VCommand* type = CommandOf(kPropKindName);
  VStr<255> oval;
  oval.FromCString("Oval", kCharSetMac);
  type->SetText(nullptr, oval, 0);
  panel->SendMessage(List().RowOfProperty(kPropKindName)->GetControl(), kPropKindName, 0);
  host->IdleAll(false);
  LayoutObject* made = after ? after->previous : nullptr;
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetKind(), kKindOval);
  EXPECT_EQ(made->previous, before);
  EXPECT_TRUE(made->selected);
  EXPECT_EQ(made->name, "Frame");
  EXPECT_EQ(made->foreColor, 0x123456);
  EXPECT_FALSE(static_cast<DrawingObject*>(made)->fillShown);
  EXPECT_TRUE(editor->Modified());
  // The new object is selected in place of the old one, so the row again offers the four kinds of
  // its family.
  EXPECT_EQ(ChoiceTexts(CommandOf(kPropKindName)).size(), 4u);

  // A button becomes a check box: one class, another object type; the form keeps it.
  Select({button});
  VStr<255> check;
  check.FromCString("Check box", kCharSetMac);
  CommandOf(kPropKindName)->SetText(nullptr, check, 0);
  panel->SendMessage(List().RowOfProperty(kPropKindName)->GetControl(), kPropKindName, 0);
  host->IdleAll(false);
  int kinds20 = 0;
  // Each comparison adds 0 or 1. The total must be exactly 1, so a second object left beside the
  // changed one would show.
  for (LayoutObject* o = editor->GetLayoutObjectAt(-1); o; o = o->next) kinds20 += o->GetKind() == 20;
  EXPECT_EQ(kinds20, 1);
  const std::unique_ptr<LayoutEditor> stored = Stored();
  int storedChecks = 0, storedOvals = 0;
  for (LayoutObject* o = stored->GetLayoutObjectAt(-1); o; o = o->next) {
    storedChecks += o->GetKind() == 20;
    storedOvals += o->GetKind() == kKindOval;
  }
  // Both changes made in this test have to be in the stored form, the oval from the first half and
  // the check box from the second.
  EXPECT_EQ(storedChecks, 1);
  EXPECT_EQ(storedOvals, 1);
  // A kind of another family is refused with a beep and changes nothing.
  Select({text});
  const int beeps = DisplayBeepCount();
  // "Oval" is a valid kind for a rectangle but not for a static text, so the same text that worked
  // above is refused here.
  CommandOf(kPropKindName)->SetText(nullptr, oval, 0);
  panel->SendMessage(List().RowOfProperty(kPropKindName)->GetControl(), kPropKindName, 0);
  host->IdleAll(false);
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_EQ(text->GetKind(), kKindText);
}

}  // namespace
