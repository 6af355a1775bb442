// The layout window's context menu on the headless screen: a contextual press pops up the menu of the
// editor's mode and selection, with no run of separators; a release on Copy puts the selection on
// the clipboard, Paste brings it back aside and renamed, Cut takes it away as one step; the order,
// border and align submenus, Select Similar and a variable's choice list do what they say.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutContextMenu.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formobjects/LibraryPictureServices.h"
#include "design/formobjects/PropertyNumbers.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbScrap.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

// Heights of a menu line and a separator, from which the pop-up test works out where to release
// the mouse. They must match what the menu draws.
constexpr int16_t kItemHeight = 18, kSeparatorHeight = 8;

// Each test works on a shown page with rectangles A and B and an oval C. A and C share their left
// edge, B lies to the right, and the names let a test find an object again after an undo has
// replaced it.
class LayoutContextMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
    fStructure = std::make_unique<TemporaryStructure>();
    auto editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    editor->CreateObject(kToolRect, TbRect{60, 150, 100, 250})->name = "A";
    editor->CreateObject(kToolRect, TbRect{80, 300, 120, 400})->name = "B";
    editor->CreateObject(kToolOval, TbRect{160, 150, 200, 250})->name = "C";
    // The selection is cleared, so a test starts with nothing selected and chooses its own
    // objects.
    editor->SelectAll(false);
    // The window takes the editor over here, so the fixture keeps just a borrowed pointer, which
    // is valid until the window closes or shows another form.
    ASSERT_TRUE(ShowLayoutEditor(std::move(editor), reinterpret_cast<const unsigned char*>("\x04" "Form"), TbPoint{40, 40}));
    e = CurrentLayoutEditor();
    ASSERT_TRUE(e);
    // An empty clipboard is what makes Paste start out disabled; a scrap left by an earlier test
    // would change the menu.
    TbZeroScrap();
  }
  void TearDown() override {
    // The window goes before the structure, so no open editor is left over a structure that has
    // been taken away.
    CloseLayoutWindow();
    ClearModalDialogScreen();
    fStructure.reset();
    HostClockUseManualTime(false);
  }
  // Looks through the shown page and gives null when no object has the name, which the cut test
  // uses to see that an object is gone.
  LayoutObject* Named(const char* name) const {
    for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next)
      if (o->name == name) return o;
    return nullptr;
  }
  // The names in chain order, which is drawing order from back to front: the last name is the
  // frontmost object.
  std::string Order() const {
    std::string out;
    for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next) out += (out.empty() ? "" : ",") + o->name;
    return out;
  }
  std::string Selected() const {
    std::string out;
    for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next)
      if (o->selected) out += (out.empty() ? "" : ",") + o->name;
    return out;
  }
  // The item of that role chosen in the menu the editor shows now (or in its submenu).
  bool Choose(int16_t role, int16_t subItem = 0) {
    // The menu is built anew for each choice, so its items reflect the selection and the objects
    // as they are at that moment.
    ContextMenus menus = BuildContextMenu(*e);
    EXPECT_TRUE(menus.menu);
    const int16_t item = ItemOfRole(menus.number, role);
    EXPECT_GT(item, 0) << role;
    // A choice carries the menu's number in its upper 16 bits and the item in its lower 16, so
    // item 5 of menu 555 is 36372485.
    int32_t choice = (int32_t(menus.number) << 16) | item;
    // An item with a submenu keeps the submenu's number as its mark, so the choice is made up from
    // that number and the item inside the submenu.
    if (subItem) choice = (int32_t(TbGetMenuItemMark(menus.menu, item)) << 16) | subItem;
    // The result tells whether the choice changed something; the tests take false as "nothing to
    // do" for an item that cannot apply.
    const bool done = DoContextMenuChoice(*e, menus, choice, TbPoint{0, 0});
    DisposeContextMenu(menus);
    return done;
  }
  static DisplayPoint Global(TbPoint local) {
    // The conversion works on the current port, so the window's port is set for it and the
    // caller's port put back afterwards. The point is passed by value, so the caller's own stays
    // local.
    TbPort* saved = TbGetPort();
    TbSetPort(&LayoutEditorWindow()->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{local.v, local.h};
  }

  std::unique_ptr<TemporaryStructure> fStructure;
  LayoutEditor* e = nullptr;
};

TEST_F(LayoutContextMenu, EveryMenuHoldsItsItemsWithoutARunOfSeparators) {
  for (bool user : {false, true}) {
    for (bool selected : {false, true}) {
      e->SetUserMode(user);
      if (selected) e->SelectOnly(Named("A"));
      else e->SelectAll(false);
      ContextMenus menus = BuildContextMenu(*e);
      ASSERT_TRUE(menus.menu) << user << selected;
      const int16_t count = TbCountMenuItems(menus.menu);
      // Starting as if a separator had just passed makes a separator on the first line fail as
      // well, and the check after the loop catches one on the last line.
      bool lastSeparator = true;
      for (int16_t i = 1; i <= count; ++i) {
        unsigned char text[256];
        TbGetMenuItemText(menus.menu, i, text);
        const bool separator = text[0] > 0 && text[1] == '-';
        EXPECT_FALSE(separator && lastSeparator) << menus.number << " item " << i;
        // Both directions are checked: a separator may have no role, and an item that is not a
        // separator must have one, or choosing it could do nothing.
        EXPECT_EQ(separator, [&] {
          for (int16_t role = 1; role <= kLastRole; ++role)
            if (ItemOfRole(menus.number, role) == i) return false;
          return true;
        }()) << menus.number << " item " << i << ": an item without a role is a separator";
        lastSeparator = separator;
      }
      EXPECT_FALSE(lastSeparator) << menus.number;
      DisposeContextMenu(menus);
    }
  }
  e->SetUserMode(false);
  e->SelectAll(false);
  ContextMenus menus = BuildContextMenu(*e);
  // In the design mode with nothing selected the editor shows menu 554; the tests with a selection
  // look up their roles in menu 555.
  EXPECT_EQ(menus.number, 554);
  EXPECT_FALSE(TbIsMenuItemEnabled(menus.menu, ItemOfRole(554, kRoleCopy))) << "nothing to copy";
  EXPECT_FALSE(TbIsMenuItemEnabled(menus.menu, ItemOfRole(554, kRolePaste))) << "nothing to paste";
  DisposeContextMenu(menus);
}

TEST_F(LayoutContextMenu, ACopyChosenFromThePopUpIsPastedAsideAndRenamedAndACutIsOneStep) {
  // A contextual press on A, released on Copy (the fifth line: three items, a separator, Cut).
  const TbRect a = e->FormToWindowRect(Named("A")->bounds);
  const DisplayPoint press = Global(TbPoint{int16_t(a.top + 10), int16_t(a.left + 10)});
  // The control key is what makes this press a contextual one. The event is then fetched from the
  // queue and handed to the window as the program's event loop would do.
  DisplayInjectMouseDown(press, kDisplayControlKey);
  TbEventRecord event{};
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
  // Three items, a separator and Cut take 3 * 18 + 8 + 18 = 80, so Copy covers 80 to 98 below the
  // press and the release at 4 * 18 + 8 + 9 = 89 hits its middle.
  const DisplayPoint copy{int16_t(press.v + 4 * kItemHeight + kSeparatorHeight + kItemHeight / 2), int16_t(press.h + 20)};
  // The menu keeps control while it is tracked, so the move and the release are scripted
  // beforehand and played during the call to LayoutWindowEvent.
  ScriptedInput input({[&] {
    DisplayMoveMouse(copy);
    DisplayInjectMouseUp(copy);
  }});
  LayoutWindowEvent(event);
  EXPECT_EQ(input.Overrun(), 0u) << "the menu stayed open";
  EXPECT_EQ(Selected(), "A") << "the pressed object is selected";
  ASSERT_GT(TbGetScrap(nullptr, TbFourCC("OBQ9"), nullptr), 0) << "the copy is on the clipboard";

  ASSERT_TRUE(Choose(kRolePaste));
  EXPECT_EQ(e->CountAllObjects(), 4);
  LayoutObject* pasted = nullptr;
  // Paste leaves the new object selected in place of the old selection, so the selected object
  // found here is the pasted one.
  for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected) pasted = o;
  ASSERT_NE(pasted, nullptr);
  EXPECT_NE(pasted->name, "A") << "a name the form has is not taken twice";
  EXPECT_EQ(pasted->bounds.left, Named("A")->bounds.left + 10) << "aside of the object it came from";
  EXPECT_EQ(e->UndoLabel(true), "Paste");
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(e->CountAllObjects(), 3);

  // After the cut no object is called B and its place is free, so the paste keeps both the name
  // and the left edge of 300, unlike the copy of A above, which is renamed and moved by 10.
  e->SelectOnly(Named("B"));
  ASSERT_TRUE(Choose(kRoleCut));
  EXPECT_EQ(Named("B"), nullptr);
  ASSERT_TRUE(Choose(kRolePaste));
  ASSERT_NE(Named("B"), nullptr) << "its own name again, the form has it no more";
  EXPECT_EQ(Named("B")->bounds.left, 300) << "in its place";
  // Two undos are needed, first for the paste and then for the cut, which shows that each was
  // recorded as a step of its own.
  ASSERT_TRUE(UndoLayoutEditing(true));
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_NE(Named("B"), nullptr) << "the cut undone";
}

TEST_F(LayoutContextMenu, TheOrderBorderAlignAndSimilarItemsChangeTheSelection) {
  e->SelectOnly(Named("B"));
  const struct {
    int16_t item;
    const char* order;
  } kOrders[] = {{1, "A,C,B"}, {4, "A,B,C"}, {2, "B,A,C"}, {3, "A,B,C"}};
  // The rows build on one another, starting from A,B,C: B goes to the front, one step backward, to
  // the back, and one step forward to where it began.
  for (const auto& c : kOrders) {
    ASSERT_TRUE(Choose(kRoleOrder, c.item)) << c.item;
    EXPECT_EQ(Order(), c.order) << c.item;
  }
  e->SelectOnly(Named("C"));
  {
    ContextMenus menus = BuildContextMenu(*e);
    // The submenu is reached through the mark of its parent item. C is last in the chain and so
    // already in front, which leaves just the two backward moves enabled.
    TbMenuHandle order = TbGetMenuHandle(TbGetMenuItemMark(menus.menu, ItemOfRole(555, kRoleOrder)));
    ASSERT_NE(order, nullptr);
    const bool kEnabled[] = {false, true, false, true};  // front, back, forward, backward
    for (int16_t i = 1; i <= 4; ++i) EXPECT_EQ(TbIsMenuItemEnabled(order, i), kEnabled[i - 1]) << "the last object, item " << i;
    DisposeContextMenu(menus);
  }
  EXPECT_FALSE(Choose(kRoleOrder, 3)) << "the last object cannot move forward";
  EXPECT_FALSE(Choose(kRoleOrder, 1)) << "nor come to the front";
  e->SelectOnly(Named("B"));

  ASSERT_TRUE(Choose(kRoleBorder, 4));
  // The border items start at 1 and the styles at 0, so item 4 gives style 3, and the same item
  // must later carry the mark.
  EXPECT_EQ(Named("B")->borderStyle, 3);
  ContextMenus menus = BuildContextMenu(*e);
  TbMenuHandle borders = TbGetMenuHandle(TbGetMenuItemMark(menus.menu, ItemOfRole(555, kRoleBorder)));
  ASSERT_NE(borders, nullptr);
  EXPECT_NE(TbGetMenuItemMark(borders, 4), 0) << "the object's border is marked";
  DisposeContextMenu(menus);

  e->SelectAll(true);
  ASSERT_TRUE(Choose(kRoleAlign, 1));
  // B moves from 300 to 150, the left edge that A and C already have, and its right edge from 400
  // to 250, so its width of 100 is kept.
  EXPECT_EQ(Named("A")->bounds.left, 150);
  EXPECT_EQ(Named("B")->bounds.left, 150) << "left edges on the leftmost";
  EXPECT_EQ(Named("B")->bounds.right, 250);
  ASSERT_TRUE(Choose(kRoleAlign, 3));
  EXPECT_EQ(Named("C")->bounds.top, 60) << "top edges on the topmost";
  EXPECT_EQ(e->UndoLabel(true), "Align");
  // One undo takes back the top alignment alone: C returns from 60 to 160.
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(Named("C")->bounds.top, 160);

  // Objects are looked up by name again, since an undo puts copies in their place and earlier
  // pointers no longer hold.
  e->SelectOnly(Named("A"));
  ASSERT_TRUE(Choose(kRoleSelectSimilar));
  EXPECT_EQ(Selected(), "A,B") << "the rectangles, not the oval";

  // Use as Default: the next rectangle made takes the first selected one's colour and border.
  Named("A")->foreColor = 0x0000FF;
  Choose(kRoleUseAsDefault);
  LayoutObject* made = e->CreateObject(kToolRect, TbRect{300, 20, 330, 80});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->foreColor, 0x0000FF);
  EXPECT_EQ(made->borderStyle, Named("A")->borderStyle);
  // The new rectangle keeps the bounds it was made with; the default passes on appearance, not
  // position.
  EXPECT_EQ(made->bounds.top, 300);
  ResetFormEditorState();
}

TEST_F(LayoutContextMenu, SizeToContentGivesAnObjectTheSizeItsContentNeeds) {
  auto text = std::make_unique<TextObject>(e);
  text->text = "One\rA longer second line";
  text->bounds = TbRect{220, 150, 224, 160};
  text->name = "Label";
  // Ownership passes from the unique pointer to the editor's chain. The object is given as both
  // first and last because the inserted chain consists of it alone, and the third argument is a
  // marker, not an address to follow.
  TextObject* label = text.release();
  e->InsertChainAfter(label, label, reinterpret_cast<LayoutObject*>(-1));
  e->SelectOnly(label);
  // Measured in the window's port, as the menu's press has it.
  TbPort* saved = TbGetPort();
  TbSetPort(&LayoutEditorWindow()->port);
  int16_t lineHeight = 0;
  const int16_t second = TextWidthInFont(label->font, "A longer second line", &lineHeight);
  // This makes sure the second line really is the wider one, so the width check below cannot pass
  // by measuring the first line.
  ASSERT_GT(second, TextWidthInFont(label->font, "One", &lineHeight));
  ASSERT_TRUE(Choose(kRoleSizeToContent));
  EXPECT_EQ(label->bounds.top, 220);
  EXPECT_EQ(label->bounds.left, 150) << "the top-left corner kept";
  EXPECT_EQ(label->bounds.right - label->bounds.left, second) << "the widest line";
  EXPECT_EQ(label->bounds.bottom - label->bounds.top, 2 * lineHeight) << "two lines";
  // A second choice finds the bounds already right and reports no change, so it adds no undo step.
  EXPECT_FALSE(Choose(kRoleSizeToContent)) << "it has the size already";
  EXPECT_EQ(e->UndoLabel(true), "Size to Content");

  // Objects without bounds get a size that depends on their type. Type 12 has bounds 200 wide and
  // 10 high: the width is kept and the height raised to 16.
  const struct {
    uint32_t type;
    TbRect bounds;
    int16_t width, height;
  } kVariables[] = {
      {11, TbRect{0, 0, 0, 0}, 150, 65},     // without a size
      {30, TbRect{0, 0, 0, 0}, 5, 5},
      {12, TbRect{10, 10, 20, 210}, 200, 16},  // the thin side widened
      {9, TbRect{0, 0, 0, 0}, 20, 20},
  };
  for (const auto& c : kVariables) {
    // These variables are measured on their own and never join the form, so they live on the stack
    // and leave the undo steps alone.
    VarObject v(e);
    v.objectType = c.type;
    v.bounds = c.bounds;
    int16_t w = 0, h = 0;
    GetContentSize(v, &w, &h);
    EXPECT_EQ(w, c.width) << c.type;
    EXPECT_EQ(h, c.height) << c.type;
  }
  VarObject field(e);
  field.objectType = 0;
  // The bounds are 30 wide and 2 high, so the width must be raised to 100, while the height may
  // grow but not fall under 2.
  field.bounds = TbRect{0, 0, 2, 30};
  int16_t w = 0, h = 0;
  GetContentSize(field, &w, &h);
  EXPECT_EQ(w, 100) << "a text variable at least 100 wide";
  EXPECT_GE(h, 2);
  TbSetPort(saved);
}

TEST_F(LayoutContextMenu, AVariablesChoiceListIsChosenInItsSubmenu) {
  HierList items;
  InitHierList(&items, false, 255);
  AppendHierListTopItem(&items, reinterpret_cast<const unsigned char*>("\x05Paris"), 0);
  // The list is written out as bytes before it is disposed; from here on the test needs the bytes
  // alone, which go into a handle for the structure.
  const std::vector<uint8_t> bytes = WriteHierListBytes(&items, ChoiceListHead{});
  DisposeHierList(&items);
  TbHandle data = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*data, bytes.data(), bytes.size());
  int16_t cities = 0, entry = 0;
  ASSERT_TRUE(AddChoiceList(data, reinterpret_cast<const unsigned char*>("\x06" "Cities"), &cities, &entry));
  auto made = std::make_unique<VarObject>(e);
  made->bounds = TbRect{240, 150, 260, 250};
  made->name = "City";
  LayoutObject* variable = made.release();
  e->InsertChainAfter(variable, variable, reinterpret_cast<LayoutObject*>(-1));
  e->SelectOnly(variable);
  // The cast below is valid only for an editable object, so this is asserted before the choice
  // list is read through it.
  ASSERT_TRUE(variable->IsEditable());
  // Item 1 stands for no list, so the single list that was added is item 2. Choosing item 1
  // afterwards sets the number back to -1.
  ASSERT_TRUE(Choose(kRoleLists, 2));
  EXPECT_EQ(static_cast<EditableObject*>(variable)->GetChoiceList(), cities);
  ASSERT_TRUE(Choose(kRoleLists, 1));
  EXPECT_EQ(static_cast<EditableObject*>(variable)->GetChoiceList(), -1) << "no list";
}

}  // namespace

namespace {

TEST_F(LayoutContextMenu, ASingleSubformOpensItsListFormInTheWindow) {
  TbHandle table = NewTableDescriptor(2, 1);
  SetFieldType(table, 1, kFieldLong);
  const int16_t list = 41;
  std::memcpy(*table + kDescriptorFieldListNumber, &list, 2);
  SetTableDescriptor(2, table);
  SetTableDescriptor(1, NewTableDescriptor(1, 1));
  // The descriptor of table 2 leads to list 41, the list holds the entry "Listing", and the entry
  // leads to form 7. Opening the subform's form follows these links, so all three must be stored.
  ASSERT_TRUE(StoreTableFormList(list, {FormEntry("Listing", 7)}));
  const std::vector<uint8_t> empty = EmptyFormBytes();
  ASSERT_FALSE(empty.empty());
  ASSERT_TRUE(StoreForm(7, empty));
  auto made = std::make_unique<SubFormObject>(e);
  made->bounds = TbRect{240, 150, 300, 350};
  made->name = "Lines";
  // The subform holds its table as a negative number: -2 here, and the form that opens belongs to
  // table 2.
  made->tableNumber = -2;
  made->listFormName = "Missing";
  SubFormObject* subform = made.release();
  e->InsertChainAfter(subform, subform, reinterpret_cast<LayoutObject*>(-1));
  e->SelectOnly(subform);
  ContextMenus menus = BuildContextMenu(*e);
  EXPECT_FALSE(TbIsMenuItemEnabled(menus.menu, ItemOfRole(555, kRoleColors))) << "a subform has no colours";
  EXPECT_TRUE(TbIsMenuItemEnabled(menus.menu, ItemOfRole(555, kRoleMethod)));
  DisposeContextMenu(menus);
  // The list form named at first does not exist. Both choices then beep once and leave the
  // window's editor as it was, which the pointer comparison confirms.
  const int beeps = DisplayBeepCount();
  Choose(kRoleLists);
  EXPECT_EQ(DisplayBeepCount(), beeps + 1) << "a form its table does not have";
  Choose(kRoleMethod);
  EXPECT_EQ(DisplayBeepCount(), beeps + 2) << "nor its method";
  EXPECT_EQ(CurrentLayoutEditor(), e);
  subform->listFormName = "Listing";
  Choose(kRoleLists);
  ASSERT_NE(CurrentLayoutEditor(), nullptr);
  EXPECT_EQ(CurrentLayoutEditor()->Table(), 2);
  EXPECT_EQ(CurrentLayoutEditor()->ResourceNumber(), 7) << "the subform's list form in the window";
  // The window has let go of the fixture's editor in favour of the form of table 2, so the old
  // pointer is dropped.
  e = nullptr;
  // The window closes before the descriptors are disposed, because its form belongs to table 2.
  // TearDown closes it again, when no window is left.
  CloseLayoutWindow();
  DisposeMemHandle(GetTableDescriptor(1));
  DisposeMemHandle(GetTableDescriptor(2));
  ForgetTableDescriptors();
}

}  // namespace

namespace {

TEST_F(LayoutContextMenu, AListVariableOffersItsDefaultValues) {
  auto made = std::make_unique<VarObject>(e);
  made->bounds = TbRect{240, 150, 260, 250};
  made->name = "Colour";
  made->objectType = 5;
  LayoutObject* popup = made.release();
  e->InsertChainAfter(popup, popup, reinterpret_cast<LayoutObject*>(-1));
  e->SelectOnly(popup);
  // The role is the same one that offers choice lists or a subform's form for other objects. For
  // this type of variable it has its own text and sets listsEditDefaults.
  ContextMenus menus = BuildContextMenu(*e);
  unsigned char text[256];
  TbGetMenuItemText(menus.menu, ItemOfRole(555, kRoleLists), text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Default Values...");
  EXPECT_TRUE(menus.listsEditDefaults);
  DisposeContextMenu(menus);
}

}  // namespace

namespace {

TEST_F(LayoutContextMenu, AVariablesActionIsChosenInTheValueTypeSubmenu) {
  // Makes a variable 20 high, hands it to the editor's chain and returns a borrowed pointer, which
  // an undo may leave pointing at an object that is gone.
  auto add = [&](uint32_t type, const char* name, int16_t top) {
    auto made = std::make_unique<VarObject>(e);
    made->bounds = TbRect{top, 150, int16_t(top + 20), 250};
    made->name = name;
    made->objectType = type;
    LayoutObject* o = made.release();
    e->InsertChainAfter(o, o, reinterpret_cast<LayoutObject*>(-1));
    return static_cast<VarObject*>(o);
  };
  VarObject* button = add(2, "Save", 240);
  VarObject* popup = add(5, "Pages", 270);
  auto submenu = [&](const ContextMenus& menus) {
    return TbGetMenuHandle(TbGetMenuItemMark(menus.menu, ItemOfRole(555, kRoleValueType)));
  };
  auto itemText = [](TbMenuHandle menu, int16_t item) {
    unsigned char text[256];
    TbGetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  };

  e->SelectOnly(button);
  ContextMenus menus = BuildContextMenu(*e);
  TbMenuHandle types = submenu(menus);
  ASSERT_NE(types, nullptr);
  EXPECT_TRUE(TbIsMenuItemEnabled(menus.menu, ItemOfRole(555, kRoleValueType)));
  ASSERT_EQ(TbCountMenuItems(types), 29) << "every action but the page one";
  EXPECT_NE(TbGetMenuItemMark(types, 1), 0) << "no action yet: the first item";
  EXPECT_EQ(itemText(types, 3), "Accept");
  EXPECT_EQ(itemText(types, 16), "Splitter") << "the page action is skipped";
  EXPECT_EQ(itemText(types, 18), "Redo");
  DisposeContextMenu(menus);

  // Item and action value do not run in parallel: item 3 gives 2, item 18 gives 31 and item 19
  // gives 18. The rows therefore check the mapping at several points of the menu.
  const struct {
    int16_t item;
    int32_t valueType;
  } kChoices[] = {{3, 2}, {18, 31}, {19, 18}, {25, 32}, {29, 27}};
  for (const auto& c : kChoices) {
    ASSERT_TRUE(Choose(kRoleValueType, c.item)) << c.item;
    EXPECT_EQ(button->optionValue, c.valueType) << c.item;
  }
  EXPECT_FALSE(Choose(kRoleValueType, 29)) << "the action it has already is no step";
  menus = BuildContextMenu(*e);
  EXPECT_NE(TbGetMenuItemMark(submenu(menus), 29), 0) << "its action marked";
  EXPECT_EQ(TbGetMenuItemMark(submenu(menus), 1), 0);
  DisposeContextMenu(menus);
  EXPECT_EQ(e->UndoLabel(true), "Action");
  ASSERT_TRUE(UndoLayoutEditing(true));
  // The undo put back copies of the objects.
  button = static_cast<VarObject*>(Named("Save"));
  popup = static_cast<VarObject*>(Named("Pages"));
  ASSERT_TRUE(button && popup);
  // The last two choices set 32 and then 27. Undo brings back 32, so the refused repeat of item 29
  // left no step between them.
  EXPECT_EQ(button->optionValue, 32) << "one choice, one step";

  e->SelectOnly(popup);
  menus = BuildContextMenu(*e);
  ASSERT_EQ(TbCountMenuItems(submenu(menus)), 2);
  EXPECT_EQ(itemText(submenu(menus), 2), "Go to Page");
  DisposeContextMenu(menus);
  ASSERT_TRUE(Choose(kRoleValueType, 2));
  // The popup's second item sets 15, the page action that the button's menu leaves out.
  EXPECT_EQ(popup->optionValue, 15);

  // A rectangle, or two variables at once, have no action to choose.
  for (bool both : {false, true}) {
    if (both) {
      e->SelectOnly(button);
      popup->Select();
    } else {
      e->SelectOnly(Named("A"));
    }
    // The submenu still exists in these cases but has no items, and its parent item is disabled,
    // so a lookup through the mark must not take it for missing.
    menus = BuildContextMenu(*e);
    EXPECT_FALSE(TbIsMenuItemEnabled(menus.menu, ItemOfRole(555, kRoleValueType))) << both;
    EXPECT_EQ(TbCountMenuItems(submenu(menus)), 0) << both;
    DisposeContextMenu(menus);
  }
}

}  // namespace

namespace {

// The picture number passed to the service is kept here because the lambda that receives it
// captures nothing.
int16_t gShownPicture = -1;

TEST_F(LayoutContextMenu, ALibraryPictureIsShownInThePictureLibrary) {
  const LibraryPictureServices saved = Installed<LibraryPictureServices>();
  // The installed services are copied and one function replaced, so the others stay as they were,
  // and the saved set can be put back whole.
  LibraryPictureServices services = saved;
  services.showPicture = [](int16_t number) {
    gShownPicture = number;
    return true;
  };
  InstallHook<LibraryPictureServices>(services);
  auto made = std::make_unique<LibraryImageObject>(e);
  made->bounds = TbRect{240, 150, 300, 250};
  made->name = "Logo";
  made->libraryNumber = 9;
  LayoutObject* picture = made.release();
  e->InsertChainAfter(picture, picture, reinterpret_cast<LayoutObject*>(-1));
  e->SelectOnly(picture);
  ContextMenus menus = BuildContextMenu(*e);
  unsigned char text[256];
  TbGetMenuItemText(menus.menu, ItemOfRole(555, kRoleLists), text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Show in Picture Library");
  EXPECT_TRUE(TbIsMenuItemEnabled(menus.menu, ItemOfRole(555, kRoleLists)));
  DisposeContextMenu(menus);
  // The number is reset right before the choice, so a 9 afterwards can only come from this call.
  gShownPicture = -1;
  EXPECT_TRUE(Choose(kRoleLists)) << "the form is drawn again";
  EXPECT_EQ(gShownPicture, 9) << "its picture's number";

  // Without a toolkit to show it, a beep.
  InstallHook<LibraryPictureServices>(saved);
  const int beeps = DisplayBeepCount();
  Choose(kRoleLists);
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
}

}  // namespace

namespace {

// In the user mode the context menu offers to cut only what the user made, and to size to the content
// or line up only what he may place.
TEST_F(LayoutContextMenu, TheUserModeOffersOnlyTheChangesTheUserMay) {
  // Each row gives the mode and the rights of the objects, then whether Cut and Align must be
  // enabled. The third row keeps them apart: the user may place the object but not cut it.
  const struct {
    const char* what;
    bool user, madeByUser, mayPlace;
    bool cuts, places;
  } kCases[] = {
      {"the design editor", false, false, false, true, true},
      {"a designed object", true, false, false, false, false},
      {"a designed object the user may place", true, false, true, false, true},
      {"an object the user made", true, true, true, true, true},
  };
  for (const auto& c : kCases) {
    e->SetUserMode(c.user);
    for (const char* name : {"A", "B"}) {
      LayoutObject* o = Named(name);
      o->userEditable = c.madeByUser;
      // The right to place is an entry in the object's themes, so these are emptied first;
      // otherwise the right given in one row would remain for the next.
      o->themes.clear();
      if (c.mayPlace) o->themes.push_back(kUserRightToPlace);
    }
    e->SelectOnly(Named("A"));
    // Two objects are selected, since lining up needs something to line up with, and both were
    // given the same rights above.
    Named("B")->selected = true;
    ContextMenus menus = BuildContextMenu(*e);
    ASSERT_TRUE(menus.menu) << c.what;
    const int16_t cut = ItemOfRole(menus.number, kRoleCut);
    ASSERT_NE(cut, 0) << c.what;
    EXPECT_EQ(TbIsMenuItemEnabled(menus.menu, cut), c.cuts) << c.what;
    // The check of the align item runs only when that submenu is found, so the flag makes a
    // missing submenu fail instead of passing unnoticed.
    bool aligns = false;
    for (TbMenuHandle sub : menus.submenus)
      if (TbGetMenuID(sub) == kAlignMenu) {
        aligns = true;
        EXPECT_EQ(TbIsMenuItemEnabled(sub, 1), c.places) << c.what;
      }
    EXPECT_TRUE(aligns) << c.what << ": the align submenu";
    DisposeContextMenu(menus);
  }
  e->SetUserMode(false);
}

}  // namespace

namespace {

// A user neither copies an object with a method out of his form nor pastes one into it; what he pastes
// is his own.
TEST_F(LayoutContextMenu, AUserCopiesAndPastesNoMethodsAndWhatHePastesIsHis) {
  // The refusals' alerts go to the standard error.
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(false);
  auto* field = static_cast<EditableObject*>(e->CreateObject(kToolField, TbRect{250, 150, 270, 250}));
  ASSERT_NE(field, nullptr);
  field->name = "F";
  // A number other than zero stands for a method here; setting it to 0 further down makes the same
  // field one that the user may copy.
  field->objectMethod = 7;
  e->SelectOnly(field);
  // The copy is made in the design mode on purpose: it puts an object with a method on the
  // clipboard, which the user's paste must then refuse without adding an object.
  ASSERT_TRUE(e->CopySelection()) << "the design editor copies it with its method";
  const int count = e->CountAllObjects();
  e->SetUserMode(true);
  EXPECT_FALSE(e->Paste()) << "a method would come into the user's form";
  EXPECT_EQ(e->CountAllObjects(), count);
  e->SelectOnly(field);
  EXPECT_FALSE(e->CopySelection()) << "nor goes out of it";
  field->objectMethod = 0;
  // This copy replaces the one with the method on the clipboard, so the paste that follows is
  // allowed and adds exactly one object.
  ASSERT_TRUE(e->CopySelection());
  ASSERT_TRUE(e->Paste());
  EXPECT_EQ(e->CountAllObjects(), count + 1);
  LayoutObject* pasted = nullptr;
  for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected) pasted = o;
  ASSERT_NE(pasted, nullptr);
  // The pasted object is marked as the user's own and given the right to place it, while A, made
  // by the designer, stays unmarked.
  EXPECT_TRUE(pasted->userEditable);
  EXPECT_TRUE(pasted->HasRight(kUserRightToPlace));
  EXPECT_FALSE(Named("A")->userEditable) << "the designer's objects stay his";
  e->SetUserMode(false);
  SetAlertsAllowed(alerts);
}

}  // namespace
