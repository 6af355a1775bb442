// VNativeEvent: the translation of native messages into event records. AltGr (Alt with Ctrl)
// types characters, so it drops the command key; Ctrl with a key gives the key itself, not the
// control character, so that shortcuts see the letter.
#include "toolbox/views/VNativeEvent.h"

#include "platform/porting/TbTime.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/NativeKeys.h"

namespace {

// kModCtrl is the bit that the comments here call the command key.
enum : uint16_t {
  kModCtrl = 0x0100,
  kModShift = 0x0200,
  kModCapsLock = 0x0400,
  kModAlt = 0x0800,
};

constexpr int16_t kKeyDownKind = 3;
constexpr int16_t kKeyUpKind = 4;
constexpr int16_t kAutoKeyKind = 5;
constexpr int16_t kButtonDownKind = 1;
constexpr int16_t kButtonUpKind = 2;
constexpr uint8_t kPadEnterChar = 3;
constexpr uint8_t kPadEnterKeyCode = 76;

uint16_t CurrentModifiers() {
  uint16_t modifiers = 0;
  if (VSystem::IsShiftKeyDown()) modifiers |= kModShift;
  if (VSystem::IsAltKeyDown()) modifiers |= kModAlt;
  if (VSystem::IsControlKeyDown()) modifiers |= kModCtrl;
  if (VSystem::IsCapsLockOn()) modifiers |= kModCapsLock;
  return modifiers;
}

uint8_t VirtualKeyOf(const MSG& m) { return uint8_t(m.wParam & 0xFF); }

bool IsButtonMessage(uint32_t message) {
  return message >= kNativeLeftButtonDown && message <= kNativeRightDoubleClick;
}


// A key-down followed by its character message: AltGr drops the command key; the numeric pad's
// Enter is character 3; with Ctrl the key itself is the character.
void CharacterOfKey(const MSG& m, const MSG& n, uint16_t* modifiers, uint8_t* character, uint8_t* keyCode) {
  // This must come before the Ctrl test below; otherwise a character typed with AltGr would be
  // replaced by its bare key.
  if ((*modifiers & kModAlt) && (*modifiers & kModCtrl)) *modifiers &= uint16_t(~kModCtrl);
  const uint8_t virtualKey = VirtualKeyOf(m);
  const uint8_t typed = uint8_t(n.wParam & 0xFF);
  // The extended bit tells the pad's Enter from the main one. In the Ctrl case below, Ctrl+C
  // arrives as typed character 3 but is recorded as 67, the letter C. Keys up to 31, such as Tab,
  // go to TranslateCharacter even with Ctrl.
  if ((typed == 13 || typed == 10) && (n.lParam & kKeyDataExtended)) {
    *character = kPadEnterChar;
    *keyCode = kPadEnterKeyCode;
  } else if (virtualKey > 31 && (*modifiers & kModCtrl)) {
    *character = virtualKey;
    *keyCode = GetKeyCode(virtualKey);
  } else {
    TranslateCharacter(virtualKey, typed, modifiers, character, keyCode);
  }
}

void KeyRecord(TbEventRecord& record, int16_t kind, uint8_t character, uint8_t keyCode, uint16_t modifiers,
               const POINT& point) {
  record.what = kind;
  // The character is the low byte and the key code the next: the pad's Enter, 3 and 76, gives
  // 0x4C03.
  record.message = uint32_t(character) | (uint32_t(keyCode) << 8);
  record.when = TbTickCount();
  record.modifiers = modifiers;
  record.where.h = int16_t(point.x);
  record.where.v = int16_t(point.y);
}

void ButtonRecord(TbEventRecord& record, const MSG& m, uint16_t modifiers) {
  const DisplayRect client = m.window ? DisplayGetWindowBounds(m.window) : DisplayRect{};
  // The halves of lParam are relative to the window and signed. Going through int16_t keeps 0xFFFB
  // as -5, so with a left edge of 300 the result is 295. Without a window the offsets are 0.
  record.where.h = int16_t(client.left + int16_t(m.lParam & 0xFFFF));
  record.where.v = int16_t(client.top + int16_t((m.lParam >> 16) & 0xFFFF));
  // Shift and Ctrl are taken from the flags the message carries, replacing the state read earlier.
  // Alt is asked of VSystem again, and Caps Lock passes through unchanged.
  modifiers = uint16_t((m.wParam & kButtonFlagShift) ? (modifiers | kModShift) : (modifiers & ~kModShift));
  modifiers = uint16_t(VSystem::IsAltKeyDown() ? (modifiers | kModAlt) : (modifiers & ~kModAlt));
  modifiers = uint16_t((m.wParam & kButtonFlagControl) ? (modifiers | kModCtrl) : (modifiers & ~kModCtrl));
  record.what = m.message == kNativeLeftButtonUp ? kButtonUpKind : kButtonDownKind;
  record.message = 0;
  record.when = TbTickCount();
  record.modifiers = modifiers;
}

bool IsLeftButtonMessage(uint32_t message) {
  return message == kNativeLeftButtonDown || message == kNativeLeftButtonUp || message == kNativeLeftDoubleClick;
}

// The auto-repeat is the key data's previous-state bit (30).
int16_t KeyDownKind(const MSG& m) { return (m.lParam & kKeyDataWasDown) ? kAutoKeyKind : kKeyDownKind; }

}  // namespace

// The two steps are independent: a right button press fills no record in Translate, yet KeepCopies
// stores its message.
VNativeEvent::VNativeEvent(const MSG& message, const MSG& following) {
  Translate(message, following);
  KeepCopies(message, following);
}

void VNativeEvent::Translate(const MSG& m, const MSG& n) {
  TbEventRecord& record = GetRecord();
  uint16_t modifiers = CurrentModifiers();
  const uint8_t virtualKey = VirtualKeyOf(m);
  uint8_t character = 0;
  uint8_t keyCode = 0;
  // The order of the branches matters, since the following message decides how a key press is
  // read. A pair that fits no branch leaves the record untouched. Key presses take their point
  // from the following message, key releases from their own.
  if (m.message == kNativeKeyDown && n.message == kNativeChar) {
    CharacterOfKey(m, n, &modifiers, &character, &keyCode);
    KeyRecord(record, KeyDownKind(m), character, keyCode, modifiers, n.point);
  } else if (m.message == kNativeKeyDown && n.message == kNativeKeyDown) {
    // No character message came with this press, so the character is worked out from the virtual
    // key.
    KeyRecord(record, KeyDownKind(m), TranslateVirtualKey(virtualKey, m.lParam), GetKeyCode(virtualKey), modifiers,
              n.point);
  } else if (n.message == kNativeSysChar) {
    TranslateCharacter(virtualKey, uint8_t(n.wParam & 0xFF), &modifiers, &character, &keyCode);
    KeyRecord(record, kKeyDownKind, character, keyCode, modifiers, n.point);
  } else if (m.message == kNativeKeyUp) {
    // Gives the same character and key code as CharacterOfKey does for the press, so that the
    // pad's Enter matches going down and up.
    const bool padEnter = virtualKey == 0x0D && (m.lParam & kKeyDataExtended);
    character = padEnter ? kPadEnterChar : TranslateVirtualKey(virtualKey, m.lParam);
    keyCode = padEnter ? kPadEnterKeyCode : GetKeyCode(virtualKey);
    KeyRecord(record, kKeyUpKind, character, keyCode, modifiers, m.point);
  } else if (IsLeftButtonMessage(m.message)) {
    ButtonRecord(record, m, modifiers);
  }
}

void VNativeEvent::KeepCopies(const MSG& m, const MSG& n) {
  if (m.message == kNativeKeyDown) {
    fKeyDown = m;
    // fChar changes only when a character message follows; other key presses leave it alone.
    if (n.message == kNativeChar) fChar = n;
    return;
  }
  if (m.message == kNativeKeyUp) {
    fKeyUp = m;
    return;
  }
  if (!IsButtonMessage(m.message)) return;
  // Left and right buttons share the copies, and whatever else is in the button range goes to
  // fDoubleClick.
  if (m.message == kNativeLeftButtonDown || m.message == kNativeRightButtonDown)
    fButtonDown = m;
  else if (m.message == kNativeLeftButtonUp || m.message == kNativeRightButtonUp)
    fButtonUp = m;
  else
    fDoubleClick = m;
}
