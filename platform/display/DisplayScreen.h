// DisplayScreen: the virtual screen on which every top-level window of the program lies, and
// its input. The screen lives in memory; tests inject mouse and key input, the SDL2 screen
// (DisplayNative.h) injects what its native window receives, and the porting layer takes that
// input as events. The state of the mouse, its button and the keys changes when input is
// injected, as a device's would.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/DisplayGeometry.h"

// The kinds of input and the modifier bits, with the values of the classic event record, which the
// porting layer passes on as they are.
enum : int16_t {
  kDisplayMouseDown = 1,
  kDisplayMouseUp = 2,
  kDisplayKeyDown = 3,
  kDisplayKeyUp = 4,
  kDisplayAutoKey = 5,
  kDisplayWheel = 39,  // message: the wheel's signed line count, up (away from the user) positive
  // Not an event kind: the user asked the program to quit (the native window was closed). The
  // porting layer turns it into the program's quit event.
  kDisplayQuitRequest = 0x7FFF,
  // Not an event kind either: text or files were dropped at `where`; message: the drop's number,
  // whose data DisplayTakeDrop gives.
  kDisplayDrop = 0x7FFE,
  // Not an event kind: the screen took a new size (its native window was resized); message: the
  // new width in the low half and height in the high half, `where`: the old size (v height, h width).
  kDisplayScreenResize = 0x7FFD,
};

// What a drop carries: a text, or the path of one dropped file (several files are several drops).
enum : uint8_t { kDisplayDropText = 1, kDisplayDropFile = 2 };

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
// The screen of one monitor takes the size of the window that shows it, and the change joins the
// input for the porting layer, which lays the program's windows out again; a screen of several
// monitors or of that size already stays as it is.
void DisplayResizeScreen(int16_t width, int16_t height);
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
void DisplayInjectWheel(DisplayPoint where, int16_t lines, uint16_t modifiers = 0);
void DisplayInjectQuitRequest();
// A drop of UTF-8 text or a file's path at a global point. Drops not taken are kept up to a few, the
// oldest forgotten first; a text is kept up to 1 MB.
void DisplayInjectDrop(DisplayPoint where, uint8_t kind, const char* utf8);
// A text drop that also carries its rich text (RTF bytes).
void DisplayInjectRichDrop(DisplayPoint where, const std::string& utf8, const std::string& rtf);
// The drop's kind and text, handed over once; false for a number not kept.
bool DisplayTakeDrop(uint32_t number, uint8_t* kind, std::string* utf8, std::string* rtf = nullptr);
void DisplayMoveMouse(DisplayPoint where);
void DisplaySetModifiers(uint16_t modifiers);  // keys held without an event (Shift kept down)

bool DisplayTakeInput(DisplayInput* input);
int DisplayPendingInputCount();
void DisplayClearInput();  // the queue and the device state, as at start-up

DisplayPoint DisplayGetMouse();
bool DisplayIsButtonDown();
// The buttons held down: 1 the primary, 2 the secondary, 3 both, as the desktop names them (its
// own swapping of the buttons applied). A press given in without a device is the primary's.
uint8_t DisplayGetButtons();
uint16_t DisplayGetModifiers();
// The classic 128-bit key map: a key code's bit, and the modifier keys at their own codes
// (Command 0x37, Shift 0x38, Caps Lock 0x39, Option 0x3A, Control 0x3B).
void DisplayGetKeyMap(uint8_t keys[16]);

void DisplayBeep(int16_t duration);
int DisplayBeepCount();
// A cursor in the classic form: 16 rows of 16 pixels, the leftmost pixel in the high bit; where the
// mask is set the data gives black (1) or white (0), where it is not, transparent (0) or inverted
// (1). The porting layer's cursor has this layout.
struct DisplayCursorImage {
  uint16_t data[16];
  uint16_t mask[16];
  DisplayPoint hotSpot;
};

// The cursor is null or a DisplayCursorImage's layout, kept by the caller; the screen answers the
// same pointer back, and the SDL2 screen shows the image over its window.
void DisplaySetCursor(const void* cursor);
const void* DisplayGetCursor();
