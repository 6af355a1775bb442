/*
 * Runs the classic menu bar's tracking loop on injected mouse and key input and checks both the
 * choice it answers and the pixels it draws. A test stores its clicks in the shared gLook, hooks
 * OwnerProc to the bar's owner window and calls TbMenuSelect, which returns only when the loop
 * ends. On the loop's first idle message OwnerProc samples the open drop-down into gLook and
 * queues the input that ends the loop, so the test can judge the samples afterwards. gLook
 * therefore has to be fresh before each loop, and the hook in place before TbMenuSelect is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbWindows.h"
#include "platform/porting/tests/PortingScreen.h"

namespace {

constexpr int16_t kFile = 128, kEdit = 129;
constexpr uint32_t kWhite = 0xFFFFFF;

// What the test sees of the open drop-down on the loop's first idle pass, then what it does.
struct Look {
  TbRect bounds{};
  std::vector<uint32_t> rowDarkest;  // the darkest pixel of each item's text row
  uint32_t markDarkest = kWhite;      // before Ruler
  uint32_t leftEdgeLightest = 0, rightEdgeLightest = 0;  // the drop-down's frame
  uint32_t shortcutDarkest = kWhite;  // at the right of Open
  // Points are given vertical first, as ItemPoint builds them. When empty, OwnerProc sends Escape
  // instead.
  std::vector<DisplayPoint> clicks;  // given on the first pass
  int passes = 0;
};
// Global because OwnerProc is a plain function whose arguments carry nothing of the test's.
Look gLook;

// Ranks pixels by their low byte alone, which is enough for black, grey and white, and callers
// compare just that byte. Right and bottom are exclusive; an empty rectangle answers white.
uint32_t Darkest(const TbRect& row) {
  uint32_t darkest = kWhite;
  for (int y = row.top; y < row.bottom; ++y)
    for (int x = row.left; x < row.right; ++x) {
      const uint32_t p = DisplayGetScreenPixel(x, y) & 0xFFFFFF;
      if ((p & 0xFF) < (darkest & 0xFF)) darkest = p;
    }
  return darkest;
}

// A low answer proves that the whole area is dark, which is how a frame column is shown to be
// unbroken; a single light pixel would raise it.
uint32_t Lightest(const TbRect& area) {
  uint32_t lightest = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const uint32_t p = DisplayGetScreenPixel(x, y) & 0xFFFFFF;
      if ((p & 0xFF) > (lightest & 0xFF)) lightest = p;
    }
  return lightest;
}

intptr_t OwnerProc(HWND, uint16_t message, uintptr_t, intptr_t) {
  // The count rises only on idle messages, since the first test short-circuits the rest; the first
  // one finds 0 and goes on, later ones return at once, so input is queued a single time per loop.
  if (message != kTbMsgEnterIdle || gLook.passes++ > 0) return 0;
  if (TbWindowPtr level = TbTrackedMenuWindow()) {
    TbGetWindowContentRect(level, &gLook.bounds);
    // Items are 18 pixels high and the separator 8, hence 0, 18, 18 + 8 = 26 and 26 + 18 = 44.
    const int16_t tops[] = {0, 18, 26, 44};  // Open, the separator, Close, Ruler
    // The strip leaves out the frame's columns, whose black would hide a greyed text. The
    // separator's strip, 20 to 33, runs on into Close, but grey text there can't pass for the
    // black line.
    for (int16_t top : tops)
      gLook.rowDarkest.push_back(Darkest(TbRect{int16_t(gLook.bounds.top + top + 2), int16_t(gLook.bounds.left + 1),
                                                int16_t(gLook.bounds.top + top + 16), int16_t(gLook.bounds.right - 1)}));
    const TbRect& b = gLook.bounds;
    // Inside the one-pixel frame; the frame's own columns apart.
    gLook.markDarkest = Darkest(TbRect{int16_t(b.top + 46), int16_t(b.left + 1), int16_t(b.top + 60), int16_t(b.left + kTbNativeCheckWidth)});
    gLook.shortcutDarkest = Darkest(TbRect{int16_t(b.top + 2), int16_t(b.right - 30), int16_t(b.top + 16), int16_t(b.right - 1)});
    gLook.leftEdgeLightest = Lightest(TbRect{b.top, b.left, b.bottom, int16_t(b.left + 1)});
    gLook.rightEdgeLightest = Lightest(TbRect{b.top, int16_t(b.right - 1), b.bottom, b.right});
  }
  for (DisplayPoint p : gLook.clicks) {
    DisplayInjectMouseDown(p);
    DisplayInjectMouseUp(p);
  }
  // Without any input the loop would have nothing to end it, so Escape dismisses the menu and
  // TbMenuSelect answers 0.
  if (gLook.clicks.empty()) {
    DisplayInjectKeyDown(0x1B, 0);
    DisplayInjectKeyUp(0x1B, 0);
  }
  return 0;
}

// The bar "File" (Open with Ctrl+O, a separator, Close disabled, Ruler checked) and "Edit" (Cut).
class TbClassicMenuBarTest : public PortingScreen {
 public:
  void SetUp() override {
    // Comes first because it resets the program state, the menu bar included.
    PortingScreen::SetUp();
    gLook = Look{};
    file = TbNewMenu(kFile, reinterpret_cast<const unsigned char*>("\x04" "File"));
    // Close is split after its length byte because C is a hexadecimal digit; O and R are not. The
    // separator counts as an item, so Close is item 3 and Ruler item 4 in the calls below.
    for (const char* text : {"\x04Open", "\x01-", "\x05" "Close", "\x05Ruler"})
      TbAppendMenuItem(file, reinterpret_cast<const unsigned char*>(text));
    TbSetMenuItemCommand(file, 1, 'O');
    TbDisableMenuItem(file, 3);
    TbSetMenuItemMark(file, 4, 18);
    edit = TbNewMenu(kEdit, reinterpret_cast<const unsigned char*>("\x04" "Edit"));
    TbAppendMenuItem(edit, reinterpret_cast<const unsigned char*>("\x03" "Cut"));
    TbInsertMenu(file, 0);
    TbInsertMenu(edit, 0);
    TbDrawMenuBar();
  }
  void TearDown() override {
    TbDisposeMenu(file);
    TbDisposeMenu(edit);
    PortingScreen::TearDown();
  }
  static TbPoint TitlePoint(int16_t title) {
    TbRect r{};
    EXPECT_TRUE(TbGetMenuBarTitleRect(title, &r)) << "title " << title;
    return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t(r.left + 5)};
  }
  // The drop-down of a title opens below its left end; its item at a top offset.
  static DisplayPoint ItemPoint(int16_t title, int16_t top) {
    // Lands 5 rows into the item and 20 pixels in from the title's left end, clear of the edges:
    // Ruler, at offset 44, is clicked 49 rows below the title.
    TbRect r{};
    TbGetMenuBarTitleRect(title, &r);
    return DisplayPoint{int16_t(r.bottom + top + 5), int16_t(r.left + 20)};
  }
  void WatchTheLoop() { TbSetMenuMessageProc(CurrentPortingState().menus.classicOwner, OwnerProc); }

  TbMenuHandle file = nullptr, edit = nullptr;
};

TEST_F(TbClassicMenuBarTest, TheBandShowsTheBarsTitles) {
  ASSERT_TRUE(TbClassicMenuBarShown());
  HWND band = TbMenuBarWindow();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(DisplayGetMenuBarWindow(), band);
  TbRect first{}, second{};
  ASSERT_TRUE(TbGetMenuBarTitleRect(1, &first));
  ASSERT_TRUE(TbGetMenuBarTitleRect(2, &second));
  EXPECT_FALSE(TbGetMenuBarTitleRect(3, &first)) << "two titles";
  // Read again because the failed call for title 3 was handed the same rectangle.
  ASSERT_TRUE(TbGetMenuBarTitleRect(1, &first));
  EXPECT_LT(first.right, second.right) << "Edit after File";
  EXPECT_LT(Darkest(TbRect{first.top, first.left, first.bottom, first.right}) & 0xFF, 0x40u)
      << "the title's text is drawn in the band";
}

TEST_F(TbClassicMenuBarTest, APressPullsDownTheMenuAndTheItemReleasedOnIsTheChoice) {
  struct Case {
    const char* name;
    int16_t title;
    std::vector<DisplayPoint> clicks;
    int32_t chosen;
  };
  // A choice holds the menu's number in the high word and the item in the low one: Open is 128 *
  // 65536 + 1 = 8388609. Rows that can't be chosen get a second click outside, so that the loop
  // ends even if the first leaves the menu open.
  const std::vector<Case> cases = {
      {"Open", 1, {ItemPoint(1, 0)}, (int32_t(kFile) << 16) | 1},
      {"Ruler, after the separator", 1, {ItemPoint(1, 44)}, (int32_t(kFile) << 16) | 4},
      {"Close is disabled", 1, {ItemPoint(1, 26), DisplayPoint{300, 400}}, 0},
      {"the separator chooses nothing", 1, {ItemPoint(1, 20), DisplayPoint{300, 400}}, 0},
      {"Cut of the second title", 2, {ItemPoint(2, 0)}, (int32_t(kEdit) << 16) | 1},
      {"a press outside dismisses", 1, {DisplayPoint{300, 400}}, 0},
  };
  for (const Case& c : cases) {
    // Also sets the pass count back to 0; otherwise OwnerProc would ignore the next loop and never
    // queue its clicks.
    gLook = Look{};
    gLook.clicks = c.clicks;
    WatchTheLoop();
    EXPECT_EQ(TbMenuSelect(TitlePoint(c.title)), c.chosen) << c.name;
    EXPECT_EQ(TbHilitedMenuBarTitle(), 0) << c.name;
    EXPECT_EQ(TbTrackedMenuWindow(), nullptr) << c.name;
  }
}

TEST_F(TbClassicMenuBarTest, TheDropDownGreysDisabledItemsAndShowsMarksAndShortcuts) {
  WatchTheLoop();
  EXPECT_EQ(TbMenuSelect(TitlePoint(1)), 0);
  // Stops here if no drop-down was found, since the rows are indexed below.
  ASSERT_EQ(gLook.rowDarkest.size(), 4u);
  EXPECT_LT(gLook.rowDarkest[0] & 0xFF, 0x40u) << "Open in black";
  EXPECT_LT(gLook.rowDarkest[1] & 0xFF, 0x40u) << "the separator's line";
  EXPECT_GE(gLook.rowDarkest[2] & 0xFF, 0x60u) << "Close greyed";
  EXPECT_LT(gLook.rowDarkest[2] & 0xFF, 0xFFu) << "but drawn";
  EXPECT_LT(gLook.markDarkest & 0xFF, 0x40u) << "Ruler's check mark";
  EXPECT_LT(gLook.shortcutDarkest & 0xFF, 0x40u) << "Open's shortcut at the right";
  const TbRect& b = gLook.bounds;
  EXPECT_GT(b.right - b.left, 90) << "wide enough for the text and the shortcut";
  EXPECT_LT(gLook.leftEdgeLightest & 0xFF, 0x40u) << "framed on the left, over every item";
  EXPECT_LT(gLook.rightEdgeLightest & 0xFF, 0x40u) << "and on the right";
}

TEST_F(TbClassicMenuBarTest, CommandKeysChooseTheirItemsAndAnEmptyBarGivesTheBandBack) {
  EXPECT_EQ(TbMenuKeyWithModifiers('o', false, false), (int32_t(kFile) << 16) | 1);
  HWND frame = DisplayCreateWindow(nullptr, DisplayGetScreen(0));
  TbNativeMenu native = TbCreateBarMenu();
  TbNativeMenuItem title;
  title.text = "Native";
  TbAppendNativeMenuItem(native, title);
  // Empties the classic bar before the native one is attached, so that the band changes hands
  // twice: to the classic bar when File returns, then back when it is cleared. Clearing leaves the
  // menus themselves alive, which is why file can be inserted again.
  TbClearMenuBar();
  TbDrawMenuBar();
  ASSERT_TRUE(TbSetMenu(frame, native));
  TbInsertMenu(file, 0);
  TbDrawMenuBar();
  EXPECT_TRUE(TbClassicMenuBarShown()) << "the classic bar takes the band";
  TbClearMenuBar();
  TbDrawMenuBar();
  EXPECT_FALSE(TbClassicMenuBarShown());
  EXPECT_EQ(TbMenuSelect(TitlePoint(1)), 0) << "no classic bar, no loop";
  TbRect r{};
  ASSERT_TRUE(TbGetMenuBarTitleRect(1, &r)) << "the native bar is back";
  EXPECT_FALSE(TbGetMenuBarTitleRect(2, &r));
  // Detaches the native menu from its frame before either is destroyed.
  TbSetMenu(frame, nullptr);
  TbDestroyNativeMenu(native);
  DisplayDestroyWindow(frame);
}

}  // namespace
