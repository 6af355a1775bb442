// DisplayScreen: the virtual screen on which every top-level window of the program lies, and
// its input. This is the headless form: the screen lives in memory, tests inject mouse and key
// input, and the porting layer takes that input as events. The state of the mouse, its button
// and the keys changes when input is injected, as a device's would.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct DisplayInput {
  int16_t what;        // mouse down or up, key down or up, auto-key (the event kinds)
  uint32_t message;    // keys: character in the low byte, key code in the next
  TbPoint where;       // global
  uint16_t modifiers;
};

// The virtual screen: the rectangle that holds all its screens (one screen of 1024 x 768 at first).
TbRect DisplayGetScreenBounds();
void DisplaySetScreenSize(int16_t width, int16_t height);  // one screen of that size at (0, 0)
// The screens (monitors) that make up the virtual screen, in global coordinates, the main screen
// first; a layout of none is refused. Index from 0; an empty rectangle outside.
void DisplaySetScreens(const TbRect* screens, int count);
int DisplayScreenCount();
TbRect DisplayGetScreen(int index);
int16_t DisplayMenuBarHeight();  // the band at the top of the screen that belongs to the menu bar

void DisplayInjectMouseDown(TbPoint where, uint16_t modifiers = 0);
void DisplayInjectMouseUp(TbPoint where, uint16_t modifiers = 0);
void DisplayInjectKeyDown(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0);
void DisplayInjectKeyUp(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0);
void DisplayInjectAutoKey(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0);
void DisplayMoveMouse(TbPoint where);
void DisplaySetModifiers(uint16_t modifiers);  // keys held without an event (Shift kept down)

bool DisplayTakeInput(DisplayInput* input);
int DisplayPendingInputCount();
void DisplayClearInput();  // the queue and the device state, as at start-up

TbPoint DisplayGetMouse();
bool DisplayIsButtonDown();
uint16_t DisplayGetModifiers();
// The classic 128-bit key map: a key code's bit, and the modifier keys at their own codes
// (Command 0x37, Shift 0x38, Caps Lock 0x39, Option 0x3A, Control 0x3B).
void DisplayGetKeyMap(uint8_t keys[16]);

void DisplayBeep(int16_t duration);
int DisplayBeepCount();
void DisplaySetCursor(const void* cursor);
const void* DisplayGetCursor();
