// InputWrappers: the cursor, the mouse, the modifier keys and the menu bar as the older code asks
// for them, and the heights of the classic menu bar and of a window's title bar.
#pragma once

#include <cstdint>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

constexpr int16_t kClassicMenuBarHeight = 20;
constexpr uint16_t kControlKeyModifier = 0x1000;

// The title bar's height, measured at start-up (MeasureTitleBarHeight).
extern int16_t& TitleBarHeight;

// The cursor record (the arrow when null) becomes the cursor, unless a window is given and the
// mouse lies over another window that is highlighted (an active window of another owner).
void SetCursorImage(const TbCursor* cursor, TbWindowPtr window);
bool IsCursorLocked();  // callers change the cursor only when it answers false
bool IsMouseButtonPressed();  // the left or the right button
bool IsMouseButtonPressedAlt();
// The button state; then the window, when given, becomes the current port and, when a point is
// given, receives the mouse's place in it.
bool GetMouseAndButton(TbWindowPtr window, TbPoint* point);
bool GetMouseAndButtonInPort(TbWindowPtr window, TbPoint* point);
bool IsControlKeyDownNow();
bool IsCapsLockOnNow();
bool IsControlClickEvent(const TbEventRecord* event);  // a mouse-down with the control key
// A menu choice the toolbar posted ((menu << 16) | item after the message 'Tool', at -1, -1); 0 for any
// other event.
int32_t MenuChoiceFromEvent(const TbEventRecord* event);
// For a mouse-down in the menu bar, or a toolbar's choice: true with the chosen menu and item;
// otherwise false and 0.
bool MenuBarClick(const TbEventRecord* event, int32_t* menuResult);
// A press in the band runs the classic bar's loop and gives its choice to the shell for the running
// process; true when the press was in the band. A key with the command key that an item of the bar
// takes is given the same way; true when the shell took it.
bool TakeMenuBarPress(const TbEventRecord* event);
bool TakeMenuKey(const TbEventRecord* event);
int16_t GetClassicMenuBarHeight();
int16_t GetTitleBarHeight();
// The distance from the top of a window's structure to the top of its content.
void MeasureTitleBarHeight();
