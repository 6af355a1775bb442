/*
 * Exercises VMenu pop-ups on the screen MenuScreen sets up, from the user's choice down to the
 * command's value and the control's message. PlainMenu fills its native menu with numbered
 * WinMenuLine items and may nest another menu, while DrawnMenu fills one with owner-drawn items
 * and records the drawing calls. A test that pops up a menu queues its keys or clicks first,
 * because PopUp returns only when the menu is finished. The results are read after that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbNativeMenus.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/WinMenuLine.h"
#include "toolbox/views/tests/MenuScreen.h"

namespace {

enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kRight = 0x1D, kDown = 0x1F };

// A menu of plain native items, one line each, and optionally a last item that opens a submenu.
class PlainMenu : public VMenu {
 public:
  PlainMenu(VControl* control, int32_t command, int items) : VMenu(control, command), fItems(items) {}
  PlainMenu(VMenu* parent, int32_t command, int items) : VMenu(parent, command), fItems(items) {}
  // Builds only once: with a native menu in place a further call returns at once, so no line or
  // identifier is made twice. The lines are not kept here; they go when the native menu is
  // disposed of, which the tests check with CountMenuLines and FindMenuLine.
  void BuildNativeMenu(VPainter*, bool, bool) override {
    if (GetNativeMenu()) return;
    SetNativeMenu(TbCreatePopupMenu());
    for (int n = 1; n <= fItems; ++n) {
      auto* line = new WinMenuLine(this, int16_t(n));
      identifiers.push_back(line->GetIdentifier());
      TbNativeMenuItem item;
      item.identifier = line->GetIdentifier();
      item.text = "Item " + std::to_string(n);
      TbAppendNativeMenuItem(GetNativeMenu(), item);
    }
    if (submenu) {
      // The submenu has to be built before the item is filled in, since its native menu is what
      // the item carries.
      submenu->BuildNativeMenu(nullptr, true, true);
      TbNativeMenuItem item;
      item.text = "More";
      item.submenu = submenu->GetNativeMenu();
      TbAppendNativeMenuItem(GetNativeMenu(), item);
    }
  }
  void DisposeNativeMenu(bool flag) override {
    if (submenu) submenu->DisposeNativeMenu(flag);
    VMenu::DisposeNativeMenu(flag);
  }
  int32_t GetContentWidth() const override { return 150; }
  // As a member of the derived class it is destroyed before the VMenu part of its parent, the menu
  // it was constructed with.
  std::unique_ptr<PlainMenu> submenu;
  std::vector<uint16_t> identifiers;

 private:
  int fItems;
};

// A menu whose two text items are owner-drawn: it records how the native menu asks them drawn.
class DrawnMenu : public VMenu {
 public:
  explicit DrawnMenu(VControl* control) : VMenu(control, 0) {
    for (const char* text : {"One", "Two"}) items.push_back(std::make_unique<VMenuItemText>(this, 0, Words(text), nullptr, false));
  }
  // The items get neither text nor identifier, only a pointer back to the object. The values
  // Measure fills in are not used here.
  void BuildNativeMenu(VPainter* painter, bool, bool) override {
    SetNativeMenu(TbCreatePopupMenu());
    for (auto& item : items) {
      int32_t check, text, modifier, key;
      item->Measure(painter, 20, &check, &text, &modifier, &key);
      TbNativeMenuItem native;
      native.ownerDrawn = true;
      native.data = static_cast<VMenuObject*>(item.get());
      TbAppendNativeMenuItem(GetNativeMenu(), native);
    }
  }
  int32_t GetContentWidth() const override { return 170; }
  // Records 1 for the first item and 2 for any other, with the width and selection it was handed,
  // and paints nothing.
  void DrawItem(VPainter*, VMenuItem* item, int32_t width, bool selected) override {
    drawn.push_back({item == items[0].get() ? 1 : 2, width, selected});
  }
  struct Drawn {
    int item;
    int32_t width;
    bool selected;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<std::unique_ptr<VMenuItemText>> items;
  std::vector<Drawn> drawn;
};

class VMenuTest : public MenuScreen {};

TEST_F(VMenuTest, AChoiceSetsTheCommandAndReachesTheControl) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    int32_t value;  // 0: none set
    size_t messages;
  };
  const std::vector<Case> cases = {
      {"first", {kDown, kReturn}, 1, 1},
      {"third", {kDown, kDown, kDown, kReturn}, 3, 1},
      {"dismissed", {kDown, kEscape}, 0, 0},
  };
  for (const Case& c : cases) {
    // The third case expects no value although the second chose item 3, so each round relies on
    // Add giving number 20 a command without a value.
    VCommand* pick = host->Add(20, "Pick");
    control->sent.clear();
    PlainMenu menu(control, 20, 3);
    Keys(c.keys);
    menu.PopUp(200, 150, false);
    EXPECT_EQ(pick->IsValueNull() ? 0 : pick->GetLong(), c.value) << c.name;
    // Asserted rather than expected, because the block below reads the first entry of the list.
    ASSERT_EQ(control->sent.size(), c.messages) << c.name;
    if (c.messages) {
      EXPECT_EQ(control->sent[0], 20) << c.name << ": the command's number is the message";
      EXPECT_EQ(control->senders[0], control) << c.name;
    }
    EXPECT_EQ(menu.GetNativeMenu(), nullptr) << c.name << ": disposed of after the pop-up";
    EXPECT_EQ(CountMenuLines(), 0) << c.name;
  }
}

TEST_F(VMenuTest, FreedIdentifiersServeTheNextMenuFromTheLowestUp) {
  PlainMenu a(control, 0, 3);
  PlainMenu b(control, 0, 2);
  PlainMenu c(control, 0, 4);
  a.BuildNativeMenu(nullptr, true, false);
  b.BuildNativeMenu(nullptr, true, false);
  EXPECT_EQ(a.identifiers, (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(b.identifiers, (std::vector<uint16_t>{4, 5}));
  a.DisposeNativeMenu(true);
  EXPECT_EQ(FindMenuLine(2), nullptr);
  ASSERT_NE(FindMenuLine(4), nullptr);
  EXPECT_EQ(FindMenuLine(4)->GetMenu(), &b);
  EXPECT_EQ(FindMenuLine(5)->GetItem(), 2);
  // With a gone, 1 to 3 are free while b still holds 4 and 5. The four lines of c therefore take
  // 1, 2 and 3 and then skip to 6.
  c.BuildNativeMenu(nullptr, true, false);
  EXPECT_EQ(c.identifiers, (std::vector<uint16_t>{1, 2, 3, 6}));
  EXPECT_EQ(FindMenuLine(0), nullptr);
  EXPECT_EQ(FindMenuLine(7), nullptr);
  b.DisposeNativeMenu(true);
  c.DisposeNativeMenu(true);
}

TEST_F(VMenuTest, ASubmenuChoiceIsCarriedOutByTheSubmenu) {
  VCommand* outer = host->Add(20, "Outer");
  VCommand* inner = host->Add(21, "Inner");
  PlainMenu menu(control, 20, 2);
  menu.submenu = std::make_unique<PlainMenu>(&menu, 21, 2);
  EXPECT_EQ(menu.submenu->GetCommand(), inner) << "found through the parent";
  // Three downs pass Item 1 and Item 2 and reach More. The right arrow opens the submenu with its
  // first item already selected, so a single further down gives item 2.
  Keys({kDown, kDown, kDown, kRight, kDown, kReturn});
  menu.PopUp(200, 150, false);
  EXPECT_TRUE(outer->IsValueNull());
  EXPECT_EQ(inner->GetLong(), 2);
  EXPECT_EQ(control->sent, (std::vector<int32_t>{21})) << "the submenu reports to the parent's control";
}

TEST_F(VMenuTest, ARightAlignedPopUpEndsNearX) {
  host->Add(20, "Pick");
  struct Case {
    bool rightAlign;
    int16_t clickX;
    int32_t value;
  };
  // The menu's top-left corner is (x, y) or (x - 150, y); a click 5 pixels into it picks item 1.
  for (const Case& c : {Case{false, 305, 1}, Case{true, 155, 1}, Case{true, 305, 0}}) {
    VCommand* pick = host->Add(20, "Pick");
    PlainMenu menu(control, 20, 2);
    DisplayInjectMouseDown({155, c.clickX});
    DisplayInjectMouseUp({155, c.clickX});
    // The right-aligned menu spans 150 to 300, so a click at 305 falls outside it and picks
    // nothing. The escape makes sure the pop-up ends.
    if (c.value == 0) Keys({kEscape});
    menu.PopUp(300, 150, c.rightAlign);
    EXPECT_EQ(pick->IsValueNull() ? 0 : pick->GetLong(), c.value) << c.rightAlign << " " << c.clickX;
    // Input a case did not use up must not reach the pop-up of the next one.
    DisplayClearInput();
  }
}

TEST_F(VMenuTest, WithoutCommandOrControlNothingIsChosenOrSent) {
  // The cast picks the constructor that takes a control; a bare nullptr would fit the one taking a
  // parent menu equally well.
  PlainMenu orphan(static_cast<VControl*>(nullptr), 20, 2);
  EXPECT_EQ(orphan.GetCommand(), nullptr);
  EXPECT_EQ(orphan.GetCommandNumber(), 0);
  EXPECT_FALSE(orphan.SendChoice(&orphan, 20, 0));
  // There is no result to check: the call only has to return without a command to set.
  orphan.ChooseItem(1);
  // This menu has a control, but no command 99 was added, so the choice made by the keys is
  // dropped and no message goes out.
  PlainMenu silent(control, 99, 2);
  Keys({kDown, kReturn});
  silent.PopUp(200, 150, false);
  EXPECT_TRUE(control->sent.empty()) << "a menu without a command ignores the choice";
}

TEST_F(VMenuTest, AHandlerMayDeleteTheMenuItCameFrom) {
  host->Add(20, "Pick");
  // Static, so that the lambda can reach it without a capture.
  static PlainMenu* doomed;
  doomed = new PlainMenu(control, 20, 2);
  // The handler runs while PopUp is still executing on the deleted object, so PopUp must not touch
  // any member once the message has been sent.
  control->onMessage = [] {
    delete doomed;
    doomed = nullptr;
  };
  Keys({kDown, kReturn});
  doomed->PopUp(200, 150, false);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(control->sent, (std::vector<int32_t>{20}));
}

TEST_F(VMenuTest, OwnerDrawnItemsAreDrawnByTheirMenuAtItsContentWidth) {
  DrawnMenu menu(control);
  Keys({kDown, kDown, kEscape});
  menu.PopUp(200, 150, false);
  // Opening draws both items unselected. The first down draws One selected; the second draws One
  // unselected again and then Two selected. The escape adds no drawing.
  const std::vector<DrawnMenu::Drawn> expected = {{1, 170, false}, {2, 170, false}, {1, 170, true},
                                                  {1, 170, false}, {2, 170, true}};
  EXPECT_EQ(menu.drawn, expected);
  EXPECT_EQ(menu.GetNativeMenu(), nullptr);
}

TEST_F(VMenuTest, ACommandThatGoesFirstIsForgotten) {
  VCommand* pick = host->Add(20, "Pick");
  PlainMenu menu(control, 20, 2);
  EXPECT_EQ(pick->GetMenus().GetCount(), 1) << "a menu is in its command's list from the start";
  Keys({kDown, kEscape});
  menu.PopUp(200, 150, false);
  EXPECT_EQ(pick->GetMenus().GetCount(), 1) << "and stays there after its native menu goes";
  // Erasing the entry destroys the command while the menu lives on, so the menu has to drop its
  // pointer or GetCommand would return a dangling one.
  host->commands.erase(20);
  EXPECT_EQ(menu.GetCommand(), nullptr);
  // No command 21 exists yet, so the lookup leaves the menu without one. The same call succeeds
  // below, after Add.
  menu.SetCommandByNumber(21);
  EXPECT_EQ(menu.GetCommand(), nullptr);
  VCommand* other = host->Add(21, "Other");
  menu.SetCommandByNumber(21);
  EXPECT_EQ(other->GetMenus().GetCount(), 1);
}

}  // namespace
