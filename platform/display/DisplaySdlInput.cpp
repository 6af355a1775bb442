// What the SDL2 window receives, fed into the screen's input through the calls the tests inject
// with, so that the porting layer sees the same input either way. Points are global on the virtual
// screen, scaled from the window's size. Keys get the key codes and characters of the Windows
// build's key table, in the Macintosh character set, and the modifiers it gives: Ctrl is the
// command key, Alt the option key. A key down waits for the text that SDL sends after it, so that
// the event carries both the key code and the character typed.
#include <SDL.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>

#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplayState.h"

namespace {

constexpr uint8_t kUnplacedKeyCode = 0x7F;  // a key without a row in the table
constexpr uint8_t kNoMacCharacter = '?';

// Letters A to Z and digits 0 to 9, by their place in the alphabet and in counting.
constexpr uint8_t kLetterCodes[26] = {0x00, 0x0B, 0x08, 0x02, 0x0E, 0x03, 0x05, 0x04, 0x22, 0x26, 0x28, 0x25, 0x2E,
                                      0x2D, 0x1F, 0x23, 0x0C, 0x0F, 0x01, 0x11, 0x20, 0x09, 0x0D, 0x07, 0x10, 0x06};
constexpr uint8_t kDigitCodes[10] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
constexpr uint8_t kPadDigitCodes[10] = {0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C};

struct KeyRow {
  SDL_Scancode scancode;
  uint8_t character;  // what the key gives when it types no text
  uint8_t keyCode;
};

const KeyRow kKeyRows[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x33}, {SDL_SCANCODE_TAB, 0x09, 0x30},       {SDL_SCANCODE_CLEAR, 0x00, 0x47},
    {SDL_SCANCODE_RETURN, 0x0D, 0x24},    {SDL_SCANCODE_PAUSE, 0x00, 0x71},     {SDL_SCANCODE_ESCAPE, 0x1B, 0x35},
    {SDL_SCANCODE_SPACE, 0x20, 0x31},     {SDL_SCANCODE_PAGEUP, 0x0B, 0x74},    {SDL_SCANCODE_PAGEDOWN, 0x0C, 0x79},
    {SDL_SCANCODE_END, 0x04, 0x77},       {SDL_SCANCODE_HOME, 0x01, 0x73},      {SDL_SCANCODE_LEFT, 0x1C, 0x7B},
    {SDL_SCANCODE_UP, 0x1E, 0x7E},        {SDL_SCANCODE_RIGHT, 0x1D, 0x7C},     {SDL_SCANCODE_DOWN, 0x1F, 0x7D},
    {SDL_SCANCODE_PRINTSCREEN, 0x00, 0x69}, {SDL_SCANCODE_INSERT, 0x05, 0x72},  {SDL_SCANCODE_DELETE, 0x7F, 0x75},
    {SDL_SCANCODE_HELP, 0x05, 0x72},      {SDL_SCANCODE_KP_MULTIPLY, 0x2A, 0x43}, {SDL_SCANCODE_KP_PLUS, 0x2B, 0x45},
    {SDL_SCANCODE_KP_ENTER, 0x03, 0x4C},  {SDL_SCANCODE_KP_MINUS, 0x2D, 0x4E},  {SDL_SCANCODE_KP_PERIOD, 0x2E, 0x41},
    {SDL_SCANCODE_KP_DIVIDE, 0x2F, 0x4B}, {SDL_SCANCODE_F1, 0x10, 0x7A},        {SDL_SCANCODE_F2, 0x10, 0x78},
    {SDL_SCANCODE_F3, 0x10, 0x63},        {SDL_SCANCODE_F4, 0x10, 0x76},        {SDL_SCANCODE_F5, 0x10, 0x60},
    {SDL_SCANCODE_F6, 0x10, 0x61},        {SDL_SCANCODE_F7, 0x10, 0x62},        {SDL_SCANCODE_F8, 0x10, 0x64},
    {SDL_SCANCODE_F9, 0x10, 0x65},        {SDL_SCANCODE_F10, 0x10, 0x6D},       {SDL_SCANCODE_F11, 0x10, 0x67},
    {SDL_SCANCODE_F12, 0x10, 0x6F},       {SDL_SCANCODE_F13, 0x10, 0x69},       {SDL_SCANCODE_F14, 0x10, 0x6B},
    {SDL_SCANCODE_F15, 0x10, 0x71},
};

using Key = DisplaySdlKey;
using PendingKey = DisplayPendingKey;

Key KeyOf(const SDL_Keysym& keysym) {
  SDL_Keycode sym = keysym.sym;
  SDL_Scancode code = keysym.scancode;
  if (sym >= SDLK_a && sym <= SDLK_z) return Key{uint8_t('A' + (sym - SDLK_a)), kLetterCodes[sym - SDLK_a]};
  if (sym >= SDLK_0 && sym <= SDLK_9) return Key{uint8_t(sym), kDigitCodes[sym - SDLK_0]};
  // A layout without Latin letters or digits on these keys: their places.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return Key{uint8_t('A' + (code - SDL_SCANCODE_A)), kLetterCodes[code - SDL_SCANCODE_A]};
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) {
    int digit = (code - SDL_SCANCODE_1 + 1) % 10;
    return Key{uint8_t('0' + digit), kDigitCodes[digit]};
  }
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) {
    int digit = (code - SDL_SCANCODE_KP_1 + 1) % 10;
    return Key{uint8_t('0' + digit), kPadDigitCodes[digit]};
  }
  for (const KeyRow& row : kKeyRows)
    if (row.scancode == code) return Key{row.character, row.keyCode};
  return Key{uint8_t(sym > ' ' && sym < 0x7F ? sym : 0), kUnplacedKeyCode};
}

bool IsModifierKey(SDL_Scancode code) {
  return (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_CAPSLOCK ||
         code == SDL_SCANCODE_MODE;
}

// SDL's mode key is AltGr, which is Alt to the Windows build (there with Ctrl).
uint16_t ModifiersOf(uint16_t mod) {
  uint16_t out = 0;
  if (mod & KMOD_SHIFT) out |= kDisplayShiftKey;
  if (mod & KMOD_CAPS) out |= kDisplayAlphaLock;
  if (mod & (KMOD_ALT | KMOD_MODE)) out |= kDisplayOptionKey;
  if (mod & KMOD_CTRL) out |= kDisplayCmdKey;
  return out;
}

// A letter typed without text is small unless Shift or Caps Lock (not both) makes it a capital.
uint8_t CasedCharacter(Key key, uint16_t modifiers) {
  bool capital = ((modifiers & kDisplayShiftKey) != 0) != ((modifiers & kDisplayAlphaLock) != 0);
  return std::isupper(key.character) && !capital ? uint8_t(std::tolower(key.character)) : key.character;
}

uint8_t MacCharacterOf(char32_t c) {
  if (c < 0x80) return uint8_t(c);
  DisplayStartedState& started = CurrentDisplayState().started;
  if (!started.toMacOpened) {
    started.toMacOpened = true;
    started.toMac = iconv_open("MACINTOSH", "UTF-32LE");
  }
  const iconv_t toMac = started.toMac;
  if (toMac == reinterpret_cast<iconv_t>(-1)) return kNoMacCharacter;
  char in[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char(c >> 24)};
  char out[4];
  char* from = in;
  char* to = out;
  size_t inLeft = sizeof in, outLeft = sizeof out;
  iconv(toMac, nullptr, nullptr, nullptr, nullptr);
  if (iconv(toMac, &from, &inLeft, &to, &outLeft) == size_t(-1) || to - out != 1) return kNoMacCharacter;
  return uint8_t(out[0]);
}

// The next code point of UTF-8 text, or 0 at its end.
char32_t NextCodePoint(const char** text) {
  const auto* s = reinterpret_cast<const uint8_t*>(*text);
  if (!*s) return 0;
  int extra = *s >= 0xF0 ? 3 : *s >= 0xE0 ? 2 : *s >= 0xC0 ? 1 : 0;
  char32_t c = extra ? (*s & (0x3F >> extra)) : *s;
  int taken = 1;
  for (; taken <= extra && (s[taken] & 0xC0) == 0x80; ++taken) c = (c << 6) | (s[taken] & 0x3F);
  *text += taken;
  return c;
}

DisplaySdlInputState& Keys() { return CurrentDisplayState().sdlInput; }

bool IsAltKey(SDL_Scancode code) { return code == SDL_SCANCODE_LALT || code == SDL_SCANCODE_RALT; }

void InjectKey(int16_t what, uint8_t character, uint8_t keyCode, uint16_t modifiers) {
  if (what == kDisplayAutoKey) DisplayInjectAutoKey(character, keyCode, modifiers);
  else if (what == kDisplayKeyUp) DisplayInjectKeyUp(character, keyCode, modifiers);
  else DisplayInjectKeyDown(character, keyCode, modifiers);
}

bool FlushPending() {
  if (!Keys().pending.waiting) return false;
  Keys().pending.waiting = false;
  if (Keys().pending.typed) return false;
  InjectKey(Keys().pending.what, Keys().pending.key.character, Keys().pending.key.keyCode, Keys().pending.modifiers);
  return true;
}

// A character of 128 or above sets the option key, as the Windows build's translation does.
void InjectTypedCharacter(int16_t what, char32_t c, uint8_t keyCode, uint16_t modifiers) {
  uint8_t character = MacCharacterOf(c);
  InjectKey(what, character, keyCode, character >= 0x80 ? uint16_t(modifiers | kDisplayOptionKey) : modifiers);
}

bool TakeKeyDown(const SDL_KeyboardEvent& event) {
  bool input = FlushPending();
  Keys().modifiers = ModifiersOf(event.keysym.mod);
  DisplaySetModifiers(Keys().modifiers);
  if (!event.repeat) Keys().altAlone = IsAltKey(event.keysym.scancode) && Keys().modifiers == kDisplayOptionKey;
  if (IsModifierKey(event.keysym.scancode)) return input;
  Key key = KeyOf(event.keysym);
  int16_t what = event.repeat ? kDisplayAutoKey : kDisplayKeyDown;
  bool command = (Keys().modifiers & kDisplayCmdKey) && !(Keys().modifiers & kDisplayOptionKey);
  if (command || event.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
    // With the command key a key gives its own character (a letter its capital), not its text;
    // the Enter of the keypad always gives its own.
    InjectKey(what, key.character, key.keyCode, Keys().modifiers);
    Keys().pending = PendingKey{true, true, what, key, Keys().modifiers};
    return true;
  }
  // With Ctrl and Alt both held the key keeps its own character, as a command key does, unless
  // AltGr text comes after it.
  if (!(Keys().modifiers & kDisplayCmdKey)) key.character = CasedCharacter(key, Keys().modifiers);
  Keys().pending = PendingKey{true, false, what, key, Keys().modifiers};
  return input;
}

// Ctrl and Alt with a key whose text is its own letter or digit is a command chord (Ctrl+Alt+L),
// not AltGr text: X11 layouts that give nothing else there send the letter itself.
bool IsOwnCharacterChord(const PendingKey& pending, const char* text) {
  const uint16_t chord = kDisplayCmdKey | kDisplayOptionKey;
  if ((pending.modifiers & chord) != chord || !std::isalnum(pending.key.character)) return false;
  const char32_t c = NextCodePoint(&text);
  return c < 0x80 && NextCodePoint(&text) == 0 && std::toupper(int(c)) == pending.key.character;
}

// Text that no key down waits for (an input method's) comes in as keys without a place.
bool TakeText(const char* text) {
  bool input = false;
  uint8_t keyCode = kUnplacedKeyCode;
  int16_t what = kDisplayKeyDown;
  if (Keys().pending.waiting && !Keys().pending.typed && IsOwnCharacterChord(Keys().pending, text)) {
    InjectKey(Keys().pending.what, Keys().pending.key.character, Keys().pending.key.keyCode, Keys().pending.modifiers);
    Keys().pending = PendingKey{};
    return true;
  }
  if (Keys().pending.waiting) {
    bool typed = Keys().pending.typed;
    keyCode = Keys().pending.key.keyCode;
    what = Keys().pending.what;
    Keys().pending = PendingKey{};
    if (typed) return false;
  }
  // Text typed with Ctrl and Alt held (AltGr) comes without the command key.
  const uint16_t held = Keys().modifiers;
  uint16_t modifiers = (held & kDisplayOptionKey) ? uint16_t(held & ~kDisplayCmdKey) : held;
  for (char32_t c = NextCodePoint(&text); c; c = NextCodePoint(&text)) {
    InjectTypedCharacter(what, c, keyCode, modifiers);
    keyCode = kUnplacedKeyCode;
    input = true;
  }
  return input;
}

// Alt pressed and released with nothing between asks for the menu bar, as F10 does: the system key
// of the Windows build.
bool TakeKeyUp(const SDL_KeyboardEvent& event) {
  Keys().modifiers = ModifiersOf(event.keysym.mod);
  DisplaySetModifiers(Keys().modifiers);
  if (IsAltKey(event.keysym.scancode) && Keys().altAlone) {
    Keys().altAlone = false;
    SDL_Keysym f10{};
    f10.scancode = SDL_SCANCODE_F10;
    const Key menuKey = KeyOf(f10);
    DisplayInjectKeyDown(menuKey.character, menuKey.keyCode, Keys().modifiers);
    DisplayInjectKeyUp(menuKey.character, menuKey.keyCode, Keys().modifiers);
    return true;
  }
  if (IsModifierKey(event.keysym.scancode)) return false;
  Key key = KeyOf(event.keysym);
  DisplayInjectKeyUp(CasedCharacter(key, Keys().modifiers), key.keyCode, Keys().modifiers);
  return true;
}

}  // namespace

DisplayPoint DisplaySdlScreenPoint(SDL_Window* window, int x, int y) {
  DisplayRect screen = DisplayGetScreenBounds();
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width <= 0 || height <= 0) return DisplayPoint{screen.top, screen.left};
  int h = screen.left + int(int64_t(x) * (screen.right - screen.left) / width);
  int v = screen.top + int(int64_t(y) * (screen.bottom - screen.top) / height);
  return DisplayPoint{int16_t(std::clamp(v, int(screen.top), screen.bottom - 1)),
                      int16_t(std::clamp(h, int(screen.left), screen.right - 1))};
}

namespace {

DisplayPoint ScreenPoint(SDL_Window* window, int x, int y) { return DisplaySdlScreenPoint(window, x, y); }

// The left button makes clicks, and the right one the contextual click the code tests for: a click with
// the Control key, which no key of this keyboard gives (Ctrl is the command key). The others are left out.
bool TakeButton(SDL_Window* window, const SDL_MouseButtonEvent& event) {
  Keys().altAlone = false;
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return false;
  const uint16_t modifiers =
      event.button == SDL_BUTTON_RIGHT ? uint16_t(Keys().modifiers | kDisplayControlKey) : Keys().modifiers;
  DisplayPoint where = ScreenPoint(window, event.x, event.y);
  const uint8_t button = event.button == SDL_BUTTON_RIGHT ? 2 : 1;
  uint8_t& held = CurrentDisplayState().input.buttonsHeld;
  held = event.type == SDL_MOUSEBUTTONDOWN ? uint8_t(held | button) : uint8_t(held & ~button);
  if (event.type == SDL_MOUSEBUTTONDOWN) DisplayInjectMouseDown(where, modifiers);
  else DisplayInjectMouseUp(where, modifiers);
  return true;
}

// The Windows build knew one wheel; a sideways wheel goes in as that wheel with Shift, which
// scrolls sideways there, a turn to the right scrolling right.
bool TakeWheel(const SDL_MouseWheelEvent& event) {
  Keys().altAlone = false;
  int sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  DisplayPoint where = DisplayGetMouse();
  if (event.y) DisplayInjectWheel(where, int16_t(sign * event.y), Keys().modifiers);
  if (event.x) DisplayInjectWheel(where, int16_t(-sign * event.x), uint16_t(Keys().modifiers | kDisplayShiftKey));
  return event.x || event.y;
}

// The point the drag's messages gave, else the global point under the mouse when it is over the
// window, else the last one seen.
DisplayPoint DropPoint(SDL_Window* window) {
  if (!window) return DisplayGetMouse();
  if (DisplayPoint placed{}; DisplaySdlDragPoint(window, &placed)) return placed;
  int x = 0, y = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(window, &wx, &wy);
  return ScreenPoint(window, x - wx, y - wy);
}

}  // namespace

void DisplaySdlResetInput() {
  Keys().pending = PendingKey{};
  Keys().altAlone = false;
  Keys().modifiers = ModifiersOf(uint16_t(SDL_GetModState()));
  DisplaySetModifiers(Keys().modifiers);
}

bool DisplaySdlTakeInput(SDL_Window* window, const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT: return TakeText(event.text.text);
    case SDL_TEXTEDITING: return false;  // an input method composing: its text comes later
    // Not input in itself, and never between a key and its text: the key still waits.
    case SDL_SYSWMEVENT: return DisplaySdlTakeDragMessage(window, event);
    case SDL_KEYDOWN: return TakeKeyDown(event.key);
    default: break;
  }
  bool input = FlushPending();
  switch (event.type) {
    case SDL_KEYUP: return TakeKeyUp(event.key) || input;
    case SDL_MOUSEMOTION: DisplayMoveMouse(ScreenPoint(window, event.motion.x, event.motion.y)); return input;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TakeButton(window, event.button) || input;
    case SDL_MOUSEWHEEL: return TakeWheel(event.wheel) || input;
    case SDL_QUIT: DisplayInjectQuitRequest(); return true;
    case SDL_DROPCOMPLETE: DisplaySdlEndOfDrop(); return input;
    case SDL_DROPTEXT:
    case SDL_DROPFILE: {
      // SDL2 tells no place: the drop lands where the drag's messages put it, or where the mouse is.
      if (event.type == SDL_DROPTEXT && DisplaySdlPassesDropBy()) {
        SDL_free(event.drop.file);
        return input;
      }
      if (event.drop.file) {
        DisplayInjectDrop(DropPoint(window), event.type == SDL_DROPFILE ? kDisplayDropFile : kDisplayDropText,
                          event.drop.file);
        SDL_free(event.drop.file);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) return input;
      DisplayInjectQuitRequest();
      return true;
    default: return input;
  }
}

bool DisplaySdlEndOfEvents() { return FlushPending(); }
