// NativeKeys: the key table and the US-layout stand-in of the keyboard's translation. On Windows the
// translation asked the system's keyboard layout; the display's keyboard has the US layout only.
#include "toolbox/views/NativeKeys.h"

#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"

namespace {

struct KeyRow {
  uint8_t character;
  uint8_t keyCode;
};

// The rows that are not zero; the letters, the digits and the pad's digits are filled below.
struct KeyTable {
  // Indexed by virtual key. A row that is not filled stays zero, and so does its key code, which
  // is also the code of the letter A.
  KeyRow rows[128] = {};
  constexpr KeyTable() {
    const struct {
      uint8_t virtualKey;
      KeyRow row;
    } fixed[] = {
        {0x08, {0x08, 0x33}}, {0x09, {0x09, 0x30}}, {0x0C, {0x00, 0x47}}, {0x0D, {0x0D, 0x24}},
        {0x10, {0x00, 0x38}}, {0x11, {0x00, 0x37}}, {0x12, {0x00, 0x3A}}, {0x13, {0x00, 0x71}},
        {0x14, {0x00, 0x39}}, {0x1B, {0x1B, 0x35}}, {0x20, {0x20, 0x31}}, {0x21, {0x0B, 0x74}},
        {0x22, {0x0C, 0x79}}, {0x23, {0x04, 0x77}}, {0x24, {0x01, 0x73}}, {0x25, {0x1C, 0x7B}},
        {0x26, {0x1E, 0x7E}}, {0x27, {0x1D, 0x7C}}, {0x28, {0x1F, 0x7D}}, {0x2C, {0x00, 0x69}},
        {0x2D, {0x05, 0x72}}, {0x2E, {0x7F, 0x75}}, {0x2F, {0x05, 0x72}}, {0x5B, {0x00, 0x3B}},
        {0x5C, {0x00, 0x3C}}, {0x6A, {0x2A, 0x43}}, {0x6B, {0x2B, 0x45}}, {0x6C, {0x03, 0x4C}},
        {0x6D, {0x2D, 0x4E}}, {0x6E, {0x2E, 0x41}}, {0x6F, {0x2F, 0x4B}},
    };
    for (const auto& f : fixed) rows[f.virtualKey] = f.row;
    const uint8_t digits[10] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
    const uint8_t pad[10] = {0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C};
    for (int i = 0; i < 10; ++i) {
      // The two digit blocks give the same characters but different key codes, so a receiver can
      // still tell the pad from the main row.
      rows[0x30 + i] = {uint8_t('0' + i), digits[i]};
      rows[0x60 + i] = {uint8_t('0' + i), pad[i]};
    }
    const uint8_t letters[26] = {0x00, 0x0B, 0x08, 0x02, 0x0E, 0x03, 0x05, 0x04, 0x22, 0x26, 0x28, 0x25, 0x2E,
                                 0x2D, 0x1F, 0x23, 0x0C, 0x0F, 0x01, 0x11, 0x20, 0x09, 0x0D, 0x07, 0x10, 0x06};
    // Upper case here serves only direct readers of the table: TranslateVirtualKey gets its
    // letters from UsLayoutCharacter first.
    for (int i = 0; i < 26; ++i) rows[0x41 + i] = {uint8_t('A' + i), letters[i]};
    const uint8_t functions[15] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61, 0x62, 0x64,
                                   0x65, 0x6D, 0x67, 0x6F, 0x69, 0x6B, 0x71};
    // These keys share one character, so only the key code tells them apart.
    for (int i = 0; i < 15; ++i) rows[0x70 + i] = {0x10, functions[i]};
  }
};

constexpr KeyTable kTable;

const KeyTable& Table() { return kTable; }

// Indexed by the digit: Shift with 2 gives '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// What the US layout types for the key, 0 when it types nothing.
uint8_t UsLayoutCharacter(uint8_t virtualKey) {
  const bool shift = VSystem::IsShiftKeyDown();
  if (virtualKey >= 0x41 && virtualKey <= 0x5A) {
    // Shift and Caps Lock cancel each other: key 0x41 gives 'A' (65) with one of them and 'a' (65
    // + 32 = 97) with both or neither.
    const bool upper = shift != VSystem::IsCapsLockOn();
    return uint8_t(upper ? virtualKey : virtualKey + 32);
  }
  // Caps Lock has no effect on the digits, nor Shift on the pad's digits below.
  if (virtualKey >= 0x30 && virtualKey <= 0x39) return uint8_t(shift ? kShiftedDigits[virtualKey - 0x30] : virtualKey);
  if (virtualKey >= 0x60 && virtualKey <= 0x69) return uint8_t('0' + virtualKey - 0x60);
  if (virtualKey == 0x20 || virtualKey == 0x0D || virtualKey == 0x09 || virtualKey == 0x08 || virtualKey == 0x1B)
    return virtualKey;
  return 0;
}

// The conversion goes through a string of one character; when nothing comes out, the character is
// answered unchanged.
uint8_t AnsiToMacChar(uint8_t character) {
  VStr<2> text;
  text.FromChar(char(character), kCharSetAnsi);
  unsigned char mac[4] = {};
  text.ToPString(mac, 2, kCharSetMac);
  return mac[0] ? mac[1] : character;
}

// In the Macintosh set, like the character it replaces; 0 without a system object or a convertible
// separator, and the caller then keeps its point.
uint8_t DecimalSeparator() {
  if (!gVSystem) return 0;
  VStr<2> text;
  text.FromUniChar(gVSystem->GetDecimalSeparator());
  unsigned char mac[4] = {};
  text.ToPString(mac, 2, kCharSetMac);
  return mac[0] ? mac[1] : 0;
}

}  // namespace

// The range test guards the table's 128 rows.
uint8_t GetKeyCode(uint8_t virtualKey) {
  return virtualKey < 128 ? Table().rows[virtualKey].keyCode : kUnknownKeyCode;
}

// The layout's answer comes first and the table fills in for keys that type nothing, such as the
// arrows. The second parameter is not used.
uint8_t TranslateVirtualKey(uint8_t virtualKey, intptr_t) {
  if (const uint8_t typed = UsLayoutCharacter(virtualKey)) return typed;
  return virtualKey < 128 ? Table().rows[virtualKey].character : 0;
}

void TranslateCharacter(uint8_t virtualKey, uint8_t character, uint16_t* modifiers, uint8_t* out, uint8_t* keyCode) {
  uint8_t mac = AnsiToMacChar(character);
  if (mac >= 128) *modifiers |= 0x0800;
  *keyCode = GetKeyCode(virtualKey);
  // Comes after the option test, so a separator from 128 up does not add the option bit. A point
  // typed on the main keyboard stays a point.
  if (mac == '.' && virtualKey == kPadDecimalKey)
    if (const uint8_t separator = DecimalSeparator()) mac = separator;
  *out = mac;
}

// The same values stand as characters in the table's rows 0x21 to 0x28; a change there has to be
// made here too.
bool IsNavigationCharacter(uint8_t character) {
  switch (character) {
    case 1: case 4: case 11: case 12: case 28: case 29: case 30: case 31: return true;
    default: return false;
  }
}
