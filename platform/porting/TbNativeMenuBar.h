// TbNativeMenuBar: a window's native menu bar, shown across the menu-bar band at the top of the
// main screen: its titles are the items of a bar menu (TbCreateBarMenu), each opening its submenu.
// A press on a title, or F10, starts the bar's own loop before the program sees the event: the
// mouse moves between the titles and their drop-downs, Left and Right step from title to title,
// Down or Return opens one, Escape leaves. The window hears the loop through its menu messages,
// and the item chosen as a command message after the loop has closed.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbNativeMenus.h"

// The menu messages a window with a bar receives, numbered as the native ones.
enum : uint16_t {
  kTbMsgDrawItem = 0x002B,     // lParam: TbDrawItemMessage
  kTbMsgMeasureItem = 0x002C,  // lParam: TbMeasureItemMessage
  kTbMsgCommand = 0x0111,      // wParam: the identifier chosen
  kTbMsgInitMenu = 0x0116,     // wParam: the bar
  kTbMsgEnterIdle = 0x0121,
  kTbMsgEnterMenuLoop = 0x0211,
  kTbMsgExitMenuLoop = 0x0212,
};

struct TbMeasureItemMessage {
  void* data;
  int16_t width;
  int16_t height;
};

struct TbDrawItemMessage {
  void* data;
  TbPort* port;
  TbRect rect;
  bool selected;
};

using TbMenuMessageProc = intptr_t (*)(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam);

// What a window does with its menu messages when nobody replaced it: answers 0.
intptr_t TbDefaultMenuMessageProc(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam);
TbMenuMessageProc TbGetMenuMessageProc(HWND window);
// Answers the procedure replaced.
TbMenuMessageProc TbSetMenuMessageProc(HWND window, TbMenuMessageProc proc);
intptr_t TbSendMenuMessage(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam);

// Gives the window its bar (a bar menu; null takes it away) and shows it; false for a menu that is
// not a bar. The last window given a bar is the one whose bar the band shows.
bool TbSetMenu(HWND window, TbNativeMenu bar);
TbNativeMenu TbGetMenu(HWND window);
// Draws the bar again after its titles changed.
void TbDrawNativeMenuBar(HWND window);
// The band spans the main screen again after the screen's size changed.
void TbFollowScreenInMenuBar();
// The window the band shows the bar in; null without a bar.
HWND TbMenuBarWindow();
// The title under a global point (from 1), 0 over the band between titles, -1 off the band.
int16_t TbMenuBarTitleAt(TbPoint where);
// A title's rectangle in global coordinates; false for none.
bool TbGetMenuBarTitleRect(int16_t title, TbRect* rect);
// The title drawn highlighted (from 1), 0 for none.
int16_t TbHilitedMenuBarTitle();
// Runs the bar's loop, from a press at a global point or, when title is given, from the keyboard
// with that title highlighted.
void TbTrackMenuBar(HWND window, TbPoint where, int16_t keyboardTitle);
// Runs the bar's loop from a press at a global point and answers the identifier chosen, -1 for
// none, without telling the window: the classic bar's own loop.
int32_t TbTrackMenuBarChoice(HWND window, TbPoint where);
// Runs the loop of the bar the band shows from a press at a global point and lets it go: the
// item chosen is dropped (a loop that serves other windows than the bar's owner).
void TbTrackMenuBarWithoutChoice(TbPoint where);
