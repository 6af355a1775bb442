// A scrollable area over a text array in a form window on the headless screen: the elements show one
// per line with the current one highlighted; injected presses choose an element (below the last line:
// none) and raise the click event, a press that changes nothing may be a double click, and the area
// scrolls to show a line asked for.
#include <gtest/gtest.h>

#include <functional>

#include <string>

#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Array.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/EventRecording.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "forms/runtime/tests/TextArrays.h"
#include "platform/display/DisplayPixels.h"
#include "platform/host/HostClock.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {


class ArrayObjectTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    FormBytes f;
    f.Head(1).Active(kActiveScrollArea, 20, 10, 100, 160, "aNames", "").End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 100, 100, "Names");
    context.OpenForm();
    area = dynamic_cast<VFormObject_Array*>(context.GetForm()->pages[1][0]->runtime);
    ASSERT_NE(area, nullptr) << "a scrollable area gets its own object";
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("name " + std::to_string(i));
    LangValue array = TextArray(names, 2);
    area->SetValue(array);
    DisposeValue(array);
    Redraw();
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  void Redraw() {
    window->GetView()->Invalidate(kRedrawNow);
    Deliver();
  }
  int32_t Current() {
    LangValue array;
    return area->GetValue(array) ? array.array.current : -1;
  }
  // A press on a shown line (from 1 at the top of the area).
  void PressLine(int32_t shownLine, uint64_t after = 2000000000ull) {
    const int16_t v = int16_t(20 + (shownLine - 1) * area->GetLineHeight() + area->GetLineHeight() / 2);
    // Each press a pixel over, as a hand does: the same place at the same instant is the same press.
    Click(int16_t(sx + 40 + presses++ % 3), int16_t(sy + v));
    HostClockAdvance(after);
  }
  uint32_t PixelOfLine(int32_t shownLine) {
    Redraw();
    const int16_t v = int16_t(20 + (shownLine - 1) * area->GetLineHeight() + 1);
    return DisplayGetScreenPixel(int16_t(sx + 150), int16_t(sy + v)) & 0xFFFFFF;
  }

  RecordingContext context;
  VFormWindow* window = nullptr;
  VFormObject_Array* area = nullptr;
  int32_t sx = 0, sy = 0;
  int presses = 0;
};

TEST_F(ArrayObjectTest, TheCurrentElementIsHighlightedAndAPressChoosesAnother) {
  EXPECT_NE(PixelOfLine(2), PixelOfLine(3)) << "element 2 is current";
  PressLine(4);
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(context.entry.Take(), "4");
  EXPECT_EQ(PixelOfLine(2), PixelOfLine(3));
  EXPECT_NE(PixelOfLine(4), PixelOfLine(3));
  // A second press at once on the same element is a double click; on another it is a new choice.
  PressLine(4, 0);
  PressLine(4, 0);
  EXPECT_EQ(context.entry.Take(), "4 13");
  // The second press of a double click that lands on another element is a new choice.
  area->HandleMouseDown(2, int16_t(20 + 4 * area->GetLineHeight() + 2), 40);
  EXPECT_EQ(Current(), 5);
  EXPECT_EQ(context.entry.Take(), "4") << "a press that changes the choice is no double click";
}

TEST_F(ArrayObjectTest, ScrollingShowsTheLineAskedForAndAPressBelowTheElementsChoosesNone) {
  const int32_t whole = 80 / area->GetLineHeight();
  area->ScrollToLine(3, false);
  EXPECT_EQ(area->GetFirstLine(), 0) << "a shown line does not scroll";
  area->ScrollToLine(11, false);
  EXPECT_EQ(area->GetFirstLine(), std::min(10, 12 - whole));
  area->ScrollToLine(99, true);
  EXPECT_EQ(area->GetFirstLine(), std::min(10, 12 - whole)) << "a line outside the elements does nothing";
  area->ScrollBy(-100);
  EXPECT_EQ(area->GetFirstLine(), 0);
  area->ScrollBy(100);
  EXPECT_EQ(area->GetFirstLine(), 12 - whole);
  Redraw();
  PressLine(1);
  EXPECT_EQ(Current(), 12 - whole + 1);
  // An array shorter than the area: a press below its last element leaves no element current.
  LangValue two = TextArray({"one", "two"}, 1);
  area->SetValue(two);
  DisposeValue(two);
  Redraw();
  context.entry.Take();
  PressLine(4);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(context.entry.Take(), "4");
}

// The lines show in the area's own colours, which a method changes; the current one keeps its
// highlight. Without colours of its own the area is black on white.
TEST_F(ArrayObjectTest, TheLinesShowInTheAreasColours) {
  const uint32_t plain = PixelOfLine(3), current = PixelOfLine(2);
  EXPECT_EQ(plain, 0xFFFFFFu) << "white without colours of its own";
  FormObjectChange colours;
  colours.kind = kChangeRGBColors;
  colours.values[0] = 0x800000;
  colours.values[1] = 0xFFFF00;
  colours.values[2] = -1;
  ASSERT_EQ(FormObjectCommandTable().change(&context, Named("aNames", false), colours), 1);
  EXPECT_EQ(PixelOfLine(3), 0xFFFF00u) << "the background a method gave";
  EXPECT_EQ(PixelOfLine(2), current) << "the current line keeps its highlight";
}

}  // namespace

namespace {

// An area before a button: the button, not the area, takes the entry focus when the form opens, and
// a press on the area chooses without taking it.
TEST(ArrayObjectFocus, TheAreaLeavesTheFocusToTheNextObject) {
  FormBytes f;
  f.Head(1).Active(kActiveScrollArea, 20, 10, 100, 160, "aNames", "").Active(kActiveButton, 120, 10, 140, 100, "bAdd", "Add").End();
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
  RecordingContext context;
  context.SetForm(std::move(form), 1);
  context.OpenForm();
  VFormObject* area = context.GetForm()->pages[1][0]->runtime;
  VFormObject* button = context.GetForm()->pages[1][1]->runtime;
  EXPECT_EQ(context.GetFocusObject(), button);
  context.Click(30, 40, 1);
  EXPECT_EQ(context.GetFocusObject(), button) << "a press on the area";
  EXPECT_FALSE(area->CanTakeFocus(kFocusByTab));
}

}  // namespace

namespace {

// A form of scrollable areas in a window, each area showing 20 elements "<area>-<n>", the first current.
class AreasWindow : public WindowScreen {
 protected:
  void Show(std::unique_ptr<FormRecord> form, const char* title) {
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 100, 100, title);
    context.OpenForm();
    const ObjectChain& page = context.GetForm()->pages[1];
    for (size_t i = 0; i < page.size(); ++i) {
      records.push_back(page[i].get());
      areas.push_back(dynamic_cast<VFormObject_Array*>(page[i]->runtime));
      ASSERT_NE(areas.back(), nullptr);
      std::vector<std::string> items;
      for (int k = 1; k <= 20; ++k) items.push_back(std::to_string(i) + "-" + std::to_string(k));
      LangValue array = TextArray(items, 1);
      areas.back()->SetValue(array);
      DisposeValue(array);
    }
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  int32_t Current(size_t i) {
    LangValue array;
    return areas[i]->GetValue(array) ? array.array.current : -1;
  }

  RecordingContext context;
  VFormWindow* window = nullptr;
  std::vector<RuntimeObjectRecord*> records;
  std::vector<VFormObject_Array*> areas;
};

// Three scrollable areas of a group (the third inside a group of its own) and one outside: the first
// two are linked, share the higher line of their fonts, scroll together and choose together.
class LinkedAreasTest : public AreasWindow {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    FormBytes f;
    f.Head(1).Group(10, 10, 200, 400);
    f.Active(kActiveScrollArea, 20, 10, 100, 160, "aNames", "", 0, 0, 0x30, 0, 0, 12);
    f.Active(kActiveScrollArea, 20, 170, 100, 320, "aDates", "", 0, 0, 0x30, 0, 0, 24);
    f.Group(110, 10, 190, 160).Active(kActiveScrollArea, 110, 10, 190, 160, "aInner", "").End();
    f.End().Active(kActiveScrollArea, 20, 330, 100, 480, "aOther", "").End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
    Show(std::move(form), "Linked");
    ASSERT_EQ(areas.size(), 4u) << "the groups' members take their place";
  }
};

TEST_F(LinkedAreasTest, TheAreasOfAGroupAreLinkedShareTheirLineAndMoveTogether) {
  struct Case {
    int area;
    int head, linked;  // indexes, -1 none
  } const kCases[] = {{0, 0, 1}, {1, 0, -1}, {2, 2, -1}, {3, -1, -1}};
  for (const Case& c : kCases) {
    EXPECT_EQ(records[c.area]->areaHead, c.head < 0 ? nullptr : records[c.head]) << c.area;
    EXPECT_EQ(records[c.area]->linkedArea, c.linked < 0 ? nullptr : records[c.linked]) << c.area;
  }
  ASSERT_GT(records[0]->lineHeight, 0) << "measured as the form loads";
  EXPECT_EQ(records[1]->lineHeight, records[0]->lineHeight);
  EXPECT_EQ(areas[0]->GetLineHeight(), areas[1]->GetLineHeight());
  EXPECT_GT(areas[0]->GetLineHeight(), records[2]->lineHeight) << "the 24-point font's line, above a 12-point one";
  // A press on the first area chooses in both linked ones, not in the others.
  areas[0]->HandleMouseDown(1, int16_t(20 + 2 * areas[0]->GetLineHeight() + 1), 40);
  EXPECT_EQ(Current(0), 3);
  EXPECT_EQ(Current(1), 3);
  EXPECT_EQ(Current(2), 1);
  EXPECT_EQ(Current(3), 1);
  // Scrolling one scrolls the other.
  areas[1]->ScrollBy(2);
  EXPECT_EQ(areas[1]->GetFirstLine(), 2);
  EXPECT_EQ(areas[0]->GetFirstLine(), 2);
  areas[0]->ScrollToLine(10, true);
  EXPECT_EQ(areas[1]->GetFirstLine(), 9);
  EXPECT_EQ(areas[3]->GetFirstLine(), 0);
}

// Three linked areas, the second asking for the bar in its entry settings: it drives the third,
// the first before it has no driving area; the wheel over a follower scrolls the driving one; a bar
// refused comes back at the next opening.
class DrivingAreaTest : public AreasWindow {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    FormBytes f;
    f.Head(1).Group(10, 10, 200, 500);
    for (int i = 0; i < 3; ++i)
      f.Active(kActiveScrollArea, 20, int16_t(10 + 160 * i), 100, int16_t(160 + 160 * i), "a" + std::to_string(i), "");
    f.End().End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
    RuntimeObjectRecord& driving = *form->pages[1][1];
    driving.entry = EntryControls{};
    driving.entry->verticalScrollBar = true;
    Show(std::move(form), "Driving");
    ASSERT_EQ(areas.size(), 3u);
  }
  void PressLine(int i, int line) {
    areas[size_t(i)]->HandleMouseDown(1, int16_t(20 + (line - 1) * areas[size_t(i)]->GetLineHeight() + 1),
                                      int16_t(20 + 160 * i));
  }
};

TEST_F(DrivingAreaTest, TheAreaAskingForTheBarDrivesTheAreasAfterIt) {
  EXPECT_FALSE(areas[0]->HasVerticalBar());
  EXPECT_TRUE(areas[1]->HasVerticalBar()) << "its entry settings ask for it";
  EXPECT_FALSE(areas[2]->HasVerticalBar());
  struct Step {
    std::function<void()> act;
    int32_t current[3];
    int32_t first[3];
    const char* what;
  } const kSteps[] = {
      {[&] { PressLine(2, 3); }, {1, 3, 3}, {0, 0, 0}, "a choice in the follower is the driving area's"},
      {[&] { PressLine(0, 5); }, {1, 3, 3}, {0, 0, 0}, "nothing drives the first: it changes no choice"},
      {[&] { areas[2]->HandleWheel(-2); }, {1, 3, 3}, {0, 2, 2}, "the wheel over the follower scrolls the driver"},
      {[&] { areas[0]->HandleWheel(-2); }, {1, 3, 3}, {0, 2, 2}, "and over the first nothing"},
      {[&] { areas[1]->ScrollBy(3); }, {1, 3, 3}, {0, 5, 5}, "the follower follows its bar"},
      {[&] {
         areas[2]->StoreArrayCurrentElement(6);
         areas[1]->ScrollBy(-1);
       },
       {1, 3, 3}, {0, 4, 4}, "a scroll gives the follower the driving area's choice as well"},
  };
  for (const Step& s : kSteps) {
    s.act();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Current(i), s.current[i]) << s.what << ": area " << i;
      EXPECT_EQ(areas[i]->GetFirstLine(), s.first[i]) << s.what << ": area " << i;
    }
  }
  areas[1]->ShowScrollBars(false, false);
  EXPECT_FALSE(areas[1]->HasVerticalBar());
  context.CloseForm();
  context.OpenForm();
  EXPECT_TRUE(areas[1]->HasVerticalBar()) << "the record still asks for it";
  areas[0]->ShowScrollBars(false, true);
  PressLine(0, 4);
  EXPECT_EQ(Current(0), 4) << "asking for the bar made the first a driving area";
  EXPECT_EQ(Current(1), 4);
}

}  // namespace
