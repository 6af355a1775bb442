/*
 * Checks the mappings among Mac key codes, extended characters and key numbers, and the values of
 * hex digits. One table drives both halves of the main path: a key code becomes an extended
 * character, and that character becomes a key number. CharToKeyNumber starts from a different set
 * of codes, so its cases are kept apart. The tests share no state but the constant table.
 */
#include <gtest/gtest.h>

#include "toolbox/values/KeyCodes.h"

namespace {

struct KeyCase {
  int16_t keyCode;
  uint8_t character;
  int16_t keyNumber;  // -1: the character names no key
};

// Key number 0 stands beside characters that still have a key code, such as '1' from key 18. Keys
// 52 and 76 both give character 152 and so share key number 34, which means a key number can't be
// turned back into one key code.
const KeyCase kKeys[] = {
    {122, 158, 5},  {111, 169, 16}, {105, 155, 17}, {114, 154, 20}, {117, 150, 21}, {115, 138, 22},
    {121, 141, 25}, {123, 142, 26}, {126, 144, 28}, {125, 145, 29}, {48, 9, 30},    {49, 32, 31},
    {51, 149, 33},  {52, 152, 34},  {76, 152, 34},  {53, 153, 35},  {36, 13, 37},   {82, 128, 0},
    {92, 137, 0},   {75, '/', 0},   {18, '1', 0},   {29, '0', 0},   {44, '=', 0},
};

TEST(KeyCodes, TableKeysGiveTheirCharacterAndKeyNumber) {
  for (const KeyCase& k : kKeys) {
    EXPECT_EQ(MacKeyToExtendedChar(k.keyCode), k.character) << "key " << k.keyCode;
    EXPECT_EQ(ExtendedCharToKeyNumber(k.character), k.keyNumber) << "character " << int(k.character);
  }
}

TEST(KeyCodes, OnlyTheLowSevenBitsOfTheKeyCodeCount) {
  // 126 | 0x80 is 254 and 126 | 0x200 is 638; masked with 0x7F both are 126 again, the key that
  // gives 144.
  EXPECT_EQ(MacKeyToExtendedChar(126 | 0x80), 144);
  EXPECT_EQ(MacKeyToExtendedChar(126 | 0x200), 144);
}

TEST(KeyCodes, OtherKeysGoThroughTheLayoutAsUpperCaseLettersOnly) {
  EXPECT_EQ(MacKeyToExtendedChar(0), 'A');  // the "a" key, translated with shift
  EXPECT_EQ(MacKeyToExtendedChar(46), 'M');
  EXPECT_EQ(MacKeyToExtendedChar(27), 0);  // "-" is neither a digit nor a letter
  EXPECT_EQ(MacKeyToExtendedChar(56), 0);  // a modifier key gives nothing
}

TEST(KeyCodes, UpArrowAgreesAcrossTheThreeMappings) {
  // The chain is 126 to 144 to 28, while CharToKeyNumber reaches 28 from the control character 30.
  // CharToKeyNumber(144) is 0, so the two character sets can't be swapped.
  EXPECT_EQ(ExtendedCharToKeyNumber(MacKeyToExtendedChar(126)), 28);
  EXPECT_EQ(CharToKeyNumber(30), 28);
}

TEST(KeyCodes, ControlCharactersHaveKeyNumbers) {
  const struct {
    uint8_t c;
    int16_t key;
  } kCases[] = {{3, 34},  {8, 33},  {13, 37}, {9, 30},  {27, 35}, {28, 26},
                {29, 27}, {31, 29}, {32, 31}, {'A', 0}, {0, 0},   {144, 0}};
  for (const auto& c : kCases) EXPECT_EQ(CharToKeyNumber(c.c), c.key) << "character " << int(c.c);
}

TEST(KeyCodes, HexDigitValues) {
  const struct {
    char c;
    // Two answers mean "no digit": -1 for the space and '/', which come before '0', and 255 for
    // ':', 'G' and 'z', which come after it. Callers have to test for both.
    int16_t value;
  } kCases[] = {{'0', 0},   {'9', 9},   {'A', 10},  {'F', 15}, {'a', 10}, {'f', 15},
                {'G', 255}, {':', 255}, {'z', 255}, {' ', -1}, {'/', -1}, {char(0xC0), -1}};
  for (const auto& c : kCases) EXPECT_EQ(HexDigitValue(c.c), c.value) << "character " << int(c.c);
}

}  // namespace
