// KeyCodes: keys outside the table are translated through the current keyboard layout with shift
// held, so that a letter key gives its upper-case letter whatever the layout.
#include "toolbox/values/KeyCodes.h"

#include <cstddef>

#include "platform/porting/TbScript.h"
#include "platform/porting/TbTypes.h"

namespace {

struct KeyChar {
  uint8_t keyCode;
  uint8_t character;
};

// Several keys may share a character: 52 and 76 both give 152. The first entry with the key code
// is the one used.
constexpr KeyChar kKeyChars[] = {
    {122, 158}, {120, 159}, {99, 160},  {118, 161}, {96, 162},  {97, 163},  {98, 164},  {100, 165},
    {101, 166}, {109, 167}, {103, 168}, {111, 169}, {105, 155}, {107, 156}, {113, 157}, {114, 154},
    {117, 150}, {115, 138}, {119, 139}, {116, 140}, {121, 141}, {123, 142}, {124, 143}, {126, 144},
    {125, 145}, {48, 9},    {49, 32},   {51, 149},  {52, 152},  {76, 152},  {53, 153},  {36, 13},
    {82, 128},  {83, 129},  {84, 130},  {85, 131},  {86, 132},  {87, 133},  {88, 134},  {89, 135},
    {91, 136},  {92, 137},  {65, '.'},  {67, '*'},  {69, '+'},  {75, '/'},  {78, '-'},  {18, '1'},
    {19, '2'},  {20, '3'},  {21, '4'},  {23, '5'},  {22, '6'},  {26, '7'},  {28, '8'},  {25, '9'},
    {29, '0'},  {44, '='},
};

struct CharKey {
  uint8_t character;
  int16_t keyNumber;
};

// Takes up the characters of the table above: key code 122 gives 158, which is key number 5 here.
constexpr CharKey kExtendedKeys[] = {
    {158, 5},  {159, 6},  {160, 7},  {161, 8},  {162, 9},  {163, 10}, {164, 11}, {165, 12},
    {166, 13}, {167, 14}, {168, 15}, {169, 16}, {155, 17}, {156, 18}, {157, 19}, {154, 20},
    {150, 21}, {138, 22}, {139, 23}, {140, 24}, {141, 25}, {142, 26}, {143, 27}, {144, 28},
    {145, 29}, {9, 30},   {32, 31},  {149, 33}, {152, 34}, {153, 35}, {13, 37},
};

// Keyed by control characters instead, yet with the same numbers: 28 gives 26, as 142 does in the
// extended table.
constexpr CharKey kControlKeys[] = {
    {3, 34}, {8, 33}, {13, 37}, {9, 30}, {27, 35}, {28, 26}, {29, 27}, {30, 28}, {31, 29}, {32, 31},
};

template <std::size_t N>
int16_t KeyNumberIn(const CharKey (&table)[N], int16_t character) {
  for (const CharKey& entry : table)
    if (entry.character == character) return entry.keyNumber;
  // Neither table uses 0 as a key number, so 0 means that the character has no entry.
  return 0;
}

}  // namespace

uint8_t MacKeyToExtendedChar(int16_t keyCode) {
  // Only the low seven bits count, so 250 is looked up as 122.
  uint8_t key = uint8_t(keyCode & 0x7F);
  for (const KeyChar& entry : kKeyChars)
    if (entry.keyCode == key) return entry.character;
  // Starts from zero on each call, so no dead key is carried from one translation to the next.
  uint32_t state = 0;
  uint32_t translated =
      TbKeyTranslate(TbGetScriptVariable(kTbScriptKeyboardLayout), uint16_t(key | kTbShiftKey), &state);
  uint8_t c = uint8_t(translated >> 24);
  bool digit = c >= '0' && c <= '9';
  bool upper = c >= 'A' && c <= 'Z';
  // Whatever else the layout gives, such as punctuation or an accented letter, is answered as 0.
  return digit || upper ? c : 0;
}

int16_t ExtendedCharToKeyNumber(int16_t code) { return KeyNumberIn(kExtendedKeys, code); }

int16_t CharToKeyNumber(uint8_t character) { return KeyNumberIn(kControlKeys, character); }

// Two values mean no digit, and a caller must allow for both: -1 below '0', which through the
// signed comparison includes bytes from 0x80 up, and 255 for the rest. So '/' gives -1, ':' gives
// 255 and 'b' gives 11.
int16_t HexDigitValue(char character) {
  auto c = static_cast<signed char>(character);
  if (c < '0') return -1;
  if (c <= '9') return int16_t(c - '0');
  if (c >= 'A' && c <= 'F') return int16_t(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return int16_t(c - 'a' + 10);
  return 255;
}
