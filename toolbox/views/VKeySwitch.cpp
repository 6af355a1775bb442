// VKeySwitch: keystrokes from key events, whose characters are Macintosh characters of one byte.
#include "toolbox/views/VKeySwitch.h"

#include "toolbox/values/KeyCodes.h"
#include "toolbox/values/VStrInMem.h"

namespace {

enum : uint16_t {
  kEventCtrl = 0x0100,
  kEventShift = 0x0200,
  kEventAlt = 0x0800,
};

constexpr uint8_t kDeleteChar = 127;
constexpr uint8_t kBackspaceKeyCode = 51;
constexpr uint8_t kBackspaceChar = 8;

// Sets state bits only, so Ctrl with Shift gives 0x11 and none of the "matters" bits.
uint8_t StateBits(bool command, bool option, bool shift) {
  return uint8_t((command ? kKeyCommand : 0) | (option ? kKeyOption : 0) | (shift ? kKeyShift : 0));
}

uint8_t EventBits(uint16_t modifiers) {
  return StateBits((modifiers & kEventCtrl) != 0, (modifiers & kEventAlt) != 0, (modifiers & kEventShift) != 0);
}

char16_t MacToUni(uint8_t byte) {
  VStr<2> text;
  text.FromChar(char(byte), kCharSetMac);
  // A conversion that does not yield exactly one character falls back to the byte's own value.
  return text.GetLength() == 1 ? text.GetUniChar(1) : char16_t(byte);
}

uint8_t UniToMac(char16_t character) {
  VStr<2> text;
  text.FromUniChar(character);
  unsigned char mac[4] = {};
  text.ToPString(mac, 2, kCharSetMac);
  // The result is a Pascal string: its first byte is the length, so an empty conversion returns 0.
  return mac[0] ? mac[1] : 0;
}

}  // namespace

VKeySwitch::VKeySwitch(char16_t character, int16_t keyType, bool command, bool option, bool shift)
    : fModifiers(StateBits(command, option, shift)) {
  SetKey(character, keyType);
}

VKeySwitch::VKeySwitch(char16_t character, int16_t keyType, uint16_t eventModifiers)
    : fModifiers(EventBits(eventModifiers)) {
  SetKey(character, keyType);
}

VKeySwitch::VKeySwitch(const TbEventRecord& event, uint8_t flag) { SetFromEvent(event, flag); }

bool VKeySwitch::SetFromEvent(const TbEventRecord& event, uint8_t flag) {
  fEventFlag = flag;
  uint8_t character = uint8_t(event.message & 0xFF);
  const uint8_t keyCode = uint8_t((event.message >> 8) & 0xFF);
  uint8_t bits = EventBits(event.modifiers);
  // For a message ending in 0x337F the key code is 51 and the character 127; it becomes character
  // 8 with Ctrl set. SetKey then stores 0, as 8 is below 32, so the key type and the Ctrl bit
  // carry the meaning.
  if (character == kDeleteChar && keyCode == kBackspaceKeyCode) {
    character = kBackspaceChar;
    bits |= kKeyCommand;
  }
  SetKey(MacToUni(character), int16_t(MacKeyToExtendedChar(keyCode)));
  // Replaces all six low bits, so "matters" marks set earlier are cleared.
  SetModifiers(bits);
  fRecord = event;
  fValid = true;
  return true;
}

uint8_t VKeySwitch::GetMacChar() const {
  // A valid keystroke answers from the raw event, so the Backspace substitution does not show
  // here: that event still gives 127.
  return fValid ? uint8_t(fRecord.message & 0xFF) : UniToMac(fCharacter);
}

bool VKeySwitch::Matches(const VKeySwitch& other) const {
  // A mark on either side is enough. 0x03 against 0x00 fails, since Ctrl is marked and differs;
  // 0x01 against 0x00 has no mark, so the key types decide. Characters are not compared.
  const uint8_t marked = fModifiers | other.fModifiers;
  const uint8_t different = fModifiers ^ other.fModifiers;
  if ((marked & kKeyCommandMatters) && (different & kKeyCommand)) return false;
  if ((marked & kKeyOptionMatters) && (different & kKeyOption)) return false;
  if ((marked & kKeyShiftMatters) && (different & kKeyShift)) return false;
  return fKeyType == other.fKeyType;
}

bool VKeySwitch::GetEventRecord(TbEventRecord* event) const {
  if (!fValid) return false;
  *event = fRecord;
  return true;
}

void VKeySwitch::Assign(const VKeySwitch& other) {
  fRecord = other.fRecord;
  fValid = other.fValid;
  fCharacter = other.fCharacter;
  fKeyType = other.fKeyType;
  // Going through SetModifiers keeps this object's own top two bits.
  SetModifiers(other.fModifiers);
}
