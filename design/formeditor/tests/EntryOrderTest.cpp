// The form menu's entry-order tool in the layout window on the headless screen: taking it sorts the
// page's enterable objects by their places and draws them linked by arrows; a drag from one object to
// another makes the second follow the first, as one step of the history; a drag that ends elsewhere
// changes nothing; leaving the tool keeps the order as set by hand, which the tool then never sorts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutEntryOrder.h"
#include "design/formeditor/LayoutWindow.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "tests/ModalDialogScreen.h"

namespace {

class EntryOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is process-wide, so it runs on manual time here and TearDown hands it back.
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
    auto editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    // In the chain below, then right, then top left: the places say top left, right, below.
    Add(*editor, "Below", TbRect{180, 150, 210, 250});
    Add(*editor, "Right", TbRect{60, 370, 90, 470});
    Add(*editor, "TopLeft", TbRect{60, 150, 90, 250});
    // A rectangle takes no entry.
    editor->CreateObject(kToolRect, TbRect{240, 330, 270, 390})->name = "Frame";
    // Every test starts without a selection, whatever creating the objects has selected.
    editor->SelectAll(false);
    ASSERT_TRUE(ShowLayoutEditor(std::move(editor), reinterpret_cast<const unsigned char*>("\x04" "Form"), TbPoint{40, 40}));
    // The window now owns the editor. This borrowed pointer is good only until TearDown closes the
    // window.
    e = CurrentLayoutEditor();
    ASSERT_TRUE(e);
    form = TbNewMenu(kFormMenu, reinterpret_cast<const unsigned char*>("\x04" "Form"));
    // UpdateFormMenu marks items by number, so the menu needs enough items to reach the
    // entry-order one; their text plays no part.
    for (int i = 0; i < 13; ++i) TbAppendMenuItem(form, reinterpret_cast<const unsigned char*>("\x01x"));
  }
  void TearDown() override {
    TbDisposeMenu(form);
    CloseLayoutWindow();
    ClearModalDialogScreen();
    HostClockUseManualTime(false);
  }
  // The single object is passed as both first and last of the chain to insert. It is released
  // beforehand because the editor takes it over.
  static void Add(LayoutEditor& editor, const char* name, TbRect bounds) {
    auto variable = std::make_unique<VarObject>(&editor);
    variable->name = name;
    variable->bounds = bounds;
    LayoutObject* made = variable.release();
    editor.InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
  }
  // Joins the names in chain order, which is what the tool changes, so one string comparison
  // checks the whole order.
  std::string Order() const {
    std::string out;
    for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next) out += (out.empty() ? "" : ",") + o->name;
    return out;
  }
  LayoutObject* Named(const char* name) const {
    for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next)
      if (o->name == name) return o;
    return nullptr;
  }
  // The name must exist, since the lookup is not checked for null. TopLeft spans rows 60 to 90 and
  // columns 150 to 250, so its centre is row 75, column 200 in the form, before the conversion to
  // window coordinates.
  TbPoint CentreOf(const char* name) const {
    const TbRect r = e->FormToWindowRect(Named(name)->bounds);
    return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  }
  // TbLocalToGlobal works in the current port, so the window's port is made current for the call
  // and the former one put back.
  static DisplayPoint Global(TbPoint local) {
    TbWindowPtr window = LayoutEditorWindow();
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{local.v, local.h};
  }
  // A press at one window point released at another, handed to the layout window.
  static void Drag(TbPoint at, TbPoint to) {
    // The whole gesture is queued before the window sees the press: the drag has to finish inside
    // LayoutWindowEvent, and nothing could post the release while that call runs.
    DisplayInjectMouseDown(Global(at), 0);
    DisplayMoveMouse(Global(to));
    DisplayInjectMouseUp(Global(to));
    TbEventRecord event{};
    // The mask picks out the press alone and leaves the release queued for whatever follows the
    // mouse.
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    LayoutWindowEvent(event);
    // Leftover events are dropped so that the next drag finds its own press first.
    TbFlushEvents(kTbEveryEvent, 0);
  }
  // Redraws before reading, so the pixel reflects the tool and order of this moment. Near-black
  // counts too: each colour part may reach 59.
  static bool Black(TbPoint p) {
    DrawLayoutWindow();
    const COLORREF c = GetPixel(TbGetPortHDCOf(&LayoutEditorWindow()->port), p.h, p.v);
    return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
  }

  LayoutEditor* e = nullptr;
  TbMenuHandle form = nullptr;
};

TEST_F(EntryOrder, TheToolSortsThePageDrawsTheArrowsAndADragLinksOneObjectAfterAnother) {
  const TbPoint a = CentreOf("TopLeft"), b = CentreOf("Right");
  // TopLeft and Right share row 75 with centres at columns 200 and 420. The midpoint is 310, and
  // the probe lies 12 window pixels to its left, on the straight line between them.
  const TbPoint half{int16_t((a.v + b.v) / 2), int16_t((a.h + b.h) / 2 - 12)};
  EXPECT_FALSE(Black(a)) << "no arrows with the arrow tool";
  EXPECT_FALSE(Black(half));
  // Something must be selected first, or the later check that taking the tool clears the selection
  // would prove nothing.
  e->SelectOnly(Named("Right"));
  ASSERT_TRUE(DoFormMenuCommand(kFormMenuEntryOrder));
  EXPECT_EQ(e->CurrentTool(), kToolEntryOrder);
  // The chain began as Below, Right, TopLeft, Frame. The three enterable objects are rearranged,
  // and Frame keeps its place at the end.
  EXPECT_EQ(Order(), "TopLeft,Right,Below,Frame") << "sorted by their places";
  EXPECT_FALSE(e->HasSelection());
  UpdateFormMenu(form);
  EXPECT_NE(TbGetMenuItemMark(form, kFormMenuEntryOrder), 0);
  EXPECT_TRUE(Black(TbPoint{int16_t(a.v + 1), int16_t(a.h - 2)})) << "the start mark of the first object";
  EXPECT_TRUE(Black(half)) << "the line to the next";
  const TbPoint last = CentreOf("Below");
  EXPECT_FALSE(Black(TbPoint{int16_t(last.v + 1), int16_t(last.h - 2)})) << "the last object has no mark";

  // Below leaves its place behind Right and is put directly after TopLeft; Right then follows
  // Below.
  Drag(CentreOf("TopLeft"), CentreOf("Below"));
  EXPECT_EQ(Order(), "TopLeft,Below,Right,Frame") << "Below follows TopLeft";
  EXPECT_EQ(e->UndoLabel(true), "Entry Order");
  const TbRect frame = e->FormToWindowRect(Named("Frame")->bounds);
  // Five pixels inside the frame's corner is a hit on a real object, so this tests the refusal of
  // a non-enterable target and not of an empty spot.
  Drag(CentreOf("Right"), TbPoint{int16_t(frame.top + 5), int16_t(frame.left + 5)});
  Drag(CentreOf("Right"), CentreOf("Right"));
  EXPECT_EQ(Order(), "TopLeft,Below,Right,Frame") << "onto an object without entry, or itself: nothing";
  // One undo leads back to the sorted order and empties the history, so the sort done on taking
  // the tool is no step of its own.
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(Order(), "TopLeft,Right,Below,Frame") << "one step of the history";
  EXPECT_FALSE(e->CanUndo()) << "the refused drags left no step";
  // The redo restores the order set by hand, which the rest of the test depends on.
  ASSERT_TRUE(UndoLayoutEditing(false));

  // Leaving the tool keeps the order by hand; taking it again sorts nothing.
  ASSERT_TRUE(DoFormMenuCommand(kFormMenuEntryOrder));
  EXPECT_EQ(e->CurrentTool(), kToolArrow);
  EXPECT_EQ(e->Header().manualEntryOrder, 1);
  EXPECT_TRUE(e->Modified());
  ASSERT_TRUE(DoFormMenuCommand(kFormMenuEntryOrder));
  // A fresh sort would have put Right before Below, so this order shows that the manual mark held.
  EXPECT_EQ(Order(), "TopLeft,Below,Right,Frame");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(e->WriteForm(&bytes));
  // A second editor reads the written bytes, so the order must come from the stored form and not
  // from objects still in memory.
  LayoutEditor again(0);
  ASSERT_EQ(again.LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
  std::string read;
  for (LayoutObject* o = again.GetLayoutObjectAt(-1); o; o = o->next) read += (read.empty() ? "" : ",") + o->name;
  EXPECT_EQ(read, "TopLeft,Below,Right,Frame") << "the form keeps the order set by hand";
}

// The objects are asked directly and never inserted into the form, so the answer rests on their
// own kind and settings.
TEST_F(EntryOrder, WhatTakesEntry) {
  auto field = std::make_unique<FieldObject>(e);
  EXPECT_TRUE(IsEnterableObject(*field));
  field->SetChoiceList(3);
  field->entryControls[34] = 0;
  EXPECT_FALSE(IsEnterableObject(*field)) << "its entry settings forbid entry";
  auto variable = std::make_unique<VarObject>(e);
  // The same variable is asked twice with only its object type changed, which shows that the type
  // decides: 1 refuses entry, 28 takes it.
  variable->objectType = 1;
  EXPECT_FALSE(IsEnterableObject(*variable)) << "an object type without entry";
  variable->objectType = 28;
  EXPECT_TRUE(IsEnterableObject(*variable));
  auto subform = std::make_unique<SubFormObject>(e);
  EXPECT_TRUE(IsEnterableObject(*subform));
  auto rect = std::make_unique<RectObject>(e);
  EXPECT_FALSE(IsEnterableObject(*rect));
}

}  // namespace
