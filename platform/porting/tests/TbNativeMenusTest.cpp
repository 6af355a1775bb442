/*
 * Tracks pop-up menus with injected keys and mouse clicks and checks the item chosen, the layout,
 * the drawing and the effect on other windows. Tracking does not return until the menu closes, so
 * a test queues its input first or injects it from the owner's idle callback while the menu is up.
 * The owner's callbacks take no captures; they reach the fixture through the context pointer, or a
 * static variable, and leave there what they saw for checks made after the menu has gone. A result
 * of 0 means that nothing was chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/tests/PortingScreen.h"

namespace {

enum : uint8_t { kEnter = 0x03, kReturn = 0x0D, kEscape = 0x1B, kLeft = 0x1C, kRight = 0x1D, kUp = 0x1E, kDown = 0x1F };

// A menu at (100, 50): "Open" 1, "Close" 2 (disabled), a separator, "More" with a submenu
// ("Alpha" 11, "Beta" 12), an owner-drawn item 3 of 30 pixels.
class TbNativeMenusTest : public PortingScreen {
 public:
  void SetUp() override {
    PortingScreen::SetUp();
    // Built before the main menu, because the item "More" has to be given its handle.
    sub = TbCreatePopupMenu();
    TbAppendNativeMenuItem(sub, Text(11, "Alpha"));
    TbAppendNativeMenuItem(sub, Text(12, "Beta"));
    menu = TbCreatePopupMenu();
    TbAppendNativeMenuItem(menu, Text(1, "Open"));
    TbNativeMenuItem close = Text(2, "Close");
    close.enabled = false;
    TbAppendNativeMenuItem(menu, close);
    TbNativeMenuItem line;
    line.separator = true;
    TbAppendNativeMenuItem(menu, line);
    TbNativeMenuItem more = Text(0, "More");
    more.submenu = sub;
    TbAppendNativeMenuItem(menu, more);
    TbNativeMenuItem drawn;
    drawn.identifier = 3;
    drawn.ownerDrawn = true;
    // This address comes back as the data argument of the measure and draw callbacks and tells the
    // test which item is meant.
    drawn.data = &ownerData;
    TbAppendNativeMenuItem(menu, drawn);
    owner.context = this;
    // The item asks for 120 by 30 pixels, which makes it the widest in the menu and so sets the
    // menu's width.
    owner.measureItem = [](void* context, void* data, int16_t* width, int16_t* height) {
      auto* self = static_cast<TbNativeMenusTest*>(context);
      self->measured.push_back(data);
      *width = 120;
      *height = 30;
    };
    owner.drawItem = [](void* context, void* data, TbPort*, const TbRect& rect, bool selected) {
      auto* self = static_cast<TbNativeMenusTest*>(context);
      // Notes the item's top as drawn, with a star when selected: "62" is plain, "62*" selected.
      if (data == &self->ownerData) self->drawn.push_back(std::to_string(rect.top) + (selected ? "*" : ""));
    };
  }
  void TearDown() override {
    // The submenu has a handle of its own and is destroyed separately, after the menu that refers
    // to it.
    TbDestroyNativeMenu(menu);
    TbDestroyNativeMenu(sub);
    PortingScreen::TearDown();
  }
  static TbNativeMenuItem Text(uint16_t identifier, const char* text) {
    TbNativeMenuItem item;
    item.identifier = identifier;
    item.text = text;
    return item;
  }
  static void Keys(const std::string& keys) {
    for (char c : keys) {
      DisplayInjectKeyDown(uint8_t(c), 0);
      DisplayInjectKeyUp(uint8_t(c), 0);
    }
  }
  // Opens the menu with its top at 50 and its left at 100, since a TbPoint is written vertical
  // first. Returns the identifier chosen, or 0.
  uint16_t Track() { return TbTrackNativeMenu(menu, TbPoint{50, 100}, owner); }

  TbNativeMenu menu = nullptr;
  TbNativeMenu sub = nullptr;
  TbNativeMenuOwner owner;
  int ownerData = 0;
  std::vector<void*> measured;
  std::vector<std::string> drawn;
  int idled = 0;
  TbRect subBounds{};
  // Starts at 1 so that the 0 expected later can only come from the nested call itself.
  uint16_t nested = 1;
  TbWindowPtr frontWhileOpen = nullptr;
};

TEST_F(TbNativeMenusTest, KeysMoveSkipSeparatorsOpenSubmenusAndChoose) {
  struct Case {
    const char* name;
    std::string keys;
    uint16_t chosen;
  };
  // Keys stop at Open, Close, More and the drawn item; a disabled item can be reached but not
  // chosen. In the case "left closes the submenu", Up twice reaches More, Right opens it, Left
  // returns to More, Up twice passes Close to Open, and Return gives 1. In the disabled case
  // Return leaves the menu open, so an Escape has to follow.
  const std::vector<Case> cases = {
      {"first item", {kDown, kReturn}, 1},
      {"enter chooses too", {kDown, kEnter}, 1},
      {"a disabled item is not chosen", {kDown, kDown, kReturn, kEscape}, 0},
      {"the separator is skipped", {kDown, kDown, kDown, kDown, kReturn}, 3},
      {"up wraps to the last item", {kUp, kReturn}, 3},
      {"right opens the submenu at its first item", {kUp, kUp, kRight, kDown, kReturn}, 12},
      {"return opens the submenu", {kUp, kUp, kReturn, kReturn}, 11},
      {"left closes the submenu", {kUp, kUp, kRight, kLeft, kUp, kUp, kReturn}, 1},
      {"escape closes one level, then the menu", {kUp, kUp, kRight, kEscape, kEscape}, 0},
      {"return on nothing does nothing", {kReturn, kEscape}, 0},
  };
  // A script that leaves the menu open is closed from the idle pass and counted.
  owner.idle = [](void* context) {
    // A count above 0 shows that the keys ran out with the menu still open; the Escapes then end
    // the tracking so that the case fails instead of hanging.
    ++static_cast<TbNativeMenusTest*>(context)->idled;
    Keys({kEscape, kEscape});
  };
  for (const Case& c : cases) {
    // Input left unread by a failed case would otherwise be played into the next one.
    DisplayClearInput();
    idled = 0;
    Keys(c.keys);
    EXPECT_EQ(Track(), c.chosen) << c.name;
    EXPECT_EQ(idled, 0) << c.name << ": the keys closed the menu";
    EXPECT_EQ(TbTrackedMenuWindow(), nullptr) << c.name;
    EXPECT_EQ(DisplayPendingInputCount(), 0) << c.name << ": every key read";
  }
}

TEST_F(TbNativeMenusTest, TheMouseChoosesOnReleaseOverAnEnabledItem) {
  // Items lie from y 50: Open 50-67, Close 68-85, separator 86-93, More 94-111, drawn 112-141.
  struct Case {
    const char* name;
    std::vector<DisplayPoint> presses;  // a press and release at each
    uint16_t chosen;
  };
  // Points are vertical, then horizontal: {120, 110} is at y 120, inside the drawn item's 112-141.
  // A release over a disabled item or the separator leaves the menu open, so those cases need a
  // second click outside to end it.
  const std::vector<Case> cases = {
      {"open", {{55, 110}}, 1},
      {"owner-drawn", {{120, 110}}, 3},
      {"disabled, then outside", {{70, 110}, {300, 600}}, 0},
      {"separator, then outside", {{88, 110}, {300, 600}}, 0},
      {"outside dismisses", {{10, 10}}, 0},
  };
  for (const Case& c : cases) {
    DisplayClearInput();
    // All clicks are queued before tracking starts. No idle callback is set here, so a case's own
    // clicks have to close the menu.
    for (DisplayPoint p : c.presses) {
      DisplayInjectMouseDown(p);
      DisplayInjectMouseUp(p);
    }
    EXPECT_EQ(Track(), c.chosen) << c.name;
  }
}

TEST_F(TbNativeMenusTest, TheReleaseOfTheClickThatOpenedAPopUpAtTheMouseIsNoChoice) {
  // The menu opens at (100, 50), its first item under that point.
  struct Case {
    const char* name;
    std::vector<std::pair<bool, DisplayPoint>> input;  // true a press, false a release
    uint16_t chosen;
  };
  // The menu opens at {50, 100}. A release at {51, 101} lies over Open but has barely moved, so it
  // is not taken as a choice; one at {60, 110}, ten pixels away both ways, chooses Open. The
  // release over More chooses nothing, as More only leads to its submenu, and the idle pass closes
  // the menu.
  const std::vector<Case> cases = {
      {"a release where it opened, then a click on Open", {{false, {51, 101}}, {true, {55, 110}}, {false, {55, 110}}}, 1},
      {"a release where it opened, then a click outside", {{false, {50, 100}}, {true, {300, 600}}, {false, {300, 600}}}, 0},
      {"a release after the mouse moved to More", {{false, {100, 104}}}, 0},
      {"a release after the mouse moved down Open", {{false, {60, 110}}}, 1},
  };
  for (const Case& c : cases) {
    DisplayClearInput();
    // The first release's press was the one that asked for the menu: the window took it before.
    DisplayInjectMouseDown(c.input.front().second);
    for (const auto& [press, p] : c.input) {
      if (press) DisplayInjectMouseDown(p);
      else DisplayInjectMouseUp(p);
    }
    // Drops the press that asked for the menu and stops at the first release, so that this release
    // and the click after it are still there for the tracking to read.
    TbFlushEvents(kTbMouseDownMask, kTbMouseUpMask);
    // A menu still open when the input is read is closed from the idle pass.
    owner.idle = [](void*) { Keys({kEscape, kEscape}); };
    EXPECT_EQ(Track(), c.chosen) << c.name;
  }
}

TEST_F(TbNativeMenusTest, ASubmenuOpensBesideItsItemUnderTheMouse) {
  // "More" at y 94 opens its submenu at the menu's right edge, top 94.
  DisplayInjectMouseDown({100, 110});
  DisplayInjectMouseUp({100, 110});
  owner.idle = [](void* context) {
    auto* self = static_cast<TbNativeMenusTest*>(context);
    TbWindowPtr window = TbTrackedMenuWindow();
    // Acts on the first idle pass only, so the submenu is measured and clicked once.
    if (self->idled++ > 0 || !window) return;
    TbGetWindowContentRect(window, &self->subBounds);
    // Items are 18 pixels high, so 20 pixels below the submenu's top is inside the second item,
    // Beta, 12.
    DisplayInjectMouseDown({int16_t(self->subBounds.top + 20), int16_t(self->subBounds.left + 5)});
    DisplayInjectMouseUp({int16_t(self->subBounds.top + 20), int16_t(self->subBounds.left + 5)});
  };
  EXPECT_EQ(Track(), 12) << "the second submenu item, at 18 pixels and more";
  // More's top is the menu's top plus Open, Close and the separator: 50 + 18 + 18 + 8 = 94.
  EXPECT_EQ(subBounds.top, 94);
  EXPECT_EQ(subBounds.left, 100 + 120 + kTbNativeCheckWidth) << "beside the menu, as wide as its widest item";
}

TEST_F(TbNativeMenusTest, OwnerDrawnItemsAreMeasuredOnceAndDrawnWithTheirSelection) {
  // Up wraps to the last item, which is the drawn one, so it is drawn again as selected before
  // Escape closes the menu.
  Keys({kUp, kEscape});
  EXPECT_EQ(Track(), 0);
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0], &ownerData);
  // Tops are counted from the top of the menu's window: 112 - 50 = 62.
  EXPECT_EQ(drawn, (std::vector<std::string>{"62", "62*"})) << "drawn at its place, then selected";
}

TEST_F(TbNativeMenusTest, TheWindowUnderTheMenuStaysActive) {
  TbWindowPtr document = Window(80, 40, 300, 200);
  // Uses up the events of opening the document, so that the later Drain reports just what the menu
  // caused.
  Drain();
  ASSERT_TRUE(TbIsWindowHilited(document));
  owner.idle = [](void* context) {
    auto* self = static_cast<TbNativeMenusTest*>(context);
    // Has to be asked while the menu is up; once it has closed, the document would be in front in
    // either case.
    self->frontWhileOpen = TbFrontWindow();
    Keys({kEscape});
  };
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(frontWhileOpen, document) << "the menu's window is not the front window";
  EXPECT_TRUE(TbIsWindowHilited(document));
  const std::string events = Drain();
  EXPECT_EQ(events.find("8+"), std::string::npos) << "no activation: " << events;
  EXPECT_EQ(events.find("8-"), std::string::npos) << "no deactivation: " << events;
  EXPECT_NE(events.find("6:"), std::string::npos) << "the part the menu covered is updated: " << events;
}

TEST_F(TbNativeMenusTest, EmptyStaleAndNestedMenusAreNotTracked) {
  TbNativeMenu empty = TbCreatePopupMenu();
  EXPECT_EQ(TbTrackNativeMenu(empty, TbPoint{0, 0}, owner), 0);
  TbDestroyNativeMenu(empty);
  EXPECT_FALSE(TbIsNativeMenu(empty));
  EXPECT_EQ(TbTrackNativeMenu(empty, TbPoint{0, 0}, owner), 0) << "a destroyed menu is refused";
  EXPECT_EQ(TbCountNativeMenuItems(empty), 0);
  // Items count from 1 and the menu has five, so 6 is the first index past the end.
  EXPECT_EQ(TbGetNativeMenuItem(menu, 6), nullptr);
  owner.idle = [](void* context) {
    auto* self = static_cast<TbNativeMenusTest*>(context);
    // The submenu is a valid menu with items, so the 0 it returns comes from the nesting and not
    // from an empty or stale handle.
    self->nested = TbTrackNativeMenu(self->sub, TbPoint{0, 0}, self->owner);
    Keys({kEscape});
  };
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(nested, 0) << "a menu is not tracked inside a tracked menu";
}

TEST_F(TbNativeMenusTest, AColumnBreakStartsAColumnToTheRight) {
  TbNativeMenu columns = TbCreatePopupMenu();
  for (uint16_t n = 1; n <= 4; ++n) {
    TbNativeMenuItem item = Text(n, n == 3 ? "Third, wider" : "Item");
    // The break comes before the third item, giving columns of items 1-2 and 3-4.
    item.columnBreak = n == 3;
    TbAppendNativeMenuItem(columns, item);
  }
  owner.idle = [](void* context) {
    auto* self = static_cast<TbNativeMenusTest*>(context);
    // The window exists only while the menu is tracked, so its bounds are kept for the checks and
    // the click below.
    if (self->idled++ == 0) TbGetWindowContentRect(TbTrackedMenuWindow(), &self->subBounds);
    Keys({kEscape});
  };
  EXPECT_EQ(TbTrackNativeMenu(columns, TbPoint{50, 100}, owner), 0);
  EXPECT_EQ(subBounds.bottom - subBounds.top, 2 * kTbNativeItemHeight) << "two items a column";
  // The third item lies at the top of the second column: a press there chooses it.
  const int16_t firstColumn = int16_t(kTbNativeCheckWidth + 40);
  DisplayClearInput();
  // The second tracking is ended by the click, so the Escape of the first must not get in ahead of
  // it.
  owner.idle = nullptr;
  // Five pixels below the menu's top and ten in from its right edge, which is the first row of the
  // second column.
  const DisplayPoint second{55, int16_t(subBounds.right - 10)};
  DisplayInjectMouseDown(second);
  DisplayInjectMouseUp(second);
  EXPECT_EQ(TbTrackNativeMenu(columns, TbPoint{50, 100}, owner), 3);
  EXPECT_GT(subBounds.right - subBounds.left, firstColumn) << "the columns side by side";
  TbDestroyNativeMenu(columns);
}

TEST_F(TbNativeMenusTest, AnItemChangedInPlaceKeepsItsPlace) {
  // This is a copy: changing it does not touch the menu until it is set back at the same index.
  TbNativeMenuItem open = *TbGetNativeMenuItem(menu, 1);
  open.enabled = false;
  open.checked = true;
  open.mixed = true;
  EXPECT_TRUE(TbSetNativeMenuItem(menu, 1, open));
  EXPECT_FALSE(TbSetNativeMenuItem(menu, 9, open));
  EXPECT_FALSE(TbGetNativeMenuItem(menu, 1)->enabled);
  EXPECT_TRUE(TbGetNativeMenuItem(menu, 1)->mixed);
  // Down lands on Open, Return is now refused and leaves the menu open, and Escape closes it with
  // 0.
  Keys({kDown, kReturn, kEscape});
  EXPECT_EQ(Track(), 0) << "the disabled item is no longer chosen";
  TbNativeMenu bar = TbCreateBarMenu();
  EXPECT_TRUE(TbIsBarMenu(bar));
  EXPECT_FALSE(TbIsBarMenu(menu));
  TbDestroyNativeMenu(bar);
}

TEST_F(TbNativeMenusTest, TheOwnerFindsItsDrawnItemUnderTheMouse) {
  // The owner-drawn item lies at y 112-141 of the menu at (100, 50).
  struct Seen {
    void* over = nullptr;
    void* off = nullptr;
    bool placed = false;
    TbRect rect{};
    TbRect local{};
  };
  // Static so that the idle callback, which has no captures, can fill it in; it is reset because a
  // static keeps its values between runs.
  static Seen seen;
  seen = Seen{};
  owner.idle = [](void* context) {
    auto* self = static_cast<TbNativeMenusTest*>(context);
    seen.over = TbTrackedOwnerDrawnAt(TbPoint{120, 110});
    seen.off = TbTrackedOwnerDrawnAt(TbPoint{55, 110});
    TbPort* port = nullptr;
    seen.placed = TbTrackedOwnerDrawnPlace(&self->ownerData, &port, &seen.rect, &seen.local) && port != nullptr;
    Keys({kEscape});
  };
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(seen.over, &ownerData);
  EXPECT_EQ(seen.off, nullptr) << "a text item is not owner-drawn";
  EXPECT_TRUE(seen.placed);
  EXPECT_EQ(seen.rect.top, 112);
  EXPECT_EQ(seen.rect.left, 100);
  // The same item in two systems: 112 on the screen is 62 in the menu's window, whose top is at
  // 50.
  EXPECT_EQ(seen.local.top, 62) << "in its window";
  EXPECT_EQ(TbTrackedOwnerDrawnAt(TbPoint{120, 110}), nullptr) << "nothing once the menu is closed";
}

// A shortcut written after a tab in the item's text (the other platform's way) is drawn as the
// shortcut field is, at the item's right: the same menu, pixel for pixel, not a box for the tab.
TEST_F(TbNativeMenusTest, AShortcutAfterATabIsDrawnAsTheShortcutField) {
  struct Shown {
    TbRect bounds{};
    std::vector<uint32_t> pixels;
  };
  const auto shown = [this](const TbNativeMenuItem& item) {
    TbNativeMenu one = TbCreatePopupMenu();
    TbAppendNativeMenuItem(one, item);
    // One static serves both calls, as the idle callback captures nothing. It is emptied on each
    // call and returned as a copy, so the second menu does not overwrite the first result.
    static Shown seen;
    seen = Shown{};
    owner.idle = [](void*) {
      // Takes the picture at the first idle pass only; any later pass just types Escape.
      if (seen.pixels.empty()) {
        TbGetWindowContentRect(TbTrackedMenuWindow(), &seen.bounds);
        for (int y = seen.bounds.top; y < seen.bounds.bottom; ++y)
          for (int x = seen.bounds.left; x < seen.bounds.right; ++x) seen.pixels.push_back(DisplayGetScreenPixel(x, y));
      }
      Keys({kEscape});
    };
    TbTrackNativeMenu(one, TbPoint{50, 100}, owner);
    owner.idle = nullptr;
    TbDestroyNativeMenu(one);
    return seen;
  };
  TbNativeMenuItem tabbed = Text(1, "Bold\tCtrl+B");
  TbNativeMenuItem fields = Text(1, "Bold");
  fields.shortcut = "Ctrl+B";
  // Both menus open at the same point, so their pixels can be compared one by one in the same
  // order.
  const Shown a = shown(tabbed), b = shown(fields);
  // Two empty pictures would compare equal, so this makes sure that something was captured.
  ASSERT_FALSE(a.pixels.empty());
  EXPECT_EQ(a.bounds.right - a.bounds.left, b.bounds.right - b.bounds.left) << "measured alike";
  EXPECT_TRUE(a.pixels == b.pixels) << "drawn alike";
}

}  // namespace
