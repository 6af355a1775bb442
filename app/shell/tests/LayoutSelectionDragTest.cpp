// An object dragged in its own layout window on the headless screen, by injected input: while the
// button is held (each look of the editor at the button runs the next step of the test, so the pixels
// are read in the middle of the drag) its outline follows the mouse, is erased from where it was, and
// with magnetism shows a guide and pulls onto another object's line, the cursor shows four arrows; released, the object lands where
// the outline was: kept inside the form's top-left corner, along one axis with Shift, not pulled while
// Ctrl is held.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayoutScrollBars.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTraps.h"
#include "tests/HeldButtonSteps.h"
#include "tests/PlainLayoutView.h"
#include "tests/StoredTableForms.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kList = 32, kForm = 6;
// The dragged object and the one it may be pulled onto, in form units.
constexpr TbRect kDragged{100, 100, 140, 200}, kOther{200, 300, 240, 400};


using Pixels = std::vector<COLORREF>;

class LayoutSelectionDragScreen : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // Form points are window points: the form area, the rulers and the page limits have tests of their own.
    fPlain = std::make_unique<PlainLayoutView>();
    SetAlertsAllowed(false);
    fMagnetism = GetAutoMagnetism();
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    SetTableOfFields(1, kList, {kFieldLong});
    ASSERT_TRUE(StoreTableFormList(kList, {FormEntry("Orders Input", kForm)}));
    ASSERT_TRUE(StoreForm(kForm, EmptyFormBytes()));
    ASSERT_TRUE(OpenLayoutWindow(1, kForm));
    window = LayoutEditorWindow();
    editor = CurrentLayoutEditor();
    ASSERT_NE(editor, nullptr);
    dragged = editor->CreateObject(kToolRect, kDragged);
    other = editor->CreateObject(kToolRect, kOther);
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(other, nullptr);
    editor->SelectOnly(nullptr);
    RefreshLayoutWindow();
  }
  void TearDown() override {
    HeldSteps::Release();
    CloseLayoutWindow();
    SetAutoMagnetism(fMagnetism);
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
    fPlain.reset();
    WindowScreen::TearDown();
  }

  DisplayPoint Global(TbPoint form) const {
    TbPoint local = editor->FormToWindowPoint(form);
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{local.v, local.h};
  }
  // The press (in the dragged object unless told), the mouse moved by the steps while it is held.
  void Press(std::vector<std::function<void()>> steps) { PressAt(Global(from), std::move(steps)); }
  // The press at a point of the screen.
  void PressAt(DisplayPoint at, std::vector<std::function<void()>> steps) {
    HeldSteps::Hold(std::move(steps));
    DisplayInjectMouseDown(at, DisplayGetModifiers());
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
    HeldSteps::Release();
    // A press the editor refuses does not wait for the button.
    if (!refusedPress) {
      EXPECT_GT(HeldSteps::next, HeldSteps::steps.size()) << "every step ran while the button was held";
    } else if (HeldSteps::next == 0) {
      DisplayInjectMouseUp(DisplayGetMouse(), DisplayGetModifiers());
    }
    TbEventRecord up{};
    while (TbGetNextEvent(kTbMouseUpMask, &up)) {
    }
  }
  // A point of the window on the screen.
  DisplayPoint GlobalOfLocal(TbPoint local) const {
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{local.v, local.h};
  }
  // The window's pixels down a column of the view.
  Pixels Column(int16_t h) const {
    HDC dc = TbGetPortHDCOf(&window->port);
    Pixels column;
    for (int16_t v = editor->viewRect.top; v < editor->viewRect.bottom; ++v) column.push_back(GetPixel(dc, h, v));
    return column;
  }
  // The mouse moved from the press by so much in form units.
  std::function<void()> MoveBy(int16_t dh, int16_t dv) const {
    const DisplayPoint to = Global(TbPoint{int16_t(from.v + dv), int16_t(from.h + dh)});
    return [to] { DisplayMoveMouse(to); };
  }
  // The window's pixels along a row (a horizontal edge) of form units, from left to right.
  Pixels Row(int16_t v, int16_t left, int16_t right) const {
    HDC dc = TbGetPortHDCOf(&window->port);
    Pixels row;
    for (int16_t h = left; h < right; ++h) {
      const TbPoint p = editor->FormToWindowPoint(TbPoint{v, h});
      row.push_back(GetPixel(dc, p.h, p.v));
    }
    return row;
  }
  static int Differing(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  }
  std::function<void()> Capture(int16_t v, int16_t left, int16_t right, Pixels* into) const {
    return [=, this] { *into = Row(v, left, right); };
  }

  static constexpr TbPoint kPress{120, 150};
  TbPoint from = kPress;  // where the press is
  bool refusedPress = false;
  std::unique_ptr<TemporaryStructure> fStructure;
  bool fMagnetism = true;
  std::unique_ptr<PlainLayoutView> fPlain;
  TbWindowPtr window = nullptr;
  LayoutEditor* editor = nullptr;
  LayoutObject *dragged = nullptr, *other = nullptr;
};

// The outline's top edge is drawn where the object would go while the button is held, erased from
// where it was at the mouse's last place, and not left behind once the object is there.
TEST_F(LayoutSelectionDragScreen, TheOutlineFollowsTheMouseWhileTheButtonIsHeld) {
  SetAutoMagnetism(false);
  // Clear rows of the form: the outline's top edge at its first and its second place.
  const int16_t firstTop = int16_t(kDragged.top + 150), secondTop = int16_t(kDragged.top + 220);
  const int16_t left = int16_t(kDragged.left + 40 + 5), right = int16_t(kDragged.right + 40 - 5);
  const Pixels firstBefore = Row(firstTop, left, right), secondBefore = Row(secondTop, left, right);
  Pixels firstHeld, firstLater, secondHeld;
  TbCursor held{};
  Press({MoveBy(40, 150), Capture(firstTop, left, right, &firstHeld), MoveBy(40, 220),
         Capture(firstTop, left, right, &firstLater), Capture(secondTop, left, right, &secondHeld),
         [&held] { held = *TbGetCurrentCursor(); }});
  // The four arrows while the objects are dragged, the arrow again after.
  TbCursor arrows{};
  ASSERT_TRUE(ReadCursorResource(TbGetResource(TbFourCC("CURS"), 300), &arrows));
  EXPECT_EQ(std::memcmp(&held, &arrows, sizeof held), 0) << "the move cursor while held";
  EXPECT_EQ(TbGetCurrentCursor(), TbArrowCursor());
  const int width = right - left;
  EXPECT_GT(Differing(firstBefore, firstHeld), width * 9 / 10) << "the outline drawn at the mouse";
  EXPECT_EQ(Differing(firstBefore, firstLater), 0) << "and erased there once the mouse moved on";
  EXPECT_GT(Differing(secondBefore, secondHeld), width * 9 / 10) << "drawn at the mouse's next place";
  EXPECT_EQ(Differing(firstBefore, Row(firstTop, left, right)), 0) << "nothing left where it passed";
  EXPECT_EQ(dragged->bounds.top, kDragged.top + 220);
  EXPECT_EQ(dragged->bounds.left, kDragged.left + 40);
  EXPECT_TRUE(dragged->selected);
  EXPECT_TRUE(UndoLayoutEditing(true));
  LayoutObject* back = editor->ObjectAt(TbPoint{kPress.v, kPress.h});
  ASSERT_NE(back, nullptr) << "the move is one step";
  EXPECT_EQ(back->bounds.top, kDragged.top);
}

// Where the object lands for the mouse's moves while it is held.
TEST_F(LayoutSelectionDragScreen, TheObjectLandsWhereTheOutlineWas) {
  const TbRect o = other->GetOuterBounds();
  struct Case {
    const char* what;
    bool magnetism;
    uint16_t modifiers;
    std::vector<TbPoint> moves;  // v, h from the press
    int16_t top, left;
  };
  const Case kCases[] = {
      {"no magnetism: at the mouse", false, 0, {{23, 37}}, int16_t(kDragged.top + 23), int16_t(kDragged.left + 37)},
      {"3 units from the other's top: pulled onto it", true, 0, {{int16_t(o.top - kDragged.top + 3), 0}}, o.top, kDragged.left},
      {"5 units from it: not pulled", true, 0, {{int16_t(o.top - kDragged.top + 5), 0}}, int16_t(o.top + 5), kDragged.left},
      {"3 units, Ctrl held: not pulled", true, kDisplayCmdKey, {{int16_t(o.top - kDragged.top + 3), 0}},
       int16_t(o.top + 3), kDragged.left},
      {"Shift: along the larger movement only", false, kDisplayShiftKey, {{20, 50}}, kDragged.top,
       int16_t(kDragged.left + 50)},
      {"past the form's corner: stopped at it", false, 0, {{-130, -150}}, 0, 0},
      {"and back: following the mouse again", false, 0, {{-130, -150}, {-90, -95}}, int16_t(kDragged.top - 90),
       int16_t(kDragged.left - 95)},
  };
  for (const Case& c : kCases) {
    SetAutoMagnetism(c.magnetism);
    dragged->SetBounds(kDragged);
    editor->SelectOnly(nullptr);
    std::vector<std::function<void()>> steps;
    // The keys held from the mouse's last move on (a move gives the keys of its own).
    for (const TbPoint& m : c.moves) steps.push_back(MoveBy(m.h, m.v));
    steps.push_back([&c] { DisplaySetModifiers(c.modifiers); });
    Press(steps);
    DisplaySetModifiers(0);
    EXPECT_EQ(dragged->bounds.top, c.top) << c.what;
    EXPECT_EQ(dragged->bounds.left, c.left) << c.what;
    EXPECT_EQ(dragged->bounds.bottom - dragged->bounds.top, kDragged.bottom - kDragged.top) << c.what;
    EXPECT_EQ(other->bounds.top, kOther.top) << c.what;
  }
}

// Pulled onto the other object's top, the guide of that line shows between the two while held.
TEST_F(LayoutSelectionDragScreen, APulledOutlineShowsItsGuide) {
  SetAutoMagnetism(true);
  const TbRect o = other->GetOuterBounds();
  // The row of the other's top, between the dragged object's right edge and the other's left.
  const int16_t from = int16_t(kDragged.right + 10), to = int16_t(o.left - 10);
  const Pixels before = Row(o.top, from, to);
  Pixels held;
  Press({MoveBy(0, int16_t(o.top - kDragged.top + 2)), Capture(o.top, from, to, &held)});
  EXPECT_GT(Differing(before, held), (to - from) / 4) << "the guide along the line";
  EXPECT_EQ(Differing(before, Row(o.top, from, to)), 0) << "gone once released";
  EXPECT_EQ(dragged->bounds.top, o.top);
}

}  // namespace

namespace {

// The arrow keys on the selected object: a step each (Shift the preferences' step), Ctrl resizing it
// from its top-left corner; an object that would leave the form wholly above stays.
TEST_F(LayoutSelectionDragScreen, TheArrowKeysNudgeOrResizeTheSelection) {
  constexpr uint8_t kLeftKey = 28, kRightKey = 29, kUpKey = 30, kDownKey = 31;
  const int16_t step = GetMoveStep();
  struct Case {
    const char* what;
    TbRect from;
    uint8_t key, code;
    uint16_t modifiers;
    TbRect to;
  };
  const Case kCases[] = {
      {"right", kDragged, kRightKey, 0x7C, 0, TbRect{100, 101, 140, 201}},
      {"Shift down: the preferences' step", kDragged, kDownKey, 0x7D, kDisplayShiftKey,
       TbRect{int16_t(100 + step), 100, int16_t(140 + step), 200}},
      {"left past the edge, partly inside: moves", TbRect{10, 0, 50, 100}, kLeftKey, 0x7B, 0, TbRect{10, -1, 50, 99}},
      {"up, wholly above the form after: stays", TbRect{-39, 100, 1, 200}, kUpKey, 0x7E, 0, TbRect{-39, 100, 1, 200}},
      {"Ctrl right: one wider", kDragged, kRightKey, 0x7C, kDisplayCmdKey, TbRect{100, 100, 140, 201}},
      {"Ctrl up: one lower", kDragged, kUpKey, 0x7E, kDisplayCmdKey, TbRect{100, 100, 139, 200}},
  };
  for (const Case& c : kCases) {
    editor->SelectOnly(dragged);
    dragged->SetBounds(c.from);
    DisplayInjectKeyDown(c.key, c.code, c.modifiers);
    TbEventRecord key{};
    ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &key)) << c.what;
    ASSERT_TRUE(TakeLayoutWindowsEvent(key)) << c.what;
    LayoutObject* now = editor->GetLayoutObjectAt(-1);
    while (now && !now->selected) now = now->next;
    ASSERT_NE(now, nullptr) << c.what;
    EXPECT_EQ(now->bounds.top, c.to.top) << c.what;
    EXPECT_EQ(now->bounds.left, c.to.left) << c.what;
    EXPECT_EQ(now->bounds.bottom, c.to.bottom) << c.what;
    EXPECT_EQ(now->bounds.right, c.to.right) << c.what;
    EXPECT_EQ(other->bounds.left, kOther.left) << c.what << ": the other object not selected";
    dragged = now;
  }
  // Each press one step.
  ASSERT_TRUE(UndoLayoutEditing(true));
  LayoutObject* back = editor->ObjectAt(TbPoint{120, 150});
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->bounds.bottom, 140);
}

}  // namespace

namespace {

// A knob of the selected object dragged: the outline of its new bounds shows while the button is held;
// released, the object takes them: the knob's edges only, a square with Shift, pulled onto the other
// object's edge with magnetism (not while Ctrl is held).
TEST_F(LayoutSelectionDragScreen, AKnobDraggedShowsTheNewBoundsAndTheObjectTakesThem) {
  const TbRect o = other->GetOuterBounds();
  constexpr int16_t kBottomRight = 5, kRightEdge = 4, kBottomEdge = 6;
  struct Case {
    const char* what;
    int16_t knob;
    bool magnetism;
    uint16_t modifiers;
    TbPoint move;  // v, h
    TbRect to;
  };
  const Case kCases[] = {
      {"the bottom-right corner", kBottomRight, false, 0, {20, 30}, TbRect{100, 100, 160, 230}},
      {"Shift: a square", kBottomRight, false, kDisplayShiftKey, {20, 30}, TbRect{100, 100, 160, 160}},
      {"the bottom edge: no other axis", kBottomEdge, false, 0, {20, 30}, TbRect{100, 100, 160, 200}},
      {"the right edge 2 short of the other's right: pulled", kRightEdge, true, 0,
       {5, int16_t(o.right - kDragged.right - 2)}, TbRect{100, 100, 140, o.right}},
      {"the same with Ctrl: not pulled", kRightEdge, true, kDisplayCmdKey, {5, int16_t(o.right - kDragged.right - 2)},
       TbRect{100, 100, 140, int16_t(o.right - 2)}},
  };
  for (const Case& c : kCases) {
    SetAutoMagnetism(c.magnetism);
    dragged->SetBounds(kDragged);
    editor->SelectOnly(dragged);
    RefreshLayoutWindow();
    const TbRect k = LayoutObject::KnobRect(kDragged, c.knob);
    from = TbPoint{int16_t((k.top + k.bottom) / 2), int16_t((k.left + k.right) / 2)};
    // The row of the outline's bottom edge and the column of its right edge where they will be.
    const int16_t bottom = int16_t(c.to.bottom - 1);
    const Pixels before = Row(bottom, int16_t(c.to.left + 5), int16_t(c.to.right - 5));
    Pixels held;
    Press({MoveBy(c.move.h, c.move.v), [&c] { DisplaySetModifiers(c.modifiers); },
           Capture(bottom, int16_t(c.to.left + 5), int16_t(c.to.right - 5), &held)});
    DisplaySetModifiers(0);
    EXPECT_GT(Differing(before, held), int(before.size()) * 9 / 10) << c.what << ": the outline while held";
    LayoutObject* now = editor->GetLayoutObjectAt(-1);
    while (now && !now->selected) now = now->next;
    ASSERT_NE(now, nullptr) << c.what;
    EXPECT_EQ(now->bounds.top, c.to.top) << c.what;
    EXPECT_EQ(now->bounds.left, c.to.left) << c.what;
    EXPECT_EQ(now->bounds.bottom, c.to.bottom) << c.what;
    EXPECT_EQ(now->bounds.right, c.to.right) << c.what;
    dragged = now;
  }
}

}  // namespace

namespace {

// A press on the form's ground dragged: the band shows while the button is held; released, it selects
// what it touches (with Option what lies wholly in it; with Shift it switches what it touches).
TEST_F(LayoutSelectionDragScreen, ABandDraggedOnTheGroundSelectsWhatItTouches) {
  SetAutoMagnetism(false);
  struct Case {
    const char* what;
    TbPoint start, end;  // v, h in form units
    uint16_t modifiers;
    bool draggedBefore;
    bool dragged, other;  // selected after
  };
  const Case kCases[] = {
      {"touching the first", {90, 90}, {110, 120}, 0, false, true, false},
      {"touching both", {90, 90}, {210, 320}, 0, false, true, true},
      {"Option: only what lies inside", {90, 90}, {210, 320}, kDisplayOptionKey, false, true, false},
      {"Shift: the selected one deselected", {90, 90}, {210, 320}, kDisplayShiftKey, true, false, true},
      {"without Shift the selection starts again", {90, 250}, {210, 320}, 0, true, false, true},
      {"2 units: nothing", {90, 90}, {92, 92}, 0, true, false, false},
  };
  for (const Case& c : kCases) {
    editor->SelectOnly(c.draggedBefore ? dragged : nullptr);
    RefreshLayoutWindow();
    from = c.start;
    const int16_t top = c.start.v, left = int16_t(c.start.h + 1), right = int16_t(c.end.h - 1);
    const Pixels before = Row(top, left, right);
    Pixels held;
    // The keys held with the press: it takes them, as the band does.
    DisplaySetModifiers(c.modifiers);
    Press({MoveBy(int16_t(c.end.h - c.start.h), int16_t(c.end.v - c.start.v)),
           [&c] { DisplaySetModifiers(c.modifiers); }, Capture(top, left, right, &held)});
    DisplaySetModifiers(0);
    if (right - left > 4) {
      EXPECT_GT(Differing(before, held), (right - left) / 2) << c.what << ": the band while held";
    }
    EXPECT_EQ(dragged->selected, c.dragged) << c.what;
    EXPECT_EQ(other->selected, c.other) << c.what;
  }
}

// A creation tool dragged: the new object's frame shows while held; released, the object fills it.
TEST_F(LayoutSelectionDragScreen, ANewObjectIsDrawnInTheBandOfTheTool) {
  editor->SetTool(kToolRect);
  from = TbPoint{300, 100};
  const Pixels before = Row(300, 105, 175);
  Pixels held;
  Press({MoveBy(80, 40), Capture(300, 105, 175, &held)});
  EXPECT_GT(Differing(before, held), 60) << "the frame while held";
  LayoutObject* made = editor->ObjectAt(TbPoint{320, 140});
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, dragged);
  EXPECT_EQ(made->bounds.top, 300);
  EXPECT_EQ(made->bounds.left, 100);
  EXPECT_EQ(made->bounds.bottom, 340);
  EXPECT_EQ(made->bounds.right, 180);
  EXPECT_EQ(editor->CurrentTool(), kToolArrow);
}

}  // namespace

namespace {

// Drawn with magnetism, the new object's moving corner is pulled onto another object's edge.
TEST_F(LayoutSelectionDragScreen, ANewObjectsCornerIsPulledOntoAnotherObjectsEdge) {
  const TbRect o = other->GetOuterBounds();
  for (const bool magnetism : {true, false}) {
    SetAutoMagnetism(magnetism);
    editor->SetTool(kToolRect);
    from = TbPoint{300, 250};
    Press({MoveBy(int16_t(o.right - 3 - 250), 30)});
    LayoutObject* made = editor->ObjectAt(TbPoint{310, 260});
    ASSERT_NE(made, nullptr) << magnetism;
    EXPECT_EQ(made->bounds.left, 250) << magnetism;
    EXPECT_EQ(made->bounds.right, magnetism ? o.right : o.right - 3) << magnetism;
    EXPECT_EQ(made->bounds.bottom, 330) << magnetism;
    editor->SelectOnly(made);
    editor->DeleteSelection();
  }
}

}  // namespace

namespace {

// With several objects selected, a knob dragged on one resizes the others with it: one beyond its
// right and bottom edges moves, one reaching past its right edge stretches there; one step undoes all.
TEST_F(LayoutSelectionDragScreen, TheOtherSelectedObjectsFollowAKnob) {
  SetAutoMagnetism(false);
  LayoutObject* third = editor->CreateObject(kToolRect, TbRect{150, 150, 170, 250});
  ASSERT_NE(third, nullptr);
  editor->SelectOnly(dragged);
  other->Select();
  third->Select();
  RefreshLayoutWindow();
  const TbRect k = LayoutObject::KnobRect(kDragged, 5);
  from = TbPoint{int16_t((k.top + k.bottom) / 2), int16_t((k.left + k.right) / 2)};
  Press({MoveBy(30, 20)});
  const auto at = [&](TbPoint p) { return editor->ObjectAt(p); };
  LayoutObject* d = at(TbPoint{110, 110});
  LayoutObject* o = at(TbPoint{230, 410});
  LayoutObject* t = at(TbPoint{180, 270});
  ASSERT_NE(d, nullptr);
  ASSERT_NE(o, nullptr) << "the one beyond moved by the knob's move";
  ASSERT_NE(t, nullptr) << "the one across stretched";
  EXPECT_EQ(d->bounds.bottom, 160);
  EXPECT_EQ(d->bounds.right, 230);
  EXPECT_EQ(o->bounds.top, kOther.top + 20);
  EXPECT_EQ(o->bounds.left, kOther.left + 30);
  EXPECT_EQ(o->bounds.right - o->bounds.left, kOther.right - kOther.left);
  EXPECT_EQ(t->bounds.left, 150);
  EXPECT_EQ(t->bounds.right, 280);
  EXPECT_EQ(t->bounds.top, 170);
  EXPECT_EQ(t->bounds.bottom, 190);
  ASSERT_TRUE(UndoLayoutEditing(true));
  ASSERT_NE(at(TbPoint{210, 310}), nullptr);
  EXPECT_EQ(at(TbPoint{210, 310})->bounds.left, kOther.left) << "one step for all";
  EXPECT_EQ(at(TbPoint{160, 160})->bounds.right, 250);
}

}  // namespace

namespace {

// Ctrl alone on the bottom-right knob of a selected text fits it to its text, as one step.
TEST_F(LayoutSelectionDragScreen, CtrlOnTheBottomRightKnobFitsTheObjectToItsContent) {
  auto* text = static_cast<TextObject*>(editor->CreateObject(kToolText, TbRect{300, 100, 380, 400}));
  ASSERT_NE(text, nullptr);
  text->text = "Hi";
  editor->SelectOnly(text);
  RefreshLayoutWindow();
  // The size its text needs in the window's port.
  int16_t width = 0, height = 0;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  GetContentSize(*text, &width, &height);
  TbSetPort(saved);
  ASSERT_TRUE(width != 300 || height != 80) << "the text needs another size";
  const TbRect k = LayoutObject::KnobRect(text->bounds, 5);
  const DisplayPoint knob = Global(TbPoint{int16_t((k.top + k.bottom) / 2), int16_t((k.left + k.right) / 2)});
  DisplayInjectMouseDown(knob, kDisplayCmdKey);
  DisplayInjectMouseUp(knob, kDisplayCmdKey);
  TbEventRecord event{};
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
  LayoutWindowEvent(event);
  LayoutObject* fitted = editor->ObjectAt(TbPoint{302, 102});
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(fitted->bounds.top, 300);
  EXPECT_EQ(fitted->bounds.left, 100);
  EXPECT_EQ(fitted->bounds.right - fitted->bounds.left, width);
  EXPECT_EQ(fitted->bounds.bottom - fitted->bounds.top, height);
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(editor->ObjectAt(TbPoint{302, 102})->bounds.right, 400);
}

}  // namespace

namespace {

// In the user-mode editor a user changes what he made and what the form's designer opened to him:
// the mouse moves an object he made or one he may place, the arrow keys and the knobs need that right
// itself, and Delete removes only what he made. A refused change leaves the object as it was.
TEST_F(LayoutSelectionDragScreen, TheUserModeChangesOnlyWhatTheUserMayChange) {
  constexpr uint8_t kRightKey = 29, kBackspace = 8;
  constexpr int16_t kBottomRight = 5;
  SetAutoMagnetism(false);
  editor->SetUserMode(true);
  struct Case {
    const char* what;
    bool madeByUser, mayPlace;
    bool drags, nudges, sizes, deletes;
  };
  const Case kCases[] = {
      {"a designed object", false, false, false, false, false, false},
      {"a designed object the user may place", false, true, true, true, true, false},
      {"an object the user made", true, true, true, true, true, true},
      {"one he made, the right to place it taken away", true, false, true, false, false, true},
  };
  auto key = [](uint8_t c, uint8_t code) {
    DisplayInjectKeyDown(c, code, 0);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbKeyDownMask, &event));
    ASSERT_TRUE(TakeLayoutWindowsEvent(event));
  };
  auto prepare = [this](const Case& c) {
    dragged = editor->ObjectAt(kPress);
    ASSERT_NE(dragged, nullptr) << c.what;
    dragged->SetBounds(kDragged);
    dragged->userEditable = c.madeByUser;
    dragged->themes.clear();
    if (c.mayPlace) dragged->themes.push_back(kUserRightToPlace);
    editor->SelectOnly(dragged);
    RefreshLayoutWindow();
  };
  for (const Case& c : kCases) {
    prepare(c);
    from = kPress;
    refusedPress = false;
    Press({MoveBy(30, 20)});
    EXPECT_EQ(dragged->bounds.top == kDragged.top + 20 && dragged->bounds.left == kDragged.left + 30, c.drags)
        << c.what << ": dragged";
    if (!c.drags) {
      EXPECT_EQ(dragged->bounds.top, kDragged.top) << c.what;
    }

    prepare(c);
    key(kRightKey, 0x7C);
    EXPECT_EQ(editor->ObjectAt(kPress)->bounds.left, c.nudges ? kDragged.left + 1 : kDragged.left) << c.what << ": nudged";

    prepare(c);
    const TbRect k = LayoutObject::KnobRect(kDragged, kBottomRight);
    from = TbPoint{int16_t((k.top + k.bottom) / 2), int16_t((k.left + k.right) / 2)};
    refusedPress = !c.sizes;
    Press({MoveBy(30, 20)});
    refusedPress = false;
    EXPECT_EQ(editor->ObjectAt(kPress)->bounds.right, c.sizes ? kDragged.right + 30 : kDragged.right)
        << c.what << ": sized";

    prepare(c);
    key(kBackspace, 0x33);
    EXPECT_EQ(editor->ObjectAt(kPress) == nullptr, c.deletes) << c.what << ": deleted";
    if (c.deletes) {
      ASSERT_TRUE(UndoLayoutEditing(true)) << c.what;
    }
  }
  // What the user makes is his: every right but the last is on it.
  LayoutObject* made = editor->CreateObject(kToolRect, TbRect{300, 20, 320, 60});
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->userEditable);
  for (int32_t right = kUserRightToPlace; right < kUserRightToPlace + 12; ++right) EXPECT_TRUE(made->HasRight(right)) << right;
  EXPECT_FALSE(made->HasRight(kUserRightToPlace + 12));
  editor->SetUserMode(false);
}

}  // namespace

namespace {

// The view scrolls over the form by its bars: an arrow two steps of 8 pixels, the track a view less
// two steps, the thumb as far as it is dragged; the form's pixels move with it, and the range ends
// 200 pixels past the farthest object.
TEST_F(LayoutSelectionDragScreen, TheScrollBarsScrollTheViewOverTheForm) {
  other->SetBounds(TbRect{900, 300, 940, 400});
  // Lines across the column the test reads, down the form.
  for (int16_t v = 160; v < 900; v += 37) editor->CreateObject(kToolLine, TbRect{v, 120, int16_t(v + 1), 180});
  editor->SelectOnly(nullptr);
  RefreshLayoutWindow();
  const TbRect view = editor->viewRect;
  const LayoutEditor::ScrollBar& bar = editor->vBar;
  EXPECT_EQ(bar.maximum, (940 - (view.bottom - view.top) + 200 + 7) / 8);
  EXPECT_EQ(editor->hBar.maximum, 0) << "the form fits across";
  const int16_t page = int16_t(((view.bottom - view.top) / 8 - 2) * 8);
  const int16_t column = int16_t(editor->FormToWindow(150, true));
  const TbRect r = bar.rect;
  const int16_t middle = int16_t((r.left + r.right) / 2);
  struct Case {
    const char* what;
    TbPoint press;  // window coordinates
    int16_t to;     // the vertical offset after
  };
  const Case kCases[] = {
      {"the down arrow", {int16_t(r.bottom - 5), middle}, -16},
      {"the track under the thumb", {int16_t(r.bottom - 20), middle}, int16_t(-16 - page)},
      {"the up arrow", {int16_t(r.top + 5), middle}, int16_t(-page)},
      {"the track over the thumb", {int16_t(r.top + 18), middle}, 0},
      {"the up arrow at the top", {int16_t(r.top + 5), middle}, 0},
  };
  for (const Case& c : kCases) {
    const int16_t was = editor->vScroll;
    const Pixels before = Column(column);
    PressAt(GlobalOfLocal(c.press), {});
    EXPECT_EQ(editor->vScroll, c.to) << c.what;
    const Pixels after = Column(column);
    const int moved = c.to - was;
    if (moved == 0) {
      EXPECT_EQ(Differing(before, after), 0) << c.what << ": nothing moved";
      continue;
    }
    // What showed at a row now shows that much higher or lower.
    int same = 0, compared = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      const long from = long(i) - moved;
      if (from < 0 || from >= long(before.size())) continue;
      ++compared;
      same += after[i] == before[size_t(from)];
    }
    EXPECT_GT(same, compared * 9 / 10) << c.what << ": the form's pixels moved with the view";
    EXPECT_GT(Differing(before, after), 0) << c.what;
  }
  // The thumb dragged to the bar's end: the farthest the view goes.
  const TbRect thumb = ScrollThumbRect(bar, false);
  PressAt(GlobalOfLocal(TbPoint{int16_t(thumb.top + 4), middle}),
          {[&] { DisplayMoveMouse(GlobalOfLocal(TbPoint{int16_t(r.bottom + 40), middle})); }});
  EXPECT_EQ(editor->vBar.value, bar.maximum);
  EXPECT_EQ(editor->vScroll, -8 * bar.maximum);
  // The objects are where they were in the form.
  EXPECT_EQ(other->bounds.top, 900);
}

// Held past the view's bottom edge, a knob, a new object's band and, when the preferences ask for
// it, a moved selection scroll the view a step at each look at the mouse, and the object goes where
// the view brought the mouse.
TEST_F(LayoutSelectionDragScreen, DraggedPastTheViewsEdgeTheViewScrolls) {
  SetAutoMagnetism(false);
  const bool autoScroll = GetAutoScroll();
  other->SetBounds(TbRect{900, 300, 940, 400});
  RefreshLayoutWindow();
  enum Kind { kMove, kKnob, kBand };
  struct Case {
    const char* what;
    Kind kind;
    bool automatic;
    bool scrolls;
  };
  const Case kCases[] = {
      {"a knob", kKnob, false, true},
      {"a moved selection, automatic scrolling on", kMove, true, true},
      {"a moved selection, automatic scrolling off", kMove, false, false},
      {"a new object's band", kBand, false, true},
  };
  for (const Case& c : kCases) {
    SetAutoScroll(c.automatic);
    editor->ScrollTo(0, 0);
    dragged->SetBounds(kDragged);
    editor->SelectOnly(c.kind == kBand ? nullptr : dragged);
    if (c.kind == kBand) editor->SetTool(kToolRect);
    RefreshLayoutWindow();
    const TbRect view = editor->viewRect;
    // The view's bottom in form units before it scrolls.
    const int16_t viewBottom = editor->WindowToForm(int16_t(view.bottom - 1), false);
    if (c.kind == kKnob) {
      const TbRect k = LayoutObject::KnobRect(kDragged, 6);
      from = TbPoint{int16_t((k.top + k.bottom) / 2), int16_t((k.left + k.right) / 2)};
    } else {
      from = c.kind == kMove ? kPress : TbPoint{300, 600};
    }
    const DisplayPoint below = GlobalOfLocal(TbPoint{int16_t(view.bottom + 10), editor->FormToWindow(int16_t(from.h + (c.kind == kBand ? 40 : 0)), true)});
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 4; ++i) steps.push_back([below] { DisplayMoveMouse(below); });
    Press(steps);
    editor->SetTool(kToolArrow);
    EXPECT_EQ(editor->vScroll < 0, c.scrolls) << c.what;
    LayoutObject* now = editor->GetLayoutObjectAt(-1);
    while (now && !now->selected) now = now->next;
    ASSERT_NE(now, nullptr) << c.what;
    if (c.scrolls) {
      EXPECT_GT(now->bounds.bottom, viewBottom + 16) << c.what << ": past what the view showed";
    } else {
      EXPECT_LE(now->bounds.bottom, viewBottom + 1 + (kDragged.bottom - kPress.v)) << c.what;
    }
    if (c.kind == kBand) editor->DeleteSelection();
    else dragged = now;
  }
  SetAutoScroll(autoScroll);
  editor->ScrollTo(0, 0);
}

}  // namespace
