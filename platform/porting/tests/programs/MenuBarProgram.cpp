// MenuBarProgram: a small program of the porting layer for the classic bar's test under Xvfb. It
// puts up the bar "File" (Open with Ctrl+O, Close disabled, a separator, Ruler checked) and "Edit"
// (Cut, Copy) and reports on stdout, one line each: "shown L1 R1 L2 R2" with the titles' left and
// right ends once the band shows the bar, "open" once a press's drop-down is on the screen,
// "chose MENU ITEM" when its loop ended (0 0 when nothing was chosen), "key MENU ITEM" for a key
// with the command key, "popup MENU ITEM" for a press in its window, which pops up "Open" and "More"
// (opening "Alpha", "Beta") at the press, and "end" at Escape. A long
// time without input ends it, so that a failed test leaves no program behind.
#include <cstdio>

#include "platform/display/DisplayNative.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr int16_t kFile = 128, kEdit = 129, kPopUp = 130, kMore = 131;
constexpr int16_t kCheckMark = 18;
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kIdleTicks = 60 * 20;
constexpr uint32_t kGiveUpTicks = 60 * 60;
constexpr uint8_t kEscape = 0x1B;

const unsigned char* P(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

constexpr int kPassesBeforeOpen = 3;  // each pass waits a frame: the screen shows the drop-down by then
int gOpenPasses = 0;

// The bar's loop idles while its drop-down waits for the mouse.
intptr_t WatchTheLoop(HWND, uint16_t message, uintptr_t, intptr_t) {
  if (message == kTbMsgEnterMenuLoop) gOpenPasses = 0;
  if (message == kTbMsgEnterIdle && TbTrackedMenuWindow() && ++gOpenPasses == kPassesBeforeOpen)
    std::printf("open\n");
  return 0;
}

struct BarMenus {
  TbMenuHandle file;
  TbMenuHandle edit;
};

BarMenus PutUpTheBar() {
  TbMenuHandle file = TbNewMenu(kFile, P("\x04" "File"));
  for (const char* item : {"\x04Open", "\x05" "Close", "\x01-", "\x05Ruler"}) TbAppendMenuItem(file, P(item));
  TbSetMenuItemCommand(file, 1, 'O');
  TbDisableMenuItem(file, 2);
  TbSetMenuItemMark(file, 4, kCheckMark);
  TbMenuHandle edit = TbNewMenu(kEdit, P("\x04" "Edit"));
  for (const char* item : {"\x03" "Cut", "\x04" "Copy"}) TbAppendMenuItem(edit, P(item));
  TbInsertMenu(file, 0);
  TbInsertMenu(edit, 0);
  TbDrawMenuBar();
  TbSetMenuMessageProc(CurrentPortingState().menus.classicOwner, WatchTheLoop);
  return {file, edit};
}

struct PopUpMenus {
  TbMenuHandle menu;
  TbMenuHandle more;
};

PopUpMenus MakeThePopUp() {
  TbMenuHandle menu = TbNewMenu(kPopUp, P("\0"));
  for (const char* item : {"\x04Open", "\x04More"}) TbAppendMenuItem(menu, P(item));
  TbMenuHandle more = TbNewMenu(kMore, P("\0"));
  for (const char* item : {"\x05" "Alpha", "\x04" "Beta"}) TbAppendMenuItem(more, P(item));
  TbInsertMenu(more, kTbHierarchicalMenu);
  TbSetMenuItemCommand(menu, 2, kTbHierarchicalCommand);
  TbSetMenuItemMark(menu, 2, kMore);
  return {menu, more};
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (DisplayStartScreen("Q9 menu bar test") != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  const BarMenus menus = PutUpTheBar();
  const PopUpMenus popUp = MakeThePopUp();
  TbRect first{}, second{};
  TbGetMenuBarTitleRect(1, &first);
  TbGetMenuBarTitleRect(2, &second);
  char report[64];
  std::snprintf(report, sizeof report, "shown %d %d %d %d", first.left, first.right, second.left, second.right);
  bool pending = true, done = false;
  uint32_t lastInput = TbTickCount();
  while (!done && TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord e;
    if (!TbWaitNextEvent(kTbEveryEvent, &e, pending ? kWaitTicks : kIdleTicks, nullptr)) {
      if (pending) std::printf("%s\n", report);
      pending = false;
      continue;
    }
    int32_t choice = -1;
    const char* kind = "chose";
    if (e.what == kTbMouseDown && TbFindWindow(e.where, nullptr) == kTbInMenuBar) {
      choice = TbMenuSelect(e.where);
    } else if (e.what == kTbMouseDown) {
      choice = TbPopUpMenuSelect(popUp.menu, int16_t(e.where.v + 2), int16_t(e.where.h + 2), 1);
      kind = "popup";
    } else if (e.what == kTbKeyDown && (e.modifiers & kTbCmdKey)) {
      choice = TbMenuKeyWithModifiers(int16_t(e.message & 0xFF), false, false);
      kind = "key";
    } else if (e.what == kTbKeyDown && (e.message & 0xFF) == kEscape) {
      std::snprintf(report, sizeof report, "end");
      done = true;
    }
    if (choice >= 0) std::snprintf(report, sizeof report, "%s %d %d", kind, choice >> 16, choice & 0xFFFF);
    if (choice >= 0 || done) {
      pending = true;
      lastInput = TbTickCount();
    }
    if (done) std::printf("%s\n", report);
  }
  TbClearMenuBar();
  TbDrawMenuBar();
  // Leaving the bar does not dispose a menu: the program that made them does.
  TbDisposeMenu(menus.file);
  TbDisposeMenu(menus.edit);
  TbDisposeMenu(popUp.menu);
  TbDisposeMenu(popUp.more);
  DisplayStopScreen();
  return done ? 0 : 2;
}
