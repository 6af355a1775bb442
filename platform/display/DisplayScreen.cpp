/*
 * Holds the layout of the virtual monitors and a queue of input, with the state of mouse, buttons
 * and keys beside it. Injecting changes that state at once and, for events, appends a record that
 * DisplayTakeInput later removes in order; the getters therefore tell the state as last injected,
 * which may be ahead of the event being handled. Dropped text is too large for a record, so it
 * waits in a separate list under a number that the record carries. All of it lies in the shared
 * input state.
 */
#include "platform/display/DisplayScreen.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplayState.h"

namespace {

DisplayInputState& S() { return CurrentDisplayState().input; }

// One bit per key code, eight codes to a byte: code 0x37 is bit 7 of byte 6. The mask to 7 bits
// keeps the index within the map's 16 bytes.
void SetKey(uint8_t code, bool down) {
  code &= 0x7F;
  uint8_t bit = uint8_t(1u << (code & 7));
  if (down) S().keysDown[code >> 3] |= bit; else S().keysDown[code >> 3] &= uint8_t(~bit);
}

// The device state keeps only the high byte, the modifier keys; the queued record carries the
// caller's value whole.
void Inject(int16_t what, uint32_t message, DisplayPoint where, uint16_t modifiers) {
  S().modifiers = modifiers & 0xFF00;
  S().input.push_back(DisplayInput{what, message, where, modifiers});
}

uint32_t KeyMessage(uint8_t character, uint8_t keyCode) { return uint32_t(character) | (uint32_t(keyCode) << 8); }

}  // namespace

DisplayRect DisplayGetScreenBounds() {
  // Needs at least one screen; DisplaySetScreens refuses an empty layout for this reason among
  // others.
  DisplayRect bounds = S().screens.front();
  for (const DisplayRect& r : S().screens) {
    bounds.top = std::min(bounds.top, r.top);
    bounds.left = std::min(bounds.left, r.left);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
    bounds.right = std::max(bounds.right, r.right);
  }
  return bounds;
}

void DisplaySetScreenSize(int16_t width, int16_t height) { S().screens = {DisplayRect{0, 0, height, width}}; }

void DisplayResizeScreen(int16_t width, int16_t height) {
  if (S().screens.size() != 1 || width <= 0 || height <= 0) return;
  const DisplayRect old = S().screens.front();
  // A repeated report of the same size queues nothing, so the windows are not laid out again for
  // it.
  if (old.right - old.left == width && old.bottom - old.top == height) return;
  // The top-left corner stays where it was; only the far edges move.
  S().screens = {DisplayRect{old.top, old.left, int16_t(old.top + height), int16_t(old.left + width)}};
  // For 1280 x 800 this is 0x03200500: the height 0x320 above the width 0x500.
  const uint32_t size = uint32_t(uint16_t(width)) | (uint32_t(uint16_t(height)) << 16);
  S().input.push_back(DisplayInput{kDisplayScreenResize, size, DisplayPoint{int16_t(old.bottom - old.top),
                                                                            int16_t(old.right - old.left)},
                                   S().modifiers});
  DisplayNoteScreenChange();
}

void DisplaySetScreens(const DisplayRect* screens, int count) {
  if (!screens || count <= 0) return;
  S().screens.assign(screens, screens + count);
}

int DisplayScreenCount() { return int(S().screens.size()); }

DisplayRect DisplayGetScreen(int index) {
  if (index < 0 || index >= DisplayScreenCount()) return DisplayRect{0, 0, 0, 0};
  return S().screens[size_t(index)];
}

int16_t DisplayMenuBarHeight() { return 20; }

void DisplayInjectMouseDown(DisplayPoint where, uint16_t modifiers) {
  S().mouse = where;
  S().buttonDown = true;
  Inject(kDisplayMouseDown, 0, where, modifiers);
}

void DisplayInjectMouseUp(DisplayPoint where, uint16_t modifiers) {
  S().mouse = where;
  S().buttonDown = false;
  Inject(kDisplayMouseUp, 0, where, modifiers);
}

void DisplayInjectKeyDown(uint8_t character, uint8_t keyCode, uint16_t modifiers) {
  // The key map changes before the record is queued. The event's place is the last known mouse
  // position, as a key has none of its own.
  SetKey(keyCode, true);
  Inject(kDisplayKeyDown, KeyMessage(character, keyCode), S().mouse, modifiers);
}

void DisplayInjectKeyUp(uint8_t character, uint8_t keyCode, uint16_t modifiers) {
  SetKey(keyCode, false);
  Inject(kDisplayKeyUp, KeyMessage(character, keyCode), S().mouse, modifiers);
}

// A repeat leaves the key map alone, since the key's state does not change.
void DisplayInjectAutoKey(uint8_t character, uint8_t keyCode, uint16_t modifiers) {
  Inject(kDisplayAutoKey, KeyMessage(character, keyCode), S().mouse, modifiers);
}

void DisplayInjectWheel(DisplayPoint where, int16_t lines, uint16_t modifiers) {
  S().mouse = where;
  // Widened with its sign: -1 line travels as 0xFFFFFFFF, and the taker must read it back as
  // signed.
  Inject(kDisplayWheel, uint32_t(int32_t(lines)), where, modifiers);
}

void DisplayInjectQuitRequest() { S().input.push_back(DisplayInput{kDisplayQuitRequest, 0, S().mouse, S().modifiers}); }

namespace {
constexpr size_t kKeptDrops = 16;
constexpr size_t kDropTextLimit = 1 << 20;
std::deque<DisplayKeptDrop>& Drops() { return S().drops; }
}  // namespace

namespace {
void KeepDrop(DisplayPoint where, uint8_t kind, std::string text, std::string rich) {
  // The record of a forgotten drop stays in the queue, so whoever takes it must expect
  // DisplayTakeDrop to answer false.
  if (Drops().size() >= kKeptDrops) Drops().pop_front();
  const uint32_t number = S().nextDrop++;
  Drops().push_back(DisplayKeptDrop{number, kind, std::move(text), std::move(rich)});
  S().mouse = where;
  S().input.push_back(DisplayInput{kDisplayDrop, number, where, S().modifiers});
}
}  // namespace

void DisplayInjectDrop(DisplayPoint where, uint8_t kind, const char* utf8) {
  if (!utf8 || (kind != kDisplayDropText && kind != kDisplayDropFile)) return;
  KeepDrop(where, kind, std::string(utf8, strnlen(utf8, kDropTextLimit)), std::string());
}

// A rich text beyond the limit goes as its plain text alone: cut, it would not read.
void DisplayInjectRichDrop(DisplayPoint where, const std::string& utf8, const std::string& rtf) {
  KeepDrop(where, kDisplayDropText, utf8.substr(0, kDropTextLimit), rtf.size() <= kDropTextLimit ? rtf : std::string());
}

// The strings are moved out and the entry erased, so a second call with the same number answers
// false. On false the outputs are left untouched; rtf may be null when the rich text is not
// wanted.
bool DisplayTakeDrop(uint32_t number, uint8_t* kind, std::string* utf8, std::string* rtf) {
  for (auto it = Drops().begin(); it != Drops().end(); ++it) {
    if (it->number != number) continue;
    *kind = it->kind;
    *utf8 = std::move(it->text);
    if (rtf) *rtf = std::move(it->richText);
    Drops().erase(it);
    return true;
  }
  return false;
}

void DisplayMoveMouse(DisplayPoint where) { S().mouse = where; }

void DisplaySetModifiers(uint16_t modifiers) { S().modifiers = modifiers & 0xFF00; }

bool DisplayTakeInput(DisplayInput* input) {
  if (S().input.empty()) return false;
  *input = S().input.front();
  S().input.pop_front();
  return true;
}

int DisplayPendingInputCount() { return int(S().input.size()); }

// The drops go with the queue that names them. The drop numbering runs on, so a number from before
// the clear does not match a drop that comes after it.
void DisplayClearInput() {
  S().input.clear();
  Drops().clear();
  S().buttonDown = false;
  S().buttonsHeld = 0;
  S().modifiers = 0;
  std::memset(S().keysDown, 0, sizeof S().keysDown);
}

DisplayPoint DisplayGetMouse() { return S().mouse; }

bool DisplayIsButtonDown() { return S().buttonDown; }

uint8_t DisplayGetButtons() {
  // The held set, when there is one, outranks the single flag; an injected press sets only the
  // flag and so reads as 1.
  if (S().buttonsHeld != 0) return S().buttonsHeld;
  return S().buttonDown ? 1 : 0;
}

// The button's bit is inverted, set while it is up: Shift alone with no press gives 0x0280.
uint16_t DisplayGetModifiers() { return uint16_t(S().modifiers | (S().buttonDown ? 0 : kDisplayButtonUp)); }

void DisplayGetKeyMap(uint8_t keys[16]) {
  std::memcpy(keys, S().keysDown, 16);
  uint16_t m = S().modifiers;
  // Added to the copy only, so modifiers set without a key event show in the map as well. Option
  // at 0x3A, for example, is bit 2 of byte 7, hence 0x04.
  if (m & kDisplayCmdKey) keys[6] |= 0x80;
  if (m & kDisplayShiftKey) keys[7] |= 0x01;
  if (m & kDisplayAlphaLock) keys[7] |= 0x02;
  if (m & kDisplayOptionKey) keys[7] |= 0x04;
  if (m & kDisplayControlKey) keys[7] |= 0x08;
}

// Makes no sound and ignores the duration; it only counts.
void DisplayBeep(int16_t) { ++S().beeps; }

int DisplayBeepCount() { return S().beeps; }

void DisplaySetCursor(const void* cursor) {
  // Only the pointer is stored, on either screen, so the image must outlive its use as the cursor.
  S().cursor = cursor;
  if (DisplayScreenKind() == DisplayKind::kSdl) DisplaySdlShowCursor(cursor);
}

const void* DisplayGetCursor() { return S().cursor; }
