// The icon toolbar on the headless screen: two menus with two icons each give their buttons at the
// places the layout rule gives, drawn with a separator between the menus; a disabled menu dims its
// buttons without a rebuild; a press released on a button chooses its item (the menu event the
// process's menu handling takes), one released outside chooses nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/shell/ToolBarManager.h"
#include "platform/display/DisplayPixels.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostIniFile.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "toolbox/dialogs/ToolboxBridge.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "tests/TempFolder.h"

namespace {

// Checks the icon toolbar through its window, its pixels and the menu choices its buttons produce.
// The fixture adds two menus to the menu bar, and Show, called inside a running process, gives
// them icons and lets the toolbar manager open its window. Click and Drag inject a press and a
// release, then hand the resulting events to the manager as a process's event loop would.
// Positions are given relative to the toolbar's content, so the same helpers serve the docked
// strip and the floating window. The manager outlives a test, so TearDown closes the toolbar
// before it removes the menus.
constexpr int16_t kFirstMenu = 3101, kSecondMenu = 3102;

// The list starts with the number of pairs, followed by the pairs, all as 16-bit words: {1, 0, 2,
// 0} becomes 2, 1, 0, 2, 0, ten bytes in all. The caller disposes of the handle, as Show does.
TbHandle IconList(std::vector<int16_t> pairs) {
  std::vector<int16_t> words{int16_t(pairs.size() / 2)};
  words.insert(words.end(), pairs.begin(), pairs.end());
  TbHandle h = TbNewHandle(int32_t(words.size() * 2));
  std::memcpy(*h, words.data(), words.size() * 2);
  return h;
}

class IconToolBar : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    // The kept place is written to a profile of the test's own: the user's is written by other tests too.
    HostSetWindowsFolder(fProfile.Path());
    // Input or events left by an earlier test would otherwise be taken for this test's clicks.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    for (int16_t id : {kFirstMenu, kSecondMenu}) {
      TbMenuHandle m = TbNewMenu(id, reinterpret_cast<const unsigned char*>("\x01M"));
      // The names carry their length in front. A hexadecimal escape takes every hexadecimal digit
      // after it, so a name starting with a letter from A to F would have to be split from its
      // length byte.
      TbAppendMenu(m, reinterpret_cast<const unsigned char*>("\x03One"));
      TbAppendMenu(m, reinterpret_cast<const unsigned char*>("\x03Two"));
      // With 0 the menu goes after those already there, which keeps the first menu's buttons to
      // the left of the second's.
      TbInsertMenu(m, 0);
      fMenus.push_back(m);
    }
  }
  void TearDown() override {
    HostSetWindowsFolder(std::string());
    // The toolbar goes first, while the menus its buttons refer to still exist.
    ToolBar().CloseToolBar();
    for (TbMenuHandle m : fMenus) {
      RemoveMenuIcons(TbGetMenuID(m));
      // Taken out of the menu bar before it is disposed of, so the bar never holds a disposed
      // menu.
      TbDeleteMenu(TbGetMenuID(m));
      TbDisposeMenu(m);
    }
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    LanguageProcessFixture::TearDown();
  }
  // The toolbar shown for the menus, in the running process.
  static void Show() {
    for (int16_t id : {kFirstMenu, kSecondMenu}) {
      TbHandle list = IconList({1, 0, 2, 0});
      SetMenuIcons(id, list);
      TbDisposeHandle(list);
    }
    // The owner is the process running now, so Show belongs inside RunWithEvents. ChooseMode comes
    // last because it opens the window by what the two calls before it set.
    ToolBar().SetOwnerProcess(CurrentProcessNumber());
    ToolBar().SetShowInApplication(true, false);
    ToolBar().ChooseMode();
  }
  // The window is looked up on each call, since it moves and may change when the toolbar floats or
  // docks.
  static DisplayPoint OnScreen(int16_t v, int16_t h) {
    TbRect content{};
    TbGetWindowContentRect(GetToolBarWindow(), &content);
    return DisplayPoint{.v = int16_t(content.top + v), .h = int16_t(content.left + h)};
  }
  static uint32_t Pixel(int16_t v, int16_t h) {
    // The display call takes h before v, the reverse of the helpers here; the mask leaves the 24
    // bits of colour.
    const DisplayPoint p = OnScreen(v, h);
    return DisplayGetScreenPixel(p.h, p.v) & 0xFFFFFF;
  }
  // Presses at h (v 15) and releases at releaseH; the choice the process received, 0 for none.
  static int32_t Click(int16_t h, int16_t releaseH) {
    // Press and release are both queued before any event is handled, so the release is already
    // waiting when the toolbar takes the press.
    DisplayInjectMouseDown(OnScreen(15, h));
    DisplayInjectMouseUp(OnScreen(15, releaseH));
    TbEventRecord event{};
    int32_t choice = 0;
    for (int i = 0; i < 20 && choice == 0; ++i) {
      if (!WaitNextProcessEvent(kTbEveryEvent, &event, 1)) continue;
      // The press belongs to the toolbar and carries no choice itself; the choice comes as a later
      // event. When none comes, the loop runs out after 20 tries and the answer is 0.
      if (ToolBar().HandleEvent(event)) continue;
      choice = MenuChoiceFromEvent(&event);
    }
    return choice;
  }
  // A press and a release at two screen points, the events handed to the toolbar.
  static void Drag(DisplayPoint from, DisplayPoint to) {
    DisplayInjectMouseDown(from);
    DisplayInjectMouseUp(to);
    TbEventRecord event{};
    for (int i = 0; i < 10; ++i)
      if (WaitNextProcessEvent(kTbEveryEvent, &event, 1) && event.what == kTbMouseDown) {
        // Only the press is handed over; the events left are flushed below, so the next click does
        // not meet them.
        ToolBar().HandleEvent(event);
        break;
      }
    TbFlushEvents(kTbEveryEvent, 0);
  }
  std::vector<TbMenuHandle> fMenus;
  TempFolder fProfile;
};

TEST_F(IconToolBar, ButtonsFollowTheMenusAndAClickChoosesTheirItem) {
  RunWithEvents([&] {
    Show();
    ASSERT_NE(GetToolBarWindow(), nullptr);
    EXPECT_EQ(DesignToolbarWindow(), GetToolBarWindow()) << "shown";
    EXPECT_EQ(ToolBar().GetMode(), 2);
    const TbRect r = GetToolBarWindow()->port.portRect;
    EXPECT_EQ(r.bottom - r.top, kIconToolbarHeight);
    struct Place { int16_t left, right, menu, item; };
    // Each button is 26 pixels wide and shares one pixel column with its neighbour in the same
    // menu: the first ends at 33 and the second starts at 32. Between the menus lies a gap from 58
    // to 64, where the separator is looked for at 62.
    const Place kPlaces[] = {{7, 33, kFirstMenu, 1}, {32, 58, kFirstMenu, 2}, {64, 90, kSecondMenu, 1},
                             {89, 115, kSecondMenu, 2}};
    const auto& buttons = ToolBar().Icons().Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i].left, kPlaces[i].left) << i;
      EXPECT_EQ(buttons[i].right, kPlaces[i].right) << i;
      EXPECT_EQ(buttons[i].menu, kPlaces[i].menu) << i;
      EXPECT_TRUE(buttons[i].enabled) << i;
    }
    ToolBar().Icons().Draw();
    EXPECT_EQ(Pixel(15, 20), 0x404040u) << "the first button's mark";
    EXPECT_EQ(Pixel(0, 150), 0x404040u) << "the dark top line";
    EXPECT_EQ(Pixel(1, 150), 0xFFFFFFu) << "the white line under it";
    EXPECT_EQ(Pixel(15, 62), 0x404040u) << "the separator between the menus";
    EXPECT_EQ(Pixel(15, 63), 0xFFFFFFu);
    EXPECT_EQ(Pixel(15, 3), 0xDDDDDDu) << "the face before the first button";

    // Item 0 stands for the whole menu, so both buttons of the second menu go off and those of the
    // first stay on.
    TbDisableMenuItem(fMenus[1], 0);
    // The address of the button array is kept to show that the update changed the buttons in place
    // instead of building them anew.
    const OldQ9ToolBar::Button* before = buttons.data();
    ToolBar().Icons().Update(true);
    EXPECT_EQ(ToolBar().Icons().Buttons().data(), before) << "only the states changed";
    EXPECT_FALSE(ToolBar().Icons().Buttons()[2].enabled);
    EXPECT_TRUE(ToolBar().Icons().Buttons()[1].enabled);
    // Either of two neighbouring points may show the face's colour, the one found before the first
    // button.
    EXPECT_TRUE(Pixel(15, 77) == 0xDDDDDDu || Pixel(15, 78) == 0xDDDDDDu) << "the disabled button's mark is dimmed";
    EXPECT_EQ(Click(77, 77), 0) << "a disabled button chooses nothing";

    EXPECT_EQ(Click(45, 45), (int32_t(kFirstMenu) << 16) | 2) << "the second button's item";
    // The release lies past the last button, which ends at 115.
    EXPECT_EQ(Click(20, 150), 0) << "released outside the button";

    // The toolbox's bridge to the engine sees the strip and shows or hides it.
    bool shown = false;
    int16_t height = 0;
    GetToolbarState(&shown, &height);
    EXPECT_TRUE(shown);
    EXPECT_EQ(height, kIconToolbarHeight);
    HideToolbar();
    EXPECT_FALSE(TbIsWindowVisible(GetToolBarWindow()));
    EXPECT_EQ(DesignToolbarWindow(), nullptr) << "hidden";
    ToggleToolbar();
    EXPECT_TRUE(TbIsWindowVisible(GetToolBarWindow()));

    // The window is closed first, so a mode chosen while inactive would show itself by opening
    // one.
    ToolBar().CloseToolBar();
    SetToolbarInactive();
    ToolBar().ChooseMode();
    EXPECT_EQ(GetToolBarWindow(), nullptr) << "an inactive manager changes no mode";
    SetToolbarActive();
    ToolBar().ChooseMode();
    EXPECT_NE(GetToolBarWindow(), nullptr);
  });
}

TEST_F(IconToolBar, DraggedOffTheStripFloatsAndDraggedBackDocks) {
  RunWithEvents([&] {
    Show();
    ASSERT_NE(GetToolBarWindow(), nullptr);
    // A press at 300 is clear of the buttons, so it takes hold of the strip itself.
    const DisplayPoint grip = OnScreen(15, 300);
    Drag(grip, DisplayPoint{.v = int16_t(grip.v + 10), .h = grip.h});
    EXPECT_FALSE(ToolBar().IsFloating()) << "dropped in the band under the menu bar: it stays";
    Drag(grip, DisplayPoint{.v = 300, .h = 400});
    ASSERT_TRUE(ToolBar().IsFloating()) << "dropped below the band";
    TbWindowPtr floating = GetToolBarWindow();
    ASSERT_NE(floating, nullptr);
    TbRect content{}, structure{};
    TbGetWindowContentRect(floating, &content);
    TbGetWindowStructureRect(floating, &structure);
    // The grip was 15 pixels below the content's top, so a drop at 300 puts the top at 285.
    EXPECT_EQ(content.top, 300 - 15) << "the grab point stays under the mouse";
    EXPECT_LT(structure.top, content.top) << "a caption to drag it by";
    // The last button ends at 115, and the margin of 7 found before the first one is repeated
    // after it: 122.
    EXPECT_EQ(content.right - content.left, 115 + 7) << "as wide as its buttons";
    ToolBar().Icons().Draw();
    EXPECT_EQ(Pixel(15, 20), 0x404040u) << "its first button's mark, now in the floating window";
    const uint32_t underStrip = DisplayGetScreenPixel(300, 30) & 0xFFFFFF;
    EXPECT_NE(underStrip, 0xDDDDDDu) << "the strip left the top";
    EXPECT_EQ(Click(45, 45), (int32_t(kFirstMenu) << 16) | 2) << "its buttons still choose their items";

    // By its caption, back into the band: docked again.
    const DisplayPoint caption{.v = int16_t(structure.top + 4), .h = int16_t(content.left + 30)};
    // The caption lies above the content and is held 4 pixels below the window's top; 25 is within
    // the band under the menu bar.
    Drag(caption, DisplayPoint{.v = 25, .h = int16_t(content.left + 30)});
    // The toolbar gets its idle turn before its state is read, and its window is asked for again
    // afterwards.
    ToolBar().Idle();
    EXPECT_FALSE(ToolBar().IsFloating());
    ASSERT_NE(GetToolBarWindow(), nullptr);
    TbGetWindowContentRect(GetToolBarWindow(), &content);
    EXPECT_EQ(content.top, 20) << "under the menu bar";
    EXPECT_EQ(content.left, 0);

    // A place kept from a larger screen, or a kept text that is no place, as the strip comes back.
    const DisplayRect screen = DisplayGetScreenBounds();
    struct Case { const char* kept; bool floats; };
    // A kept place reads left, top, right, bottom: 200 to 322 is the width of 122 found above. The
    // place at 30000 still floats, but moved inside the screen. Text that is no number, an empty
    // rectangle and a list of three numbers with one too large for 32 bits all bring the strip
    // back docked.
    const Case kCases[] = {{"30000 30000 30122 30030", true}, {"200 300 322 330", true}, {"garbage", false},
                           {"5 5 5 5", false}, {"99999999999 1 2", false}};
    for (const Case& c : kCases) {
      // Closed before the text is written, so ChooseMode has to open the window again and goes by
      // the new text.
      ToolBar().CloseToolBar();
      WriteProfileStringA("Q9_Station", "ToolBar", c.kept);
      ToolBar().ChooseMode();
      ASSERT_NE(GetToolBarWindow(), nullptr) << c.kept;
      EXPECT_EQ(ToolBar().IsFloating(), c.floats) << c.kept;
      TbGetWindowContentRect(GetToolBarWindow(), &content);
      EXPECT_LE(content.right, screen.right) << c.kept << ": inside this screen";
      EXPECT_LE(content.bottom, screen.bottom) << c.kept;
    }
    ToolBar().Float(100, 200);
    ToolBar().Dock();
    // The buffer starts with another text, so an empty result can only come from the call.
    char kept[64] = "?";
    GetProfileStringA("Q9_Station", "ToolBar", "", kept, sizeof kept);
    EXPECT_STREQ(kept, "") << "docked: nothing kept";
  });
}

}  // namespace
