// A pop-up menu over a text array in a form window on the headless screen, driven by injected
// clicks and keys: the arrows step over the separator, a click opens the list under the object in
// a window of its own, in the form's look with the chosen item highlighted, whose loop takes the
// input given at each of its waits; a click on a row or Return chooses, Escape and a click on the
// separator leave the array as it was; each choice raises the click event.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "forms/runtime/tests/TextArrays.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbScreenDevices.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

class ClickContext : public VFormContext {
 public:
  FormEntry* GetEntryContext() override { return &entry; }
  RecordingEntry entry;
};

class ChoiceListTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    FormBytes f;
    f.Head(1).Active(kActivePopUp, 20, 10, 40, 150, "aColors", "").End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
    form->pages[1][0]->name = "colors";
    form->height = 200;  // room for the open list under the object
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 100, 100, "Choice");
    context.OpenForm();
    popUp = dynamic_cast<VFormObject_ChoiceList*>(context.GetFocusObject());
    ASSERT_NE(popUp, nullptr) << "the pop-up is made for its kind and takes the focus";
    LangValue array = TextArray({"Red", "Green", "-", "Blue"}, 1);
    popUp->SetValue(array);
    DisposeValue(array);
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  int32_t Current() {
    LangValue array;
    return popUp->GetValue(array) ? array.array.current : -1;
  }
  void ClickForm(int16_t v, int16_t h) { Click(int16_t(sx + h), int16_t(sy + v)); }
  // A click at a point of the form given while the list's loop waits: only injected.
  void PressForm(int16_t v, int16_t h) {
    DisplayInjectMouseDown({.v = int16_t(sy + v), .h = int16_t(sx + h)});
    DisplayInjectMouseUp({.v = int16_t(sy + v), .h = int16_t(sx + h)});
  }
  static void Type(uint8_t character) {
    DisplayInjectKeyDown(character, 0);
    DisplayInjectKeyUp(character, 0);
  }
  // A click on the form at (v, h) that opens the list, whose loop is given the steps, one at each of
  // its waits. Escape closes a list still open when they are spent, which the test reports.
  void Track(int16_t v, int16_t h, std::vector<std::function<void()>> steps) {
    size_t leftOpen = 0;
    for (int n = 0; n < 3; ++n) steps.push_back([&leftOpen] { ++leftOpen, Type(27); });
    {
      ScriptedInput input(std::move(steps));
      ClickForm(v, h);
    }
    EXPECT_EQ(leftOpen, 0u) << "the list stayed open after its input";
    EXPECT_FALSE(popUp->IsOpen()) << "the press returns when the list has closed";
  }
  // What the screen shows at a point of the form, the form drawn first.
  uint32_t PixelAt(int16_t v, int16_t h) {
    window->GetView()->Invalidate(kRedrawNow);
    return DisplayGetScreenPixel(sx + h, sy + v);
  }
  // The middle of the row of that item, in the form.
  int16_t RowV(int32_t item) {
    return int16_t(popUp->ListRect().top + (item - 1) * popUp->GetItemRowHeight() + popUp->GetItemRowHeight() / 2);
  }

  ClickContext context;
  VFormWindow* window = nullptr;
  VFormObject_ChoiceList* popUp = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(ChoiceListTest, TheArrowsStepOverTheSeparatorAndRaiseTheClickEvent) {
  EXPECT_EQ(popUp->GetArrayItemText(Current()), "Red");
  struct Step {
    uint8_t key;
    int32_t current;
    size_t clicks;
  } const steps[] = {
      {31, 2, 1},  // down: Green
      {31, 4, 2},  // down again: over the separator to Blue
      {31, 4, 2},  // the last item stays, no event
      {28, 2, 3},  // left: back over the separator
      {30, 1, 4},  // up: Red
      {30, 1, 4},
  };
  for (const Step& s : steps) {
    Key(s.key, 0);
    EXPECT_EQ(Current(), s.current) << "after key " << int(s.key);
    EXPECT_EQ(context.entry.clicks.size(), s.clicks) << "after key " << int(s.key);
  }
}

TEST_F(ChoiceListTest, AClickOpensTheListAndARowChoosesItsItem) {
  const int16_t h = 120;  // right of the texts
  uint32_t background = 0;
  Track(30, 50, {[&] {
    ASSERT_TRUE(popUp->IsOpen());
    EXPECT_EQ(popUp->Highlighted(), 1) << "the chosen item is highlighted";
    EXPECT_EQ(popUp->VisibleRows(), 4);
    background = PixelAt(160, h);
    EXPECT_NE(PixelAt(RowV(1), 12), background) << "the open list is drawn under the object";
    EXPECT_TRUE(context.entry.clicks.empty()) << "opening chooses nothing";
    PressForm(RowV(4), h);
  }});
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(context.entry.clicks, std::vector<std::string>{"colors"});
  EXPECT_EQ(PixelAt(RowV(1), 12), background) << "the closed list leaves the form's background";
}

// The list is a window of its own in front of the form's, titled as the list windows are and told
// by its reference; it is gone when the press returns.
TEST_F(ChoiceListTest, TheListIsAWindowOfItsOwnInFrontOfTheForm) {
  Track(30, 50, {[&] {
    TbWindowPtr list = popUp->GetList().GetListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TbGetWindowList(), list) << "in front of every window";
    EXPECT_TRUE(TbIsWindowVisible(list));
    EXPECT_EQ(TbGetWRefCon(list), -1111);
    unsigned char title[256];
    TbGetWTitle(list, title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Combo Q9");
    EXPECT_EQ(TbFrontWindow(), window->GetMacWindow()) << "the form's window keeps the activation";
    TbRect content{};
    TbGetWindowContentRect(list, &content);
    const ObjectRect place = popUp->GetWindowRect();
    EXPECT_EQ(content.top, sy + place.bottom) << "under the object";
    EXPECT_EQ(content.left, sx + place.left + 1) << "a pixel right of its left edge";
    Type(27);
  }});
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) EXPECT_NE(TbGetWRefCon(w), -1111);
  EXPECT_EQ(Current(), 1);
}

// The open list's rows show their items as the object shows its choice: from the left and in the
// object's font, the text as tall as the object's; the look's menu items were centred and smaller.
TEST_F(ChoiceListTest, TheListsRowsShowTheirItemsFromTheLeftInTheObjectsFont) {
  // The dark pixels' extent in a band of the screen: left, top and bottom.
  const auto extent = [](int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t out[3]) {
    out[0] = right, out[1] = bottom, out[2] = top - 1;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) {
        const uint32_t p = DisplayGetScreenPixel(x, y);
        if (std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) >= 100) continue;
        out[0] = std::min(out[0], x), out[1] = std::min(out[1], y), out[2] = std::max(out[2], y);
      }
  };
  const ObjectRect place = popUp->GetWindowRect();
  window->GetView()->Invalidate(kRedrawNow);
  int32_t shown[3];  // "Red" in the object, left of its arrow
  extent(sx + place.left + 2, sy + place.top + 2, sx + place.left + 60, sy + place.bottom - 2, shown);
  ASSERT_GT(shown[2], shown[1]) << "the object shows its choice";
  Track(30, 50, {[&] {
    TbRect content{};
    TbGetWindowContentRect(popUp->GetList().GetListWindow(), &content);
    const int32_t row = popUp->GetItemRowHeight();
    int32_t green[3];  // the second row, not highlighted
    extent(content.left + 1, content.top + row, content.left + 60, content.top + 2 * row, green);
    ASSERT_GT(green[2], green[1]) << "the second row shows its item";
    EXPECT_LE(green[0] - content.left, 6) << "from the list's left edge";
    EXPECT_EQ(green[2] - green[1], shown[2] - shown[1]) << "as tall as the object's text (both without descenders)";
    Type(27);
  }});
}

// Other processes run while the list waits; one of them closing the form closes the list with it, and
// the loop leaves by itself, choosing nothing, without a key or a click.
TEST_F(ChoiceListTest, AFormClosedWhileItsListIsOpenTakesTheListWithIt) {
  Track(30, 50, {[&] {
    ASSERT_TRUE(popUp->IsOpen());
    context.CloseForm();
    EXPECT_FALSE(popUp->IsOpen()) << "the list window went with the form";
  }});
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) EXPECT_NE(TbGetWRefCon(w), -1111);
  EXPECT_EQ(Current(), 1) << "nothing was chosen";
  EXPECT_TRUE(context.entry.clicks.empty());
}

TEST_F(ChoiceListTest, EscapeTheSeparatorAndTheObjectCloseTheListUnchanged) {
  struct Case {
    const char* how;
    bool key;
    uint8_t character;
    int32_t item;  // the row clicked, 0 for the object itself
  } const cases[] = {
      {"Escape", true, 27, 0},
      {"a click on the separator", false, 0, 3},
      {"a click on the object", false, 0, 0},
  };
  for (const Case& c : cases) {
    Track(30, 50, {[&] {
      ASSERT_TRUE(popUp->IsOpen()) << c.how;
      if (c.key) Type(c.character);
      else if (c.item) PressForm(RowV(c.item), 60);
      else PressForm(30, 50);
    }});
    EXPECT_FALSE(popUp->IsOpen()) << c.how;
    EXPECT_EQ(Current(), 1) << c.how;
  }
  EXPECT_TRUE(context.entry.clicks.empty());
}

TEST_F(ChoiceListTest, TheArrowsMoveTheHighlightOfTheOpenListAndReturnChooses) {
  Track(30, 50, {[] {
                   Type(31);
                   Type(31);
                 },
                 [&] {
                   EXPECT_EQ(popUp->Highlighted(), 4) << "the separator is never highlighted";
                   EXPECT_EQ(Current(), 1) << "moving the highlight chooses nothing yet";
                   Type(13);
                 }});
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(context.entry.clicks.size(), 1u);
}

TEST_F(ChoiceListTest, ADamagedArrayShowsOnlyTheElementsItsBlockHolds) {
  LangValue array = TextArray({"One", "Two"}, 1);
  array.array.count = 40;  // more than the block holds
  popUp->SetValue(array);
  array.array.count = 2;
  DisposeValue(array);
  EXPECT_EQ(popUp->ItemCount(), 2);
  EXPECT_EQ(popUp->GetArrayItemText(3), "");
  Key(31, 0);
  Key(31, 0);
  EXPECT_EQ(Current(), 2);
}

// Typed characters choose the first item, in text order, among those that sort after what was
// typed: keys within 45 ticks search together, a longer pause starts again, and at most 10
// characters count; in the open list they move the highlight only.
TEST_F(ChoiceListTest, TypedCharactersChooseByTheTypeAhead) {
  constexpr uint64_t kPause = 1000000000ull;  // 60 ticks
  LangValue array = TextArray({"Red", "Green", "-", "Blue", "Brown", "Black"}, 1);
  popUp->SetValue(array);
  DisposeValue(array);
  HostClockAdvance(kPause);
  Key('b', 0);
  EXPECT_EQ(Current(), 6) << "Black comes first of the items after \"b\"";
  Key('r', 0);
  EXPECT_EQ(Current(), 5) << "\"br\" searched together";
  EXPECT_EQ(context.entry.clicks.size(), 2u) << "each choice raises the click event";
  HostClockAdvance(kPause);
  Key('g', 0);
  EXPECT_EQ(Current(), 2) << "after a pause \"g\" alone";

  HostClockAdvance(kPause);
  Track(30, 50, {[&] {
                   ASSERT_TRUE(popUp->IsOpen());
                   Type('r');
                 },
                 [&] {
                   EXPECT_EQ(popUp->Highlighted(), 1) << "the open list highlights Red";
                   EXPECT_EQ(Current(), 2) << "and chooses nothing yet";
                   Type(13);
                 }});
  EXPECT_EQ(Current(), 1);

  LangValue letters = TextArray({"aaaaaaaaaab", "aaaaaaaaaaa"}, 1);
  popUp->SetValue(letters);
  DisposeValue(letters);
  HostClockAdvance(kPause);
  for (int i = 0; i < 11; ++i) Key('a', 0);
  EXPECT_EQ(Current(), 2) << "the eleventh character is not added";
}

// The wheel over a closed pop-up of kind 26 steps to the previous item (up) or the next one (down),
// over the separator, as a click on it would; a pop-up menu of kind 5 takes no wheel.
TEST_F(ChoiceListTest, TheWheelStepsAPopUpListOverTheSeparator) {
  const DisplayPoint over{.v = int16_t(sy + 30), .h = int16_t(sx + 50)};
  DisplayInjectWheel(over, -1);
  Deliver();
  EXPECT_EQ(Current(), 1) << "kind 5 takes no wheel";
  popUp->GetRecord()->kind = kActivePopUpList;
  DisplayInjectWheel(over, -1);
  Deliver();
  EXPECT_EQ(Current(), 2);
  DisplayInjectWheel(over, -1);
  Deliver();
  EXPECT_EQ(Current(), 4) << "the separator is passed over";
  DisplayInjectWheel(over, -1);
  Deliver();
  EXPECT_EQ(Current(), 4) << "the last item stays";
  DisplayInjectWheel(over, 1);
  Deliver();
  EXPECT_EQ(Current(), 2) << "up goes back";
  EXPECT_EQ(context.entry.clicks.size(), 3u) << "each change raises the click event";
}

// A pop-up whose list would pass the bottom of the screen opens its list above itself, where its
// rows are chosen as below.
TEST_F(ChoiceListTest, AListThatWouldPassTheBottomOpensAboveTheObject) {
  const int16_t viewHeight = int16_t(window->GetView()->GetHeight());
  popUp->GetRecord()->rect = ObjectRect{int16_t(viewHeight - 22), 10, int16_t(viewHeight - 2), 150};
  // The form's window ends at the bottom of the main screen.
  TbGDHandle main = TbGetMainDevice();
  ASSERT_TRUE(main && *main);
  window->SetPosition(100, 100 + (*main)->gdRect.bottom - (sy + viewHeight), kRedrawNow);
  window->GetView()->GetScreenPosition(&sx, &sy);
  ASSERT_EQ(sy + viewHeight, (*main)->gdRect.bottom);
  Track(int16_t(viewHeight - 12), 50, {[&] {
    ASSERT_TRUE(popUp->IsOpen());
    const ObjectRect list = popUp->ListRect();
    EXPECT_EQ(list.bottom, popUp->GetWindowRect().top) << "the list ends at the object's top";
    EXPECT_GE(list.top, 0);
    TbRect content{};
    TbGetWindowContentRect(popUp->GetList().GetListWindow(), &content);
    EXPECT_EQ(content.bottom, sy + popUp->GetWindowRect().top) << "its window too";
    PressForm(RowV(4), 50);
  }});
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_EQ(Current(), 4);
}

// Thirty items do not fit in the list's 120 pixels: the list gets a scroll bar at its right, whose
// arrows and track scroll the rows within the items, as the wheel does over the open list; the list
// stays open meanwhile, and a row then chosen is the item shown there. An item wider than the
// object widens the list.
TEST_F(ChoiceListTest, ALongListScrollsByItsBarAndTheWheelAndWidensForItsWidestItem) {
  std::vector<std::string> items;
  for (int n = 1; n <= 30; ++n) items.push_back("Item " + std::to_string(n));
  items[20] = "A wider item";
  LangValue array = TextArray(items, 1);
  popUp->SetValue(array);
  DisposeValue(array);
  popUp->GetRecord()->rect = ObjectRect{20, 10, 40, 70};  // narrower than its widest item
  const DropDownList& list = popUp->GetList();
  int32_t rows = 0;
  ObjectRect bar{};
  int16_t barH = 0;
  struct Step {
    int16_t v;
    int32_t first;
    const char* what;
  };
  std::vector<Step> steps;
  std::vector<std::function<void()>> script;
  script.push_back([&] {
    ASSERT_TRUE(popUp->IsOpen());
    int16_t width = 0;
    ASSERT_TRUE(list.ListScrollBarWidth(&width));
    EXPECT_EQ(width, kFormBarWidth);
    rows = popUp->VisibleRows();
    ASSERT_LT(rows, 30);
    EXPECT_GT(popUp->ListRect().right, popUp->GetWindowRect().right) << "the widest item widens the list";
    bar = list.ScrollBarRect();
    EXPECT_EQ(bar.right, popUp->ListRect().right);
    EXPECT_EQ(bar.right - bar.left, kFormBarWidth);
    barH = int16_t((bar.left + bar.right) / 2);
    ASSERT_LT(bar.right, window->GetView()->GetWidth()) << "the bar lies in the window";
    steps = {
        {int16_t(bar.bottom - 4), 2, "the down arrow: a row"},
        {int16_t(bar.bottom - 4), 3, "again"},
        {int16_t(bar.top + 4), 2, "the up arrow"},
        {int16_t(bar.bottom - kFormBarWidth - 1), 2 + rows, "the track below the thumb: a page"},
        {int16_t(bar.top + 4), 1 + rows, "up a row"},
    };
  });
  for (size_t n = 0; n < 5; ++n) {
    script.push_back([&, n] { PressForm(steps[n].v, barH); });
    script.push_back([&, n] {
      EXPECT_TRUE(popUp->IsOpen()) << steps[n].what;
      EXPECT_EQ(list.FirstVisible(), steps[n].first) << steps[n].what;
    });
  }
  for (int n = 0; n < 10; ++n) script.push_back([&] { PressForm(int16_t(bar.bottom - kFormBarWidth - 1), barH); });
  const auto over = [&] { return DisplayPoint{.v = int16_t(sy + RowV(2)), .h = int16_t(sx + 50)}; };
  script.push_back([&] {
    EXPECT_EQ(list.FirstVisible(), 30 - rows + 1) << "the pages stop at the last item";
    EXPECT_EQ(Current(), 1) << "scrolling chooses nothing";
    EXPECT_TRUE(context.entry.clicks.empty());
    DisplayInjectWheel(over(), 1);
  });
  script.push_back([&] {
    EXPECT_EQ(list.FirstVisible(), 30 - rows) << "a notch up: a row";
    DisplayInjectWheel(over(), -3);
  });
  script.push_back([&] {
    EXPECT_EQ(list.FirstVisible(), 30 - rows + 1) << "notches down: a page, within the items";
    DisplayInjectWheel(over(), 2);
  });
  int32_t shown = 0;
  script.push_back([&] {
    EXPECT_EQ(list.FirstVisible(), 30 - 2 * rows + 1) << "two notches up: a page";
    ASSERT_TRUE(popUp->IsOpen());
    // The first row shown now holds this item.
    shown = list.FirstVisible();
    PressForm(int16_t(popUp->ListRect().top + popUp->GetItemRowHeight() / 2), 50);
  });
  Track(30, 50, std::move(script));
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_EQ(Current(), shown);
  EXPECT_EQ(context.entry.clicks, std::vector<std::string>{"colors"});
}

// A pop-up list in a look with native menus and any choice object whose format is "!" choose
// through a native pop-up menu under the object: the press opens it, a release over an item chooses
// that item, with the click event; a press outside chooses nothing.
TEST_F(ChoiceListTest, PopUpMenusAndNativeLooksChooseThroughANativeMenu) {
  struct Case {
    const char* what;
    uint8_t kind;
    int16_t look;
    const char* format;
    int32_t item;  // the item released over, 0 for a press outside
    int32_t current;
  } const cases[] = {
      {"a pop-up list in a look with native menus", kActivePopUpList, kLookPlatinum, "", 2, 2},
      {"a pop-up list in the other look with native menus", kActivePopUpList, kLookMacOS, "", 4, 4},
      {"a pop-up menu whose format is !", kActivePopUp, 0, "!", 4, 4},
      {"a drop-down list whose format is !, left by a press outside", kActiveDropDownList, 0, "!", 0, 1},
  };
  for (const Case& c : cases) {
    LangValue array = TextArray({"Red", "Green", "-", "Blue"}, 1);
    popUp->SetValue(array);
    DisposeValue(array);
    popUp->GetRecord()->kind = c.kind;
    popUp->GetRecord()->look = c.look;
    popUp->GetRecord()->format = c.format;
    EXPECT_FALSE(popUp->UsesDropDownWindow()) << c.what;
    context.entry.clicks.clear();
    // The menu's items lie from the object's bottom-left down: Red and Green a text item's height
    // each, the separator its own, then Blue.
    const ObjectRect place = popUp->GetWindowRect();
    const int16_t top = c.item == 4 ? int16_t(2 * kTbNativeItemHeight + kTbNativeSeparatorHeight)
                                    : int16_t((c.item - 1) * kTbNativeItemHeight);
    const DisplayPoint at = c.item ? DisplayPoint{.v = int16_t(sy + place.bottom + top + 5), .h = int16_t(sx + place.left + 20)}
                                   : DisplayPoint{.v = int16_t(sy + 180), .h = int16_t(sx + 5)};
    DisplayInjectMouseDown({.v = int16_t(sy + 30), .h = int16_t(sx + 50)});
    DisplayInjectMouseUp({.v = int16_t(sy + 30), .h = int16_t(sx + 50)});
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    Deliver();
    EXPECT_EQ(Current(), c.current) << c.what;
    EXPECT_EQ(context.entry.clicks.size(), c.item ? 1u : 0u) << c.what;
    EXPECT_FALSE(popUp->IsOpen()) << c.what << ": no list window";
  }
  popUp->GetRecord()->format = "";
  const struct {
    uint8_t kind;
    int16_t look;
  } windowed[] = {{kActivePopUpList, kLook2000}, {kActivePopUp, kLookPlatinum}, {kActiveDropDownList, kLookMacOS}};
  for (const auto& w : windowed) {
    popUp->GetRecord()->kind = w.kind;
    popUp->GetRecord()->look = w.look;
    EXPECT_TRUE(popUp->UsesDropDownWindow()) << "kind " << int(w.kind) << " in look " << w.look << " opens the list window";
  }
}

}  // namespace
