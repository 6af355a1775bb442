/*
 * Drives a native menu bar with injected input and checks the messages its frame hears, the title
 * highlighted and the command chosen. Input queued before Serve starts the bar's loop. From then
 * on the loop calls FrameProc, which records each message in gScript and, at an idle message,
 * plays the script's next step. Once the script has run out, FrameProc types Escape so that the
 * loop ends and Serve can return. A test must therefore fill gScript before it calls Serve or
 * tracks the bar directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/tests/PortingScreen.h"

namespace {

enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kLeft = 0x1C, kRight = 0x1D, kDown = 0x1F, kF10 = 0x10 };

// The steps a test takes each time the bar's loop idles, and what the frame heard.
struct Script {
  std::vector<std::vector<uint8_t>> keys;        // one list of keys per idle pass
  std::vector<DisplayPoint> clicks;              // or one click per pass
  std::vector<DisplayPoint> moves;               // or one move per pass
  // Index of the next step in keys, clicks and moves; the three lists advance together.
  size_t pass = 0;
  std::vector<std::string> heard;
  std::vector<int16_t> hilited;                  // the title highlighted at each pass
  std::vector<uint16_t> commands;
};
// Global because FrameProc has no argument through which a test could hand it its script. It
// outlives a test, so SetUp clears it.
Script gScript;

// A colour as the screen's pixels hold it.
uint32_t Rgb(COLORREF color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

void Keys(const std::vector<uint8_t>& keys) {
  for (uint8_t c : keys) {
    DisplayInjectKeyDown(c, c == kF10 ? 0x6D : 0);
    DisplayInjectKeyUp(c, 0);
  }
}

intptr_t FrameProc(HWND, uint16_t message, uintptr_t wParam, intptr_t) {
  Script& s = gScript;
  switch (message) {
    case kTbMsgEnterMenuLoop: s.heard.push_back("enter"); break;
    case kTbMsgInitMenu: s.heard.push_back("init"); break;
    case kTbMsgExitMenuLoop: s.heard.push_back("exit"); break;
    case kTbMsgCommand:
      s.heard.push_back("command");
      s.commands.push_back(uint16_t(wParam));
      break;
    case kTbMsgEnterIdle: {
      // Recorded before this pass injects anything, so hilited[n] shows the effect of the steps up
      // to pass n - 1, and hilited[0] that of the input which started the loop.
      s.hilited.push_back(TbHilitedMenuBarTitle());
      const size_t pass = s.pass++;
      if (pass < s.keys.size()) Keys(s.keys[pass]);
      if (pass < s.clicks.size()) {
        DisplayInjectMouseDown(s.clicks[pass]);
        DisplayInjectMouseUp(s.clicks[pass]);
      }
      if (pass < s.moves.size()) DisplayMoveMouse(s.moves[pass]);
      // Runs when all three lists are used up. With two key lists, passes 0 and 1 play them and
      // pass 2 types the Escapes; without this a script that leaves a menu open would keep the
      // loop idling.
      if (pass >= s.keys.size() && pass >= s.clicks.size() && pass >= s.moves.size()) Keys({kEscape, kEscape});
      break;
    }
    default: break;
  }
  return 0;
}

// A frame with the bar "File" (Open 1, Close 2), "Edit" (Cut 11) and a disabled "View".
class TbNativeMenuBarTest : public PortingScreen {
 public:
  void SetUp() override {
    PortingScreen::SetUp();
    // Clears what the previous test recorded and sets pass back to 0.
    gScript = Script{};
    frame = DisplayCreateWindow(nullptr, DisplayGetScreen(0));
    file = Menu({{1, "Open"}, {2, "Close"}});
    edit = Menu({{11, "Cut"}});
    bar = TbCreateBarMenu();
    // Titles are numbered from 1 in the order they are appended: File is 1, Edit 2, View 3.
    Title("File", file, true);
    Title("Edit", edit, true);
    Title("View", nullptr, false);
    TbSetMenuMessageProc(frame, FrameProc);
    ASSERT_TRUE(TbSetMenu(frame, bar));
  }
  void TearDown() override {
    // The bar is taken off the frame before the menus and the window are destroyed, so neither
    // goes while still joined to the other.
    TbSetMenu(frame, nullptr);
    TbSetMenuMessageProc(frame, nullptr);
    for (TbNativeMenu m : {bar, file, edit}) TbDestroyNativeMenu(m);
    DisplayDestroyWindow(frame);
    PortingScreen::TearDown();
  }
  static TbNativeMenu Menu(std::vector<std::pair<uint16_t, const char*>> items) {
    TbNativeMenu menu = TbCreatePopupMenu();
    for (auto [id, text] : items) {
      TbNativeMenuItem item;
      item.identifier = id;
      item.text = text;
      TbAppendNativeMenuItem(menu, item);
    }
    return menu;
  }
  void Title(const char* text, TbNativeMenu submenu, bool enabled) {
    TbNativeMenuItem item;
    item.text = text;
    item.submenu = submenu;
    item.enabled = enabled;
    TbAppendNativeMenuItem(bar, item);
  }
  // A point inside a title: half way down it and 5 pixels in from its left edge. Points are
  // written vertical first, then horizontal. The rectangle is checked with EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  static DisplayPoint TitlePoint(int16_t title) {
    TbRect r{};
    EXPECT_TRUE(TbGetMenuBarTitleRect(title, &r));
    return DisplayPoint{int16_t((r.top + r.bottom) / 2), int16_t(r.left + 5)};
  }
  // The program asks for its next event: the bar's loop runs inside.
  static void Serve() {
    TbEventRecord e{};
    // Stops when no event is left, or after 10 events, so that a steady supply of events cannot
    // hang the test.
    for (int guard = 0; guard < 10 && TbOwnGetNextEvent(kTbEveryEvent, &e); ++guard) {
    }
  }

  HWND frame = nullptr;
  TbNativeMenu bar = nullptr, file = nullptr, edit = nullptr;
};

TEST_F(TbNativeMenuBarTest, ThePressOnATitleOpensItsMenuAndAClickChooses) {
  // Five pixels below the bar in the first title's column, which falls on the menu's first item,
  // Open.
  const DisplayPoint open{int16_t(DisplayMenuBarHeight() + 5), int16_t(TitlePoint(1).h)};
  // The click is played at idle pass 0, when the press below has already opened the menu.
  gScript.clicks = {open};
  const DisplayPoint press = TitlePoint(1);
  DisplayInjectMouseDown(press);
  DisplayInjectMouseUp(press);
  Serve();
  EXPECT_EQ(gScript.commands, (std::vector<uint16_t>{1}));
  EXPECT_EQ(gScript.heard, (std::vector<std::string>{"enter", "init", "exit", "command"}))
      << "the command comes after the loop has closed";
  ASSERT_FALSE(gScript.hilited.empty());
  EXPECT_EQ(gScript.hilited[0], 1);
  EXPECT_EQ(TbHilitedMenuBarTitle(), 0) << "nothing highlighted afterwards";
  EXPECT_EQ(DisplayPendingInputCount(), 0);
}

// A loop that serves other windows lets the bar be tracked from a press it took itself: the bar
// opens and closes as ever, and the item chosen is dropped.
TEST_F(TbNativeMenuBarTest, TrackedWithoutChoiceTheItemChosenIsDropped) {
  const DisplayPoint open{int16_t(DisplayMenuBarHeight() + 5), int16_t(TitlePoint(1).h)};
  gScript.clicks = {open};
  // No press is injected: the point is passed in directly, as by a caller that has already taken
  // the press from the queue.
  TbTrackMenuBarWithoutChoice(TbFromDisplay(TitlePoint(1)));
  EXPECT_EQ(gScript.heard, (std::vector<std::string>{"enter", "init", "exit"}));
  EXPECT_TRUE(gScript.commands.empty());
  ASSERT_FALSE(gScript.hilited.empty());
  EXPECT_EQ(gScript.hilited[0], 1) << "the title pressed was tracked";
  EXPECT_EQ(TbHilitedMenuBarTitle(), 0) << "and let go";
}

TEST_F(TbNativeMenuBarTest, KeysWalkTheTitlesAndChoose) {
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> keys;  // the first list is typed before the loop, after F10
    std::vector<uint16_t> commands;
  };
  // F10 starts at the first title, so in the third case Left goes from File round to View, Left
  // again to Edit, and Down opens Edit. Return then chooses Cut, 11, with no further Down, because
  // a menu opened by key starts on its first item.
  const std::vector<Case> cases = {
      {"F10 then down opens the first title", {{kDown}, {kReturn}}, {1}},
      {"right steps to the next title", {{kRight, kDown}, {kReturn}}, {11}},
      {"left wraps to the last, which is disabled, then to the second", {{kLeft, kLeft, kDown}, {kReturn}}, {11}},
      {"right from an open menu moves to the next one", {{kDown}, {kRight}, {kReturn}}, {11}},
      {"escape leaves", {{kDown}, {kEscape}}, {}},
  };
  for (const Case& c : cases) {
    // Each case needs pass at 0 and an empty command list, and no input left over from a case that
    // failed.
    gScript = Script{};
    DisplayClearInput();
    // The first list is typed before the loop, so the second becomes pass 0. For {{kDown},
    // {kReturn}} the script holds just {{kReturn}}.
    gScript.keys.assign(c.keys.begin() + 1, c.keys.end());
    Keys({kF10});
    Keys(c.keys[0]);
    Serve();
    EXPECT_EQ(gScript.commands, c.commands) << c.name;
    EXPECT_EQ(DisplayPendingInputCount(), 0) << c.name;
  }
}

TEST_F(TbNativeMenuBarTest, TheMouseMovesFromTitleToTitle) {
  gScript.moves = {TitlePoint(2)};
  DisplayMoveMouse(TitlePoint(1));
  // The button stays down while the loop runs: pass 0 moves the mouse to the second title, pass 1
  // records it as highlighted and, with the moves used up, types the Escapes.
  DisplayInjectMouseDown(TitlePoint(1));
  Serve();
  ASSERT_GE(gScript.hilited.size(), 2u);
  EXPECT_EQ(gScript.hilited[0], 1);
  EXPECT_EQ(gScript.hilited[1], 2) << "the second title opened under the mouse";
  EXPECT_TRUE(gScript.commands.empty());
  // Lets the button go, so that the press does not stay open after the test.
  DisplayInjectMouseUp(TitlePoint(2));
}

TEST_F(TbNativeMenuBarTest, TheBandShowsTheTitlesAndTheHighlight) {
  HWND band = TbMenuBarWindow();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(DisplayGetMenuBarWindow(), band);
  TbRect first{};
  ASSERT_TRUE(TbGetMenuBarTitleRect(1, &first));
  // The two misses differ: 0 is on the band but on no title, -1 is off the band. The point is 5
  // down and 1 across.
  EXPECT_EQ(TbMenuBarTitleAt(TbPoint{5, 1}), 0) << "the band before the first title";
  EXPECT_EQ(TbMenuBarTitleAt(TbPoint{200, 10}), -1) << "off the band";
  EXPECT_EQ(DisplayGetWindowPixel(band, 1, 1), Rgb(GetSysColor(COLOR_MENU)));
  struct Seen {
    uint32_t pixel = 0;
  };
  // Static because the handler below is a lambda without captures, passed as a plain function, and
  // can reach no local variable.
  static Seen seen;
  // One empty list makes pass 0 inject nothing; the Escapes follow at pass 1.
  gScript.keys = {{}};
  seen = Seen{};
  TbSetMenuMessageProc(frame, [](HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    // Tests pass before FrameProc raises it, so the pixel is read once, at the first idle pass
    // with the title open.
    if (message == kTbMsgEnterIdle && gScript.pass == 0) {
      TbRect r{};
      TbGetMenuBarTitleRect(1, &r);
      seen.pixel = DisplayGetWindowPixel(TbMenuBarWindow(), r.left + 1, 1);
    }
    return FrameProc(window, message, wParam, lParam);
  });
  DisplayInjectMouseDown(TitlePoint(1));
  DisplayInjectMouseUp(TitlePoint(1));
  Serve();
  EXPECT_EQ(seen.pixel, Rgb(GetSysColor(COLOR_HIGHLIGHT))) << "the open title is highlighted";
  TbSetMenu(frame, nullptr);
  EXPECT_EQ(TbMenuBarWindow(), nullptr) << "the band goes with the last bar";
  EXPECT_EQ(DisplayGetMenuBarWindow(), nullptr);
  EXPECT_FALSE(TbSetMenu(frame, file)) << "only a bar menu is a bar";
}

}  // namespace
