// Two form editors side by side on the headless screen, driven by injected presses: each form in its
// own window, an open form's window brought forward, a field dragged from one editor onto the other
// copied there (with a method of its own) as one step of the target, the source left as it was, and a
// close saving only the form of the window closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "design/structure/DesignCommands.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "tests/PlainLayoutView.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kCustomersList = 31, kCustomersForm = 5;
constexpr int16_t kOrdersList = 32, kOrdersForm = 6, kOrdersListForm = 7;
constexpr int16_t kMethod = 88;
// The Name field of the Customers input form, in its window.
constexpr TbPoint kNameField{52, 150};

std::vector<uint8_t> StoredBytes(int16_t form) {
  TbHandle h = GetPseudoResource(kTypeForm, form, false);
  if (!h) return {};
  return std::vector<uint8_t>(*h, *h + TbGetHandleSize(h));
}

int CountObjects(const LayoutEditor& editor) {
  int n = 0;
  for (LayoutObject* o = editor.GetLayoutObjectAt(-1); o; o = o->next) ++n;
  return n;
}

class TwoLayoutWindowsScreen : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // Form points are window points: the form area, the rulers and the page limits have tests of their own.
    fPlain = std::make_unique<PlainLayoutView>();
    SetAlertsAllowed(false);
    // Moves land at the mouse: the pull onto other objects' lines has tests of its own.
    fMagnetism = SetAutoMagnetism(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    SetTableOfFields(1, kCustomersList, {kFieldLong, kFieldAlpha, kFieldAlpha, kFieldDate, kFieldBoolean, kFieldLong});
    SetTableOfFields(2, kOrdersList, {kFieldLong});
    ASSERT_TRUE(StoreTableFormList(kCustomersList, {FormEntry("Customers Input", kCustomersForm)}));
    ASSERT_TRUE(StoreTableFormList(kOrdersList, {FormEntry("Orders Input", kOrdersForm), FormEntry("Orders List", kOrdersListForm)}));
    TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(StoreForm(kCustomersForm, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo))));
    const std::vector<uint8_t> empty = EmptyFormBytes();
    ASSERT_FALSE(empty.empty());
    ASSERT_TRUE(StoreForm(kOrdersForm, empty));
    ASSERT_TRUE(StoreForm(kOrdersListForm, empty));
    ASSERT_TRUE(AddPseudoResource(HandleOfBytes({1, 2, 3}), kTypeMethodCode, kMethod));
  }
  void TearDown() override {
    CloseAllLayoutWindows();
    DisposeMemHandle(GetTableDescriptor(1));
    DisposeMemHandle(GetTableDescriptor(2));
    ForgetTableDescriptors();
    fStructure.reset();
    SetAutoMagnetism(fMagnetism);
    fPlain.reset();
    WindowScreen::TearDown();
  }

  // A press at the first point, the mouse moved to the second and released there.
  static void Drag(DisplayPoint from, DisplayPoint to) {
    DisplayInjectMouseDown(from);
    DisplayMoveMouse(DisplayPoint{int16_t(from.v + 10), int16_t(from.h + 10)});
    DisplayMoveMouse(to);
    DisplayInjectMouseUp(to);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    ASSERT_TRUE(TakeLayoutWindowsEvent(event));
  }

  static void Key(uint8_t c, uint8_t code, uint16_t modifiers) {
    DisplayInjectKeyDown(c, code, modifiers);
    TbEventRecord key{};
    ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &key));
    ASSERT_TRUE(TakeLayoutWindowsEvent(key));
  }

  static int Dark(TbWindowPtr window, int left, int top, int right, int bottom) {
    HDC dc = TbGetPortHDCOf(&window->port);
    int dark = 0;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y) dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return dark;
  }

  // Both forms open, the Customers form's window in front with its Name field given a method; the
  // point of the Orders window that the Customers window leaves uncovered, local and on the screen.
  void OpenBoth() {
    ASSERT_TRUE(OpenLayoutWindow(1, kCustomersForm));
    customers = LayoutEditorWindow();
    customersTools = LayoutPaletteWindow();
    ASSERT_TRUE(OpenLayoutWindow(2, kOrdersForm));
    orders = LayoutEditorWindow();
    ordersTools = LayoutPaletteWindow();
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(customers, orders);
    ASSERT_TRUE(OpenLayoutWindow(1, kCustomersForm)) << "open already: brought to the front";
    ASSERT_EQ(LayoutEditorWindow(), customers);
    ASSERT_EQ(TbFrontWindow(), customers);
    ASSERT_EQ(OpenLayoutEditors().size(), 2u);
    // Only the current editor's palette shows, over its own window.
    EXPECT_TRUE(TbIsWindowVisible(customersTools));
    EXPECT_FALSE(TbIsWindowVisible(ordersTools));
    source = LayoutEditorOfWindow(customers);
    target = LayoutEditorOfWindow(orders);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    name = static_cast<EditableObject*>(source->ObjectAt(source->WindowToFormPoint(kNameField)));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->IsField());
    name->objectMethod = kMethod;
  // Bound as the form's own table's field is, by no table number.
  static_cast<FieldObject*>(name)->tableNumber = 0;
    TbRect front{}, behind{};
    TbGetWindowContentRect(customers, &front);
    TbGetWindowContentRect(orders, &behind);
    ASSERT_GT(behind.bottom, front.bottom + 30) << "the second editor opens aside";
    dropLocal = TbPoint{int16_t(behind.bottom - behind.top - 32), 120};  // above the scroll bar
    dropGlobal = Global(orders, dropLocal);
    TbWindowPtr under = nullptr;
    ASSERT_EQ(TbFindWindow(TbPoint{dropGlobal.v, dropGlobal.h}, &under), kTbInContent);
    ASSERT_EQ(under, orders);
  }

  std::unique_ptr<TemporaryStructure> fStructure;
  bool fMagnetism = true;
  std::unique_ptr<PlainLayoutView> fPlain;
  TbWindowPtr customers = nullptr, orders = nullptr, customersTools = nullptr, ordersTools = nullptr;
  LayoutEditor *source = nullptr, *target = nullptr;
  EditableObject* name = nullptr;
  TbPoint dropLocal{};
  DisplayPoint dropGlobal{};
};

TEST_F(TwoLayoutWindowsScreen, AFieldDraggedOntoTheOtherEditorIsCopiedThereAndSavedWithItsForm) {
  OpenBoth();
  const TbRect was = name->bounds;
  const int sourceCount = CountObjects(*source), targetCount = CountObjects(*target);
  EXPECT_EQ(Dark(orders, dropLocal.h, dropLocal.v, dropLocal.h + 60, dropLocal.v + 15), 0);
  Drag(Global(customers, kNameField), dropGlobal);
  // The source keeps its field where it was, unchanged.
  EXPECT_EQ(CountObjects(*source), sourceCount);
  EXPECT_EQ(name->bounds.top, was.top);
  EXPECT_EQ(name->bounds.left, was.left);
  EXPECT_EQ(name->objectMethod, kMethod);
  EXPECT_FALSE(source->Modified());
  // The target has its copy at the drop, selected, with a method of its own and the field's table.
  ASSERT_EQ(CountObjects(*target), targetCount + 1);
  const TbPoint at = target->WindowToFormPoint(dropLocal);
  auto* copy = static_cast<FieldObject*>(target->ObjectAt(TbPoint{int16_t(at.v + 2), int16_t(at.h + 2)}));
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->IsField());
  EXPECT_TRUE(copy->selected);
  EXPECT_EQ(copy->bounds.top, at.v);
  EXPECT_EQ(copy->bounds.left, at.h);
  EXPECT_EQ(copy->tableNumber, 1) << "a field of the Customers table on the Orders form";
  EXPECT_EQ(copy->fieldNumber, static_cast<FieldObject*>(name)->fieldNumber);
  EXPECT_GT(copy->objectMethod, 0);
  EXPECT_NE(copy->objectMethod, kMethod);
  TbHandle method = GetPseudoResource(kTypeMethodCode, copy->objectMethod, false);
  ASSERT_NE(method, nullptr) << "the method copied";
  EXPECT_EQ(TbGetHandleSize(method), 3);
  EXPECT_TRUE(target->Modified());
  EXPECT_GT(Dark(orders, dropLocal.h, dropLocal.v, dropLocal.h + 60, dropLocal.v + 15), 0) << "drawn there";
  // The Orders window brought forward by a press; Command-Z takes the drop back there, and only there.
  const DisplayPoint free = Global(orders, TbPoint{dropLocal.v, 500});
  Drag(free, free);
  EXPECT_EQ(TbFrontWindow(), orders);
  EXPECT_EQ(CurrentLayoutEditor(), target);
  EXPECT_TRUE(TbIsWindowVisible(ordersTools));
  EXPECT_FALSE(TbIsWindowVisible(customersTools));
  Key('z', 0x06, kDisplayCmdKey);
  EXPECT_EQ(CountObjects(*target), targetCount);
  EXPECT_EQ(CountObjects(*source), sourceCount);
  Key('z', 0x06, uint16_t(kDisplayCmdKey | kDisplayShiftKey));
  ASSERT_EQ(CountObjects(*target), targetCount + 1) << "and Command-Shift-Z makes it again";
  // Closed, the Orders form keeps the field; the Customers form was not written.
  const std::vector<uint8_t> customersBefore = StoredBytes(kCustomersForm);
  ASSERT_TRUE(CloseLayoutWindowOf(orders));
  EXPECT_EQ(StoredBytes(kCustomersForm), customersBefore);
  EXPECT_EQ(LayoutEditorWindow(), customers) << "the other editor is served next";
  LayoutEditor reopened(kOrdersForm);
  ASSERT_TRUE(reopened.LoadForm());
  auto* saved = static_cast<FieldObject*>(reopened.ObjectAt(TbPoint{int16_t(at.v + 2), int16_t(at.h + 2)}));
  ASSERT_NE(saved, nullptr);
  ASSERT_TRUE(saved->IsField());
  EXPECT_EQ(saved->tableNumber, 1);
  EXPECT_EQ(saved->fieldNumber, static_cast<FieldObject*>(name)->fieldNumber);
}

// A drop undone in the target, like an undone paste, leaves no copy of the dropped field's method once
// the target is closed; a drop kept keeps its copy; the source's method stays either way.
TEST_F(TwoLayoutWindowsScreen, AnUndoneDropLeavesNoCopyOfTheMethodOnceTheTargetIsClosed) {
  for (const bool undone : {true, false}) {
    OpenBoth();
    Drag(Global(customers, kNameField), dropGlobal);
    const TbPoint at = target->WindowToFormPoint(dropLocal);
    auto* copy = static_cast<EditableObject*>(target->ObjectAt(TbPoint{int16_t(at.v + 2), int16_t(at.h + 2)}));
    ASSERT_NE(copy, nullptr);
    const int16_t method = copy->objectMethod;
    ASSERT_GT(method, 0);
    ASSERT_NE(method, kMethod);
    ASSERT_NE(GetPseudoResource(kTypeMethodCode, method, false), nullptr);
    if (undone) {
      const DisplayPoint free = Global(orders, TbPoint{dropLocal.v, 500});
      Drag(free, free);
      ASSERT_EQ(CurrentLayoutEditor(), target);
      Key('z', 0x06, kDisplayCmdKey);
      ASSERT_EQ(target->ObjectAt(TbPoint{int16_t(at.v + 2), int16_t(at.h + 2)}), nullptr);
    }
    ASSERT_TRUE(CloseLayoutWindowOf(orders));
    EXPECT_EQ(GetPseudoResource(kTypeMethodCode, method, false) != nullptr, !undone) << (undone ? "undone" : "kept");
    EXPECT_NE(GetPseudoResource(kTypeMethodCode, kMethod, false), nullptr) << "the source's own method";
    CloseAllLayoutWindows();
  }
}

TEST_F(TwoLayoutWindowsScreen, ClosingOneEditorSavesItsFormOnlyAndLeavesTheOtherOpenAndChanged) {
  OpenBoth();
  const TbRect was = name->bounds;
  // A change in each: the Name field moved in the Customers form, a copy of it in the Orders form.
  Drag(Global(customers, kNameField), Global(customers, TbPoint{int16_t(kNameField.v + 200), kNameField.h}));
  ASSERT_TRUE(source->Modified());
  Drag(Global(customers, TbPoint{int16_t(kNameField.v + 200), kNameField.h}), dropGlobal);
  ASSERT_TRUE(target->Modified());
  const std::vector<uint8_t> customersBefore = StoredBytes(kCustomersForm), ordersBefore = StoredBytes(kOrdersForm);
  const int16_t fieldNumber = static_cast<FieldObject*>(name)->fieldNumber;
  const int16_t movedTop = name->bounds.top;
  ASSERT_EQ(movedTop, 200 + was.top);
  // The Customers window closed: its form written, the Orders form not.
  ASSERT_TRUE(CloseLayoutWindowOf(customers));
  EXPECT_NE(StoredBytes(kCustomersForm), customersBefore);
  EXPECT_EQ(StoredBytes(kOrdersForm), ordersBefore);
  EXPECT_FALSE(IsLayoutWindow(customers));
  ASSERT_EQ(OpenLayoutEditors().size(), 1u);
  EXPECT_EQ(CurrentLayoutEditor(), target);
  EXPECT_TRUE(target->Modified()) << "still open, its change kept for its own close";
  LayoutEditor moved(kCustomersForm);
  ASSERT_TRUE(moved.LoadForm());
  LayoutObject* field = moved.GetLayoutObjectAt(-1);
  // Names are given again as the form is read: the field is found by its field.
  while (field && !(field->IsField() && static_cast<FieldObject*>(field)->fieldNumber == fieldNumber))
    field = field->next;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->bounds.top, movedTop) << "saved where it was moved";
  CloseAllLayoutWindows();
  EXPECT_NE(StoredBytes(kOrdersForm), ordersBefore);
  EXPECT_EQ(LayoutEditorWindow(), nullptr);
}

// The design menus with two editors open: Save All writes both forms; Close closes the editor in front
// only, and the window set names the editors still open.
TEST_F(TwoLayoutWindowsScreen, SaveAllWritesEveryOpenFormAndCloseTakesTheFrontEditorOnly) {
  OpenBoth();
  Drag(Global(customers, kNameField), dropGlobal);
  Drag(Global(customers, kNameField), Global(customers, TbPoint{int16_t(kNameField.v + 200), kNameField.h}));
  ASSERT_TRUE(source->Modified());
  ASSERT_TRUE(target->Modified());
  const std::vector<uint8_t> customersBefore = StoredBytes(kCustomersForm), ordersBefore = StoredBytes(kOrdersForm);
  const std::vector<WindowSetEntry> both = CurrentWindowSet();
  const auto names = [](const std::vector<WindowSetEntry>& set, int16_t form) {
    return std::count(set.begin(), set.end(), WindowSetEntry{kSetFormEditor, form});
  };
  EXPECT_EQ(names(both, kCustomersForm), 1);
  EXPECT_EQ(names(both, kOrdersForm), 1);
  ASSERT_TRUE(DoDesignCommand(DesignCommand(kDesignFileMenu, 7)));
  EXPECT_NE(StoredBytes(kCustomersForm), customersBefore);
  EXPECT_NE(StoredBytes(kOrdersForm), ordersBefore);
  EXPECT_EQ(OpenLayoutEditors().size(), 2u) << "saving closes nothing";
  // The Orders window in front, closed by the menu: the Customers editor stays, and is served.
  const DisplayPoint free = Global(orders, TbPoint{dropLocal.v, 500});
  Drag(free, free);
  ASSERT_EQ(TbFrontWindow(), orders);
  ASSERT_TRUE(DoDesignCommand(DesignCommand(kDesignFileMenu, 4)));
  EXPECT_FALSE(IsLayoutWindow(orders));
  ASSERT_EQ(OpenLayoutEditors().size(), 1u);
  EXPECT_EQ(CurrentLayoutEditor(), source);
  EXPECT_TRUE(TbIsWindowVisible(customersTools)) << "its palette back";
  const std::vector<WindowSetEntry> one = CurrentWindowSet();
  EXPECT_EQ(names(one, kCustomersForm), 1);
  EXPECT_EQ(names(one, kOrdersForm), 0);
}

// The design menus' display menu switches the editor in front: its window shows its rulers along its
// bottom, the other editor's shows none, and the other one in front takes the next choice.
TEST_F(TwoLayoutWindowsScreen, TheDisplayMenuSwitchesTheEditorInFrontOnly) {
  OpenBoth();
  auto rulerBand = [](TbWindowPtr w) {
    const TbRect& r = w->port.portRect;
    HDC dc = TbGetPortHDCOf(&w->port);
    int n = 0;
    const TbRGBColor face = DisplayLookColor(kDisplayRulerFace);
    const COLORREF band = RGB(face.red >> 8, face.green >> 8, face.blue >> 8);
    // Inside the scroll bars' strips along the window's right and bottom edges.
    constexpr int kBar = 15;
    for (int x = r.left + 10; x < r.right - kBar - kRulerWidth - 10; ++x) n += GetPixel(dc, x, r.bottom - kBar - 4) == band;
    return n;
  };
  ASSERT_TRUE(DoDesignCommand(DesignCommand(kDisplayMenu, kDisplayRulers)));
  EXPECT_TRUE(source->Shows(LayoutEditor::kShowRulers));
  EXPECT_FALSE(target->Shows(LayoutEditor::kShowRulers));
  EXPECT_GT(rulerBand(customers), 300) << "the band between its ticks and labels";
  EXPECT_EQ(rulerBand(orders), 0);
  EXPECT_TRUE(source->Modified()) << "kept with the form";
  // The Orders window in front.
  const DisplayPoint free = Global(orders, TbPoint{dropLocal.v, 500});
  Drag(free, free);
  ASSERT_EQ(TbFrontWindow(), orders);
  ASSERT_TRUE(DoDesignCommand(DesignCommand(kDisplayMenu, kDisplayFormArea)));
  EXPECT_TRUE(target->Shows(LayoutEditor::kShowFormArea));
  EXPECT_EQ(target->viewInset, 20);
  EXPECT_FALSE(source->Shows(LayoutEditor::kShowFormArea));
  EXPECT_EQ(source->viewInset, 0);
  EXPECT_FALSE(DoDesignCommand(DesignCommand(kDisplayMenu, 3))) << "the menu's line is no option";
}

// A form opened while others are open takes the first place aside that no open editor holds: after the
// first of two editors closed, the next one opens where it was, not over the second.
TEST_F(TwoLayoutWindowsScreen, AnEditorOpensAtThePlaceThatAClosedOneLeftFree) {
  ASSERT_TRUE(OpenLayoutWindow(1, kCustomersForm));
  TbWindowPtr first = LayoutEditorWindow();
  TbRect firstPlace{};
  TbGetWindowContentRect(first, &firstPlace);
  ASSERT_TRUE(OpenLayoutWindow(2, kOrdersForm));
  TbRect secondPlace{};
  TbGetWindowContentRect(LayoutEditorWindow(), &secondPlace);
  EXPECT_NE(secondPlace.left, firstPlace.left);
  // The closed editor's form keeps its place for its next opening: a third form, with none, opens.
  ASSERT_TRUE(CloseLayoutWindowOf(first));
  ASSERT_TRUE(OpenLayoutWindow(2, kOrdersListForm));
  TbRect thirdPlace{};
  TbGetWindowContentRect(LayoutEditorWindow(), &thirdPlace);
  EXPECT_EQ(thirdPlace.left, firstPlace.left);
  EXPECT_EQ(thirdPlace.top, firstPlace.top);
  EXPECT_EQ(OpenLayoutEditors().size(), 2u);
}

}  // namespace
