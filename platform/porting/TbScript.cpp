// TbScript: the U.S. layout by virtual key code, unshifted and shifted; 0 marks a key that gives
// no character (modifiers, function and navigation keys). Lead bytes of the double-byte code pages:
// Shift-JIS for Japanese; Big5, the Korean and the simplified Chinese code pages take 0x81 to 0xFE.
#include "platform/porting/TbScript.h"

#include "platform/porting/TbTypes.h"

namespace {

// Answers keyboard and script queries from constant tables and byte ranges, with no state kept
// between calls. TbKeyTranslate looks a key code up in the layout table, and TbCharacterByteType
// walks a text with IsLeadByte to tell the halves of two-byte characters apart.
constexpr int kKeyCount = 128;

struct KeyChars {
  char plain;
  char shifted;
};

// The position is the key code: entry 36 is {13, 13}. The entries written out end at code 92;
// those up to 127 are zero-filled and so give no character.
constexpr KeyChars kUSLayout[kKeyCount] = {
    {'a', 'A'}, {'s', 'S'}, {'d', 'D'},  {'f', 'F'}, {'h', 'H'}, {'g', 'G'}, {'z', 'Z'}, {'x', 'X'},
    {'c', 'C'}, {'v', 'V'}, {0, 0},      {'b', 'B'}, {'q', 'Q'}, {'w', 'W'}, {'e', 'E'}, {'r', 'R'},
    {'y', 'Y'}, {'t', 'T'}, {'1', '!'},  {'2', '@'}, {'3', '#'}, {'4', '$'}, {'6', '^'}, {'5', '%'},
    {'=', '+'}, {'9', '('}, {'7', '&'},  {'-', '_'}, {'8', '*'}, {'0', ')'}, {']', '}'}, {'o', 'O'},
    {'u', 'U'}, {'[', '{'}, {'i', 'I'},  {'p', 'P'}, {13, 13},   {'l', 'L'}, {'j', 'J'}, {'\'', '"'},
    {'k', 'K'}, {';', ':'}, {'\\', '|'}, {',', '<'}, {'/', '?'}, {'n', 'N'}, {'m', 'M'}, {'.', '>'},
    {9, 9},     {' ', ' '}, {'`', '~'},  {8, 8},     {3, 3},     {27, 27},   {0, 0},     {0, 0},
    {0, 0},     {0, 0},     {0, 0},      {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},
    {0, 0},     {'.', '.'}, {0, 0},      {'*', '*'}, {0, 0},     {'+', '+'}, {0, 0},     {0, 0},
    {0, 0},     {0, 0},     {0, 0},      {'/', '/'}, {3, 3},     {0, 0},     {'-', '-'}, {0, 0},
    {0, 0},     {'=', '='}, {'0', '0'},  {'1', '1'}, {'2', '2'}, {'3', '3'}, {'4', '4'}, {'5', '5'},
    {'6', '6'}, {'7', '7'}, {0, 0},      {'8', '8'}, {'9', '9'},
};

bool IsLeadByte(uint8_t b, int16_t script) {
  switch (script) {
    case kTbScriptJapanese: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case kTbScriptTradChinese:
    case kTbScriptKorean:
    case kTbScriptSimpChinese: return b >= 0x81 && b <= 0xFE;
    default: return false;
  }
}

}  // namespace

int32_t TbGetScriptVariable(int16_t selector) {
  switch (selector) {
    case kTbScriptSysScript:
    case kTbScriptKeyScript:
      return kTbRomanScript;
    case kTbScriptKeyboardLayout:
      return kTbUSKeyboardLayout;
    default:
      return 0;
  }
}

uint32_t TbKeyTranslate(int32_t layout, uint16_t keyCode, uint32_t* state) {
  // Cleared before the layout check, so an unknown layout resets it too.
  if (state) *state = 0;
  if (layout != kTbUSKeyboardLayout) return 0;
  // The mask drops the modifier bits and keeps the index below 128. Key code 512 (shift with key
  // 0) picks 'A', 0x41, and answers 0x41000000.
  const KeyChars& key = kUSLayout[keyCode & 0x7F];
  char c = (keyCode & kTbShiftKey) ? key.shifted : key.plain;
  return uint32_t(uint8_t(c)) << 24;
}

// The walk starts at the beginning of the text because a second byte can have a lead byte's value.
// In Japanese, the bytes 0x83 0x83 0x41 give kTbLastByte at offset 1 and kTbSingleByte at offset
// 2.
int16_t TbCharacterByteType(const char* text, int16_t textOffset, int16_t script) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  int16_t i = 0;
  while (i < textOffset) {
    if (IsLeadByte(bytes[i], script)) {
      if (i + 1 == textOffset) return kTbLastByte;
      i += 2;
    } else {
      ++i;
    }
  }
  return IsLeadByte(bytes[textOffset], script) ? kTbFirstByte : kTbSingleByte;
}
