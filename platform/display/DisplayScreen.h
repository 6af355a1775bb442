// DisplayScreen: the virtual screen on which every top-level window of the program lies, and
// its input. This is the headless form: the screen lives in memory, tests inject mouse and key
// input, and the porting layer takes that input as events. The state of the mouse, its button
// and the keys changes when input is injected, as a device's would.
#pragma once

#include <cstdint>

#include "platform/display/DisplayGeometry.h"

// The kinds of input and the modifier bits, with the values of the classic event record, which the
// porting layer passes on as they are.
enum : int16_t {
  kDisplayMouseDown = 1,
  kDisplayMouseUp = 2,
  kDisplayKeyDown = 3,
  kDisplayKeyUp = 4,
  kDisplayAutoKey = 5,
};

enum : uint16_t {
  kDisplayButtonUp = 0x0080,  // set while the button is up
  kDisplayCmdKey = 0x0100,
  kDisplayShiftKey = 0x0200,
  kDisplayAlphaLock = 0x0400,
  kDisplayOptionKey = 0x0800,
  kDisplayControlKey = 0x1000,
};

struct DisplayInput {
  int16_t what;        // one of the kinds above
  uint32_t message;    // keys: character in the low byte, key code in the next
  DisplayPoint where;  // global
  uint16_t modifiers;
};

// The virtual screen: the rectangle that holds all its screens (one screen of 1024 x 768 at first).
DisplayRect DisplayGetScreenBounds();
void DisplaySetScreenSize(int16_t width, int16_t height);  // one screen of that size at (0, 0)
// The screens (monitors) that make up the virtual screen, in global coordinates, the main screen
// first; a layout of none is refused. Index from 0; an empty rectangle outside.
void DisplaySetScreens(const DisplayRect* screens, int count);
int DisplayScreenCount();
DisplayRect DisplayGetScreen(int index);
int16_t DisplayMenuBarHeight();  // the band at the top of the screen that belongs to the menu bar

void DisplayInjectMouseDown(DisplayPoint where, uint16_t modifiers = 0);
void DisplayInjectMouseUp(DisplayPoint where, uint16_t modifiers = 0);
void DisplayInjectKeyDown(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0);
void DisplayInjectKeyUp(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0);
void DisplayInjectAutoKey(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0);
void DisplayMoveMouse(DisplayPoint where);
void DisplaySetModifiers(uint16_t modifiers);  // keys held without an event (Shift kept down)

bool DisplayTakeInput(DisplayInput* input);
int DisplayPendingInputCount();
void DisplayClearInput();  // the queue and the device state, as at start-up

DisplayPoint DisplayGetMouse();
bool DisplayIsButtonDown();
uint16_t DisplayGetModifiers();
// The classic 128-bit key map: a key code's bit, and the modifier keys at their own codes
// (Command 0x37, Shift 0x38, Caps Lock 0x39, Option 0x3A, Control 0x3B).
void DisplayGetKeyMap(uint8_t keys[16]);

void DisplayBeep(int16_t duration);
int DisplayBeepCount();
void DisplaySetCursor(const void* cursor);
const void* DisplayGetCursor();
