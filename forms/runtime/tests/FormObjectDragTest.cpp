// Drags from the objects of a form window on the headless screen, driven by a real press and mouse
// moves: a row of one list box dropped onto another (the target's methods get the drag-over and the
// drop events and copy the row where the drop mark showed it; the outline follows the mouse), a row
// dropped back onto its own list box moves there, a variable dragged onto another variable, a refusal
// by the drag-over event, and presses that start no drag.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>


#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormGrid.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// Complete drags are driven through form windows and checked from three sides: the events the
// form's entry recorded, the drop record the context keeps, and pixels read from the screen. The
// contexts here hand out a recording entry, through which a test can act as an object's method or
// refuse a drop. Before a press, the window must be open and drawn and the recorded events
// cleared, because points are computed from its screen position and the trail has to begin with
// the drag. What shows only while the mouse is down is sampled by a callback along the mouse path.
constexpr uint16_t kAltModifier = 0x0800;

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

VText Unicode(const char16_t* s) {
  VText text;
  text.FromUniCString(s);
  return text;
}

// Characters are read from position 1, and each is cut down to one char, so this fits the plain
// ASCII words used by the tests but not general Unicode text.
std::string TextOf(const VString& s) {
  std::string out;
  for (int32_t i = 1; i <= s.GetLength(); ++i) out += char(s.GetUniChar(i));
  return out;
}

// The entry the form's methods stand behind: it writes down each event and lets the test act as the
// object's method; the drag-over event of the object named in `refuse` answers 1.
class DragEntry : public RecordingEntry {
 public:
  // The base call comes first, so a refused drag-over is still recorded: the refusing case expects
  // target:21 with no target:16 after it. The base's own result is dropped; the caller gets 1 for
  // a refusal and 0 for everything else.
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) override {
    RecordingEntry::SendFormEvent(object, event, mode);
    return event == kEventDragOver && object && object->GetRecord()->name == refuse ? 1 : 0;
  }
  std::string refuse;
};

// The entry is a member, so what it recorded can still be read after the window is gone, as the
// test that closes its window during a drag does.
class DragContext : public VFormContext {
 public:
  FormEntry* GetEntryContext() override { return &entry; }
  DragEntry entry;
};

class FormObjectDragTest : public WindowScreen {
 protected:
  // The window goes before the base fixture is taken down. A test that has already deleted it must
  // leave null here, otherwise it would be deleted twice.
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  // A list box record carries its columns as serialised bytes. They are obtained by building a
  // grid with one column bound to the array in a throwaway window, and are copied out before that
  // window is deleted.
  std::vector<uint8_t> Definition(const char* array) {
    VWindow* scratch = Shown(0, 0, 100, 100);
    const VRect place(0, 0, 150, 130);
    auto* grid = new VGridView(scratch, &place);
    grid->AppendBoundColumn(Text(array), Text("Name"));
    std::vector<uint8_t> bytes = grid->DefinitionBytes();
    delete scratch;
    return bytes;
  }
  void FillNames(const char* array, std::vector<const char*> names) {
    LangValue& value = engine.Array(array, kLangTextArray, int32_t(names.size()));
    // Array elements count from 1 and the vector from 0, so names[0] becomes element 1.
    for (size_t i = 0; i < names.size(); ++i) VEngine::SetArrayText(value, int32_t(i + 1), Text(names[i]));
  }
  // Joins the elements with commas, as in "one,two,six", so that one comparison checks both
  // content and order. An array the engine does not know gives an empty string.
  std::string Names(const char* array) {
    std::string out;
    LangValue* value = engine.Find(array);
    for (int32_t i = 1; value && i <= value->array.count; ++i) {
      VStr<255> text;
      VEngine::GetArrayText(*value, i, text);
      out += (i > 1 ? "," : "") + TextOf(text);
    }
    return out;
  }
  // The record's variable is the name plus "Rows", while its column shows the array passed in. The
  // two differ on purpose for the checks: a drag from "left" must report "leftRows", not
  // "leftNames".
  std::unique_ptr<RuntimeObjectRecord> ListBox(const char* name, const char* array, ObjectRect rect, bool draggable,
                                               bool droppable) {
    auto record = std::make_unique<RuntimeObjectRecord>();
    record->type = kRecordListBox;
    record->name = name;
    record->variable = std::string(name) + "Rows";
    record->rect = rect;
    record->gridDefinition = Definition(array);
    record->dragDrop.emplace();
    record->dragDrop->dropArea = droppable ? 1 : 0;
    record->draggable = draggable;
    return record;
  }
  // The chains are linked while the form is still held here, since SetForm takes it over. The
  // window is attached to the context before the form opens, and vx and vy are read only
  // afterwards; InForm depends on them.
  void Open(std::unique_ptr<FormRecord> form) {
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 60, 60, "Drag");
    context.OpenForm();
    window->GetView()->GetScreenPosition(&vx, &vy);
    // The redraw is requested and then delivered, so the pixels are on the screen before a test
    // samples them. Events from opening are then discarded.
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
    context.entry.events.clear();
  }
  VFormObject* Object(size_t i) const { return context.GetForm()->pages[1][i]->runtime; }
  // The index must be that of a list box: for another kind of object the cast gives null, which is
  // dereferenced at once.
  VFormGridView* Grid(size_t i) const { return dynamic_cast<VFormGrid*>(Object(i))->GetGrid(); }
  // Gives a screen point in a row, counted from 1: the row's top within the cells pane plus `down`
  // pixels, 30 pixels in from the pane's left. A `down` of 0 is the row's top edge, and 14 is used
  // to reach the lower half.
  DisplayPoint Row(size_t box, int32_t row, int32_t down = 8) {
    int32_t sx = 0, sy = 0;
    Grid(box)->GetCellsPane()->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + Grid(box)->GetRowTop(row, true) + down), .h = int16_t(sx + 30)};
  }
  DisplayPoint InForm(int16_t v, int16_t h) const { return {.v = int16_t(vy + v), .h = int16_t(vx + h)}; }
  // A press at the point, delivered; the mouse then follows the path while the program waits.
  void PressAndDrag(DisplayPoint at, std::deque<DisplayPoint> path, std::function<void()> look = {},
                    uint16_t modifiers = 0) {
    PressAndDragThrough(&task, at, std::move(path), std::move(look), modifiers);
    // The clock moves on after the drag, so that a later press in the same test is separated from
    // this one in time.
    HostClockAdvance(2000000000ull);
  }
  // The events of the objects, each run of one event once, without the focus and click events.
  std::string Trail() {
    std::string out, last;
    for (const auto& [name, event] : context.entry.events) {
      // Skipped before `last` is touched, so a focus event between two equal events does not split
      // their run.
      if (event == kEventGettingFocus || event == kEventLosingFocus) continue;
      const std::string item = name + ":" + std::to_string(event);
      // A drag-over is sent again and again as the mouse moves, so repeats collapse: 21, 21, 21,
      // 16 on "right" reads "right:21 right:16". An event that returns after a different one is
      // written again.
      if (item != last) out += (out.empty() ? "" : " ") + item;
      last = item;
    }
    // Reading the trail empties it, so a test that checks it more than once keeps the returned
    // string.
    context.entry.events.clear();
    return out;
  }
  // All three colour channels must be below 90, and the top byte is ignored. The drop mark's
  // 0x000080 has blue 128 and so is not dark, which is why that bar is compared by its exact
  // colour.
  static bool IsDark(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 90 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90;
  }

  GridTestEngine engine;
  DragContext context;
  VFormWindow* window = nullptr;
  int32_t vx = 0, vy = 0;
};

TEST_F(FormObjectDragTest, ARowDroppedOnAnotherListBoxIsCopiedWhereTheMarkShowedIt) {
  FillNames("leftNames", {"ant", "bee", "cat"});
  FillNames("rightNames", {"one", "two", "six"});
  auto form = EmptyForm(1, 360, 200);
  form->pages[1].push_back(ListBox("left", "leftNames", {20, 10, 160, 170}, true, false));
  form->pages[1].push_back(ListBox("right", "rightNames", {20, 190, 160, 350}, false, true));
  Open(std::move(form));
  // The right list box's method copies the dragged row to the place the drop record gives.
  FormDropRecord seen;
  context.entry.onEvent = [&](VFormObject* object, int16_t event) {
    if (event != kEventDrop || !object) return;
    // The record is copied while the event runs, because the context drops its object pointers
    // afterwards; the checks at the end read this copy.
    seen = context.GetDropRecord();
    LangValue& from = *engine.Find("leftNames");
    LangValue& to = *engine.Find("rightNames");
    VStr<255> moved;
    VEngine::GetArrayText(from, seen.sourceElement, moved);
    // An element of 0 or less means no row was given, and the new one is appended. Here the record
    // says 3 with a count of 3, so the row goes in at 3 and not at 4.
    const int32_t count = to.array.count, at = seen.element > 0 ? seen.element : count + 1;
    VEngine::ResizeArray(to, count + 1);
    // Runs from the end downwards so that no element is overwritten before it has been moved:
    // "six" goes from 3 to 4, and then "bee" is written at 3.
    for (int32_t i = count; i >= at; --i) {
      VStr<255> text;
      VEngine::GetArrayText(to, i, text);
      VEngine::SetArrayText(to, i + 1, text);
    }
    VEngine::SetArrayText(to, at, moved);
  };
  const DisplayPoint press = Row(0, 2);
  // The outline of the row: its top edge 5 pixels below the form's top once the mouse is above.
  int32_t px = 0, py = 0;
  Grid(0)->GetCellsPane()->GetScreenPosition(&px, &py);
  const int32_t rowTop = py + Grid(0)->GetRowTop(2, true);
  // The press is 8 pixels below the row's top, and the outline keeps that offset from the mouse.
  // Moving the mouse to vy + 13 therefore puts the outline's top edge at vy + 5, the line sampled
  // below.
  const DisplayPoint above{.v = int16_t(press.v - (rowTop - (vy + 5))), .h = int16_t(press.h + 150)};
  const DisplayPoint drop = Row(1, 2, 14);  // the lower half of row 2: before row 3
  uint32_t outlineThen = 0, markThen = 0;
  int32_t markRow = 0;
  const auto look = [&] {
    const DisplayPoint m = DisplayGetMouse();
    if (m.v == above.v && m.h == above.h) outlineThen = DisplayGetScreenPixel(int16_t(above.h), int16_t(vy + 5));
    if (m.v == drop.v && m.h == drop.h) {
      markRow = Grid(1)->GetDropRow();
      markThen = DisplayGetScreenPixel(int16_t(drop.h + 40), int16_t(Row(1, 3, 0).v));
    }
  };
  // The first move of 6 pixels passes the distance that starts a drag. The path then crosses the
  // form, enters the target at row 1 and ends at the drop point, where the mark must have moved on
  // to row 3.
  PressAndDrag(press, {{.v = int16_t(press.v + 6), .h = press.h}, above, Row(1, 1), drop}, look);

  EXPECT_TRUE(IsDark(outlineThen)) << std::hex << outlineThen << ": the outline follows the mouse over the form";
  EXPECT_FALSE(IsDark(DisplayGetScreenPixel(int16_t(above.h), int16_t(vy + 5)))) << "and is gone after the drop";
  EXPECT_EQ(markRow, 3) << "the drop mark stood before row 3";
  EXPECT_EQ(markThen & 0xFFFFFF, 0x000080u) << std::hex << markThen << ": the dark blue bar at row 3's top";
  EXPECT_EQ(Grid(1)->GetDropRow(), -1) << "no mark once the drag ended";
  const std::string trail = Trail();
  EXPECT_NE(trail.find("right:21 right:16 left:4"), std::string::npos)
      << "drag-over and drop to the target, then the source's click: " << trail;
  EXPECT_EQ(trail.find("left:16"), std::string::npos) << "the source is told of no drop: " << trail;
  EXPECT_EQ(seen.sourceName, "left");
  EXPECT_EQ(seen.sourceVariable, "leftRows") << "a list box is described by its variable";
  EXPECT_EQ(seen.sourceElement, 2);
  EXPECT_EQ(seen.element, 3);
  // The record stays pending after the drop event; only its object pointers are cleared. A test
  // that reuses the context must therefore reset the record itself.
  EXPECT_TRUE(context.GetDropRecord().pending);
  EXPECT_EQ(context.GetDropRecord().source, nullptr) << "the objects are forgotten after the event";
  EXPECT_EQ(Names("rightNames"), "one,two,bee,six");
  EXPECT_EQ(Names("leftNames"), "ant,bee,cat") << "the source keeps its row: the method copied it";
}

// The list box is created as not droppable, yet its own row may be reordered: the move is reported
// by event 34 and not by a drop event.
TEST_F(FormObjectDragTest, ARowDroppedBackOnItsOwnListBoxMovesThere) {
  FillNames("leftNames", {"ant", "bee", "cat", "dog"});
  auto form = EmptyForm(1, 360, 200);
  form->pages[1].push_back(ListBox("left", "leftNames", {20, 10, 160, 170}, true, false));
  Open(std::move(form));
  const DisplayPoint press = Row(0, 1);
  PressAndDrag(press, {{.v = int16_t(press.v + 6), .h = press.h}, Row(0, 3, 14)});
  EXPECT_EQ(Names("leftNames"), "bee,cat,ant,dog") << "row 1 went before row 4";
  int32_t from = 0, to = 0;
  // The final position is counted after the row has left its old place: "ant" from row 1 is put
  // before row 4, "dog", and ends as row 3.
  Grid(0)->GetMovedRows(&from, &to);
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 3);
  const std::string trail = Trail();
  EXPECT_NE(trail.find("left:34"), std::string::npos) << "the row-moved event: " << trail;
  EXPECT_EQ(trail.find(":16"), std::string::npos) << "no drop event: " << trail;
}

// Every case repeats the same mouse path, so only the source's kind, the modifier and the
// drag-over's answer can change the outcome.
TEST_F(FormObjectDragTest, AVariableDraggedOntoAVariableTellsTheTargetAndANonZeroDragOverRefuses) {
  struct Case {
    const char* why;
    uint8_t sourceKind;
    uint16_t modifiers;
    const char* refuse;
    const char* trail;
  };
  const Case cases[] = {
      {"a display-only variable drags without Alt", kActiveDisplay, 0, "", "target:21 target:16"},
      {"an enterable one drags with Alt", kActiveEnterable, kAltModifier, "", "target:21 target:16"},
      {"an enterable one without Alt is pressed, not dragged", kActiveEnterable, 0, "", ""},
      {"a drag-over that answers 1 refuses the drop", kActiveDisplay, 0, "target", "target:21"},
  };
  for (const Case& c : cases) {
    auto form = EmptyForm(1, 300, 120);
    auto source = ActiveRecord(c.sourceKind, ObjectRect{20, 20, 40, 120}, "vFrom", "source");
    if (c.sourceKind == kActiveEnterable) source->flags |= kRecordFlagEnterable;
    source->dragDrop.emplace();
    source->draggable = true;
    auto target = ActiveRecord(kActiveEnterable, ObjectRect{70, 150, 90, 260}, "vTo", "target");
    target->flags |= kRecordFlagEnterable;
    target->dragDrop.emplace();
    target->dragDrop->dropArea = 1;
    form->pages[1].push_back(std::move(source));
    form->pages[1].push_back(std::move(target));
    // The previous case's window is deleted before Open gives the context a new form, so no window
    // is left showing the form being replaced.
    delete window;
    window = nullptr;
    // Without this reset, the pending flag of an accepted case would carry over into the next one,
    // and the cases that expect no drop would fail.
    context.GetDropRecord() = FormDropRecord();
    Open(std::move(form));
    context.entry.refuse = c.refuse;
    // At the last place the target shows its frame 3 pixels outside its rectangle.
    uint32_t frameThen = 0xFFFFFF;
    const auto look = [&] {
      // The target's top is 70, so its frame lies at 67, and column 200 falls between its sides at
      // 150 and 260. The sample is taken at the last stop, before the release removes the frame.
      if (DisplayGetMouse().v == InForm(80, 200).v) frameThen = DisplayGetScreenPixel(int16_t(vx + 200), int16_t(vy + 67));
    };
    PressAndDrag(InForm(30, 40), {InForm(36, 40), InForm(60, 100), InForm(80, 200)}, look, c.modifiers);
    const bool accepted = std::string(c.trail).find(":16") != std::string::npos;
    // A refused target gets no frame although it was asked, so the frame tells the user whether a
    // drop would be taken.
    EXPECT_EQ(IsDark(frameThen), accepted) << c.why << ": " << std::hex << frameThen;
    EXPECT_FALSE(IsDark(DisplayGetScreenPixel(int16_t(vx + 200), int16_t(vy + 67)))) << c.why << ": gone after";
    const std::string trail = Trail();
    std::string drops;
    // Only these two items are kept, so the comparison ignores whatever else the press causes,
    // such as events sent to the source.
    for (const std::string& item : {std::string("target:21"), std::string("target:16")})
      if (trail.find(item) != std::string::npos) drops += (drops.empty() ? "" : " ") + item;
    EXPECT_EQ(drops, c.trail) << c.why << ": " << trail;
    EXPECT_EQ(context.GetDropRecord().pending, std::string(c.trail).find(":16") != std::string::npos) << c.why;
    if (context.GetDropRecord().pending) {
      EXPECT_EQ(context.GetDropRecord().sourceVariable, "vFrom") << c.why;
      // A plain variable has no rows, so the element is -1. The position below is relative to the
      // form, not the screen: the same 80 and 200 that were passed to InForm.
      EXPECT_EQ(context.GetDropRecord().element, -1) << c.why;
      EXPECT_EQ(context.GetDropRecord().v, 80) << c.why;
      EXPECT_EQ(context.GetDropRecord().h, 200) << c.why;
    }
  }
}

// A drag-over method that closes the window under the drag ends the drag without a drop.
TEST_F(FormObjectDragTest, AWindowClosedByTheDragOverMethodEndsTheDragWithoutADrop) {
  auto form = EmptyForm(1, 300, 120);
  auto source = ActiveRecord(kActiveDisplay, ObjectRect{20, 20, 40, 120}, "vFrom", "source");
  source->dragDrop.emplace();
  source->draggable = true;
  auto target = ActiveRecord(kActiveDisplay, ObjectRect{70, 150, 90, 260}, "vTo", "target");
  target->dragDrop.emplace();
  target->dragDrop->dropArea = 1;
  form->pages[1].push_back(std::move(source));
  form->pages[1].push_back(std::move(target));
  Open(std::move(form));
  // The window is deleted from inside its own drag, so the drag must not touch it after this event
  // returns. Setting the pointer to null stops a later drag-over from deleting it again and keeps
  // TearDown harmless; the context and its record outlive it.
  context.entry.onEvent = [&](VFormObject*, int16_t event) {
    if (event != kEventDragOver || !window) return;
    delete window;
    window = nullptr;
  };
  PressAndDrag(InForm(30, 40), {InForm(36, 40), InForm(80, 200)});
  EXPECT_EQ(window, nullptr) << "the method closed it";
  EXPECT_FALSE(context.GetDropRecord().pending);
  EXPECT_EQ(Trail().find(":16"), std::string::npos);
}

TEST_F(FormObjectDragTest, AReleaseBeforeTheMouseMovesFourPixelsIsAPlainClick) {
  auto form = EmptyForm(1, 300, 120);
  auto source = ActiveRecord(kActiveDisplay, ObjectRect{20, 20, 40, 120}, "vFrom", "source");
  source->dragDrop.emplace();
  source->draggable = true;
  form->pages[1].push_back(std::move(source));
  Open(std::move(form));
  // The mouse moves 2 pixels down and 3 across. That is under 4 on each axis and also in a
  // straight line, about 3.6.
  PressAndDrag(InForm(30, 40), {InForm(32, 43)});
  EXPECT_EQ(Trail().find(":21"), std::string::npos);
  EXPECT_FALSE(context.GetDropRecord().pending);
}

// The selected text of a text object, pressed and moved, goes into the text object it is dropped on,
// at the character under the mouse; a press outside the selection, or a release before the mouse
// moves 4 pixels, only places the caret.
TEST_F(FormObjectDragTest, TheSelectedTextOfATextObjectIsDraggedIntoAnotherAtTheDropPoint) {
  struct Case {
    const char* why;
    int32_t pressAt;     // pixels into the source's editor
    int32_t moveBy;      // the first move's distance
    bool dragged;
  };
  const Case cases[] = {
      {"a press in the selection drags it", 6, 6, true},
      {"a press outside the selection selects", 80, 6, false},
      {"a release before 4 pixels is a click", 6, 2, false},
  };
  for (const Case& c : cases) {
    auto form = EmptyForm(1, 320, 140);
    auto source = ActiveRecord(kActiveEnterable, ObjectRect{20, 20, 40, 160}, "vFrom", "source");
    source->flags |= kRecordFlagEnterable;
    auto target = ActiveRecord(kActiveEnterable, ObjectRect{80, 150, 100, 300}, "vTo", "target");
    target->flags |= kRecordFlagEnterable;
    form->pages[1].push_back(std::move(source));
    form->pages[1].push_back(std::move(target));
    delete window;
    window = nullptr;
    Open(std::move(form));
    auto* from = dynamic_cast<VFormObject_Control*>(Object(0));
    auto* to = dynamic_cast<VFormObject_Control*>(Object(1));
    ASSERT_TRUE(from && to);
    // The target's text first: the drop goes between its characters.
    ASSERT_TRUE(context.SetFocusObject(to, kFocusByClick));
    to->GetTextEditor()->SetText(Unicode(u"ab"), kTextReplaceAll);
    // Focus goes to the source last, because the selection to be dragged must be in the object
    // being edited when the press comes.
    ASSERT_TRUE(context.SetFocusObject(from, kFocusByClick));
    VFrameTextEdit* editor = from->GetTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(Unicode(u"move these words"), kTextReplaceAll);
    // Selects "move", the first four characters. A press 6 pixels into the editor falls inside it,
    // and one at 80 pixels falls beyond it.
    editor->SetSelection(0, 4);
    window->GetView()->Invalidate(kRedrawNow);
    int32_t ex = 0, ey = 0;
    editor->GetScreenPosition(&ex, &ey);
    const DisplayPoint press{.v = int16_t(ey + 8), .h = int16_t(ex + c.pressAt)};
    // Dropped after the target's last character.
    const DisplayPoint drop = InForm(90, 290);
    std::deque<DisplayPoint> path{{.v = press.v, .h = int16_t(press.h + c.moveBy)}};
    // A short first move ends the path there, so the button is released before a drag can start.
    // The press outside the selection does travel on to the target, which shows that the selection
    // decides and not the distance.
    if (c.moveBy >= kDragStartDistance) path.push_back(InForm(60, 200)), path.push_back(drop);
    // Over the target, the drag frames it 3 pixels outside its rectangle.
    uint32_t frameThen = 0xFFFFFF;
    const auto look = [&] {
      // The target's top is 80, so its frame is sampled at 77. Unless the mouse reaches the drop
      // point, the value stays white and counts as not dark.
      if (DisplayGetMouse().v == drop.v && DisplayGetMouse().h == drop.h)
        frameThen = DisplayGetScreenPixel(int16_t(vx + 200), int16_t(vy + 77));
    };
    PressAndDrag(press, path, look);
    EXPECT_EQ(IsDark(frameThen), c.dragged) << c.why << ": " << std::hex << frameThen;
    std::string got;
    // The target may have no editor when it never took the focus. The text then stays empty, which
    // does no harm because it is compared only when a drag was expected.
    if (VFrameTextEdit* into = to->GetTextEditor()) {
      VText text;
      into->GetText(text, 0, -1);
      got = TextOf(text);
    }
    if (c.dragged) {
      EXPECT_EQ(context.GetFocusObject(), to) << c.why << ": the target takes the focus";
      EXPECT_EQ(got, "abmove") << c.why;
      EXPECT_NE(Trail().find("target:45"), std::string::npos) << c.why << ": told as after an edit";
    } else {
      EXPECT_EQ(context.GetFocusObject(), from) << c.why;
      int32_t first = 0, last = 0;
      editor->GetSelection(&first, &last);
      // The selection started as 0 to 4, so equal ends show that the press collapsed it, even when
      // the press landed inside it.
      EXPECT_EQ(first, last) << c.why << ": the press placed the caret";
    }
  }
}

// A hierarchical list: a line dragged from it carries its number; a drop onto it goes to the line
// under the mouse; near its top edge the list scrolls by one line per move.
class HierListDragTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    InitHierList(&list, false, 80);
    for (const char* item : {"ash", "birch", "cedar", "elm", "fir", "oak", "pine", "teak", "yew", "yucca"}) {
      unsigned char text[32];
      // Items are passed as Pascal strings, with a length byte followed by the characters and no
      // terminator. The buffer holds up to 31 characters; the longest name here has five.
      text[0] = uint8_t(std::strlen(item));
      std::memcpy(text + 1, item, text[0]);
      AppendHierListTopItem(&list, text, 1);
    }
    FormBytes f;
    f.Head(1)
        .Active(kActiveList, 20, 10, 100, 150, "hlTrees", "")
        .Active(kActiveDisplay, 20, 200, 40, 300, "vFrom", "")
        .Active(kActiveDisplay, 70, 200, 90, 300, "vTo", "")
        .End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
    // The drag settings are added to the records once they are read. The list can both give and
    // take, vFrom only gives and vTo only takes. Each name is set to the variable so that events
    // and drop records can be matched by it.
    for (auto& record : form->pages[1]) {
      record->dragDrop.emplace();
      record->dragDrop->dropArea = record->variable == "vFrom" ? 0 : 1;
      record->draggable = record->variable != "vTo";
      record->name = record->variable;
    }
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 80, 80, "Trees");
    context.OpenForm();
    object = dynamic_cast<VFormObject_List*>(context.GetForm()->pages[1][0]->runtime);
    ASSERT_NE(object, nullptr);
    // The object shows the list through a reference stored as its value, so this must come before
    // the redraw; the list itself still belongs to the fixture.
    object->SetLongValue(int32_t(HierListReference(&list)));
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
    window->GetView()->GetScreenPosition(&vx, &vy);
    context.entry.events.clear();
  }
  // The window goes first because its list object still refers to the list, which is disposed of
  // next.
  void TearDown() override {
    delete window;
    DisposeHierList(&list);
    WindowScreen::TearDown();
  }
  DisplayPoint InForm(int32_t v, int32_t h) const { return {.v = int16_t(vy + v), .h = int16_t(vx + h)}; }
  DisplayPoint Line(int32_t line, int32_t down) const {
    return InForm(list.contentRect.top + (line - list.topLine - 1) * list.lineHeight + down, list.contentRect.left + 40);
  }
  void PressAndDrag(DisplayPoint at, std::deque<DisplayPoint> path) {
    PressAndDragThrough(&task, at, std::move(path));
    HostClockAdvance(2000000000ull);
  }
  // Looks through everything recorded since the last clear, in any order, so the events must be
  // cleared between drags or an earlier one could satisfy the check.
  bool Saw(const std::string& name, int16_t event) const {
    for (const auto& [n, e] : context.entry.events)
      if (n == name && e == event) return true;
    return false;
  }

  HierList list;
  DragContext context;
  VFormWindow* window = nullptr;
  VFormObject_List* object = nullptr;
  int32_t vx = 0, vy = 0;
};

TEST_F(HierListDragTest, LinesAreDraggedOutAndDropsGoToTheLineUnderTheMouse) {
  ASSERT_GT(list.lineHeight, 0);
  // The selected line 3 onto the second variable.
  const DisplayPoint press = Line(3, 3);
  PressAndDrag(press, {{.v = int16_t(press.v + 6), .h = press.h}, InForm(80, 250)});
  EXPECT_EQ(list.selectedLine, 3) << "the press selected the line it dragged";
  EXPECT_TRUE(Saw("vTo", kEventDrop));
  EXPECT_EQ(context.GetDropRecord().sourceName, "hlTrees");
  EXPECT_EQ(context.GetDropRecord().sourceElement, 3);
  EXPECT_TRUE(Saw("hlTrees", kEventSelectionChange)) << "the list's own reports follow the drag";

  // The first variable onto line 2 of the list.
  context.entry.events.clear();
  PressAndDrag(InForm(30, 250), {InForm(36, 250), Line(2, list.lineHeight / 2 + 1)});
  EXPECT_TRUE(Saw("hlTrees", kEventDragOver));
  EXPECT_TRUE(Saw("hlTrees", kEventDrop));
  EXPECT_EQ(context.GetDropRecord().element, 2);
  EXPECT_EQ(context.GetDropRecord().sourceName, "vFrom");

  // Near the top edge the list scrolls back one line at each move.
  list.topLine = 3;
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  const DisplayPoint top = InForm(list.contentRect.top + 1, list.contentRect.left + 40);
  // The last point differs by one pixel across so that it counts as another move inside the top
  // band. Each of the two moves scrolls one line, taking topLine from 3 to 2 and then to 1.
  PressAndDrag(InForm(30, 250), {InForm(36, 250), top, {.v = top.v, .h = int16_t(top.h + 1)}});
  EXPECT_EQ(list.topLine, 1) << "two moves in the top band, two lines";
}

}  // namespace
