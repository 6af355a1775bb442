// DisplayState: the virtual screen's mutable state in one record, reached through CurrentDisplayState().
// The record is made on first use, because the windows of other files' static initialisers may already
// reach the screen. ResetDisplayState puts the input, the screens and the clipboard back as a started
// program finds them; it keeps the screen chosen at start and what the windows' owners hold (the windows,
// their buffers, the focus among them), which the folders above dispose of through their own resets.
#pragma once

#include <cairo.h>
#include <iconv.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/display/DisplayClipboard.h"
#include "platform/display/DisplayGeometry.h"
#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"

struct SdlScreen;
struct DisplayXClipboard;

// What the start chose and opened once; a reset keeps it.
struct DisplayStartedState {
  DisplayKind kind = DisplayKind::kHeadless;
  bool connectionLost = false;        // the X server went: the screen turned headless for good
  std::string title;                  // the native window's
  SdlScreen* sdl = nullptr;           // the SDL2 screen, when it is the one
  DisplayXClipboard* xClipboard = nullptr;  // the pictures' clipboard on the desktop, opened at first use
  uint32_t audioDevice = 0;           // SDL2's, opened at the first sound
  bool audioStarted = false;
  iconv_t toMac = iconv_t(-1);        // typed text to the Macintosh set, opened at the first character
  bool toMacOpened = false;
};

// A drag of another program over the SDL2 screen, as its messages told it.
struct DisplayXdndDrag {
  unsigned long source = 0;            // the other program's window
  std::vector<unsigned long> offered;  // the types it offers (atoms)
  bool placed = false;                 // a position came: rootX, rootY are its point on the desktop
  int rootX = 0, rootY = 0;
  bool passing = false;                // what SDL hands over of the drop taken here is passed by
  uint32_t passingUntil = 0;           // until SDL's end of the drop, or this tick (milliseconds)
};

struct DisplayKeptDrop {
  uint32_t number;
  uint8_t kind;
  std::string text;
  std::string richText;  // the same text as rich text (RTF), when the other program offered it
};

// The screens, the input waiting and the device state it leaves.
struct DisplayInputState {
  std::vector<DisplayRect> screens{DisplayRect{0, 0, 768, 1024}};
  std::deque<DisplayInput> input;
  DisplayPoint mouse{0, 0};
  bool buttonDown = false;
  uint8_t buttonsHeld = 0;  // the desktop's buttons held: 1 the primary, 2 the secondary
  uint16_t modifiers = 0;
  uint8_t keysDown[16] = {};
  int beeps = 0;
  const void* cursor = nullptr;
  std::deque<DisplayKeptDrop> drops;  // the last ones dropped, until taken
  uint32_t nextDrop = 1;              // counts on across a reset, so that a stale number takes nothing
  DisplayXdndDrag drag;               // another program's drag over the SDL2 screen
};

struct DisplayBuffer {
  HWND window;
  cairo_surface_t* surface;
};

// The windows, front last, their buffers and the focus; their owners dispose of them. The buffers of
// windows still open when the program ends go with the state.
struct DisplayWindowState {
  DisplayWindowState() = default;
  ~DisplayWindowState();
  DisplayWindowState(const DisplayWindowState&) = delete;
  DisplayWindowState& operator=(const DisplayWindowState&) = delete;
  std::vector<HWND> windows;
  HWND focus = nullptr;
  std::vector<DisplayBuffer> buffers;
  HWND menuBarWindow = nullptr;
  uint32_t screenChanges = 0;         // only counts on: the SDL2 screen compares it
};

struct DisplayClipboardState {
  std::string headlessText;
  std::vector<DisplayClipboardItem> headlessItems;  // its other types
  uint32_t changes = 0;               // only counts on, as the desktop's does
};

struct DisplaySdlKey {
  uint8_t character;                  // the key's own character: the capital of a letter, the digit, the table's
  uint8_t keyCode;
};

// A key down that waits for its text; kept from its key event to the next event.
struct DisplayPendingKey {
  bool waiting = false;
  bool typed = false;                 // it went in already: text that SDL sends after it is not typed again
  int16_t what = 0;
  DisplaySdlKey key{};
  uint16_t modifiers = 0;
};

// What the SDL2 window's key events leave for the next ones.
struct DisplaySdlInputState {
  DisplayPendingKey pending;
  uint16_t modifiers = 0;             // as the last key event left them; mouse events take them
  bool altAlone = false;              // Alt is held and nothing else was pressed since
};

// The splash (DisplaySplash.h): its window's pixels and outline, its place, and its native window on
// the SDL2 screen.
struct DisplaySplashState {
  bool shown = false;
  DisplayRect bounds{0, 0, 0, 0};
  std::vector<uint32_t> pixels;       // kDisplaySplashSize squared
  std::vector<uint8_t> inside;        // empty: the whole square
  void* native = nullptr;             // the SDL_Window
};

struct DisplayState {
  DisplayStartedState started;
  DisplayInputState input;
  DisplayWindowState windows;
  DisplayClipboardState clipboard;
  DisplaySdlInputState sdlInput;
  DisplaySplashState splash;
};

DisplayState& CurrentDisplayState();

void ResetDisplayState();
