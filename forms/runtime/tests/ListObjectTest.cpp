// A hierarchical list area in a form window on the headless screen: the list whose reference its
// variable holds is drawn in the object's rectangle, and injected presses and keys select, open and
// close its items and raise the events the list reports, in their order. A variable that names no
// live list shows only the frame and takes no input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/EventRecording.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "platform/display/DisplayPixels.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

struct PString {
  unsigned char bytes[256];
  explicit PString(const std::string& s) {
    bytes[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), bytes + 1);
  }
};


// The text of the list's selected item; empty without one.
std::string SelectedText(HierList* list) {
  HierItem item = GetHierListSelectedItem(list);
  if (!item) return "";
  unsigned char t[256];
  GetHierListItemText(item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

class ListObjectTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    InitHierList(&list, false, 80);
    HierItem fruit = AppendHierListTopItem(&list, PString("fruit").bytes, 1);
    AppendHierListChild(&list, fruit, PString("apple").bytes, 1);
    AppendHierListChild(&list, fruit, PString("pear").bytes, 1);
    AppendHierListTopItem(&list, PString("stone").bytes, 1);
    AppendHierListTopItem(&list, PString("wood").bytes, 1);
    FormBytes f;
    f.Head(1).Active(kActiveList, 20, 10, 140, 210, "hlOutline", "").End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 100, 100, "Outline");
    context.OpenForm();
    object = dynamic_cast<VFormObject_List*>(context.GetForm()->pages[1][0]->runtime);
    ASSERT_NE(object, nullptr) << "a list area gets its own object";
    object->SetLongValue(int32_t(HierListReference(&list)));
    Redraw();
    context.entry.Take();
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    delete window;
    DisposeHierList(&list);
    WindowScreen::TearDown();
  }
  void Redraw() {
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
  }
  // A press on a line of the list, at a horizontal offset in the content; the clock moves on after.
  void PressLine(int32_t line, int16_t dx = 60, uint64_t after = 2000000000ull) {
    const int16_t v = int16_t(list.contentRect.top + (line - list.topLine - 1) * list.lineHeight + list.lineHeight / 2);
    Click(int16_t(sx + list.contentRect.left + dx), int16_t(sy + v));
    HostClockAdvance(after);
  }
  std::string Selected() { return SelectedText(&list); }
  uint32_t PixelOfLine(int32_t line) {
    Redraw();
    const int16_t v = int16_t(list.contentRect.top + (line - list.topLine - 1) * list.lineHeight + 1);
    return DisplayGetScreenPixel(int16_t(sx + list.contentRect.right - 4), int16_t(sy + v)) & 0xFFFFFF;
  }

  HierList list;
  RecordingContext context;
  VFormWindow* window = nullptr;
  VFormObject_List* object = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(ListObjectTest, TheListIsLaidOutInTheObjectAndDrawsItsSelection) {
  EXPECT_EQ(object->GetBoundList(), &list);
  EXPECT_EQ(list.contentRect.top, 21);
  EXPECT_EQ(list.contentRect.left, 11);
  EXPECT_EQ(list.lineCount, 3);
  const uint32_t plain = PixelOfLine(2);
  PressLine(2);
  EXPECT_EQ(Selected(), "stone");
  EXPECT_NE(PixelOfLine(2), plain) << "the selected line is highlighted";
  EXPECT_EQ(PixelOfLine(3), plain);
}

// A press or a key that only moves the selection draws the two lines again and nothing else; one that
// opens an item draws the whole list.
TEST_F(ListObjectTest, MovingTheSelectionRedrawsOnlyTheTwoLinesInvolved) {
  PressLine(1, 60);
  const uint32_t plain = PixelOfLine(3), selected = PixelOfLine(1);
  ASSERT_NE(plain, selected);
  // A mark no drawing of the list makes, in line 3 and in the frame below the lines.
  const auto mark = [&](int32_t line) {
    VPainter* painter = window->GetView()->GetPainter();
    ASSERT_NE(painter, nullptr);
    painter->SetFillRGB(RGB(255, 0, 0));
    const int32_t top = line > 0 ? list.contentRect.top + (line - list.topLine - 1) * list.lineHeight + 1
                                 : list.contentRect.bottom - 3;
    painter->FillRectCoords(list.contentRect.right - 4, top, 2, 2);
    window->GetView()->ReleasePainter();
  };
  const auto at = [&](int32_t line) {
    const int32_t top = line > 0 ? list.contentRect.top + (line - list.topLine - 1) * list.lineHeight + 1
                                 : list.contentRect.bottom - 3;
    return DisplayGetScreenPixel(int16_t(sx + list.contentRect.right - 4), int16_t(sy + top)) & 0xFFFFFF;
  };
  mark(3);
  mark(0);
  ASSERT_EQ(at(3), 0xFF0000u);
  PressLine(2, 60);
  Deliver();
  EXPECT_EQ(Selected(), "stone");
  EXPECT_EQ(at(2), selected) << "the new line is drawn selected at once";
  EXPECT_EQ(at(1), plain) << "the old line is drawn plain at once";
  EXPECT_EQ(at(3), 0xFF0000u) << "a line the selection did not touch was drawn again";
  EXPECT_EQ(at(0), 0xFF0000u) << "the content below the lines was drawn again";
  Key(31, 125);  // the down arrow: the same by a key
  Deliver();
  EXPECT_EQ(Selected(), "wood");
  EXPECT_EQ(at(3), selected);
  EXPECT_EQ(at(2), plain);
  EXPECT_EQ(at(0), 0xFF0000u) << "a key's move redrew more than its two lines";
  PressLine(1, 6);  // the node box of "fruit": the lines change, the whole list is drawn
  Deliver();
  EXPECT_EQ(list.lineCount, 5);
  EXPECT_NE(at(0), 0xFF0000u) << "opening an item left the list as it was";
}

TEST_F(ListObjectTest, PressesAndKeysRaiseTheListsEventsInOrder) {
  PressLine(1, 6);  // the node box of "fruit"
  EXPECT_EQ(context.entry.Take(), "43 31 4");
  EXPECT_EQ(list.lineCount, 5);
  PressLine(3);
  EXPECT_EQ(Selected(), "pear");
  EXPECT_EQ(context.entry.Take(), "31 4");
  PressLine(3, 60, 0);
  PressLine(3);
  EXPECT_EQ(context.entry.Take(), "31 4 13") << "a second press at once is a double click";
  Key(31, 125);  // the down arrow
  EXPECT_EQ(Selected(), "stone");
  EXPECT_EQ(context.entry.Take(), "31 4");
  Key(30, 126);
  Key(30, 126);
  Key(30, 126);
  EXPECT_EQ(Selected(), "fruit");
  context.entry.Take();
  Key(28, 123);  // the left arrow closes the selected item
  EXPECT_EQ(context.entry.Take(), "44 4");
  EXPECT_EQ(list.lineCount, 3);
  Key('w', 13);
  EXPECT_EQ(Selected(), "wood");
}

// An enterable item of an enterable list area is edited in place: a double click (the list editing by
// double clicks) or command-Return opens the box over its text, what is typed replaces the text,
// Return stores it with event 20 and Escape leaves the item as it was.
TEST_F(ListObjectTest, AnEnterableItemIsEditedInPlace) {
  for (HierItem item = list.firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next)
    reinterpret_cast<HierListItem*>(*item)->enterable = 1;
  list.doubleClickEdits = 1;
  PressLine(2, 60, 0);
  PressLine(2);
  EXPECT_FALSE(object->IsEditingItem()) << "an area the entry settings leave closed edits nothing";
  object->GetRecord()->entry = EntryControls{};
  context.entry.Take();
  const uint32_t plain = PixelOfLine(3);
  PressLine(2, 60, 0);
  PressLine(2);
  ASSERT_TRUE(object->IsEditingItem()) << "a double click on the selected enterable item";
  EXPECT_EQ(object->GetEditedText(), "stone");
  EXPECT_EQ(context.entry.Take(), "31 4 13");
  for (char c : std::string("Rocx")) Key(uint8_t(c), 0);
  Key(8, 51);  // backspace
  Key('k', 40);
  EXPECT_EQ(object->GetEditedText(), "Rock") << "the first key replaced the whole text";
  Key(13, 36);  // Return
  EXPECT_FALSE(object->IsEditingItem());
  EXPECT_EQ(Selected(), "Rock");
  EXPECT_EQ(context.entry.Take(), "20");
  Key(31, 125);
  context.entry.Take();
  Key(13, 36, 0x0100);  // command-Return
  ASSERT_TRUE(object->IsEditingItem());
  EXPECT_NE(PixelOfLine(3), plain) << "the box over the line, its text highlighted";
  Key('x', 7);
  Key(27, 53);  // Escape
  EXPECT_FALSE(object->IsEditingItem());
  EXPECT_EQ(Selected(), "wood") << "Escape keeps the item's text";
  EXPECT_EQ(context.entry.Take(), "4") << "no data change";
}

// The area's scroll bar along its right edge: the content ends left of it, its arrows scroll by a line
// and its track by the lines shown less one, kept within the lines; a press on it chooses nothing.
TEST_F(ListObjectTest, TheScrollBarScrollsTheLinesAndChoosesNothing) {
  for (int n = 0; n < 30; ++n) AppendHierListTopItem(&list, PString("item " + std::to_string(n)).bytes, 1);
  list.laidOut = 0;
  Redraw();
  const TbRect bar = list.scrollBarRect;
  ASSERT_GT(bar.right, bar.left) << "the area shows a bar";
  EXPECT_EQ(bar.right, 210);
  EXPECT_LT(list.contentRect.right, bar.left + 1) << "the lines end where the bar begins";
  const int32_t whole = (list.contentRect.bottom - list.contentRect.top) / list.lineHeight;
  EXPECT_EQ(list.scrollBarMaximum, list.lineCount - whole);
  auto pressBar = [&](int16_t v) {
    Click(int16_t(sx + bar.left + 4), int16_t(sy + v));
    HostClockAdvance(2000000000ull);
  };
  const std::string chosen = Selected();
  struct Step {
    int16_t v;
    int32_t top;
    const char* what;
  } const kSteps[] = {
      {int16_t(bar.bottom - 4), 1, "the down arrow"},
      {int16_t(bar.bottom - 20), 1 + (list.pageLines - 1), "the track below the thumb"},
      {int16_t(bar.top + 4), list.pageLines - 1, "the up arrow"},
  };
  for (const Step& step : kSteps) {
    pressBar(step.v);
    EXPECT_EQ(list.topLine, step.top) << step.what;
  }
  for (int n = 0; n < 40; ++n) pressBar(int16_t(bar.bottom - 4));
  EXPECT_EQ(list.topLine, list.scrollBarMaximum) << "no further than the last line shown whole";
  EXPECT_EQ(Selected(), chosen) << "the bar chooses nothing";
  EXPECT_EQ(context.entry.Take(), "") << "nor raises any event";
}

// A method's move or resize of the area gives the list its new place; grown so that its last lines
// leave room below them, the list scrolls back a line at once, and shows down to its last line.
TEST_F(ListObjectTest, GrowingTheAreaScrollsBackALineWhenTheLastLinesLeaveRoom) {
  for (int n = 0; n < 30; ++n) AppendHierListTopItem(&list, PString("item " + std::to_string(n)).bytes, 1);
  list.laidOut = 0;
  Redraw();
  ScrollHierListBy(&list, -100);
  const int16_t bottom = list.topLine;
  ASSERT_GT(bottom, 0);
  ASSERT_EQ(bottom, list.scrollBarMaximum) << "the last line shows at the bottom";
  const FormCommandServices table = FormObjectCommandTable();
  FormObjectChange shift;
  shift.kind = kChangeRect;
  shift.values[0] = 5;
  ASSERT_EQ(table.change(&context, Named("hlOutline", false), shift), 1);
  EXPECT_EQ(list.topLine, bottom) << "moved, not grown: the same lines fit";
  Redraw();
  FormObjectChange grow;
  grow.kind = kChangeRect;
  grow.resize = true;
  grow.values[3] = int32_t(3 * list.lineHeight);
  ASSERT_EQ(table.change(&context, Named("hlOutline", false), grow), 1);
  EXPECT_EQ(list.topLine, bottom - 1) << "one line back at once";
  Redraw();
  const int32_t whole = (list.contentRect.bottom - list.contentRect.top) / list.lineHeight;
  EXPECT_EQ(list.topLine, list.lineCount - whole) << "drawn, down to the last line";
}

// The list's editing routines answer for the area's editor: saving stores the text and keeps the editor
// open, Enter ends the edit keeping the text, and a press on another line ends it and selects that line.
TEST_F(ListObjectTest, TheListsEditingRoutinesReachTheAreasEditor) {
  for (HierItem item = list.firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next)
    reinterpret_cast<HierListItem*>(*item)->enterable = 1;
  object->GetRecord()->entry = EntryControls{};
  PressLine(2);
  context.entry.Take();
  EXPECT_FALSE(IsHierListEditing(&list));
  ASSERT_TRUE(BeginHierListEdit(&list));
  EXPECT_TRUE(IsHierListEditing(&list));
  EXPECT_FALSE(BeginHierListEdit(&list)) << "one editor at a time";
  for (char c : std::string("sand")) Key(uint8_t(c), 0);
  ASSERT_TRUE(SaveHierListEdit(&list));
  EXPECT_EQ(Selected(), "sand");
  EXPECT_TRUE(object->IsEditingItem()) << "saving keeps the editor";
  Key(3, 76);  // Enter
  EXPECT_FALSE(object->IsEditingItem());
  EXPECT_EQ(context.entry.Take(), "20");

  ASSERT_TRUE(BeginHierListEdit(&list));
  Key('z', 6);
  PressLine(3);
  EXPECT_FALSE(IsHierListEditing(&list)) << "a press outside the box ends the edit";
  EXPECT_EQ(context.entry.Take(), "20 31 4");
  PressLine(2);
  EXPECT_EQ(Selected(), "z") << "the text was kept";
  ASSERT_TRUE(BeginHierListEdit(&list));
  EXPECT_TRUE(AbortHierListEdit(&list));
  EXPECT_FALSE(AbortHierListEdit(&list)) << "no edit to end";
  EXPECT_EQ(Selected(), "z");
}

// A press on the selected enterable item edits it once the double-click time passed with no second
// press; a second press in time is a double click and edits nothing when the list edits without them.
TEST_F(ListObjectTest, APressOnTheSelectedItemEditsItAfterTheDoubleClickTime) {
  for (HierItem item = list.firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next)
    reinterpret_cast<HierListItem*>(*item)->enterable = 1;
  object->GetRecord()->entry = EntryControls{};
  auto idle = [&] {
    TbEventRecord none{};
    DeliverTaskEvent(&task, none);
  };
  PressLine(2);
  ASSERT_EQ(Selected(), "stone");
  PressLine(2, 60, 0);
  idle();
  EXPECT_FALSE(object->IsEditingItem()) << "the double-click time has not passed";
  PressLine(2);
  EXPECT_FALSE(object->IsEditingItem()) << "a double click";
  idle();
  EXPECT_FALSE(object->IsEditingItem()) << "the double click disarmed the edit";
  PressLine(2, 60, 0);
  HostClockAdvance(2000000000ull);
  idle();
  EXPECT_TRUE(object->IsEditingItem()) << "the time passed with no second press";
  EXPECT_EQ(object->GetEditedText(), "stone");
}

// An item's icon reference: a colour icon of the program is drawn before the text, which moves right
// by its width and 4; a reference that names nothing neither draws nor moves the text.
TEST_F(ListObjectTest, AnItemsIconIsDrawnBeforeItsText) {
  TbRect line{};
  int16_t plainStart = 0, start = 0;
  ASSERT_TRUE(GetHierListLineGeometry(&list, 2, &line, &plainStart));
  int16_t height = 0, width = 0;
  GetHierListIconSize(130, &height, &width);
  ASSERT_GT(height, 0) << "the program's colour icon 130";
  HierItem stone = GetHierListLineItem(&list, 2);
  struct Case {
    int32_t icon;
    int16_t shift;
  } cases[] = {{0x30082, 0}, {0x20999, 0}, {130, int16_t(width + 4)}};
  for (const Case& c : cases) {
    reinterpret_cast<HierListItem*>(*stone)->icon = c.icon;
    ASSERT_TRUE(GetHierListLineGeometry(&list, 2, &line, &start));
    EXPECT_EQ(start - plainStart, c.shift) << std::hex << c.icon;
  }
  Redraw();
  int changed = 0;
  const int16_t top = int16_t((line.top + line.bottom) / 2 - height / 2);
  for (int16_t y = top; y < top + height; ++y)
    for (int16_t x = int16_t(plainStart); x < plainStart + width; ++x)
      if ((DisplayGetScreenPixel(int16_t(sx + x), int16_t(sy + y)) & 0xFFFFFF) != 0xFFFFFF) ++changed;
  EXPECT_GT(changed, 10) << "the icon's pixels where the text began";
}

TEST_F(ListObjectTest, WithoutALiveListOnlyTheFrameShows) {
  DisposeHierList(&list);
  const uint32_t reference = HierListReference(&list);
  EXPECT_EQ(reference, 0u);
  object->SetLongValue(12345);
  EXPECT_EQ(object->GetBoundList(), nullptr);
  Redraw();
  PressLine(1);
  Key(31, 125);
  EXPECT_EQ(context.entry.Take(), "") << "no events from a list that is not there";
  object->SetLongValue(0);
  EXPECT_EQ(object->GetBoundList(), nullptr);
  InitHierList(&list, false, 80);  // for the tear-down's disposal
}

// A list is shown by one area at a time: another area that names it shows the frame alone until the
// first names another list or goes with its form; then it shows the list and takes its presses.
TEST_F(ListObjectTest, AListIsShownByOneAreaAtATime) {
  FormBytes f;
  f.Head(1).Active(kActiveList, 20, 10, 140, 210, "hlOther", "").End();
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
  auto other = std::make_unique<RecordingContext>();
  other->SetForm(std::move(form), 1);
  auto* second = dynamic_cast<VFormObject_List*>(other->GetForm()->pages[1][0]->runtime);
  ASSERT_NE(second, nullptr);
  const int32_t reference = int32_t(HierListReference(&list));
  second->SetLongValue(reference);
  EXPECT_EQ(object->GetBoundList(), &list);
  EXPECT_EQ(second->GetBoundList(), nullptr) << "the first area shows it";
  object->SetLongValue(0);
  EXPECT_EQ(object->GetBoundList(), nullptr);
  EXPECT_EQ(second->GetBoundList(), &list) << "free once the first names no list";
  object->SetLongValue(reference);
  EXPECT_EQ(object->GetBoundList(), nullptr) << "now the second shows it";
  Redraw();
  PressLine(2);
  EXPECT_EQ(Selected(), "") << "the area that does not show the list takes no presses";
  other.reset();
  EXPECT_EQ(object->GetBoundList(), &list) << "free once the second went with its form";
  PressLine(2);
  EXPECT_EQ(Selected(), "stone");
}

// A pop-up menu object whose variable holds a hierarchical list: its box shows the selected item and
// a press shows the two-level menu, whose choice selects a line and raises the events.
class ListPopUpTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    InitHierList(&list, false, 80);
    AppendHierListTopItem(&list, PString("red").bytes, 1);
    HierItem green = AppendHierListTopItem(&list, PString("green").bytes, 1);
    AppendHierListChild(&list, green, PString("lime").bytes, 1);
    AppendHierListTopItem(&list, PString("blue").bytes, 1);
    FormBytes f;
    f.Head(1).Active(kActivePopUp, 20, 10, 40, 150, "hlColors", "").End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 100, 100, "Colours");
    context.OpenForm();
    object = context.GetForm()->pages[1][0]->runtime;
    object->SetLongValue(int32_t(HierListReference(&list)));
    list.selectedLine = 1;
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
    context.entry.Take();
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    delete window;
    DisposeHierList(&list);
    WindowScreen::TearDown();
  }
  std::string Selected() { return SelectedText(&list); }
  HierList list;
  RecordingContext context;
  VFormWindow* window = nullptr;
  VFormObject* object = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(ListPopUpTest, AChoiceInTheMenuSelectsItsLineAndRaisesTheEvents) {
  EXPECT_EQ(list.displayMode, 0) << "the list is laid out as a pop-up";
  EXPECT_EQ(list.lineCount, 4);
  // The press on the box; the button comes up over the third top-level item of the menu.
  const DisplayPoint box{.v = int16_t(sy + 30), .h = int16_t(sx + 40)};
  DisplayInjectMouseDown(box);
  DisplayInjectMouseUp({.v = int16_t(sy + 21 + 2 * kTbPopUpItemHeight + 4), .h = int16_t(sx + 40)});
  Deliver();
  EXPECT_EQ(Selected(), "blue");
  EXPECT_EQ(context.entry.Take(), "31 4");
  // Released away from the menu: nothing is chosen.
  HostClockAdvance(2000000000ull);
  DisplayInjectMouseDown(box);
  DisplayInjectMouseUp({.v = int16_t(sy + 250), .h = int16_t(sx + 400)});
  Deliver();
  EXPECT_EQ(Selected(), "blue");
  EXPECT_EQ(context.entry.Take(), "");
}

}  // namespace
